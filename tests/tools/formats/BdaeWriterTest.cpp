/*
 * Builds small files with BdaeWriter and reads the raw bytes back, checking where the header, the
 * pointer table and the records land. The expected offsets are worked out from the 32-byte header
 * and 4-byte table entries, so a change of layout shows up as a wrong number here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "BdaeWriter.h"

using formats::BdaeWriter;
namespace bdae = formats::bdae;

namespace
{
// Copies the bytes rather than casting the pointer, so any alignment of at will do; the caller
// keeps at + 4 within the buffer.
uint32_t word(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The word at 16 is the number of entries and the word at 8 is where they start; each entry is the
// file offset of a field that holds an offset.
std::vector<uint32_t> table(const std::vector<uint8_t>& f)
{
    std::vector<uint32_t> t;
    for (uint32_t i = 0; i < word(f, 16); ++i)
        t.push_back(word(f, word(f, 8) + 4 * i));
    return t;
}
} // namespace

TEST(BdaeWriter, HeaderTableAndSlots)
{
    BdaeWriter w;
    BdaeWriter::Record r = w.add(12);
    BdaeWriter::Record target = w.add(4);
    r.ptr(0, target).index(4, 3).ptr(8, BdaeWriter::Record());
    w.setRoot(r);
    w.setFlags(0x0102);
    const std::vector<uint8_t> f = w.bytes();

    EXPECT_EQ(0, std::memcmp(f.data(), "BRES", 4));
    EXPECT_EQ(f[6] | (f[7] << 8), 0x0102);
    // Entry 0 names the table field, then the root field, then the one
    // non-null pointer; the index word and the null pointer are not listed.
    ASSERT_EQ(w.entryCount(), 3u);
    EXPECT_EQ(word(f, 8), 32u);
    EXPECT_EQ(word(f, 20), 32u);
    // Three entries of 4 bytes put r at 44; its 12 bytes put target at 56, and the file ends at
    // 60.
    const uint32_t base = 32 + 4 * 3;
    EXPECT_EQ(table(f), (std::vector<uint32_t>{20, 28, base}));
    EXPECT_EQ(word(f, 28), base);
    EXPECT_EQ(w.fileOffset(r), base);
    EXPECT_EQ(word(f, base), w.fileOffset(target));
    EXPECT_EQ(word(f, base + 4), 3u);
    EXPECT_EQ(word(f, base + 8), 0u);
    EXPECT_EQ(f.size(), base + 16);
}

TEST(BdaeWriter, RecordsAreAlignedAndTextsTerminated)
{
    BdaeWriter w;
    BdaeWriter::Record a = w.add(4);
    a.str(0, "abcde");
    BdaeWriter::Record b = w.add(3, 2);
    EXPECT_EQ(w.fileOffset(b) % 4, 0u);
    // Elements of one record are packed, 3 bytes apart here; only the record's start is aligned.
    EXPECT_EQ(b[1].dataOffset(), b.dataOffset() + 3);
    const std::vector<uint8_t> f = w.bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + word(f, w.fileOffset(a))), "abcde");
    EXPECT_EQ(f.size() % 4, 0u);
}

TEST(BdaeWriter, VectorsAndRoot)
{
    BdaeWriter w;
    BdaeWriter::Record root = w.root();
    EXPECT_EQ(root.dataOffset(), w.root().dataOffset()) << "made once";
    // An empty vector writes a zero count and a null pointer, which adds no table entry.
    BdaeWriter::Record none = root.vec(bdae::Root::Images, 0, bdae::Size::Image);
    EXPECT_TRUE(none.isNull());
    BdaeWriter::Record names = root.strings(bdae::Root::Materials, {"x", "y"});
    const std::vector<uint8_t> f = w.bytes();
    const uint32_t at = w.fileOffset(root);
    EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + word(f, at)), bdae::Version);
    EXPECT_EQ(word(f, at + bdae::Root::Images), 0u);
    EXPECT_EQ(word(f, at + bdae::Root::Images + 4), 0u);
    EXPECT_EQ(word(f, at + bdae::Root::Materials), 2u);
    EXPECT_EQ(word(f, at + bdae::Root::Materials + 4), w.fileOffset(names));
    // root field, version, vector pointer, two texts, plus entry 0
    EXPECT_EQ(w.entryCount(), 6u);
}

TEST(BdaeWriter, TableAtTheEnd)
{
    BdaeWriter w;
    w.setTableAtEnd(true);
    w.root();
    const std::vector<uint8_t> f = w.bytes();
    // With the table moved behind the data, the first record directly follows the header.
    EXPECT_EQ(w.fileOffset(w.root()), 32u);
    EXPECT_EQ(word(f, 8), f.size() - 4 * w.entryCount());
    EXPECT_EQ(word(f, 20), word(f, 8));
    EXPECT_EQ(table(f).front(), 20u);
}

TEST(BdaeWriter, NoPointersNoTable)
{
    BdaeWriter w;
    w.add(8);
    const std::vector<uint8_t> f = w.bytes();
    // Without a pointer or a root even entry 0 is left out, so the size is 32 + 8.
    EXPECT_EQ(word(f, 16), 0u);
    EXPECT_EQ(word(f, 28), 0u);
    EXPECT_EQ(f.size(), 40u);
}

TEST(BdaeWriter, FieldsOutsideTheRecordsAreAnError)
{
    BdaeWriter w;
    BdaeWriter::Record r = w.add(4);
    // Four bytes from offset 2 would end at 6 in a record of 4. A null record has no bytes at all.
    EXPECT_THROW(r.u32(2, 1), std::out_of_range);
    EXPECT_THROW(BdaeWriter::Record().u8(0, 1), std::out_of_range);
}
