#ifndef VELMORA_ANIMATION_TRACK_VALUES_H
#define VELMORA_ANIMATION_TRACK_VALUES_H

// What each channel type does with its keys: the value size, the key
// stride, one key and the span between two keys as a value, the weighted
// forms and the blend. One set of operations per type serves both the
// track object and the shared evaluator of that type.

#include "SMaterial.h"
#include "irrTypes.h"

namespace irr
{
namespace collada
{

struct SAnimation;

namespace animation_track
{
namespace values
{

//! The parts a type leaves out: no weighted forms, no blend.
struct SNone
{
    static constexpr bool Weighted = false;
    static void weightedKey(const SAnimation&, s32, void*, f32) {}
    static void weightedBetween(const SAnimation&, s32, s32, f32, void*, f32) {}
    static void weightedBlend(const void*, const f32*, s32, void*, f32) {}
    static void blend(const void*, const f32*, s32, void*) {}
};

//! Three floats per key into a vector; position kind blends.
struct SVector
{
    static constexpr bool Weighted = true;
    static constexpr s32 ValueSize = 12, Stride = 12;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void weightedKey(const SAnimation& a, s32 k, void* out, f32 w);
    static void weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w);
    static void blend(const void* values, const f32* weights, s32 count, void* out);
    static void weightedBlend(const void* values, const f32* weights, s32 count, void* out, f32 w);
};

//! One float per key into component Axis (0 X, 1 Y, 2 Z) of a vector.
template <int Axis>
struct SVectorAxis : SVector
{
    static constexpr s32 Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void weightedKey(const SAnimation& a, s32 k, void* out, f32 w);
    static void weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w);
};

//! Four floats per key into a quaternion; rotation kind blends.
struct SRotation
{
    static constexpr bool Weighted = true;
    static constexpr s32 ValueSize = 16, Stride = 16;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void weightedKey(const SAnimation& a, s32 k, void* out, f32 w);
    static void weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w);
    static void blend(const void* values, const f32* weights, s32 count, void* out);
    static void weightedBlend(const void* values, const f32* weights, s32 count, void* out, f32 w);
};

//! One angle per key: a rotation about the axis of the quaternion in out.
//! The weighted forms (track objects only) rotate about Y.
struct SRotationAngle : SRotation
{
    static constexpr s32 Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void weightedKey(const SAnimation& a, s32 k, void* out, f32 w);
    static void weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w);
};

//! One float per key into texture-matrix element Element (8 U, 9 V).
template <int Element>
struct SOffset : SNone
{
    static constexpr s32 ValueSize = 4, Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
};

//! One float per key into a float; float-parameter blends.
struct SFloat : SNone
{
    static constexpr s32 ValueSize = 4, Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void blend(const void* values, const f32* weights, s32 count, void* out);
};

//! One opacity per key into the diffuse alpha of a material.
struct STransparency : SNone
{
    static constexpr s32 ValueSize = sizeof(video::SMaterial), Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
};

//! One float per key into a 32-bit flag: 1 from 1.0 up.
struct SVisibility : SNone
{
    static constexpr s32 ValueSize = 4, Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void blend(const void* values, const f32* weights, s32 count, void* out);
};

//! Three colour bytes per key into a float colour; alpha stays.
struct SLightColor : SNone
{
    static constexpr s32 ValueSize = 16, Stride = 3;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void blend(const void* values, const f32* weights, s32 count, void* out);
};

//! Four colour bytes (red, green, blue, alpha) per key into a 32-bit colour.
struct SColor4 : SNone
{
    static constexpr s32 ValueSize = 4, Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
    static void blend(const void* values, const f32* weights, s32 count, void* out);
};

//! One texture handle per key, copied as a word.
struct SImageHandle : SNone
{
    static constexpr s32 ValueSize = 4, Stride = 4;
    static void key(const SAnimation& a, s32 k, void* out);
    static void between(const SAnimation& a, s32 k, s32 n, f32 r, void* out);
};

} // namespace values
} // namespace animation_track
} // namespace collada
} // namespace irr

#endif
