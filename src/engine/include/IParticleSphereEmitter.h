#ifndef VELMORA_I_PARTICLE_SPHERE_EMITTER_H
#define VELMORA_I_PARTICLE_SPHERE_EMITTER_H

#include "IParticleEmitter.h"

namespace irr
{
namespace scene
{

//! Emits particles at random points inside a sphere.
class IParticleSphereEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual const core::vector3df& getCenter() const = 0;
    virtual f32 getRadius() const = 0;
};

} // namespace scene
} // namespace irr

#endif
