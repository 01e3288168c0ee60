/*
 * Checks the software image class and the blitters by comparing their results with pixel values
 * worked out by hand. A typical test builds an image, blank or from literal bytes made by the
 * little-endian helpers, runs an operation and reads the result back as raw bytes or as 32-bit
 * colours through getPixel. Raw bytes pin down the storage layout, colours pin down the decoding,
 * and small numbers such as 1 to 4 act as pixel labels where only placement matters. Images are
 * reference counted: a test owns what it creates with new and gives it back with drop, so the
 * tests share no state and can run in any order.
 */
#include "CBlit.h"
#include "CImage.h"
#include "ImageTestFiles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;
using imagetest::pixelBytes;
using imagetest::pixelColors;

namespace
{
core::dimension2d<s32> dim(s32 w, s32 h) { return core::dimension2d<s32>(w, h); }

// An image of `format` over a copy of `bytes`.
CImage* imageOf(ECOLOR_FORMAT format, s32 w, s32 h, std::vector<u8> bytes)
{
    // The false makes the constructor copy the bytes, so the vector may die when this function
    // returns. The caller owns the image and has to drop it.
    return new CImage(format, dim(w, h), bytes.data(), false, true);
}

// Splits each value into two bytes, low byte first, so 0xFC00 becomes 0x00, 0xFC, the way a
// little-endian machine stores a 16-bit pixel. Bits above the sixteenth are lost.
std::vector<u8> le16(std::initializer_list<u32> values)
{
    std::vector<u8> out;
    for (u32 v : values)
    {
        out.push_back(u8(v));
        out.push_back(u8(v >> 8));
    }
    return out;
}

// Same idea with four bytes: 0x80FF0000 becomes 0x00, 0x00, 0xFF, 0x80, which puts the alpha of an
// A8R8G8B8 pixel last in memory.
std::vector<u8> le32(std::initializer_list<u32> values)
{
    std::vector<u8> out;
    for (u32 v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(u8(v >> (8 * i)));
    return out;
}
} // namespace

TEST(Image, FieldsFollowTheFormat)
{
    struct Case
    {
        ECOLOR_FORMAT format;
        u32 bits, red, green, blue, alpha;
    };
    // ECF_DXT1 is the case without a fixed pixel size: its 0 bits make the pitch and the byte size
    // 0, while the pixel count is still 15.
    const Case cases[] = {
        {ECF_A1R5G5B5, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}, {ECF_R5G6B5, 16, 0xF800, 0x07E0, 0x001F, 0},
        {ECF_R8G8B8, 24, 0xFF0000, 0xFF00, 0xFF, 0},        {ECF_A8R8G8B8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {ECF_A8, 8, 0, 0, 0, 0xFF},                         {ECF_DXT1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CImage* image = new CImage(c.format, dim(5, 3));
        EXPECT_EQ(image->getBitsPerPixel(), c.bits) << c.format;
        EXPECT_EQ(image->getBytesPerPixel(), c.bits / 8);
        // Rows follow each other without padding: at 16 bits the pitch is 5 * 16 / 8 = 10 bytes
        // and the whole block 30. The byte comparisons in the other tests rely on this.
        EXPECT_EQ(image->getPitch(), 5 * c.bits / 8);
        EXPECT_EQ(image->getImageDataSizeInBytes(), 15 * c.bits / 8);
        EXPECT_EQ(image->getImageDataSizeInPixels(), 15u);
        EXPECT_EQ(image->getRedMask(), c.red);
        EXPECT_EQ(image->getGreenMask(), c.green);
        EXPECT_EQ(image->getBlueMask(), c.blue);
        EXPECT_EQ(image->getAlphaMask(), c.alpha);
        image->drop();
    }
}

TEST(Image, PixelsRoundTripPerFormat)
{
    struct Case
    {
        ECOLOR_FORMAT format;
        u32 written, read;
        std::vector<u8> stored;
    };
    // Second row traced: 0x80FF8040 keeps the top alpha bit and the top five bits of each colour,
    // 1, 31, 16 and 8, which pack to 0xFE08. Reading repeats the high bits at the bottom, so 16
    // gives 16 * 8 + 16 / 4 = 0x84 and 8 gives 0x42. R5G6B5 only shifts, hence 0xF8 and 0xFC for
    // full channels.
    const Case cases[] = {
        {ECF_A1R5G5B5, 0xFFFF0000, 0xFFFF0000, le16({0xFC00})},
        {ECF_A1R5G5B5, 0x80FF8040, 0xFFFF8442, le16({0xFE08})},
        {ECF_A1R5G5B5, 0x7F0000FF, 0x000000FF, le16({0x001F})},
        {ECF_R5G6B5, 0x12FFFFFF, 0xFFF8FCF8, le16({0xFFFF})},
        {ECF_R8G8B8, 0x00112233, 0xFF112233, {0x11, 0x22, 0x33}},
        {ECF_A8R8G8B8, 0x12345678, 0x12345678, le32({0x12345678})},
        {ECF_A8, 0xAB123456, 0xAB000000, {0xAB}},
    };
    for (const Case& c : cases)
    {
        CImage* image = new CImage(c.format, dim(2, 2));
        // This fill leaves R8G8B8 and A8 images untouched, which does no harm because only the
        // pixel written next is compared with a fixed value.
        image->fill(SColor(0));
        std::vector<u8> block = pixelBytes(image);
        image->setPixel(1, 1, SColor(c.written));
        EXPECT_EQ(image->getPixel(1, 1).color, c.read) << c.format << " " << std::hex << c.written;
        const std::vector<u8> after = pixelBytes(image);
        // Pixel (1, 1) of a 2 x 2 image has index 1 * 2 + 1 = 3, the last one, so its bytes run
        // from here to the end of the block.
        const size_t at = 3 * image->getBytesPerPixel();
        EXPECT_EQ(std::vector<u8>(after.begin() + at, after.end()), c.stored) << c.format;

        // Outside the image: read as 0, written nowhere.
        block = pixelBytes(image);
        // Without a check on x this write would stay inside the block and hit pixel (0, 1), which
        // has the same index 2. The whole block is compared for that reason.
        image->setPixel(2, 0, SColor(0xFFFFFFFF));
        image->setPixel(0, 2, SColor(0xFFFFFFFF));
        // The coordinates are unsigned, so this is what a caller passing -1 ends up with.
        image->setPixel(0xFFFFFFFF, 0, SColor(0xFFFFFFFF));
        EXPECT_EQ(pixelBytes(image), block);
        EXPECT_EQ(image->getPixel(2, 0).color, 0u);
        EXPECT_EQ(image->getPixel(0, 2).color, 0u);
        image->drop();
    }
}

TEST(Image, ReadsStoredSixteenBitPixels)
{
    // Starts from stored words instead of setPixel, so reading is tested on its own. 0x7C00 has
    // the five red bits set and the alpha bit clear, giving full red with alpha 0.
    CImage* a = imageOf(ECF_A1R5G5B5, 2, 1, le16({0xFFFF, 0x7C00}));
    EXPECT_EQ(a->getPixel(0, 0).color, 0xFFFFFFFFu);
    EXPECT_EQ(a->getPixel(1, 0).color, 0x00FF0000u);
    a->drop();
    CImage* b = imageOf(ECF_R5G6B5, 1, 1, le16({0xFFFF}));
    EXPECT_EQ(b->getPixel(0, 0).color, 0xFFF8FCF8u);
    b->drop();
}

TEST(Image, FillWritesEveryPixelOfTheFormatsItSupports)
{
    // Nine 16-bit pixels take 18 bytes, which is not a multiple of four, so a fill that wrote
    // pixels in pairs would still have to handle the last one separately.
    CImage* odd = new CImage(ECF_A1R5G5B5, dim(3, 3));
    odd->fill(SColor(0xFFFF0000));
    EXPECT_EQ(pixelColors(odd), std::vector<u32>(9, 0xFFFF0000));
    odd->drop();

    CImage* wide = new CImage(ECF_A8R8G8B8, dim(3, 1));
    wide->fill(SColor(0x01020304));
    EXPECT_EQ(pixelColors(wide), std::vector<u32>(3, 0x01020304));
    wide->drop();

    // For these two formats fill has no effect and must leave the block as it was. The vector is
    // sized for three bytes per pixel; the A8 image uses only the first nine.
    for (ECOLOR_FORMAT format : {ECF_R8G8B8, ECF_A8})
    {
        std::vector<u8> bytes(9 * 3, 0x5A);
        CImage* image = imageOf(format, 3, 3, bytes);
        const std::vector<u8> before = pixelBytes(image);
        image->fill(SColor(0xFFFFFFFF));
        EXPECT_EQ(pixelBytes(image), before) << format;
        image->drop();
    }
}

TEST(Image, ConversionCopiesThroughTheBlitterOrPixelByPixel)
{
    // 32 to 16 bits multiplies the colour by its alpha first.
    CImage* argb = imageOf(ECF_A8R8G8B8, 2, 1, le32({0x80FF0000, 0x00FFFFFF}));
    // Half alpha brings red 0xFF down to about 0x80, or 16 in five bits, and sets the alpha bit:
    // 0x8000 + (16 << 10) = 0xC000. The second pixel has alpha 0 and is multiplied away to 0.
    CImage* a1555 = new CImage(ECF_A1R5G5B5, argb);
    EXPECT_EQ(pixelBytes(a1555), le16({0xC000, 0x0000}));
    a1555->drop();

    // 24 to 32 bits takes byte 0 as red.
    CImage* rgb = imageOf(ECF_R8G8B8, 1, 1, {1, 2, 3});
    CImage* fromRgb = new CImage(ECF_A8R8G8B8, rgb);
    EXPECT_EQ(fromRgb->getPixel(0, 0).color, 0xFF010203u);
    fromRgb->drop();
    rgb->drop();

    // No blitter joins R5G6B5 and A8R8G8B8: the pixels are converted one by one.
    CImage* r565 = imageOf(ECF_R5G6B5, 2, 1, le16({0xF800, 0x07E0}));
    // Red 31 becomes 31 * 8 = 0xF8 and green 63 becomes 63 * 4 = 0xFC. Alpha is filled in as 0xFF
    // because the source has none.
    CImage* widened = new CImage(ECF_A8R8G8B8, r565);
    EXPECT_EQ(pixelColors(widened), (std::vector<u32>{0xFFF80000, 0xFF00FC00}));
    // With equal sizes the scaling call is a pure format conversion, so it has to agree with the
    // converting constructor above.
    CImage* sameSize = new CImage(ECF_A8R8G8B8, dim(2, 1));
    r565->copyToScaling(sameSize);
    EXPECT_EQ(pixelColors(sameSize), (std::vector<u32>{0xFFF80000, 0xFF00FC00}));
    sameSize->drop();
    // Unlike the A1R5G5B5 conversion, this path ignores alpha instead of multiplying by it, so
    // transparent white is stored as full white, 0xFFFF.
    CImage* back = new CImage(ECF_R5G6B5, argb);
    EXPECT_EQ(pixelBytes(back), le16({0xF800, 0xFFFF}));
    CImage* alpha = new CImage(ECF_A8, argb);
    EXPECT_EQ(pixelBytes(alpha), (std::vector<u8>{0x80, 0x00}));
    back->drop();
    alpha->drop();
    widened->drop();
    r565->drop();
    argb->drop();

    // A null source yields an empty image. The cast selects the constructor that takes an image.
    CImage* none = new CImage(ECF_A8R8G8B8, (IImage*)0);
    EXPECT_EQ(none->getDimension(), dim(0, 0));
    none->drop();
}

TEST(Image, PartOfAnImageIsClippedToTheSource)
{
    CImage* source = imageOf(ECF_A8R8G8B8, 2, 2, le32({1, 2, 3, 4}));
    // One column wide, starting at x = 1: the right-hand pixel of both rows, 2 and 4.
    CImage* inside = new CImage(source, core::position2d<s32>(1, 0), dim(1, 2));
    EXPECT_EQ(pixelColors(inside), (std::vector<u32>{2, 4}));
    // Reaching past the source on every side: the uncovered pixels are 0.
    CImage* around = new CImage(source, core::position2d<s32>(-1, -1), dim(4, 4));
    // The part starts at (-1, -1), so source pixel (0, 0) lands at (1, 1), index 1 * 4 + 1 = 5.
    EXPECT_EQ(pixelColors(around), (std::vector<u32>{0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}));
    around->drop();
    inside->drop();
    source->drop();
}

TEST(Image, CopyToClipsAgainstTargetAndSource)
{
    CImage* source = imageOf(ECF_A8R8G8B8, 2, 2, le32({1, 2, 3, 4}));
    struct Case
    {
        s32 x, y;
        core::rect<s32> sourceRect;
        std::vector<u32> expected;
    };
    // The expected values are the 3 x 3 target, row after row. At (-1, 2) the left source column
    // and the lower source row fall outside, so only pixel 2 remains, at index 2 * 3 + 0 = 6. A
    // source rectangle starting at (-1, -1) keeps its own corner at the target position, which
    // moves pixel 1 to (1, 1), index 4.
    const Case cases[] = {
        {1, 1, core::rect<s32>(0, 0, 2, 2), {0, 0, 0, 0, 1, 2, 0, 3, 4}},
        {-1, 2, core::rect<s32>(0, 0, 2, 2), {0, 0, 0, 0, 0, 0, 2, 0, 0}},
        {3, 0, core::rect<s32>(0, 0, 2, 2), std::vector<u32>(9, 0)},
        {0, -2, core::rect<s32>(0, 0, 2, 2), std::vector<u32>(9, 0)},
        // Source rectangles reaching outside the source take only what is there.
        {0, 0, core::rect<s32>(-1, -1, 3, 3), {0, 0, 0, 0, 1, 2, 0, 3, 4}},
        {0, 0, core::rect<s32>(1, 1, 100, 100), {4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 0, core::rect<s32>(5, 5, 9, 9), std::vector<u32>(9, 0)},
    };
    for (const Case& c : cases)
    {
        CImage* target = new CImage(ECF_A8R8G8B8, dim(3, 3));
        // The copy writes only the overlapping pixels, so the rest need a known value before they
        // can be compared.
        target->fill(SColor(0));
        source->copyTo(target, core::position2d<s32>(c.x, c.y), c.sourceRect);
        EXPECT_EQ(pixelColors(target), c.expected) << c.x << "," << c.y;
        target->drop();
    }

    // A clip rectangle larger than the target is held to the target.
    CImage* target = new CImage(ECF_A8R8G8B8, dim(1, 1));
    target->fill(SColor(0));
    const core::rect<s32> clip(-10, -10, 10, 10);
    // Shifted by (-1, -1), only source pixel (1, 1), value 4, falls on the single target pixel.
    source->copyTo(target, core::position2d<s32>(-1, -1), core::rect<s32>(0, 0, 2, 2), &clip);
    EXPECT_EQ(pixelColors(target), (std::vector<u32>{4}));
    target->drop();
    source->drop();
}

// The return value tells whether a blitter ran: 0 when the operation has no routine for the two
// formats or nothing is left after clipping, 1 when it did its work.
TEST(Image, BlitRefusesUnsupportedPairsAndEmptyAreas)
{
    CImage* a8 = new CImage(ECF_A8, dim(2, 2));
    CImage* argb = new CImage(ECF_A8R8G8B8, dim(2, 2));
    CImage* rgb = new CImage(ECF_R8G8B8, dim(2, 2));
    EXPECT_EQ(Blit(BLITTER_TEXTURE, argb, 0, 0, a8, 0, 0), 0);
    EXPECT_EQ(Blit(BLITTER_COLOR, rgb, 0, 0, 0, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(Blit(BLITTER_TEXTURE_ALPHA_BLEND, argb, 0, 0, rgb, 0, 0), 0);
    const core::position2d<s32> far(5, 5);
    // The format pair is fine here; the result is 0 because position (5, 5) lies outside the 2 x 2
    // target.
    EXPECT_EQ(Blit(BLITTER_TEXTURE, argb, 0, &far, argb, 0, 0), 0);
    EXPECT_EQ(Blit(BLITTER_TEXTURE, a8, 0, 0, a8, 0, 0), 1);
    a8->drop();
    argb->drop();
    rgb->drop();
}

TEST(Image, BlendingBlitters)
{
    // Rectangle with half alpha on 32 bits: half-way, alpha 0.
    CImage* image = new CImage(ECF_A8R8G8B8, dim(2, 1));
    image->fill(SColor(0xFF000000));
    // The rectangle is clipped to the 2 x 1 image, so only the second pixel changes and the first
    // stays opaque black.
    image->drawRectangle(core::rect<s32>(1, 0, 5, 5), SColor(0x80FFFFFF));
    EXPECT_EQ(pixelColors(image), (std::vector<u32>{0xFF000000, 0x00808080}));
    image->drawRectangle(core::rect<s32>(0, 0, 1, 1), SColor(0xFF123456));
    EXPECT_EQ(image->getPixel(0, 0).color, 0xFF123456u);
    image->drop();

    // Alpha copy on 32 bits: transparent keeps, opaque replaces, between blends.
    CImage* source = imageOf(ECF_A8R8G8B8, 3, 1, le32({0x00FFFFFF, 0xFF0000FF, 0x80FFFFFF}));
    CImage* target = new CImage(ECF_A8R8G8B8, dim(3, 1));
    target->fill(SColor(0xFF000000));
    // White as the colour leaves the source pixels as they are, so this call shows the plain alpha
    // rules.
    source->copyToWithAlpha(target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 3, 1), SColor(0xFFFFFFFF));
    EXPECT_EQ(pixelColors(target), (std::vector<u32>{0xFF000000, 0xFF0000FF, 0x00808080}));
    // With a colour the picture is multiplied by it first.
    target->fill(SColor(0xFF000000));
    source->copyToWithAlpha(target, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 3, 1), SColor(0xFF808080));
    EXPECT_EQ(target->getPixel(0, 0).color, 0xFF000000u);
    // 127 * 255 / 256 is 126.5, cut to 126 = 0x7E. Multiplying has pushed the opaque pixel below
    // full alpha, so it is blended and its result alpha is 0 instead of 0xFF.
    EXPECT_EQ(target->getPixel(1, 0).color, 0x0000007Eu); // alpha 254, blue 127, blended by 255/256
    target->drop();
    source->drop();

    // 16 bits: an opaque source pixel replaces, a transparent one keeps the colour.
    CImage* s16 = imageOf(ECF_A1R5G5B5, 2, 1, le16({0xFC00, 0x0000}));
    CImage* t16 = imageOf(ECF_A1R5G5B5, 2, 1, le16({0x83E0, 0x83E0}));
    s16->copyToWithAlpha(t16, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 2, 1), SColor(0xFFFFFFFF));
    // The kept pixel still changes: its green bits stay, but its alpha bit is cleared, turning
    // 0x83E0 into 0x03E0.
    EXPECT_EQ(pixelBytes(t16), le16({0xFC00, 0x03E0}));
    t16->drop();
    s16->drop();
}

TEST(Image, CopyToScalingTakesNearestPixels)
{
    CImage* source = imageOf(ECF_A8R8G8B8, 2, 2, le32({1, 2, 3, 4}));
    CImage* big = new CImage(ECF_A8R8G8B8, dim(4, 4));
    source->copyToScaling(big);
    EXPECT_EQ(pixelColors(big), (std::vector<u32>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    CImage* small = new CImage(ECF_A8R8G8B8, dim(1, 1));
    big->copyToScaling(small);
    EXPECT_EQ(pixelColors(small), (std::vector<u32>{1}));

    // Scaling converts between any two formats of the converter.
    std::vector<u8> r565(3 * 2, 0xAA);
    CImage* colours = imageOf(ECF_A8R8G8B8, 2, 1, le32({0xFFFF0000, 0xFF0000FF}));
    // Target columns 0, 1 and 2 map to 0, 0.67 and 1.33 in the source, cut to 0, 0 and 1, hence
    // red, red, blue. The final 0 is the pitch and means tightly packed rows, 6 bytes here.
    colours->copyToScaling(r565.data(), 3, 1, ECF_R5G6B5, 0);
    EXPECT_EQ(r565, le16({0xF800, 0xF800, 0x001F}));

    // Same format and size into a wider pitch: rows copied, the rest cleared.
    std::vector<u8> padded(2 * 12, 0xAA);
    source->copyToScaling(padded.data(), 2, 2, ECF_A8R8G8B8, 12);
    std::vector<u8> expected = le32({1, 2, 0});
    const std::vector<u8> row2 = le32({3, 4, 0});
    expected.insert(expected.end(), row2.begin(), row2.end());
    EXPECT_EQ(padded, expected);

    // A8 scales too: its bytes are copied.
    CImage* a8 = imageOf(ECF_A8, 2, 1, {7, 9});
    std::vector<u8> a8Out(4, 0);
    a8->copyToScaling(a8Out.data(), 4, 1, ECF_A8, 0);
    EXPECT_EQ(a8Out, (std::vector<u8>{7, 7, 9, 9}));

    // Odd ratios stay inside the source.
    CImage* odd = new CImage(ECF_A8R8G8B8, dim(3, 3));
    odd->fill(SColor(0xFF00FF00));
    // The steps 3/7 and 3/11 are not whole numbers, so a rounding slip could read past the last
    // column or row and bring in something other than green.
    std::vector<u32> wide(7 * 11, 0);
    odd->copyToScaling(wide.data(), 7, 11, ECF_A8R8G8B8, 0);
    EXPECT_EQ(wide, std::vector<u32>(77, 0xFF00FF00));

    odd->drop();
    a8->drop();
    colours->drop();
    small->drop();
    big->drop();
    source->drop();
}

TEST(Image, BoxFilterAveragesBlocks)
{
    CImage* source = imageOf(ECF_A8R8G8B8, 2, 2, le32({0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}));
    CImage* target = new CImage(ECF_A8R8G8B8, dim(1, 1));
    source->copyToScalingBoxFilter(target, 0);
    // Two black and two white pixels average to 510 / 4 = 127.5 per colour channel, cut to 127 =
    // 0x7F.
    EXPECT_EQ(target->getPixel(0, 0).color, 0xFF7F7F7Fu);
    source->copyToScalingBoxFilter(target, 200);
    // The second argument is added to the average: 127 + 200 = 327, held at 255.
    EXPECT_EQ(target->getPixel(0, 0).color, 0xFFFFFFFFu);
    target->drop();
    source->drop();
}

TEST(Image, DrawLineClipsToTheImage)
{
    struct Case
    {
        s32 x0, y0, x1, y1;
        std::vector<u32> expected; // 1 where a pixel is drawn, 4 x 4
    };
    // The fourth line climbs one row over four columns, so it splits into two pixels on row 0 and
    // two on row 1. Equal end points still draw one pixel.
    const Case cases[] = {
        {-5, 2, 10, 2, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}},
        {-2, -2, 5, 5, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {1, 10, 1, -10, {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}},
        {0, 0, 3, 1, {1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-5, -1, 10, -1, std::vector<u32>(16, 0)},
        {4, 0, 9, 3, std::vector<u32>(16, 0)},
        {2, 2, 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (ECOLOR_FORMAT format : {ECF_A8R8G8B8, ECF_A1R5G5B5})
        for (const Case& c : cases)
        {
            CImage* image = new CImage(format, dim(4, 4));
            image->fill(SColor(0));
            image->drawLine(core::position2d<s32>(c.x0, c.y0), core::position2d<s32>(c.x1, c.y1), SColor(0xFFFFFFFF));
            // Both formats give back opaque white exactly, so one comparison works for the two of
            // them.
            std::vector<u32> drawn;
            for (u32 v : pixelColors(image))
                drawn.push_back(v == 0xFFFFFFFF ? 1 : 0);
            EXPECT_EQ(drawn, c.expected) << format << ": " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
            image->drop();
        }

    // Below full alpha the line blends; other formats are not drawn.
    CImage* blended = new CImage(ECF_A8R8G8B8, dim(1, 1));
    blended->fill(SColor(0xFF000000));
    blended->drawLine(core::position2d<s32>(0, 0), core::position2d<s32>(0, 0), SColor(0x80FFFFFF));
    EXPECT_EQ(blended->getPixel(0, 0).color, 0x00808080u);
    blended->drop();
    CImage* rgb = imageOf(ECF_R8G8B8, 1, 1, {1, 2, 3});
    rgb->drawLine(core::position2d<s32>(0, 0), core::position2d<s32>(0, 0), SColor(0xFFFFFFFF));
    EXPECT_EQ(pixelBytes(rgb), (std::vector<u8>{1, 2, 3}));
    rgb->drop();
}

TEST(Image, ForeignMemoryIsUsedInPlaceOrCopied)
{
    u8* block = new u8[4]{1, 2, 3, 4};
    // The first true makes the image use the block itself, the second makes it free the block when
    // dropped, so the test must not delete it.
    CImage* inPlace = new CImage(ECF_A8, dim(2, 2), block, true, true);
    EXPECT_EQ(inPlace->lock(), block);
    inPlace->drop(); // frees the block

    u8 local[4] = {5, 6, 7, 8};
    // Here the image gets its own copy, so the stack array stays with the test.
    CImage* copied = new CImage(ECF_A8, dim(2, 2), local, false, false);
    EXPECT_NE(copied->lock(), (void*)local);
    EXPECT_EQ(pixelBytes(copied), (std::vector<u8>{5, 6, 7, 8}));
    copied->drop();

    // Negative and oversized pictures become empty images.
    CImage* negative = new CImage(ECF_A8R8G8B8, dim(-4, 4));
    EXPECT_EQ(negative->getDimension(), dim(0, 0));
    EXPECT_EQ(negative->getImageDataSizeInBytes(), 0u);
    negative->drop();
    // 0x10000 * 0x10000 is 2^32 pixels, which wraps to 0 in 32 bits, so the size has to be
    // rejected before such a product is trusted. Pixel calls on the resulting empty image are out
    // of range and do nothing.
    CImage* huge = new CImage(ECF_A8R8G8B8, dim(0x10000, 0x10000));
    EXPECT_EQ(huge->getDimension(), dim(0, 0));
    huge->setPixel(0, 0, SColor(1));
    EXPECT_EQ(huge->getPixel(0, 0).color, 0u);
    huge->drop();
}
