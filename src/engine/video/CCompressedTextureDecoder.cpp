#include "CCompressedTextureDecoder.h"
#include "irrLittleEndian.h"

#include <cstring>
#include <vector>

namespace irr
{
namespace video
{

namespace
{

bool isPowerOfTwo(u32 v) { return v != 0 && (v & (v - 1)) == 0; }

// ---------------------------------------------------------------- PVRTC1

// A base colour of a PVRTC block: red, green and blue in 5 bits, alpha in 4.
struct BaseColour
{
    s32 r, g, b, a;
};

// Colour A: bits 1-15 of the colour word (bit 0 is the modulation mode).
// Opaque (bit 15 set): RGB 5-5-4. Translucent: ARGB 3-4-4-3.
BaseColour colourA(u32 word)
{
    BaseColour c;
    if (word & 0x8000)
    {
        c.r = (word >> 10) & 0x1F;
        c.g = (word >> 5) & 0x1F;
        c.b = (word & 0x1E) | ((word & 0x1E) >> 4);
        c.a = 0xF;
    }
    else
    {
        c.r = ((word & 0xF00) >> 7) | ((word & 0xF00) >> 11);
        c.g = ((word & 0xF0) >> 3) | ((word & 0xF0) >> 7);
        c.b = ((word & 0xE) << 1) | ((word & 0xE) >> 2);
        c.a = (word & 0x7000) >> 11;
    }
    return c;
}

// Colour B: bits 16-31. Opaque (bit 31 set): RGB 5-5-5. Translucent: ARGB 3-4-4-4.
BaseColour colourB(u32 word)
{
    BaseColour c;
    if (word & 0x80000000u)
    {
        c.r = (word >> 26) & 0x1F;
        c.g = (word >> 21) & 0x1F;
        c.b = (word >> 16) & 0x1F;
        c.a = 0xF;
    }
    else
    {
        c.r = ((word & 0xF000000) >> 23) | ((word & 0xF000000) >> 27);
        c.g = ((word & 0xF00000) >> 19) | ((word & 0xF00000) >> 23);
        c.b = ((word & 0xF0000) >> 15) | ((word & 0xF0000) >> 19);
        c.a = (word & 0x70000000) >> 27;
    }
    return c;
}

// Index of block (x, y) in the Morton-ordered block stream: the low bits of
// y and x interleave (y in the lower bit of each pair) up to the smaller
// side; the rest of the larger side's coordinate sits above them.
u32 mortonIndex(u32 xBlocks, u32 yBlocks, u32 x, u32 y)
{
    const u32 minSide = xBlocks < yBlocks ? xBlocks : yBlocks;
    u32 result = 0;
    u32 bit = 1;
    u32 shift = 0;
    while (bit < minSide)
    {
        if (y & bit)
            result |= 1u << (2 * shift);
        if (x & bit)
            result |= 1u << (2 * shift + 1);
        bit <<= 1;
        ++shift;
    }
    const u32 rest = (yBlocks < xBlocks ? x : y) >> shift;
    return result | (rest << (2 * shift));
}

// Modulation weights (of colour B, in eighths) of the 2-bit codes.
const u8 kModulationWeights[4] = {0, 3, 5, 8};
// Flag beside a weight: the pixel is punched through (alpha 0).
const u8 kPunchThrough = 0x10;

// One 8-bit channel from a bilinear sum of 5-bit (or 4-bit alpha) values
// with weights adding up to 1 << shift; the top bits are repeated below.
inline s32 expandColour(s32 sum, u32 shift) { return (sum >> (shift - 3)) + (sum >> (shift + 2)); }
inline s32 expandAlpha(s32 sum, u32 shift) { return (sum >> shift) + (sum >> (shift - 4)); }

void decodePVRTC(const u8* data, u32 width, u32 height, bool twoBpp, u8* argb)
{
    const u32 blockW = twoBpp ? 8 : 4;
    const u32 blockH = 4;
    const u32 xBlocks = width / blockW > 2 ? width / blockW : 2;
    const u32 yBlocks = height / blockH > 2 ? height / blockH : 2;
    const u32 fullW = xBlocks * blockW;
    const u32 fullH = yBlocks * blockH;
    const size_t blockCount = (size_t)xBlocks * yBlocks;

    // Block words in raster order of the blocks.
    std::vector<BaseColour> colA(blockCount), colB(blockCount);
    std::vector<u8> mode(blockCount);
    // Per pixel of the padded picture (2 bpp only): the 2-bit code, direct
    // or stored.
    std::vector<u8> code(twoBpp ? (size_t)fullW * fullH : 0, 0);
    // Per pixel: the final weight of colour B, with the punch-through flag.
    std::vector<u8> weight((size_t)fullW * fullH, 0);

    for (u32 by = 0; by < yBlocks; ++by)
    {
        for (u32 bx = 0; bx < xBlocks; ++bx)
        {
            const u8* block = data + (size_t)mortonIndex(xBlocks, yBlocks, bx, by) * 8;
            u32 bits = core::readLE32(block);
            const u32 colour = core::readLE32(block + 4);
            const size_t b = (size_t)by * xBlocks + bx;
            colA[b] = colourA(colour);
            colB[b] = colourB(colour);
            u8 blockMode = colour & 1;
            const size_t firstPixel = (size_t)by * blockH * fullW + (size_t)bx * blockW;

            if (!twoBpp)
            {
                for (u32 y = 0; y < 4; ++y)
                    for (u32 x = 0; x < 4; ++x, bits >>= 2)
                    {
                        const u32 v = bits & 3;
                        u8 w;
                        if (blockMode) // punch-through mode: 0, 4/8 (alpha 0), 4/8, 8/8
                            w = v == 0 ? 0 : v == 1 ? 4 : v == 2 ? (4 | kPunchThrough) : 8;
                        else
                            w = kModulationWeights[v];
                        weight[firstPixel + y * fullW + x] = w;
                    }
                mode[b] = blockMode;
                continue;
            }

            if (!blockMode)
            {
                // One bit per pixel: colour A or colour B.
                for (u32 y = 0; y < 4; ++y)
                    for (u32 x = 0; x < 8; ++x, bits >>= 1)
                        code[firstPixel + y * fullW + x] = (bits & 1) ? 3 : 0;
                mode[b] = 0;
                continue;
            }

            // Interpolated modes: 2-bit codes on the pixels where x + y is
            // even; the others are averaged from their neighbours. Bit 0 of
            // the codes selects H and V (clear) or one direction (set), and
            // then bit 20 (the low bit of the centre pixel's code) tells
            // vertical (set) from horizontal. Those borrowed bits take the
            // value of the bit beside them.
            u8 interpolation = 1;
            if (bits & 1)
            {
                interpolation = (bits & (1u << 20)) ? 3 : 2;
                if (bits & (1u << 21))
                    bits |= 1u << 20;
                else
                    bits &= ~(1u << 20);
            }
            if (bits & 2)
                bits |= 1;
            else
                bits &= ~1u;
            for (u32 y = 0; y < 4; ++y)
                for (u32 x = 0; x < 8; ++x)
                    if (((x ^ y) & 1) == 0)
                    {
                        code[firstPixel + y * fullW + x] = bits & 3;
                        bits >>= 2;
                    }
            mode[b] = interpolation;
        }
    }

    if (twoBpp)
    {
        for (u32 y = 0; y < fullH; ++y)
        {
            const u32 up = (y + fullH - 1) % fullH;
            const u32 down = (y + 1) % fullH;
            for (u32 x = 0; x < fullW; ++x)
            {
                const u8 m = mode[(size_t)(y / blockH) * xBlocks + x / blockW];
                const size_t i = (size_t)y * fullW + x;
                if (m == 0 || ((x ^ y) & 1) == 0)
                {
                    weight[i] = kModulationWeights[code[i]];
                    continue;
                }
                const u32 left = (x + fullW - 1) % fullW;
                const u32 right = (x + 1) % fullW;
                const s32 h = kModulationWeights[code[(size_t)y * fullW + left]] +
                              kModulationWeights[code[(size_t)y * fullW + right]];
                const s32 v = kModulationWeights[code[(size_t)up * fullW + x]] +
                              kModulationWeights[code[(size_t)down * fullW + x]];
                if (m == 1)
                    weight[i] = (u8)((h + v + 2) / 4);
                else if (m == 2)
                    weight[i] = (u8)((h + 1) / 2);
                else
                    weight[i] = (u8)((v + 1) / 2);
            }
        }
    }

    // The base colours form two images of one pixel per block, sampled at
    // the block centres and upscaled bilinearly (wrapping at the edges).
    const u32 shift = twoBpp ? 5 : 4; // blockW * blockH == 1 << shift
    for (u32 y = 0; y < height; ++y)
    {
        const s32 sy = (s32)y - (s32)(blockH / 2);
        const s32 row0 = sy < 0 ? -1 : sy / (s32)blockH;
        const s32 fy = sy - row0 * (s32)blockH;
        const size_t r0 = (size_t)((row0 + (s32)yBlocks) % (s32)yBlocks) * xBlocks;
        const size_t r1 = (size_t)((row0 + 1) % (s32)yBlocks) * xBlocks;
        u8* out = argb + (size_t)y * width * 4;
        for (u32 x = 0; x < width; ++x, out += 4)
        {
            const s32 sx = (s32)x - (s32)(blockW / 2);
            const s32 col0 = sx < 0 ? -1 : sx / (s32)blockW;
            const s32 fx = sx - col0 * (s32)blockW;
            const size_t c0 = (size_t)((col0 + (s32)xBlocks) % (s32)xBlocks);
            const size_t c1 = (size_t)((col0 + 1) % (s32)xBlocks);
            const s32 wP = ((s32)blockW - fx) * ((s32)blockH - fy);
            const s32 wQ = fx * ((s32)blockH - fy);
            const s32 wR = ((s32)blockW - fx) * fy;
            const s32 wS = fx * fy;
            const BaseColour& aP = colA[r0 + c0];
            const BaseColour& aQ = colA[r0 + c1];
            const BaseColour& aR = colA[r1 + c0];
            const BaseColour& aS = colA[r1 + c1];
            const BaseColour& bP = colB[r0 + c0];
            const BaseColour& bQ = colB[r0 + c1];
            const BaseColour& bR = colB[r1 + c0];
            const BaseColour& bS = colB[r1 + c1];
            const s32 ca[4] = {
                expandColour(aP.r * wP + aQ.r * wQ + aR.r * wR + aS.r * wS, shift),
                expandColour(aP.g * wP + aQ.g * wQ + aR.g * wR + aS.g * wS, shift),
                expandColour(aP.b * wP + aQ.b * wQ + aR.b * wR + aS.b * wS, shift),
                expandAlpha(aP.a * wP + aQ.a * wQ + aR.a * wR + aS.a * wS, shift)};
            const s32 cb[4] = {
                expandColour(bP.r * wP + bQ.r * wQ + bR.r * wR + bS.r * wS, shift),
                expandColour(bP.g * wP + bQ.g * wQ + bR.g * wR + bS.g * wS, shift),
                expandColour(bP.b * wP + bQ.b * wQ + bR.b * wR + bS.b * wS, shift),
                expandAlpha(bP.a * wP + bQ.a * wQ + bR.a * wR + bS.a * wS, shift)};
            const u8 w = weight[(size_t)y * fullW + x];
            const s32 mod = w & 0xF;
            // An ECF_A8R8G8B8 word: blue, green, red, alpha in memory.
            for (int c = 0; c < 3; ++c)
                out[2 - c] = (u8)((ca[c] * (8 - mod) + cb[c] * mod) / 8);
            out[3] = (u8)((ca[3] * (8 - mod) + cb[3] * mod) / 8);
            if (w & kPunchThrough)
                out[3] = 0;
        }
    }
}

// ---------------------------------------------------------------- DXT

void expand565(u32 c, s32 rgb[3])
{
    const s32 r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// The colour half of a DXT block into a 4 x 4 RGBA tile. DXT3 and DXT5 always
// use the four-colour mode; DXT1 uses the three-colour mode with transparent
// black when the first colour is not above the second.
void decodeColourBlock(const u8* block, bool allowThreeColour, u8 tile[16][4])
{
    const u32 c0 = core::readLE16(block), c1 = core::readLE16(block + 2);
    s32 palette[4][4];
    expand565(c0, palette[0]);
    expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
    if (c0 > c1 || !allowThreeColour)
    {
        for (int c = 0; c < 3; ++c)
        {
            palette[2][c] = (2 * palette[0][c] + palette[1][c]) / 3;
            palette[3][c] = (palette[0][c] + 2 * palette[1][c]) / 3;
        }
    }
    else
    {
        for (int c = 0; c < 3; ++c)
        {
            palette[2][c] = (palette[0][c] + palette[1][c]) / 2;
            palette[3][c] = 0;
        }
        palette[3][3] = 0;
    }
    u32 indices = core::readLE32(block + 4);
    for (int i = 0; i < 16; ++i, indices >>= 2)
        for (int c = 0; c < 4; ++c)
            tile[i][c] = (u8)palette[indices & 3][c];
}

void decodeDXT(E_COMPRESSED_TEXTURE_FORMAT format, const u8* data, u32 width, u32 height, u8* argb)
{
    const u32 xBlocks = (width + 3) / 4;
    const u32 yBlocks = (height + 3) / 4;
    const u32 blockBytes = format == ECTF_DXT1 ? 8 : 16;
    u8 tile[16][4];
    for (u32 by = 0; by < yBlocks; ++by)
    {
        for (u32 bx = 0; bx < xBlocks; ++bx)
        {
            const u8* block = data + ((size_t)by * xBlocks + bx) * blockBytes;
            if (format == ECTF_DXT1)
            {
                decodeColourBlock(block, true, tile);
            }
            else
            {
                decodeColourBlock(block + 8, false, tile);
                if (format == ECTF_DXT3)
                {
                    // Explicit alpha, 4 bits per pixel.
                    for (int i = 0; i < 16; ++i)
                    {
                        const u32 a = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
                        tile[i][3] = (u8)(a * 17);
                    }
                }
                else
                {
                    // Two alpha ends and 3-bit indices between them.
                    const s32 a0 = block[0], a1 = block[1];
                    s32 alpha[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
                    if (a0 > a1)
                    {
                        for (int i = 1; i < 7; ++i)
                            alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                    }
                    else
                    {
                        for (int i = 1; i < 5; ++i)
                            alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                        alpha[6] = 0;
                        alpha[7] = 255;
                    }
                    u64 bits = 0;
                    for (int i = 0; i < 6; ++i)
                        bits |= (u64)block[2 + i] << (8 * i);
                    for (int i = 0; i < 16; ++i, bits >>= 3)
                        tile[i][3] = (u8)alpha[bits & 7];
                }
            }
            for (u32 y = 0; y < 4 && by * 4 + y < height; ++y)
                for (u32 x = 0; x < 4 && bx * 4 + x < width; ++x)
                {
                    // An ECF_A8R8G8B8 word: blue, green, red, alpha in memory.
                    const u8* t = tile[y * 4 + x];
                    u8* out = argb + (((size_t)(by * 4 + y) * width) + bx * 4 + x) * 4;
                    out[0] = t[2];
                    out[1] = t[1];
                    out[2] = t[0];
                    out[3] = t[3];
                }
        }
    }
}

} // namespace

u64 getCompressedLevelSize(E_COMPRESSED_TEXTURE_FORMAT format, u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return 0;
    switch (format)
    {
    case ECTF_PVRTC_2BPP:
    case ECTF_PVRTC_4BPP:
    {
        const u64 blockW = format == ECTF_PVRTC_2BPP ? 8 : 4;
        const u64 xBlocks = width / blockW > 2 ? width / blockW : 2;
        const u64 yBlocks = height / 4 > 2 ? height / 4 : 2;
        return xBlocks * yBlocks * 8;
    }
    case ECTF_DXT1:
    case ECTF_DXT3:
    case ECTF_DXT5:
        return ((u64)width + 3) / 4 * (((u64)height + 3) / 4) * (format == ECTF_DXT1 ? 8 : 16);
    }
    return 0;
}

bool decodeCompressedLevel(E_COMPRESSED_TEXTURE_FORMAT format, const u8* data, u64 dataSize,
                           u32 width, u32 height, u8* argb)
{
    const u64 needed = getCompressedLevelSize(format, width, height);
    if (needed == 0 || !data || !argb || dataSize < needed)
        return false;
    switch (format)
    {
    case ECTF_PVRTC_2BPP:
    case ECTF_PVRTC_4BPP:
        // The block order and the wrapping upscale only hold for power-of-two sides.
        if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
            return false;
        decodePVRTC(data, width, height, format == ECTF_PVRTC_2BPP, argb);
        return true;
    case ECTF_DXT1:
    case ECTF_DXT3:
    case ECTF_DXT5:
        decodeDXT(format, data, width, height, argb);
        return true;
    }
    return false;
}

} // namespace video
} // namespace irr
