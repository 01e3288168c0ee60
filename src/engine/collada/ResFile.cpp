#include "ResFile.h"

#include <cstring>
#include <new>

#include "irrMemHint.h"
#include "irrHintedArray.h"

namespace irr
{
namespace res
{
namespace
{

const u32 MAX_BLOB_SIZE = 0x7FFFFFFFu;

u32 readWord(const u8* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

void writeWord(u8* p, u32 v) { std::memcpy(p, &v, 4); }

bool hasTag(const u8* h) { return std::memcmp(h, "BRES", 4) == 0; }

u16 flagsOf(const u8* h)
{
    u16 f;
    std::memcpy(&f, h + 6, 2);
    return f;
}

//! Where the stored file's offsets land in the block being relocated. In
//! place the block is the file itself; after a read the table is left out,
//! so offsets behind it move down by its size.
struct Mapping
{
    u64 fileSize;
    u64 tableBegin;
    u64 tableEnd;
    bool tableCut;

    bool inTable(u64 x, u64 bytes) const { return x < tableEnd && x + bytes > tableBegin; }
    u64 toBlock(u64 x) const { return (tableCut && x >= tableEnd) ? x - (tableEnd - tableBegin) : x; }
};

//! Checks every entry of the table against the block: entry 0 names the
//! header's table field; every other one names a whole, aligned word of the
//! block outside the table (of the header only the root field), listed once,
//! whose target lies inside the block, outside the table, and is not the
//! slot itself. A target is the stored file offset, or once relocated the
//! slot's distance (0 then being null). A non-zero root field must be listed.
bool checkTable(const u8* block, u64 blockSize, const u8* entries, u32 count, const Mapping& m,
                bool relocated)
{
    // One bit per word of the block: a slot listed twice would be converted twice.
    const u64 words = blockSize / 4 + 1;
    u32* seen = new (irr::MEMHINT_NONE) u32[(words + 31) / 32]();
    if (!seen)
        return false;
    bool ok = true;
    bool rootListed = false;
    for (u32 i = 0; ok && i < count; ++i)
    {
        const u64 e = readWord(entries + 4ull * i);
        if (i == 0)
        {
            ok = (e == TABLE_FIELD_OFFSET);
            continue;
        }
        if (e % 4 != 0 || e + 4 > m.fileSize || m.inTable(e, 4) ||
            (e < HEADER_SIZE && e != ROOT_FIELD_OFFSET))
        {
            ok = false;
            break;
        }
        rootListed = rootListed || e == ROOT_FIELD_OFFSET;
        const u64 slot = m.toBlock(e);
        u32& bits = seen[slot / 4 / 32];
        const u32 bit = 1u << (slot / 4 % 32);
        if (bits & bit)
        {
            ok = false;
            break;
        }
        bits |= bit;
        const u32 word = readWord(block + slot);
        if (relocated)
        {
            const s64 x = static_cast<s64>(slot) + static_cast<s32>(word);
            ok = word == 0 || (x >= 0 && static_cast<u64>(x) < blockSize && !m.inTable(static_cast<u64>(x), 1));
        }
        else
            ok = word < m.fileSize && !m.inTable(word, 1) && m.toBlock(word) != slot;
    }
    irr::deleteHinted(seen);
    // An unlisted root would be a raw offset, used as a distance.
    return ok && (rootListed || readWord(block + ROOT_FIELD_OFFSET) == 0);
}

//! Checks the table (checkTable), then relocates: the relocated flag, the
//! table field (tableDistance from its own slot, or null), every slot's
//! distance to its target. Nothing in the block changes unless every entry
//! passes.
bool relocate(u8* block, u64 blockSize, const u8* entries, u32 count, const Mapping& m,
              bool keepTable)
{
    if (!checkTable(block, blockSize, entries, count, m, false))
        return false;

    u16 flags = flagsOf(block);
    flags |= FLAG_RELOCATED;
    std::memcpy(block + 6, &flags, 2);
    const s32 tableDistance =
        keepTable ? static_cast<s32>(m.tableBegin) - static_cast<s32>(TABLE_FIELD_OFFSET) : 0;
    writeWord(block + TABLE_FIELD_OFFSET, static_cast<u32>(tableDistance));
    for (u32 i = 1; i < count; ++i)
    {
        const u64 slot = m.toBlock(readWord(entries + 4ull * i));
        const u64 target = m.toBlock(readWord(block + slot));
        writeWord(block + slot, static_cast<u32>(static_cast<s32>(target) - static_cast<s32>(slot)));
    }
    return true;
}

//! Reads exactly size bytes; a short read counts as failure.
bool readAll(FileReader* reader, void* buffer, u64 size)
{
    return size == 0 || reader->read(buffer, static_cast<unsigned>(size)) == static_cast<int>(size);
}

} // namespace

int File::Init()
{
    if (!data || size < HEADER_SIZE || reinterpret_cast<uintptr_t>(data) % 4 != 0)
        return -1;
    if (!hasTag(data))
        return -1;
    const bool relocated = (flagsOf(data) & FLAG_RELOCATED) != 0;
    const u64 count = readWord(data + 16);
    // Once relocated, the table field holds the table's distance from itself.
    const s64 tablePos = relocated ? TABLE_FIELD_OFFSET + static_cast<s64>(static_cast<s32>(readWord(data + TABLE_FIELD_OFFSET)))
                                   : static_cast<s64>(readWord(data + TABLE_FIELD_OFFSET));
    if (size > MAX_BLOB_SIZE || tablePos < HEADER_SIZE || tablePos % 4 != 0 ||
        static_cast<u64>(tablePos) + 4 * count > size)
        return -1;
    const Mapping m = {size, static_cast<u64>(tablePos), static_cast<u64>(tablePos) + 4 * count, false};
    // A block relocated earlier is left as it is, once its slots are seen
    // to point inside it.
    if (relocated)
        return checkTable(data, size, data + tablePos, static_cast<u32>(count), m, true) ? 0 : -1;
    return relocate(data, size, data + tablePos, static_cast<u32>(count), m, true) ? 0 : -1;
}

int File::Init(FileReader* reader)
{
    data = nullptr;
    size = 0;
    valid = false;
    table = nullptr;
    if (!reader)
        return 1;
    const long total = reader->getSize();
    u8 head[HEADER_SIZE];
    if (total < static_cast<long>(HEADER_SIZE) || static_cast<u64>(total) > MAX_BLOB_SIZE ||
        !readAll(reader, head, HEADER_SIZE))
        return 1;
    const u64 fileSize = static_cast<u64>(total);
    const u64 count = readWord(head + 16);
    const u64 tableBytes = 4 * count;
    if (HEADER_SIZE + tableBytes > fileSize)
        return 1;

    const u64 imageSize = fileSize - tableBytes;
    table = reinterpret_cast<u32*>(new (irr::MEMHINT_NONE) u8[tableBytes ? tableBytes : 1]);
    data = new (irr::MEMHINT_NONE) u8[imageSize];
    if (data)
    {
        size = static_cast<u32>(imageSize);
        std::memcpy(data, head, HEADER_SIZE);
    }
    // A stored file whose relocated bit is set would be used unrelocated, and
    // a table away from the header would map offsets wrongly: both refused.
    valid = table && data && readAll(reader, table, tableBytes) &&
            readAll(reader, data + HEADER_SIZE, imageSize - HEADER_SIZE) && hasTag(data) &&
            !(flagsOf(data) & FLAG_RELOCATED) && readWord(data + 8) == HEADER_SIZE &&
            relocate(data, imageSize, reinterpret_cast<const u8*>(table), static_cast<u32>(count),
                     Mapping{fileSize, HEADER_SIZE, HEADER_SIZE + tableBytes, true}, false);
    irr::deleteHinted(reinterpret_cast<u8*>(table));
    table = nullptr;
    return valid ? 0 : 1;
}

bool File::contains(const void* p, u64 bytes) const
{
    const u8* b = static_cast<const u8*>(p);
    if (!data || !b || b < data)
        return false;
    const u64 at = static_cast<u64>(b - data);
    return at <= size && bytes <= size - at;
}

bool File::containsString(const char* p) const
{
    if (!contains(p, 1))
        return false;
    const u64 left = size - static_cast<u64>(reinterpret_cast<const u8*>(p) - data);
    return std::memchr(p, 0, left) != nullptr;
}

} // namespace res
} // namespace irr
