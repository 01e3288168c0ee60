#ifndef VELMORA_I_PARTICLE_GRAVITY_AFFECTOR_H
#define VELMORA_I_PARTICLE_GRAVITY_AFFECTOR_H

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Bends each particle's velocity toward a gravity vector over its life.
class IParticleGravityAffector : public IParticleAffector
{
public:
    virtual void setTimeForceLost(u32 timeForceLost) = 0;
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual u32 getTimeForceLost() const = 0;
    virtual const core::vector3df& getGravity() const = 0;
};

} // namespace scene
} // namespace irr

#endif
