/*
 * Builds textures in memory and checks the bytes at fixed offsets: an 8-byte frame, a 52-byte
 * header, then the level data from byte 60. One test lets the writer derive the header fields, the
 * next overrides them one by one to get inconsistent files. The last covers the PVRTC helpers that
 * pack single blocks and fill whole levels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PvrWriter.h"

using namespace velmora::formats;

namespace
{
uint32_t word(const std::vector<uint8_t>& b, size_t offset)
{
    return b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | (uint32_t)b[offset + 3] << 24;
}

// Takes exactly four bytes, zeros included, which is why the expected "pvr" tag is built with an
// explicit length.
std::string text(const std::vector<uint8_t>& b, size_t offset) { return std::string(b.begin() + offset, b.begin() + offset + 4); }

// The frame and header fields land at their offsets, levels follow in order.
TEST(PvrWriter, LayoutOfASoundFile)
{
    PvrTexture t;
    t.width = 4;
    t.height = 2;
    t.pixelType = PvrPVRTC4;
    t.alpha = true;
    t.levels = {std::vector<uint8_t>(32, 0xAA), std::vector<uint8_t>(32, 0xBB)};
    const std::vector<uint8_t> b = buildPvr(t);
    ASSERT_EQ(b.size(), 60u + 64u);
    EXPECT_EQ(text(b, 0), "BTEX");
    EXPECT_EQ(text(b, 4), std::string("pvr\0", 4));
    EXPECT_EQ(word(b, 8), 52u);
    EXPECT_EQ(word(b, 12), 2u);      // height
    EXPECT_EQ(word(b, 16), 4u);      // width
    EXPECT_EQ(word(b, 20), 1u);      // mip maps below the base level
    EXPECT_EQ(word(b, 24), 0x8019u); // type and alpha flag
    EXPECT_EQ(word(b, 28), 64u);     // data size
    EXPECT_EQ(word(b, 32), 4u);      // bits per pixel
    EXPECT_EQ(text(b, 52), "PVR!");
    EXPECT_EQ(b[60], 0xAA);
    EXPECT_EQ(b[60 + 32], 0xBB);
}

TEST(PvrWriter, DamageOptions)
{
    PvrTexture t;
    t.width = t.height = 2;
    t.levels = {std::vector<uint8_t>(16, 1)};
    t.magic = "XTEX";
    t.subtype = "pvr!";
    // Only the stored number changes: the tag stays at 52 and the data at 60.
    t.headerSizeField = 44;
    t.mipCountField = 6;
    t.dataSizeField = 99;
    t.bitsPerPixelField = 8;
    t.tag = "PVR?";
    t.cutData = 5;
    const std::vector<uint8_t> b = buildPvr(t);
    ASSERT_EQ(b.size(), 60u + 11u);
    EXPECT_EQ(text(b, 0), "XTEX");
    EXPECT_EQ(text(b, 4), "pvr!");
    EXPECT_EQ(word(b, 8), 44u);
    EXPECT_EQ(word(b, 20), 6u);
    EXPECT_EQ(word(b, 28), 99u);
    EXPECT_EQ(word(b, 32), 8u);
    EXPECT_EQ(text(b, 52), "PVR?");
}

TEST(PvrWriter, PvrtcBlocks)
{
    std::vector<uint8_t> b;
    appendPvrtcBlock(b, 0x12345678, pvrtcOpaqueA(31, 0, 15), pvrtcTranslucentB(7, 1, 2, 3), true);
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(word(b, 0), 0x12345678u);
    // The modulation word comes first, then the colours. The low half 0xFC1F is the opaque bit,
    // red 31, green 0, blue 15 and the mode bit; the high half 0x7123 is alpha 7 and 1, 2, 3 with
    // the opaque bit clear.
    EXPECT_EQ(word(b, 4), 0x7123FC1Fu);
    EXPECT_EQ(uniformPvrtcLevel(64, 64, false, 0, 0, 0, false).size(), 2048u);
    // At 4 bits per pixel 4 x 4 would need 8 bytes, but a level never has fewer than 2 x 2 blocks
    // of 8.
    EXPECT_EQ(uniformPvrtcLevel(4, 4, false, 0, 0, 0, false).size(), 32u);
    EXPECT_EQ(uniformPvrtcLevel(64, 64, true, 0, 0, 0, false).size(), 1024u);
}
} // namespace
