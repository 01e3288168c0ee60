/*
 * Serves reads and seeks from a block of memory, with Pos as the state that moves between calls.
 * For a block of non-negative size, read and seek keep Pos between 0 and Len, which is what holds
 * each copy inside the block.
 */
#include "CMemoryReadFile.h"

#include <cstdint>
#include <cstring>

#include "irrMemHint.h"

namespace irr
{
namespace io
{

CMemoryReadFile::CMemoryReadFile()
    : Buffer(0), Len(0), Pos(0), DeleteMemoryWhenDropped(false)
{
}

CMemoryReadFile::CMemoryReadFile(void* memory, long len, const char* fileName, bool deleteMemoryWhenDropped)
    : Buffer(memory), Len(len), Pos(0), Filename(fileName),
      DeleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    // An owned block must come from new c8[], as the blocks of CZipReader do; a null block is
    // harmless here.
    if (DeleteMemoryWhenDropped)
        delete[] static_cast<c8*>(Buffer);
}

void CMemoryReadFile::set(void* memory, long len, const char* fileName)
{
    Buffer = memory;
    Len = len;
    Pos = 0;
    Filename = fileName;
}

int CMemoryReadFile::read(void* buffer, unsigned int sizeToRead)
{
    // 64-bit arithmetic: any unsigned request is clamped to what is left.
    s64 amount = sizeToRead;
    // With Len 10 and Pos 8, a request for 5 copies 2 bytes, returns 2 and leaves Pos at 10; the
    // next read returns 0.
    const s64 left = static_cast<s64>(Len) - Pos;
    if (amount > left)
        amount = left;
    if (amount > INT32_MAX)
        amount = INT32_MAX;
    // A default-constructed file leaves here, before memcpy could be given its null block.
    if (amount <= 0)
        return 0;
    std::memcpy(buffer, static_cast<const c8*>(Buffer) + Pos, static_cast<size_t>(amount));
    Pos += static_cast<long>(amount);
    return static_cast<int>(amount);
}

bool CMemoryReadFile::seek(long finalPos, bool relativeMovement)
{
    long target = finalPos;
    // Signed overflow is undefined, so the builtin adds and reports it; an absolute seek skips the
    // addition and keeps finalPos as the target.
    if (relativeMovement && __builtin_add_overflow(Pos, finalPos, &target))
        return false;
    // A target equal to Len is allowed and means end of data. A refused seek leaves Pos unchanged.
    if (target > Len || target < 0)
        return false;
    Pos = target;
    return true;
}

// Returns the start of the block, not the current position, which goes out through pos when that
// is given.
void* CMemoryReadFile::getBuffer(long* pos) const
{
    if (pos)
        *pos = Pos;
    return Buffer;
}

IReadFile* createMemoryReadFile(void* memory, long len, const char* fileName, bool deleteMemoryWhenDropped)
{
    return new (MEMHINT_NONE) CMemoryReadFile(memory, len, fileName, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace irr
