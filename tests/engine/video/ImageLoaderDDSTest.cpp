/*
 * Checks that the DDS loader takes block-compressed data over unchanged, with the right format,
 * size and level count, and that it refuses files it cannot represent. The dds helper describes a
 * file with recognisable data, a test may then spoil single header fields, and writeDds makes the
 * bytes that load hands to the loader. The last test leaves the loader aside and builds
 * CCompressedImage objects directly, to show that pixel operations have no effect on compressed
 * blocks.
 */
#include "CCompressedImage.h"
#include "CImage.h"
#include "CImageLoaderDDS.h"
#include "IReadFile.h"
#include "ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using namespace irr::video;
using formats::Bytes;
using formats::DdsFile;
using imagetest::memoryFile;
using imagetest::pixelBytes;

namespace
{
IImage* load(const Bytes& bytes, const char* name = "test.dds")
{
    return imagetest::loadWith(createImageLoaderDDS(), bytes, name);
}

// A DDS file of the given code and size whose data is numbered bytes.
DdsFile dds(const char* code, u32 w, u32 h, u32 mips, u64 dataBytes)
{
    DdsFile f;
    // Exactly four characters are copied; the code in the file has no terminating 0.
    std::memcpy(f.fourCC, code, 4);
    f.width = w;
    f.height = h;
    f.mipMapCount = mips;
    // The caller chooses the data size freely, so it can also be too small for the picture. Steps
    // of 7 wrap at 256 and repeat only after 256 bytes, so lost or shifted bytes show in a
    // comparison.
    for (u64 i = 0; i < dataBytes; ++i)
        f.data.push_back(u8(i * 7));
    return f;
}
} // namespace

TEST(ImageLoaderDDS, DataSizeCountsEveryLevel)
{
    struct Case
    {
        const char* code;
        u32 w, h, mips, dataSize;
        ECOLOR_FORMAT format;
    };
    // Sizes count whole 4 x 4 blocks, of 8 bytes for DXT1 and 16 for the others. 64 x 64 with 7
    // levels is 2048 + 512 + 128 + 32 + 8 + 8 + 8 = 2744, as a level below 4 x 4 still takes a
    // block. A 5 x 9 picture rounds up to 2 x 3 blocks. DXT2 is reported as DXT3 and DXT4 as DXT5.
    const Case cases[] = {
        {"DXT1", 64, 64, 7, 2744, ECF_DXT1}, {"DXT1", 64, 64, 0, 2048, ECF_DXT1},
        {"DXT1", 64, 64, 1, 2048, ECF_DXT1}, {"DXT5", 4, 4, 3, 48, ECF_DXT5},
        {"DXT2", 8, 4, 1, 32, ECF_DXT3},     {"DXT3", 2, 2, 1, 16, ECF_DXT3},
        {"DXT4", 4, 4, 1, 16, ECF_DXT5},     {"DXT1", 5, 9, 1, 8 * 2 * 3, ECF_DXT1},
    };
    for (const Case& c : cases)
    {
        const DdsFile file = dds(c.code, c.w, c.h, c.mips, c.dataSize);
        CCompressedImage* image = static_cast<CCompressedImage*>(load(formats::writeDds(file)));
        ASSERT_TRUE(image) << c.code << " " << c.w;
        EXPECT_EQ(image->getColorFormat(), c.format);
        EXPECT_EQ(image->getImageDataSizeInBytes(), c.dataSize);
        EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(s32(c.w), s32(c.h)));
        // A count of 0 is reported as 0, although the data size then covers one level.
        EXPECT_EQ(image->getMipMapCount(), c.mips);
        EXPECT_EQ(image->getBytesPerBlock(), c.format == ECF_DXT1 ? 8u : 16u);
        EXPECT_EQ(image->getPitch(), image->getBytesPerBlock() * (c.w / 4));
        EXPECT_EQ(pixelBytes(image), file.data) << "data is taken unchanged";
        const std::string message = std::string("DDS : ECF_DXT") + (c.format == ECF_DXT1 ? "1" : c.format == ECF_DXT3 ? "3" : "5") + " format";
        EXPECT_TRUE(imagetest::logged(message, ELL_INFORMATION)) << message;
        image->drop();
    }
    EXPECT_EQ(CImageLoaderDDS::getImageSizeInBytes(core::dimension2d<s32>(64, 64), 8, 7), 2744u);
    // The function itself sets no cap on levels: an eighth adds another 8-byte block to the 2744.
    EXPECT_EQ(CImageLoaderDDS::getImageSizeInBytes(core::dimension2d<s32>(64, 64), 8, 8), 2752u);
}

TEST(ImageLoaderDDS, RefusesWhatItCannotCarry)
{
    struct Case
    {
        const char* what;
        DdsFile file;
    };
    // The spoiled files start as a 4 x 4 DXT1 picture, one block of 8 bytes, which would load as
    // it stands; so the refusal comes from the fields changed afterwards.
    DdsFile uncompressed = dds("DXT1", 4, 4, 1, 8);
    uncompressed.pixelFormatFlags = 0x40;
    DdsFile volume = dds("DXT1", 4, 4, 1, 8);
    volume.depth = 4;
    volume.flags |= 0x800000;
    DdsFile badHeader = dds("DXT1", 4, 4, 1, 8);
    badHeader.headerSize = 123;
    DdsFile noCaps = dds("DXT1", 4, 4, 1, 8);
    // Assigned, not ORed, so that the other required flag bits disappear.
    noCaps.flags = 0x1000;
    DdsFile noPixelFormat = dds("DXT1", 4, 4, 1, 8);
    noPixelFormat.flags = 0x1;
    // 2743 is one byte short of the 2744 that seven levels need. A width of 0x80000000 turns
    // negative as a signed 32-bit number, and the huge size must be refused although its byte
    // count does not fit in 32 bits.
    const Case cases[] = {
        {"uncompressed", uncompressed},
        {"volume", volume},
        {"header size", badHeader},
        {"flags without caps", noCaps},
        {"flags without pixel format", noPixelFormat},
        {"unknown code", dds("ATI2", 4, 4, 1, 16)},
        {"truncated data", dds("DXT1", 64, 64, 7, 2743)},
        {"negative width", dds("DXT1", 0x80000000u, 4, 1, 64)},
        {"huge size", dds("DXT5", 0x7FFFFFFF, 0x7FFFFFFF, 1, 64)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(load(formats::writeDds(c.file))) << c.what;
    // Checked after the loop, because the message may come from whichever case triggers it.
    EXPECT_TRUE(imagetest::logged("UNSUPORTED DDS FORMAT TEXTURE", ELL_ERROR));
    EXPECT_TRUE(imagetest::logged("UNKNOWN DDS FORMAT TEXTURE", ELL_ERROR));

    // A volume flag without depth is a plain texture.
    DdsFile flatVolume = dds("DXT1", 4, 4, 1, 8);
    flatVolume.flags |= 0x800000;
    IImage* flat = load(formats::writeDds(flatVolume));
    EXPECT_TRUE(flat);
    if (flat)
        flat->drop();

    const Bytes whole = formats::writeDds(dds("DXT1", 4, 4, 1, 8));
    // 100 bytes end inside the header, which takes 128 with the four identifying bytes.
    EXPECT_FALSE(load(Bytes(whole.begin(), whole.begin() + 100)));
    EXPECT_FALSE(load(Bytes()));
}

TEST(ImageLoaderDDS, MipCountIsCappedAtTheLevelsTheSizeAllows)
{
    // 4 x 4 has three levels (4, 2, 1): a wild count ends there.
    CCompressedImage* image = static_cast<CCompressedImage*>(load(formats::writeDds(dds("DXT1", 4, 4, 0xFFFFFFFF, 24))));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getMipMapCount(), 3u);
    // Three levels of one 8-byte block each, exactly the data supplied.
    EXPECT_EQ(image->getImageDataSizeInBytes(), 24u);
    image->drop();
    // Capping the count does not excuse missing data: the first level alone needs 1024 x 1024
    // blocks of 8 bytes, and the file has 64 bytes.
    EXPECT_FALSE(load(formats::writeDds(dds("DXT1", 4096, 4096, 0xFFFFFFFF, 64))));
}

TEST(ImageLoaderDDS, RecognisesNamesAndContent)
{
    IImageLoader* loader = createImageLoaderDDS();
    EXPECT_TRUE(loader->isALoadableFileExtension("tex.dds"));
    // Here .dds may stand anywhere in the name, but only in lower case.
    EXPECT_TRUE(loader->isALoadableFileExtension("tex.dds.old"));
    EXPECT_FALSE(loader->isALoadableFileExtension("tex.DDS"));
    EXPECT_FALSE(loader->isALoadableFileExtension(0));
    struct Case
    {
        Bytes bytes;
        bool accepted;
    };
    // Three bytes decide: DDS is enough without a fourth, whatever follows is ignored, and lower
    // case does not match.
    const Case cases[] = {
        {{'D', 'D', 'S', ' '}, true}, {{'D', 'D', 'S', 'x', 0}, true}, {{'D', 'D', 'S'}, true},
        {{'D', 'D'}, false},          {{'d', 'd', 's', ' '}, false},
    };
    for (const Case& c : cases)
    {
        io::IReadFile* file = memoryFile(c.bytes, "x");
        EXPECT_EQ(loader->isALoadableFileFormat(file), c.accepted);
        file->drop();
    }
    EXPECT_FALSE(loader->isALoadableFileFormat(0));
    loader->drop();
}

TEST(CompressedImage, RefusesPixelOperationsAndCopies)
{
    u8 blocks[16];
    for (int i = 0; i < 16; ++i)
        blocks[i] = u8(i);
    // 2 x 2 pixels still occupy one whole 16-byte DXT3 block.
    CCompressedImage* image =
        new CCompressedImage(ECF_DXT3, core::dimension2d<s32>(2, 2), blocks, 16, 1, false, false);
    // The image holds a copy of its own, so the array on the stack is not what lock returns.
    EXPECT_NE(image->lock(), (void*)blocks);
    EXPECT_EQ(image->getPitch(), 0u);
    EXPECT_EQ(image->getBitsPerPixel(), 0u);
    EXPECT_EQ(image->getImageDataSizeInPixels(), 4u);
    EXPECT_EQ(image->getPixel(0, 0).color, 0u);
    image->setPixel(0, 0, SColor(0xFFFFFFFF));
    image->fill(SColor(0xFFFFFFFF));
    // Neither setPixel nor fill may have touched the blocks.
    EXPECT_EQ(pixelBytes(image), Bytes(blocks, blocks + 16));

    CImage* target = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
    // A known colour in the target makes an unwanted copy visible: both copy calls must leave it
    // as it is.
    target->fill(SColor(0x11223344));
    image->copyTo(target);
    image->copyToScaling(target);
    EXPECT_EQ(target->getPixel(1, 1).color, 0x11223344u);
    target->drop();

    CCompressedImage* copy = new CCompressedImage(image);
    // The copy has a separate block of memory with equal bytes, so each image can be dropped on
    // its own.
    EXPECT_NE(copy->lock(), image->lock());
    EXPECT_EQ(pixelBytes(copy), pixelBytes(image));
    EXPECT_EQ(copy->getColorFormat(), ECF_DXT3);
    EXPECT_EQ(copy->getBytesPerBlock(), 16u);
    copy->drop();
    image->drop();

    // The cast gives the null a type and so picks the copying constructor. A null source yields an
    // image of size 0 x 0 without data.
    CCompressedImage* empty = new CCompressedImage((CCompressedImage*)0);
    EXPECT_EQ(empty->lock(), (void*)0);
    EXPECT_EQ(empty->getDimension(), core::dimension2d<s32>(0, 0));
    empty->drop();

    const ECOLOR_FORMAT formats[] = {ECF_DXT1, ECOLOR_FORMAT(6), ECF_DXT3, ECF_DXT5, ECF_A8R8G8B8};
    // Matches formats entry by entry; a format without a block size here answers 0.
    const u32 bytes[] = {8, 0, 16, 16, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CCompressedImage::getBytesPerBlockFromFormat(formats[i]), bytes[i]);
}
