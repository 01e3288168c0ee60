/*
 * Tests the zip reader against archives built in memory by ZipWriter and, where the tools are
 * installed, against archives from Python's zipfile and Info-ZIP. The Archive helper wraps archive
 * bytes as a file, hands them to a reader and turns an entry into a string, with "<null>" for one
 * that does not open. Around it the tests cover name folding, damaged and cut archives, zip64,
 * data descriptors and encryption. Messages count as results too: where the log recorder is
 * created, before or after the Archive, decides whether it sees those of the scan or just those of
 * opening entries.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "CMemoryReadFile.h"
#include "CZipReader.h"
#include "ZipWriter.h"
#include "fileTestSupport.h"

using irr::io::CZipReader;
using irr::io::IReadFile;
using velmora::formats::ZipEntry;
using velmora::formats::ZipWriter;

namespace
{
typedef std::vector<unsigned char> Bytes;

// The same size and seed give the same bytes on every run, so a failure can be repeated. Every
// seventh byte is random and the rest change slowly, which gives deflate something to compress
// without the result becoming tiny.
Bytes pattern(size_t n, unsigned seed)
{
    Bytes b(n);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i % 7 == 0 ? rng() : i / 13); // compressible, not trivial
    return b;
}

// A reader over archive bytes held in memory; the reader keeps the file alive.
class Archive
{
public:
    explicit Archive(const Bytes& bytes, bool ignoreCase = true, bool ignorePaths = true) : Data(bytes)
    {
        // The file borrows the bytes of Data, as the last argument says. Data is therefore this
        // object's own copy, and it must not change or go away while the reader lives.
        IReadFile* file = irr::io::createMemoryReadFile(Data.data(), static_cast<long>(Data.size()), "test.zip", false);
        Reader = new CZipReader(file, ignoreCase, ignorePaths);
        // Gives up the creator's reference; the reader holds its own from here on.
        file->drop();
    }
    // Runs before the members are destroyed, so the reader is released while the borrowed bytes
    // still exist.
    ~Archive() { Reader->drop(); }
    CZipReader* operator->() { return Reader; }

    //! The entry's content, or "<null>" when it does not open.
    std::string read(const char* name)
    {
        IReadFile* f = Reader->openFile(name);
        if (!f)
            return "<null>";
        std::string out(static_cast<size_t>(f->getSize()), '\0');
        // An empty entry is not read at all, as there is no buffer to read into. Otherwise one
        // call has to deliver the full size, which the next line checks.
        const int n = out.empty() ? 0 : f->read(&out[0], static_cast<unsigned>(out.size()));
        EXPECT_EQ(n, f->getSize());
        f->drop();
        return out;
    }

private:
    Bytes Data;
    CZipReader* Reader;
};

std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(ZipReader, StoredAndDeflatedEntriesRoundTrip)
{
    const Bytes big = pattern(200000, 1);
    const Bytes five = {'h', 'e', 'l', 'l', 'o'};
    // The same entries are read with and without a central directory, so the reader has to find
    // them from the local headers alone as well.
    for (bool central : {true, false})
    {
        ZipWriter w;
        w.add("Textures/Rock.TGA", big, ZipEntry::Deflated);
        w.add("stored/big.bin", big, ZipEntry::Stored);
        w.add("five.txt", five, ZipEntry::Stored);
        w.add("five.z", five, ZipEntry::Deflated);
        w.add("empty.txt", Bytes(), ZipEntry::Stored);
        w.add("empty.z", Bytes(), ZipEntry::Deflated);
        w.add("folder/", Bytes(), ZipEntry::Stored);
        Archive a(w.build(central));
        // The folder entry counts too, which makes seven.
        EXPECT_EQ(a->getFileCount(), 7u) << central;
        EXPECT_EQ(a.read("rock.tga"), str(big));
        EXPECT_EQ(a.read("big.bin"), str(big));
        EXPECT_EQ(a.read("five.txt"), "hello");
        EXPECT_EQ(a.read("five.z"), "hello");
        EXPECT_EQ(a.read("empty.txt"), "");
        EXPECT_EQ(a.read("empty.z"), "");

        IReadFile* f = a->openFile("ROCK.tga");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isAllInMemory());
        EXPECT_STREQ(f->getFileName(), "textures/rock.tga"); // the stored name, folded
        long pos = -1;
        EXPECT_NE(f->getBuffer(&pos), nullptr);
        EXPECT_EQ(pos, 0);
        f->drop();
    }
}

TEST(ZipReader, NamesFoldByTheFlags)
{
    ZipWriter w;
    w.add("data/level_1_1.bdae", std::string("level"));
    w.add("Textures/Rock.TGA", std::string("rock"));
    const Bytes bytes = w.build();
    // ignoreCase and ignorePaths apply to the stored and the asked name alike. Dropping the path
    // accepts backslashes as separators, but with paths kept a backslash does not match a slash.
    // The last row fails on case alone: the stored simple name is Rock.TGA.
    struct Case
    {
        bool ignoreCase, ignorePaths;
        const char* asked;
        bool found;
    } cases[] = {
        {true, true, "DATA/Level_1_1.BDAE", true},
        {true, true, "level_1_1.bdae", true},
        {true, true, "other\\folder\\LEVEL_1_1.bdae", true},
        {true, true, "elsewhere/rock.tga", true},
        {true, true, "level_1_1", false},
        {false, false, "level_1_1.bdae", false},
        {false, false, "data/level_1_1.bdae", true},
        {false, false, "data\\level_1_1.bdae", false},
        {false, false, "DATA/Level_1_1.BDAE", false},
        {false, false, "Textures/Rock.TGA", true},
        {true, false, "TEXTURES/ROCK.TGA", true},
        {true, false, "rock.tga", false},
        {false, true, "x/Rock.TGA", true},
        {false, true, "rock.tga", false},
    };
    for (const Case& c : cases)
    {
        Archive a(bytes, c.ignoreCase, c.ignorePaths);
        EXPECT_EQ(a->findFile(c.asked) != -1, c.found) << c.asked << " case " << c.ignoreCase << " paths " << c.ignorePaths;
        EXPECT_EQ(a.read(c.asked) != "<null>", c.found) << c.asked;
    }
    Archive a(bytes);
    EXPECT_EQ(a->findFile(0), -1);
    const irr::io::SZipFileEntry* e = a->getFileInfo(static_cast<irr::u32>(a->findFile("rock.tga")));
    ASSERT_NE(e, nullptr);
    // With both flags on, the index holds lowered names: the full name, and split from it the
    // simple name and the path including its slash.
    EXPECT_EQ(e->zipFileName, "textures/rock.tga");
    EXPECT_EQ(e->simpleFileName, "rock.tga");
    EXPECT_EQ(e->path, "textures/");
}

TEST(ZipReader, ANullArchiveHasNoEntries)
{
    // A reader without a file is still a usable object: it has no entries, and lookups, even with
    // a null name, fail quietly.
    CZipReader* r = new CZipReader(0, true, true);
    EXPECT_EQ(r->getFileCount(), 0u);
    EXPECT_EQ(r->findFile("a"), -1);
    EXPECT_EQ(r->openFile("a"), nullptr);
    EXPECT_EQ(r->openFile(0), nullptr);
    r->drop();
}

TEST(ZipReader, UnsupportedMethodOpensAsNull)
{
    ZipWriter w;
    ZipEntry e;
    e.name = "imploded.bin";
    e.data = pattern(64, 2);
    // Overrides the method number written to the headers, while the data itself stays as it is.
    // The entry is still indexed and found by name; it is opening it that is refused.
    e.methodField = 12;
    w.add(e);
    w.add("after.txt", std::string("after"));
    Archive a(w.build());
    filetest::LogRecorder log;
    EXPECT_NE(a->findFile("imploded.bin"), -1);
    EXPECT_EQ(a.read("IMPLODED.BIN"), "<null>");
    ASSERT_EQ(log.seen().size(), 1u);
    EXPECT_EQ(log.seen()[0].text, "file has unsupported compression method.: imploded.bin");
    EXPECT_EQ(log.seen()[0].level, irr::ELL_ERROR);
    EXPECT_EQ(a.read("after.txt"), "after");
    // Still the single message from before: reading the sound entry adds none.
    EXPECT_EQ(log.seen().size(), 1u);
}

// Entries whose headers or data do not agree: each is refused, and the
// sound entry written after it still reads whole.
TEST(ZipReader, DamagedEntriesAreRefused)
{
    const Bytes content = pattern(5000, 3);
    const char* error = "Error decompressing: bad.bin";
    const char* memory = "Not enough memory for decompressing: bad.bin";
    const char* crc = "file data does not match its CRC-32.: bad.bin";
    struct Case
    {
        const char* what;
        // Changes the entry before the writer gets it. Lambdas without captures convert to this
        // plain function pointer, which is why the rows use no local variables.
        void (*damage)(ZipEntry&);
        // False where the claimed size runs past the end of the archive. The scan then cannot tell
        // where the next entry starts, so the sound one behind it is lost as well.
        bool laterEntryReadable;
        const char* message; // null: the entry is not indexed, nothing is logged
    } cases[] = {
        {"deflate stream cut short", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.cutData = 40; }, true, error},
        {"deflate bigger than said", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.uncompressedSizeField = 4999; }, true, error},
        {"deflate smaller than said", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.uncompressedSizeField = 5001; }, true, error},
        {"deflate absurd size", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.uncompressedSizeField = 0xFFFFFFFFu; }, true, memory},
        {"deflate size beyond any ratio", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.uncompressedSizeField = 100u << 20; }, true, error},
        {"stored data short", [](ZipEntry& e) { e.uncompressedSizeField = 6000; }, true, error},
        {"stored absurd size", [](ZipEntry& e) { e.uncompressedSizeField = 0x80000000u; e.compressedSizeField = 0x80000000u; }, false, nullptr},
        {"data passes the end", [](ZipEntry& e) { e.compressedSizeField = 0xFFFFFFF0u; }, false, nullptr},
        {"deflate data damaged", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.flipDataByte = true; }, true, error},
        {"garbage as deflate", [](ZipEntry& e) { e.methodField = 8; e.data = Bytes(5000, 0xFF); }, true, error},
        {"stored data damaged", [](ZipEntry& e) { e.flipDataByte = true; }, true, crc},
        {"stored CRC-32 off by a bit", [](ZipEntry& e) { e.crcField = crc32(0L, e.data.data(), 5000) ^ 0x80000000u; }, true, crc},
        {"deflated CRC-32 off by a bit", [](ZipEntry& e) { e.method = ZipEntry::Deflated; e.crcField = crc32(0L, e.data.data(), 5000) ^ 1u; }, true, crc},
        {"empty entry with a CRC-32", [](ZipEntry& e) { e.data.clear(); e.crcField = 1; }, true, crc},
    };
    for (const Case& c : cases)
    {
        ZipWriter w;
        ZipEntry e;
        e.name = "bad.bin";
        e.data = content;
        // Must come after the name and data are set: some rows compute a CRC-32 from e.data or
        // clear it. A size field of 4999 or 5001 against 5000 real bytes checks that even one byte
        // of difference is noticed.
        c.damage(e);
        w.add(e);
        w.add("good.bin", content, ZipEntry::Deflated);
        for (bool central : {true, false})
        {
            Archive a(w.build(central));
            // Created after the archive, so messages of the scan are not counted, just those from
            // opening bad.bin.
            filetest::LogRecorder log;
            EXPECT_EQ(a.read("bad.bin"), "<null>") << c.what;
            ASSERT_EQ(log.seen().size(), c.message ? 1u : 0u) << c.what;
            if (c.message)
            {
                EXPECT_EQ(log.seen()[0].text, c.message) << c.what;
            }
            EXPECT_EQ(a.read("good.bin") == str(content), c.laterEntryReadable) << c.what;
            EXPECT_EQ(log.seen().size(), c.message ? 1u : 0u) << c.what;
        }
    }
}

TEST(ZipReader, CutAndCorruptedArchivesNeverCrash)
{
    struct Item
    {
        const char* name;
        Bytes content;
        ZipEntry::Method method;
        bool descriptor;
        // Byte range of the entry, end exclusive. The loops below compare cut lengths and damaged
        // positions with it.
        size_t begin = 0, end = 0; // header, data and descriptor in the archive
    };
    Item items[] = {{"a/one.bin", pattern(300, 4), ZipEntry::Deflated, false},
                    {"two.bin", pattern(200, 5), ZipEntry::Stored, false},
                    {"three.bin", pattern(100, 6), ZipEntry::Deflated, true}};
    ZipWriter w;
    size_t at = 0;
    for (Item& it : items)
    {
        ZipEntry e;
        e.name = it.name;
        e.data = it.content;
        e.method = it.method;
        e.dataDescriptor = it.descriptor;
        w.add(e);
        const size_t data = it.method == ZipEntry::Deflated ? ZipWriter::deflateRaw(it.content).size()
                                                            : it.content.size();
        it.begin = at;
        // A local header has 30 fixed bytes, then name and data, and the descriptor adds 16:
        // signature, CRC-32 and two sizes. For two.bin this is 30 + 7 + 200 = 237 bytes. If the
        // writer added extra fields here, these offsets would no longer fit.
        it.end = at + 30 + std::strlen(it.name) + data + (it.descriptor ? 16 : 0);
        at = it.end;
    }
    const Bytes whole = w.build();
    // The central directory follows directly behind the last entry.
    const size_t centralBegin = at;
    // Simple names suffice, because the default flags drop the folder of a/one.bin.
    const char* keys[] = {"one.bin", "two.bin", "three.bin"};

    // Every prefix: an entry whose bytes are all there reads exactly (one
    // with a descriptor needs the central directory, so the whole archive);
    // the others are refused.
    for (size_t len = 0; len <= whole.size(); ++len)
    {
        Archive a(Bytes(whole.begin(), whole.begin() + len));
        for (size_t i = 0; i < 3; ++i)
        {
            // An entry without a descriptor is complete as soon as the cut lies at or behind its
            // end. For the descriptor entry one missing byte at the archive's end is already too
            // much.
            const bool present = items[i].descriptor ? len == whole.size() : len >= items[i].end;
            EXPECT_EQ(a.read(keys[i]), present ? str(items[i].content) : "<null>") << len << " " << keys[i];
        }
    }

    // Damaged bytes: an entry whose own bytes (local header, data, central
    // record) are untouched reads exactly or not at all, and always exactly
    // when every damaged byte lies behind it (a descriptor entry aside,
    // which needs the central directory).
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round)
    {
        Bytes bad = whole;
        std::vector<size_t> hits;
        for (int k = 0; k < 1 + round % 4; ++k)
        {
            hits.push_back(rng() % bad.size());
            // The XOR value lies between 1 and 255, so a hit changes its byte. Two hits on one
            // position may cancel out, which the checks below tolerate.
            bad[hits.back()] = static_cast<unsigned char>(bad[hits.back()] ^ (1 + rng() % 255));
        }
        Archive a(bad);
        size_t central = centralBegin;
        for (size_t i = 0; i < 3; ++i)
        {
            // A central record has 46 fixed bytes and the name. The records stand in the order of
            // the entries, so central moves along with the loop.
            const size_t centralEnd = central + 46 + std::strlen(items[i].name);
            bool own = false, allBehind = true;
            for (size_t h : hits)
            {
                own = own || (h >= items[i].begin && h < items[i].end) || (h >= central && h < centralEnd);
                allBehind = allBehind && h >= items[i].end;
            }
            central = centralEnd;
            if (own)
            {
                // With its own bytes damaged, no particular result can be expected. The call stays
                // because it must not crash.
                a.read(keys[i]);
                continue;
            }
            const std::string got = a.read(keys[i]);
            if (allBehind && !items[i].descriptor)
                EXPECT_EQ(got, str(items[i].content)) << round << " " << keys[i];
            else
                EXPECT_TRUE(got == "<null>" || got == str(items[i].content)) << round << " " << keys[i];
        }
        // Opening by index also reaches entries whose damaged names the lookups above no longer
        // find.
        for (irr::u32 i = 0; i < a->getFileCount(); ++i)
            if (IReadFile* f = a->openFile(static_cast<int>(i)))
                f->drop();
    }
}

// Sizes in the zip64 extra field, and zip64 data descriptors, as Python's
// zipfile writes them with force_zip64 (and Info-ZIP from a pipe).
TEST(ZipReader, Zip64SizesAndDescriptorsReadLikeOthers)
{
    const Bytes big = pattern(5000, 9);
    const Bytes small = pattern(70, 10);
    struct Case
    {
        const char* what;
        bool descriptor;
        bool central;
    } cases[] = {
        {"zip64 sizes in the local header", false, true},
        {"zip64 sizes, no central directory", false, false},
        {"zip64 data descriptor", true, true},
    };
    for (const Case& c : cases)
    {
        for (ZipEntry::Method method : {ZipEntry::Stored, ZipEntry::Deflated})
        {
            SCOPED_TRACE(std::string(c.what) + (method == ZipEntry::Stored ? " stored" : " deflated"));
            ZipWriter w;
            ZipEntry e;
            e.name = "wide.bin";
            e.data = big;
            e.method = method;
            // These flags stay set when e is reused for the second entry, so two such entries
            // follow each other and the reader has to step over the first correctly to find the
            // second.
            e.zip64 = true;
            e.dataDescriptor = c.descriptor;
            w.add(e);
            e.name = "wide2.bin";
            e.data = small;
            w.add(e);
            // An ordinary entry at the end shows that the position is still right after the wide
            // ones.
            w.add("plain.txt", small, ZipEntry::Deflated);
            // Created before the archive, so that a complaint during the scan would be caught.
            filetest::LogRecorder log;
            Archive a(w.build(c.central));
            EXPECT_TRUE(log.seen().empty());
            EXPECT_EQ(a->getFileCount(), 3u);
            EXPECT_EQ(a.read("wide.bin"), str(big));
            EXPECT_EQ(a.read("wide2.bin"), str(small));
            EXPECT_EQ(a.read("plain.txt"), str(small));
        }
    }
}

// Where the scan must stop before the last entry, it says where and why.
TEST(ZipReader, EarlyStopIsLoggedWithItsOffset)
{
    const Bytes content = pattern(400, 11);
    ZipWriter w;
    ZipEntry e;
    e.name = "wide.bin";
    e.data = content;
    e.zip64 = true;
    w.add(e);
    w.add("next.bin", content);
    const Bytes whole = w.build(false);
    // Offset of the second entry: 30 bytes of header, 8 of name, 20 of zip64 extra field (4 bytes
    // of id and length, two 8-byte sizes) and 400 of data, 458 in all.
    const size_t second = 30 + 8 + 20 + content.size();
    struct Case
    {
        const char* what;
        Bytes bytes;
        // The entry in front of the stop stays usable: one is counted, and wide.bin reads whole in
        // all four rows.
        size_t entries;
        const char* line; // null: a clean end, nothing logged
    } cases[] = {
        {"cut in the second entry's data", Bytes(whole.begin(), whole.end() - 10), 1,
         "Zip archive entries not read from offset 458: test.zip"},
        {"cut in the second header", Bytes(whole.begin(), whole.begin() + second + 12), 1,
         "Zip archive entries not read from offset 458: test.zip"},
        {"garbage behind the entries", [&] { Bytes b = whole; b.insert(b.begin() + second, 4, 'x'); return b; }(), 1,
         "Zip archive entries not read from offset 458: test.zip"},
        {"whole", whole, 2, nullptr},
    };
    // The expected messages contain 458 as text. If the layout changes, this stops the test before
    // the rows fail for a less obvious reason.
    ASSERT_EQ(second, 458u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        filetest::LogRecorder log;
        Archive a(c.bytes);
        EXPECT_EQ(a->getFileCount(), c.entries);
        EXPECT_EQ(a.read("wide.bin"), str(content));
        if (c.line)
        {
            ASSERT_EQ(log.seen().size(), 1u);
            EXPECT_EQ(log.seen()[0].text, c.line);
            EXPECT_EQ(log.seen()[0].level, irr::ELL_ERROR);
        }
        else
            EXPECT_TRUE(log.seen().empty());
    }
}

TEST(ZipReader, LongNamesAreReadSafely)
{
    ZipWriter w;
    // 1019 letters and the 4 of ".bin" make 1023 characters, the longest name this test expects to
    // be kept.
    const std::string longest = std::string(1023 - 4, 'l') + ".bin";
    const std::string tooLong = std::string(5000, 'x') + ".bin";
    w.add(longest, std::string("fits"));
    w.add(tooLong, std::string("skipped"));
    w.add("dir/" + std::string(60000, 'y'), std::string("skipped"));
    w.add("after.txt", std::string("after"));
    Archive a(w.build(false));
    EXPECT_EQ(a.read(longest.c_str()), "fits");
    EXPECT_EQ(a->findFile(tooLong.c_str()), -1);
    EXPECT_EQ(a.read("after.txt"), "after");
    // The two overlong names are left out of the index, yet their data is stepped over, since
    // after.txt behind them is found.
    EXPECT_EQ(a->getFileCount(), 2u);
}

TEST(ZipReader, DataDescriptorSizesComeFromTheCentralDirectory)
{
    const Bytes content = pattern(3000, 8);
    ZipWriter w;
    w.add("first.bin", content, ZipEntry::Stored);
    for (int i = 0; i < 4; ++i)
    {
        ZipEntry e;
        e.name = "described" + std::to_string(i) + ".bin";
        e.data = content;
        // The four entries combine both methods with both descriptor forms: 0 and 1 carry the
        // signature, 2 and 3 do not.
        e.method = i % 2 ? ZipEntry::Deflated : ZipEntry::Stored;
        e.dataDescriptor = true;
        e.descriptorSignature = i < 2;
        w.add(e);
    }
    w.add("last.bin", content, ZipEntry::Deflated);

    Archive with(w.build(true));
    EXPECT_EQ(with->getFileCount(), 6u);
    for (const char* n : {"first.bin", "described0.bin", "described1.bin", "described2.bin", "described3.bin", "last.bin"})
        EXPECT_EQ(with.read(n), str(content)) << n;

    // Without a central directory the scan stops at the first such entry.
    filetest::LogRecorder log;
    // The offset expected below is the end of first.bin: 30 + 9 + 3000 = 3039. Entries behind it
    // are not reached, so last.bin is missing although it has no descriptor itself.
    Archive without(w.build(false));
    ASSERT_EQ(log.seen().size(), 1u);
    EXPECT_EQ(log.seen()[0].text, "Zip archive entries not read from offset 3039 (no sizes for the data descriptor "
                                  "entry described0.bin): test.zip");
    EXPECT_EQ(without->getFileCount(), 1u);
    EXPECT_EQ(without.read("first.bin"), str(content));
    EXPECT_EQ(without.read("last.bin"), "<null>");
}

//! Runs a Python script with the folder as its argument; false when Python
//! fails.
bool runPython(const velmora::testing::TempFolder& temp, const std::string& script)
{
    filetest::write(temp, "make.py", script);
    const std::string cmd = "python3 " + temp.file("make.py") + " " + temp.path() + " 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

bool havePython() { return std::system("python3 -c 'import zipfile' >/dev/null 2>&1") == 0; }

// Writes an archive with Python and returns its path, or an empty string when Python fails. Unlike
// in runPython, the script's argument is the archive itself and not the folder.
std::string pythonZip(const velmora::testing::TempFolder& temp)
{
    const std::string script =
        "import sys, zipfile\n"
        "data = bytes((i * 7 + i // 13) % 251 for i in range(40000))\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    z.writestr('Data/Level_1_1.BDAE', data, zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('readme.txt', b'hello from python', zipfile.ZIP_STORED)\n"
        "    z.writestr(zipfile.ZipInfo('empty/'), b'')\n";
    filetest::write(temp, "make.py", script);
    const std::string out = temp.file("python.zip");
    const std::string cmd = "python3 " + temp.file("make.py") + " " + out + " 2>/dev/null";
    return std::system(cmd.c_str()) == 0 ? out : std::string();
}

TEST(ZipReader, ArchivesOfAnotherToolReadTheSame)
{
    if (!havePython())
        GTEST_SKIP() << "python3 with zipfile is not available";
    velmora::testing::TempFolder temp;
    const std::string path = pythonZip(temp);
    ASSERT_FALSE(path.empty());

    Bytes data(40000);
    // Repeats the script's formula. For these non-negative values, division in C++ rounds like //
    // in Python, and the remainder stays below 251, so it fits in a byte.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 7 + i / 13) % 251);
    ZipWriter w;
    w.add("Data/Level_1_1.BDAE", data, ZipEntry::Deflated);
    w.add("readme.txt", std::string("hello from python"));
    w.add("empty/", Bytes());

    const std::string theirs = filetest::read(temp, "python.zip");
    Archive python(Bytes(theirs.begin(), theirs.end()));
    Archive ours(w.build());
    EXPECT_EQ(python->getFileCount(), ours->getFileCount());
    for (const char* n : {"level_1_1.bdae", "README.TXT", "missing"})
        EXPECT_EQ(python.read(n), ours.read(n)) << n;
    // Compared with the known data as well, since two archives misread in the same way would still
    // agree with each other.
    EXPECT_EQ(python.read("level_1_1.bdae"), str(data));
}
// The Pipe class in the script reports that it cannot seek. zipfile then cannot go back to fill in
// the sizes of a header and writes them in a data descriptor behind the data instead.
TEST(ZipReader, Zip64ArchivesOfPythonRead)
{
    if (!havePython())
        GTEST_SKIP() << "python3 with zipfile is not available";
    velmora::testing::TempFolder temp;
    // One archive with zip64 sizes in a local header, one written to a pipe
    // (a zip64 data descriptor, then a plain descriptor); each with plain
    // entries behind.
    const std::string script =
        "import sys, zipfile, io\n"
        "data = bytes((i * 7 + i // 13) % 251 for i in range(40000))\n"
        "class Pipe(io.RawIOBase):\n"
        "    def __init__(self, f): self.f = f\n"
        "    def writable(self): return True\n"
        "    def seekable(self): return False\n"
        "    def write(self, b): return self.f.write(b)\n"
        "for name, out in (('seek.zip', None), ('pipe.zip', 1)):\n"
        "    with open(sys.argv[1] + '/' + name, 'wb') as f:\n"
        "        with zipfile.ZipFile(Pipe(f) if out else f, 'w') as z:\n"
        "            with z.open(zipfile.ZipInfo('wide.bin'), 'w', force_zip64=True) as e: e.write(data)\n"
        "            z.writestr('plain.txt', b'plain after wide', zipfile.ZIP_DEFLATED)\n"
        "            z.writestr('last.txt', b'last')\n";
    ASSERT_TRUE(runPython(temp, script));

    Bytes data(40000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 7 + i / 13) % 251);
    for (const char* name : {"seek.zip", "pipe.zip"})
    {
        SCOPED_TRACE(name);
        const std::string bytes = filetest::read(temp, name);
        ASSERT_FALSE(bytes.empty());
        // The scan has to get through both layouts without a message, so the recorder is in place
        // before the archive is read.
        filetest::LogRecorder log;
        Archive a(Bytes(bytes.begin(), bytes.end()));
        EXPECT_TRUE(log.seen().empty());
        EXPECT_EQ(a->getFileCount(), 3u);
        EXPECT_EQ(a.read("wide.bin"), str(data));
        EXPECT_EQ(a.read("plain.txt"), "plain after wide");
        EXPECT_EQ(a.read("last.txt"), "last");
    }
}
// A stored and a deflated entry of Python's zipfile whose data bytes were
// changed after writing: noise deflates to a stored block, so the changed
// deflate data still inflates and only the CRC-32 tells.
TEST(ZipReader, EntriesDamagedAfterWritingAreRefusedByTheirCrc)
{
    if (!havePython())
        GTEST_SKIP() << "python3 with zipfile is not available";
    velmora::testing::TempFolder temp;
    // The data starts behind the 30 fixed header bytes, the name and the extra field, whose
    // lengths are read at offsets 26 and 28 of the local header. The byte in the middle of the
    // data is changed for the first two entries, and sound.txt stays as written.
    const std::string script =
        "import sys, zipfile, random\n"
        "path = sys.argv[1] + '/damaged.zip'\n"
        "noise = random.Random(5).randbytes(3000)\n"
        "with zipfile.ZipFile(path, 'w') as z:\n"
        "    z.writestr('Stored.bin', noise, zipfile.ZIP_STORED)\n"
        "    z.writestr('deflated.bin', noise, zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('sound.txt', b'written after the damaged ones', zipfile.ZIP_DEFLATED)\n"
        "    infos = z.infolist()\n"
        "data = bytearray(open(path, 'rb').read())\n"
        "for info in infos[:2]:\n"
        "    at = info.header_offset\n"
        "    start = at + 30 + int.from_bytes(data[at + 26:at + 28], 'little') + int.from_bytes(data[at + 28:at + 30], 'little')\n"
        "    data[start + info.compress_size // 2] ^= 0x55\n"
        "open(path, 'wb').write(data)\n";
    ASSERT_TRUE(runPython(temp, script));
    const std::string bytes = filetest::read(temp, "damaged.zip");
    ASSERT_FALSE(bytes.empty());

    Archive a(Bytes(bytes.begin(), bytes.end()));
    // Damaged data does not keep an entry out of the index; it shows when the entry is opened and
    // its content checked.
    EXPECT_EQ(a->getFileCount(), 3u);
    filetest::LogRecorder log;
    EXPECT_EQ(a.read("stored.bin"), "<null>");
    EXPECT_EQ(a.read("deflated.bin"), "<null>");
    EXPECT_EQ(a.read("sound.txt"), "written after the damaged ones");
    ASSERT_EQ(log.seen().size(), 2u);
    EXPECT_EQ(log.seen()[0].text, "file data does not match its CRC-32.: stored.bin");
    EXPECT_EQ(log.seen()[1].text, "file data does not match its CRC-32.: deflated.bin");
    EXPECT_EQ(log.seen()[0].level, irr::ELL_ERROR);
    EXPECT_EQ(log.seen()[1].level, irr::ELL_ERROR);
}

// Info-ZIP's "zip -P": the encrypted entry is refused by name, the plain one
// added after it reads.
TEST(ZipReader, EncryptedEntriesOfInfoZipAreRefused)
{
    if (std::system("zip -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Info-ZIP zip is not available";
    velmora::testing::TempFolder temp;
    filetest::write(temp, "Secret.txt", "a secret of some length, stored as cipher bytes");
    filetest::write(temp, "plain.txt", "plain text after the secret");
    // The first call stores the secret uncompressed but encrypted, the second adds a plain entry
    // to the same archive without a password. Both run inside the folder, so the entries carry
    // bare file names.
    const std::string cmd = "cd " + temp.path() + " && zip -q -0 -P password locked.zip Secret.txt && zip -q locked.zip plain.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string bytes = filetest::read(temp, "locked.zip");
    ASSERT_FALSE(bytes.empty());

    filetest::LogRecorder log;
    Archive a(Bytes(bytes.begin(), bytes.end()));
    // The encrypted entry is counted and found by name, and the refusal comes on opening. It is
    // the single message, as reading the plain entry logs nothing.
    EXPECT_EQ(a->getFileCount(), 2u);
    EXPECT_EQ(a.read("secret.txt"), "<null>");
    EXPECT_EQ(a.read("plain.txt"), "plain text after the secret");
    ASSERT_EQ(log.seen().size(), 1u);
    EXPECT_EQ(log.seen()[0].text, "file is encrypted and cannot be read.: secret.txt");
    EXPECT_EQ(log.seen()[0].level, irr::ELL_ERROR);
}
} // namespace
