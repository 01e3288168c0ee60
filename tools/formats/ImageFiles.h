#ifndef VELMORA_FORMATS_IMAGE_FILES_H
#define VELMORA_FORMATS_IMAGE_FILES_H

// Writers of the engine's picture files (TGA, DDS, BMP) for fixtures and sample
// data. The writers put down exactly what they are given, so a test can also
// build a file that lies about its contents.

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

//! A TGA file: the 18-byte header, the identification field, the colour map,
//! the pixel data as stored, and optionally the TGA 2.0 footer.
struct TgaFile
{
    uint8_t imageType = 2;          // 2 true colour, 10 run-length encoded
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 24;             // bits per pixel
    uint8_t descriptor = 0;         // 0x20: first row is the top row
    Bytes idField;                  // its length goes to header byte 0
    uint8_t colourMapType = 0;
    uint16_t colourMapLength = 0;   // entries
    uint8_t colourMapEntryBits = 0;
    Bytes colourMap;                // written as given
    Bytes pixels;                   // written as given (encode with encodeTgaRle)
    bool footer = false;            // append "TRUEVISION-XFILE." footer
};

Bytes writeTga(const TgaFile& file);

//! An uncompressed 32-bit TGA, top row first, of width x height ARGB
//! pixels (stored B, G, R, A).
Bytes writeTga32(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb);

//! The smallest power of two at least n (1 for n below 2). The game's driver
//! stretches a picture to such sides, so atlases made that size already keep
//! every texel where its modules expect it.
int powerOfTwoAtLeast(int n);

//! Run-length encodes `count` pixels of `bytesPerPixel` bytes into TGA packets:
//! runs of two or more equal pixels become run packets, the rest raw packets.
Bytes encodeTgaRle(const uint8_t* pixels, size_t count, unsigned bytesPerPixel);

//! A DDS file: "DDS ", the 124-byte header and the block data.
struct DdsFile
{
    uint32_t headerSize = 124;
    uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000; // caps, height, width, pixel format
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t mipMapCount = 0;
    uint32_t pixelFormatFlags = 0x4;           // four-character code present
    char fourCC[4] = {'D', 'X', 'T', '1'};
    Bytes data;                                // every level, largest first
};

Bytes writeDds(const DdsFile& file);

//! A BMP file: the 14-byte file header, the 40-byte information header, the
//! palette (4 bytes an entry: blue, green, red, 0) and the pixel rows as
//! given (bottom row first unless the height is negative; each row padded
//! to 4 bytes, see bmpRowBytes).
struct BmpFile
{
    int32_t width = 0;
    int32_t height = 0;              // negative: the first row is the top row
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;        // 0 plain, 1 and 2 run-length, 3 bit fields
    std::vector<uint32_t> palette;   // 0x00RRGGBB
    int64_t coloursUsed = -1;        // -1: the palette's entries; else written as given
    int64_t pixelOffset = -1;        // -1: right after the palette
    Bytes pixels;
};

Bytes writeBmp(const BmpFile& file);

//! Bytes of one stored row: the bits rounded up to whole 32-bit words.
uint32_t bmpRowBytes(uint32_t width, uint32_t bitsPerPixel);

} // namespace formats
} // namespace velmora

#endif
