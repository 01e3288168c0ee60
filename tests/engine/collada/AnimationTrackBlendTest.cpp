/*
 * Feeds fixed sets of values and weights to getBlendedValue and compares the target afterwards.
 * The run template builds a one-key track of a given channel type, takes its evaluator, and sends
 * each SCase through both, in the plain or the weighted form; a comparison function per value kind
 * judges the two results. The tests group channel types that share a blending rule and differ
 * mainly in their case tables. The last test skips run, because its kinds must leave the target
 * alone, and checks raw bytes or a handle instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AnimationTracks.h"
#include "SColor.h"
#include "SMaterial.h"
#include "TrackFixture.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"

// Blending by value kind, through the evaluators and the track objects of
// each kind; each case gives the values, weights, the target before and the
// expected target after.

using namespace irr;
using namespace irr::collada;
using namespace irr::collada::animation_track;
using namespace tracktest;

namespace
{

const float S45 = 0.70710678f;
// Sine and cosine of 22.5 degrees. A quaternion stores half its angle, so these belong to a 45
// degree turn, while S45 belongs to a 90 degree one.
const float S22 = 0.38268343f, C22 = 0.92387953f;
const float NoWeight = -1.0f;

const core::quaternion Identity(0, 0, 0, 1);
const core::quaternion AboutY(0, S45, 0, S45);
const core::quaternion AboutX(S45, 0, 0, S45);
// The slerp midpoint of Identity and AboutY, and so the expected result wherever those two meet in
// equal shares.
const core::quaternion HalfAboutY(0, S22, 0, C22);

template <class T>
struct SCase
{
    const char* name;
    std::vector<T> values;
    std::vector<float> weights;
    // Both runs start from this value. It shows whether an empty blend left the target alone, and
    // the weighted form mixes it into the result.
    T before;
    T after;
    float weight = NoWeight; // the weighted blend with this weight
};

//! Runs the cases through the evaluator and the track object of a type and
//! compares with same(): the result of the evaluator and of the track must
//! agree with each case's expected value.
template <class T, class Same>
void run(int type, const std::vector<SCase<T> >& cases, const Same& same)
{
    // One key of four zero floats is enough for the types run here, as a blend works on the values
    // passed in and not on the track's keys.
    Loaded f(animationFile({animationSpec(type, {0}, bdae::floatKeys({0, 0, 0, 0}))}));
    CAnimationTrack* track = createTrack(f[0]);
    // A failed ASSERT leaves just this function, so a caller looping over types goes on with the
    // next one.
    ASSERT_NE(track, nullptr);
    const IAnimationTrackEx* ex = track->getAnimationTrackEx();
    ASSERT_NE(ex, nullptr);
    for (const SCase<T>& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case is const but the blends take writable pointers, hence the copies.
        std::vector<T> values = c.values;
        std::vector<float> weights = c.weights;
        const int count = static_cast<int>(weights.size());
        T byEvaluator = c.before, byTrack = c.before;
        // Exact comparison works because the weight is either this same constant or a literal from
        // a case, never a computed number.
        if (c.weight == NoWeight)
        {
            ex->getBlendedValue(values.data(), weights.data(), count, &byEvaluator);
            track->getBlendedValue(values.data(), weights.data(), count, &byTrack);
        }
        else
        {
            ex->getBlendedValue(values.data(), weights.data(), count, &byEvaluator, c.weight);
            track->getBlendedValue(values.data(), weights.data(), count, &byTrack, c.weight);
        }
        same(byEvaluator, c.after);
        same(byTrack, c.after);
    }
    track->drop();
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation; the expected sign matters.
void sameRotation(const core::quaternion& q, const core::quaternion& want)
{
    EXPECT_NEAR(q.X, want.X, 1e-6);
    EXPECT_NEAR(q.Y, want.Y, 1e-6);
    EXPECT_NEAR(q.Z, want.Z, 1e-6);
    EXPECT_NEAR(q.W, want.W, 1e-6);
}

void sameVector(const core::vector3df& v, const core::vector3df& want)
{
    EXPECT_FLOAT_EQ(v.X, want.X);
    EXPECT_FLOAT_EQ(v.Y, want.Y);
    EXPECT_FLOAT_EQ(v.Z, want.Z);
}

typedef core::vector3df V;
// Neighbours lie 4 apart in each component, which keeps the results exact: A and B weighted 1 and
// 3 give 1 + 0.75 * 4 = 4 for X.
const V A(1, 2, 3), B(5, 6, 7), C(9, 10, 11);

} // namespace

TEST(AnimationTrackBlend, Rotations)
{
    // A weight of exactly 1 ends the mixing: 0.3 and 1 give the second rotation outright, not a
    // slerp at 1 / 1.3. Otherwise the share counts, so 2 and 2 slerp at 0.5. With no inputs the
    // weighted form treats the blend as identity.
    const std::vector<SCase<core::quaternion> > cases = {
        {"none: untouched", {}, {}, AboutX, AboutX},
        {"one", {AboutY}, {0.2f}, AboutX, AboutY},
        {"two, second weight 0", {AboutY, AboutX}, {0.5f, 0}, Identity, AboutY},
        {"two, second weight exactly 1", {Identity, AboutY}, {0.3f, 1.0f}, AboutX, AboutY},
        {"two, slerp by share", {Identity, AboutY}, {2.0f, 2.0f}, AboutX, HalfAboutY},
        {"three (0.5, 0.5, 0): slerp at 0.5", {Identity, AboutY, AboutX}, {0.5f, 0.5f, 0}, AboutX, HalfAboutY},
        {"first non-zero weight exactly 1", {AboutX, AboutY, Identity}, {0, 1.0f, 0.5f}, Identity, AboutY},
        {"all zero: identity", {AboutX, AboutY, AboutX}, {0, 0, 0}, AboutX, Identity},
        {"weighted, none: slerp towards identity", {}, {}, AboutY, HalfAboutY, 0.5f},
        {"weighted: slerp out towards the blend", {AboutY, AboutX}, {1.0f, 0}, Identity, HalfAboutY, 0.5f},
    };
    run(bdae::ChannelType::Rotation, cases, sameRotation);
    // RotationAngle leaves out the two weighted cases by position, so they have to stay last in
    // the table and the 2 must follow their number.
    run(bdae::ChannelType::RotationAngle, std::vector<SCase<core::quaternion> >(cases.begin(), cases.end() - 2),
        sameRotation);
}

TEST(AnimationTrackBlend, PositionsAndGenericVectors)
{
    // Each further input enters at its weight over the total so far: with 1, 1, 2 the mean of A
    // and B is (3, 4, 5), then C at 2 / 4 gives (6, 7, 8). When the weights are all zero the
    // fallback depends on the count: the second of two, but the first of three.
    const std::vector<SCase<V> > cases = {
        {"none: untouched", {}, {}, C, C},
        {"one", {A}, {0}, C, A},
        {"two, both zero: the second", {A, B}, {0, 0}, C, B},
        {"two, first zero", {A, B}, {0, 2}, C, B},
        {"two, second zero", {A, B}, {2, 0}, C, A},
        {"two, lerp by share", {A, B}, {1, 3}, C, V(4, 5, 6)},
        {"three, running mean", {A, B, C}, {1, 1, 2}, V(), V(6, 7, 8)},
        {"three, zero weights skipped", {A, B, C}, {1, 0, 1}, V(), V(5, 6, 7)},
        {"three, leading zeros", {A, B, C}, {0, 0, 2}, V(), C},
        {"three, all zero: the first", {A, B, C}, {0, 0, 0}, V(), A},
        {"weighted, none: the blend is 0", {}, {}, V(4, 4, 4), V(3, 3, 3), 0.25f},
        {"weighted", {A, B}, {1, 1}, V(1, 1, 1), V(2, 2.5f, 3), 0.5f},
    };
    // The single-axis types 2, 3, 4 and 11 are here too: their blends mix whole vectors.
    for (int type : {1, 2, 3, 4, 10, 11, 32, 38})
    {
        SCOPED_TRACE(type);
        run(type, cases, sameVector);
    }
}

TEST(AnimationTrackBlend, FloatParametersAreWeightedSums)
{
    // No division by the total takes place: 2 * 1 + 4 * 3 = 14. The plain form overwrites the 9
    // even with no inputs, while the weighted form keeps it.
    const std::vector<SCase<float> > cases = {
        {"none: 0", {}, {}, 9, 0},
        {"one, not normalised", {2}, {3}, 9, 6},
        {"two", {2, 4}, {1, 3}, 9, 14},
        {"all zero: 0", {2, 4, 5}, {0, 0, 0}, 9, 0},
        {"weighted: nothing", {2}, {1}, 9, 9, 0.5f},
    };
    for (int type : {17, 27, 45})
        run(type, cases, [](float v, float want) { EXPECT_FLOAT_EQ(v, want); });
}

TEST(AnimationTrackBlend, VisibilityShowsUnlessAWeightedInputHides)
{
    // In the last four cases the target starts at the opposite of the expected flag, so a blend
    // that wrote nothing would fail.
    const std::vector<SCase<u32> > cases = {
        {"none: shown", {}, {}, 7, 1},
        {"all shown", {1, 1}, {1, 1}, 0, 1},
        {"hidden with weight 0 does not count", {1, 0, 1}, {1, 0, 1}, 0, 1},
        {"hidden with a weight hides", {1, 0, 1}, {1, 0.5f, 1}, 1, 0},
        {"all zero weights: shown", {0, 0, 0}, {0, 0, 0}, 0, 1},
    };
    run(bdae::ChannelType::Visibility, cases, [](u32 v, u32 want) { EXPECT_EQ(v, want); });
}

TEST(AnimationTrackBlend, LightColoursMixAllFourFloats)
{
    typedef video::SColorf F;
    const F black(0, 0, 0, 0), white(1, 1, 1, 1), other(0.2f, 0.4f, 0.6f, 0.8f);
    // Weights 1 and -2 total -1, which makes the share -2 / -1 = 2 before the clamp. In the
    // running case black and white reach 0.5, then the third colour enters at 2 / 4: red is (0.5 +
    // 0.2) / 2 = 0.35.
    const std::vector<SCase<F> > cases = {
        {"none: untouched", {}, {}, other, other},
        {"two, by share", {black, white}, {1, 3}, other, F(0.75f, 0.75f, 0.75f, 0.75f)},
        {"two, first zero", {black, white}, {0, 2}, other, white},
        {"two, second zero", {black, white}, {2, 0}, other, black},
        {"two, share clamped to 1", {black, white}, {1, -2}, other, white},
        {"three, running", {black, white, other}, {1, 1, 2}, black, F(0.35f, 0.45f, 0.55f, 0.65f)},
    };
    run(bdae::ChannelType::LightColor, cases, [](const F& v, const F& want) {
        EXPECT_FLOAT_EQ(v.r, want.r);
        EXPECT_FLOAT_EQ(v.g, want.g);
        EXPECT_FLOAT_EQ(v.b, want.b);
        EXPECT_FLOAT_EQ(v.a, want.a);
    });
}

TEST(AnimationTrackBlend, MaterialColoursTruncateEveryStep)
{
    typedef video::SColor S; // (alpha, red, green, blue)
    const S a(10, 3, 0, 40), b(250, 0, 100, 240), c(0, 3, 0, 1);
    const std::vector<SCase<S> > cases = {
        {"none: untouched", {}, {}, c, c},
        {"two, by share", {a, b}, {1, 3}, c, S(190, 0, 75, 190)},
        {"two, first zero", {a, b}, {0, 1}, c, b},
        {"two, second zero", {a, b}, {1, 0}, c, a},
        // Red: 1.5 truncates to 1 after the first step, so the second gives
        // 1 + 2/3 -> 1 (2 without the truncation).
        {"three, running", {a, b, c}, {1, 1, 1}, c, S(86, 1, 33, 93)},
    };
    for (int type : {24, 46})
        run(type, cases, [](const S& v, const S& want) { EXPECT_EQ(v.color, want.color); });
}

TEST(AnimationTrackBlend, OffsetsTransparencyAndImageListsWriteNothing)
{
    float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    float weights[2] = {1, 1};
    const int types[] = {15, 16, 25};
    for (int type : types)
    {
        SCOPED_TRACE(type);
        IAnimationTrackEx* ex = getEvaluator(type);
        ASSERT_NE(ex, nullptr);
        unsigned char out[sizeof(video::SMaterial)];
        // A non-zero filler, so that a stray write of zeros or of the input floats shows up.
        std::memset(out, 0x5A, sizeof out);
        ex->getBlendedValue(values, weights, 2, out);
        ex->getBlendedValue(values, weights, 2, out, 0.5f);
        for (unsigned char byte : out)
            ASSERT_EQ(byte, 0x5A);
    }
    velmora::formats::BdaeWriter w;
    bdae::writeImageList(w, w.root().vec(bdae::Root::Images, 1, bdae::Size::Image), "list", {0}, {"a.tga"});
    Loaded f(w.bytes());
    // An image list is blended through its track object, whose animation hangs off the image and
    // not off the animation library.
    CAnimationTrack* track = createTrack(f.root().images[0].imageList->animation);
    ASSERT_NE(track, nullptr);
    u32 handle = 77;
    track->getBlendedValue(values, weights, 2, &handle);
    EXPECT_EQ(handle, 77u);
    track->drop();
}
