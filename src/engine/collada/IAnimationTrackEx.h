#ifndef VELMORA_I_ANIMATION_TRACK_EX_H
#define VELMORA_I_ANIMATION_TRACK_EX_H

#include "irrTypes.h"

namespace irr
{
namespace collada
{

struct SAnimation;

//! A shared, stateless track evaluator: one static instance per channel
//! type, handed the animation on every call. Instances are constant
//! initialised and never destroyed, so there is no virtual destructor.
class IAnimationTrackEx
{
public:
    constexpr IAnimationTrackEx() {}

    //! Bytes of one value of the target type.
    virtual int getValueSize() const = 0;
    //! Blend of count values (stride getValueSize()) by their weights.
    virtual void getBlendedValue(void* values, float* weights, int count, void* out) const = 0;
    //! Value between key and nextKey at ratio (0..1).
    virtual void getKeyBasedValue(const SAnimation& animation, int key, int nextKey, float ratio,
                                  void* out) const = 0;
    //! Value of one key.
    virtual void getKeyBasedValue(const SAnimation& animation, int key, void* out) const = 0;
    //! The weighted forms mix into out; types that have none leave out as it is.
    virtual void getBlendedValue(void* values, float* weights, int count, void* out,
                                 float weight) const
    {
        (void)values, (void)weights, (void)count, (void)out, (void)weight;
    }
    virtual void getKeyBasedValue(const SAnimation& animation, int key, int nextKey, float ratio,
                                  void* out, float weight) const
    {
        (void)animation, (void)key, (void)nextKey, (void)ratio, (void)out, (void)weight;
    }
    virtual void getKeyBasedValue(const SAnimation& animation, int key, void* out,
                                  float weight) const
    {
        (void)animation, (void)key, (void)out, (void)weight;
    }
    //! Value at a time: full key search.
    virtual void getValue(const SAnimation& animation, int timeMs, void* out,
                          bool interpolate) const = 0;
    //! Value at a time, searching from hint; the found key is stored in hint.
    virtual void getValue(const SAnimation& animation, int timeMs, void* out, int& hint,
                          bool interpolate) const = 0;
};

//! The key search and evaluation of the shared evaluators.
class CAnimationTrackEx : public IAnimationTrackEx
{
public:
    constexpr CAnimationTrackEx() {}

    using IAnimationTrackEx::getKeyBasedValue;

    void getValue(const SAnimation& animation, int timeMs, void* out,
                  bool interpolate) const override;
    void getValue(const SAnimation& animation, int timeMs, void* out, int& hint,
                  bool interpolate) const override;
    //! Weighted value: the weighted key forms, full search.
    virtual void getValue(const SAnimation& animation, int timeMs, void* out, float weight,
                          bool interpolate) const;
    //! Weighted value, searching from hint.
    virtual void getValue(const SAnimation& animation, int timeMs, void* out, int& hint,
                          float weight, bool interpolate) const;
};

} // namespace collada
} // namespace irr

#endif
