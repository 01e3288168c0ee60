#ifndef VELMORA_S3D_VERTEX_COMPONENT_ARRAYS_H
#define VELMORA_S3D_VERTEX_COMPONENT_ARRAYS_H

#include <cstring>

#include "SColor.h"
#include "vector2d.h"
#include "vector3d.h"

namespace irr
{
namespace video
{

namespace detail
{
// Builds the vector an accessor returns from its de-quantised axes.
template <template <class> class V> struct SAccessorVector;

template <> struct SAccessorVector<core::vector3d>
{
    enum { Axes = 3 };
    static core::vector3df make(const f32* c) { return core::vector3df(c[0], c[1], c[2]); }
};

template <> struct SAccessorVector<core::vector2d>
{
    enum { Axes = 2 };
    static core::vector2df make(const f32* c) { return core::vector2df(c[0], c[1]); }
};
} // namespace detail

//! Vertex attributes kept in separate arrays, each with its own element type
//! and stride, as the scene database stores them. Positions and texture
//! coordinates may be 16-bit values with a scale and an offset: the
//! de-quantised value is offset + stored value x scale, per axis. The record
//! points to storage it does not own.
struct S3DVertexComponentArrays
{
    //! Component type codes. Every code but ECT_FLOAT is quantised: scale and
    //! offset apply to it. Codes 4 and 5 are read as 32-bit floats by GL.
    enum E_COMPONENT_TYPE
    {
        ECT_BYTE = 0,
        ECT_UNSIGNED_BYTE = 1,
        ECT_SHORT = 2,
        ECT_UNSIGNED_SHORT = 3,
        ECT_FLOAT = 6,
        //! Number of known codes; higher codes are not valid.
        ECT_COUNT = 7
    };

    //! One attribute array; Data is null when the attribute is absent.
    struct SComponentArray
    {
        SComponentArray() : Type(0), Data(0), Stride(0) {}

        u32 Type;
        void* Data;
        u32 Stride;
    };

    //! Typed reader of one array: element k starts at Data + k x Stride and
    //! reads as Offset + stored value x Scale per axis.
    template <template <class> class V, class E> struct SAccessorEx
    {
        u32 Type;
        u32 Stride;
        void* Data;
        f32 Scale[3];
        f32 Offset[3];

        //! The stored value of one axis of element k.
        E getStored(u32 k, u32 axis) const
        {
            E v;
            std::memcpy(&v, static_cast<const u8*>(Data) + (size_t)k * Stride + axis * sizeof(E),
                        sizeof(E));
            return v;
        }

        //! Element k, de-quantised.
        V<f32> operator[](u32 k) const
        {
            f32 c[3] = {0.f, 0.f, 0.f};
            for (u32 axis = 0; axis < (u32)detail::SAccessorVector<V>::Axes; ++axis)
                c[axis] = Offset[axis] + (f32)getStored(k, axis) * Scale[axis];
            return detail::SAccessorVector<V>::make(c);
        }
    };

    //! Reader of a colour array: four bytes per element, red, green, blue,
    //! alpha, as GL reads them.
    template <class T> struct SAccessor
    {
        u32 Type;
        u32 Stride;
        void* Data;
        f32 Scale[3];
        f32 Offset[3];

        T operator[](u32 k) const
        {
            const u8* p = static_cast<const u8*>(Data) + (size_t)k * Stride;
            return T(p[3], p[0], p[1], p[2]);
        }
    };

    S3DVertexComponentArrays()
    {
        for (u32 i = 0; i < 3; ++i)
        {
            TexCoord0Scale[i] = TexCoord0Offset[i] = 0.f;
            TexCoord1Scale[i] = TexCoord1Offset[i] = 0.f;
        }
    }

    // Scale and offset, or null when the component is stored as floats.
    const core::vector3df* getPositionScale() const { return quantised(Position) ? &PositionScale : 0; }
    const core::vector3df* getPositionOffset() const { return quantised(Position) ? &PositionOffset : 0; }
    const f32* getTexCoord0Scale() const { return quantised(TexCoord0) ? TexCoord0Scale : 0; }
    const f32* getTexCoord0Offset() const { return quantised(TexCoord0) ? TexCoord0Offset : 0; }
    const f32* getTexCoord1Scale() const { return quantised(TexCoord1) ? TexCoord1Scale : 0; }
    const f32* getTexCoord1Offset() const { return quantised(TexCoord1) ? TexCoord1Offset : 0; }

    // Typed accessors: 0 with the accessor filled, or -1 (accessor untouched)
    // when the component has no data or is not of the accessor's element type.
    // Only the 16-bit position accessor carries the stored scale and offset.
    s32 getPositionAccessor(SAccessorEx<core::vector3d, f32>& a) const { return fill(Position, ECT_FLOAT, a); }
    s32 getPositionAccessor(SAccessorEx<core::vector3d, s16>& a) const
    {
        return fill(Position, ECT_SHORT, a, PositionScale, PositionOffset);
    }
    s32 getNormalAccessor(SAccessorEx<core::vector3d, f32>& a) const { return fill(Normal, ECT_FLOAT, a); }
    s32 getNormalAccessor(SAccessorEx<core::vector3d, s16>& a) const { return fill(Normal, ECT_SHORT, a); }
    s32 getNormalAccessor(SAccessorEx<core::vector3d, c8>& a) const { return fill(Normal, ECT_BYTE, a); }
    s32 getTexCoord0Accessor(SAccessorEx<core::vector2d, f32>& a) const { return fill(TexCoord0, ECT_FLOAT, a); }
    s32 getTexCoord0Accessor(SAccessorEx<core::vector2d, s16>& a) const { return fill(TexCoord0, ECT_SHORT, a); }
    s32 getTexCoord1Accessor(SAccessorEx<core::vector2d, f32>& a) const { return fill(TexCoord1, ECT_FLOAT, a); }
    s32 getTexCoord1Accessor(SAccessorEx<core::vector2d, s16>& a) const { return fill(TexCoord1, ECT_SHORT, a); }
    s32 getColor0Accessor(SAccessor<SColor>& a) const { return fill(Color0, ECT_BYTE, a); }
    s32 getColor1Accessor(SAccessor<SColor>& a) const { return fill(Color1, ECT_BYTE, a); }

    SComponentArray Position;
    SComponentArray Normal;
    SComponentArray TexCoord0;
    SComponentArray TexCoord1;
    SComponentArray Color0;
    SComponentArray Color1;
    core::vector3df PositionScale;
    core::vector3df PositionOffset;
    f32 TexCoord0Scale[3];
    f32 TexCoord0Offset[3];
    f32 TexCoord1Scale[3];
    f32 TexCoord1Offset[3];

private:
    static bool quantised(const SComponentArray& c) { return c.Type != ECT_FLOAT; }

    template <class A>
    static s32 fill(const SComponentArray& c, u32 code, A& a,
                    const core::vector3df& scale = core::vector3df(1.f, 1.f, 1.f),
                    const core::vector3df& offset = core::vector3df(0.f, 0.f, 0.f))
    {
        if (!c.Data || c.Type != code)
            return -1;
        a.Type = c.Type;
        a.Stride = c.Stride;
        a.Data = c.Data;
        a.Scale[0] = scale.X;
        a.Scale[1] = scale.Y;
        a.Scale[2] = scale.Z;
        a.Offset[0] = offset.X;
        a.Offset[1] = offset.Y;
        a.Offset[2] = offset.Z;
        return 0;
    }
};

} // namespace video
} // namespace irr

#endif
