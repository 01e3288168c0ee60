/*
 * Checks that the BMP loader turns palette and 24-bit files into the same ECF_R8G8B8 picture
 * whichever way up the rows are stored, and that it refuses damaged files with a null image. The
 * files are built in memory: a BmpFile description is filled in, writeBmp turns it into bytes, and
 * load runs the loader on them. One small set of palette indices serves nearly all tests, so the
 * expected colours can be followed by hand from the palette.
 */
#include "CImageLoaderBMP.h"
#include "CNullDriver.h"
#include "IReadFile.h"
#include "ImageTestFiles.h"
#include "irrMemHint.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;
using formats::BmpFile;
using formats::Bytes;
using imagetest::memoryFile;
using imagetest::pixelColors;

namespace
{
// Returns null when the loader refuses the bytes; otherwise the caller must drop the image.
IImage* load(const Bytes& bytes, const char* name = "test.bmp")
{
    return imagetest::loadWith(createImageLoaderBMP(), bytes, name);
}

// Red, green, blue, white, and a colour whose red and blue differ.
const std::vector<u32> Colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};

//! A 3 x 2 picture of palette indices (top row first) in the given depth;
//! rows stored bottom first unless topDown.
BmpFile palettePicture(u16 bits, bool topDown, const u8 indices[2][3])
{
    BmpFile f;
    f.width = 3;
    f.height = topDown ? -2 : 2;
    f.bitsPerPixel = bits;
    f.palette = Colours;
    const u32 rowBytes = formats::bmpRowBytes(3, bits);
    for (int r = 0; r < 2; ++r)
    {
        // The picture row that goes into stored row r. Bottom first, stored row 0 takes picture
        // row 1 and stored row 1 takes picture row 0.
        const int y = topDown ? r : 1 - r;
        // The row must start as zeros because the 4-bit branch ORs two indices into one byte, the
        // left pixel in the high half: indices 0, 1, 2 become 0x01, 0x20. Bytes past the last
        // pixel stay 0 as padding.
        Bytes row(rowBytes, 0);
        for (int x = 0; x < 3; ++x)
            if (bits == 8)
                row[x] = indices[y][x];
            else
                row[x / 2] |= u8(x & 1 ? indices[y][x] : indices[y][x] << 4);
        f.pixels.insert(f.pixels.end(), row.begin(), row.end());
    }
    return f;
}
} // namespace

TEST(ImageLoaderBMP, PaletteAndTrueColourPicturesEitherWayUp)
{
    const u8 indices[2][3] = {{0, 1, 2}, {4, 3, 0}};
    // The palette looked up by index, with alpha 0xFF added: the second row 4, 3, 0 gives
    // 0x123456, white and red.
    const std::vector<u32> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF, 0xFFFF0000};
    for (u16 bits : {4, 8})
        for (bool topDown : {false, true})
        {
            IImage* image = load(formats::writeBmp(palettePicture(bits, topDown, indices)));
            ASSERT_NE(nullptr, image) << bits << topDown;
            EXPECT_EQ(ECF_R8G8B8, image->getColorFormat());
            EXPECT_EQ(core::dimension2d<s32>(3, 2), image->getDimension());
            EXPECT_EQ(expected, pixelColors(image)) << bits << " bits, top down " << topDown;
            image->drop();
        }

    for (bool topDown : {false, true})
    {
        BmpFile f;
        f.width = 3;
        f.height = topDown ? -2 : 2;
        // Three pixels take 9 bytes, and the three zeros fill the row up to 12, since BMP rows end
        // on a multiple of 4 bytes. A loader that skipped no padding would shift the second row.
        const Bytes top = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0}; // blue-green-red bytes
        const Bytes bottom = {0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0, 0, 0};
        f.pixels = topDown ? top : bottom;
        const Bytes& second = topDown ? bottom : top;
        f.pixels.insert(f.pixels.end(), second.begin(), second.end());
        IImage* image = load(formats::writeBmp(f));
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(expected, pixelColors(image)) << "24 bits, top down " << topDown;
        image->drop();
    }
}

TEST(ImageLoaderBMP, KnownByExtensionAndByContent)
{
    CImageLoaderBMP loader;
    EXPECT_TRUE(loader.isALoadableFileExtension("font.bmp"));
    EXPECT_TRUE(loader.isALoadableFileExtension("FONT.BMP"));
    // The extension has to end the name, in either case of letters; .bmp in the middle is not
    // enough.
    EXPECT_FALSE(loader.isALoadableFileExtension("font.bmp.tga"));
    EXPECT_FALSE(loader.isALoadableFileExtension("#DefaultFont"));
    EXPECT_FALSE(loader.isALoadableFileExtension(0));

    const u8 indices[2][3] = {{0, 1, 2}, {4, 3, 0}};
    // The name has no extension, so only the content can identify the file.
    io::IReadFile* file = memoryFile(formats::writeBmp(palettePicture(8, false, indices)), "#DefaultFont");
    EXPECT_TRUE(loader.isALoadableFileFormat(file));
    file->drop();
    io::IReadFile* other = memoryFile(Bytes{'B', 'A', 0, 0}, "x");
    EXPECT_FALSE(loader.isALoadableFileFormat(other));
    other->drop();

    // The driver finds it first by content when the name says nothing.
    CNullDriver* driver = new (MEMHINT_NONE) CNullDriver(0, core::dimension2d<s32>(8, 8));
    io::IReadFile* named = memoryFile(formats::writeBmp(palettePicture(4, true, indices)), "#DefaultFont");
    IImage* image = driver->createImageFromFile(named);
    ASSERT_NE(nullptr, image);
    // Column 0 of the second row holds index 4, the colour whose red and blue differ, so swapped
    // channels would show here.
    EXPECT_EQ(0xFF123456u, image->getPixel(0, 1).color);
    image->drop();
    named->drop();
    driver->drop();
}

TEST(ImageLoaderBMP, DamagedFilesAreRefused)
{
    const u8 indices[2][3] = {{0, 1, 2}, {4, 3, 0}};
    const Bytes good = formats::writeBmp(palettePicture(8, false, indices));
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // Damages the description before it is written. The BmpFile comes by value, so base stays
    // intact for the next case, and the change functions must capture nothing to convert to a
    // plain function pointer.
    auto with = [](BmpFile f, void (*change)(BmpFile&)) {
        change(f);
        return formats::writeBmp(f);
    };
    const BmpFile base = palettePicture(8, false, indices);
    // Overwrites bytes of a copy of the finished file. It never lengthens the file, so the patch
    // must fit within good.
    auto patched = [&](size_t at, std::vector<u8> bytes) {
        Bytes b = good;
        for (size_t i = 0; i < bytes.size(); ++i)
            b[at + i] = bytes[i];
        return b;
    };
    // Offset 14 is where the info header begins with its own size, stored low byte first. A height
    // of INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated as other
    // top-down heights are. A height of 3 asks for one row more than the two stored.
    const Case cases[] = {
        {"empty", Bytes()},
        {"header cut", Bytes(good.begin(), good.begin() + 30)},
        {"pixels cut", Bytes(good.begin(), good.end() - 1)},
        {"not BM", patched(0, {'M', 'B'})},
        {"run-length 8", with(base, [](BmpFile& f) { f.compression = 1; })},
        {"bit fields", with(base, [](BmpFile& f) { f.compression = 3; })},
        {"1 bit", with(base, [](BmpFile& f) { f.bitsPerPixel = 1; })},
        {"32 bits", with(base, [](BmpFile& f) { f.bitsPerPixel = 32; })},
        {"zero width", with(base, [](BmpFile& f) { f.width = 0; })},
        {"negative width", with(base, [](BmpFile& f) { f.width = -3; })},
        {"zero height", with(base, [](BmpFile& f) { f.height = 0; })},
        {"most negative height", with(base, [](BmpFile& f) { f.height = INT32_MIN; })},
        {"huge", with(base, [](BmpFile& f) { f.width = 0x7FFFFFFF; f.height = 0x7FFFFFFF; })},
        {"taller than the file", with(base, [](BmpFile& f) { f.height = 3; })},
        {"pixel offset past the end", with(base, [](BmpFile& f) { f.pixelOffset = 0xFFFFFFF0; })},
        {"small info header", patched(14, {12, 0, 0, 0})},
        {"palette past the end", patched(14, {0xF0, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases)
    {
        IImage* image = load(c.bytes);
        EXPECT_EQ(nullptr, image) << c.name;
        // Reached with an image only when the expectation failed; dropping it keeps that failure
        // from leaking too.
        if (image)
            image->drop();
    }

    // Indices past a short palette read as black.
    BmpFile shortPalette = base;
    // Only red and green remain, so indices 2, 3 and 4 have no entry: the rows 0, 1, 2 and 4, 3, 0
    // become red, green, black and black, black, red.
    shortPalette.palette.resize(2);
    IImage* image = load(formats::writeBmp(shortPalette));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ((std::vector<u32>{0xFFFF0000, 0xFF00FF00, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFF0000}),
              pixelColors(image));
    image->drop();
}
