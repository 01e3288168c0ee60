/*
 * Turns DDS files of DXT blocks into compressed images without decoding them. Loading reads the
 * header behind the 4-byte tag, picks the block format from its four-character code, then uses the
 * two static helpers to limit the mip-map count and total the bytes of the levels. That total must
 * fit in the file before a block is reserved, filled and passed to the new image.
 */
#include "CImageLoaderDDS.h"

#include "CCompressedImage.h"
#include "IReadFile.h"
#include "irrMemHint.h"
#include "os.h"

#include <cstring>
#include <new>

namespace irr
{
namespace video
{
namespace
{
const u32 DDSD_CAPS = 0x1;
const u32 DDSD_PIXELFORMAT = 0x1000;
const u32 DDSD_DEPTH = 0x800000;
const u32 DDPF_FOURCC = 0x4;
const long DataOffset = 128;

// Header words after "DDS ", by their byte offsets in the file.
u32 headerWord(const u8* header, u32 fileOffset)
{
    // The buffer starts after the 4-byte tag, so file offset 12 is header[8]. Joining the bytes by
    // hand gives the same value on any host byte order.
    const u8* p = header + (fileOffset - 4);
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}
} // namespace

bool CImageLoaderDDS::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".dds");
}

bool CImageLoaderDDS::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file)
        return false;
    u8 tag[4] = {0, 0, 0, 0};
    file->read(tag, sizeof(tag));
    return tag[0] == 'D' && tag[1] == 'D' && tag[2] == 'S';
}

// Adds up the levels, halving both sides each time. For 8 x 8 at 8 bytes a block and 4 levels,
// that is 4 blocks, then 1, 1 and 1: 32 + 8 + 8 + 8 = 56.
u64 CImageLoaderDDS::getImageSizeInBytes(const core::dimension2d<s32>& size, u32 bytesPerBlock, u32 mipMapCount)
{
    const u32 levels = mipMapCount ? mipMapCount : 1;
    s64 w = size.Width, h = size.Height;
    u64 total = 0;
    for (u32 level = 0; level < levels; ++level)
    {
        // Partial blocks are stored whole, so a side of 5 takes 2 blocks; a side halved down to 0
        // still takes one.
        const u64 bw = w ? u64((w + 3) / 4) : 1;
        const u64 bh = h ? u64((h + 3) / 4) : 1;
        total += u64(bytesPerBlock) * bw * bh;
        w /= 2;
        h /= 2;
    }
    return total;
}

// Follows the halvings of the longer side: 8, 4, 2, 1 gives 4 levels. A side of 0 gives 1.
u32 CImageLoaderDDS::getMaxMipMapCount(const core::dimension2d<s32>& size)
{
    u32 side = u32(size.Width > size.Height ? size.Width : size.Height);
    u32 levels = 1;
    while (side > 1)
    {
        side /= 2;
        ++levels;
    }
    return levels;
}

IImage* CImageLoaderDDS::loadImage(io::IReadFile* file) const
{
    if (!file)
        return 0;
    u8 header[124];
    if (!file->seek(4) || file->read(header, sizeof(header)) != s32(sizeof(header)))
        return 0;

    if (headerWord(header, 4) != 124)
        return 0;
    const u32 flags = headerWord(header, 8);
    if ((flags & (DDSD_CAPS | DDSD_PIXELFORMAT)) != (DDSD_CAPS | DDSD_PIXELFORMAT))
        return 0;
    // A depth is refused only when the flag marks it as present; a depth word without the flag is
    // ignored.
    if (headerWord(header, 24) && (flags & DDSD_DEPTH))
    {
        os::Printer::log("UNSUPORTED DDS FORMAT TEXTURE", ELL_ERROR);
        return 0;
    }
    if (!(headerWord(header, 80) & DDPF_FOURCC))
    {
        os::Printer::log("UNKNOWN DDS FORMAT TEXTURE", ELL_ERROR);
        return 0;
    }

    ECOLOR_FORMAT format;
    switch (headerWord(header, 84))
    {
    case MAKE_IRR_ID('D', 'X', 'T', '1'):
        format = ECF_DXT1;
        os::Printer::log("DDS : ECF_DXT1 format", ELL_INFORMATION);
        break;
    case MAKE_IRR_ID('D', 'X', 'T', '2'):
    case MAKE_IRR_ID('D', 'X', 'T', '3'):
        format = ECF_DXT3;
        os::Printer::log("DDS : ECF_DXT3 format", ELL_INFORMATION);
        break;
    case MAKE_IRR_ID('D', 'X', 'T', '4'):
    case MAKE_IRR_ID('D', 'X', 'T', '5'):
        format = ECF_DXT5;
        os::Printer::log("DDS : ECF_DXT5 format", ELL_INFORMATION);
        break;
    default:
        return 0;
    }

    // Sides that do not fit a signed size are refused.
    const u32 height = headerWord(header, 12);
    const u32 width = headerWord(header, 16);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return 0;
    const core::dimension2d<s32> size((s32)width, (s32)height);

    // No more levels than the size allows, so a wild count ends quickly.
    u32 mipMapCount = headerWord(header, 28);
    const u32 maxLevels = getMaxMipMapCount(size);
    if (mipMapCount > maxLevels)
        mipMapCount = maxLevels;

    // The data must be in the file, whole.
    const u64 dataSize = getImageSizeInBytes(size, CCompressedImage::getBytesPerBlockFromFormat(format), mipMapCount);
    const long fileSize = file->getSize();
    // The length is tested first, since a negative difference would turn into a huge unsigned one.
    // The last limit keeps the casts to u32 and s32 below exact.
    if (fileSize < DataOffset || dataSize > u64(fileSize - DataOffset) || dataSize > 0x7FFFFFFFu)
        return 0;

    // Handed over to the image, which frees a foreign block with delete[].
    u8* data = new (std::nothrow) u8[size_t(dataSize)];
    if (!data)
        return 0;
    // No seek is needed: the header read ended at byte 128, where the data starts.
    if (file->read(data, u32(dataSize)) != s32(dataSize))
    {
        delete[] data;
        return 0;
    }

    IImage* image = new (MEMHINT_NONE) CCompressedImage(format, size, data, u32(dataSize), mipMapCount, true, true);
    // Without an image nothing took over the block, so it is freed here.
    if (!image)
        delete[] data;
    return image;
}

IImageLoader* createImageLoaderDDS() { return new (MEMHINT_NONE) CImageLoaderDDS(); }

} // namespace video
} // namespace irr
