#ifndef VELMORA_I_PARTICLE_AFFECTOR_H
#define VELMORA_I_PARTICLE_AFFECTOR_H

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

//! Kinds of particle affector, in the order of ParticleAffectorTypeNames.
enum E_PARTICLE_AFFECTOR_TYPE
{
    EPAT_NONE = 0,
    EPAT_ATTRACT,
    EPAT_FADE_OUT,
    EPAT_GRAVITY,
    EPAT_ROTATE,
    EPAT_SIZE,
    EPAT_SPIN,
    EPAT_COUNT
};

//! Names of the affector kinds, null-terminated.
const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity",
                                               "Rotate", "Size", "Spin", 0};

//! Changes the particles of a particle system once per update.
class IParticleAffector : public virtual io::IAttributeExchangingObject
{
public:
    IParticleAffector() : Enabled(true) {}
    virtual ~IParticleAffector() {}

    //! Changes count particles at the system's time now.
    virtual void affect(u32 now, SParticle* particlearray, u32 count) = 0;

    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    virtual bool getEnabled() const { return Enabled; }

    //! Reads the affector's attributes by position from startIndex; returns
    //! the index after the last one read (startIndex when it reads none).
    virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                      io::SAttributeReadWriteOptions* options = 0)
    {
        (void)in;
        (void)options;
        return startIndex;
    }
    using io::IAttributeExchangingObject::deserializeAttributes;

    virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
    bool Enabled;
};

} // namespace scene
} // namespace irr

#endif
