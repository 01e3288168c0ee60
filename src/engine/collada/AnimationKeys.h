#ifndef VELMORA_ANIMATION_KEYS_H
#define VELMORA_ANIMATION_KEYS_H

// The key search and the held-or-interpolated decision that both track
// families run, written once: the caller says how one key and the span
// between two keys become a value (a track object's own operations, or an
// evaluator's with the animation passed in).

#include <cstring>

#include "SColladaRecords.h"

namespace irr
{
namespace collada
{
namespace keys
{

//! Key data of an animation's first sampler. The load pass guarantees at
//! least one key, ascending times and values covering every key.
struct SKeys
{
    const u8* times; // count s32 times, read unaligned
    s32 last;        // count - 1
    const u8* values;
    s32 interpolation;

    //! Times only (values unset).
    SKeys(const u8* keyTimes, s32 lastKey) : times(keyTimes), last(lastKey), values(nullptr), interpolation(0) {}

    explicit SKeys(const SAnimation& animation)
    {
        const SSampler& sampler = animation.samplers[0];
        times = sampler.keyTimes->as<const u8>();
        last = sampler.keyTimes->count - 1;
        values = sampler.keyValues->as<const u8>();
        interpolation = sampler.interpolation;
    }

    s32 time(s32 i) const
    {
        s32 t;
        std::memcpy(&t, times + static_cast<size_t>(i) * 4, 4);
        return t;
    }
};

//! Bisection: the largest i in 1..last with time(i) <= t, else 0.
inline s32 find(const SKeys& k, s32 t)
{
    s32 lo = 1;
    s32 hi = k.last;
    while (lo <= hi)
    {
        const s32 mid = lo + (hi - lo) / 2;
        if (t < k.time(mid))
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return hi;
}

//! Search from a hint: one step back, or a forward walk over at most three
//! intervals closed at both ends, else the bisection.
inline s32 find(const SKeys& k, s32 t, s32 hint)
{
    const s32 start = hint < 0 ? 0 : (hint > k.last ? k.last : hint);
    if (t < k.time(start) && start > 0)
        return k.time(start - 1) <= t ? start - 1 : find(k, t);
    for (s32 j = start; j < start + 3; ++j)
    {
        if (j == k.last)
            return k.last;
        if (t <= k.time(j + 1))
            return j;
    }
    return find(k, t);
}

//! Writes the value at t from key i (found by a search): key i held when t
//! is on it, it is the last, or interpolation is off; else the span to the
//! next key at the clamped ratio (a NaN ratio counts as 1). Differences of
//! times are taken in 64 bits, so no time pair overflows.
template <class Held, class Between>
inline void evaluate(const SKeys& k, s32 t, s32 i, bool interpolate, const Held& held,
                     const Between& between)
{
    const s32 ti = k.time(i);
    if (t == ti || i >= k.last || !interpolate || k.interpolation == 0)
    {
        held(i);
        return;
    }
    f32 ratio = static_cast<f32>(static_cast<s64>(t) - ti) /
                static_cast<f32>(static_cast<s64>(k.time(i + 1)) - ti);
    if (ratio < 0.0f)
        ratio = 0.0f;
    else if (!(ratio < 1.0f))
        ratio = 1.0f;
    between(i, i + 1, ratio);
}

//! A full search (hint null) or a hinted one (the key found is stored in
//! *hint after the value is written), then the evaluation.
template <class Held, class Between>
inline void value(const SAnimation& animation, s32 t, s32* hint, bool interpolate,
                  const Held& held, const Between& between)
{
    const SKeys k(animation);
    const s32 i = hint ? find(k, t, *hint) : find(k, t);
    evaluate(k, t, i, interpolate, held, between);
    if (hint)
        *hint = i;
}

} // namespace keys
} // namespace collada
} // namespace irr

#endif
