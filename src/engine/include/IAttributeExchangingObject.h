#ifndef VELMORA_I_ATTRIBUTE_EXCHANGING_OBJECT_H
#define VELMORA_I_ATTRIBUTE_EXCHANGING_OBJECT_H

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

class IAttributes;

//! Flags of an attribute exchange.
enum E_ATTRIBUTE_READ_WRITE_FLAGS
{
    EARWF_FOR_EDITOR = 1,
    EARWF_USE_RELATIVE_PATHS = 2
};

//! Options of an attribute exchange; only the flags word is read.
struct SAttributeReadWriteOptions
{
    SAttributeReadWriteOptions() : Flags(0), Filename(0) {}

    s32 Flags;
    const c8* Filename;
};

//! An object that can write its state into an attribute set and read it back.
class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
    virtual void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions* options = 0) const
    {
        (void)out;
        (void)options;
    }
    virtual void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions* options = 0)
    {
        (void)in;
        (void)options;
    }
};

} // namespace io
} // namespace irr

#endif
