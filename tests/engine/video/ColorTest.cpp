/*
 * Checks the packed 32-bit colour, the blend of two colours, the 16-bit conversions and the float
 * colour against values worked out by hand. The tests share no state.
 */
#include "SColor.h"

#include <gtest/gtest.h>

using irr::video::SColor;
using irr::video::SColorf;

TEST(Color, ChannelsSitInTheirBytes)
{
    SColor c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(0x11223344u, c.color);
    EXPECT_EQ(0x11u, c.getAlpha());
    EXPECT_EQ(0x22u, c.getRed());
    EXPECT_EQ(0x33u, c.getGreen());
    EXPECT_EQ(0x44u, c.getBlue());
    c.setRed(0xAB);
    EXPECT_EQ(0x11AB3344u, c.color);
}

TEST(Color, InterpolationWeighsThisColourByTheFactorAndTruncates)
{
    const SColor a(255, 200, 100, 0);
    const SColor b(0, 0, 50, 255);
    struct Case
    {
        float f;
        unsigned expected;
    } cases[] = {
        {1.0f, 0xFFC86400u},
        {0.0f, 0x000032FFu},
        {2.0f, 0xFFC86400u},  // clamped to 1
        {-1.0f, 0x000032FFu}, // clamped to 0
        // 0.5: 127.5 -> 127, 100, 75, 127.5 -> 127
        {0.5f, 0x7F644B7Fu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, a.getInterpolated(b, c.f).color) << c.f;
}

TEST(Color, SixteenBitConversions)
{
    EXPECT_EQ(0xFF000000u, irr::video::A1R5G5B5toA8R8G8B8(0x8000));
    // Full 5-bit channels widen to 255 here, and the single alpha bit to 0 or 255.
    EXPECT_EQ(0x00FFFFFFu, irr::video::A1R5G5B5toA8R8G8B8(0x7FFF));
    // Red 255 narrows to 31 in bits 10 to 14 and alpha to bit 15: 0x7C00 + 0x8000 = 0xFC00.
    EXPECT_EQ(0xFC00u, irr::video::A8R8G8B8toA1R5G5B5(0xFFFF0000u));
    // Red and blue of 31 become 248, not 255.
    EXPECT_EQ(0xFFF800F8u, irr::video::R5G6B5toA8R8G8B8(0xF81F));
}

TEST(Color, FloatColourRoundTripAndClamp)
{
    const SColorf f(SColor(255, 0, 51, 255));
    EXPECT_FLOAT_EQ(0.2f, f.g);
    EXPECT_EQ(0xFF0033FFu, f.toSColor().color);
    EXPECT_EQ(0x00FF0000u, SColorf(2.0f, -1.0f, 0.0f, 0.0f).toSColor().color);
}
