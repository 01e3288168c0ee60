#ifndef VELMORA_PIXEL_ACCESS_H
#define VELMORA_PIXEL_ACCESS_H

#include "SColor.h"
#include "irrTypes.h"

namespace irr
{
namespace video
{
namespace pixel
{
// The 16-bit conversions of single colours (A8R8G8B8toA1R5G5B5,
// A1R5G5B5toA8R8G8B8, R5G6B5toA8R8G8B8) are those of SColor.h.

// Pixels of 1 to 4 bytes as little-endian numbers (a 24-bit pixel reads as
// byte0 | byte1 << 8 | byte2 << 16). Byte access keeps foreign, unaligned
// blocks safe.
inline u32 load(const u8* p, u32 bytes)
{
    u32 v = 0;
    for (u32 i = 0; i < bytes; ++i)
        v |= u32(p[i]) << (8 * i);
    return v;
}

inline void store(u8* p, u32 bytes, u32 v)
{
    for (u32 i = 0; i < bytes; ++i)
        p[i] = u8(v >> (8 * i));
}

// Channel fields of the 16-bit layouts.
inline u32 r5of555(u32 c) { return (c >> 10) & 0x1F; }
inline u32 g5of555(u32 c) { return (c >> 5) & 0x1F; }
inline u32 r5of565(u32 c) { return (c >> 11) & 0x1F; }
inline u32 g6of565(u32 c) { return (c >> 5) & 0x3F; }
inline u32 b5of(u32 c) { return c & 0x1F; }

// Bytes of an ARGB word.
inline u32 A(u32 c) { return c >> 24; }
inline u32 R(u32 c) { return (c >> 16) & 0xFF; }
inline u32 G(u32 c) { return (c >> 8) & 0xFF; }
inline u32 B(u32 c) { return c & 0xFF; }

// Bytes of a 24-bit pixel, in memory order.
inline u32 byte0(u32 c) { return c & 0xFF; }
inline u32 byte1(u32 c) { return (c >> 8) & 0xFF; }
inline u32 byte2(u32 c) { return (c >> 16) & 0xFF; }
inline u32 bytes3(u32 b0, u32 b1, u32 b2) { return b0 | (b1 << 8) | (b2 << 16); }

//! ARGB word to R5G6B5: the top five, six and five bits.
inline u32 argbTo565(u32 c) { return ((R(c) >> 3) << 11) | ((G(c) >> 2) << 5) | (B(c) >> 3); }

//! Rounded alpha: 0..255 onto 0..256.
inline u32 extendAlpha(u32 a) { return a + (a >> 7); }

//! Blends s over d by f / 2^n on packed channels under two masks; the bits
//! outside both masks (alpha) come out 0.
inline u32 blend(u32 d, u32 s, u32 f, u32 n, u32 mask1, u32 mask2)
{
    const u32 d1 = d & mask1, s1 = s & mask1;
    const u32 d2 = d & mask2, s2 = s & mask2;
    return ((d1 + (((s1 - d1) * f) >> n)) & mask1) | ((d2 + (((s2 - d2) * f) >> n)) & mask2);
}

//! ARGB words, f the rounded alpha (0..256).
inline u32 blend32(u32 d, u32 s, u32 f) { return blend(d, s, f, 8, 0x00FF00FF, 0x0000FF00); }

//! A1R5G5B5 words, f the rounded alpha shifted down 3 (0..32).
inline u32 blend16(u32 d, u32 s, u32 f) { return blend(d, s, f, 5, 0x7C1F, 0x03E0); }
} // namespace pixel
} // namespace video
} // namespace irr

#endif
