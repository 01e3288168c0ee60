#ifndef VELMORA_C_ATTRIBUTE_CURSOR_H
#define VELMORA_C_ATTRIBUTE_CURSOR_H

#include "IAttributes.h"

#include <cstring>

namespace irr
{
namespace io
{

//! Reads attributes by position: each read expects the attribute at the
//! current index to carry a given name. The first missing or different name
//! stops the reading; every later read then fails as well, so a chain of
//! reads stops at the first mismatch. index() is where reading stopped.
class CAttributeCursor
{
public:
    CAttributeCursor(IAttributes* in, s32 startIndex) : In(in), Index(startIndex), Stopped(in == 0) {}

    s32 index() const { return Index; }

    bool readFloat(const c8* name, f32& value)
    {
        if (!match(name))
            return false;
        value = In->getAttributeAsFloat(Index++);
        return true;
    }
    bool readInt(const c8* name, s32& value)
    {
        if (!match(name))
            return false;
        value = In->getAttributeAsInt(Index++);
        return true;
    }
    //! Counts and times: a negative number reads as 0.
    bool readUnsigned(const c8* name, u32& value)
    {
        s32 v = 0;
        if (!readInt(name, v))
            return false;
        value = v < 0 ? 0u : (u32)v;
        return true;
    }
    bool readBool(const c8* name, bool& value)
    {
        if (!match(name))
            return false;
        value = In->getAttributeAsBool(Index++);
        return true;
    }
    bool readColor(const c8* name, video::SColor& value)
    {
        if (!match(name))
            return false;
        value = In->getAttributeAsColor(Index++);
        return true;
    }
    bool readVector(const c8* name, core::vector3df& value)
    {
        if (!match(name))
            return false;
        value = In->getAttributeAsVector3d(Index++);
        return true;
    }

private:
    bool match(const c8* name)
    {
        if (Stopped)
            return false;
        const c8* here = In->getAttributeName(Index);
        if (!here || std::strcmp(here, name) != 0)
            Stopped = true;
        return !Stopped;
    }

    IAttributes* In;
    s32 Index;
    bool Stopped;
};

} // namespace io
} // namespace irr

#endif
