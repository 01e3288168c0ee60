#ifndef VELMORA_I_PARTICLE_EMITTER_H
#define VELMORA_I_PARTICLE_EMITTER_H

#include "IAttributeExchangingObject.h"
#include "SParticle.h"

namespace irr
{
namespace io
{
class IAttributes;
} // namespace io

namespace scene
{

//! Kinds of particle emitter, in the order of ParticleEmitterTypeNames.
enum E_PARTICLE_EMITTER_TYPE
{
    EPET_POINT = 0,
    EPET_ANIMATED_MESH,
    EPET_BOX,
    EPET_CYLINDER,
    EPET_MESH,
    EPET_RING,
    EPET_SPHERE,
    EPET_COUNT
};

//! Names of the emitter kinds, null-terminated.
const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder",
                                              "Mesh",  "Ring",         "Sphere", 0};

//! Makes new particles for a particle system.
class IParticleEmitter : public virtual io::IAttributeExchangingObject
{
public:
    virtual ~IParticleEmitter() {}

    //! Makes the particles due after timeSinceLastCall more milliseconds and
    //! points outArray at them (an array the emitter owns, valid until the next
    //! call). Returns how many it made.
    virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

    //! Reads the emitter's attributes by position from startIndex; returns the
    //! index after the last one read.
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0) = 0;
    using io::IAttributeExchangingObject::deserializeAttributes;

    virtual void setDirection(const core::vector3df& newDirection) = 0;
    virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
    virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
    virtual void setMinStartColor(const video::SColor& color) = 0;
    virtual void setMaxStartColor(const video::SColor& color) = 0;
    virtual void setMinLifeTime(u32 lifeTimeMin) = 0;
    virtual void setMaxLifeTime(u32 lifeTimeMax) = 0;
    virtual void setMaxAngleDegrees(s32 maxAngleDegrees) = 0;

    virtual const core::vector3df& getDirection() const = 0;
    virtual u32 getMinParticlesPerSecond() const = 0;
    virtual u32 getMaxParticlesPerSecond() const = 0;
    virtual const video::SColor& getMinStartColor() const = 0;
    virtual const video::SColor& getMaxStartColor() const = 0;
    virtual u32 getMinLifeTime() const = 0;
    virtual u32 getMaxLifeTime() const = 0;
    virtual s32 getMaxAngleDegrees() const = 0;

    virtual E_PARTICLE_EMITTER_TYPE getType() const = 0;
};

} // namespace scene
} // namespace irr

#endif
