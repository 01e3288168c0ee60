/*
 * Declares an emitter that places new particles within a sphere. The base class takes the shared
 * emission settings, while this class adds the centre and radius and overrides the position and
 * shape hooks that use them.
 */
#ifndef VELMORA_C_PARTICLE_SPHERE_EMITTER_H
#define VELMORA_C_PARTICLE_SPHERE_EMITTER_H

#include "CParticleEmitter.h"
#include "IParticleSphereEmitter.h"

namespace irr
{
namespace scene
{

//! Emits at random points inside a sphere.
class CParticleSphereEmitter : public CParticleEmitter<IParticleSphereEmitter>
{
public:
    CParticleSphereEmitter(const core::vector3df& center, f32 radius, const SParticleEmitterParams& params)
        : CParticleEmitter(params), Center(center), Radius(radius)
    {
    }

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setRadius(f32 radius) override { Radius = radius; }
    const core::vector3df& getCenter() const override { return Center; }
    f32 getRadius() const override { return Radius; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_SPHERE; }

protected:
    // Scales a random unit vector by a random fraction of the radius, then adds the centre.
    core::vector3df makePosition() override;
    void serializeShape(io::IAttributes* out) const override;
    // Reads the centre, then the radius, in the order serializeShape writes them.
    bool deserializeShape(io::CAttributeCursor& in) override;

private:
    core::vector3df Center;
    f32 Radius;
};

//! A random direction of length 1, uniform over the sphere.
core::vector3df randomUnitVector();

} // namespace scene
} // namespace irr

#endif
