/*
 * Checks packed files by handing their stream to zlib, and entry indexes against bytes written out
 * by hand. The first test builds one good file and keeps its stream length. The damaged variants
 * are then measured against that length and those bytes, so the good build has to come first.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "PackedFile.h"

using formats::Bytes;

namespace
{
uint32_t le32(const Bytes& b, size_t at)
{
    // Bytes promote to int, where 0x80 << 24 would not fit, so the top byte is made unsigned
    // first.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// zlib itself must take the stream the header describes.
TEST(PackedFileWriter, HeaderAndStreamAreWhatZlibReads)
{
    Bytes content(5000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i * 13);
    formats::PackedFileOptions o;
    o.trailingBytes = 7;
    const Bytes file = formats::buildPackedFile(content, o);
    const uint32_t L = le32(file, 0);
    EXPECT_EQ(le32(file, 4), content.size());
    ASSERT_EQ(file.size(), 8 + L + 7);
    Bytes out(content.size());
    uLongf outLen = static_cast<uLongf>(out.size());
    ASSERT_EQ(uncompress(out.data(), &outLen, file.data() + 8, L), Z_OK);
    EXPECT_EQ(outLen, content.size());
    EXPECT_EQ(out, content);

    formats::PackedFileOptions cut;
    cut.cutStream = 10;
    cut.unpackedSizeField = 1;
    const Bytes damaged = formats::buildPackedFile(content, cut);
    // The length field still holds the full L although ten stream bytes are gone.
    EXPECT_EQ(le32(damaged, 0), L);
    EXPECT_EQ(le32(damaged, 4), 1u);
    EXPECT_EQ(damaged.size(), 8 + L - 10);
    formats::PackedFileOptions tiny;
    tiny.fileSize = 5;
    EXPECT_EQ(formats::buildPackedFile(content, tiny), Bytes(file.begin(), file.begin() + 5));
}

TEST(PackedFileWriter, EntryIndexOffsetsPointAtEachEntryInStoreOrder)
{
    const std::vector<Bytes> entries = {{1, 1}, {2, 2, 2}, {3}};
    const Bytes c = formats::buildEntryIndex(entries, {2, 0, 1});
    // Entry 2 is stored first, at 0; entry 0 follows at 1, and entry 1 at 1 + 2 = 3.
    const Bytes expected = {3, 0, /*0*/ 1, 0, 0, 0, /*1*/ 3, 0, 0, 0, /*2*/ 0, 0, 0, 0, 3, 1, 1, 2, 2, 2};
    EXPECT_EQ(c, expected);
    EXPECT_EQ(formats::buildRawEntryIndex(-1, {-2}, {9}), (Bytes{0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 9}));
}
} // namespace
