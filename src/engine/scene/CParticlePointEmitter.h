#ifndef VELMORA_C_PARTICLE_POINT_EMITTER_H
#define VELMORA_C_PARTICLE_POINT_EMITTER_H

#include "CParticleEmitter.h"

namespace irr
{
namespace scene
{

//! Emits at the node's origin, one particle a call at most.
class CParticlePointEmitter : public CParticleEmitter<IParticleEmitter>
{
public:
    explicit CParticlePointEmitter(const SParticleEmitterParams& params) : CParticleEmitter(params) {}

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_POINT; }

protected:
    core::vector3df makePosition() override { return core::vector3df(0.0f, 0.0f, 0.0f); }
    bool isBurst() const override { return false; }
};

} // namespace scene
} // namespace irr

#endif
