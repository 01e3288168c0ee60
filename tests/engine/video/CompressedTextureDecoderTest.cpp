#include "CCompressedTextureDecoder.h"
#include "PvrWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace irr;
using namespace irr::video;
using namespace velmora::formats;

namespace
{

typedef std::array<int, 4> RGBA;

struct Decoded
{
    bool ok = false;
    u32 width = 0;
    std::vector<u8> rgba;

    RGBA at(u32 x, u32 y) const
    {
        const u8* p = &rgba[((size_t)y * width + x) * 4];
        return RGBA{p[2], p[1], p[0], p[3]}; // ECF_A8R8G8B8 words: B, G, R, A in memory
    }
};

Decoded decode(E_COMPRESSED_TEXTURE_FORMAT format, const std::vector<u8>& data, u32 width, u32 height)
{
    Decoded d;
    d.width = width;
    d.rgba.assign((size_t)width * height * 4, 0xCD);
    d.ok = decodeCompressedLevel(format, data.data(), data.size(), width, height, d.rgba.data());
    return d;
}

// Opaque pure red as colour A and pure green as colour B: 8-bit red 255 and
// green 255 after the upscale, so every modulation weight shows exactly.
const u16 kRedA = pvrtcOpaqueA(31, 0, 0);
const u16 kGreenB = pvrtcOpaqueB(0, 31, 0);
const RGBA kRed = {255, 0, 0, 255};
const RGBA kGreen = {0, 255, 0, 255};
const RGBA kHalf = {127, 127, 0, 255};

} // namespace

TEST(CompressedTextureDecoder, LevelSizes)
{
    struct Case
    {
        E_COMPRESSED_TEXTURE_FORMAT format;
        u32 w, h;
        u64 bytes;
    } cases[] = {
        {ECTF_PVRTC_4BPP, 64, 64, 2048}, {ECTF_PVRTC_4BPP, 8, 8, 32},   {ECTF_PVRTC_4BPP, 4, 4, 32},
        {ECTF_PVRTC_4BPP, 1, 1, 32},     {ECTF_PVRTC_4BPP, 32, 8, 128}, {ECTF_PVRTC_2BPP, 64, 64, 1024},
        {ECTF_PVRTC_2BPP, 8, 8, 32},     {ECTF_PVRTC_2BPP, 16, 16, 64}, {ECTF_PVRTC_2BPP, 32, 4, 64},
        {ECTF_DXT1, 64, 64, 2048},       {ECTF_DXT1, 2, 2, 8},          {ECTF_DXT1, 5, 5, 32},
        {ECTF_DXT3, 4, 4, 16},           {ECTF_DXT5, 8, 4, 32},         {ECTF_DXT5, 0, 4, 0},
        {ECTF_PVRTC_4BPP, 4, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getCompressedLevelSize(c.format, c.w, c.h), c.bytes) << c.format << " " << c.w << "x" << c.h;
    // Sides near the 32-bit limit do not wrap the size.
    EXPECT_EQ(getCompressedLevelSize(ECTF_PVRTC_4BPP, 0x80000000u, 0x80000000u), (u64)0x20000000u * 0x20000000u * 8);
}

TEST(CompressedTextureDecoder, RefusesWhatDoesNotFit)
{
    const std::vector<u8> level = uniformPvrtcLevel(16, 16, false, 0, kRedA, kGreenB, false);
    std::vector<u8> out(16 * 16 * 4, 0xCD);
    // Short data, zero sides, non-power-of-two PVRTC sides, null pointers.
    EXPECT_FALSE(decodeCompressedLevel(ECTF_PVRTC_4BPP, level.data(), level.size() - 1, 16, 16, out.data()));
    EXPECT_FALSE(decodeCompressedLevel(ECTF_PVRTC_4BPP, level.data(), level.size(), 0, 16, out.data()));
    EXPECT_FALSE(decodeCompressedLevel(ECTF_PVRTC_4BPP, level.data(), level.size(), 12, 16, out.data()));
    EXPECT_FALSE(decodeCompressedLevel(ECTF_PVRTC_4BPP, nullptr, level.size(), 16, 16, out.data()));
    EXPECT_FALSE(decodeCompressedLevel(ECTF_DXT5, level.data(), 15, 4, 4, out.data()));
    for (u8 b : out)
        ASSERT_EQ(b, 0xCD);
    // DXT takes any size.
    EXPECT_TRUE(decodeCompressedLevel(ECTF_DXT1, level.data(), level.size(), 12, 12, out.data()));
}

// Uniform 4-bpp blocks: every pixel mixes colour A and B by its code.
TEST(CompressedTextureDecoder, Pvrtc4UniformModulation)
{
    struct Case
    {
        u32 modulation;
        bool punchThrough;
        RGBA expected;
    } cases[] = {
        {0x00000000, false, kRed},
        {0x55555555, false, {159, 95, 0, 255}}, // 3/8 of B
        {0xAAAAAAAA, false, {95, 159, 0, 255}}, // 5/8 of B
        {0xFFFFFFFF, false, kGreen},
        {0x00000000, true, kRed},
        {0x55555555, true, kHalf},                // 4/8
        {0xAAAAAAAA, true, {127, 127, 0, 0}},     // 4/8 and punched through
        {0xFFFFFFFF, true, kGreen},
    };
    for (const Case& c : cases)
    {
        const Decoded d =
            decode(ECTF_PVRTC_4BPP, uniformPvrtcLevel(16, 8, false, c.modulation, kRedA, kGreenB, c.punchThrough), 16, 8);
        ASSERT_TRUE(d.ok);
        for (u32 y = 0; y < 8; ++y)
            for (u32 x = 0; x < 16; ++x)
                ASSERT_EQ(d.at(x, y), c.expected) << std::hex << c.modulation << " " << c.punchThrough << " at "
                                                  << std::dec << x << "," << y;
    }
}

TEST(CompressedTextureDecoder, PvrtcBaseColourModes)
{
    struct Case
    {
        u16 a, b;
        RGBA colourA, colourB;
    } cases[] = {
        // Opaque A: blue has 4 bits, repeated into 5 then 8.
        {pvrtcOpaqueA(0, 0, 15), pvrtcOpaqueB(0, 0, 31), {0, 0, 255, 255}, {0, 0, 255, 255}},
        {pvrtcOpaqueA(16, 8, 8), pvrtcOpaqueB(1, 2, 3), {132, 66, 140, 255}, {8, 16, 24, 255}},
        // Translucent: 3-bit alpha becomes 4 bits with a zero below (at most 238).
        {pvrtcTranslucentA(7, 15, 0, 7), pvrtcTranslucentB(0, 0, 15, 15), {255, 0, 255, 238}, {0, 255, 255, 0}},
        {pvrtcTranslucentA(4, 8, 8, 4), pvrtcTranslucentB(2, 8, 1, 0), {140, 140, 148, 136}, {140, 16, 0, 68}},
    };
    for (const Case& c : cases)
    {
        const Decoded da = decode(ECTF_PVRTC_4BPP, uniformPvrtcLevel(8, 8, false, 0, c.a, c.b, false), 8, 8);
        const Decoded db = decode(ECTF_PVRTC_4BPP, uniformPvrtcLevel(8, 8, false, ~0u, c.a, c.b, false), 8, 8);
        ASSERT_TRUE(da.ok && db.ok);
        EXPECT_EQ(da.at(3, 5), c.colourA) << std::hex << c.a;
        EXPECT_EQ(db.at(3, 5), c.colourB) << std::hex << c.b;
    }
}

// Codes run through the block row by row, two bits per pixel from bit 0.
TEST(CompressedTextureDecoder, Pvrtc4PixelOrderInBlock)
{
    u32 modulation = 0;
    for (u32 i = 0; i < 16; ++i)
        modulation |= (i / 4 == i % 4 ? 3u : 0u) << (2 * i); // the diagonal takes B
    const Decoded d = decode(ECTF_PVRTC_4BPP, uniformPvrtcLevel(8, 8, false, modulation, kRedA, kGreenB, false), 8, 8);
    ASSERT_TRUE(d.ok);
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x)
            ASSERT_EQ(d.at(x, y), (x % 4 == y % 4) ? kGreen : kRed) << x << "," << y;
}

// Blocks are stored in Morton order (y in the low bit of each pair), the rest
// of the longer side above; a block's colour shows alone at its centre pixel.
TEST(CompressedTextureDecoder, PvrtcMortonOrder)
{
    struct Case
    {
        u32 w, h;
        std::vector<std::array<u32, 2>> order; // block (x, y) of each stored block
    } cases[] = {
        {8, 8, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {16, 8, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        {8, 16, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}}},
        {16, 16, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3},
                  {2, 0}, {2, 1}, {3, 0}, {3, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}},
    };
    for (const Case& c : cases)
    {
        // Stored block i gets red i * 2 (5 bits) and blue 15 - i (4 bits).
        std::vector<u8> level;
        for (u32 i = 0; i < c.order.size(); ++i)
            appendPvrtcBlock(level, 0, pvrtcOpaqueA(i * 2, 0, 15 - i), kGreenB, false);
        const Decoded d = decode(ECTF_PVRTC_4BPP, level, c.w, c.h);
        ASSERT_TRUE(d.ok);
        for (u32 i = 0; i < c.order.size(); ++i)
        {
            const u32 r5 = i * 2, b5 = ((15 - i) << 1) | ((15 - i) >> 3);
            const RGBA expected = {(int)((r5 << 3) | (r5 >> 2)), 0, (int)((b5 << 3) | (b5 >> 2)), 255};
            EXPECT_EQ(d.at(c.order[i][0] * 4 + 2, c.order[i][1] * 4 + 2), expected)
                << c.w << "x" << c.h << " block " << i;
        }
    }
}

// Between block centres colours blend linearly; the left and top edges blend
// with the blocks on the opposite side.
TEST(CompressedTextureDecoder, PvrtcBilinearUpscaleWraps)
{
    // 8 x 8 at 4 bpp: left blocks red 31, right blocks red 0 (stream order
    // (0,0), (0,1), (1,0), (1,1)).
    std::vector<u8> level;
    for (u32 i = 0; i < 4; ++i)
        appendPvrtcBlock(level, 0, pvrtcOpaqueA(i < 2 ? 31 : 0, 0, 0), kGreenB, false);
    const Decoded d = decode(ECTF_PVRTC_4BPP, level, 8, 8);
    ASSERT_TRUE(d.ok);
    const int expectedRed[8] = {127, 191, 255, 191, 127, 63, 0, 63};
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x)
            ASSERT_EQ(d.at(x, y)[0], expectedRed[x]) << x << "," << y;

    // 2 bpp: blocks are 8 wide, so the blend runs over 8 pixels.
    level.clear();
    for (u32 i = 0; i < 4; ++i)
        appendPvrtcBlock(level, 0, pvrtcOpaqueA(i < 2 ? 31 : 0, 0, 0), kGreenB, false);
    const Decoded d2 = decode(ECTF_PVRTC_2BPP, level, 16, 8);
    ASSERT_TRUE(d2.ok);
    const int expectedRed2[16] = {127, 159, 191, 223, 255, 223, 191, 159, 127, 95, 63, 31, 0, 31, 63, 95};
    for (u32 x = 0; x < 16; ++x)
        EXPECT_EQ(d2.at(x, 5)[0], expectedRed2[x]) << x;
}

// A level smaller than 2 x 2 blocks is the top-left corner of them.
TEST(CompressedTextureDecoder, PvrtcSmallLevels)
{
    for (u32 side : {1u, 2u, 4u})
    {
        const Decoded d =
            decode(ECTF_PVRTC_4BPP, uniformPvrtcLevel(side, side, false, ~0u, kRedA, kGreenB, false), side, side);
        ASSERT_TRUE(d.ok) << side;
        EXPECT_EQ(d.rgba.size(), (size_t)side * side * 4);
        EXPECT_EQ(d.at(side - 1, side - 1), kGreen);
    }
    const Decoded d2 = decode(ECTF_PVRTC_2BPP, uniformPvrtcLevel(4, 2, true, 0, kRedA, kGreenB, false), 4, 2);
    ASSERT_TRUE(d2.ok);
    EXPECT_EQ(d2.at(3, 1), kRed);
}

// 2 bpp, mode bit clear: one bit per pixel, row by row.
TEST(CompressedTextureDecoder, Pvrtc2DirectModulation)
{
    const Decoded d =
        decode(ECTF_PVRTC_2BPP, uniformPvrtcLevel(16, 8, true, 0x0F0F0F0F, kRedA, kGreenB, false), 16, 8);
    ASSERT_TRUE(d.ok);
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 16; ++x)
            ASSERT_EQ(d.at(x, y), (x % 8) < 4 ? kGreen : kRed) << x << "," << y;
}

// 2 bpp, mode bit set: stored codes on the checkerboard, the others averaged
// from both directions, or from one chosen by bits 0 and 20. Here the stored
// codes are 3 (B) on even rows and 0 (A) on odd rows.
TEST(CompressedTextureDecoder, Pvrtc2InterpolatedModes)
{
    struct Case
    {
        const char* name;
        u32 modulation;
        RGBA evenRow, oddRow; // the averaged pixels of even and odd rows
    } cases[] = {
        {"both", 0x00FF00FE, kHalf, kHalf},
        {"horizontal", 0x00EF00FF, kGreen, kRed},
        {"vertical", 0x00FF00FF, kRed, kGreen},
    };
    for (const Case& c : cases)
    {
        const Decoded d = decode(ECTF_PVRTC_2BPP, uniformPvrtcLevel(16, 8, true, c.modulation, kRedA, kGreenB, true), 16, 8);
        ASSERT_TRUE(d.ok);
        for (u32 y = 0; y < 8; ++y)
            for (u32 x = 0; x < 16; ++x)
            {
                const bool stored = ((x ^ y) & 1) == 0;
                const RGBA expected = stored ? (y % 2 == 0 ? kGreen : kRed) : (y % 2 == 0 ? c.evenRow : c.oddRow);
                ASSERT_EQ(d.at(x, y), expected) << c.name << " at " << x << "," << y;
            }
    }
}

namespace
{
void put16(std::vector<u8>& out, u32 v)
{
    out.push_back((u8)v);
    out.push_back((u8)(v >> 8));
}
void put32(std::vector<u8>& out, u32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Pixel i takes index i % 4.
const u32 kIndexRamp = 0xE4E4E4E4;
} // namespace

TEST(CompressedTextureDecoder, Dxt1ColourModes)
{
    struct Case
    {
        u32 c0, c1;
        RGBA palette[4];
    } cases[] = {
        // red above blue: four colours at thirds
        {0xF800, 0x001F, {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        // blue not above red: half-way and transparent black
        {0x001F, 0xF800, {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        {0x07E0, 0x07E0, {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        std::vector<u8> block;
        put16(block, c.c0);
        put16(block, c.c1);
        put32(block, kIndexRamp);
        const Decoded d = decode(ECTF_DXT1, block, 4, 4);
        ASSERT_TRUE(d.ok);
        for (u32 i = 0; i < 16; ++i)
            EXPECT_EQ(d.at(i % 4, i / 4), c.palette[i % 4]) << std::hex << c.c0 << " pixel " << std::dec << i;
    }
}

TEST(CompressedTextureDecoder, Dxt3ExplicitAlphaAndFourColours)
{
    std::vector<u8> block;
    for (u32 i = 0; i < 8; ++i)
        block.push_back((u8)((2 * i) | ((2 * i + 1) << 4))); // pixel i has alpha i
    put16(block, 0x001F); // first colour below the second: still four colours
    put16(block, 0xF800);
    put32(block, kIndexRamp);
    const Decoded d = decode(ECTF_DXT3, block, 4, 4);
    ASSERT_TRUE(d.ok);
    const RGBA colours[4] = {{0, 0, 255, 0}, {255, 0, 0, 0}, {85, 0, 170, 0}, {170, 0, 85, 0}};
    for (u32 i = 0; i < 16; ++i)
    {
        RGBA expected = colours[i % 4];
        expected[3] = (int)(i * 17);
        EXPECT_EQ(d.at(i % 4, i / 4), expected) << i;
    }
}

TEST(CompressedTextureDecoder, Dxt5InterpolatedAlpha)
{
    struct Case
    {
        u8 a0, a1;
        int alpha[8];
    } cases[] = {
        {255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
    };
    for (const Case& c : cases)
    {
        std::vector<u8> block = {c.a0, c.a1};
        // Pixel i takes alpha index i % 8, 3 bits each.
        u64 bits = 0;
        for (u32 i = 0; i < 16; ++i)
            bits |= (u64)(i % 8) << (3 * i);
        for (u32 i = 0; i < 6; ++i)
            block.push_back((u8)(bits >> (8 * i)));
        put16(block, 0xFFFF);
        put16(block, 0xFFFF);
        put32(block, 0);
        const Decoded d = decode(ECTF_DXT5, block, 4, 4);
        ASSERT_TRUE(d.ok);
        for (u32 i = 0; i < 16; ++i)
            EXPECT_EQ(d.at(i % 4, i / 4), (RGBA{255, 255, 255, c.alpha[i % 8]})) << (int)c.a0 << " pixel " << i;
    }
}

// Blocks in raster order; a side that is not a multiple of 4 uses the left
// or top part of the last block.
TEST(CompressedTextureDecoder, DxtBlockOrderAndPartialBlocks)
{
    const u32 colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const RGBA rgba[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<u8> data;
    for (u32 c : colours)
    {
        put16(data, c);
        put16(data, 0);
        put32(data, 0);
    }
    const Decoded d = decode(ECTF_DXT1, data, 6, 5);
    ASSERT_TRUE(d.ok);
    for (u32 y = 0; y < 5; ++y)
        for (u32 x = 0; x < 6; ++x)
            ASSERT_EQ(d.at(x, y), rgba[(y / 4) * 2 + x / 4]) << x << "," << y;
}
