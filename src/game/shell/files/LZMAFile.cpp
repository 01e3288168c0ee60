/*
 * Hands out the unpacked content of a zlib stream in order, inflating only as much as is asked
 * for. Open and Attach both end in Start, which needs openDecoder to succeed; reads and skips then
 * go through inflateTo, which pulls packed bytes from the source in blocks. inflateTo leaves
 * m_position alone: its callers advance it after a success, so an unchanged position is the sign
 * of a failed read. Moving backward means inflating again from the start, which makes forward
 * order the cheap one.
 */
#include "LZMAFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "IFileReadI.h"
#include "irrLittleEndian.h"

void* LZMAFile_malloc(void*, unsigned int items, unsigned int size)
{
    // zlib is C: nothing may be thrown through it.
    void* p = new (std::nothrow) unsigned char[static_cast<size_t>(items) * size];
    return p ? p : Z_NULL;
}

void LZMAFile_free(void*, void* address)
{
    delete[] static_cast<unsigned char*>(address);
}

LZMAFile* LZMAFile::Open(const void* name)
{
    LZMAFile* file = new (std::nothrow) LZMAFile();
    if (!file)
        return nullptr;
    file->m_source = IFileReadI::Open(name);
    if (!file->m_source)
    {
        Close(file);
        return nullptr;
    }
    return Start(file);
}

LZMAFile* LZMAFile::Attach(IFileReadI* source)
{
    if (!source)
        return nullptr;
    LZMAFile* file = new (std::nothrow) LZMAFile();
    if (!file)
    {
        // This nulls only the local copy; the caller's pointer must not be used after a failure
        // here.
        IFileReadI::Close(source);
        return nullptr;
    }
    source->FSeek(0);
    file->m_source = source;
    return Start(file);
}

LZMAFile* LZMAFile::Start(LZMAFile* file)
{
    if (!file->openDecoder())
    {
        Close(file);
        return nullptr;
    }
    return file;
}

void LZMAFile::Close(LZMAFile*& file)
{
    if (!file)
        return;
    delete file;
    file = nullptr;
}

LZMAFile::~LZMAFile()
{
    IFileReadI::Close(m_source);
    closeDecoder();
}

int LZMAFile::openDecoder()
{
    // An open decoder gives 0 just as a failure does, so a restart has to call closeDecoder first.
    if (m_decoderOpen || !m_source)
        return 0;
    std::memset(&m_stream, 0, sizeof m_stream);
    m_stream.next_in = Z_NULL;
    m_stream.avail_in = 0;
    m_stream.opaque = Z_NULL;
    m_stream.zalloc = LZMAFile_malloc;
    m_stream.zfree = LZMAFile_free;
    if (inflateInit(&m_stream) != Z_OK)
        return 0;
    // A short header is no failure: an empty file opens with an unpacked size of 0, and inflateTo
    // then refuses every read of a byte or more.
    m_decoderOpen = true;
    m_position = 0;
    // The header comes from the source directly; missing bytes read as 0.
    unsigned char header[8] = {};
    m_source->Read(header, sizeof header);
    m_packedLength = irr::core::readLE32(header);
    m_unpackedSize = irr::core::readLE32(header + 4);
    return 1;
}

void LZMAFile::closeDecoder()
{
    if (!m_decoderOpen)
        return;
    inflateEnd(&m_stream);
    m_decoderOpen = false;
}

bool LZMAFile::inflateTo(unsigned char* dst, uint32_t n)
{
    // Nothing exists past U; an unusable reader has no decoder.
    if (!m_decoderOpen || static_cast<uint64_t>(m_position) + n > m_unpackedSize)
        return false;
    m_stream.next_out = dst;
    m_stream.avail_out = n;
    while (m_stream.avail_out > 0)
    {
        if (m_stream.avail_in == 0)
        {
            // The packed data ends at source byte L + 8, whatever follows it in the file. With L =
            // 100 and the source at 58, 50 bytes are left; all input read before has been used up,
            // as avail_in is 0.
            const int64_t left = static_cast<int64_t>(m_packedLength) + 8 - m_source->FTell();
            if (left <= 0)
                return false;
            const int got = m_source->Read(m_input, static_cast<unsigned int>(std::min<int64_t>(left, kRefill)));
            if (got <= 0)
                return false;
            m_stream.next_in = m_input;
            m_stream.avail_in = static_cast<uInt>(got);
        }
        const int rc = inflate(&m_stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            return m_stream.avail_out == 0;
        if (rc != Z_OK)
            return false;
    }
    return true;
}

int LZMAFile::read(void* dst, unsigned int n)
{
    if (!inflateTo(static_cast<unsigned char*>(dst), n))
        return -1;
    m_position += n;
    return 0;
}

signed char LZMAFile::readChar()
{
    unsigned char b[1] = {};
    if (inflateTo(b, 1))
        m_position += 1;
    return static_cast<signed char>(b[0]);
}

short LZMAFile::readShort()
{
    unsigned char b[2] = {};
    if (inflateTo(b, 2))
        m_position += 2;
    return static_cast<short>(irr::core::readLE16(b));
}

int LZMAFile::readInt()
{
    unsigned char b[4] = {};
    if (inflateTo(b, 4))
        m_position += 4;
    return static_cast<int>(irr::core::readLE32(b));
}

float LZMAFile::readFloat()
{
    unsigned char b[4] = {};
    if (inflateTo(b, 4))
        m_position += 4;
    const uint32_t bits = irr::core::readLE32(b);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void LZMAFile::skipBytes(uint64_t n)
{
    unsigned char scratch[kScratch];
    while (n > 0)
    {
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(n, kScratch));
        // Once a chunk fails every later one fails too: the stream has
        // ended, broken or run out of source.
        if (!inflateTo(scratch, chunk))
            return;
        // Counted chunk by chunk: with an unpacked size of 3000, a skip of 5000 from 0 stops at
        // 2048, since the next chunk would end at 4096.
        m_position += chunk;
        n -= chunk;
    }
}

int LZMAFile::skip(int n)
{
    if (n > 0)
        skipBytes(static_cast<uint64_t>(n));
    return 0;
}

int LZMAFile::fseek(unsigned int pos)
{
    if (pos == m_position)
        return 0;
    if (pos > m_position)
    {
        skipBytes(pos - m_position);
        return 0;
    }
    // Backward: restart from the header. When the inflater cannot be set up
    // again the reader stays without a decoder and every later read fails.
    m_source->FSeek(0);
    closeDecoder();
    if (!openDecoder())
        return -1;
    // A skip that falls short still gives 0, so a caller that must know compares the position.
    skipBytes(pos);
    return 0;
}

// Example: count 3, offsets 0, 40 and 100, i = 1. The index ends at 2 + 12 = 14; the entry's
// offset is read at 6, so the entry starts at 54, and the next offset ends it at 114.
bool LZMAFile::findEntry(int i)
{
    fseek(0);
    if (m_position != 0 || !m_decoderOpen)
        return false;
    const int count = readShort();
    if (m_position != 2 || count <= 0 || i < 0 || i >= count)
        return false;
    skipBytes(4ull * static_cast<unsigned int>(i));
    const int offset = readInt();
    const uint64_t indexEnd = 2 + 4ull * static_cast<unsigned int>(count);
    if (m_position != 2 + 4ull * static_cast<unsigned int>(i) + 4 || offset < 0)
        return false;
    const uint64_t start = indexEnd + static_cast<uint64_t>(offset);
    if (start >= m_unpackedSize)
        return false;
    uint64_t end = m_unpackedSize;
    if (i + 1 < count)
    {
        const int next = readInt();
        const uint64_t nextStart = indexEnd + static_cast<uint64_t>(next);
        if (next >= offset && nextStart <= m_unpackedSize)
            end = nextStart;
    }
    // Cannot go below 0: the reads so far took at most the whole index, and start is never before
    // the index's end.
    skipBytes(start - m_position);
    m_entryEnd = static_cast<uint32_t>(end);
    return m_position == start;
}
