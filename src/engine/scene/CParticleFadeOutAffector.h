/*
 * Declares an affector that fades particles to a colour as they die. It keeps no state for single
 * particles; what it needs comes from their end time and start colour.
 */
#ifndef VELMORA_C_PARTICLE_FADE_OUT_AFFECTOR_H
#define VELMORA_C_PARTICLE_FADE_OUT_AFFECTOR_H

#include "IParticleFadeOutAffector.h"

namespace irr
{
namespace scene
{

//! In the last fade time of a particle's life, blends its start colour into
//! the target colour.
class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
    CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
        : TargetColor(targetColor), FadeOutTime(fadeOutTime)
    {
    }

    // The time must come from the same millisecond clock that set the particles' end times.
    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = 0) override;
    using IParticleFadeOutAffector::deserializeAttributes;

    void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
    void setFadeOutTime(u32 fadeOutTime) override { FadeOutTime = fadeOutTime; }
    const video::SColor& getTargetColor() const override { return TargetColor; }
    u32 getFadeOutTime() const override { return FadeOutTime; }

private:
    // Alpha is blended along with the other channels, so a target with zero alpha fades particles
    // to transparent.
    video::SColor TargetColor;
    // Milliseconds before the end of life. A particle that lives for less starts out partly faded:
    // a life of 500 with a fade of 1000 begins halfway to the target.
    u32 FadeOutTime;
};

} // namespace scene
} // namespace irr

#endif
