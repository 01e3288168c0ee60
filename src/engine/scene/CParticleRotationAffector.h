/*
 * Declares the affector that swings particles around a point. Unlike an affector that works from
 * particle age, it changes positions step by step, so it keeps a clock between calls to affect.
 * Pivot and speeds can be changed at run time and apply from the next step on, without recomputing
 * earlier turns.
 */
#ifndef VELMORA_C_PARTICLE_ROTATION_AFFECTOR_H
#define VELMORA_C_PARTICLE_ROTATION_AFFECTOR_H

#include "IParticleRotationAffector.h"
#include "ParticleClock.h"

namespace irr
{
namespace scene
{

//! Turns particle positions about a pivot at a speed in degrees per second
//! about each axis.
class CParticleRotationAffector : public IParticleRotationAffector
{
public:
    CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
        : PivotPoint(pivotPoint), Speed(speed)
    {
    }

    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ROTATE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = 0) override;
    using IParticleRotationAffector::deserializeAttributes;

    void setPivotPoint(const core::vector3df& point) override { PivotPoint = point; }
    void setSpeed(const core::vector3df& speed) override { Speed = speed; }
    const core::vector3df& getPivotPoint() const override { return PivotPoint; }
    const core::vector3df& getSpeed() const override { return Speed; }

private:
    // In the same space as the particle positions: world space when the system's particles are
    // global, else relative to the node.
    core::vector3df PivotPoint;
    core::vector3df Speed;
    ParticleClock Clock;
};

} // namespace scene
} // namespace irr

#endif
