/*
 * Checks LZMAFile against packed files that the tests write into a temporary folder, covering
 * typed and bulk reads, seeks, ownership of an attached reader, the entry index and damaged input.
 * The fixture packs plain bytes and returns the path; a test opens it, reads, and compares with
 * the bytes it started from. Reads past the end are expected to give -1 or zero and to leave the
 * position alone. Handles go back through LZMAFile::Close, which also nulls the caller's pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Folders.h"
#include "IFileReadI.h"
#include "LZMAFile.h"
#include "PackedFile.h"

using formats::Bytes;

namespace
{
Bytes noise(size_t n, uint32_t seed)
{
    Bytes b(n);
    // Blocks of 512 bytes alternate, starting with runs: bytes 0 to 63 are 0, 64 to 127 are 1, up
    // to 7, then 512 bytes of noise follow. The unsigned arithmetic wraps, so a given seed yields
    // the same bytes on every run.
    for (size_t i = 0; i < n; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        // Half noise, half runs, so the stream is neither stored nor tiny.
        b[i] = (i / 512) % 2 ? static_cast<uint8_t>(seed >> 16) : static_cast<uint8_t>(i / 64);
    }
    return b;
}

class LZMAFileTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture, and so a new folder, for each test. Within one test the
    // default name is reused, so a file that is still needed must be given a name of its own.
    std::string write(const Bytes& content, const formats::PackedFileOptions& options = {},
                      const std::string& name = "file.bar")
    {
        const std::string path = Dir.file(name);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(formats::writePackedFile(path, content, options));
        return path;
    }

    velmora::testing::TempFolder Dir;
};

TEST_F(LZMAFileTest, TypedReadsAreLittleEndianAndSigned)
{
    const float f = -1234.5678f;
    uint32_t fbits;
    std::memcpy(&fbits, &f, 4);
    // Read in order, these ten bytes are the short FF FF (-1), the chars 80 (-128) and 7F (127),
    // the short 01 80 (0x8001) and the int 04 03 02 81 (0x81020304). The two floats that follow
    // bring the content to 18 bytes.
    Bytes c = {0xFF, 0xFF, 0x80, 0x7F, 0x01, 0x80, 0x04, 0x03, 0x02, 0x81};
    formats::putLE32(c, fbits);
    formats::putLE32(c, 0x7FC00123u); // a NaN whose payload must survive
    LZMAFile* p = LZMAFile::Open(write(c).c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fileSize(), c.size());
    EXPECT_EQ(p->readShort(), -1);
    EXPECT_EQ(p->readChar(), -128);
    EXPECT_EQ(p->readChar(), 127);
    EXPECT_EQ(p->readShort(), static_cast<short>(0x8001));
    EXPECT_EQ(p->readInt(), static_cast<int>(0x81020304u));
    const float got = p->readFloat();
    EXPECT_EQ(std::memcmp(&got, &f, 4), 0);
    const float nan = p->readFloat();
    // A NaN compares unequal even to itself, so the bits are compared instead.
    uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    EXPECT_EQ(nanBits, 0x7FC00123u);
    EXPECT_EQ(p->ftell(), c.size());
    LZMAFile::Close(p);
    EXPECT_EQ(p, nullptr);
    LZMAFile::Close(p); // null: nothing
}

TEST_F(LZMAFileTest, ReadingExactlyTheContentSucceedsAndOneByteMoreFails)
{
    const Bytes c = noise(50000, 1);
    LZMAFile* p = LZMAFile::Open(write(c).c_str());
    ASSERT_NE(p, nullptr);
    Bytes got(c.size() + 1);
    // Success is 0 here, not a byte count as with IFileReadI::Read, and asking for nothing
    // succeeds.
    EXPECT_EQ(p->read(got.data(), 0), 0);
    EXPECT_EQ(p->read(got.data(), static_cast<unsigned int>(c.size())), 0);
    got.pop_back();
    EXPECT_EQ(got, c);
    EXPECT_EQ(p->ftell(), c.size());
    uint8_t extra = 0x55;
    EXPECT_EQ(p->read(&extra, 1), -1);
    EXPECT_EQ(p->readChar(), 0);
    EXPECT_EQ(p->readInt(), 0);
    EXPECT_EQ(p->ftell(), c.size());
    p->skip(10);
    EXPECT_EQ(p->ftell(), c.size());
    LZMAFile::Close(p);

    // Nothing is read past U, even when the stream holds more.
    formats::PackedFileOptions shortU;
    // The size field claims 100 bytes while the stream unpacks to 50000, so the field must be what
    // ends the reading.
    shortU.unpackedSizeField = 100;
    p = LZMAFile::Open(write(c, shortU, "short.bar").c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->read(got.data(), 100), 0);
    EXPECT_EQ(p->read(got.data(), 1), -1);
    EXPECT_EQ(p->ftell(), 100u);
    LZMAFile::Close(p);
}

TEST_F(LZMAFileTest, SeeksLandOnTheSameBytesAsAFreshOpenAndSkip)
{
    const Bytes c = noise(40000, 2);
    const std::string path = write(c, {}, "seek.bar");
    LZMAFile* p = LZMAFile::Open(path.c_str());
    ASSERT_NE(p, nullptr);
    p->skip(0);
    EXPECT_EQ(p->ftell(), 0u);
    p->skip(30001);
    EXPECT_EQ(p->ftell(), 30001u);
    p->fseek(30001); // the current position: nothing
    EXPECT_EQ(p->ftell(), 30001u);
    EXPECT_EQ(static_cast<uint8_t>(p->readChar()), c[30001]);

    // Backward: the header is read again and the bytes are those of a fresh
    // open followed by a forward skip.
    p->fseek(777);
    EXPECT_EQ(p->ftell(), 777u);
    EXPECT_EQ(p->fileSize(), c.size());
    Bytes back(5000);
    ASSERT_EQ(p->read(back.data(), 5000), 0);
    LZMAFile* q = LZMAFile::Open(path.c_str());
    ASSERT_NE(q, nullptr);
    q->skip(777);
    Bytes fresh(5000);
    ASSERT_EQ(q->read(fresh.data(), 5000), 0);
    EXPECT_EQ(back, fresh);
    // Compared with the source too, since two handles that went wrong in the same way would still
    // agree with each other.
    EXPECT_EQ(back, Bytes(c.begin() + 777, c.begin() + 5777));
    p->fseek(39999);
    EXPECT_EQ(static_cast<uint8_t>(p->readChar()), c[39999]);
    LZMAFile::Close(p);
    LZMAFile::Close(q);
}

TEST_F(LZMAFileTest, AttachOwnsTheGivenReader)
{
    const Bytes c = noise(3000, 3);
    IFileReadI* raw = IFileReadI::Open(write(c).c_str());
    ASSERT_NE(raw, nullptr);
    Bytes junk(100);
    raw->Read(junk.data(), 100); // Attach starts from byte 0 whatever was read
    LZMAFile* p = LZMAFile::Attach(raw);
    ASSERT_NE(p, nullptr);
    Bytes got(c.size());
    EXPECT_EQ(p->read(got.data(), static_cast<unsigned int>(got.size())), 0);
    EXPECT_EQ(got, c);
    EXPECT_EQ(p->openDecoder(), 0); // already open
    // Closing p is enough: raw was handed over to Attach, and closing it here as well would
    // release it twice.
    LZMAFile::Close(p);
    EXPECT_EQ(LZMAFile::Attach(nullptr), nullptr);
    EXPECT_EQ(LZMAFile::Open(Dir.file("missing.bar").c_str()), nullptr);
}

TEST_F(LZMAFileTest, EntriesStoredOutOfOrderAreFound)
{
    std::vector<Bytes> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back(Bytes(10 + i * 3000, static_cast<uint8_t>(0xA0 + i)));
    // The second argument is the storage order. The sizes are 10, 3010, 6010, 9010 and 12010
    // bytes, so entry 3 comes first at 22 and entry 0 follows at 22 + 9010 = 9032.
    const Bytes content = formats::buildEntryIndex(entries, {3, 0, 4, 2, 1});
    LZMAFile* p = LZMAFile::Open(write(content).c_str());
    ASSERT_NE(p, nullptr);
    // Stored 3, 0, 4, 2, 1 behind the 22-byte index.
    const unsigned int start[5] = {22 + 9010, 22 + 9010 + 10 + 12010 + 6010, 22 + 9010 + 10 + 12010,
                                   22, 22 + 9010 + 10};
    // The order forces moves both ways: entry 4 at 9042, back to entry 0 at 9032, on to 21052 and
    // 27062, then back to 22. Entry 0 is asked for twice to show that a lookup doesn't depend on
    // earlier ones.
    for (int i : {4, 0, 2, 1, 3, 0})
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(p->findEntry(i));
        EXPECT_EQ(p->ftell(), start[i]);
        Bytes got(entries[i].size());
        ASSERT_EQ(p->read(got.data(), static_cast<unsigned int>(got.size())), 0);
        EXPECT_EQ(got, entries[i]);
    }
    LZMAFile::Close(p);
}

TEST_F(LZMAFileTest, BadIndicesAndOffsetsAreRefused)
{
    // With 100 bytes of data, offset 99 is the last one that may be accepted and 100 the first to
    // be refused.
    const Bytes data(100, 0x11);
    struct Case { Bytes content; int entry; bool found; const char* what; };
    const Case cases[] = {
        {formats::buildRawEntryIndex(2, {0, 99}, data), 1, true, "last byte of the content"},
        {formats::buildRawEntryIndex(2, {0, 100}, data), 1, false, "offset at the content's end"},
        {formats::buildRawEntryIndex(2, {0, 0x7FFFFFFF}, data), 1, false, "offset far past the end"},
        {formats::buildRawEntryIndex(2, {0, -1}, data), 1, false, "offset into the index"},
        {formats::buildRawEntryIndex(2, {0, 5}, data), 2, false, "index = count"},
        {formats::buildRawEntryIndex(2, {0, 5}, data), -1, false, "negative index"},
        {formats::buildRawEntryIndex(0, {}, data), 0, false, "no entries"},
        {formats::buildRawEntryIndex(-1, {}, data), 0, false, "negative count"},
        {formats::buildRawEntryIndex(30, {0, 5}, Bytes()), 20, false, "index cut short"},
        {Bytes{1}, 0, false, "content of one byte"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LZMAFile* p = LZMAFile::Open(write(c.content).c_str());
        // The packed file itself is sound in every case, so opening must succeed; the refusal is
        // expected from findEntry.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->findEntry(c.entry), c.found);
        LZMAFile::Close(p);
    }
}

// Damaged files: every read form fails with -1 or zero values, never a crash.
TEST_F(LZMAFileTest, DamagedFilesFailCleanly)
{
    const Bytes c = noise(30000, 4);
    struct Case { formats::PackedFileOptions o; bool readable; const char* what; };
    std::vector<Case> cases(7);
    cases[0] = {{}, true, "sound"};
    cases[1].o.trailingBytes = 1000, cases[1].readable = true, cases[1].what = "trailing junk";
    cases[2].o.cutStream = 100, cases[2].readable = false, cases[2].what = "cut stream";
    cases[3].o.flipStreamByte = true, cases[3].readable = false, cases[3].what = "flipped byte";
    // One more than the 30000 bytes the stream holds, the smallest overstatement there is.
    cases[4].o.unpackedSizeField = 30001, cases[4].readable = false, cases[4].what = "U too large";
    cases[5].o.fileSize = 5, cases[5].readable = false, cases[5].what = "5-byte file";
    cases[6].o.packedLengthField = 0x7FFFFFFF, cases[6].readable = true, cases[6].what = "L too large";
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        const std::string path = write(c, k.o);
        LZMAFile* p = LZMAFile::Open(path.c_str());
        // Damage is not expected to show at opening, not even for the 5-byte file; it is the read
        // that has to fail.
        ASSERT_NE(p, nullptr);
        // Sized from what the file claims rather than from c, because the claim can be larger, as
        // with 30001.
        Bytes got(p->fileSize());
        const int rc = p->read(got.data(), p->fileSize());
        if (k.o.flipStreamByte)
        {
            // Either inflate notices, or the bytes differ: never the content unharmed.
            EXPECT_TRUE(rc == -1 || got != c);
        }
        else
        {
            EXPECT_EQ(rc, k.readable ? 0 : -1);
            // A failed read must leave the position at 0, not somewhere part of the way through.
            EXPECT_EQ(p->ftell(), k.readable ? c.size() : 0u);
            if (k.readable)
            {
                EXPECT_EQ(got, c);
            }
        }
        // The other read forms over the whole file end as quietly.
        p->fseek(0);
        // 40000 ints are 160000 bytes, far more than the 30000 of content, so most of these calls
        // run past the end.
        for (int i = 0; i < 40000; ++i)
            p->readInt();
        p->fseek(0);
        // A skip far beyond the content has to come to an end by itself. The calls after it have
        // no expected result; they just have to return.
        p->skip(1 << 30);
        p->fseek(12345);
        p->readFloat();
        p->findEntry(0);
        LZMAFile::Close(p);
    }
}
} // namespace
