#ifndef VELMORA_C_PARTICLE_CYLINDER_EMITTER_H
#define VELMORA_C_PARTICLE_CYLINDER_EMITTER_H

#include "CParticleEmitter.h"
#include "IParticleCylinderEmitter.h"

namespace irr
{
namespace scene
{

//! Emits inside a cylinder, or on its mantle when outline-only is set: a
//! point of the disc of the radius about the normal, moved along the normal
//! by a random part of the length.
class CParticleCylinderEmitter : public CParticleEmitter<IParticleCylinderEmitter>
{
public:
    CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal,
                             f32 length, bool outlineOnly, const SParticleEmitterParams& params)
        : CParticleEmitter(params), Center(center), Normal(normal), Radius(radius), Length(length),
          OutlineOnly(outlineOnly)
    {
    }

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setNormal(const core::vector3df& normal) override { Normal = normal; }
    void setRadius(f32 radius) override { Radius = radius; }
    void setLength(f32 length) override { Length = length; }
    void setOutlineOnly(bool outlineOnly = true) override { OutlineOnly = outlineOnly; }
    const core::vector3df& getCenter() const override { return Center; }
    const core::vector3df& getNormal() const override { return Normal; }
    f32 getRadius() const override { return Radius; }
    f32 getLength() const override { return Length; }
    bool getOutlineOnly() const override { return OutlineOnly; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_CYLINDER; }

protected:
    core::vector3df makePosition() override;
    void serializeShape(io::IAttributes* out) const override;
    bool deserializeShape(io::CAttributeCursor& in) override;

private:
    core::vector3df Center;
    core::vector3df Normal;
    f32 Radius;
    f32 Length;
    bool OutlineOnly;
};

} // namespace scene
} // namespace irr

#endif
