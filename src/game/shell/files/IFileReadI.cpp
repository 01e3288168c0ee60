/*
 * Serves reads of a file out of a memory block that is refilled only when it is empty. m_filePos
 * is the file position just after the cached bytes and m_count the number of them still unread, so
 * the caller's position is their difference; FillCache, Skip and FSeek must keep that true. Read
 * and Skip drain the block first and go to the file for what is left. An end of file or a failed
 * refill shows as m_count still 0, which ends their loops.
 */
#include "IFileReadI.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

IFileReadI* IFileReadI::Open(const void* name)
{
    IFileReadI* file = new (std::nothrow) IFileReadI();
    if (!file)
        return nullptr;
    if (!file->OpenResource(name))
    {
        // OpenResource has already released what it took; Close frees the object itself.
        Close(file);
        return nullptr;
    }
    return file;
}

void IFileReadI::Close(IFileReadI*& file)
{
    if (!file)
        return;
    file->Release();
    delete file;
    file = nullptr;
}

IFileReadI::~IFileReadI()
{
    Release();
}

IFileReadI* IFileReadI::OpenResource(const void* name)
{
    if (!name)
        return nullptr;
    m_file = std::fopen(static_cast<const char*>(name), "rb");
    if (!m_file)
        return nullptr;
    long size = -1;
    if (std::fseek(m_file, 0, SEEK_END) == 0)
        size = std::ftell(m_file);
    // Positions are 32-bit fields: a longer file is refused.
    if (size < 0 || size > INT32_MAX || std::fseek(m_file, 0, SEEK_SET) != 0)
    {
        Release();
        return nullptr;
    }
    m_size = static_cast<int32_t>(size);
    m_filePos = 0;
    m_capacity = kCapacity;
    m_cache = new (std::nothrow) unsigned char[kCapacity];
    m_count = 0;
    m_readPos = 0;
    if (!m_cache)
    {
        Release();
        return nullptr;
    }
    return this;
}

void IFileReadI::Release()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    delete[] m_cache;
    m_cache = nullptr;
    m_count = 0;
    m_readPos = 0;
}

// Example: at position 100 of a 1000-byte file n is 900 and pad 28, so 928 bytes are read from
// position 72; m_readPos becomes 28, m_count 900 and m_filePos 1000, and FTell still gives 100. n
// + pad fits the cache because 65536 is itself a multiple of 32.
void IFileReadI::FillCache()
{
    if (!m_file || !m_cache)
        return;
    const int64_t position = m_filePos - m_count;
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(m_size) - position, m_capacity);
    if (n <= 0)
        return;
    // Whole 32-byte units, by starting earlier, never before byte 0.
    const int64_t pad = std::min<int64_t>((32 - n % 32) % 32, position);
    m_count = 0;
    m_readPos = 0;
    if (std::fseek(m_file, static_cast<long>(position - pad), SEEK_SET) != 0)
        return;
    m_filePos = position - pad;
    const size_t got = std::fread(m_cache, 1, static_cast<size_t>(n + pad), m_file);
    m_filePos += static_cast<int64_t>(got);
    if (static_cast<int64_t>(got) <= pad)
    {
        // Nothing past the padding (the file shrank): stay where we were.
        m_filePos = position;
        return;
    }
    m_readPos = static_cast<int32_t>(pad);
    m_count = static_cast<int32_t>(static_cast<int64_t>(got) - pad);
}

int64_t IFileReadI::TakeFromCache(int64_t n)
{
    const int64_t take = std::min<int64_t>(n, m_count);
    if (take <= 0)
        return 0;
    m_readPos += static_cast<int32_t>(take);
    m_count -= static_cast<int32_t>(take);
    return take;
}

int IFileReadI::Read(void* dst, unsigned int n)
{
    unsigned char* out = static_cast<unsigned char*>(dst);
    int64_t copied = 0;
    const int64_t wanted = n;
    while (copied < wanted)
    {
        if (m_count == 0)
        {
            FillCache();
            if (m_count == 0)
                break;
        }
        const int64_t chunk = std::min<int64_t>(wanted - copied, m_count);
        std::memcpy(out + copied, m_cache + m_readPos, static_cast<size_t>(chunk));
        TakeFromCache(chunk);
        copied += chunk;
    }
    // Never more than 2^31-1 bytes exist to copy.
    return static_cast<int>(copied);
}

int IFileReadI::Skip(int n)
{
    if (n <= 0 || !m_file)
        return 0;
    // Anything left over means the cache is drained, so m_filePos is now the current position.
    // With 10 bytes cached, Skip(17) takes those 10, moves m_filePos on by 4 and takes the last 3
    // through a refill.
    const int64_t rest = n - TakeFromCache(n);
    if (rest == 0)
        return 0;
    // Whole 4-byte units by seeking, the rest through the cache. Positions
    // past the end all read the same (nothing), so the seek stops at the end.
    m_filePos = std::min<int64_t>(m_filePos + rest - rest % 4, m_size);
    std::fseek(m_file, static_cast<long>(m_filePos), SEEK_SET);
    int64_t tail = rest % 4;
    while (tail > 0)
    {
        if (m_count == 0)
        {
            FillCache();
            if (m_count == 0)
                break;
        }
        tail -= TakeFromCache(tail);
    }
    return 0;
}

int IFileReadI::FSeek(unsigned int pos)
{
    m_count = 0;
    m_readPos = 0;
    if (!m_file)
        return -1;
    const int result = std::fseek(m_file, static_cast<long>(pos), SEEK_SET);
    // Set even when pos is past the end of the file: FillCache then finds n <= 0 and Read copies
    // nothing.
    m_filePos = pos;
    return result;
}

unsigned int IFileReadI::FTell() const
{
    return static_cast<unsigned int>(m_filePos - m_count);
}
