#ifndef VELMORA_FORMATS_BYTE_OUTPUT_H
#define VELMORA_FORMATS_BYTE_OUTPUT_H

// What every file writer here shares: a growing byte buffer, little-endian
// fields appended to it, and saving it whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{
namespace formats
{

typedef std::vector<uint8_t> Bytes;

inline void putLE16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putLE32(Bytes& out, uint32_t v)
{
    putLE16(out, v & 0xFFFF);
    putLE16(out, v >> 16);
}

inline void putLE64(Bytes& out, uint64_t v)
{
    putLE32(out, static_cast<uint32_t>(v));
    putLE32(out, static_cast<uint32_t>(v >> 32));
}

inline void putBytes(Bytes& out, const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

//! Deflates data at the given level; windowBits as zlib takes it (-15 for
//! raw deflate, 15 for a zlib stream with header and checksum).
Bytes deflateBytes(const Bytes& data, int level, int windowBits);

//! Writes the bytes to a new file at path; false when it cannot be written whole.
bool saveBytes(const std::string& path, const Bytes& data);

} // namespace formats
} // namespace velmora

// Tests name the writers by the short form.
namespace formats = velmora::formats;

#endif
