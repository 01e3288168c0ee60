/*
 * Serialises a texture description into a PVR file and packs the colour words and blocks of PVRTC
 * test data. Colour words go into blocks, blocks fill a level, and levels are joined behind the
 * header, where each overridable field falls back to a value derived from the texture.
 */
#include "PvrWriter.h"


namespace velmora
{
namespace formats
{

namespace
{
const uint32_t kHeaderSize = 52;

// Exactly four bytes of text, padded with zero bytes.
void putCode(std::vector<uint8_t>& out, const std::string& code)
{
    // Longer text is cut at four bytes, so the fields after it keep their offsets.
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < code.size() ? static_cast<uint8_t>(code[i]) : 0);
}
} // namespace

uint32_t pvrBitsPerPixel(uint32_t pixelType)
{
    switch (pixelType)
    {
    case PvrARGB1555:
    case PvrRGBA4444:
    case PvrRGBA5551:
    case PvrRGB565:
    case PvrAI88:
        return 16;
    case PvrRGBA8888:
        return 32;
    case PvrRGB888:
        return 24;
    case PvrI8:
        return 8;
    case PvrPVRTC2:
        return 2;
    case PvrPVRTC4:
        return 4;
    default:
        return 0;
    }
}

std::vector<uint8_t> buildPvr(const PvrTexture& t)
{
    std::vector<uint8_t> data;
    for (const auto& level : t.levels)
        data.insert(data.end(), level.begin(), level.end());
    // The cut comes before the header is written, so the default data size counts only the bytes
    // that remain; a cut beyond the data leaves none.
    const size_t cut = t.cutData < data.size() ? t.cutData : data.size();
    data.resize(data.size() - cut);

    std::vector<uint8_t> out;
    putCode(out, t.magic);
    putCode(out, t.subtype);
    putLE32(out, t.headerSizeField.value_or(kHeaderSize));
    putLE32(out, t.height);
    putLE32(out, t.width);
    // The base level is not counted: three levels give 2, and an empty list gives 0 instead of
    // wrapping.
    putLE32(out, t.mipCountField.value_or(t.levels.empty() ? 0 : static_cast<uint32_t>(t.levels.size() - 1)));
    // For example, PvrPVRTC4 with alpha gives 0x19 | 0x8000 = 0x8019.
    putLE32(out, t.flagsField.value_or(t.pixelType | (t.alpha ? kPvrAlphaFlag : 0)));
    putLE32(out, t.dataSizeField.value_or(static_cast<uint32_t>(data.size())));
    putLE32(out, t.bitsPerPixelField.value_or(pvrBitsPerPixel(t.pixelType)));
    for (int i = 0; i < 4; ++i)
        putLE32(out, 0); // channel masks, not read
    putCode(out, t.tag);
    putLE32(out, 1); // surface count
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool writePvrFile(const std::string& path, const PvrTexture& texture)
{
    return saveBytes(path, buildPvr(texture));
}

uint16_t pvrtcOpaqueA(uint32_t r5, uint32_t g5, uint32_t b4)
{
    // Blue has four bits here and starts at bit 1, because bit 0 belongs to the block's modulation
    // mode. Full red alone gives 0x8000 | 0x7C00 = 0xFC00.
    return static_cast<uint16_t>(0x8000 | (r5 & 0x1F) << 10 | (g5 & 0x1F) << 5 | (b4 & 0xF) << 1);
}

uint16_t pvrtcTranslucentA(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b3)
{
    // Bit 15 stays clear to mark the colour translucent, which leaves three bits for alpha and
    // fewer for the channels.
    return static_cast<uint16_t>((a3 & 7) << 12 | (r4 & 0xF) << 8 | (g4 & 0xF) << 4 | (b3 & 7) << 1);
}

uint16_t pvrtcOpaqueB(uint32_t r5, uint32_t g5, uint32_t b5)
{
    return static_cast<uint16_t>(0x8000 | (r5 & 0x1F) << 10 | (g5 & 0x1F) << 5 | (b5 & 0x1F));
}

uint16_t pvrtcTranslucentB(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b4)
{
    return static_cast<uint16_t>((a3 & 7) << 12 | (r4 & 0xF) << 8 | (g4 & 0xF) << 4 | (b4 & 0xF));
}

void appendPvrtcBlock(std::vector<uint8_t>& out, uint32_t modulation, uint16_t colourA, uint16_t colourB,
                      bool modeBit)
{
    putLE32(out, modulation);
    // Masking bit 0 of colour A lets modeBit alone decide the mode; colour B is widened first so
    // that its top bit is shifted as unsigned.
    putLE32(out, static_cast<uint32_t>(colourB) << 16 | (colourA & 0xFFFE) | (modeBit ? 1 : 0));
}

std::vector<uint8_t> uniformPvrtcLevel(uint32_t width, uint32_t height, bool twoBpp, uint32_t modulation,
                                       uint16_t colourA, uint16_t colourB, bool modeBit)
{
    const uint32_t blockW = twoBpp ? 8 : 4;
    // At 2 bpp a 32 x 16 level takes 4 x 4 blocks, or 128 bytes, while a 4 x 4 level is raised to
    // 2 x 2 blocks, or 32 bytes.
    const uint32_t xBlocks = width / blockW > 2 ? width / blockW : 2;
    const uint32_t yBlocks = height / 4 > 2 ? height / 4 : 2;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(xBlocks) * yBlocks * 8);
    for (uint32_t i = 0; i < xBlocks * yBlocks; ++i)
        appendPvrtcBlock(out, modulation, colourA, colourB, modeBit);
    return out;
}

} // namespace formats
} // namespace velmora
