#ifndef VELMORA_PATH_TEXT_H
#define VELMORA_PATH_TEXT_H

#include "irrString.h"

namespace irr
{
namespace io
{

//! Position of the last '/' (and, when backslashToo, '\\') in text, or -1.
inline s32 findLastSeparator(const core::stringc& text, bool backslashToo)
{
    for (s32 i = static_cast<s32>(text.size()) - 1; i >= 0; --i)
        if (text[i] == '/' || (backslashToo && text[i] == '\\'))
            return i;
    return -1;
}

//! The text of name after position pos.
inline core::stringc textAfter(const core::stringc& name, s32 pos)
{
    return name.subString(pos + 1, static_cast<s32>(name.size()) - pos - 1);
}

} // namespace io
} // namespace irr

#endif
