/*
 * Holds the parts of particle emission that do not depend on an emitter's shape: random draws,
 * timing, starting values and the shared attributes. An emitter first asks particlesDue how many
 * particles the elapsed time calls for, then runs initParticle on each. The accumulated time
 * belongs to the emitter and is carried from call to call by reference.
 */
#include "CParticleEmitter.h"

#include "os.h"

namespace irr
{
namespace scene
{

u32 randomBelow(u32 n)
{
    // The test for 0 avoids a division by zero, and the unsigned cast keeps the remainder from
    // being negative.
    return n == 0 ? 0u : (u32)os::Randomizer::rand() % n;
}

f32 randomFraction()
{
    return (f32)randomBelow(1000) / 1000.0f;
}

namespace
{
//! b - a, or 0 when b is not above a (a reversed range gives its minimum).
u32 spread(u32 a, u32 b)
{
    return b > a ? b - a : 0u;
}
} // namespace

u32 particlesDue(const SParticleEmitterParams& params, u32& accumulatedTime, u32 timeSinceLastCall,
                 bool burst)
{
    // Saturate rather than wrap: a long pause must not look like a short one.
    accumulatedTime = timeSinceLastCall > 0xFFFFFFFFu - accumulatedTime ? 0xFFFFFFFFu
                                                                        : accumulatedTime + timeSinceLastCall;
    // Drawn afresh on each call, with the maximum itself left out: 5 and 10 give 5 to 9. Equal
    // bounds give exactly that rate.
    const u32 rate = params.MinParticlesPerSecond +
                     randomBelow(spread(params.MinParticlesPerSecond, params.MaxParticlesPerSecond));
    if (rate == 0)
        return 0;
    // Milliseconds between particles; a rate of 20 gives 50.
    const f32 interval = 1000.0f / (f32)rate;
    // Too early: the accumulated time is kept, so short frames add up until an interval has
    // passed.
    if (!((f32)accumulatedTime > interval))
        return 0;
    u32 n = 1;
    if (burst)
    {
        // A system holds no more than this, so never make more in one call
        // (a long pause at a high rate would ask for an unbounded array).
        const f32 due = (f32)accumulatedTime / interval + 0.5f;
        // Rounds to the nearest count: 130 ms at an interval of 50 gives 2.6 + 0.5, so 3
        // particles. The limit is compared as a float, before the cast, because a value too large
        // for u32 must not be converted.
        n = due >= (f32)PARTICLE_SYSTEM_MAX_PARTICLES ? PARTICLE_SYSTEM_MAX_PARTICLES : (u32)due;
    }
    // Starts again from zero; any part of an interval left over is not carried on.
    accumulatedTime = 0;
    return n;
}

void initParticle(SParticle& p, const SParticleEmitterParams& params, u32 now)
{
    p.vector = params.Direction;
    if (params.MaxAngleDegrees > 0)
    {
        const s32 a = params.MaxAngleDegrees;
        const u32 range = 2u * (u32)a;
        // Whole degrees from -a to a - 1: a limit of 10 draws 0 to 19 and gives -10 to 9. The cast
        // to signed comes before the subtraction so that negative angles do not wrap.
        p.vector.rotateXYBy((f64)((s32)randomBelow(range) - a));
        p.vector.rotateYZBy((f64)((s32)randomBelow(range) - a));
        p.vector.rotateXZBy((f64)((s32)randomBelow(range) - a));
    }
    p.startTime = now;
    // Lifetimes of 2000 and 4000 end the particle 2000 to 3999 ms from now.
    p.endTime = now + params.MinLifeTime + randomBelow(spread(params.MinLifeTime, params.MaxLifeTime));
    // 101 steps let the fraction reach both 0 and 1, so either colour can come out unmixed. One
    // draw blends all channels together.
    p.color = params.MinStartColor.getInterpolated(params.MaxStartColor, (f32)randomBelow(101) / 100.0f);
    // The start values stay as a reference while affectors change the current ones; the fade-out
    // affector blends from startColor.
    p.startColor = p.color;
    p.startVector = p.vector;
    p.CurrentSize = 0.0f;
    p.SizeVariation = 0.0f;
    p.SpinAngle = 0.0f;
    p.SpinVariation = 0.0f;
}

void serializeEmitterParams(io::IAttributes* out, const SParticleEmitterParams& params)
{
    out->addVector3d("Direction", params.Direction);
    out->addInt("MinParticlesPerSecond", (s32)params.MinParticlesPerSecond);
    out->addInt("MaxParticlesPerSecond", (s32)params.MaxParticlesPerSecond);
    out->addColor("MinStartColor", params.MinStartColor);
    out->addColor("MaxStartColor", params.MaxStartColor);
    out->addInt("MinLifeTime", (s32)params.MinLifeTime);
    out->addInt("MaxLifeTime", (s32)params.MaxLifeTime);
    out->addInt("MaxAngleDegrees", params.MaxAngleDegrees);
}

bool deserializeEmitterParams(io::CAttributeCursor& in, SParticleEmitterParams& params)
{
    // Same order as serializeEmitterParams; change both together. Parameters after a failed read
    // are not touched.
    return in.readVector("Direction", params.Direction) &&
           in.readUnsigned("MinParticlesPerSecond", params.MinParticlesPerSecond) &&
           in.readUnsigned("MaxParticlesPerSecond", params.MaxParticlesPerSecond) &&
           in.readColor("MinStartColor", params.MinStartColor) &&
           in.readColor("MaxStartColor", params.MaxStartColor) &&
           in.readUnsigned("MinLifeTime", params.MinLifeTime) &&
           in.readUnsigned("MaxLifeTime", params.MaxLifeTime) &&
           in.readInt("MaxAngleDegrees", params.MaxAngleDegrees);
}

} // namespace scene
} // namespace irr
