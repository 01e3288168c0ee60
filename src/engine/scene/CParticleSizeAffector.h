/*
 * Declares the affector that controls particle size over a lifetime. It writes the size into the
 * particle, and the system's render uses that value for both sides of the square when a size
 * affector is in the list. The settings are read at each update, except that the variation counts
 * only for particles born afterwards.
 */
#ifndef VELMORA_C_PARTICLE_SIZE_AFFECTOR_H
#define VELMORA_C_PARTICLE_SIZE_AFFECTOR_H

#include "IParticleSizeAffector.h"

namespace irr
{
namespace scene
{

//! Sizes each particle: the target size less a percentage drawn once at
//! birth, grown from 0 after birth and shrunk to 0 before the end.
class CParticleSizeAffector : public IParticleSizeAffector
{
public:
    CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime);

    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = 0) override;
    using IParticleSizeAffector::deserializeAttributes;

    void setTargetSize(f32 targetSize) override { TargetSize = targetSize; }
    void setVariation(f32 variation) override { Variation = variation; }
    void setGrowForTime(f32 growForTime) override { GrowForTime = growForTime; }
    void setFadeForTime(f32 fadeForTime) override { FadeForTime = fadeForTime; }
    f32 getTargetSize() const override { return TargetSize; }
    f32 getVariation() const override { return Variation; }
    f32 getGrowForTime() const override { return GrowForTime; }
    f32 getFadeForTime() const override { return FadeForTime; }

private:
    f32 TargetSize;
    // A percentage handed to drawVariation; the drawn value stays with the particle.
    f32 Variation;
    // Milliseconds held as floats, ready for the division by age; 0 turns the growth off, as it
    // does for the fade time below.
    f32 GrowForTime;
    f32 FadeForTime;
};

} // namespace scene
} // namespace irr

#endif
