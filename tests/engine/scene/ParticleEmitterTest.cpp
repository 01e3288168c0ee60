/*
 * Calls the point, box, sphere and cylinder emitters directly, without a scene node, and checks
 * what they hand back. One helper builds an emitter from a short list of settings, and another
 * plays the part of the node: it moves a clock forward in fixed steps and copies out each batch of
 * particles. The tests then compare counts, times, colours, velocities and positions with the
 * settings. Several of them reset os::Randomizer first, because the whole process shares it and
 * earlier draws would change the results.
 */
#include "CAttributes.h"
#include "CParticleBoxEmitter.h"
#include "CParticleCylinderEmitter.h"
#include "CParticlePointEmitter.h"
#include "CParticleSphereEmitter.h"
#include "irrMemHint.h"
#include "os.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace irr;
using namespace irr::scene;
using irr::core::vector3df;
using irr::video::SColor;

namespace
{

// The rates come first here, while the constructor takes the direction first and the angle last.
// Rates are per second, lifetimes in milliseconds and speeds in units per millisecond. An equal
// minimum and maximum fix the rate.
SParticleEmitterParams params(u32 minRate, u32 maxRate, const vector3df& dir = vector3df(0, 0.03f, 0),
                              s32 angle = 0, u32 lifeMin = 2000, u32 lifeMax = 4000,
                              SColor cmin = SColor(0xFF000000), SColor cmax = SColor(0xFFFFFFFF))
{
    return SParticleEmitterParams(dir, minRate, maxRate, cmin, cmax, lifeMin, lifeMax, angle);
}

// Emitters are reference counted, so the smart pointer gives back its one reference instead of
// calling delete.
struct EmitterDeleter
{
    void operator()(IParticleEmitter* e) const { e->drop(); }
};
typedef std::unique_ptr<IParticleEmitter, EmitterDeleter> EmitterPtr;

EmitterPtr makeKind(E_PARTICLE_EMITTER_TYPE kind, const SParticleEmitterParams& p)
{
    switch (kind)
    {
    case EPET_POINT:
        return EmitterPtr(new (MEMHINT_NONE) CParticlePointEmitter(p));
    case EPET_BOX:
        return EmitterPtr(new (MEMHINT_NONE) CParticleBoxEmitter(core::aabbox3df(-1, -2, -3, 1, 2, 3), p));
    case EPET_SPHERE:
        return EmitterPtr(new (MEMHINT_NONE) CParticleSphereEmitter(vector3df(1, 2, 3), 2.0f, p));
    // Every kind not named above ends up here and becomes a cylinder, so getType tells whether the
    // right one was built.
    default:
        return EmitterPtr(new (MEMHINT_NONE) CParticleCylinderEmitter(vector3df(0, 0, 1), 2.0f,
                                                                      vector3df(0, 0, 1), 0.5f, false, p));
    }
}

//! Calls the emitter every step milliseconds for total milliseconds and
//! collects what it made.
std::vector<SParticle> run(IParticleEmitter& e, u32 step, u32 total)
{
    std::vector<SParticle> out;
    // The first call comes at step, not at 0, and the last at the highest multiple of step within
    // total: 30 and 10000 give 333 calls, ending at 9990. A step of 0 would never end.
    for (u32 now = step; now <= total; now += step)
    {
        SParticle* array = 0;
        const s32 n = e.emitt(now, step, array);
        // The array stays the emitter's: nothing here frees it, and its particles are copied
        // before the next call.
        for (s32 i = 0; i < n; ++i)
            out.push_back(array[i]);
    }
    return out;
}

} // namespace

TEST(ParticleEmitter, ShapedEmittersKeepTheirRateOverTenSeconds)
{
    for (E_PARTICLE_EMITTER_TYPE kind : {EPET_BOX, EPET_SPHERE, EPET_CYLINDER})
    {
        os::Randomizer::reset();
        EmitterPtr e = makeKind(kind, params(100, 100));
        // 30 ms frames, as the game runs: three particles due per frame.
        const size_t n = run(*e, 30, 10000).size();
        // 100 a second over 9990 ms makes 999 particles; the margin leaves room for rounding per
        // call.
        EXPECT_NEAR(1000.0, (double)n, 50.0) << kind;
        EXPECT_EQ(kind, e->getType());
    }
}

TEST(ParticleEmitter, RateDrawnBetweenMinimumAndMaximum)
{
    os::Randomizer::reset();
    EmitterPtr e = makeKind(EPET_BOX, params(50, 150));
    const size_t n = run(*e, 10, 10000).size();
    // A rate stuck at the minimum would give about 500 particles and one stuck at the maximum
    // about 1500, both outside these limits.
    EXPECT_GT(n, 700u);
    EXPECT_LT(n, 1300u);
}

TEST(ParticleEmitter, PointEmitterMakesOneParticlePerCallAtMost)
{
    EmitterPtr e = makeKind(EPET_POINT, params(100, 100));
    // Each 30 ms call passes the 10 ms interval: exactly one particle each.
    EXPECT_EQ(333u, run(*e, 30, 10000).size());
    // At 10 a second a particle needs more than 100 ms: every fourth 30 ms call.
    EmitterPtr slow = makeKind(EPET_POINT, params(10, 10));
    // The waiting time grows 30, 60, 90, 120 and starts again from 0, so 100 calls make 25
    // particles. Carrying over the 20 ms left would make about 30.
    EXPECT_EQ(25u, run(*slow, 30, 3000).size());
    for (const SParticle& p : run(*e, 30, 300))
        EXPECT_EQ(vector3df(0, 0, 0), p.pos);
}

TEST(ParticleEmitter, ZeroRateAccumulatesTimeThatALaterRateSpends)
{
    EmitterPtr e = makeKind(EPET_BOX, params(0, 0));
    EXPECT_TRUE(run(*e, 10, 1000).empty());
    // The pointer starts out as something other than null, so the check below proves that emitt
    // itself sets it to null when it makes nothing.
    SParticle* array = reinterpret_cast<SParticle*>(1);
    EXPECT_EQ(0, e->emitt(1000, 0, array));
    EXPECT_EQ(nullptr, array);

    // 1000 ms kept at 100 a second: a call with no new time emits 100.
    e->setMinParticlesPerSecond(100);
    // For a moment the minimum lies above the maximum, which does no harm because emitt is not
    // called between the two setters.
    e->setMaxParticlesPerSecond(100);
    EXPECT_EQ(100, e->emitt(1000, 0, array));
    // The time was spent: the next call without new time makes none.
    EXPECT_EQ(0, e->emitt(1000, 0, array));
}

TEST(ParticleEmitter, ALongPauseAtAHighRateIsCappedAtWhatASystemHolds)
{
    EmitterPtr e = makeKind(EPET_BOX, params(1000000, 1000000));
    SParticle* array = 0;
    // A million a second over 4000000000 ms makes 4e12 particles due, far beyond 32 bits, so the
    // cap has to hold before the number is narrowed to s32.
    EXPECT_EQ((s32)PARTICLE_SYSTEM_MAX_PARTICLES, e->emitt(5000000, 4000000000u, array));
    EXPECT_NE(nullptr, array);
}

TEST(ParticleEmitter, NewParticlesTakeTimesColoursAndVelocityInTheirRanges)
{
    os::Randomizer::reset();
    const SColor cmin(0x10, 0x20, 0x30, 0x40);
    const SColor cmax(0x90, 0xA0, 0xB0, 0xC0);
    EmitterPtr e = makeKind(EPET_BOX, params(1000, 1000, vector3df(0, 0.03f, 0), 0, 500, 800, cmin, cmax));
    bool colourVaries = false;
    bool lifeVaries = false;
    u32 now = 0;
    for (int call = 0; call < 50; ++call)
    {
        now += 30;
        SParticle* array = 0;
        const s32 n = e->emitt(now, 30, array);
        ASSERT_GT(n, 0);
        for (s32 i = 0; i < n; ++i)
        {
            const SParticle& p = array[i];
            EXPECT_EQ(now, p.startTime);
            EXPECT_GE(p.endTime, now + 500);
            // The minimum lifetime can occur, the maximum cannot: with 500 and 800 the longest is
            // 799 ms.
            EXPECT_LT(p.endTime, now + 800);
            // Compared within one batch, because endTime contains now and would differ between
            // batches even with a fixed lifetime.
            lifeVaries = lifeVaries || p.endTime != array[0].endTime;
            EXPECT_GE(p.color.getAlpha(), 0x10u);
            EXPECT_LE(p.color.getAlpha(), 0x90u);
            EXPECT_GE(p.color.getRed(), 0x20u);
            EXPECT_LE(p.color.getRed(), 0xA0u);
            EXPECT_GE(p.color.getBlue(), 0x40u);
            EXPECT_LE(p.color.getBlue(), 0xC0u);
            colourVaries = colourVaries || p.color != array[0].color;
            EXPECT_EQ(p.color, p.startColor);
            // Maximum angle 0 keeps the direction exactly.
            EXPECT_EQ(vector3df(0, 0.03f, 0), p.vector);
            EXPECT_EQ(p.vector, p.startVector);
            EXPECT_EQ(0.0f, p.CurrentSize);
            EXPECT_EQ(0.0f, p.SizeVariation);
            EXPECT_EQ(0.0f, p.SpinAngle);
            EXPECT_EQ(0.0f, p.SpinVariation);
        }
    }
    EXPECT_TRUE(colourVaries);
    EXPECT_TRUE(lifeVaries);
}

TEST(ParticleEmitter, ReversedRangesGiveTheirMinimum)
{
    // Rates and lifetimes are both reversed. In unsigned arithmetic 300 - 700 wraps to a huge
    // range, so a reversed pair must not be used for a draw; every particle gets 700 ms.
    EmitterPtr e = makeKind(EPET_BOX, params(100, 50, vector3df(0, 0.03f, 0), 0, 700, 300));
    for (const SParticle& p : run(*e, 30, 300))
        EXPECT_EQ(p.startTime + 700, p.endTime);
}

TEST(ParticleEmitter, MaximumAngleTurnsTheDirectionButKeepsItsSpeed)
{
    os::Randomizer::reset();
    const vector3df dir(0, 0, 0.002f);
    EmitterPtr e = makeKind(EPET_POINT, params(1000, 1000, dir, 30));
    bool turned = false;
    for (const SParticle& p : run(*e, 30, 3000))
    {
        // The speed is only 0.002, so the dot product below is at most about 4e-6, which is why
        // its margin is as fine as 1e-9.
        EXPECT_NEAR(dir.getLength(), p.vector.getLength(), 1e-6f);
        // Three turns of at most 30 degrees each stay within 90 degrees.
        EXPECT_GE(p.vector.dotProduct(dir), -1e-9f);
        turned = turned || !(p.vector == dir);
        EXPECT_EQ(p.vector, p.startVector);
    }
    EXPECT_TRUE(turned);
}

TEST(ParticleEmitter, PositionsLieInsideTheirShapes)
{
    os::Randomizer::reset();
    CParticleBoxEmitter box(core::aabbox3df(-0.6f, -0.6f, -0.15f, 0.6f, 0.6f, 0.15f), params(1000, 1000));
    for (const SParticle& p : run(box, 30, 1000))
    {
        EXPECT_TRUE(p.pos.X >= -0.6f && p.pos.X <= 0.6f) << p.pos.X;
        EXPECT_TRUE(p.pos.Y >= -0.6f && p.pos.Y <= 0.6f) << p.pos.Y;
        EXPECT_TRUE(p.pos.Z >= -0.15f && p.pos.Z <= 0.15f) << p.pos.Z;
    }

    const vector3df centre(1, 2, 3);
    CParticleSphereEmitter sphere(centre, 0.5f, params(1000, 1000));
    f32 farthest = 0.0f;
    for (const SParticle& p : run(sphere, 30, 1000))
    {
        const f32 d = p.pos.getDistanceFrom(centre);
        EXPECT_LE(d, 0.5f + 1e-5f);
        farthest = std::max(farthest, d);
    }
    // Without this, an emitter that put everything at the centre would pass the limit above.
    EXPECT_GT(farthest, 0.4f);

    // The game's platform ring: radius 2 about the Z axis, 0.2 long, outline only.
    for (bool outline : {false, true})
    {
        CParticleCylinderEmitter cyl(vector3df(1, 1, 1), 2.0f, vector3df(0, 0, 1), 0.2f, outline,
                                     params(1000, 1000));
        EXPECT_EQ(outline, cyl.getOutlineOnly());
        for (const SParticle& p : run(cyl, 30, 1000))
        {
            const f32 radial = std::sqrt((p.pos.X - 1) * (p.pos.X - 1) + (p.pos.Y - 1) * (p.pos.Y - 1));
            if (outline)
                EXPECT_NEAR(2.0f, radial, 1e-4f);
            else
                EXPECT_LE(radial, 2.0f + 1e-4f);
            // The cylinder starts at its centre point and extends along the normal by its length,
            // here from 1 to 1.2; it is not centred on the point.
            EXPECT_GE(p.pos.Z, 1.0f - 1e-6f);
            EXPECT_LE(p.pos.Z, 1.2f + 1e-6f);
        }
    }
}

TEST(ParticleEmitter, AttributesRoundTripByPosition)
{
    CParticleCylinderEmitter source(vector3df(1, 2, 3), 2.5f, vector3df(0, 1, 0), 4.0f, true,
                                    params(7, 9, vector3df(0, 0, 0.5f), 20, 100, 200, SColor(0x11223344),
                                           SColor(0x55667788)));
    io::CAttributes attrs;
    // An entry of someone else's in front moves the emitter's values to index 1, so reading has to
    // go by the position it is given.
    attrs.addInt("before", 1);
    source.serializeAttributes(&attrs);
    // One foreign entry, five values of the cylinder itself and eight settings common to the
    // emitters.
    ASSERT_EQ(1u + 5u + 8u, attrs.getAttributeCount());

    // Each value here differs from the source's, so a match below can only come from reading.
    CParticleCylinderEmitter copy(vector3df(), 0, vector3df(), 0, false, params(0, 0));
    // The result is the index after the last entry read: 1 + 13 = 14, where a caller goes on
    // reading.
    EXPECT_EQ(14, copy.deserializeAttributes(1, &attrs));
    EXPECT_EQ(vector3df(1, 2, 3), copy.getCenter());
    EXPECT_EQ(vector3df(0, 1, 0), copy.getNormal());
    EXPECT_EQ(2.5f, copy.getRadius());
    EXPECT_EQ(4.0f, copy.getLength());
    EXPECT_TRUE(copy.getOutlineOnly());
    EXPECT_EQ(vector3df(0, 0, 0.5f), copy.getDirection());
    EXPECT_EQ(7u, copy.getMinParticlesPerSecond());
    EXPECT_EQ(9u, copy.getMaxParticlesPerSecond());
    EXPECT_EQ(SColor(0x11223344), copy.getMinStartColor());
    EXPECT_EQ(SColor(0x55667788), copy.getMaxStartColor());
    EXPECT_EQ(100u, copy.getMinLifeTime());
    EXPECT_EQ(200u, copy.getMaxLifeTime());
    EXPECT_EQ(20, copy.getMaxAngleDegrees());

    // Reading stops at the first name that is not the expected one.
    CParticleBoxEmitter box(core::aabbox3df(), params(0, 0));
    // Entry 0 is the foreign one, so nothing is read and the start index comes back; null
    // attributes do the same.
    EXPECT_EQ(0, box.deserializeAttributes(0, &attrs));
    EXPECT_EQ(3, box.deserializeAttributes(3, nullptr));
}
