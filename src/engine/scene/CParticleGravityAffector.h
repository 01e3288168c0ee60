/*
 * Declares the affector that pulls velocities towards a fixed vector. It holds two settings and no
 * per-particle state, so affect depends on the particle, the settings and the time passed in, and
 * a setter takes effect at the next call, also for particles already in flight.
 */
#ifndef VELMORA_C_PARTICLE_GRAVITY_AFFECTOR_H
#define VELMORA_C_PARTICLE_GRAVITY_AFFECTOR_H

#include "IParticleGravityAffector.h"

namespace irr
{
namespace scene
{

//! Bends each particle's velocity from its start velocity to the gravity
//! vector over the time until the force is lost.
class CParticleGravityAffector : public IParticleGravityAffector
{
public:
    CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
        : Gravity(gravity), TimeForceLost(timeForceLost)
    {
    }

    // Overwrites the velocity, so a velocity change made by an affector earlier in the list is
    // lost.
    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = 0) override;
    using IParticleGravityAffector::deserializeAttributes;

    void setTimeForceLost(u32 timeForceLost) override { TimeForceLost = timeForceLost; }
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    u32 getTimeForceLost() const override { return TimeForceLost; }
    const core::vector3df& getGravity() const override { return Gravity; }

private:
    core::vector3df Gravity;
    // Milliseconds from birth until the velocity equals Gravity.
    u32 TimeForceLost;
};

} // namespace scene
} // namespace irr

#endif
