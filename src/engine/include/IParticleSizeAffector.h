#ifndef VELMORA_I_PARTICLE_SIZE_AFFECTOR_H
#define VELMORA_I_PARTICLE_SIZE_AFFECTOR_H

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Gives each particle a size that grows after birth and shrinks before death.
class IParticleSizeAffector : public IParticleAffector
{
public:
    virtual void setTargetSize(f32 targetSize) = 0;
    virtual void setVariation(f32 variation) = 0;
    virtual void setGrowForTime(f32 growForTime) = 0;
    virtual void setFadeForTime(f32 fadeForTime) = 0;
    virtual f32 getTargetSize() const = 0;
    virtual f32 getVariation() const = 0;
    virtual f32 getGrowForTime() const = 0;
    virtual f32 getFadeForTime() const = 0;
};

} // namespace scene
} // namespace irr

#endif
