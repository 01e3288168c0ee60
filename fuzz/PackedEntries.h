#ifndef VELMORA_FUZZ_PACKED_ENTRIES_H
#define VELMORA_FUZZ_PACKED_ENTRIES_H

// The entries of a packed game file (".bar"), for targets that replace one
// entry of the sample data and for the seeds: the content unpacked from the
// file's bytes, and the content's index split into entries (an entry runs to
// the next entry that starts after it, the last to the end).

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace fuzz
{

//! The file's bytes; empty when it cannot be read.
inline formats::Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return formats::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t le32(const formats::Bytes& b, size_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}

//! A packed file's content (u32 packed length, u32 unpacked size, one zlib
//! stream); empty when it does not unpack.
inline formats::Bytes unpackedContent(const formats::Bytes& file)
{
    const uint32_t packed = le32(file, 0), unpacked = le32(file, 4);
    if (file.size() < 8 || packed > file.size() - 8)
        return {};
    formats::Bytes out(unpacked);
    uLongf got = unpacked;
    if (uncompress(out.data(), &got, file.data() + 8, packed) != Z_OK || got != unpacked)
        return {};
    return out;
}

//! The entries of content that begins with an entry index.
inline std::vector<formats::Bytes> packedEntries(const formats::Bytes& content)
{
    std::vector<formats::Bytes> entries;
    if (content.size() < 2)
        return entries;
    const size_t count = uint16_t(content[0] | content[1] << 8);
    const size_t base = 2 + 4 * count;
    if (base > content.size())
        return entries;
    std::vector<size_t> starts;
    for (size_t i = 0; i < count; ++i)
        starts.push_back(std::min<size_t>(base + le32(content, 2 + 4 * i), content.size()));
    std::vector<size_t> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    for (size_t start : starts)
    {
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
        const size_t end = next == sorted.end() ? content.size() : *next;
        entries.emplace_back(content.begin() + long(start), content.begin() + long(end));
    }
    return entries;
}

} // namespace fuzz

#endif
