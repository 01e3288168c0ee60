/*
 * Recognises uncompressed Windows bitmaps and decodes them into new images. Loading reads the
 * fixed headers once, checks format and size, collects a palette for 4- and 8-bit pictures, then
 * reads the pixel block whole and writes it out through setPixel. Sizes taken from the file are
 * compared with the file's length before memory is reserved for them. A refused file is logged and
 * gives null.
 */
#include "CImageLoaderBMP.h"

#include "CImage.h"
#include "IReadFile.h"
#include "irrLittleEndian.h"
#include "irrMemHint.h"
#include "os.h"

#include <cstring>
#include <vector>

namespace irr
{
namespace video
{
namespace
{
const u32 FileHeaderSize = 14;
const u32 MinInfoHeaderSize = 40;
// No picture larger than an image holds (4 bytes a pixel at most).
const u64 MaxPixels = 0x7FFFFFFFu / 4;

// Logs the reason with the file's name. Callers discard the result: most use the comma operator to
// log and return null in one statement.
bool refuse(io::IReadFile* file, const c8* why)
{
    os::Printer::log(why, file->getFileName(), ELL_ERROR);
    return false;
}
} // namespace

bool CImageLoaderBMP::isALoadableFileExtension(const c8* fileName) const
{
    if (!fileName)
        return false;
    const size_t n = std::strlen(fileName);
    if (n < 4)
        return false;
    const c8* e = fileName + n - 4;
    return e[0] == '.' && (e[1] == 'b' || e[1] == 'B') && (e[2] == 'm' || e[2] == 'M') &&
           (e[3] == 'p' || e[3] == 'P');
}

bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file)
        return false;
    c8 magic[2] = {0, 0};
    return file->seek(0) && file->read(magic, 2) == 2 && magic[0] == 'B' && magic[1] == 'M';
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
    if (!file)
        return 0;
    const u64 fileSize = file->getSize() > 0 ? u64(file->getSize()) : 0;
    // Both headers come in one read of 54 bytes. A longer info header is accepted, but its extra
    // length only matters for finding the palette.
    u8 head[FileHeaderSize + MinInfoHeaderSize];
    if (!file->seek(0) || file->read(head, sizeof(head)) != s32(sizeof(head)) || head[0] != 'B' || head[1] != 'M')
    {
        refuse(file, "Not a BMP file or too short");
        return 0;
    }
    const u32 pixelOffset = core::readLE32(head + 10);
    const u32 infoSize = core::readLE32(head + 14);
    const s32 width = s32(core::readLE32(head + 18));
    const s32 rawHeight = s32(core::readLE32(head + 22));
    const u16 bits = core::readLE16(head + 28);
    const u32 compression = core::readLE32(head + 30);
    const u32 coloursUsed = core::readLE32(head + 46);

    if (infoSize < MinInfoHeaderSize)
        return refuse(file, "Unsupported BMP header"), (IImage*)0;
    if (compression != 0)
        return refuse(file, "Compressed BMP files are not supported"), (IImage*)0;
    if (bits != 4 && bits != 8 && bits != 24)
        return refuse(file, "Unsupported BMP bit depth"), (IImage*)0;
    // Negative heights store the top row first; the most negative one has no
    // positive counterpart.
    const bool topDown = rawHeight < 0;
    const u64 height = topDown ? u64(-s64(rawHeight)) : u64(rawHeight);
    // The product is taken in 64 bits, so it cannot wrap. The limit also keeps the padded pixel
    // block within a signed 32-bit length, as a padded row takes at most 4 bytes per pixel.
    if (width <= 0 || height == 0 || u64(width) * height > MaxPixels)
        return refuse(file, "Bad BMP size"), (IImage*)0;

    // The palette lies between the headers and the pixels.
    std::vector<SColor> palette;
    if (bits != 24)
    {
        const u64 maxEntries = u64(1) << bits;
        // A count of 0, or one too large for the depth, means the full table: 16 entries for 4
        // bits, 256 for 8.
        const u64 entries = (coloursUsed == 0 || coloursUsed > maxEntries) ? maxEntries : coloursUsed;
        const u64 paletteStart = u64(FileHeaderSize) + infoSize;
        if (paletteStart + entries * 4 > fileSize)
            return refuse(file, "BMP palette outside the file"), (IImage*)0;
        std::vector<u8> raw(size_t(entries * 4));
        if (!file->seek(long(paletteStart)) || file->read(raw.data(), u32(raw.size())) != s32(raw.size()))
            return refuse(file, "BMP palette outside the file"), (IImage*)0;
        // Entries are stored blue, green, red and a fourth byte that is ignored; the colours are
        // made opaque.
        for (u64 i = 0; i < entries; ++i)
            palette.push_back(SColor(255, raw[i * 4 + 2], raw[i * 4 + 1], raw[i * 4]));
    }

    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 units, so 16 bytes.
    const u64 rowBytes = (u64(width) * bits + 31) / 32 * 4;
    const u64 pixelBytes = rowBytes * height;
    if (u64(pixelOffset) + pixelBytes > fileSize)
        return refuse(file, "BMP pixels outside the file"), (IImage*)0;
    std::vector<u8> rows(static_cast<size_t>(pixelBytes));
    if (!file->seek(long(pixelOffset)) || file->read(rows.data(), u32(pixelBytes)) != s32(pixelBytes))
        return refuse(file, "BMP pixels outside the file"), (IImage*)0;

    const core::dimension2d<s32> dim(width, s32(height));
    CImage* image = new (MEMHINT_NONE) CImage(ECF_R8G8B8, dim);
    if (!image)
        return 0;
    if (image->getDimension() != dim || !image->lock())
    {
        image->drop();
        return 0;
    }
    image->unlock();

    for (u64 r = 0; r < height; ++r)
    {
        const u8* row = rows.data() + r * rowBytes;
        // In a bottom-up file of 10 rows, stored row 0 lands at y = 9.
        const u32 y = u32(topDown ? r : height - 1 - r);
        for (s32 x = 0; x < width; ++x)
        {
            SColor c;
            if (bits == 24)
                c = SColor(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            else
            {
                // Two 4-bit pixels share a byte, the left one in the high half: 0x3A gives index 3
                // at even x and 10 at odd x.
                const u32 index = bits == 8 ? row[x] : ((x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4));
                // An index past the palette is black.
                c = index < palette.size() ? palette[index] : SColor(255, 0, 0, 0);
            }
            image->setPixel(u32(x), y, c);
        }
    }
    return image;
}

IImageLoader* createImageLoaderBMP() { return new (MEMHINT_NONE) CImageLoaderBMP(); }

} // namespace video
} // namespace irr
