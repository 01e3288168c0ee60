/*
 * Checks which key or span a value lookup settles on, for tracks derived from CAnimationTrack and
 * evaluators derived from CAnimationTrackEx. The recording classes sit at the end of the lookup:
 * getValue finds the key or span, then calls one of their getKeyBasedValue overrides, which writes
 * an SCall into the caller's target. A table row supplies key times, a hint and a time; the first
 * test runs it plain and weighted through both classes and compares the record and the hint left
 * behind. The second test covers the track's reference count and its link to the animation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "CAnimationTrack.h"
#include "IAnimationTrackEx.h"
#include "TrackFixture.h"

// The key search with and without a hint and the held-or-interpolated
// decision, through both families. The tracks here record which key
// operation ran (held key, or span at a ratio, and the weight) instead of
// writing a value.

using namespace irr;
using namespace irr::collada;
using namespace tracktest;

namespace
{

// Takes the place of an animated value: getValue receives its address as the target and hands it
// on as a bare pointer. The -1 defaults matter, because a held key leaves next and ratio unset and
// expectCall compares them as well.
struct SCall
{
    int kind = 0; // 0 none, 1 held key, 2 span
    int key = -1;
    int next = -1;
    float ratio = -1.0f;
    float weight = -1.0f; // -1: the plain form ran
};

void held(void* out, int key, float weight)
{
    SCall& c = *static_cast<SCall*>(out);
    c.kind = 1;
    c.key = key;
    c.weight = weight;
}

void span(void* out, int key, int next, float ratio, float weight)
{
    SCall& c = *static_cast<SCall*>(out);
    c.kind = 2;
    c.key = key;
    c.next = next;
    c.ratio = ratio;
    c.weight = weight;
}

// The overrides without a weight record -1, so a plain call that strayed into a weighted form, or
// the reverse, fails on the weight.
class CRecordingTrack : public CAnimationTrack
{
public:
    using CAnimationTrack::CAnimationTrack;
    int getValueSize() const override { return sizeof(SCall); }
    void getBlendedValue(void*, float*, int, void*) const override {}
    void getKeyBasedValue(int k, int n, float r, void* out) const override { span(out, k, n, r, -1); }
    void getKeyBasedValue(int k, void* out) const override { held(out, k, -1); }
    void getKeyBasedValue(int k, int n, float r, void* out, float w) const override { span(out, k, n, r, w); }
    void getKeyBasedValue(int k, void* out, float w) const override { held(out, k, w); }
    IAnimationTrackEx* getAnimationTrackEx() const override { return nullptr; }
};

class CRecordingTrackEx : public CAnimationTrackEx
{
public:
    int getValueSize() const override { return sizeof(SCall); }
    void getBlendedValue(void*, float*, int, void*) const override {}
    void getKeyBasedValue(const SAnimation&, int k, int n, float r, void* out) const override
    {
        span(out, k, n, r, -1);
    }
    void getKeyBasedValue(const SAnimation&, int k, void* out) const override { held(out, k, -1); }
    void getKeyBasedValue(const SAnimation&, int k, int n, float r, void* out, float w) const override
    {
        span(out, k, n, r, w);
    }
    void getKeyBasedValue(const SAnimation&, int k, void* out, float w) const override { held(out, k, w); }
};

// The values are zeros, one float per time, because the recorders never read them; the times and
// the interpolation kind are what steer the search.
std::vector<uint8_t> keyFile(const std::vector<int32_t>& times, int32_t interpolation = 1)
{
    bdae::AnimationSpec spec = animationSpec(bdae::ChannelType::MorphWeight, times,
                                             bdae::floatKeys(std::vector<float>(times.size(), 0.0f)));
    spec.interpolation = interpolation;
    return animationFile({spec});
}

// INT_MIN stays clear of the real hints in the table, which include out-of-range ones such as -5
// and 99.
const int NoHint = INT_MIN; // the full search

struct SRow
{
    const char* name;
    std::vector<int32_t> times;
    int32_t interpolationKind;
    int hint; // NoHint: full search
    int time;
    bool interpolate;
    SCall expected; // weight -1
    int hintAfter;  // unchanged for the full search
};

SCall heldKey(int k)
{
    SCall c;
    c.kind = 1;
    c.key = k;
    return c;
}

// The ratio is (time - start) / (end - start) of the span. In Five, time 250 falls between keys 2
// and 3, so it is (250 - 200) / 100 = 0.5.
SCall spanAt(int k, float r)
{
    SCall c;
    c.kind = 2;
    c.key = k;
    c.next = k + 1;
    c.ratio = r;
    return c;
}

const std::vector<int32_t> Five = {0, 100, 200, 300, 400};

// From a hint the walk tries up to three spans and accepts a time equal to a span's end: from hint
// 0, time 300 is span 2 at ratio 1. Time 400 lies beyond them, so bisection takes over and lands
// on key 4 itself, held. In the last row the ratio is 2147483647 / 4294967295, which rounds to
// 0.5f; 32-bit differences would overflow there.
const SRow Rows[] = {
    {"single key, full search", {50}, 1, NoHint, 10, true, heldKey(0), NoHint},
    {"single key, after it, hinted", {50}, 1, 0, 900, true, heldKey(0), 0},
    {"single key, hint too large", {50}, 1, 7, 50, true, heldKey(0), 0},
    {"before the first key, interpolating", {100, 200}, 1, NoHint, 50, true, spanAt(0, 0.0f), NoHint},
    {"before the first key, hinted", {100, 200}, 1, 1, 50, true, spanAt(0, 0.0f), 0},
    {"before the first key, not interpolating", {100, 200}, 1, 0, 50, false, heldKey(0), 0},
    {"before two equal first keys", {100, 100, 200}, 1, 0, 50, true, spanAt(0, 0.0f), 0},
    {"inside a span", Five, 1, NoHint, 150, true, spanAt(1, 0.5f), NoHint},
    {"on a key by bisection", Five, 1, NoHint, 200, true, heldKey(2), NoHint},
    {"on a key by the walk: previous span at ratio 1", Five, 1, 1, 200, true, spanAt(1, 1.0f), 1},
    {"on the hint key", Five, 1, 2, 200, true, heldKey(2), 2},
    {"after the last key", Five, 1, 1, 1000, true, heldKey(4), 4},
    {"on the last key, full search", Five, 1, NoHint, 400, true, heldKey(4), NoHint},
    {"negative hint clamped", Five, 1, -5, 250, true, spanAt(2, 0.5f), 2},
    {"hint past the last clamped", Five, 1, 99, 250, true, spanAt(2, 0.5f), 2},
    {"hint past the last, time after", Five, 1, 99, 500, true, heldKey(4), 4},
    {"walk of one span", Five, 1, 0, 100, true, spanAt(0, 1.0f), 0},
    {"walk of two spans", Five, 1, 0, 200, true, spanAt(1, 1.0f), 1},
    {"walk of three spans", Five, 1, 0, 300, true, spanAt(2, 1.0f), 2},
    {"past three spans: bisection", Five, 1, 0, 400, true, heldKey(4), 4},
    {"inside the fourth span: bisection", Five, 1, 0, 350, true, spanAt(3, 0.5f), 3},
    {"just before the hint key: one step back", Five, 1, 3, 250, true, spanAt(2, 0.5f), 2},
    {"two keys back: bisection", Five, 1, 3, 150, true, spanAt(1, 0.5f), 1},
    {"equal keys: the later one, held", {0, 100, 100, 200}, 1, NoHint, 100, true, heldKey(2), NoHint},
    {"interpolation kind 0 holds", Five, 0, 0, 150, true, heldKey(1), 1},
    {"interpolation off holds", Five, 1, NoHint, 150, false, heldKey(1), NoHint},
    // Differences of times beyond 32 bits: 2e9 / 4e9.
    {"span wider than 31 bits", {-2000000000, 2000000000}, 1, 0, 0, true, spanAt(0, 0.5f), 0},
    {"ratio from 64-bit differences", {INT_MIN, INT_MAX}, 1, NoHint, -1, true,
     spanAt(0, 0.5f), NoHint},
};

// The weight comes separately because one row serves the plain and the weighted pass; the weight
// inside want is not looked at.
void expectCall(const SCall& got, const SCall& want, float weight)
{
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.next, want.next);
    EXPECT_FLOAT_EQ(got.ratio, want.ratio);
    EXPECT_FLOAT_EQ(got.weight, weight);
}

} // namespace

TEST(AnimationKeySearch, TableThroughBothFamiliesPlainAndWeighted)
{
    const CRecordingTrackEx evaluator;
    for (const SRow& row : Rows)
    {
        SCOPED_TRACE(row.name);
        // The track points at the animation inside this file, so the file must outlive it; the
        // drop at the end of the loop body keeps that order.
        Loaded file(keyFile(row.times, row.interpolationKind));
        CRecordingTrack* track = new CRecordingTrack(file[0]);
        // The value -1 does two jobs: it selects the plain overloads below and equals what the
        // recorders store for them.
        for (float weight : {-1.0f, 0.25f})
        {
            SCall byTrack, byEvaluator;
            // Two copies, since a hinted call rewrites its hint; with a shared one the evaluator
            // would start from the track's result.
            int hintTrack = row.hint, hintEvaluator = row.hint;
            if (row.hint == NoHint)
            {
                if (weight < 0)
                {
                    // The type of the third argument picks the overload: bool here, float for a
                    // weight, int for a hint.
                    track->getValue(row.time, &byTrack, row.interpolate);
                    evaluator.getValue(file[0], row.time, &byEvaluator, row.interpolate);
                }
                else
                {
                    track->getValue(row.time, &byTrack, weight, row.interpolate);
                    evaluator.getValue(file[0], row.time, &byEvaluator, weight, row.interpolate);
                }
            }
            else if (weight < 0)
            {
                track->getValue(row.time, &byTrack, hintTrack, row.interpolate);
                evaluator.getValue(file[0], row.time, &byEvaluator, hintEvaluator, row.interpolate);
            }
            else
            {
                track->getValue(row.time, &byTrack, hintTrack, weight, row.interpolate);
                evaluator.getValue(file[0], row.time, &byEvaluator, hintEvaluator, weight,
                                   row.interpolate);
            }
            expectCall(byTrack, row.expected, weight);
            expectCall(byEvaluator, row.expected, weight);
            EXPECT_EQ(hintTrack, row.hintAfter);
            EXPECT_EQ(hintEvaluator, row.hintAfter);
        }
        EXPECT_TRUE(track->drop());
    }
}

TEST(AnimationKeySearch, TrackIsReferenceCountedAndKeepsItsAnimation)
{
    Loaded file(keyFile({0, 100}));
    CRecordingTrack* track = new CRecordingTrack(file[0]);
    EXPECT_EQ(track->getReferenceCount(), 1);
    EXPECT_EQ(track->getDebugName(), nullptr);
    EXPECT_EQ(&track->getAnimation(), &file[0]);
    track->grab();
    // The count goes 1, 2 after grab, then 1 again, so this drop reports false; the next one
    // releases the last reference and the pointer is dead afterwards.
    EXPECT_FALSE(track->drop());
    EXPECT_TRUE(track->drop());
}
