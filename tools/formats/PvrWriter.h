#ifndef VELMORA_FORMATS_PVR_WRITER_H
#define VELMORA_FORMATS_PVR_WRITER_H

// Writes native texture files: "BTEX", "pvr" and a zero byte, the 52-byte PVR
// version-2 header and the levels' data, base level first. Every header field
// can be overridden and the data cut short, so tests can build broken files
// as well as sound ones. Helpers pack PVRTC blocks with chosen base colours
// and modulation for fixtures whose decoded colours are known.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

//! Pixel types of the header's flags (bits 0 to 7).
enum PvrPixelType : uint32_t
{
    PvrARGB1555 = 0x01,
    PvrRGBA4444 = 0x10,
    PvrRGBA5551 = 0x11,
    PvrRGBA8888 = 0x12,
    PvrRGB565 = 0x13,
    PvrRGB888 = 0x15,
    PvrI8 = 0x16,
    PvrAI88 = 0x17,
    PvrPVRTC2 = 0x18,
    PvrPVRTC4 = 0x19
};

//! Flag bit: the PVRTC data has alpha.
const uint32_t kPvrAlphaFlag = 0x8000;

//! Bits per pixel of a pixel type; 0 for types outside the list above.
uint32_t pvrBitsPerPixel(uint32_t pixelType);

struct PvrTexture
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelType = PvrRGBA8888;
    bool alpha = false; //!< sets kPvrAlphaFlag
    std::vector<std::vector<uint8_t>> levels; //!< pixel data of each level, base first

    // Damage and variations; the defaults write a sound file.
    std::string magic = "BTEX";                   //!< first four bytes
    std::string subtype = std::string("pvr\0", 4); //!< next four bytes
    std::optional<uint32_t> headerSizeField;      //!< instead of 52
    std::optional<uint32_t> mipCountField;        //!< instead of levels - 1
    std::optional<uint32_t> dataSizeField;        //!< instead of the bytes after the header
    std::optional<uint32_t> bitsPerPixelField;    //!< instead of pvrBitsPerPixel(pixelType)
    std::optional<uint32_t> flagsField;           //!< the whole flags word
    std::string tag = "PVR!";                     //!< at header offset 44
    size_t cutData = 0; //!< bytes dropped from the end of the file (the data size follows the cut)
};

//! The file's bytes.
std::vector<uint8_t> buildPvr(const PvrTexture& texture);

//! Writes buildPvr(texture) to path; false when the file cannot be written.
bool writePvrFile(const std::string& path, const PvrTexture& texture);

// PVRTC colour words. Colour A fills bits 1-15 of a block's colour word (bit 0
// is the modulation mode), colour B bits 16-31; bit 15 of each marks it opaque.
uint16_t pvrtcOpaqueA(uint32_t r5, uint32_t g5, uint32_t b4);
uint16_t pvrtcTranslucentA(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b3);
uint16_t pvrtcOpaqueB(uint32_t r5, uint32_t g5, uint32_t b5);
uint16_t pvrtcTranslucentB(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b4);

//! Appends one 8-byte PVRTC block: the 32 modulation bits, then the colour word.
void appendPvrtcBlock(std::vector<uint8_t>& out, uint32_t modulation, uint16_t colourA, uint16_t colourB,
                      bool modeBit);

//! One PVRTC level of the given size whose blocks are all the same block.
//! Levels take at least 2 x 2 blocks (8 x 4 pixels each at 2 bpp, 4 x 4 at 4 bpp).
std::vector<uint8_t> uniformPvrtcLevel(uint32_t width, uint32_t height, bool twoBpp, uint32_t modulation,
                                       uint16_t colourA, uint16_t colourB, bool modeBit);

} // namespace formats
} // namespace velmora

#endif
