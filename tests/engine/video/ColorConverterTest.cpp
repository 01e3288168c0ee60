/*
 * Checks the colour converter's static functions against pixel values worked out by hand.
 * Single-row converters share one signature and run from a table of byte vectors, while the block
 * copies, palette expansions and the resize have tests of their own. Outputs are often filled
 * beforehand with a recognisable value, so that a call expected to write nothing can be told from
 * one that wrote zeros. The expected values pin the bit widening, byte order and row order of each
 * function, which differ between functions that look alike.
 */
#include "CColorConverter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
// Source, number of pixels, destination. The count is in pixels, not bytes, whatever the two
// formats are.
typedef void (*RowConverter)(const void*, s32, void*);

struct RowCase
{
    const char* name;
    RowConverter convert;
    // Kept as bytes so that 8, 16, 24 and 32 bit pixels fit one table; the length of expected also
    // sets the size of the output buffer.
    std::vector<u8> source;
    std::vector<u8> expected;
};

// Low byte first, as a little-endian machine stores the value: 0x8000 becomes 0x00, 0x80.
std::vector<u8> le16(u32 v) { return {u8(v), u8(v >> 8)}; }
std::vector<u8> le32(u32 v) { return {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)}; }
} // namespace

TEST(ColorConverter, RowConvertersProduceTheDocumentedPixels)
{
    // Widening is not uniform: 1555 to 8888 fills the low bits, so 0x7FFF gives 0x00FFFFFF, while
    // 565 to 8888 leaves them zero and white gives 0xFFF8FCF8. The 1555 to 888 row puts red in the
    // last byte, the 565 to 888 row in the first. Narrowing cuts low bits: 0x00FF8040 to 565 is
    // 0x1F << 11, 0x20 << 5 and 8, together 0xFC08.
    const std::vector<RowCase> cases = {
        {"1555->8888 alpha only", CColorConverter::convert_A1R5G5B5toA8R8G8B8, le16(0x8000), le32(0xFF000000)},
        {"1555->8888 colour only", CColorConverter::convert_A1R5G5B5toA8R8G8B8, le16(0x7FFF), le32(0x00FFFFFF)},
        {"565->1555 white", CColorConverter::convert_R5G6B5toA1R5G5B5, le16(0xFFFF), le16(0xFFFF)},
        {"565->1555 green", CColorConverter::convert_R5G6B5toA1R5G5B5, le16(0x07E0), le16(0x83E0)},
        {"8888->888", CColorConverter::convert_A8R8G8B8toR8G8B8, le32(0x11223344), {0x22, 0x33, 0x44}},
        {"8888->bgr", CColorConverter::convert_A8R8G8B8toB8G8R8, le32(0x11223344), {0x44, 0x33, 0x22}},
        {"1555->888 red", CColorConverter::convert_A1R5G5B5toR8G8B8, le16(0x7C00), {0x00, 0x00, 0xF8}},
        {"1555->bgr red", CColorConverter::convert_A1R5G5B5toB8G8R8, le16(0x7C00), {0xF8, 0x00, 0x00}},
        {"1555->565", CColorConverter::convert_A1R5G5B5toR5G6B5, le16(0xFC1F), le16(0xF81F)},
        {"8888->1555 top bit", CColorConverter::convert_A8R8G8B8toA1R5G5B5, le32(0x80FF0000), le16(0xFC00)},
        {"8888->1555 no top bit", CColorConverter::convert_A8R8G8B8toA1R5G5B5, le32(0x7F00FF00), le16(0x03E0)},
        {"8888->565", CColorConverter::convert_A8R8G8B8toR5G6B5, le32(0x00FF8040), le16(0xFC08)},
        {"8888->332", CColorConverter::convert_A8R8G8B8toR3G3B2, le32(0x00FFFFFF), {0xFF}},
        {"8888->332 mixed", CColorConverter::convert_A8R8G8B8toR3G3B2, le32(0x00A060C0), {0xA0 | (3 << 2) | 3}},
        {"888->8888", CColorConverter::convert_R8G8B8toA8R8G8B8, {1, 2, 3}, le32(0xFF010203)},
        {"888->1555", CColorConverter::convert_R8G8B8toA1R5G5B5, {0xF8, 0x08, 0x10}, le16(0x8000 | (0x1F << 10) | (1 << 5) | 2)},
        {"888->565", CColorConverter::convert_R8G8B8toR5G6B5, {0xF8, 0xFC, 0x08}, le16(0xFFE1)},
        {"565->888", CColorConverter::convert_R5G6B5toR8G8B8, le16(0xF800), {0xF8, 0x00, 0x00}},
        {"565->bgr", CColorConverter::convert_R5G6B5toB8G8R8, le16(0xF800), {0x00, 0x00, 0xF8}},
        {"565->8888", CColorConverter::convert_R5G6B5toA8R8G8B8, le16(0xFFFF), le32(0xFFF8FCF8)},
        {"copy 8888", CColorConverter::convert_A8R8G8B8toA8R8G8B8, le32(0x12345678), le32(0x12345678)},
        {"copy 888", CColorConverter::convert_R8G8B8toR8G8B8, {7, 8, 9}, {7, 8, 9}},
    };
    for (const RowCase& c : cases)
    {
        // No expected byte is 0xAA, so a byte the converter leaves out shows up as a mismatch.
        std::vector<u8> out(c.expected.size(), 0xAA);
        c.convert(c.source.data(), 1, out.data());
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(ColorConverter, RowConvertersWalkEveryPixelAndIgnoreEmptyCounts)
{
    const u16 in[3] = {0x8000, 0x7FFF, 0x801F};
    u32 out[3] = {1, 2, 3};
    CColorConverter::convert_A1R5G5B5toA8R8G8B8(in, 0, out);
    // The count is signed, and a negative one has to behave like zero instead of wrapping to a
    // huge length.
    CColorConverter::convert_A1R5G5B5toA8R8G8B8(in, -4, out);
    EXPECT_EQ(out[0], 1u);
    CColorConverter::convert_A1R5G5B5toA8R8G8B8(in, 3, out);
    EXPECT_EQ(out[0], 0xFF000000u);
    EXPECT_EQ(out[1], 0x00FFFFFFu);
    EXPECT_EQ(out[2], 0xFF0000FFu);
}

TEST(ColorConverter, ViaFormatPicksThePairAndLeavesOtherFormatsAlone)
{
    const u32 argb = 0x11223344;
    u8 rgb[3] = {0, 0, 0};
    CColorConverter::convert_viaFormat(&argb, ECF_A8R8G8B8, 1, rgb, ECF_R8G8B8);
    EXPECT_EQ(rgb[0], 0x22);
    EXPECT_EQ(rgb[2], 0x44);

    // No conversion is done for these formats. Each is tried as the target and then as the source,
    // and the one check after both calls covers the two directions.
    const ECOLOR_FORMAT others[] = {ECF_A8, ECF_DXT1, ECF_DXT5, ECF_UNKNOWN};
    for (ECOLOR_FORMAT other : others)
    {
        u32 target = 0xDEADBEEF;
        CColorConverter::convert_viaFormat(&argb, ECF_A8R8G8B8, 1, &target, other);
        CColorConverter::convert_viaFormat(&argb, other, 1, &target, ECF_A8R8G8B8);
        EXPECT_EQ(target, 0xDEADBEEFu) << other;
    }
}

TEST(ColorConverter, BlockCopiesFlipSwapAndSkipLinePads)
{
    // 1 x 2 picture, flipped and with red and blue exchanged.
    const u8 rgb[6] = {1, 2, 3, 4, 5, 6};
    u8 out[6] = {};
    // The flip puts the second row first, 4, 5, 6, 1, 2, 3, and the exchange then reverses the
    // bytes within each pixel, giving 6, 5, 4, 3, 2, 1.
    CColorConverter::convert24BitTo24Bit(rgb, out, 1, 2, 0, true, true);
    EXPECT_EQ(std::vector<u8>(out, out + 6), (std::vector<u8>{6, 5, 4, 3, 2, 1}));

    // 32-bit rows with one pad pixel each, not flipped.
    const s32 words[6] = {1, 2, -1, 3, 4, -1};
    s32 wordsOut[4] = {};
    // The pad here is counted in whole 32-bit pixels, unlike the byte count of the 16-bit copy
    // below. The -1 entries are the pads and must not reach the output.
    CColorConverter::convert32BitTo32Bit(words, wordsOut, 2, 2, 1, false);
    EXPECT_EQ(std::vector<s32>(wordsOut, wordsOut + 4), (std::vector<s32>{1, 2, 3, 4}));

    // 16-bit rows: a pad of 3 bytes counts as 2.
    const s16 shorts[4] = {10, -1, 20, -1};
    s16 shortsOut[2] = {};
    // One pixel plus 3 / 2 = 1 pad element makes a row of two shorts, so the rows start at 10 and
    // 20, and the flip writes 20 first.
    CColorConverter::convert16BitTo16Bit(shorts, shortsOut, 1, 2, 3, true);
    EXPECT_EQ(shortsOut[0], 20);
    EXPECT_EQ(shortsOut[1], 10);
}

TEST(ColorConverter, PaletteExpansions)
{
    const u8 bits[1] = {0xA0};
    s16 out[3] = {};
    // Bits are read from the top: 0xA0 starts 1, 0, 1, which gives white, black, white. Black
    // still has bit 15 set.
    CColorConverter::convert1BitTo16Bit(bits, out, 3, 1, 0, false);
    EXPECT_EQ(u16(out[0]), 0xFFFF);
    EXPECT_EQ(u16(out[1]), 0x8000);
    EXPECT_EQ(u16(out[2]), 0xFFFF);

    s32 palette[16] = {};
    palette[1] = s32(0x00FF0000); // red without alpha: bit 15 still set
    palette[2] = s32(0xFF0000FF);
    const u8 nibbles[2] = {0x12, 0x21}; // two rows of two pixels
    s16 four[4] = {};
    // The high nibble is the left pixel. Flipped, row 0x21 comes first as entries 2 and 1, blue
    // then red, followed by row 0x12, which starts with red.
    CColorConverter::convert4BitTo16Bit(nibbles, four, 2, 2, palette, 0, true);
    EXPECT_EQ(u16(four[0]), 0x801F); // last source row first
    EXPECT_EQ(u16(four[1]), 0xFC00);
    EXPECT_EQ(u16(four[2]), 0xFC00);

    const u8 indices[2] = {2, 1};
    // The sevens show whether the null palette call below wrote anything.
    s16 eight[2] = {7, 7};
    CColorConverter::convert8BitTo16Bit(indices, eight, 2, 1, 0, 0, false);
    EXPECT_EQ(eight[0], 7) << "a null palette does nothing";
    CColorConverter::convert8BitTo16Bit(indices, eight, 2, 1, palette, 0, false);
    EXPECT_EQ(u16(eight[0]), 0x801F);
    EXPECT_EQ(u16(eight[1]), 0xFC00);
}

TEST(ColorConverter, ResizeTakesNearestPixelsAndStaysInsideTheSource)
{
    const s16 in[4] = {s16(0x8000 | 0x7C00), 0x03E0, 0x001F, 0};
    std::vector<s32> out(16, 0);
    // The new size comes before the old one. Going from 2 x 2 to 4 x 4 repeats each source pixel
    // twice both ways, so out[8], the start of the third row, is the blue pixel. The alpha bit
    // becomes 0x80 here, not 0xFF as in the row converter, and five-bit channels keep zero low
    // bits.
    CColorConverter::convert16bitToA8R8G8B8andResize(in, out.data(), 4, 4, 2, 2);
    EXPECT_EQ(u32(out[0]), 0x80F80000u);
    EXPECT_EQ(u32(out[1]), 0x80F80000u);
    EXPECT_EQ(u32(out[2]), 0x0000F800u);
    EXPECT_EQ(u32(out[15]), 0u);
    EXPECT_EQ(u32(out[8]), 0x000000F8u);

    // Odd ratios whose float steps could run past the last source element.
    const int shapes[][4] = {{7, 7, 3, 3}, {3, 7, 5, 3}, {11, 13, 7, 9}, {1, 1, 5, 5}};
    for (const auto& s : shapes)
    {
        // Every source element is the same, so any read inside the source gives 0x00F8F8F8
        // whichever pixel the rounding picks, and the check does not depend on the exact choice.
        std::vector<s16> source(size_t(s[2] * s[3]), 0x7FFF);
        std::vector<s32> target(size_t(s[0] * s[1]), 0);
        CColorConverter::convert16bitToA8R8G8B8andResize(source.data(), target.data(), s[0], s[1], s[2], s[3]);
        for (s32 v : target)
            EXPECT_EQ(u32(v), 0x00F8F8F8u);
    }
    s32 untouched = 5;
    // With a target width of zero nothing may be written, not even the first element.
    CColorConverter::convert16bitToA8R8G8B8andResize(in, &untouched, 0, 4, 2, 2);
    EXPECT_EQ(untouched, 5);
}
