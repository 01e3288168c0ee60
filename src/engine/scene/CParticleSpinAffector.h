#ifndef VELMORA_C_PARTICLE_SPIN_AFFECTOR_H
#define VELMORA_C_PARTICLE_SPIN_AFFECTOR_H

#include "IParticleSpinAffector.h"

namespace irr
{
namespace scene
{

//! Turns each particle's square once per period: the spin time shortened by
//! a percentage drawn once at birth.
class CParticleSpinAffector : public IParticleSpinAffector
{
public:
    CParticleSpinAffector(u32 spinTime, f32 variation);

    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = 0) override;
    using IParticleSpinAffector::deserializeAttributes;

    void setSpinTime(f32 spinTime) override;
    void setVariation(f32 variation) override { Variation = variation; }
    f32 getSpinTime() const override { return (f32)SpinTime; }
    f32 getVariation() const override { return Variation; }

private:
    u32 SpinTime;
    f32 Variation;
};

} // namespace scene
} // namespace irr

#endif
