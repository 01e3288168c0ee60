/*
 * Checks the particle affectors, which change an array of particles in place for a given time in
 * milliseconds. Size, spin, fade and gravity work from the age or the remaining life of each
 * particle, so a single call gives the result for that moment. Attraction and rotation move
 * positions by the time passed since their previous call, so a first call only sets the clock.
 * Attributes are read by position: each affector starts at an index and returns the one after its
 * last match, where the next can go on.
 */
#include "CAttributes.h"
#include "CParticleAttractionAffector.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticleRotationAffector.h"
#include "CParticleSizeAffector.h"
#include "CParticleSpinAffector.h"
#include "os.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;
using namespace irr::scene;
using irr::core::vector3df;
using irr::video::SColor;

namespace
{

// Value initialization zeroes every field not set here, including CurrentSize and SpinAngle; the
// tests of disabled affectors rely on those zeros.
SParticle particle(u32 birth, u32 end, const vector3df& pos = vector3df())
{
    SParticle p = SParticle();
    p.pos = pos;
    p.startTime = birth;
    p.endTime = end;
    return p;
}

} // namespace

TEST(ParticleSizeAffector, SizesOverALife)
{
    // The target size is 10 without variation. Growing scales by age / grow, so 250 of 1000 ms
    // gives 2.5; fading scales by time left / fade, so 100 of 500 ms gives 2. In the last row both
    // phases overlap: growing alone would give 9, but 600 of 1000 ms left gives 6.
    struct Case
    {
        u32 grow, fade;
        u32 birth, end, now;
        f32 expected;
    } cases[] = {
        {0, 0, 0, 5000, 10, 10.0f},        // no phases: full size always
        {0, 0, 0, 5000, 4000, 10.0f},
        {1000, 0, 0, 5000, 250, 2.5f},     // growing
        {1000, 0, 0, 5000, 1000, 10.0f},   // grown
        {1000, 0, 0, 5000, 3000, 10.0f},
        {0, 500, 0, 1000, 900, 2.0f},      // 100 ms before the end
        {0, 500, 0, 1000, 1000, 0.0f},     // the end itself
        {1000, 1000, 0, 1500, 400, 4.0f},  // growing, not yet fading
        {1000, 1000, 0, 1500, 900, 6.0f},  // fade replaces the grow value 9
    };
    for (const Case& c : cases)
    {
        CParticleSizeAffector a(10.0f, 0.0f, c.grow, c.fade);
        SParticle p = particle(c.birth, c.end);
        a.affect(c.now, &p, 1);
        EXPECT_NEAR(c.expected, p.CurrentSize, 1e-5f) << c.grow << " " << c.fade << " at " << c.now;
    }
}

TEST(ParticleSizeAffector, VariationIsDrawnOnceAtBirth)
{
    // Restarting the generator makes the drawn variations the same on each run, whatever tests ran
    // before.
    os::Randomizer::reset();
    CParticleSizeAffector a(10.0f, 50.0f, 0, 0);
    SParticle ps[40];
    for (u32 i = 0; i < 40; ++i)
        ps[i] = particle(100, 5000);
    // The variation is drawn when the update time equals the start time, so the first call has to
    // use exactly 100.
    a.affect(100, ps, 40); // the update of their birth
    bool varies = false;
    f32 sizes[40];
    for (u32 i = 0; i < 40; ++i)
    {
        sizes[i] = ps[i].CurrentSize;
        // The variation acts as a percentage taken off the target size: 0 keeps the full 10, and
        // since 50 itself is never drawn, the size stays above 5.
        EXPECT_GT(sizes[i], 5.0f);
        EXPECT_LE(sizes[i], 10.0f);
        EXPECT_GE(ps[i].SizeVariation, 0.0f);
        EXPECT_LT(ps[i].SizeVariation, 50.0f);
        varies = varies || sizes[i] != sizes[0];
    }
    EXPECT_TRUE(varies);
    for (u32 now : {130u, 400u, 4000u})
    {
        a.affect(now, ps, 40);
        // Exact equality is intended: later updates reuse the stored variation, and a new draw
        // would make the particles flicker in size.
        for (u32 i = 0; i < 40; ++i)
            EXPECT_EQ(sizes[i], ps[i].CurrentSize);
    }
}

TEST(ParticleSizeAndSpinAffectors, TinyOrBadVariationMeansNone)
{
    for (f32 v : {0.005f, 0.0f, -3.0f, NAN})
    {
        CParticleSizeAffector size(10.0f, v, 0, 0);
        CParticleSpinAffector spin(1000, v);
        SParticle p = particle(0, 5000);
        // Starting from 77 shows that the affectors really write 0 at birth and do not merely skip
        // the field.
        p.SizeVariation = p.SpinVariation = 77.0f;
        size.affect(0, &p, 1);
        spin.affect(0, &p, 1);
        EXPECT_EQ(0.0f, p.SizeVariation) << v;
        EXPECT_EQ(0.0f, p.SpinVariation) << v;
        EXPECT_EQ(10.0f, p.CurrentSize) << v;
    }
    // A huge variation clamps instead of overflowing the integer conversion.
    os::Randomizer::reset();
    CParticleSizeAffector size(10.0f, 1e30f, 0, 0);
    SParticle p = particle(0, 5000);
    size.affect(0, &p, 1);
    EXPECT_GE(p.SizeVariation, 0.0f);
}

TEST(ParticleSpinAffector, TurnsOncePerPeriod)
{
    // The angle is 2 pi times age / 1000 and wraps after a full turn, so 1000 ms reads as 0 and
    // 1250 ms as 250 ms, pi / 2.
    struct Case
    {
        u32 age;
        f32 angle;
    } cases[] = {{0, 0.0f}, {250, 3.1415927f / 2}, {500, 3.1415927f}, {1000, 0.0f}, {1250, 3.1415927f / 2}};
    // A spin time of 0 given to the constructor means 1000.
    for (u32 spinTime : {1000u, 0u})
    {
        CParticleSpinAffector a(spinTime, 0.0f);
        EXPECT_EQ(1000.0f, a.getSpinTime());
        EXPECT_EQ(EPAT_SPIN, a.getType());
        for (const Case& c : cases)
        {
            SParticle p = particle(100, 100000);
            // The particle is born at 100, so the turn has to follow its age; using the plain time
            // would be off by a tenth of a turn.
            a.affect(100 + c.age, &p, 1);
            EXPECT_NEAR(c.angle, p.SpinAngle, 1e-5f) << c.age;
        }
    }
}

TEST(ParticleSpinAffector, SetSpinTimeStoresTheValueAsGivenAndZeroStopsTheTurn)
{
    CParticleSpinAffector a(1000, 0.0f);
    // The setter keeps a 0 that the constructor would turn into 1000. affect then has to avoid
    // dividing by it and writes an angle of 0, replacing the 1 set below.
    a.setSpinTime(0.0f);
    EXPECT_EQ(0.0f, a.getSpinTime());
    SParticle p = particle(0, 5000);
    p.SpinAngle = 1.0f;
    a.affect(250, &p, 1);
    EXPECT_EQ(0.0f, p.SpinAngle);

    // The time is held as a whole number of milliseconds, so the fraction is lost.
    a.setSpinTime(2000.9f);
    EXPECT_EQ(2000.0f, a.getSpinTime());
    a.setSpinTime(-5.0f); // negative and out-of-range values clamp
    EXPECT_EQ(0.0f, a.getSpinTime());
    a.setSpinTime(1e20f);
    // The u32 maximum has no exact float form and rounds to 4294967296, so the expected value goes
    // through the same conversion as the stored one.
    EXPECT_EQ((f32)0xFFFFFFFFu, a.getSpinTime());
    a.affect(250, &p, 1);
    EXPECT_GE(p.SpinAngle, 0.0f);
}

TEST(ParticleSizeAndSpinAffectors, DisabledOrEmptyChangesNothing)
{
    CParticleSizeAffector size(10.0f, 0.0f, 0, 0);
    CParticleSpinAffector spin(1000, 0.0f);
    size.setEnabled(false);
    spin.setEnabled(false);
    EXPECT_FALSE(size.getEnabled());
    SParticle p = particle(0, 5000);
    // At 250 ms enabled affectors would give a size of 10 and an angle of pi / 2, so the zeros
    // below come from the disabled state.
    size.affect(250, &p, 1);
    spin.affect(250, &p, 1);
    EXPECT_EQ(0.0f, p.CurrentSize);
    EXPECT_EQ(0.0f, p.SpinAngle);
    size.affect(250, nullptr, 0);
}

TEST(ParticleSizeAndSpinAffectors, AttributesByPosition)
{
    CParticleSizeAffector size(1.5f, 20.0f, 300, 400);
    io::CAttributes attrs;
    size.serializeAttributes(&attrs);
    ASSERT_EQ(4u, attrs.getAttributeCount());
    EXPECT_STREQ("TargetSize", attrs.getAttributeName(0));
    EXPECT_STREQ("FadeForTime", attrs.getAttributeName(3));

    CParticleSizeAffector read(0, 0, 0, 0);
    // The return value is the index after the last attribute read: starting at 0, four matches
    // give 4.
    EXPECT_EQ(4, read.deserializeAttributes(0, &attrs));
    EXPECT_EQ(1.5f, read.getTargetSize());
    EXPECT_EQ(20.0f, read.getVariation());
    EXPECT_EQ(300.0f, read.getGrowForTime());
    EXPECT_EQ(400.0f, read.getFadeForTime());

    // Two names match, the third is another: two values read, index 2.
    io::CAttributes partial;
    partial.addFloat("TargetSize", 7.0f);
    partial.addFloat("Variation", 3.0f);
    partial.addFloat("Other", 9.0f);
    CParticleSizeAffector two(1, 1, 1, 1);
    // Reading stops at the first name that does not match and returns its index. The growing time
    // therefore keeps the 1 from the constructor, and the 9 stored under the other name is not
    // used.
    EXPECT_EQ(2, two.deserializeAttributes(0, &partial));
    EXPECT_EQ(7.0f, two.getTargetSize());
    EXPECT_EQ(3.0f, two.getVariation());
    EXPECT_EQ(1.0f, two.getGrowForTime());
    // A start index past the three stored attributes reads nothing and comes back unchanged.
    EXPECT_EQ(5, two.deserializeAttributes(5, &partial));

    CParticleSpinAffector spin(1234, 5.0f);
    io::CAttributes s;
    spin.serializeAttributes(&s);
    CParticleSpinAffector spinRead(1, 0);
    EXPECT_EQ(2, spinRead.deserializeAttributes(0, &s));
    EXPECT_EQ(1234.0f, spinRead.getSpinTime());
    EXPECT_EQ(5.0f, spinRead.getVariation());
}

TEST(ParticleFadeOutAffector, BlendsTheStartColourTowardTheTargetInTheLastFadeTime)
{
    const SColor start(0xFF, 0xC8, 0x64, 0x00);
    // The start colour is weighted by time left / fade time. At 1500 half the fade time is left:
    // 255 becomes 127, cut from 127.5, 200 becomes 100 and 100 becomes 50. The fade begins only
    // when less than the fade time is left, so exactly 1000 ms still leaves the colour alone.
    struct Case
    {
        u32 now;
        u32 expected;
    } cases[] = {
        {0, 0x11111111u},          // long before the fade: the colour is left alone
        {1000, 0x11111111u},       // exactly the fade time left: not yet
        {1500, 0x7F643200u},       // half way: 127, 100, 50, 0
        {2000, 0x00000000u},       // the end: the target
        {2500, 0x00000000u},       // past the end: the target, not the start
    };
    CParticleFadeOutAffector a(SColor(0), 1000);
    EXPECT_EQ(SColor(0), a.getTargetColor());
    for (const Case& c : cases)
    {
        SParticle p = particle(0, 2000);
        p.startColor = start;
        // This colour is neither the start nor the target, so a particle the affector left alone
        // can be told from one it reset to its start colour.
        p.color = SColor(0x11111111);
        a.affect(c.now, &p, 1);
        EXPECT_EQ(c.expected, p.color.color) << c.now;
    }
    // A fade time of 0 counts as 1 ms: only the end itself is faded.
    CParticleFadeOutAffector instant(SColor(0x10203040), 0);
    SParticle p = particle(0, 2000);
    p.startColor = start;
    p.color = start;
    // At 1999 exactly 1 ms is left, which is not less than the fade time of 1 ms.
    instant.affect(1999, &p, 1);
    EXPECT_EQ(start, p.color);
    instant.affect(2000, &p, 1);
    EXPECT_EQ(SColor(0x10203040), p.color);
}

TEST(ParticleGravityAffector, BendsTheStartVelocityTowardGravity)
{
    CParticleGravityAffector a(vector3df(0, 0, -0.02f), 1000);
    // The particles are born at 100. At 600 the age is half of the 1000 ms, giving 0.5 x 0.01 +
    // 0.5 x -0.02 = -0.005. From 1100 on gravity alone remains, and a time before birth gives the
    // start velocity.
    struct Case
    {
        u32 now;
        f32 z;
    } cases[] = {{100, 0.01f}, {600, -0.005f}, {1100, -0.02f}, {5000, -0.02f}, {50, 0.01f}};
    for (const Case& c : cases)
    {
        SParticle p = particle(100, 9000);
        p.startVector = vector3df(0, 0, 0.01f);
        // The result is built from startVector alone, so this unrelated velocity must vanish
        // completely, X included.
        p.vector = vector3df(5, 5, 5);
        a.affect(c.now, &p, 1);
        EXPECT_NEAR(0.0f, p.vector.X, 1e-7f);
        EXPECT_NEAR(c.z, p.vector.Z, 1e-7f) << c.now;
    }
    // Time 0 counts as 1 ms: gravity takes over at once.
    CParticleGravityAffector instant(vector3df(0, -1, 0), 0);
    SParticle p = particle(100, 9000);
    p.startVector = vector3df(1, 0, 0);
    instant.affect(101, &p, 1);
    EXPECT_EQ(vector3df(0, -1, 0), p.vector);
}

TEST(ParticleAttractionAffector, MovesTowardThePointOnTheChosenAxes)
{
    CParticleAttractionAffector a(vector3df(0, 0, 0), 2.0f, true, true, true, false);
    SParticle p = particle(0, 9000, vector3df(3, 4, 10));
    // With no earlier time to measure from, the particle must not move yet.
    a.affect(1000, &p, 1); // the first call only records the time
    EXPECT_EQ(vector3df(3, 4, 10), p.pos);
    a.affect(1500, &p, 1);
    // Unit direction (-3,-4,-10)/|..| times 2 units/s x 0.5 s; Z not affected.
    const f32 len = std::sqrt(9.0f + 16.0f + 100.0f);
    EXPECT_NEAR(3.0f - 3.0f / len, p.pos.X, 1e-5f);
    EXPECT_NEAR(4.0f - 4.0f / len, p.pos.Y, 1e-5f);
    EXPECT_EQ(10.0f, p.pos.Z);

    CParticleAttractionAffector repel(vector3df(0, 0, 0), 1.0f, false, true, true, true);
    SParticle q = particle(0, 9000, vector3df(0, 2, 0));
    // A first call at time 0 counts as the recording one too. The next call then covers a full
    // second and pushes the particle from 2 to 3, away from the point.
    repel.affect(0, &q, 1);
    repel.affect(1000, &q, 1);
    EXPECT_NEAR(3.0f, q.pos.Y, 1e-6f);
    // At the point itself the direction is zero: the particle stays.
    SParticle r = particle(0, 9000, vector3df(0, 0, 0));
    // The affector keeps one clock for all its particles, last set at 1000, so a full second
    // applies here although this particle is new to it. The zero length must not lead to a
    // division.
    repel.affect(2000, &r, 1);
    EXPECT_EQ(vector3df(0, 0, 0), r.pos);
}

TEST(ParticleRotationAffector, TurnsPositionsAboutThePivot)
{
    // 90 degrees a second about Z around (1, 0, 0).
    CParticleRotationAffector a(vector3df(0, 0, 90), vector3df(1, 0, 0));
    SParticle p = particle(0, 9000, vector3df(2, 0, 5));
    a.affect(500, &p, 1);
    EXPECT_EQ(vector3df(2, 0, 5), p.pos);
    // One second after the recording call the offset from the pivot, (1, 0), has turned by 90
    // degrees to (0, 1), which puts the particle at (1, 1). Z lies along the axis and stays
    // exactly 5.
    a.affect(1500, &p, 1);
    EXPECT_NEAR(1.0f, p.pos.X, 1e-5f);
    EXPECT_NEAR(1.0f, p.pos.Y, 1e-5f);
    EXPECT_EQ(5.0f, p.pos.Z);

    // About X: the YZ plane turns.
    CParticleRotationAffector x(vector3df(180, 0, 0), vector3df(0, 0, 0));
    SParticle q = particle(0, 9000, vector3df(7, 1, 0));
    x.affect(0, &q, 1);
    // Half a second at 180 degrees a second is a quarter turn: Y = 1 moves to Z = 1, while X lies
    // along the axis.
    x.affect(500, &q, 1);
    EXPECT_NEAR(7.0f, q.pos.X, 1e-6f);
    EXPECT_NEAR(0.0f, q.pos.Y, 1e-5f);
    EXPECT_NEAR(1.0f, q.pos.Z, 1e-5f);
    EXPECT_EQ(EPAT_ROTATE, x.getType());
}

TEST(ParticleStockAffectors, DisabledAffectorsLeaveParticlesAlone)
{
    CParticleFadeOutAffector fade(SColor(0), 1000);
    CParticleGravityAffector gravity(vector3df(0, -1, 0), 1000);
    CParticleAttractionAffector attract(vector3df(9, 9, 9), 5.0f, true, true, true, true);
    CParticleRotationAffector rotate(vector3df(90, 90, 90), vector3df());
    IParticleAffector* all[] = {&fade, &gravity, &attract, &rotate};
    // In the same order as the affectors above; both arrays are walked with one index.
    const E_PARTICLE_AFFECTOR_TYPE types[] = {EPAT_FADE_OUT, EPAT_GRAVITY, EPAT_ATTRACT, EPAT_ROTATE};
    SParticle p = particle(0, 1000, vector3df(1, 2, 3));
    p.color = p.startColor = SColor(0xFFFFFFFF);
    p.vector = p.startVector = vector3df(0, 0, 1);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(types[i], all[i]->getType());
        all[i]->setEnabled(false);
        all[i]->affect(0, &p, 1);
        // The second call matters: attraction and rotation do nothing on their first call even
        // when enabled, and at 900 the fade would already have begun.
        all[i]->affect(900, &p, 1);
    }
    EXPECT_EQ(SColor(0xFFFFFFFF), p.color);
    EXPECT_EQ(vector3df(0, 0, 1), p.vector);
    EXPECT_EQ(vector3df(1, 2, 3), p.pos);
}

TEST(ParticleStockAffectors, AttributesRoundTripByPosition)
{
    CParticleFadeOutAffector fade(SColor(0x44FFFFFF), 600);
    CParticleGravityAffector gravity(vector3df(0, 0, -0.005f), 1000);
    io::CAttributes a;
    fade.serializeAttributes(&a);
    // Both affectors write into one store, so the fade takes positions 0 and 1 and gravity follows
    // at 2 and 3.
    gravity.serializeAttributes(&a);
    CParticleFadeOutAffector fadeRead(SColor(0), 1);
    CParticleGravityAffector gravityRead(vector3df(), 1);
    EXPECT_EQ(2, fadeRead.deserializeAttributes(0, &a));
    // Starts at the 2 returned by the fade affector; a different start would meet the wrong name
    // and read nothing.
    EXPECT_EQ(4, gravityRead.deserializeAttributes(2, &a));
    EXPECT_EQ(SColor(0x44FFFFFF), fadeRead.getTargetColor());
    EXPECT_EQ(600u, fadeRead.getFadeOutTime());
    EXPECT_EQ(vector3df(0, 0, -0.005f), gravityRead.getGravity());
    EXPECT_EQ(1000u, gravityRead.getTimeForceLost());
}
