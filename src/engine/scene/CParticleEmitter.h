#ifndef VELMORA_C_PARTICLE_EMITTER_H
#define VELMORA_C_PARTICLE_EMITTER_H

#include "CAttributeCursor.h"
#include "IParticleEmitter.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{

//! The parameters every emitter shares.
struct SParticleEmitterParams
{
    SParticleEmitterParams(const core::vector3df& direction, u32 minParticlesPerSecond,
                           u32 maxParticlesPerSecond, video::SColor minStartColor,
                           video::SColor maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                           s32 maxAngleDegrees)
        : Direction(direction), MinParticlesPerSecond(minParticlesPerSecond),
          MaxParticlesPerSecond(maxParticlesPerSecond), MinStartColor(minStartColor),
          MaxStartColor(maxStartColor), MinLifeTime(lifeTimeMin), MaxLifeTime(lifeTimeMax),
          MaxAngleDegrees(maxAngleDegrees)
    {
    }

    core::vector3df Direction;
    u32 MinParticlesPerSecond;
    u32 MaxParticlesPerSecond;
    video::SColor MinStartColor;
    video::SColor MaxStartColor;
    u32 MinLifeTime;
    u32 MaxLifeTime;
    s32 MaxAngleDegrees;
};

//! A random number below n from the engine's generator; 0 when n is 0.
u32 randomBelow(u32 n);

//! A random fraction (r % 1000) / 1000, in [0, 0.999].
f32 randomFraction();

//! Timing of emission: accumulates the time between calls and says how many
//! particles are due now at a rate drawn between the minimum and maximum.
//! With burst, every interval elapsed gives a particle; otherwise one at most.
u32 particlesDue(const SParticleEmitterParams& params, u32& accumulatedTime, u32 timeSinceLastCall,
                 bool burst);

//! Fills everything but the position of a new particle born at now.
void initParticle(SParticle& p, const SParticleEmitterParams& params, u32 now);

void serializeEmitterParams(io::IAttributes* out, const SParticleEmitterParams& params);
bool deserializeEmitterParams(io::CAttributeCursor& in, SParticleEmitterParams& params);

//! The shared part of the emitters over the interface they implement; a kind
//! supplies the positions of its particles and its own attributes.
template <class TInterface> class CParticleEmitter : public TInterface
{
public:
    explicit CParticleEmitter(const SParticleEmitterParams& params) : Params(params), Time(0)
    {
        Particles.set_granularity(64);
    }

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override
    {
        outArray = 0;
        const u32 n = particlesDue(Params, Time, timeSinceLastCall, isBurst());
        if (n == 0)
            return 0;
        Particles.set_used(n);
        for (u32 i = 0; i < n; ++i)
        {
            SParticle& p = Particles[i];
            p.pos = makePosition();
            initParticle(p, Params, now);
        }
        outArray = Particles.pointer();
        return (s32)n;
    }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* = 0) const override
    {
        if (!out)
            return;
        serializeShape(out);
        serializeEmitterParams(out, Params);
    }

    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* = 0) override
    {
        io::CAttributeCursor cursor(in, startIndex);
        if (deserializeShape(cursor))
            deserializeEmitterParams(cursor, Params);
        return cursor.index();
    }
    using TInterface::deserializeAttributes;

    void setDirection(const core::vector3df& d) override { Params.Direction = d; }
    void setMinParticlesPerSecond(u32 v) override { Params.MinParticlesPerSecond = v; }
    void setMaxParticlesPerSecond(u32 v) override { Params.MaxParticlesPerSecond = v; }
    void setMinStartColor(const video::SColor& c) override { Params.MinStartColor = c; }
    void setMaxStartColor(const video::SColor& c) override { Params.MaxStartColor = c; }
    void setMinLifeTime(u32 t) override { Params.MinLifeTime = t; }
    void setMaxLifeTime(u32 t) override { Params.MaxLifeTime = t; }
    void setMaxAngleDegrees(s32 a) override { Params.MaxAngleDegrees = a; }

    const core::vector3df& getDirection() const override { return Params.Direction; }
    u32 getMinParticlesPerSecond() const override { return Params.MinParticlesPerSecond; }
    u32 getMaxParticlesPerSecond() const override { return Params.MaxParticlesPerSecond; }
    const video::SColor& getMinStartColor() const override { return Params.MinStartColor; }
    const video::SColor& getMaxStartColor() const override { return Params.MaxStartColor; }
    u32 getMinLifeTime() const override { return Params.MinLifeTime; }
    u32 getMaxLifeTime() const override { return Params.MaxLifeTime; }
    s32 getMaxAngleDegrees() const override { return Params.MaxAngleDegrees; }

protected:
    //! Where a new particle starts, relative to the node.
    virtual core::vector3df makePosition() = 0;
    //! True when every elapsed interval gives a particle, false for one a call.
    virtual bool isBurst() const { return true; }
    virtual void serializeShape(io::IAttributes*) const {}
    //! Reads the kind's own attributes; false when reading stopped early.
    virtual bool deserializeShape(io::CAttributeCursor&) { return true; }

    SParticleEmitterParams Params;

private:
    u32 Time;
    core::array<SParticle> Particles;
};

} // namespace scene
} // namespace irr

#endif
