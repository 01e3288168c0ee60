#ifndef VELMORA_I_PARTICLE_CYLINDER_EMITTER_H
#define VELMORA_I_PARTICLE_CYLINDER_EMITTER_H

#include "IParticleEmitter.h"

namespace irr
{
namespace scene
{

//! Emits particles inside a cylinder (or on its mantle only) whose axis
//! starts at the centre and runs along the normal for the given length.
class IParticleCylinderEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setNormal(const core::vector3df& normal) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual void setLength(f32 length) = 0;
    virtual void setOutlineOnly(bool outlineOnly = true) = 0;

    virtual const core::vector3df& getCenter() const = 0;
    virtual const core::vector3df& getNormal() const = 0;
    virtual f32 getRadius() const = 0;
    virtual f32 getLength() const = 0;
    virtual bool getOutlineOnly() const = 0;
};

} // namespace scene
} // namespace irr

#endif
