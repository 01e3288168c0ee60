/*
 * Serialises TGA, DDS and BMP descriptions field by field into byte buffers, in the order the
 * formats lay them out. The general writers take sizes and flags from the description without
 * checking them against the data. Pixel data must therefore be in its stored form beforehand, with
 * encodeTgaRle and bmpRowBytes as helpers for that. writeTga32 is a shortcut that fills in a
 * description and hands it to writeTga.
 */
#include "ImageFiles.h"

#include <cstring>

namespace velmora
{
namespace formats
{
namespace
{
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
} // namespace

Bytes writeTga(const TgaFile& file)
{
    Bytes out;
    out.push_back(uint8_t(file.idField.size()));
    out.push_back(file.colourMapType);
    out.push_back(file.imageType);
    putLE16(out, 0); // first colour map entry
    putLE16(out, file.colourMapLength);
    out.push_back(file.colourMapEntryBits);
    putLE16(out, 0); // x origin
    putLE16(out, 0); // y origin
    putLE16(out, file.width);
    putLE16(out, file.height);
    out.push_back(file.depth);
    out.push_back(file.descriptor);
    append(out, file.idField);
    append(out, file.colourMap);
    append(out, file.pixels);
    if (file.footer)
    {
        putLE32(out, 0); // extension area offset
        putLE32(out, 0); // developer directory offset
        const char signature[] = "TRUEVISION-XFILE.";
        out.insert(out.end(), signature, signature + sizeof(signature)); // with its 0
    }
    return out;
}

// Pixels A A A B C C become 130 A, 0 B, 129 C. A run header is 127 plus the length, so 2 to 128
// pixels give 129 to 255; a raw header is the length less one, 0 to 127. The high bit thus tells
// the two apart, and 128 is the limit for both.
Bytes encodeTgaRle(const uint8_t* pixels, size_t count, unsigned bytesPerPixel)
{
    Bytes out;
    auto same = [&](size_t a, size_t b) {
        return std::memcmp(pixels + a * bytesPerPixel, pixels + b * bytesPerPixel, bytesPerPixel) == 0;
    };
    size_t i = 0;
    while (i < count)
    {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2)
        {
            out.push_back(uint8_t(127 + run));
            out.insert(out.end(), pixels + i * bytesPerPixel, pixels + (i + 1) * bytesPerPixel);
            i += run;
            continue;
        }
        size_t raw = 1;
        // A raw packet stops before a pixel that equals its successor, leaving that pair to start
        // a run packet in the next round.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1)))
            ++raw;
        out.push_back(uint8_t(raw - 1));
        out.insert(out.end(), pixels + i * bytesPerPixel, pixels + (i + raw) * bytesPerPixel);
        i += raw;
    }
    return out;
}

Bytes writeDds(const DdsFile& file)
{
    // The fields after these four bytes are 7 + 11 + 8 + 5 words of 4 bytes, 124 in all, whatever
    // headerSize says.
    Bytes out = {'D', 'D', 'S', ' '};
    putLE32(out, file.headerSize);
    putLE32(out, file.flags);
    putLE32(out, file.height);
    putLE32(out, file.width);
    putLE32(out, 0); // pitch or linear size
    putLE32(out, file.depth);
    putLE32(out, file.mipMapCount);
    for (int i = 0; i < 11; ++i)
        putLE32(out, 0); // reserved
    putLE32(out, 32);    // pixel format size
    putLE32(out, file.pixelFormatFlags);
    out.insert(out.end(), file.fourCC, file.fourCC + 4);
    for (int i = 0; i < 5; ++i)
        putLE32(out, 0); // bit count, four masks
    putLE32(out, 0x1000); // capabilities: texture
    for (int i = 0; i < 4; ++i)
        putLE32(out, 0); // further capabilities, reserved
    append(out, file.data);
    return out;
}

Bytes writeBmp(const BmpFile& file)
{
    // A palette of 2 entries gives 14 + 40 + 8 = 62. A pixelOffset set by the caller changes just
    // the offset field: the pixels still follow the palette directly.
    const uint32_t headers = 14 + 40 + 4 * static_cast<uint32_t>(file.palette.size());
    const uint32_t offset = file.pixelOffset < 0 ? headers : static_cast<uint32_t>(file.pixelOffset);
    Bytes out = {'B', 'M'};
    putLE32(out, headers + static_cast<uint32_t>(file.pixels.size()));
    putLE32(out, 0); // reserved
    putLE32(out, offset);
    putLE32(out, 40);
    putLE32(out, static_cast<uint32_t>(file.width));
    putLE32(out, static_cast<uint32_t>(file.height));
    putLE16(out, 1); // planes
    putLE16(out, file.bitsPerPixel);
    putLE32(out, file.compression);
    putLE32(out, static_cast<uint32_t>(file.pixels.size()));
    putLE32(out, 2835); // 72 dots per inch, both ways
    putLE32(out, 2835);
    putLE32(out, file.coloursUsed < 0 ? static_cast<uint32_t>(file.palette.size())
                                      : static_cast<uint32_t>(file.coloursUsed));
    putLE32(out, 0); // all colours important
    for (uint32_t c : file.palette)
    {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(0);
    }
    append(out, file.pixels);
    return out;
}

uint32_t bmpRowBytes(uint32_t width, uint32_t bitsPerPixel)
{
    // 3 pixels of 24 bits are 72 bits, which round up to 3 words, or 12 bytes. The product is
    // taken in 64 bits so that a large width cannot overflow it.
    return static_cast<uint32_t>((static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4);
}

int powerOfTwoAtLeast(int n)
{
    int p = 1;
    // Stops at 2^30, the largest power of two a 32-bit int holds; one more shift would overflow.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

Bytes writeTga32(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb)
{
    TgaFile t;
    t.width = width;
    t.height = height;
    t.depth = 32;
    t.descriptor = 0x28; // top row first, 8 alpha bits
    t.pixels.reserve(argb.size() * 4);
    // Little-endian order does the swap: 0xFF112233 is stored as 33 22 11 FF.
    for (uint32_t p : argb)
        putLE32(t.pixels, p); // B, G, R, A
    return writeTga(t);
}

} // namespace formats
} // namespace velmora
