/*
 * Evaluates an animation at a time in milliseconds by handing keys::value two callbacks, one for a
 * single key and one for a key pair with a ratio. The callbacks call the virtual getKeyBasedValue,
 * so the concrete class decides what is written to out. The track object reads its own animation,
 * while the evaluator holds none and gets it with each call, which lets one instance serve many
 * animations.
 */
#include "CAnimationTrack.h"

#include "AnimationKeys.h"
#include "IAnimationTrackEx.h"

// Both families run keys::value; they differ only in how a key becomes a
// value: the track object's own operations, or the evaluator's with the
// animation passed in.

namespace irr
{
namespace collada
{

// Overwrites what the concrete class animates in out; an axis track, for instance, leaves the
// other two components alone.
void CAnimationTrack::getValue(int timeMs, void* out, bool interpolate) const
{
    keys::value(
        *Animation, timeMs, nullptr, interpolate, [&](int k) { getKeyBasedValue(k, out); },
        [&](int k, int n, float r) { getKeyBasedValue(k, n, r, out); });
}

// Differs from the form above only in passing on the caller's hint instead of null.
void CAnimationTrack::getValue(int timeMs, void* out, int& hint, bool interpolate) const
{
    keys::value(
        *Animation, timeMs, &hint, interpolate, [&](int k) { getKeyBasedValue(k, out); },
        [&](int k, int n, float r) { getKeyBasedValue(k, n, r, out); });
}

// The weight goes to the weighted key forms, which mix into what out already holds, so out must be
// initialised. Classes whose operations have no weighted forms leave it untouched.
void CAnimationTrack::getValue(int timeMs, void* out, float weight, bool interpolate) const
{
    keys::value(
        *Animation, timeMs, nullptr, interpolate, [&](int k) { getKeyBasedValue(k, out, weight); },
        [&](int k, int n, float r) { getKeyBasedValue(k, n, r, out, weight); });
}

void CAnimationTrack::getValue(int timeMs, void* out, int& hint, float weight,
                               bool interpolate) const
{
    keys::value(
        *Animation, timeMs, &hint, interpolate, [&](int k) { getKeyBasedValue(k, out, weight); },
        [&](int k, int n, float r) { getKeyBasedValue(k, n, r, out, weight); });
}

// The animation must have the channel type this evaluator belongs to, as its keys are read with
// that type's layout.
void CAnimationTrackEx::getValue(const SAnimation& a, int timeMs, void* out,
                                 bool interpolate) const
{
    keys::value(
        a, timeMs, nullptr, interpolate, [&](int k) { getKeyBasedValue(a, k, out); },
        [&](int k, int n, float r) { getKeyBasedValue(a, k, n, r, out); });
}

void CAnimationTrackEx::getValue(const SAnimation& a, int timeMs, void* out, int& hint,
                                 bool interpolate) const
{
    keys::value(
        a, timeMs, &hint, interpolate, [&](int k) { getKeyBasedValue(a, k, out); },
        [&](int k, int n, float r) { getKeyBasedValue(a, k, n, r, out); });
}

// CQuaternionAngleEx is declared without weighted forms, so this leaves out unchanged for it,
// although the matching track object does mix.
void CAnimationTrackEx::getValue(const SAnimation& a, int timeMs, void* out, float weight,
                                 bool interpolate) const
{
    keys::value(
        a, timeMs, nullptr, interpolate, [&](int k) { getKeyBasedValue(a, k, out, weight); },
        [&](int k, int n, float r) { getKeyBasedValue(a, k, n, r, out, weight); });
}

void CAnimationTrackEx::getValue(const SAnimation& a, int timeMs, void* out, int& hint,
                                 float weight, bool interpolate) const
{
    keys::value(
        a, timeMs, &hint, interpolate, [&](int k) { getKeyBasedValue(a, k, out, weight); },
        [&](int k, int n, float r) { getKeyBasedValue(a, k, n, r, out, weight); });
}

} // namespace collada
} // namespace irr
