#ifndef VELMORA_I_PARTICLE_BOX_EMITTER_H
#define VELMORA_I_PARTICLE_BOX_EMITTER_H

#include "IParticleEmitter.h"
#include "aabbox3d.h"

namespace irr
{
namespace scene
{

//! Emits particles at uniform points inside a box.
class IParticleBoxEmitter : public IParticleEmitter
{
public:
    virtual void setBox(const core::aabbox3df& box) = 0;
    virtual const core::aabbox3df& getBox() const = 0;
};

} // namespace scene
} // namespace irr

#endif
