#ifndef VELMORA_TEST_BLOB_LOADING_H
#define VELMORA_TEST_BLOB_LOADING_H

// Loads writer-made blobs through both forms of res::File for the tests.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ResFile.h"
#include "irrHintedArray.h"

namespace blobtest
{

//! A reader over bytes; size can claim more or fewer bytes than it holds.
class MemoryReader : public irr::res::FileReader
{
public:
    explicit MemoryReader(std::vector<uint8_t> bytes)
        : Bytes(std::move(bytes)), Size(static_cast<long>(Bytes.size()))
    {
    }
    MemoryReader(std::vector<uint8_t> bytes, long size) : Bytes(std::move(bytes)), Size(size) {}
    int read(void* buffer, unsigned size) override
    {
        const size_t n = std::min<size_t>(size, Bytes.size() - Pos);
        std::memcpy(buffer, Bytes.data() + Pos, n);
        Pos += n;
        return static_cast<int>(n);
    }
    bool seek(long offset, bool relative) override
    {
        Pos = static_cast<size_t>(relative ? static_cast<long>(Pos) + offset : offset);
        return true;
    }
    long getSize() override { return Size; }

private:
    std::vector<uint8_t> Bytes;
    long Size;
    size_t Pos = 0;
};

//! A blob relocated in place in a buffer of its own.
struct InPlace
{
    explicit InPlace(const std::vector<uint8_t>& bytes)
        : Words((bytes.size() + 3) / 4 + 1), Bytes(bytes.size())
    {
        std::memcpy(Words.data(), bytes.data(), bytes.size());
        blob.data = reinterpret_cast<uint8_t*>(Words.data());
        blob.size = static_cast<irr::u32>(bytes.size());
    }
    int init()
    {
        const int r = blob.Init();
        blob.valid = (r == 0);
        return r;
    }
    std::vector<uint8_t> bytes() const
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(Words.data());
        return std::vector<uint8_t>(p, p + Bytes);
    }

    std::vector<uint32_t> Words;
    size_t Bytes;
    irr::res::File blob;
};

//! A blob read through a reader; the image is released like its owner does.
struct Read
{
    explicit Read(const std::vector<uint8_t>& bytes)
    {
        MemoryReader reader(bytes);
        result = blob.Init(&reader);
    }
    ~Read() { irr::deleteHinted(blob.data); }
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

    int result;
    irr::res::File blob;
};

} // namespace blobtest

#endif
