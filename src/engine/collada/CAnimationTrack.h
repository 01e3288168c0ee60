#ifndef VELMORA_C_ANIMATION_TRACK_H
#define VELMORA_C_ANIMATION_TRACK_H

#include "IReferenceCounted.h"
#include "irrTypes.h"

namespace irr
{
namespace collada
{

struct SAnimation;
class IAnimationTrackEx;

//! The track of one animation of a loaded file. The animation record lives
//! in the file, which the resource cache keeps; the track does not own it.
//! Evaluation keeps no state: the only state of a search is the caller's hint.
class CAnimationTrack : public virtual IReferenceCounted
{
public:
    explicit CAnimationTrack(const SAnimation& animation) : Animation(&animation) {}
    ~CAnimationTrack() override {}

    const SAnimation& getAnimation() const { return *Animation; }

    //! Bytes of one value of the target type.
    virtual int getValueSize() const = 0;
    //! Blend of count values (stride getValueSize()) by their weights.
    virtual void getBlendedValue(void* values, float* weights, int count, void* out) const = 0;
    //! Value between key and nextKey at ratio (0..1).
    virtual void getKeyBasedValue(int key, int nextKey, float ratio, void* out) const = 0;
    //! Value of one key.
    virtual void getKeyBasedValue(int key, void* out) const = 0;
    //! The weighted forms mix into out; types that have none leave out as it is.
    virtual void getBlendedValue(void* values, float* weights, int count, void* out,
                                 float weight) const
    {
        (void)values, (void)weights, (void)count, (void)out, (void)weight;
    }
    virtual void getKeyBasedValue(int key, int nextKey, float ratio, void* out, float weight) const
    {
        (void)key, (void)nextKey, (void)ratio, (void)out, (void)weight;
    }
    virtual void getKeyBasedValue(int key, void* out, float weight) const
    {
        (void)key, (void)out, (void)weight;
    }
    //! The shared evaluator of the same type (null for the image file list).
    virtual IAnimationTrackEx* getAnimationTrackEx() const = 0;

    //! Value at a time: full key search.
    virtual void getValue(int timeMs, void* out, bool interpolate) const;
    //! Value at a time, searching from hint; the found key is stored in hint.
    virtual void getValue(int timeMs, void* out, int& hint, bool interpolate) const;
    //! Weighted value: the weighted key forms, full search.
    virtual void getValue(int timeMs, void* out, float weight, bool interpolate) const;
    //! Weighted value, searching from hint.
    virtual void getValue(int timeMs, void* out, int& hint, float weight, bool interpolate) const;

private:
    const SAnimation* Animation;
};

} // namespace collada
} // namespace irr

#endif
