/*
 * Blocks made by BdaeWriter are loaded by res::File in its two forms, and the records are then
 * read back. The in-place form works on data and size set beforehand and relocates that buffer
 * itself, answering 0 or -1; the reader form reads into memory of its own, leaves out the pointer
 * table and answers 0 or 1. A block starts with a 32-byte header, and the table lists the file
 * offsets of the slots that hold pointers. Relocation turns each listed slot from a file offset
 * into a distance from the slot itself. Most tests overwrite a single word of a good block and
 * expect both forms to refuse it, with an in-place buffer left byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BdaeWriter.h"
#include "BlobLoading.h"
#include "CResFileReader.h"
#include "IReadFile.h"
#include "SColladaRecords.h"

using namespace irr;
using formats::BdaeWriter;
namespace bdae = formats::bdae;
using blobtest::InPlace;
using blobtest::Read;

namespace
{

// Copied byte by byte, since a byte vector may not be read through a word pointer. The value comes
// out in the host's byte order.
uint32_t word(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void setWord(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

uint16_t flagsOf(const res::File& f) { return f.header()->flags; }

//! A root with one visual scene of two top nodes, the first with a child and
//! a user property.
std::vector<uint8_t> smallScene(BdaeWriter& w)
{
    auto scene = w.root().vec(bdae::Root::VisualScenes, 1, bdae::Size::VisualScene);
    scene.str(0, "scene").str(4, "Scene Name");
    auto nodes = scene.vec(offsetof(collada::SVisualScene, nodes), 2, bdae::Size::Node);
    // 0x0c is where the node's position starts, so -2.0 lands in Y, which expectSmallScene reads
    // back.
    nodes[0].str(0, "root-uid").str(4, "first").f32s(0x0c, {1.5f, -2.0f, 3.25f});
    nodes[0].vec(0x34, 1, bdae::Size::Node).str(0, "child-uid");
    // The property is a separate 4-byte record holding one text slot, reached through the pointer
    // at 0x44. Reading it back follows two relocated slots in a row.
    nodes[0].ptr(0x44, w.add(4).str(0, "property"));
    nodes[1].str(0, "second-uid");
    return w.bytes();
}

void expectSmallScene(const res::File& f)
{
    // A failed ASSERT leaves this helper only, and the calling test goes on. The asserts here
    // guard the dereferences that follow them.
    ASSERT_TRUE(f.valid);
    const collada::SCollada* root = f.getRoot<collada::SCollada>();
    ASSERT_NE(root, nullptr);
    // smallScene never sets the version; the writer stores it in the root by default.
    EXPECT_STREQ(root->version.c_str(), "0,0,0,233");
    EXPECT_TRUE(root->animations.empty());
    EXPECT_EQ(root->images.data.get(), nullptr);
    ASSERT_EQ(root->visualScenes.size(), 1);
    const collada::SVisualScene& scene = root->visualScenes[0];
    EXPECT_STREQ(scene.id.c_str(), "scene");
    EXPECT_STREQ(scene.name.c_str(), "Scene Name");
    ASSERT_EQ(scene.nodes.size(), 2);
    const collada::SNode& first = scene.nodes[0];
    EXPECT_STREQ(first.uid.c_str(), "root-uid");
    EXPECT_STREQ(first.name.c_str(), "first");
    // A slot that was never written is not listed in the table and must stay null, not turn into a
    // pointer to something.
    EXPECT_EQ(first.scopeId.get(), nullptr);
    EXPECT_FLOAT_EQ(first.position.Y, -2.0f);
    ASSERT_EQ(first.children.size(), 1);
    EXPECT_STREQ(first.children[0].uid.c_str(), "child-uid");
    ASSERT_NE(first.userProperty.get(), nullptr);
    EXPECT_STREQ(first.userProperty->text.c_str(), "property");
    EXPECT_STREQ(scene.nodes[1].uid.c_str(), "second-uid");
    EXPECT_EQ(scene.nodes[1].userProperty.get(), nullptr);
    EXPECT_TRUE(f.contains(scene.nodes));
    EXPECT_TRUE(f.containsString(first.name.c_str()));
}

} // namespace

TEST(ResFile, BothFormsGiveTheSameRecords)
{
    BdaeWriter w;
    const std::vector<uint8_t> file = smallScene(w);

    InPlace inPlace(file);
    ASSERT_EQ(inPlace.init(), 0);
    expectSmallScene(inPlace.blob);

    Read read(file);
    ASSERT_EQ(read.result, 0);
    EXPECT_EQ(read.blob.table, nullptr);
    // The table takes 4 bytes an entry, and the reader form drops it, so the block in memory is
    // smaller than the file by that amount.
    EXPECT_EQ(read.blob.size, file.size() - 4 * w.entryCount());
    expectSmallScene(read.blob);
}

TEST(ResFile, TableFieldAndFlagsAfterRelocation)
{
    BdaeWriter w;
    w.setFlags(0x1234);
    const std::vector<uint8_t> file = smallScene(w);
    // Offset 20 is the header's own table field. Entry 0 must name it, so the table relocates the
    // pointer to itself first.
    ASSERT_EQ(word(file, 32), 20u) << "entry 0 names the table field";

    InPlace inPlace(file);
    ASSERT_EQ(inPlace.init(), 0);
    // Relocation sets the top bit and keeps the others: 0x1234 with 0x8000 added is 0x9234.
    EXPECT_EQ(flagsOf(inPlace.blob), 0x9234);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(inPlace.blob.header()->table.get()),
              inPlace.blob.data + 32);
    // The table itself is left as stored.
    EXPECT_EQ(inPlace.blob.header()->table[0], 20u);
    // Entry 1 names the root field at offset 28. The entries stay file offsets even after the
    // slots they name have been changed.
    EXPECT_EQ(inPlace.blob.header()->table[1], 28u);

    Read read(file);
    ASSERT_EQ(read.result, 0);
    EXPECT_EQ(flagsOf(read.blob), 0x9234);
    // The table was not kept, so the field that pointed to it is cleared.
    EXPECT_EQ(read.blob.header()->table.get(), nullptr);
}

TEST(ResFile, FileWithoutPointersLoads)
{
    BdaeWriter w;
    w.add(16).u32(0, 7);
    const std::vector<uint8_t> file = w.bytes();
    // The word at 16 is the number of table entries. With none, even the table field itself goes
    // unlisted.
    ASSERT_EQ(word(file, 16), 0u);

    InPlace inPlace(file);
    ASSERT_EQ(inPlace.init(), 0);
    // The field must still lead to offset 32, where the empty table would begin.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(inPlace.blob.header()->table.get()),
              inPlace.blob.data + 32);
    EXPECT_EQ(inPlace.blob.getRoot<collada::SCollada>(), nullptr);

    Read read(file);
    ASSERT_EQ(read.result, 0);
    EXPECT_TRUE(read.blob.valid);
    // With no table in between, the record follows the header directly, so its 7 is found at
    // offset 32.
    EXPECT_EQ(word(std::vector<uint8_t>(read.blob.data, read.blob.data + read.blob.size), 32), 7u);
}

TEST(ResFile, WrongTagIsRejectedByBothForms)
{
    BdaeWriter w;
    std::vector<uint8_t> file = smallScene(w);
    // Spoils one byte of the tag and nothing else, so the refusal cannot come from the table or
    // the slots.
    file[3] = 'Z';

    InPlace inPlace(file);
    EXPECT_EQ(inPlace.init(), -1);
    EXPECT_EQ(inPlace.bytes(), file);

    Read read(file);
    EXPECT_EQ(read.result, 1);
    EXPECT_FALSE(read.blob.valid);
    ASSERT_NE(read.blob.data, nullptr) << "the image goes to the owner";
    // The reader has already taken the header in when the tag is refused, and those 32 bytes must
    // reach the owner unmodified.
    EXPECT_EQ(0, std::memcmp(read.blob.data, file.data(), 32));
    EXPECT_EQ(read.blob.getRoot<collada::SCollada>(), nullptr);
}

TEST(ResFile, SecondInPlaceInitRelocatesNothing)
{
    BdaeWriter w;
    InPlace inPlace(smallScene(w));
    ASSERT_EQ(inPlace.init(), 0);
    const std::vector<uint8_t> once = inPlace.bytes();
    // The relocated bit set by the first call is what stops this one from adding distances again.
    // Without it the slots would move a second time.
    EXPECT_EQ(inPlace.init(), 0);
    EXPECT_EQ(inPlace.bytes(), once);
    expectSmallScene(inPlace.blob);
}

TEST(ResFile, StoredRelocatedBitIsRefusedByBothForms)
{
    BdaeWriter w;
    w.setFlags(0x8000);
    const std::vector<uint8_t> file = smallScene(w);

    Read read(file);
    EXPECT_EQ(read.result, 1);
    EXPECT_FALSE(read.blob.valid);

    // In place the bit means "relocated earlier", but the table field and
    // the slots hold file offsets, not distances: the slots are checked and
    // the block refused as it is.
    InPlace inPlace(file);
    EXPECT_EQ(inPlace.init(), -1);
    EXPECT_EQ(inPlace.bytes(), file);
}

// A block relocated earlier is checked again in place: each listed slot's
// distance must land in the block.
TEST(ResFile, RelocatedBlockWithDamagedSlotsIsRefusedInPlace)
{
    BdaeWriter w;
    InPlace good(smallScene(w));
    ASSERT_EQ(good.init(), 0);
    const std::vector<uint8_t> relocated = good.bytes();
    // Entry 2 gives the offset of the root's version slot. That slot now holds a distance from
    // itself, so the cases below work out their values from versionSlot: storing 36 - versionSlot,
    // for example, lands on offset 36, inside the table.
    const uint32_t versionSlot = word(relocated, 32 + 8); // entry 2
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"slot pointing past the end", [&](auto& b) { setWord(b, versionSlot, static_cast<uint32_t>(b.size())); }},
        {"slot pointing before the block", [&](auto& b) { setWord(b, versionSlot, static_cast<uint32_t>(-int32_t(versionSlot) - 4)); }},
        {"slot far away", [&](auto& b) { setWord(b, versionSlot, 0x40000000u); }},
        {"slot pointing into the table", [&](auto& b) { setWord(b, versionSlot, static_cast<uint32_t>(36 - int32_t(versionSlot))); }},
        {"root past the end", [](auto& b) { setWord(b, 28, 100000); }},
        {"table field away from the table", [](auto& b) { setWord(b, 20, 16); }},
        {"table field past the end", [](auto& b) { setWord(b, 20, 0x7FFFFFF0u); }},
        {"table entry past the end", [](auto& b) { setWord(b, 36, static_cast<uint32_t>(b.size())); }},
    };
    // Offsets 20 and 28 are the table and root fields. A good table field holds 12, the step from
    // 20 to 32; the case that stores 16 leads to 36 instead, one entry too far.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the good block, so the damage does not add up.
        std::vector<uint8_t> bytes = relocated;
        c.spoil(bytes);
        InPlace inPlace(bytes);
        EXPECT_EQ(inPlace.init(), -1);
        EXPECT_EQ(inPlace.bytes(), bytes);
        EXPECT_EQ(inPlace.blob.getRoot<collada::SCollada>(), nullptr);
    }
    // The good block loads again, unchanged.
    InPlace again(relocated);
    EXPECT_EQ(again.init(), 0);
    EXPECT_EQ(again.bytes(), relocated);
    expectSmallScene(again.blob);
}

// A root field that the table does not list would be a file offset read as a
// distance: refused whether it points inside the block or far past it.
TEST(ResFile, UnlistedRootIsRefusedByBothForms)
{
    // The file is 36 bytes long: the header and one 4-byte record at 32. A root of 32 looks right
    // as a file offset, but taken as a distance from the field at 28 it would lead to 60. 36 is
    // the end of the block.
    for (uint32_t root : {100000u, 32u, 36u})
    {
        SCOPED_TRACE(root);
        BdaeWriter w;
        w.add(4).u32(0, 7);
        std::vector<uint8_t> file = w.bytes();
        ASSERT_EQ(word(file, 16), 0u) << "nothing is listed";
        setWord(file, 28, root);

        Read read(file);
        EXPECT_EQ(read.result, 1);
        EXPECT_EQ(read.blob.getRoot<collada::SCollada>(), nullptr);
        EXPECT_EQ(read.blob.getRoot<uint32_t>(), nullptr);

        InPlace inPlace(file);
        EXPECT_EQ(inPlace.init(), -1);
        EXPECT_EQ(inPlace.bytes(), file);
        EXPECT_EQ(inPlace.blob.getRoot<uint32_t>(), nullptr);
    }
}

// getRoot gives a root only when the whole record lies in the block, at an
// address aligned for it.
TEST(ResFile, RootMustHoldItsWholeRecord)
{
    BdaeWriter w;
    // Two different words, so that the checks below can tell from the value read which byte the
    // root points at.
    auto record = w.add(8).u32(0, 0x11223344u).u32(4, 0x55667788u);
    w.setRoot(record);
    std::vector<uint8_t> file = w.bytes();
    std::vector<uint8_t> unaligned = file;
    // Moves the root one byte into the record. It still lies inside the block, so the table stays
    // valid and only the alignment is off.
    setWord(unaligned, 28, word(unaligned, 28) + 1);

    InPlace inPlace(file);
    ASSERT_EQ(inPlace.init(), 0);
    Read read(file);
    ASSERT_EQ(read.result, 0);
    for (const res::File* f : {&inPlace.blob, &read.blob})
    {
        EXPECT_EQ(f->getRoot<collada::SCollada>(), nullptr) << "124 bytes do not fit in 8";
        ASSERT_NE(f->getRoot<uint64_t>(), nullptr);
        EXPECT_EQ(*f->getRoot<uint32_t>(), 0x11223344u);
    }

    InPlace shifted(unaligned);
    // Init accepts the odd target. Alignment depends on the type asked for, so getRoot is what
    // judges it.
    ASSERT_EQ(shifted.init(), 0);
    Read shiftedRead(unaligned);
    ASSERT_EQ(shiftedRead.result, 0);
    for (const res::File* f : {&shifted.blob, &shiftedRead.blob})
    {
        EXPECT_EQ(f->getRoot<uint32_t>(), nullptr) << "not aligned for a word";
        ASSERT_NE(f->getRoot<char>(), nullptr);
        // The word 0x11223344 is stored lowest byte first as 44 33 22 11, so one byte further on
        // stands 0x33.
        EXPECT_EQ(*f->getRoot<unsigned char>(), 0x33);
    }
}

TEST(ResFile, TableBehindTheRecordsLoadsInPlaceOnly)
{
    BdaeWriter w;
    w.setTableAtEnd(true);
    const std::vector<uint8_t> file = smallScene(w);
    // The table is the last thing in the file, 4 bytes for each entry.
    ASSERT_EQ(w.tablePosition(), file.size() - 4 * w.entryCount());

    InPlace inPlace(file);
    ASSERT_EQ(inPlace.init(), 0);
    expectSmallScene(inPlace.blob);

    Read read(file);
    // The reader form expects the table right behind the header, so the same file that loads in
    // place is refused here.
    EXPECT_EQ(read.result, 1);
}

TEST(ResFile, MalformedTablesAndTargetsAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&, BdaeWriter&)> spoil;
    };
    // Entry i sits at 32 + 4i; entry 1 names the root field, entry 2 the
    // version slot of the root.
    const Case cases[] = {
        {"count past the end", [](auto& f, auto&) { setWord(f, 16, word(f, 16) + 1); }},
        {"count whose table size wraps", [](auto& f, auto&) { setWord(f, 16, 0x40000001u); }},
        {"count of all ones", [](auto& f, auto&) { setWord(f, 16, 0xFFFFFFFFu); }},
        {"entry 0 names another slot", [](auto& f, auto&) { setWord(f, 32, 28); }},
        {"entry past the end",
         [](auto& f, auto&) { setWord(f, 40, static_cast<uint32_t>(f.size())); }},
        {"entry straddling the end",
         [](auto& f, auto&) { setWord(f, 40, static_cast<uint32_t>(f.size()) - 2); }},
        {"entry far out", [](auto& f, auto&) { setWord(f, 40, 0xFFFFFFFCu); }},
        {"entry not aligned", [](auto& f, auto&) { setWord(f, 40, word(f, 40) + 1); }},
        {"entry inside the table", [](auto& f, auto&) { setWord(f, 40, 36); }},
        {"entry naming the count", [](auto& f, auto&) { setWord(f, 40, 16); }},
        {"entry naming the flags", [](auto& f, auto&) { setWord(f, 40, 4); }},
        {"entry naming the table field", [](auto& f, auto&) { setWord(f, 40, 20); }},
        {"entry listed twice", [](auto& f, auto&) { setWord(f, 40, word(f, 36)); }},
        {"target past the end",
         [](auto& f, auto&) { setWord(f, 28, static_cast<uint32_t>(f.size())); }},
        {"target far out", [](auto& f, auto&) { setWord(f, 28, 0x80000000u); }},
        {"target inside the table", [](auto& f, auto&) { setWord(f, 28, 40); }},
        {"target is its own slot", [](auto& f, auto&) { setWord(f, 28, 28); }},
        {"table position away from the header", [](auto& f, auto&) { setWord(f, 8, 36); }},
    };
    // The offsets are 16 for the count, 20 for the table field, 28 for the root and 40 for entry
    // 2. The count 0x40000001 is chosen because 4 times it wraps in 32 bits to 4, which would pass
    // for a table of one entry if the product were not checked.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BdaeWriter w;
        // A new file for every case, since spoil changes it in place.
        std::vector<uint8_t> file = smallScene(w);
        c.spoil(file, w);

        Read read(file);
        EXPECT_EQ(read.result, 1);
        EXPECT_FALSE(read.blob.valid);
        EXPECT_EQ(read.blob.getRoot<collada::SCollada>(), nullptr);

        // The in-place form reads the table through the table field alone,
        // so the table-position case is not its concern.
        if (std::string(c.name) == "table position away from the header")
            continue;
        InPlace inPlace(file);
        EXPECT_EQ(inPlace.init(), -1);
        EXPECT_EQ(inPlace.bytes(), file) << "a refused buffer stays unchanged";
    }
}

TEST(ResFile, InPlaceTableFieldMustFitTheBlock)
{
    // 0 and 16 point into the header, 34 is not aligned to a word, and the last two lie far past
    // the end. The largest also makes an unchecked sum of field and table size wrap.
    for (uint32_t field : {0u, 16u, 34u, 0x7FFFFFF0u, 0xFFFFFFF0u})
    {
        SCOPED_TRACE(field);
        BdaeWriter w;
        std::vector<uint8_t> file = smallScene(w);
        setWord(file, 20, field);
        InPlace inPlace(file);
        EXPECT_EQ(inPlace.init(), -1);
        EXPECT_EQ(inPlace.bytes(), file);
    }
}

TEST(ResFile, ShortInputIsRefusedByTheReader)
{
    BdaeWriter w;
    const std::vector<uint8_t> file = smallScene(w);
    const size_t size = file.size();
    const struct
    {
        const char* name;
        size_t bytes; // bytes the reader holds
        long claimed; // size it reports
    } cases[] = {
        {"empty", 0, 0},
        {"part of the header", 20, 20},
        {"header only", 32, 32},
        {"cut inside the table", 40, 40},
        // The last record is a text of 11 bytes padded to 12: cutting it
        // leaves its slot pointing past the end.
        {"cut inside the records", size - 12, static_cast<long>(size) - 12},
        {"delivers less than it claims", size - 12, static_cast<long>(size)},
        {"claims a negative size", size, -5},
        {"claims more than 2 GiB", size, 0x80000000L},
    };
    // A length of 40 leaves room for the header and two table entries, fewer than the file
    // declares.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(file.begin(), file.begin() + c.bytes);
        // The content and the reported size are passed separately, so a reader can promise more
        // than it delivers or report an impossible size.
        blobtest::MemoryReader reader(bytes, c.claimed);
        res::File blob;
        EXPECT_EQ(blob.Init(&reader), 1);
        EXPECT_FALSE(blob.valid);
        // Even after a refusal the blob may have memory allocated for the image, and whoever owns
        // the blob has to release it.
        irr::deleteHinted(blob.data);
    }
    res::File none;
    EXPECT_EQ(none.Init(nullptr), 1);
}

TEST(ResFile, InPlaceRefusesWhatIsNotABlock)
{
    res::File f;
    EXPECT_EQ(f.Init(), -1) << "no buffer";
    BdaeWriter w;
    InPlace shortBlock(smallScene(w));
    // One byte less than the header, so Init must refuse before it reads any header field.
    shortBlock.blob.size = 31;
    EXPECT_EQ(shortBlock.init(), -1);
}

TEST(ResFile, ContainsChecksRangesAndTexts)
{
    BdaeWriter w;
    // The record ends the block, so a search for the end of the text would run out of the block
    // unless it is bounded.
    w.add(4).u32(0, 0x41414141u); // no terminator up to the end
    InPlace inPlace(w.bytes());
    ASSERT_EQ(inPlace.init(), 0);
    const res::File& f = inPlace.blob;
    const uint8_t* end = f.data + f.size;
    EXPECT_TRUE(f.contains(f.data, f.size));
    // An empty range at the very end counts as inside; a null pointer does not, even with length
    // 0.
    EXPECT_TRUE(f.contains(end, 0));
    // Four bytes from end - 3 reach one byte past the block.
    EXPECT_FALSE(f.contains(end - 3, 4));
    EXPECT_FALSE(f.contains(f.data - 1, 1));
    // Adding this length to the address would wrap round to a small value, so the check must not
    // rely on a plain sum.
    EXPECT_FALSE(f.contains(f.data, ~0ull));
    EXPECT_FALSE(f.contains(nullptr, 0));
    EXPECT_FALSE(f.containsString(reinterpret_cast<const char*>(end - 4)));
    EXPECT_TRUE(f.containsString(reinterpret_cast<const char*>(f.data + 4)));

    res::vector<int> bad;
    // A negative count must be refused outright and not turned into a huge unsigned size.
    bad.count = -1;
    EXPECT_FALSE(f.contains(bad));
}

TEST(ResFile, LoadsFromAnEngineReadFile)
{
    BdaeWriter w;
    const std::vector<uint8_t> file = smallScene(w);
    uint8_t* memory = new uint8_t[file.size()];
    std::memcpy(memory, file.data(), file.size());
    // The final true makes the file own the array and delete it when dropped, so memory must not
    // be deleted here.
    io::IReadFile* f = io::createMemoryReadFile(memory, static_cast<long>(file.size()), "small.bdae", true);
    ASSERT_NE(f, nullptr);

    // Through a reader from the file's start; from anywhere else the blob is
    // cut short and refused.
    f->seek(4);
    {
        collada::CResFileReader reader(f);
        res::File blob;
        EXPECT_EQ(blob.Init(&reader), 1);
        irr::deleteHinted(blob.data);
    }
    // The failed load moved the position, so it has to be set back before the second try.
    f->seek(0);
    {
        collada::CResFileReader reader(f);
        res::File blob;
        ASSERT_EQ(blob.Init(&reader), 0);
        expectSmallScene(blob);
        // The blob keeps its own copy and does not free it, so it is released here, apart from the
        // file.
        irr::deleteHinted(blob.data);
    }

    // In place over the file's own buffer.
    res::File blob;
    blob.data = static_cast<uint8_t*>(f->getBuffer());
    blob.size = static_cast<u32>(f->getSize());
    // The in-place form is given data and size before Init, and valid is filled in from its result
    // by the caller.
    blob.valid = blob.Init() == 0;
    expectSmallScene(blob);
    // Byte 7 is the upper half of the flags, where 0x8000 shows as 0x80. It has to be read before
    // the drop below, which frees the array.
    EXPECT_EQ(memory[7] & 0x80, 0x80) << "the buffer itself is relocated";
    f->drop();
}
