/*
 * Converts runs of pixels and whole images between colour layouts. The converters that take a
 * pixel count either copy the run, when both layouts are the same, or hand a formula for one pixel
 * to convertRow; convert_viaFormat picks among them by a pair of format numbers. The image
 * converters go through walkRows, which handles source padding and vertical flipping, and either
 * copy rows or expand 1, 4 and 8 bit pixels to 16 bits. Resizing has its own loop. No state is
 * kept between calls, and the caller provides a target buffer that is large enough.
 */
#include "CColorConverter.h"

#include "pixelAccess.h"

#include <cstring>

namespace irr
{
namespace video
{
namespace
{
using namespace pixel;

// Each pixel is read before its target is written, going forward, so converting in place works
// when a target pixel is no larger than a source pixel.
template <u32 SrcBytes, u32 DstBytes, class F>
void convertRow(const void* sP, s32 sN, void* dP, F op)
{
    const u8* s = static_cast<const u8*>(sP);
    u8* d = static_cast<u8*>(dP);
    for (s32 i = 0; i < sN; ++i, s += SrcBytes, d += DstBytes)
        store(d, DstBytes, op(load(s, SrcBytes)));
}

inline void copyPixels(const void* sP, s32 sN, void* dP, u32 bytes)
{
    // The test also keeps a negative count from becoming a huge size_t.
    if (sN > 0)
        std::memmove(dP, sP, size_t(sN) * bytes);
}

} // namespace

void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
    // Blue goes first here, although the A8R8G8B8 and R5G6B5 converters with the same target name
    // put red first. The shift leaves the low three bits zero, so 31 becomes 248.
    convertRow<2, 3>(sP, sN, dP, [](u32 c) { return bytes3(b5of(c) << 3, g5of555(c) << 3, r5of555(c) << 3); });
}

void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
    // Red goes first, which is the order convert_viaFormat needs for ECF_R8G8B8.
    convertRow<2, 3>(sP, sN, dP, [](u32 c) { return bytes3(r5of555(c) << 3, g5of555(c) << 3, b5of(c) << 3); });
}

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    convertRow<2, 4>(sP, sN, dP, [](u32 c) { return A1R5G5B5toA8R8G8B8(u16(c)); });
}

void CColorConverter::convert_A1R5G5B5toR5G6B5(const void* sP, s32 sN, void* dP)
{
    convertRow<2, 2>(sP, sN, dP, [](u32 c) { return (r5of555(c) << 11) | (g5of555(c) << 6) | b5of(c); });
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 2); }

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP)
{
    convertRow<4, 3>(sP, sN, dP, [](u32 c) { return bytes3(R(c), G(c), B(c)); });
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* sP, s32 sN, void* dP)
{
    convertRow<4, 3>(sP, sN, dP, [](u32 c) { return bytes3(B(c), G(c), R(c)); });
}

void CColorConverter::convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    convertRow<4, 2>(sP, sN, dP, [](u32 c) { return u32(A8R8G8B8toA1R5G5B5(c)); });
}

void CColorConverter::convert_A8R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
    convertRow<4, 2>(sP, sN, dP, argbTo565);
}

void CColorConverter::convert_A8R8G8B8toR3G3B2(const void* sP, s32 sN, void* dP)
{
    // Three bits of red, three of green and two of blue are kept: red 0xFF, green 0x80 and blue
    // 0x40 give 0xE0 | 0x10 | 0x01 = 0xF1.
    convertRow<4, 1>(sP, sN, dP, [](u32 c) { return (R(c) & 0xE0) | ((G(c) >> 5) << 2) | (B(c) >> 6); });
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 4); }

void CColorConverter::convert_R8G8B8toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    convertRow<3, 4>(sP, sN, dP, [](u32 c) { return 0xFF000000u | (byte0(c) << 16) | (byte1(c) << 8) | byte2(c); });
}

void CColorConverter::convert_R8G8B8toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    convertRow<3, 2>(sP, sN, dP, [](u32 c) { return 0x8000u | ((byte0(c) >> 3) << 10) | ((byte1(c) >> 3) << 5) | (byte2(c) >> 3); });
}

void CColorConverter::convert_R8G8B8toR5G6B5(const void* sP, s32 sN, void* dP)
{
    // Green keeps six bits and the others five: bytes 0xFF, 0x80, 0x08 give 0xF800 | 0x0400 |
    // 0x0001 = 0xFC01.
    convertRow<3, 2>(sP, sN, dP, [](u32 c) { return ((byte0(c) >> 3) << 11) | ((byte1(c) >> 2) << 5) | (byte2(c) >> 3); });
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 3); }

void CColorConverter::convert_R5G6B5toR8G8B8(const void* sP, s32 sN, void* dP)
{
    convertRow<2, 3>(sP, sN, dP, [](u32 c) { return bytes3(r5of565(c) << 3, g6of565(c) << 2, b5of(c) << 3); });
}

void CColorConverter::convert_R5G6B5toB8G8R8(const void* sP, s32 sN, void* dP)
{
    convertRow<2, 3>(sP, sN, dP, [](u32 c) { return bytes3(b5of(c) << 3, g6of565(c) << 2, r5of565(c) << 3); });
}

void CColorConverter::convert_R5G6B5toA8R8G8B8(const void* sP, s32 sN, void* dP)
{
    convertRow<2, 4>(sP, sN, dP, [](u32 c) { return R5G6B5toA8R8G8B8(u16(c)); });
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* sP, s32 sN, void* dP)
{
    convertRow<2, 2>(sP, sN, dP, [](u32 c) { return 0x8000u | (r5of565(c) << 10) | ((g6of565(c) >> 1) << 5) | b5of(c); });
}

void CColorConverter::convert_R5G6B5toR5G6B5(const void* sP, s32 sN, void* dP) { copyPixels(sP, sN, dP, 2); }

void CColorConverter::convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 sN, void* dP, ECOLOR_FORMAT dF)
{
    typedef void (*Converter)(const void*, s32, void*);
    // [source][target] over A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8. An
    // ECF_R8G8B8 pixel holds red in byte 0, as every other entry writes it.
    static const Converter table[4][4] = {
        {convert_A1R5G5B5toA1R5G5B5, convert_A1R5G5B5toR5G6B5, convert_A1R5G5B5toB8G8R8, convert_A1R5G5B5toA8R8G8B8},
        {convert_R5G6B5toA1R5G5B5, convert_R5G6B5toR5G6B5, convert_R5G6B5toR8G8B8, convert_R5G6B5toA8R8G8B8},
        {convert_R8G8B8toA1R5G5B5, convert_R8G8B8toR5G6B5, convert_R8G8B8toR8G8B8, convert_R8G8B8toA8R8G8B8},
        {convert_A8R8G8B8toA1R5G5B5, convert_A8R8G8B8toR5G6B5, convert_A8R8G8B8toR8G8B8, convert_A8R8G8B8toA8R8G8B8},
    };
    // The two format numbers index the table directly, so the enumeration must keep these four
    // formats at 0 to 3 in the table's order. Any other format leaves the target untouched.
    const u32 s = u32(sF), d = u32(dF);
    if (s < 4 && d < 4)
        table[s][d](sP, sN, dP);
}

namespace
{
// Walks `height` rows: source rows `inStride` bytes apart, target rows
// `outRow` bytes apart; with `flip` the first source row lands in the last
// target row.
template <class RowOp>
void walkRows(const u8* in, u8* out, s32 height, size_t inStride, size_t outRow, bool flip, RowOp row)
{
    // With flip set, height - 1 must not be negative when it is cast to size_t.
    if (height <= 0)
        return;
    // Three rows of 8 bytes start at offset 16 and step back to 0.
    if (flip)
        out += outRow * size_t(height - 1);
    for (s32 y = 0; y < height; ++y)
    {
        row(in, out);
        in += inStride;
        if (flip)
            out -= outRow;
        else
            out += outRow;
    }
}
} // namespace

void CColorConverter::convert32BitTo32Bit(const s32* in, s32* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (!in || !out || width <= 0)
        return;
    const size_t rowBytes = size_t(width) * 4;
    // linepad counts whole 32-bit pixels here, and a negative one counts as none; the target rows
    // are packed without padding.
    walkRows(reinterpret_cast<const u8*>(in), reinterpret_cast<u8*>(out), height,
             rowBytes + size_t(linepad > 0 ? linepad : 0) * 4, rowBytes, flip,
             [rowBytes](const u8* s, u8* d) { std::memcpy(d, s, rowBytes); });
}

void CColorConverter::convert24BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, s32 linepad, bool flip,
                                          bool bgr)
{
    if (!in || !out || width <= 0)
        return;
    const size_t rowBytes = size_t(width) * 3;
    // linepad counts bytes here, not pixels.
    walkRows(in, out, height, rowBytes + size_t(linepad > 0 ? linepad : 0), rowBytes, flip,
             [rowBytes, bgr](const u8* s, u8* d) {
        std::memcpy(d, s, rowBytes);
        // The swap reads the source row again, which is why it needs no temporary and why the
        // buffers must not overlap; the middle byte comes from the memcpy.
        if (bgr)
            for (size_t i = 0; i < rowBytes; i += 3)
            {
                d[i] = s[i + 2];
                d[i + 2] = s[i];
            }
    });
}

void CColorConverter::convert16BitTo16Bit(const s16* in, s16* out, s32 width, s32 height, s32 linepad, bool flip)
{
    if (!in || !out || width <= 0)
        return;
    const size_t rowBytes = size_t(width) * 2;
    // linepad is in bytes, rounded down to whole pixels: 3 skips 2 bytes.
    walkRows(reinterpret_cast<const u8*>(in), reinterpret_cast<u8*>(out), height,
             rowBytes + size_t(linepad > 0 ? linepad / 2 : 0) * 2, rowBytes, flip,
             [rowBytes](const u8* s, u8* d) { std::memcpy(d, s, rowBytes); });
}

namespace
{
// Expands palette or bit pixels row by row into A1R5G5B5; `bits` per source
// pixel, most significant first, each row starting on a new byte.
template <class PixelOp>
void expandTo16(const u8* in, s16* out, s32 width, s32 height, s32 linepad, bool flip, u32 bits, PixelOp pixel)
{
    if (!in || !out || width <= 0 || height <= 0)
        return;
    // A partly used last byte counts in full: 5 pixels of 4 bits take (20 + 7) / 8 = 3 bytes.
    const size_t rowIn = (size_t(width) * bits + 7) / 8;
    walkRows(in, reinterpret_cast<u8*>(out), height, rowIn + size_t(linepad > 0 ? linepad : 0), size_t(width) * 2, flip,
             [&](const u8* s, u8* d) {
                 for (s32 x = 0; x < width; ++x)
                 {
                     const size_t bit = size_t(x) * bits;
                     // At 4 bits, pixel 0 is shifted down by 4 and pixel 1 by 0. A pixel must not
                     // straddle two bytes, so bits has to be 1, 2, 4 or 8.
                     const u32 v = (s[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                     store(d + size_t(x) * 2, 2, pixel(v));
                 }
             });
}
} // namespace

void CColorConverter::convert1BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, s32 linepad, bool flip)
{
    // Both results carry the alpha bit: a set bit becomes opaque white, a clear one opaque black.
    expandTo16(in, out, width, height, linepad, flip, 1, [](u32 v) { return v ? 0xFFFFu : 0x8000u; });
}

void CColorConverter::convert4BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
    if (!palette)
        return;
    // Indices run from 0 to 15, so the palette needs 16 entries; their own alpha is overridden by
    // the bit set here.
    expandTo16(in, out, width, height, linepad, flip, 4,
               [palette](u32 v) { return A8R8G8B8toA1R5G5B5(u32(palette[v])) | 0x8000u; });
}

void CColorConverter::convert8BitTo16Bit(const u8* in, s16* out, s32 width, s32 height, const s32* palette,
                                         s32 linepad, bool flip)
{
    if (!palette)
        return;
    // An index may be any byte value, so the palette needs 256 entries.
    expandTo16(in, out, width, height, linepad, flip, 8,
               [palette](u32 v) { return A8R8G8B8toA1R5G5B5(u32(palette[v])) | 0x8000u; });
}

// Takes one source pixel for each target pixel, without blending neighbours: shrinking 4 columns
// to 2 reads columns 0 and 2, and growing 2 to 4 reads 0, 0, 1, 1.
void CColorConverter::convert16bitToA8R8G8B8andResize(const s16* in, s32* out, s32 newWidth, s32 newHeight,
                                                      s32 currentWidth, s32 currentHeight)
{
    if (!in || !out || newWidth <= 0 || newHeight <= 0 || currentWidth <= 0 || currentHeight <= 0)
        return;
    const f32 sx = f32(currentWidth) / f32(newWidth);
    const f32 sy = f32(currentHeight) / f32(newHeight);
    // Float steps may reach one past the last element; the index is clamped.
    const s64 last = s64(currentWidth) * currentHeight - 1;
    const u8* src = reinterpret_cast<const u8*>(in);
    u8* dst = reinterpret_cast<u8*>(out);
    f32 sourceY = 0.0f;
    for (s32 y = 0; y < newHeight; ++y, sourceY += sy)
    {
        // sourceY is cut to a whole row before the multiplication; otherwise its fraction would
        // shift the start sideways.
        const s64 rowStart = s64(currentWidth) * s64(sourceY);
        for (s32 x = 0; x < newWidth; ++x)
        {
            s64 index = rowStart + s64(f32(x) * sx);
            if (index > last)
                index = last;
            const u32 c = load(src + size_t(index) * 2, 2);
            // A set alpha bit becomes alpha 0x80, not 0xFF.
            const u32 argb = ((c & 0x8000) ? 0x80000000u : 0u) | ((r5of555(c) << 3) << 16) |
                             ((g5of555(c) << 3) << 8) | (b5of(c) << 3);
            store(dst + (size_t(y) * size_t(newWidth) + size_t(x)) * 4, 4, argb);
        }
    }
}

} // namespace video
} // namespace irr
