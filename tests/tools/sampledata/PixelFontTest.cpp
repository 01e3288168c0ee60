// The built-in pixel font and the masked glyphs of the bitmap-font writer
// that the sample fonts are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BitmapFontWriter.h"
#include "PixelFont.h"

namespace sd = velmora::sampledata;

namespace
{
//! The mask as rows of "#" and ".".
std::vector<std::string> rows(const std::vector<uint8_t>& mask, int width)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < mask.size(); i += static_cast<size_t>(width))
    {
        std::string r;
        for (int x = 0; x < width; ++x)
            r += mask[i + static_cast<size_t>(x)] ? '#' : '.';
        out.push_back(r);
    }
    return out;
}
} // namespace

TEST(PixelFont, GlyphsAreEnlargedAndPadded)
{
    EXPECT_EQ(rows(sd::pixelGlyphMask('T', 1), 5),
              (std::vector<std::string>{"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}));
    EXPECT_EQ(rows(sd::pixelGlyphMask('L', 2, 8), 10),
              (std::vector<std::string>{"##........", "##........", "##........", "##........", "##........",
                                        "##........", "##........", "##........", "##........", "##........",
                                        "##........", "##........", "##########", "##########", "..........",
                                        ".........."}));
    for (int c : {31, 127, 0x3042})
    {
        EXPECT_FALSE(sd::hasPixelGlyph(c));
        EXPECT_EQ(sd::pixelGlyphMask(c, 1), std::vector<uint8_t>(35, 0)) << c;
    }
    EXPECT_TRUE(sd::hasPixelGlyph(' '));
    EXPECT_TRUE(sd::hasPixelGlyph('~'));
}

// The Latin-1 letters the texts need: the small letter's body with its mark
// above it (the cedilla below), sharp s, and the marks turned upside down.
TEST(PixelFont, AccentedLettersAreTheirLetterWithTheirMark)
{
    EXPECT_EQ(rows(sd::pixelGlyphMask(0xE9, 1, 8), 5), // e acute
              (std::vector<std::string>{"...#.", "..#..", ".###.", "#...#", "#####", "#....", ".###.", "....."}));
    EXPECT_EQ(rows(sd::pixelGlyphMask(0xFC, 1, 8), 5), // u diaeresis
              (std::vector<std::string>{".#.#.", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", "....."}));
    EXPECT_EQ(rows(sd::pixelGlyphMask(0xE7, 1, 8), 5), // c cedilla
              (std::vector<std::string>{".....", ".....", ".###.", "#....", "#....", "#...#", ".###.", "..#.."}));
    // The i loses its dot under the accent.
    EXPECT_EQ(rows(sd::pixelGlyphMask(0xEC, 1, 8), 5)[0], ".#...");
    EXPECT_EQ(rows(sd::pixelGlyphMask(0xBF, 1, 8), 5), // the question mark turned half round
              (std::vector<std::string>{"..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###.", "....."}));
    for (int c : {0xDF, 0xA1, 0xF1, 0xE0, 0xF6})
    {
        EXPECT_TRUE(sd::hasPixelGlyph(c)) << c;
        const std::vector<uint8_t> mask = sd::pixelGlyphMask(c, 1, 8);
        EXPECT_GE(std::count(mask.begin(), mask.end(), 1), 5) << c;
    }
    // No capital with an accent, nor what the texts do not use.
    for (int c : {0xC9, 0xC0, 0xE5, 0xE6, 0x152})
        EXPECT_FALSE(sd::hasPixelGlyph(c)) << c;
}

TEST(PixelFont, MaskedGlyphsLeaveTheirOtherPixelsTransparent)
{
    formats::BitmapFont font = formats::BitmapFont::uniform(2, 2, 2);
    font.glyphs[0].colour = 0xFF102030;
    font.glyphs[1].colour = 0xFFC04010;
    font.glyphs[1].mask = {1, 0, 0, 1};
    const formats::BuiltFont built = formats::buildBitmapFont(font);
    // 4 x 2 atlas, 32-bit, top row first after the 18-byte header: B, G, R, A.
    ASSERT_EQ(built.tga.size(), 18u + 4 * 2 * 4);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &built.tga[18 + static_cast<size_t>(y * 4 + x) * 4];
        return std::vector<int>{p[2], p[1], p[0], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0x10, 0x20, 0x30, 255})); // unmasked: solid
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(pixel(2, 0), (std::vector<int>{0xC0, 0x40, 0x10, 255}));
    EXPECT_EQ(pixel(3, 0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(3, 1), (std::vector<int>{0xC0, 0x40, 0x10, 255}));
}
