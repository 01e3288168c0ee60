#ifndef VELMORA_GUI_UTF8_H
#define VELMORA_GUI_UTF8_H

#include "irrTypes.h"

namespace irr
{
namespace gui
{

//! Decodes the character at p and moves p past it. The lead byte gives the
//! length (1 to 4 bytes); continuation bytes are taken as they come. A stray
//! continuation byte or a byte from 0xF8 is skipped and gives 0. A sequence
//! cut by the terminating zero decodes from the bytes before it by the rule
//! for that many bytes (a lone lead byte keeps its low seven bits) and p
//! stops at the zero: nothing past it is read. Call only while *p != 0.
inline u32 decodeUTF8(const c8*& p)
{
    const u32 b = (u8)*p;
    u32 length;
    if (b < 0x80)
        length = 1;
    else if ((b & 0xE0) == 0xC0)
        length = 2;
    else if ((b & 0xF0) == 0xE0)
        length = 3;
    else if ((b & 0xF8) == 0xF0)
        length = 4;
    else
    {
        ++p;
        return 0;
    }
    u32 available = 1;
    while (available < length && p[available] != 0)
        ++available;
    const u8* s = reinterpret_cast<const u8*>(p);
    p += available;
    switch (available)
    {
    case 1: return b & 0x7F;
    case 2: return (b & 0x1F) << 6 | (s[1] & 0x3F);
    case 3: return (b & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    default: return (b & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
    }
}

//! The codes of a wide text, one a step, up to its terminating zero.
struct WideCodes
{
    const wchar_t* p;
    u32 next() { return (u32)*p++; }
    bool more() const { return *p != 0; }
};

//! The codes of a UTF-8 text, decoded as above.
struct UTF8Codes
{
    const c8* p;
    u32 next() { return decodeUTF8(p); }
    bool more() const { return *p != 0; }
};

//! The index of the first character after whose advance the pen has gone
//! at least pixelX; -1 when the text ends first.
template <class Codes, class Advance>
s32 characterAtPixel(Codes codes, s32 pixelX, Advance advance)
{
    s32 x = 0;
    for (s32 index = 0; codes.more(); ++index)
    {
        x += advance(codes.next());
        if (x >= pixelX)
            return index;
    }
    return -1;
}

} // namespace gui
} // namespace irr

#endif
