#ifndef VELMORA_I_PARTICLE_ROTATION_AFFECTOR_H
#define VELMORA_I_PARTICLE_ROTATION_AFFECTOR_H

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Turns particle positions about a pivot point.
class IParticleRotationAffector : public IParticleAffector
{
public:
    virtual void setPivotPoint(const core::vector3df& point) = 0;
    virtual void setSpeed(const core::vector3df& speed) = 0;
    virtual const core::vector3df& getPivotPoint() const = 0;
    virtual const core::vector3df& getSpeed() const = 0;
};

} // namespace scene
} // namespace irr

#endif
