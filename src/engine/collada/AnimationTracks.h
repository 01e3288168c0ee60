#ifndef VELMORA_ANIMATION_TRACKS_H
#define VELMORA_ANIMATION_TRACKS_H

// The track classes of the channel types: per-animation track objects
// (CAnimationTrack) and their shared evaluators (CAnimationTrackEx, one
// constant-initialised s_Instance per class), the channel-type table of the
// evaluators and the class table that builds a track for an animation.

#include "AnimationTrackValues.h"
#include "CAnimationTrack.h"
#include "IAnimationTrackEx.h"
#include "SColladaRecords.h"

namespace irr
{
namespace collada
{
namespace animation_track
{

//! An evaluator class over the operations Ops of its type. Weighted says
//! whether it has the weighted forms.
template <class Ops, class Base, bool Weighted = Ops::Weighted>
class TEvaluator : public Base
{
public:
    constexpr TEvaluator() {}

    using Base::getValue;

    int getValueSize() const override { return Ops::ValueSize; }
    void getBlendedValue(void* values, float* weights, int count, void* out) const override
    {
        Ops::blend(values, weights, count, out);
    }
    void getKeyBasedValue(const SAnimation& a, int key, int nextKey, float ratio,
                          void* out) const override
    {
        Ops::between(a, key, nextKey, ratio, out);
    }
    void getKeyBasedValue(const SAnimation& a, int key, void* out) const override
    {
        Ops::key(a, key, out);
    }
    void getBlendedValue(void* values, float* weights, int count, void* out,
                         float weight) const override
    {
        if (Weighted)
            Ops::weightedBlend(values, weights, count, out, weight);
    }
    void getKeyBasedValue(const SAnimation& a, int key, int nextKey, float ratio, void* out,
                          float weight) const override
    {
        if (Weighted)
            Ops::weightedBetween(a, key, nextKey, ratio, out, weight);
    }
    void getKeyBasedValue(const SAnimation& a, int key, void* out, float weight) const override
    {
        if (Weighted)
            Ops::weightedKey(a, key, out, weight);
    }
};

template <class Ex>
struct SEvaluatorOf
{
    static IAnimationTrackEx* get() { return &Ex::s_Instance; }
};
template <>
struct SEvaluatorOf<void>
{
    static IAnimationTrackEx* get() { return nullptr; }
};

//! A track-object class over the operations Ops of its type; Ex is the
//! evaluator class of the same name (void: none).
template <class Ops, class Base, class Ex>
class TTrack : public Base
{
public:
    explicit TTrack(const SAnimation& animation) : Base(animation) {}

    using Base::getValue;

    int getValueSize() const override { return Ops::ValueSize; }
    void getBlendedValue(void* values, float* weights, int count, void* out) const override
    {
        Ops::blend(values, weights, count, out);
    }
    void getKeyBasedValue(int key, int nextKey, float ratio, void* out) const override
    {
        Ops::between(this->getAnimation(), key, nextKey, ratio, out);
    }
    void getKeyBasedValue(int key, void* out) const override
    {
        Ops::key(this->getAnimation(), key, out);
    }
    void getBlendedValue(void* values, float* weights, int count, void* out,
                         float weight) const override
    {
        if (Ops::Weighted)
            Ops::weightedBlend(values, weights, count, out, weight);
    }
    void getKeyBasedValue(int key, int nextKey, float ratio, void* out, float weight) const override
    {
        if (Ops::Weighted)
            Ops::weightedBetween(this->getAnimation(), key, nextKey, ratio, out, weight);
    }
    void getKeyBasedValue(int key, void* out, float weight) const override
    {
        if (Ops::Weighted)
            Ops::weightedKey(this->getAnimation(), key, out, weight);
    }
    IAnimationTrackEx* getAnimationTrackEx() const override { return SEvaluatorOf<Ex>::get(); }
};

// ------------------------------------------------------------ evaluators

#define VELMORA_EVALUATOR(Name, ...)  \
    class Name : public __VA_ARGS__   \
    {                                 \
    public:                           \
        constexpr Name() {}           \
        static Name s_Instance;       \
    }

VELMORA_EVALUATOR(CPositionEx, TEvaluator<values::SVector, CAnimationTrackEx>);
VELMORA_EVALUATOR(CPositionXEx, TEvaluator<values::SVectorAxis<0>, CPositionEx>);
VELMORA_EVALUATOR(CPositionYEx, TEvaluator<values::SVectorAxis<1>, CPositionEx>);
VELMORA_EVALUATOR(CPositionZEx, TEvaluator<values::SVectorAxis<2>, CPositionEx>);
VELMORA_EVALUATOR(CVector3dEx, TEvaluator<values::SVector, CAnimationTrackEx>);
VELMORA_EVALUATOR(CQuaternionEx, TEvaluator<values::SRotation, CAnimationTrackEx>);
// The evaluator has no weighted forms; the track object has.
VELMORA_EVALUATOR(CQuaternionAngleEx,
                  TEvaluator<values::SRotationAngle, CAnimationTrackEx, false>);
VELMORA_EVALUATOR(COffsetUEx, TEvaluator<values::SOffset<8>, CAnimationTrackEx>);
VELMORA_EVALUATOR(COffsetVEx, TEvaluator<values::SOffset<9>, CAnimationTrackEx>);
VELMORA_EVALUATOR(CWeightEx, TEvaluator<values::SFloat, CAnimationTrackEx>);
VELMORA_EVALUATOR(CFloatEx, TEvaluator<values::SFloat, CAnimationTrackEx>);
VELMORA_EVALUATOR(CLightColorEx, TEvaluator<values::SLightColor, CAnimationTrackEx>);
VELMORA_EVALUATOR(CVisibilityEx, TEvaluator<values::SVisibility, CAnimationTrackEx>);
VELMORA_EVALUATOR(CLightColor4Ex, TEvaluator<values::SColor4, CAnimationTrackEx>);
VELMORA_EVALUATOR(CTransparencyEx, TEvaluator<values::STransparency, CAnimationTrackEx>);

#undef VELMORA_EVALUATOR

// --------------------------------------------------------- track objects

#define VELMORA_TRACK(Name, ...)                                                 \
    class Name : public __VA_ARGS__                                              \
    {                                                                            \
    public:                                                                      \
        explicit Name(const SAnimation& animation) : __VA_ARGS__(animation) {} \
    }

VELMORA_TRACK(CPosition, TTrack<values::SVector, CAnimationTrack, CPositionEx>);
VELMORA_TRACK(CPositionX, TTrack<values::SVectorAxis<0>, CPosition, CPositionXEx>);
VELMORA_TRACK(CPositionY, TTrack<values::SVectorAxis<1>, CPosition, CPositionYEx>);
VELMORA_TRACK(CPositionZ, TTrack<values::SVectorAxis<2>, CPosition, CPositionZEx>);
VELMORA_TRACK(CVector3d, TTrack<values::SVector, CAnimationTrack, CVector3dEx>);
VELMORA_TRACK(CQuaternion, TTrack<values::SRotation, CAnimationTrack, CQuaternionEx>);
VELMORA_TRACK(CQuaternionAngle,
              TTrack<values::SRotationAngle, CAnimationTrack, CQuaternionAngleEx>);
VELMORA_TRACK(COffsetU, TTrack<values::SOffset<8>, CAnimationTrack, COffsetUEx>);
VELMORA_TRACK(COffsetV, TTrack<values::SOffset<9>, CAnimationTrack, COffsetVEx>);
VELMORA_TRACK(CWeight, TTrack<values::SFloat, CAnimationTrack, CWeightEx>);
VELMORA_TRACK(CFloat, TTrack<values::SFloat, CAnimationTrack, CFloatEx>);
VELMORA_TRACK(CLightColor, TTrack<values::SLightColor, CAnimationTrack, CLightColorEx>);
VELMORA_TRACK(CVisibility, TTrack<values::SVisibility, CAnimationTrack, CVisibilityEx>);
VELMORA_TRACK(CLightColor4, TTrack<values::SColor4, CAnimationTrack, CLightColor4Ex>);
VELMORA_TRACK(CTransparency, TTrack<values::STransparency, CAnimationTrack, CTransparencyEx>);

#undef VELMORA_TRACK

//! The current texture handle of an animated image. It has no evaluator; its
//! own getValue forms repeat the keys over the period (the last key time).
class CImageFileList : public TTrack<values::SImageHandle, CAnimationTrack, void>
{
public:
    explicit CImageFileList(const SAnimation& animation);

    using CAnimationTrack::getValue;

    //! The handle of the last key at or before timeMs modulo the period
    //! (key 0 when none, or when the period is not positive). No
    //! interpolation; the hint is neither read nor written.
    virtual void getValue(int timeMs, void* out) const;
    virtual void getValue(int timeMs, void* out, int& hint) const;

    s32 getPeriod() const { return Period; }

private:
    s32 Period;
};

//! Entry t - 1 is the evaluator of channel type t (null: none).
extern IAnimationTrackEx* const ChannelTypeTable[45];

//! The evaluator of a channel type: its table entry for 1..45, else null.
IAnimationTrackEx* getEvaluator(s32 channelType);

//! The evaluator of a loaded animation: the one its load pass chose
//! (SAnimation::evaluator holds that channel type, 0 for none).
inline IAnimationTrackEx* getEvaluator(const SAnimation& animation)
{
    return getEvaluator(static_cast<s32>(animation.evaluator));
}

//! Bytes of one key of a channel type with a track class, else 0.
s32 getKeyStride(s32 channelType);

//! The load pass's check of the keys a track reads: at least one key, key
//! times inside the block and ascending, key values covering every key (key
//! count x the channel type's key stride; the value source's own count is
//! not read) inside the block. times and values are the first sampler's
//! sources, which the caller has found in the block. Null when the keys
//! pass, else what failed.
const char* checkAnimationKeys(const res::File& blob, s32 channelType, const SSource& times,
                               const SSource& values);

//! A new track (reference count 1) of the class of the animation's first
//! channel type; null for types without a class and animations without a
//! channel.
CAnimationTrack* createTrack(const SAnimation& animation);

} // namespace animation_track
} // namespace collada
} // namespace irr

#endif
