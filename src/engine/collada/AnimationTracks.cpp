/*
 * Turns stored animation keys into values: positions, rotations, texture offsets, floats, colours,
 * visibility and texture handles. A channel type number selects either a shared evaluator through
 * ChannelTypeTable or a new per-animation track through trackClass, and both run the same static
 * operations in namespace values. Those operations read keys straight from the first sampler's
 * value source without a bounds test, so checkAnimationKeys has to accept an animation before it
 * is evaluated. Held, interpolated, weighted and blended results go through an untyped out
 * pointer, whose real type depends on the operation.
 */
#include "AnimationTracks.h"

#include <cmath>
#include <cstring>

#include "AnimationKeys.h"
#include "SColor.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"

namespace irr
{
namespace collada
{
namespace animation_track
{

// Set up by constant initialisation: usable from any static constructor.
CPositionEx CPositionEx::s_Instance;
CPositionXEx CPositionXEx::s_Instance;
CPositionYEx CPositionYEx::s_Instance;
CPositionZEx CPositionZEx::s_Instance;
CVector3dEx CVector3dEx::s_Instance;
CQuaternionEx CQuaternionEx::s_Instance;
CQuaternionAngleEx CQuaternionAngleEx::s_Instance;
COffsetUEx COffsetUEx::s_Instance;
COffsetVEx COffsetVEx::s_Instance;
CWeightEx CWeightEx::s_Instance;
CFloatEx CFloatEx::s_Instance;
CLightColorEx CLightColorEx::s_Instance;
CVisibilityEx CVisibilityEx::s_Instance;
CLightColor4Ex CLightColor4Ex::s_Instance;
CTransparencyEx CTransparencyEx::s_Instance;

// The position in the list is the channel type minus one, so an entry can't be inserted or dropped
// without shifting the types after it. The null entries keep the numbering intact. A type added
// here usually needs a case in trackClass too, since key strides and track objects come from there
// and not from this table.
IAnimationTrackEx* const ChannelTypeTable[45] = {
    &CPositionEx::s_Instance,        // 1 position
    &CPositionXEx::s_Instance,       // 2
    &CPositionYEx::s_Instance,       // 3
    &CPositionZEx::s_Instance,       // 4
    &CQuaternionEx::s_Instance,      // 5 rotation
    nullptr, nullptr, nullptr,       // 6-8
    &CQuaternionAngleEx::s_Instance, // 9 rotation angle
    &CVector3dEx::s_Instance,        // 10 scale (its track object is a CPosition)
    nullptr, nullptr, nullptr,       // 11-13 scale components: tracks without evaluator
    nullptr,                         // 14
    &COffsetUEx::s_Instance,         // 15
    &COffsetVEx::s_Instance,         // 16
    &CWeightEx::s_Instance,          // 17 morph weight
    nullptr,                         // 18 image file list
    &CLightColorEx::s_Instance,      // 19
    nullptr, nullptr, nullptr,       // 20-22
    &CVisibilityEx::s_Instance,      // 23
    &CLightColor4Ex::s_Instance,     // 24 diffuse colour
    &CTransparencyEx::s_Instance,    // 25
    nullptr,                         // 26
    &CFloatEx::s_Instance,           // 27-31 float parameters
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CVector3dEx::s_Instance,        // 32 vector parameter
    &CFloatEx::s_Instance,           // 33-37
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CVector3dEx::s_Instance,        // 38
    &CFloatEx::s_Instance,           // 39-45
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
    &CFloatEx::s_Instance,
};

IAnimationTrackEx* getEvaluator(s32 channelType)
{
    // The range test comes before the lookup, so 0, which loaded animations use for no evaluator,
    // and negative types give null instead of indexing before the table. Type 46 gives null as
    // well, although createTrack builds a track for it.
    return channelType >= 1 && channelType <= 45 ? ChannelTypeTable[channelType - 1] : nullptr;
}

namespace
{

//! The track classes; 46 (ambient colour) builds a track but is outside the
//! evaluator table.
enum ETrackClass
{
    // No track class: getKeyStride answers 0 and createTrack answers null.
    ETC_NONE,
    ETC_POSITION,
    ETC_POSITION_X,
    ETC_POSITION_Y,
    ETC_POSITION_Z,
    ETC_QUATERNION,
    ETC_QUATERNION_ANGLE,
    ETC_OFFSET_U,
    ETC_OFFSET_V,
    // Uses the same SFloat operations as ETC_FLOAT. It is separate so that the track built for it
    // reports CWeightEx and not CFloatEx as its evaluator.
    ETC_WEIGHT,
    ETC_IMAGE_FILE_LIST,
    ETC_LIGHT_COLOR,
    ETC_VISIBILITY,
    ETC_LIGHT_COLOR4,
    ETC_TRANSPARENCY,
    ETC_FLOAT,
    // Has the same operations as ETC_POSITION, but its track reports CVector3dEx as evaluator.
    ETC_VECTOR3D
};

// The one mapping behind both getKeyStride and createTrack, which keeps the checked key size in
// step with the track that later reads the keys. Types 10 to 13 share the position classes of
// types 1 to 4, as a scale is keyed in the same layout.
ETrackClass trackClass(s32 type)
{
    switch (type)
    {
    case 1:
    case 10:
        return ETC_POSITION;
    case 2:
    case 11:
        return ETC_POSITION_X;
    case 3:
    case 12:
        return ETC_POSITION_Y;
    case 4:
    case 13:
        return ETC_POSITION_Z;
    case 5:
        return ETC_QUATERNION;
    case 9:
        return ETC_QUATERNION_ANGLE;
    case 15:
        return ETC_OFFSET_U;
    case 16:
        return ETC_OFFSET_V;
    case 17:
        return ETC_WEIGHT;
    case 18:
        return ETC_IMAGE_FILE_LIST;
    case 19:
        return ETC_LIGHT_COLOR;
    case 23:
        return ETC_VISIBILITY;
    case 24:
    case 46:
        return ETC_LIGHT_COLOR4;
    case 25:
        return ETC_TRANSPARENCY;
    case 32:
    case 38:
        return ETC_VECTOR3D;
    default:
        // Types 32 and 38 lie inside this range but were taken by the vector case above, so only
        // the remaining types of 27 to 45 become floats.
        return type >= 27 && type <= 45 ? ETC_FLOAT : ETC_NONE;
    }
}

} // namespace

// The stride has to match what the value operations read per key. keyVector and keyRotation step
// by literal 12 and 16 bytes, so a changed Stride constant must be changed there as well.
s32 getKeyStride(s32 channelType)
{
    switch (trackClass(channelType))
    {
    case ETC_NONE:
        return 0;
    case ETC_POSITION:
    case ETC_VECTOR3D:
        return values::SVector::Stride;
    case ETC_QUATERNION:
        return values::SRotation::Stride;
    case ETC_LIGHT_COLOR:
        return values::SLightColor::Stride;
    default:
        return 4; // one float, one angle, one colour word or one handle
    }
}

const char* checkAnimationKeys(const res::File& blob, s32 channelType, const SSource& times,
                               const SSource& values)
{
    // Also turns away negative counts, which would become huge numbers in the unsigned conversion
    // below.
    if (times.count < 1)
        return "animation without keys";
    // Widened to 64 bits so that the byte sizes below can't wrap: a count of 0x40000000 times 4
    // would be 0 in 32 bits and would pass the containment test.
    const u64 keys = static_cast<u64>(times.count);
    if (!times.data || !blob.contains(times.data.get(), keys * 4))
        return "animation key times outside the block";
    const keys::SKeys k(times.as<const u8>(), times.count - 1);
    // The times are read only after the block test above has passed. Neighbours with equal times
    // are accepted; only a step backwards fails, so times 0, 40, 40, 80 pass and 0, 40, 30 do not.
    for (s32 i = 1; i < times.count; ++i)
        if (k.time(i) < k.time(i - 1))
            return "animation key times not ascending";
    const s32 stride = getKeyStride(channelType);
    // A stride of 0 means that the channel type has no track class, so its values are not looked
    // at and can't fail the check.
    if (stride > 0 && (!values.data || !blob.contains(values.data.get(), keys * static_cast<u64>(stride))))
        return "animation key values outside the block";
    return nullptr;
}

// The caller owns the returned object. Only the first channel decides the class; further channels
// of the animation are not consulted.
CAnimationTrack* createTrack(const SAnimation& a)
{
    // Must come before channels[0] is read: an animation without channels has no type to choose
    // by.
    if (a.channels.count <= 0 || !a.channels.data)
        return nullptr;
    switch (trackClass(a.channels[0].type))
    {
    case ETC_NONE:
        return nullptr;
    case ETC_POSITION:
        return new CPosition(a);
    case ETC_POSITION_X:
        return new CPositionX(a);
    case ETC_POSITION_Y:
        return new CPositionY(a);
    case ETC_POSITION_Z:
        return new CPositionZ(a);
    case ETC_QUATERNION:
        return new CQuaternion(a);
    case ETC_QUATERNION_ANGLE:
        return new CQuaternionAngle(a);
    case ETC_OFFSET_U:
        return new COffsetU(a);
    case ETC_OFFSET_V:
        return new COffsetV(a);
    case ETC_WEIGHT:
        return new CWeight(a);
    case ETC_IMAGE_FILE_LIST:
        return new CImageFileList(a);
    case ETC_LIGHT_COLOR:
        return new CLightColor(a);
    case ETC_VISIBILITY:
        return new CVisibility(a);
    case ETC_LIGHT_COLOR4:
        return new CLightColor4(a);
    case ETC_TRANSPARENCY:
        return new CTransparency(a);
    case ETC_FLOAT:
        return new CFloat(a);
    case ETC_VECTOR3D:
        return new CVector3d(a);
    }
    return nullptr;
}

// ------------------------------------------------------------ image lists

CImageFileList::CImageFileList(const SAnimation& animation)
    : TTrack<values::SImageHandle, CAnimationTrack, void>(animation), Period(0)
{
    // The last element of the first source: the last key time.
    if (animation.sources.count > 0 && animation.sources.data)
    {
        // Period stays 0 when the source is missing or empty, and getValue then holds key 0. The
        // copy goes through memcpy because the key times need not be aligned for an s32.
        const SSource& times = animation.sources[0];
        if (times.count > 0 && times.data)
            std::memcpy(&Period, times.as<const u8>() + (static_cast<size_t>(times.count) - 1) * 4, 4);
    }
}

// Looping works by reducing the time before the key search. With a period of 1000, a time of 2300
// searches at 300, and a time of exactly 1000 searches at 0 and so starts the list again.
void CImageFileList::getValue(int timeMs, void* out) const
{
    s32 key = 0;
    // Guards the remainder below, as a period of 0 would divide by zero.
    if (Period > 0)
        key = keys::find(keys::SKeys(getAnimation()), timeMs % Period);
    getKeyBasedValue(key, out);
}

void CImageFileList::getValue(int timeMs, void* out, int& hint) const
{
    (void)hint;
    // Drops the hint and takes the plain form, so both give the same handle for the same time.
    getValue(timeMs, out);
}

// ------------------------------------------------------- value operations

namespace values
{
namespace
{

const u8* keyBytes(const SAnimation& a, s32 k, s32 stride)
{
    // Both factors are widened before multiplying, so a large key index can't overflow s32. The
    // index itself is not tested: it must be below the key count that checkAnimationKeys covered.
    return a.samplers[0].keyValues->as<const u8>() + static_cast<size_t>(k) * static_cast<size_t>(stride);
}

//! Float i of key k (keys need not be aligned).
f32 keyFloat(const SAnimation& a, s32 k, s32 stride, s32 i = 0)
{
    // Float 1 of key 2 with a stride of 12 is read from byte 2 * 12 + 4 = 28. Copying bytes avoids
    // an unaligned float access.
    f32 v;
    std::memcpy(&v, keyBytes(a, k, stride) + 4 * i, 4);
    return v;
}

core::vector3df keyVector(const SAnimation& a, s32 k)
{
    return core::vector3df(keyFloat(a, k, 12, 0), keyFloat(a, k, 12, 1), keyFloat(a, k, 12, 2));
}

core::quaternion keyRotation(const SAnimation& a, s32 k)
{
    return core::quaternion(keyFloat(a, k, 16, 0), keyFloat(a, k, 16, 1), keyFloat(a, k, 16, 2),
                            keyFloat(a, k, 16, 3));
}

f32 lerp(f32 a, f32 b, f32 r)
{
    // The ratio is not clamped, so values outside 0 to 1 extrapolate. From 2 to 6 with ratio 0.25
    // the result is 2 + 0.25 * 4 = 3.
    return a + r * (b - a);
}

core::vector3df lerp(const core::vector3df& a, const core::vector3df& b, f32 r)
{
    return core::vector3df(lerp(a.X, b.X, r), lerp(a.Y, b.Y, r), lerp(a.Z, b.Z, r));
}

//! w * v + (1 - w) * out.
f32 mix(f32 out, f32 v, f32 w)
{
    // A weight of 0.25 moves 4 towards 8 as 0.25 * 8 + 0.75 * 4 = 5. The old value counts, so out
    // must already hold a valid one before any weighted form runs.
    return w * v + (1.0f - w) * out;
}

void mix(core::vector3df& out, const core::vector3df& v, f32 w)
{
    out.X = mix(out.X, v.X, w);
    out.Y = mix(out.Y, v.Y, w);
    out.Z = mix(out.Z, v.Z, w);
}

//! Clamped to 0..1; NaN as 0.
f32 clamp01(f32 f)
{
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // lands here too.
    if (!(f >= 0.0f))
        return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

core::vector3df& vectorAt(void* out)
{
    return *static_cast<core::vector3df*>(out);
}

core::quaternion& rotationAt(void* out)
{
    return *static_cast<core::quaternion*>(out);
}

//! Rotation by angle about the axis of q (Y when q has none or its W is out
//! of range); q's own angle is not used.
void rotateAboutOwnAxis(core::quaternion& q, f32 angle)
{
    // The length of the vector part, used to normalise the axis. For q = (0.6, 0, 0, 0.8) the axis
    // becomes (1, 0, 0), and an angle of pi then gives about (1, 0, 0, 0).
    const f32 len = std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z);
    core::vector3df axis(0.0f, 1.0f, 0.0f);
    // The small-length test keeps the divisions away from zero. In the rejected cases the axis
    // keeps its preset of Y.
    if (!(std::fabs(len) <= 0.000001f || q.W > 1.0f || q.W < -1.0f))
        axis.set(q.X / len, q.Y / len, q.Z / len);
    // A unit quaternion stores the sine and cosine of half the angle, in radians here.
    const f32 s = std::sin(angle / 2);
    q.X = axis.X * s;
    q.Y = axis.Y * s;
    q.Z = axis.Z * s;
    q.W = std::cos(angle / 2);
}

//! The rotation by angle about Y, mixed into q by w.
void mixRotationAboutY(core::quaternion& q, f32 angle, f32 w)
{
    q.slerp(q, core::quaternion(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)), w);
}

//! Diffuse alpha of a transparency key: key x 255 truncated through a signed
//! 64-bit integer, low 8 bits kept. NaN counts as 0; beyond 64 bits the low
//! bits of such a value are 0.
u32 alphaOf(f32 key)
{
    // A key of 0.5 gives 127.5 and so alpha 127, and 1.0 gives 255. Nothing saturates: 2.0 gives
    // 510, whose low 8 bits are 254.
    const f32 scaled = key * 255.0f;
    const f32 limit = 9223372036854775808.0f; // 2^63
    // Converting a float outside the s64 range is undefined in C++, so such values are sorted out
    // before the cast. NaN fails both comparisons and leaves here as well.
    if (!(scaled < limit && scaled >= -limit))
        return 0;
    return static_cast<u32>(static_cast<u64>(static_cast<s64>(scaled)) & 0xFF);
}

//! The blend of the position, light-colour and material-colour kinds:
//! of two inputs one with weight 0 gives the other, else towards(v0, v1,
//! w1 / (w0 + w1)); of more, a running mean that skips zero weights.
//! towards(a, b, f) moves a towards b by f.
template <class T, class Towards>
void blendRunning(const void* values, const f32* w, s32 count, void* out, const Towards& towards)
{
    const T* v = static_cast<const T*>(values);
    T& o = *static_cast<T*>(out);
    if (count <= 0)
        return;
    if (count == 1)
    {
        o = v[0];
        return;
    }
    if (count == 2)
    {
        // Testing w[0] first means that two zero weights give v[1]. It also keeps the division
        // below from seeing 0 / 0.
        if (w[0] == 0.0f)
            o = v[1];
        else if (w[1] == 0.0f)
            o = v[0];
        else
            o = towards(v[0], v[1], w[1] / (w[0] + w[1]));
        return;
    }
    // Each step moves the mean by the new weight's share of the total so far. Weights 1, 1, 2 use
    // factors 1/2 and 2/4, which leaves shares of 1/4, 1/4 and 1/2. If w[0] is 0, the first
    // non-zero weight gets factor 1 and replaces v[0]; if all are 0, v[0] remains.
    T acc = v[0];
    f32 total = w[0];
    for (s32 i = 1; i < count; ++i)
    {
        if (w[i] == 0.0f)
            continue;
        total += w[i];
        acc = towards(acc, v[i], w[i] / total);
    }
    o = acc;
}

} // namespace

// Vectors. The generic vector blends as the position kind: zero weights are
// skipped, and of two inputs one with weight 0 gives the other, so no
// running total of 0 is divided by.
void SVector::key(const SAnimation& a, s32 k, void* out)
{
    vectorAt(out) = keyVector(a, k);
}
void SVector::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    vectorAt(out) = lerp(keyVector(a, k), keyVector(a, n), r);
}
void SVector::weightedKey(const SAnimation& a, s32 k, void* out, f32 w)
{
    mix(vectorAt(out), keyVector(a, k), w);
}
void SVector::weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w)
{
    mix(vectorAt(out), lerp(keyVector(a, k), keyVector(a, n), r), w);
}
void SVector::blend(const void* values, const f32* w, s32 count, void* out)
{
    blendRunning<core::vector3df>(values, w, count, out,
                                  [](const core::vector3df& a, const core::vector3df& b, f32 f) {
                                      return lerp(a, b, f);
                                  });
}
void SVector::weightedBlend(const void* values, const f32* weights, s32 count, void* out, f32 w)
{
    // blend writes nothing for an empty input, so b needs a defined start. With no inputs, out is
    // then scaled by 1 - w.
    core::vector3df b(0.0f, 0.0f, 0.0f);
    blend(values, weights, count, &b);
    mix(vectorAt(out), b, w);
}

// Writes one component and leaves the other two as they were, so separate X, Y and Z channels can
// fill the same vector. The indexing from X relies on X, Y and Z lying next to each other as
// floats.
template <int Axis>
void SVectorAxis<Axis>::key(const SAnimation& a, s32 k, void* out)
{
    (&vectorAt(out).X)[Axis] = keyFloat(a, k, Stride);
}
template <int Axis>
void SVectorAxis<Axis>::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    (&vectorAt(out).X)[Axis] = lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r);
}
template <int Axis>
void SVectorAxis<Axis>::weightedKey(const SAnimation& a, s32 k, void* out, f32 w)
{
    f32& c = (&vectorAt(out).X)[Axis];
    c = mix(c, keyFloat(a, k, Stride), w);
}
template <int Axis>
void SVectorAxis<Axis>::weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w)
{
    f32& c = (&vectorAt(out).X)[Axis];
    c = mix(c, lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r), w);
}
// The member bodies are in this source file, so the three axes the header's classes use must be
// instantiated here for other files to link against them.
template struct SVectorAxis<0>;
template struct SVectorAxis<1>;
template struct SVectorAxis<2>;

// Rotations.
void SRotation::key(const SAnimation& a, s32 k, void* out)
{
    rotationAt(out) = keyRotation(a, k);
}
void SRotation::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    rotationAt(out).slerp(keyRotation(a, k), keyRotation(a, n), r);
}
// The rotation already in out is the start of the slerp, so a weight of 0 keeps it and 1 replaces
// it with the key.
void SRotation::weightedKey(const SAnimation& a, s32 k, void* out, f32 w)
{
    core::quaternion& q = rotationAt(out);
    q.slerp(q, keyRotation(a, k), w);
}
// Two slerps in sequence: first between the keys by r, then from the current rotation towards that
// result by w.
void SRotation::weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w)
{
    core::quaternion v;
    v.slerp(keyRotation(a, k), keyRotation(a, n), r);
    core::quaternion& q = rotationAt(out);
    q.slerp(q, v, w);
}
void SRotation::blend(const void* values, const f32* w, s32 count, void* out)
{
    const core::quaternion* v = static_cast<const core::quaternion*>(values);
    if (count <= 0)
        return;
    if (count == 1)
    {
        rotationAt(out) = v[0];
        return;
    }
    if (count == 2)
    {
        // Tested before the division, so two zero weights give v[0] here, whereas the vector blend
        // gives v[1].
        if (w[1] == 0.0f)
            rotationAt(out) = v[0];
        else if (w[1] == 1.0f)
            rotationAt(out) = v[1];
        else
            rotationAt(out).slerp(v[0], v[1], w[1] / (w[0] + w[1]));
        return;
    }
    s32 first = 0;
    // Leading zero weights are passed over so that the running total starts above zero and the
    // divisions below are defined.
    while (first < count && w[first] == 0.0f)
        ++first;
    // With no weighted input there is nothing to blend, and the result is the identity rotation.
    if (first == count)
    {
        rotationAt(out) = core::quaternion(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    core::quaternion acc = v[first];
    f32 total = w[first];
    if (total != 1.0f)
    {
        for (s32 j = first + 1; j < count; ++j)
        {
            if (w[j] == 0.0f)
                continue;
            total += w[j];
            // For weights 0.5, 0.25, 0.25 the factors are 0.25 / 0.75 = 1/3 and 0.25 / 1 = 1/4.
            // Because slerps are chained pairwise, the order of the inputs can affect the result.
            acc.slerp(acc, v[j], w[j] / total);
        }
    }
    rotationAt(out) = acc;
}
void SRotation::weightedBlend(const void* values, const f32* weights, s32 count, void* out, f32 w)
{
    // Starts as the identity because blend leaves its output alone when count is 0; out is then
    // turned towards the identity by w.
    core::quaternion b(0.0f, 0.0f, 0.0f, 1.0f);
    blend(values, weights, count, &b);
    core::quaternion& q = rotationAt(out);
    q.slerp(q, b, w);
}

// Reads out as well as writing it: the axis comes from the rotation already there, and only the
// angle comes from the key. The caller has to supply a rotation about the wanted axis beforehand.
void SRotationAngle::key(const SAnimation& a, s32 k, void* out)
{
    rotateAboutOwnAxis(rotationAt(out), keyFloat(a, k, Stride));
}
void SRotationAngle::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    rotateAboutOwnAxis(rotationAt(out), lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r));
}
// Unlike the unweighted forms, this turns about Y whatever axis out has, then slerps out towards
// that rotation.
void SRotationAngle::weightedKey(const SAnimation& a, s32 k, void* out, f32 w)
{
    mixRotationAboutY(rotationAt(out), keyFloat(a, k, Stride), w);
}
void SRotationAngle::weightedBetween(const SAnimation& a, s32 k, s32 n, f32 r, void* out, f32 w)
{
    mixRotationAboutY(rotationAt(out), lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r), w);
}

// Texture offsets: one element of the matrix, which is then no longer the
// identity.
template <int Element>
void SOffset<Element>::key(const SAnimation& a, s32 k, void* out)
{
    core::matrix4& m = *static_cast<core::matrix4*>(out);
    m[Element] = keyFloat(a, k, Stride);
    // The matrix keeps a flag that lets its operations take identity shortcuts. It has to be
    // cleared after an element is written, or the offset could be ignored.
    m.setDefinitelyIdentityMatrix(false);
}
template <int Element>
void SOffset<Element>::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    core::matrix4& m = *static_cast<core::matrix4*>(out);
    m[Element] = lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r);
    m.setDefinitelyIdentityMatrix(false);
}
// Elements 8 and 9 are the ones behind the U and V offset classes in the header, which link
// against these instantiations.
template struct SOffset<8>;
template struct SOffset<9>;

// Float parameters and morph weights: a weighted sum, not normalised.
void SFloat::key(const SAnimation& a, s32 k, void* out)
{
    *static_cast<f32*>(out) = keyFloat(a, k, Stride);
}
void SFloat::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    *static_cast<f32*>(out) = lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r);
}
// Since nothing divides by the weight sum, values 2 and 4 give 3 with weights 0.5 and 0.5 but 6
// with weights 1 and 1. An empty input gives 0.
void SFloat::blend(const void* values, const f32* w, s32 count, void* out)
{
    const f32* v = static_cast<const f32*>(values);
    f32 sum = 0.0f;
    for (s32 i = 0; i < count; ++i)
        sum += v[i] * w[i];
    *static_cast<f32*>(out) = sum;
}

// Changes only the alpha of the material's diffuse colour, so a separately animated diffuse red,
// green and blue survive.
void STransparency::key(const SAnimation& a, s32 k, void* out)
{
    static_cast<video::SMaterial*>(out)->Diffuse.setAlpha(alphaOf(keyFloat(a, k, Stride)));
}
void STransparency::between(const SAnimation& a, s32 k, s32 n, f32 r, void* out)
{
    // Interpolates the float keys first and converts once, so halfway from 0 to 1 gives alpha 127.
    static_cast<video::SMaterial*>(out)->Diffuse.setAlpha(
        alphaOf(lerp(keyFloat(a, k, Stride), keyFloat(a, n, Stride), r)));
}

// Visibility: held keys only; a blend shows unless a weighted input hides.
void SVisibility::key(const SAnimation& a, s32 k, void* out)
{
    *static_cast<u32*>(out) = keyFloat(a, k, Stride) >= 1.0f ? 1 : 0;
}
// The next key and the ratio are unused: an on/off state holds key k until the following key is
// reached.
void SVisibility::between(const SAnimation& a, s32 k, s32, f32, void* out)
{
    key(a, k, out);
}
void SVisibility::blend(const void* values, const f32* w, s32 count, void* out)
{
    const u32* v = static_cast<const u32*>(values);
    // Starts visible, so an empty input or one whose weights are all 0 shows. A single hidden
    // input with any non-zero weight is enough to hide the result.
    u32 visible = 1;
    for (s32 i = 0; i < count; ++i)
        if (w[i] != 0.0f && v[i] == 0)
            visible = 0;
    *static_cast<u32*>(out) = visible;
}

// Light colours: held keys only; alpha is not animated.
void SLightColor::key(const SAnimation& a, s32 k, void* out)
{
    const u8* c = keyBytes(a, k, Stride);
    video::SColorf& o = *static_cast<video::SColorf*>(out);
    // Bytes 0 to 2 of the key become red, green and blue in 0 to 1; byte 3 is not read and o.a
    // keeps its value.
    o.r = static_cast<f32>(c[0] / 255.0);
    o.g = static_cast<f32>(c[1] / 255.0);
    o.b = static_cast<f32>(c[2] / 255.0);
}
void SLightColor::between(const SAnimation& a, s32 k, s32, f32, void* out)
{
    key(a, k, out);
}
void SLightColor::blend(const void* values, const f32* w, s32 count, void* out)
{
    // f * b + (1 - f) * a over all four floats, f clamped.
    blendRunning<video::SColorf>(values, w, count, out,
                                 [](const video::SColorf& a, const video::SColorf& b, f32 f) {
                                     // Weights of opposite sign can push the factor outside 0 to
                                     // 1, for example -1 / (2 - 1) = -1, which is clamped to 0 and
                                     // gives a unchanged.
                                     f = clamp01(f);
                                     return video::SColorf(
                                         f * b.r + (1.0f - f) * a.r, f * b.g + (1.0f - f) * a.g,
                                         f * b.b + (1.0f - f) * a.b, f * b.a + (1.0f - f) * a.a);
                                 });
}

// Material colours: held keys only; blends go channel by channel in bytes.
void SColor4::key(const SAnimation& a, s32 k, void* out)
{
    // The key stores red, green, blue, alpha in that order, while the SColor constructor takes
    // alpha first.
    const u8* c = keyBytes(a, k, Stride);
    *static_cast<video::SColor*>(out) = video::SColor(c[3], c[0], c[1], c[2]);
}
void SColor4::between(const SAnimation& a, s32 k, s32, f32, void* out)
{
    key(a, k, out);
}
void SColor4::blend(const void* values, const f32* w, s32 count, void* out)
{
    // Each step truncated to bytes; getInterpolated clamps the factor.
    blendRunning<video::SColor>(values, w, count, out,
                                [](const video::SColor& a, const video::SColor& b, f32 f) {
                                    // getInterpolated weights the object it is called on by f and
                                    // its argument by 1 - f, so b has to be the receiver for f = 1
                                    // to give b.
                                    return b.getInterpolated(a, f);
                                });
}

// Image lists: the texture handle word of a key.
void SImageHandle::key(const SAnimation& a, s32 k, void* out)
{
    // Copies the 4-byte word unchanged, so out must have room for 4 bytes. Handles can't be mixed,
    // which is why the in-between form below holds key k.
    std::memcpy(out, keyBytes(a, k, Stride), 4);
}
void SImageHandle::between(const SAnimation& a, s32 k, s32, f32, void* out)
{
    key(a, k, out);
}

} // namespace values
} // namespace animation_track
} // namespace collada
} // namespace irr
