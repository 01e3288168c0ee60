#ifndef VELMORA_I_PARTICLE_FADE_OUT_AFFECTOR_H
#define VELMORA_I_PARTICLE_FADE_OUT_AFFECTOR_H

#include "IParticleAffector.h"

namespace irr
{
namespace scene
{

//! Fades each particle's colour toward a target colour before its end.
class IParticleFadeOutAffector : public IParticleAffector
{
public:
    virtual void setTargetColor(const video::SColor& targetColor) = 0;
    virtual void setFadeOutTime(u32 fadeOutTime) = 0;
    virtual const video::SColor& getTargetColor() const = 0;
    virtual u32 getFadeOutTime() const = 0;
};

} // namespace scene
} // namespace irr

#endif
