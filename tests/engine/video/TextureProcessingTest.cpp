/*
 * Checks the driver's two in-place texture operations, colour keying and turning a height picture
 * into a normal map, in 32-bit and 16-bit formats. Each test builds a texture from plain pixel
 * values, runs the operation and reads the pixels back as numbers. The driver gets no file system,
 * since the pictures are made in memory. Formats other than A8R8G8B8 and A1R5G5B5, null textures
 * and positions outside the picture must change nothing.
 */
#include "CImage.h"
#include "CSoftwareTexture.h"
#include "CNullDriver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{
struct Driver
{
    Driver() : driver(createNullDriver(0, core::dimension2d<s32>(480, 320))) {}
    ~Driver() { driver->drop(); }

    // A cached texture of `format` whose pixels are `values`, row after row.
    ITexture* texture(ECOLOR_FORMAT format, s32 w, s32 h, const std::vector<u32>& values)
    {
        CImage* image = new CImage(format, core::dimension2d<s32>(w, h));
        u8* p = static_cast<u8*>(image->lock());
        const u32 bytes = image->getBytesPerPixel();
        // Stores the low byte first, so 0x7C00 becomes 00 7C. Pixels are packed without row
        // padding, and values must not hold more than w * h entries.
        for (size_t i = 0; i < values.size(); ++i)
            for (u32 b = 0; b < bytes; ++b)
                p[i * bytes + b] = u8(values[i] >> (8 * b));
        ITexture* t = driver->addTexture("t", image);
        // The texture remains in the driver's cache, so the returned pointer is valid until the
        // driver is dropped.
        image->drop();
        return t;
    }
    IVideoDriver* driver;
};

std::vector<u32> texels(ITexture* t)
{
    // Handles only 4-byte A8R8G8B8 and 2-byte formats; a format of another size would be read
    // wrongly.
    const u32 bytes = t->getColorFormat() == ECF_A8R8G8B8 ? 4 : 2;
    const u8* p = static_cast<const u8*>(t->lock(true));
    std::vector<u32> out;
    for (u32 i = 0; i < t->getPitch() / bytes * u32(t->getSize().Height); ++i)
    {
        u32 v = 0;
        for (u32 b = 0; b < bytes; ++b)
            v |= u32(p[i * bytes + b]) << (8 * b);
        out.push_back(v);
    }
    t->unlock();
    return out;
}
} // namespace

TEST(ColorKey, MatchingPixelsBecomeZeroAndOthersOpaque)
{
    Driver d;
    // By position: the top-left colour whatever its alpha.
    ITexture* wide = d.texture(ECF_A8R8G8B8, 2, 2, {0x10203040, 0x00203040, 0x00203041, 0x80FFFFFF});
    d.driver->makeColorKeyTexture(wide, core::position2d<s32>(0, 0));
    // The key is 0x203040, so the first two pixels match despite their different alpha. The third
    // is off by one in blue and only has its alpha set to FF.
    EXPECT_EQ(texels(wide), (std::vector<u32>{0, 0, 0xFF203041, 0xFFFFFFFF}));

    // By colour, 16 bits: the key reduced to five bits per channel.
    ITexture* narrow = d.texture(ECF_A1R5G5B5, 3, 1, {0x7C00, 0xFC00, 0x03E0});
    // The key reduces to 0x7C00 and matches with or without the alpha bit. The third pixel gains
    // that bit: 0x03E0 becomes 0x83E0.
    d.driver->makeColorKeyTexture(narrow, SColor(0x00FF0000));
    EXPECT_EQ(texels(narrow), (std::vector<u32>{0, 0, 0x83E0}));

    // Positions outside the texture name no colour: nothing changes.
    ITexture* kept = d.texture(ECF_A8R8G8B8, 2, 1, {0x01020304, 0x05060708});
    // One step past each side of the 2 by 1 picture, then a point far beyond it.
    const core::position2d<s32> outside[] = {{2, 0}, {0, 1}, {-1, 0}, {0, -5}, {100000, 100000}};
    for (const core::position2d<s32>& pos : outside)
    {
        d.driver->makeColorKeyTexture(kept, pos);
        EXPECT_EQ(texels(kept), (std::vector<u32>{0x01020304, 0x05060708})) << pos.X << "," << pos.Y;
    }
}

TEST(ColorKey, OtherFormatsAreRefused)
{
    Driver d;
    ITexture* r565 = d.texture(ECF_R5G6B5, 2, 1, {0xF800, 0x001F});
    // The first pixel is pure red, so it would be cleared if this format were processed.
    d.driver->makeColorKeyTexture(r565, SColor(0xFFFF0000));
    d.driver->makeColorKeyTexture(r565, core::position2d<s32>(0, 0));
    d.driver->makeNormalMapTexture(r565, 1.0f);
    EXPECT_EQ(texels(r565), (std::vector<u32>{0xF800, 0x001F}));
    d.driver->makeColorKeyTexture(0, SColor(0));
    d.driver->makeNormalMapTexture(0, 1.0f);
}

TEST(NormalMap, FlatMapsPointAlongMinusZ)
{
    Driver d;
    ITexture* wide = d.texture(ECF_A8R8G8B8, 3, 2, std::vector<u32>(6, 0xFF505050));
    d.driver->makeNormalMapTexture(wide, 9.0f);
    // Without a slope x and y sit at the middle, 0x7F, and blue is 0 for minus z. The grey level
    // 0x50 moves into alpha.
    EXPECT_EQ(texels(wide), std::vector<u32>(6, 0x507F7F00)) << "alpha is the height";
    EXPECT_EQ(static_cast<CSoftwareTexture*>(wide)->getMipMapRegenerationCount(), 1u);

    ITexture* narrow = d.texture(ECF_A1R5G5B5, 2, 2, std::vector<u32>(4, 0x7FFF));
    d.driver->makeNormalMapTexture(narrow, 9.0f);
    // The middle value 127 is 15 in five bits, blue is 0 and the alpha bit is set.
    EXPECT_EQ(texels(narrow), std::vector<u32>(4, 0x8000 | (0x0F << 10) | (0x0F << 5)));
}

TEST(NormalMap, SlopesAndWrapping)
{
    Driver d;
    // Heights rising with the row: green below 127 for 32 bits, above for 16.
    std::vector<u32> rising32, rising16;
    for (u32 y = 0; y < 5; ++y)
        for (u32 x = 0; x < 4; ++x)
        {
            rising32.push_back(0xFF000000 | ((y * 40) << 16));
            // The largest height is 4 * 5 = 20, which fits the five bits of a channel.
            rising16.push_back(0x8000 | ((y * 5) << 10) | ((y * 5) << 5) | (y * 5));
        }
    ITexture* wide = d.texture(ECF_A8R8G8B8, 4, 5, rising32);
    ITexture* narrow = d.texture(ECF_A1R5G5B5, 4, 5, rising16);
    d.driver->makeNormalMapTexture(wide, 10.0f);
    d.driver->makeNormalMapTexture(narrow, 10.0f);
    const std::vector<u32> w = texels(wide), n = texels(narrow);
    // Only the inner rows have a row on both sides, so the edge rows are left out.
    for (u32 y = 1; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x)
        {
            EXPECT_LT((w[y * 4 + x] >> 8) & 0xFF, 127u) << x << "," << y;
            // Shifted back to the 8-bit scale, a flat 15 gives 120, so passing needs at least 16.
            EXPECT_GT(((n[y * 4 + x] >> 5) & 0x1F) << 3, 127u) << x << "," << y;
            EXPECT_EQ((w[y * 4 + x] >> 16) & 0xFF, 127u) << "no slope across the row";
        }

    // One pixel wide: the horizontal neighbours are the pixel itself.
    ITexture* column = d.texture(ECF_A8R8G8B8, 1, 3, {0xFF000000, 0xFF800000, 0xFFFF0000});
    d.driver->makeNormalMapTexture(column, 50.0f);
    for (u32 v : texels(column))
        EXPECT_EQ((v >> 16) & 0xFF, 127u);
}
