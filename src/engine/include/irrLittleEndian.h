#ifndef VELMORA_IRR_LITTLE_ENDIAN_H
#define VELMORA_IRR_LITTLE_ENDIAN_H

#include "irrTypes.h"

namespace irr
{
namespace core
{

//! File fields are little-endian: read and write them byte by byte, whatever the host
//! order and alignment.
inline u16 readLE16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
inline u32 readLE32(const u8* p)
{
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
inline void writeLE32(u8* p, u32 v)
{
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}

} // namespace core
} // namespace irr

#endif
