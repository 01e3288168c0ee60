#include "CImageLoaderTGA.h"
#include "irrLittleEndian.h"

#include "CImage.h"
#include "IReadFile.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "os.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace irr
{
namespace video
{
namespace
{
// Larger pixel blocks than an image can hold are refused.
const u64 MaxTgaBytes = 0x7FFFFFFFu;
const u64 MaxRunLength = 128;

const c8 FooterSignature[] = "TRUEVISION-XFILE."; // 17 characters and the 0

bool readHeader(io::IReadFile* file, STGAHeader& header)
{
    u8 raw[18];
    if (file->read(raw, sizeof(raw)) != s32(sizeof(raw)))
        return false;
    header.IdLength = raw[0];
    header.ColorMapType = raw[1];
    header.ImageType = raw[2];
    header.FirstEntryIndex = core::readLE16(raw + 3);
    header.ColorMapLength = core::readLE16(raw + 5);
    header.ColorMapEntrySize = raw[7];
    header.XOrigin = core::readLE16(raw + 8);
    header.YOrigin = core::readLE16(raw + 10);
    header.ImageWidth = core::readLE16(raw + 12);
    header.ImageHeight = core::readLE16(raw + 14);
    header.PixelDepth = raw[16];
    header.ImageDescriptor = raw[17];
    return true;
}
} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && (std::strstr(fileName, ".tga") || std::strstr(fileName, ".TGA"));
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file || file->getSize() <= 25)
        return false;
    u8 footer[26] = {0};
    if (!file->seek(file->getSize() - 26))
        return false;
    file->read(footer, sizeof(footer));
    return std::memcmp(footer + 8, FooterSignature, sizeof(FooterSignature)) == 0;
}

namespace
{
// Repeats one pixel of B bytes count times from out: whole 8-byte words of
// repeated pixels where they fit (2 and 4 bytes), one pixel at a time else.
template <u32 B> void fillRun(u8* out, const u8* pixel, u64 count)
{
    u64 i = 0;
    if (B == 2 || B == 4)
    {
        u64 word;
        if (B == 4)
        {
            u32 v;
            std::memcpy(&v, pixel, 4);
            word = u64(v) * 0x0000000100000001ull;
        }
        else
        {
            u16 v;
            std::memcpy(&v, pixel, 2);
            word = u64(v) * 0x0001000100010001ull;
        }
        for (; i + 8 / B <= count; i += 8 / B, out += 8)
            std::memcpy(out, &word, 8);
    }
    for (; i < count; ++i, out += B)
        std::memcpy(out, pixel, B);
}

// Decodes run-length packets from a block in memory into size bytes at data,
// never past either block. A packet that reaches past the picture is cut
// off; the picture ends where the packets do: the bytes written from the
// start are returned (the rest stays as it is).
template <u32 B> u64 decodeRunLength(const u8* in, u64 inSize, u8* data, u64 size)
{
    const u64 total = size / B;
    u64 n = 0, q = 0;
    u8* out = data;
    while (n < total && q < inSize)
    {
        const u8 h = in[q++];
        u64 count = h < 128 ? u64(h) + 1 : u64(h) - 127;
        if (count > total - n)
            count = total - n;
        if (h < 128)
        {
            const u64 bytes = count * B;
            if (bytes > inSize - q)
            {
                std::memcpy(out, in + q, size_t(inSize - q));
                return u64(out - data) + (inSize - q);
            }
            // Pixel by pixel: packets are short, and a call or a string copy
            // costs more than the few pixels.
            for (u64 i = 0; i < count; ++i)
                std::memcpy(out + i * B, in + q + i * B, B);
            q += bytes;
        }
        else
        {
            u8 pixel[B] = {};
            if (inSize - q >= B)
            {
                std::memcpy(pixel, in + q, B);
                q += B;
            }
            else
            {
                // A pixel cut short by the end of the file has zeros for the rest.
                std::memcpy(pixel, in + q, size_t(inSize - q));
                q = inSize;
            }
            fillRun<B>(out, pixel, count);
        }
        out += count * B;
        n += count;
    }
    return u64(out - data);
}

// Turns the rows of a picture upside down in place, a block of bytes at a
// time through a small buffer (a byte-by-byte exchange costs several times
// as much).
void flipRows(u8* data, u64 rowBytes, u32 rows)
{
    const u64 chunk = 512;
    u8 buffer[chunk];
    for (u32 top = 0, bottom = rows ? rows - 1 : 0; top < bottom; ++top, --bottom)
    {
        u8* a = data + top * rowBytes;
        u8* b = data + bottom * rowBytes;
        for (u64 done = 0; done < rowBytes; done += chunk)
        {
            const size_t n = size_t(rowBytes - done < chunk ? rowBytes - done : chunk);
            std::memcpy(buffer, a + done, n);
            std::memcpy(a + done, b + done, n);
            std::memcpy(b + done, buffer, n);
        }
    }
}

// Exchanges bytes 0 and 2 of every 3-byte pixel in place. With SSE2, 16
// pixels (three 16-byte blocks) at a time: every byte takes the byte 2 after
// it (a pixel's first), keeps its own (the middle) or takes the byte 2
// before it (the last), chosen by masks. The neighbours come from the three
// blocks already read, shifted across each other, so nothing is read outside
// the group nor back from what was just written. The last few pixels go
// byte by byte.
void swapRedAndBlue24(u8* data, u64 size)
{
    u64 i = 0;
#if defined(__SSE2__)
    if (size >= 48)
    {
        __m128i keep[3], later[3], earlier[3];
        for (int v = 0; v < 3; ++v)
        {
            alignas(16) u8 k[16], l[16], e[16];
            for (int lane = 0; lane < 16; ++lane)
            {
                const int place = (16 * v + lane) % 3;
                l[lane] = place == 0 ? 0xFF : 0;
                k[lane] = place == 1 ? 0xFF : 0;
                e[lane] = place == 2 ? 0xFF : 0;
            }
            keep[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(k));
            later[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(l));
            earlier[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(e));
        }
        for (; i + 48 <= size; i += 48)
        {
            __m128i* p = reinterpret_cast<__m128i*>(data + i);
            const __m128i b0 = _mm_loadu_si128(p), b1 = _mm_loadu_si128(p + 1), b2 = _mm_loadu_si128(p + 2);
            // Bytes 2 on (the last two lanes of the group are never taken from
            // there) and bytes 2 back (nor the first two).
            const __m128i after0 = _mm_or_si128(_mm_srli_si128(b0, 2), _mm_slli_si128(b1, 14));
            const __m128i after1 = _mm_or_si128(_mm_srli_si128(b1, 2), _mm_slli_si128(b2, 14));
            const __m128i after2 = _mm_srli_si128(b2, 2);
            const __m128i before0 = _mm_slli_si128(b0, 2);
            const __m128i before1 = _mm_or_si128(_mm_slli_si128(b1, 2), _mm_srli_si128(b0, 14));
            const __m128i before2 = _mm_or_si128(_mm_slli_si128(b2, 2), _mm_srli_si128(b1, 14));
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(b0, keep[0]),
                                             _mm_or_si128(_mm_and_si128(after0, later[0]),
                                                          _mm_and_si128(before0, earlier[0]))));
            _mm_storeu_si128(p + 1, _mm_or_si128(_mm_and_si128(b1, keep[1]),
                                                 _mm_or_si128(_mm_and_si128(after1, later[1]),
                                                              _mm_and_si128(before1, earlier[1]))));
            _mm_storeu_si128(p + 2, _mm_or_si128(_mm_and_si128(b2, keep[2]),
                                                 _mm_or_si128(_mm_and_si128(after2, later[2]),
                                                              _mm_and_si128(before2, earlier[2]))));
        }
    }
#endif
    for (; i + 2 < size; i += 3)
        std::swap(data[i], data[i + 2]);
}
} // namespace

u64 CImageLoaderTGA::loadCompressedImage(io::IReadFile* file, u8* data, u64 size, u32 bytesPerPixel) const
{
    if (!bytesPerPixel || bytesPerPixel > 4)
        return 0;
    // The packets are read into memory at once: at most one header byte per
    // pixel besides the pixels themselves, and never more than the file holds.
    const long position = file->getPos();
    const long remaining = file->getSize() - position;
    if (remaining <= 0)
        return 0;
    const u64 most = size + size / bytesPerPixel;
    const u64 wanted = u64(remaining) < most ? u64(remaining) : most;
    u8* packets = new (MEMHINT_NONE) u8[size_t(wanted)];
    if (!packets)
        return 0;
    const s32 got = file->read(packets, u32(wanted));
    u64 filled = 0;
    if (got > 0)
    {
        if (bytesPerPixel == 2)
            filled = decodeRunLength<2>(packets, u64(got), data, size);
        else if (bytesPerPixel == 3)
            filled = decodeRunLength<3>(packets, u64(got), data, size);
        else if (bytesPerPixel == 4)
            filled = decodeRunLength<4>(packets, u64(got), data, size);
        else
            filled = decodeRunLength<1>(packets, u64(got), data, size);
    }
    irr::deleteHinted(packets);
    return filled;
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
    if (!file)
        return 0;
    STGAHeader header;
    if (!readHeader(file, header))
        return 0;

    if (header.IdLength && !file->seek(header.IdLength, true))
        return 0;

    // The colour map is not used: skipped whole.
    if (header.ColorMapType)
    {
        const long mapBytes = long(header.ColorMapLength) * (header.ColorMapEntrySize / 8);
        if (mapBytes && !file->seek(mapBytes, true))
            return 0;
    }

    if (header.ImageType != 2 && header.ImageType != 10)
    {
        os::Printer::log("Unsupported TGA file type", file->getFileName(), ELL_ERROR);
        return 0;
    }
    if (header.PixelDepth != 16 && header.PixelDepth != 24 && header.PixelDepth != 32)
    {
        os::Printer::log("Unsupported TGA format", file->getFileName(), ELL_ERROR);
        return 0;
    }

    // A picture larger than an image holds, or larger than the rest of the
    // file could encode, is refused before anything is allocated for it:
    // uncompressed pixels are all stored, a run packet gives at most 128.
    const u32 bytesPerPixel = header.PixelDepth / 8;
    const u64 size = u64(header.ImageWidth) * header.ImageHeight * bytesPerPixel;
    const long remaining = file->getSize() - file->getPos();
    const u64 present = u64(remaining > 0 ? remaining : 0);
    if (size > MaxTgaBytes || size > present * (header.ImageType == 2 ? 1 : MaxRunLength))
        return 0;

    // The pixels go straight into the image and are put in order there: no
    // second block of the picture's size is made (large blocks are mapped
    // afresh by the allocator each time).
    const core::dimension2d<s32> dim(header.ImageWidth, header.ImageHeight);
    const ECOLOR_FORMAT format =
        header.PixelDepth == 24 ? ECF_R8G8B8 : (header.PixelDepth == 32 ? ECF_A8R8G8B8 : ECF_A1R5G5B5);
    CImage* image = new (MEMHINT_NONE) CImage(format, dim);
    if (!image)
        return 0;
    u8* data = static_cast<u8*>(image->lock());
    if (image->getDimension() != dim || (size && !data))
    {
        // The image could not take the picture (out of memory).
        image->drop();
        return 0;
    }

    u64 filled = 0;
    if (header.ImageType == 2)
    {
        const s32 got = size ? file->read(data, u32(size)) : 0;
        filled = got > 0 ? u64(got) : 0;
    }
    else if (size)
    {
        filled = loadCompressedImage(file, data, size, bytesPerPixel);
    }
    // Pixels a short file does not supply come out 0.
    if (filled < size)
        std::memset(data + filled, 0, size_t(size - filled));

    // The file's 32-bit pixels (B, G, R, A) are the image's ECF_A8R8G8B8
    // words as they stand; its 24-bit pixels (B, G, R) become the image's
    // R, G, B bytes. A file whose first row is the bottom one is turned.
    if (header.PixelDepth == 24)
        swapRedAndBlue24(data, size);
    if (!(header.ImageDescriptor & 0x20))
        flipRows(data, u64(header.ImageWidth) * bytesPerPixel, header.ImageHeight);
    image->unlock();
    return image;
}

IImageLoader* createImageLoaderTGA() { return new (MEMHINT_NONE) CImageLoaderTGA(); }

} // namespace video
} // namespace irr
