#ifndef VELMORA_I_PARTICLE_SPIN_AFFECTOR_H
#define VELMORA_I_PARTICLE_SPIN_AFFECTOR_H

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Turns each particle's square through a full turn once per period.
class IParticleSpinAffector : public IParticleAffector
{
public:
    virtual void setSpinTime(f32 spinTime) = 0;
    virtual void setVariation(f32 variation) = 0;
    virtual f32 getSpinTime() const = 0;
    virtual f32 getVariation() const = 0;
};

} // namespace scene
} // namespace irr

#endif
