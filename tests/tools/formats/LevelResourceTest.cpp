// The level-entry writer: field layout, computed totals and block size, and
// entries sharing one place in "scripts.bar".

#include "LevelResource.h"
#include "PackedFile.h"

#include <gtest/gtest.h>

namespace
{

uint32_t le16(const formats::Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

uint32_t le32(const formats::Bytes& b, size_t at)
{
    return le16(b, at) | (le16(b, at + 2) << 16);
}

TEST(LevelResourceWriter, LayoutTotalsAndBlockSize)
{
    formats::LevelEntry e;
    e.waypoint(-2, {1, 2, 3}).kindIs(13).withParams({0x0102}).extra(7, {1, 0, 0});
    const formats::Bytes b = e.bytes();
    // Header 54, "wp", a record of 34 + 4 + 2 + 2 + 14, then three empty sections.
    ASSERT_EQ(118u, b.size());
    EXPECT_EQ('b', b[0]);
    EXPECT_EQ('e', b[1]);
    // 60 for the way point, 2 parameters (rounded up to even) and 2 extra points.
    EXPECT_EQ(60u + 2 * 2 + 2 * 20, le32(b, 2));
    EXPECT_EQ(1u, le16(b, 26));    // way points
    EXPECT_EQ(1u, le16(b, 28));    // parameters
    EXPECT_EQ(0u, le16(b, 30));    // links
    EXPECT_EQ(1u, le16(b, 32));    // extra points
    EXPECT_EQ('w', b[54]);
    EXPECT_EQ(0xFFFEu, le16(b, 56)); // id
    EXPECT_EQ(0xFFFFu, le16(b, 58)); // script: none
    EXPECT_EQ(13u, le16(b, 60));
    EXPECT_EQ(0x3F800000u, le32(b, 62)); // x = 1.0
    EXPECT_EQ(1u, le16(b, 90));          // P
    EXPECT_EQ(0x0102u, le16(b, 92));
    EXPECT_EQ(0u, le16(b, 94));          // L
    EXPECT_EQ(1u, le16(b, 96));          // O
    EXPECT_EQ(7u, le16(b, 98));
    EXPECT_EQ('c', b[112]);
    EXPECT_EQ('a', b[113]);
    EXPECT_EQ('c', b[116]);
    EXPECT_EQ('s', b[117]);

    e.header[formats::LH_WAYPOINTS] = -5;
    e.blockSize = 3;
    e.sectionTags[1] = "";
    e.cutBytes = 1;
    const formats::Bytes d = e.bytes();
    EXPECT_EQ(118u - 2 - 1, d.size());
    EXPECT_EQ(3u, le32(d, 2));
    EXPECT_EQ(0xFFFBu, le16(d, 26));
}

TEST(LevelResourceWriter, EntriesMayShareOnePlace)
{
    const formats::Bytes a = {1, 2}, b = {3};
    const formats::Bytes c = formats::buildScriptsContent({a, b}, {1, 0, 1});
    // Count 3, offsets 2, 0, 2 from the end of the index, then a and b.
    ASSERT_EQ(2u + 12 + 3, c.size());
    EXPECT_EQ(3u, le16(c, 0));
    EXPECT_EQ(2u, le32(c, 2));
    EXPECT_EQ(0u, le32(c, 6));
    EXPECT_EQ(2u, le32(c, 10));
    EXPECT_EQ(3, c[16]);
}

} // namespace
