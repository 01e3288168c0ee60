#include "CImageLoaderTGA.h"
#include "IReadFile.h"
#include "ImageTestFiles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;
using formats::Bytes;
using formats::TgaFile;
using imagetest::logged;
using imagetest::memoryFile;
using imagetest::pixelBytes;

namespace
{
// Loads `bytes` as a file named `name`; null when the loader refuses it.
IImage* load(const Bytes& bytes, const char* name = "test.tga")
{
    return imagetest::loadWith(createImageLoaderTGA(), bytes, name);
}

TgaFile picture(u8 type, u16 w, u16 h, u8 depth, Bytes pixels, u8 descriptor = 0)
{
    TgaFile f;
    f.imageType = type;
    f.width = w;
    f.height = h;
    f.depth = depth;
    f.descriptor = descriptor;
    f.pixels = pixels;
    return f;
}
} // namespace

TEST(ImageLoaderTGA, DecodesTheDocumentedPictures)
{
    struct Case
    {
        const char* name;
        TgaFile file;
        ECOLOR_FORMAT format;
        Bytes expected;
    };
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TgaFile withExtras = picture(2, 1, 1, 24, {1, 2, 3});
    withExtras.idField = Bytes(5, 0xEE);
    withExtras.colourMapType = 1;
    withExtras.colourMapLength = 256;
    withExtras.colourMapEntryBits = 24;
    withExtras.colourMap = Bytes(768, 0xCC);
    // Image memory order: 24-bit pixels R, G, B (the file's B, G, R turned
    // round); 32-bit pixels are ECF_A8R8G8B8 words, which the file's B, G, R, A
    // bytes already are.
    const Case cases[] = {
        {"24-bit bottom-up rows are reversed", picture(2, 2, 2, 24, rows), ECF_R8G8B8,
         {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {"24-bit top-down rows keep their order", picture(2, 2, 2, 24, rows, 0x20), ECF_R8G8B8,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"32-bit bytes as in the file", picture(2, 1, 1, 32, {10, 20, 30, 40}), ECF_A8R8G8B8, {10, 20, 30, 40}},
        {"16-bit words unchanged", picture(2, 1, 1, 16, {0x00, 0x7C}), ECF_A1R5G5B5, {0x00, 0x7C}},
        {"run packet", picture(10, 2, 1, 24, {0x81, 1, 2, 3}), ECF_R8G8B8, {3, 2, 1, 3, 2, 1}},
        {"raw packet", picture(10, 2, 1, 24, {0x01, 1, 2, 3, 4, 5, 6}), ECF_R8G8B8, {3, 2, 1, 6, 5, 4}},
        {"packets cross rows", picture(10, 1, 3, 16, {0x82, 0x11, 0x22}, 0x20), ECF_A1R5G5B5,
         {0x11, 0x22, 0x11, 0x22, 0x11, 0x22}},
        {"id field and colour map skipped", withExtras, ECF_R8G8B8, {3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        IImage* image = load(formats::writeTga(c.file));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->getColorFormat(), c.format) << c.name;
        EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(c.file.width, c.file.height)) << c.name;
        EXPECT_EQ(pixelBytes(image), c.expected) << c.name;
        image->drop();
    }
}

// getPixel reads a loaded pixel as the colour the file holds, in every depth.
// Uncompressed pixels are read straight into the image and put in order
// there, with no picture-sized block besides the image's own: the read of
// the pixels lands in the image's block, and the rows and bytes come out as
// for any other load.
TEST(ImageLoaderTGA, RawPixelsAreReadStraightIntoTheImage)
{
    //! A memory file that notes where each read went and how much it asked.
    struct RecordingFile : io::IReadFile
    {
        explicit RecordingFile(io::IReadFile* inner) : Inner(inner) {}
        ~RecordingFile() override { Inner->drop(); }
        int read(void* buffer, unsigned int size) override
        {
            Reads.push_back({buffer, size});
            return Inner->read(buffer, size);
        }
        bool seek(long pos, bool relative) override { return Inner->seek(pos, relative); }
        long getSize() const override { return Inner->getSize(); }
        long getPos() const override { return Inner->getPos(); }
        const char* getFileName() const override { return Inner->getFileName(); }
        io::IReadFile* Inner;
        std::vector<std::pair<void*, unsigned int>> Reads;
    };
    struct Case
    {
        const char* name;
        TgaFile file;
        Bytes expected;
    };
    const Bytes rows24 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const Bytes rows32 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Case cases[] = {
        {"24-bit bottom-up", picture(2, 2, 3, 24, rows24),
         {15, 14, 13, 18, 17, 16, 9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {"32-bit bottom-up", picture(2, 2, 2, 32, rows32), {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"16-bit top-down", picture(2, 3, 1, 16, {1, 2, 3, 4, 5, 6}, 0x20), {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingFile* file = new RecordingFile(memoryFile(formats::writeTga(c.file), "raw.tga"));
        IImageLoader* loader = createImageLoaderTGA();
        IImage* image = loader->loadImage(file);
        loader->drop();
        ASSERT_TRUE(image);
        ASSERT_FALSE(file->Reads.empty());
        EXPECT_EQ(file->Reads.back().first, image->lock());
        EXPECT_EQ(file->Reads.back().second, image->getImageDataSizeInBytes());
        image->unlock();
        EXPECT_EQ(pixelBytes(image), c.expected);
        image->drop();
        file->drop();
    }
}

TEST(ImageLoaderTGA, PixelsReadBackAsTheFileColour)
{
    struct Case
    {
        u8 depth;
        Bytes pixel; // file order
        u32 colour;
    };
    const Case cases[] = {
        {24, {20, 60, 200}, 0xFFC83C14},
        {32, {20, 60, 200, 128}, 0x80C83C14},
        {16, {0x00, 0x7C}, 0x00FF0000}, // red, alpha bit clear
        {16, {0x1F, 0x80}, 0xFF0000FF}, // blue, alpha bit set
    };
    for (const Case& c : cases)
    {
        IImage* image = load(formats::writeTga(picture(10, 1, 1, c.depth, [&] {
            Bytes packet{0x00};
            packet.insert(packet.end(), c.pixel.begin(), c.pixel.end());
            return packet;
        }())));
        ASSERT_TRUE(image) << int(c.depth);
        EXPECT_EQ(image->getPixel(0, 0).color, c.colour) << int(c.depth);
        image->drop();
    }
}

TEST(ImageLoaderTGA, RefusesOtherTypesAndDepths)
{
    struct Case
    {
        u8 type, depth;
        const char* message;
    };
    const Case cases[] = {
        {1, 24, "Unsupported TGA file type: bad.tga"},
        {3, 24, "Unsupported TGA file type: bad.tga"},
        {9, 24, "Unsupported TGA file type: bad.tga"},
        {2, 8, "Unsupported TGA format: bad.tga"},
        {10, 15, "Unsupported TGA format: bad.tga"},
    };
    for (const Case& c : cases)
    {
        capturedLog().clear();
        EXPECT_FALSE(load(formats::writeTga(picture(c.type, 1, 1, c.depth, Bytes(4, 0))), "bad.tga"))
            << int(c.type) << "/" << int(c.depth);
        EXPECT_TRUE(logged(c.message, ELL_ERROR)) << c.message;
        EXPECT_EQ(capturedLog().size(), 1u);
    }
}

TEST(ImageLoaderTGA, RecognisesNamesAndFooters)
{
    IImageLoader* loader = createImageLoaderTGA();
    struct NameCase
    {
        const char* name;
        bool accepted;
    };
    const NameCase names[] = {{"a.tga", true}, {"A.TGA", true}, {"x.tga.bak", true},
                              {"a.Tga", false}, {"a.png", false}, {"tga", false}};
    for (const NameCase& n : names)
        EXPECT_EQ(loader->isALoadableFileExtension(n.name), n.accepted) << n.name;
    EXPECT_FALSE(loader->isALoadableFileExtension(0));

    TgaFile withFooter = picture(2, 1, 1, 24, {1, 2, 3});
    withFooter.footer = true;
    Bytes footer = formats::writeTga(withFooter);
    Bytes broken = footer;
    broken.back() = 'X'; // the terminating 0 is part of the signature
    struct ContentCase
    {
        const char* what;
        Bytes bytes;
        bool accepted;
    };
    const ContentCase contents[] = {
        {"footer", footer, true},
        {"no footer", formats::writeTga(picture(2, 1, 1, 24, {1, 2, 3})), false},
        {"footer without its 0", broken, false},
        {"25 bytes", Bytes(footer.end() - 25, footer.end()), false},
        {"26 bytes of footer", Bytes(footer.end() - 26, footer.end()), true},
    };
    for (const ContentCase& c : contents)
    {
        io::IReadFile* file = memoryFile(c.bytes, "noname");
        EXPECT_EQ(loader->isALoadableFileFormat(file), c.accepted) << c.what;
        file->drop();
    }
    EXPECT_FALSE(loader->isALoadableFileFormat(0));
    loader->drop();
}

TEST(ImageLoaderTGA, HostileFilesStayInsideTheirBlocks)
{
    // A run of 128 pixels and a raw packet of 128 pixels for a 2 x 1 picture.
    Bytes longRun = {0xFF, 1, 2, 3};
    IImage* run = load(formats::writeTga(picture(10, 2, 1, 24, longRun)));
    ASSERT_TRUE(run);
    EXPECT_EQ(pixelBytes(run), (Bytes{3, 2, 1, 3, 2, 1}));
    run->drop();

    Bytes longRaw = {0x7F};
    for (int i = 0; i < 128 * 3; ++i)
        longRaw.push_back(u8(i));
    IImage* raw = load(formats::writeTga(picture(10, 2, 1, 24, longRaw)));
    ASSERT_TRUE(raw);
    EXPECT_EQ(pixelBytes(raw), (Bytes{2, 1, 0, 5, 4, 3}));
    raw->drop();

    // Short uncompressed pixel data is refused: every pixel must be there
    // (a 16 MiB picture in a small file is not allocated). Exactly enough
    // loads. Short run-length data: what the file does not supply is 0.
    EXPECT_FALSE(load(formats::writeTga(picture(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7}, 0x20))));
    EXPECT_FALSE(load(formats::writeTga(picture(2, 2048, 2048, 32, Bytes(4096, 1)))));
    IImage* wholePlain = load(formats::writeTga(picture(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8}, 0x20)));
    ASSERT_TRUE(wholePlain);
    EXPECT_EQ(pixelBytes(wholePlain), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    wholePlain->drop();
    IImage* shortRle = load(formats::writeTga(picture(10, 3, 1, 16, {0x01, 9, 9})));
    ASSERT_TRUE(shortRle);
    EXPECT_EQ(pixelBytes(shortRle), (Bytes{9, 9, 0, 0, 0, 0}));
    shortRle->drop();

    // Sizes beyond what an image holds or the file could encode, and headers
    // cut short.
    EXPECT_FALSE(load(formats::writeTga(picture(2, 1000, 1000, 32, Bytes(100, 1)))));
    EXPECT_FALSE(load(formats::writeTga(picture(10, 1000, 1000, 32, {0xFF, 1, 2, 3, 4}))));
    EXPECT_FALSE(load(formats::writeTga(picture(2, 0xFFFF, 0xFFFF, 32, {}))));
    EXPECT_FALSE(load(formats::writeTga(picture(10, 0xFFFF, 0xFFFF, 32, {0xFF, 1, 2, 3, 4}))));
    const Bytes header = formats::writeTga(picture(2, 1, 1, 24, {}));
    EXPECT_FALSE(load(Bytes(header.begin(), header.begin() + 17)));
    EXPECT_FALSE(load(Bytes()));
    TgaFile lyingId = picture(2, 1, 1, 24, {});
    lyingId.idField = Bytes(3, 0);
    Bytes cutId = formats::writeTga(lyingId);
    cutId.resize(19);
    EXPECT_FALSE(load(cutId));
}

TEST(ImageLoaderTGA, RunLengthStreamsRoundTrip)
{
    // Runs, raw stretches and packets longer than 128 pixels.
    Bytes pixels;
    for (int i = 0; i < 300; ++i)
    {
        const u8 v = i < 200 ? 7 : u8(i);
        pixels.insert(pixels.end(), {v, u8(v + 1), u8(v + 2), 0xFF});
    }
    TgaFile f = picture(10, 30, 10, 32, formats::encodeTgaRle(pixels.data(), 300, 4), 0x20);
    IImage* image = load(formats::writeTga(f));
    ASSERT_TRUE(image);
    // The file's B, G, R, A bytes are the image's ECF_A8R8G8B8 words.
    EXPECT_EQ(pixelBytes(image), pixels);
    image->drop();
}

// Rows longer than the loader handles at once, and 24-bit rows whose pixel
// count is no multiple of four: every byte lands where the file's order puts
// it (rows reversed for a bottom-up file, R and B of each 24-bit pixel
// exchanged).
TEST(ImageLoaderTGA, LongAndOddRowsKeepEveryByte)
{
    struct Case
    {
        u16 width, height;
        u8 depth, descriptor;
    };
    // 24-bit pictures of 15, 16, 17, 32 and 35 pixels: just below, at and
    // past the groups of 16 pixels the exchange takes at a time.
    const Case cases[] = {{7, 3, 24, 0},   {5, 4, 24, 0x20},  {301, 5, 32, 0}, {700, 3, 24, 0}, {999, 2, 16, 0},
                          {15, 1, 24, 0x20}, {16, 1, 24, 0x20}, {17, 1, 24, 0},  {32, 1, 24, 0x20}, {35, 1, 24, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << int(c.depth));
        const size_t bpp = c.depth / 8, rowBytes = c.width * bpp;
        Bytes pixels(rowBytes * c.height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = u8(i * 7 + i / 251);
        Bytes expected(pixels.size());
        for (size_t r = 0; r < c.height; ++r)
        {
            const size_t from = (c.descriptor & 0x20 ? r : c.height - 1 - r) * rowBytes;
            for (size_t b = 0; b < rowBytes; ++b)
            {
                const size_t inPixel = b % bpp;
                const size_t source = bpp == 3 && inPixel != 1 ? b - inPixel + (2 - inPixel) : b;
                expected[r * rowBytes + b] = pixels[from + source];
            }
        }
        for (u8 type : {u8(2), u8(10)})
        {
            const Bytes stored =
                type == 2 ? pixels : formats::encodeTgaRle(pixels.data(), size_t(c.width) * c.height, unsigned(bpp));
            IImage* image = load(formats::writeTga(picture(type, c.width, c.height, c.depth, stored, c.descriptor)));
            ASSERT_TRUE(image) << int(type);
            EXPECT_EQ(pixelBytes(image), expected) << int(type);
            image->drop();
        }
    }
}
