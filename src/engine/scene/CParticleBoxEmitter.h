/*
 * Declares the emitter whose particles start inside an axis-aligned box. Timing, motion, colour
 * and lifetime come from the base template, which calls the protected methods here for the shape.
 */
#ifndef VELMORA_C_PARTICLE_BOX_EMITTER_H
#define VELMORA_C_PARTICLE_BOX_EMITTER_H

#include "CParticleEmitter.h"
#include "IParticleBoxEmitter.h"

namespace irr
{
namespace scene
{

//! Emits at uniform points inside a box.
class CParticleBoxEmitter : public CParticleEmitter<IParticleBoxEmitter>
{
public:
    CParticleBoxEmitter(const core::aabbox3df& box, const SParticleEmitterParams& params)
        : CParticleEmitter(params), Box(box)
    {
    }

    // Used from the next emitt call on; particles already handed out stay where they are.
    void setBox(const core::aabbox3df& box) override { Box = box; }
    const core::aabbox3df& getBox() const override { return Box; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }

protected:
    // Called by emitt once for each new particle.
    core::vector3df makePosition() override;
    void serializeShape(io::IAttributes* out) const override;
    bool deserializeShape(io::CAttributeCursor& in) override;

private:
    // Relative to the node, like the positions drawn from it.
    core::aabbox3df Box;
};

} // namespace scene
} // namespace irr

#endif
