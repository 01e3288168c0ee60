#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteOutput.h"
#include "Folders.h"
#include "IFileReadI.h"

namespace
{
formats::Bytes patternBytes(size_t n)
{
    formats::Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i * 7) ^ (i >> 8) ^ (i >> 16));
    return b;
}

// Mixed reads, skips and seeks against the plain bytes, over a file below
// and one above the cache's 64 KB; neither length is a multiple of 32.
TEST(IFileReadI, MixedOperationsGiveThePlainBytes)
{
    velmora::testing::TempFolder dir;
    for (size_t size : {size_t(1000 + 7), size_t(3 * 65536 + 77)})
    {
        SCOPED_TRACE(size);
        const formats::Bytes data = patternBytes(size);
        const std::string path = dir.file("raw.bin");
        ASSERT_TRUE(formats::saveBytes(path, data));
        IFileReadI* f = IFileReadI::Open(path.c_str());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->fileSize(), static_cast<int>(size));

        size_t pos = 0;
        auto expectRead = [&](unsigned int n) {
            std::vector<uint8_t> got(n + 1, 0xEE);
            const size_t want = std::min<size_t>(n, size - std::min(pos, size));
            ASSERT_EQ(f->Read(got.data(), n), static_cast<int>(want)) << "at " << pos;
            for (size_t i = 0; i < want; ++i)
                ASSERT_EQ(got[i], data[pos + i]) << "byte " << pos + i;
            EXPECT_EQ(got[want], 0xEE); // nothing written past what was read
            pos += want;
            EXPECT_EQ(f->FTell(), pos);
        };
        auto skip = [&](int n) {
            EXPECT_EQ(f->Skip(n), 0);
            pos += n > 0 ? n : 0;
            EXPECT_EQ(f->FTell(), pos);
        };

        expectRead(1);
        expectRead(100);
        skip(0);
        skip(-5);
        skip(3);  // the tail through the cache
        skip(13); // inside the cache
        expectRead(static_cast<unsigned int>(size / 3));
        ASSERT_EQ(f->FSeek(5), 0);
        pos = 5;
        EXPECT_EQ(f->FTell(), 5u);
        expectRead(31);
        f->FSeek(static_cast<unsigned int>(size - 40));
        pos = size - 40;
        skip(1);
        expectRead(70000); // runs out at the end
        if (size > 70000)
        {
            f->FSeek(0);
            pos = 0;
            skip(65536 + 6); // beyond the cache: whole words sought, the rest cached
            expectRead(4000);
            skip(70001);
            expectRead(64);
        }
        // Past the end every read gives nothing.
        f->FSeek(0);
        f->Skip(static_cast<int>(size) + 5);
        char c;
        EXPECT_EQ(f->Read(&c, 1), 0);
        EXPECT_EQ(f->Read(&c, 1), 0);
        IFileReadI::Close(f);
        EXPECT_EQ(f, nullptr);
    }
}

TEST(IFileReadI, OpenAndCloseEdges)
{
    velmora::testing::TempFolder dir;
    EXPECT_EQ(IFileReadI::Open(dir.file("missing.bin").c_str()), nullptr);
    EXPECT_EQ(IFileReadI::Open(nullptr), nullptr);
    IFileReadI* none = nullptr;
    IFileReadI::Close(none);
    EXPECT_EQ(none, nullptr);

    ASSERT_TRUE(formats::saveBytes(dir.file("empty.bin"), {}));
    IFileReadI* f = IFileReadI::Open(dir.file("empty.bin").c_str());
    ASSERT_NE(f, nullptr);
    char c = 'x';
    EXPECT_EQ(f->Read(&c, 1), 0);
    EXPECT_EQ(c, 'x');
    f->Release();
    f->Release(); // twice is harmless
    EXPECT_EQ(f->Read(&c, 1), 0);
    IFileReadI::Close(f);
    EXPECT_EQ(f, nullptr);
}
} // namespace
