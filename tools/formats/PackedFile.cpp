/*
 * Builds packed game files in memory, optionally damaged, and the entry indices that content may
 * start with. Content is deflated behind an eight-byte header, then the damage steps run in a
 * fixed order. A built index is itself content for the packing step.
 */
#include "PackedFile.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace velmora
{
namespace formats
{

Bytes buildPackedFile(const Bytes& content, const PackedFileOptions& options)
{
    Bytes stream = deflateBytes(content, options.level, 15);
    Bytes out;
    // Both header words are written before the stream is altered, so unless overridden they still
    // describe the sound stream and its content.
    putLE32(out, options.packedLengthField ? *options.packedLengthField : static_cast<uint32_t>(stream.size()));
    putLE32(out, options.unpackedSizeField ? *options.unpackedSizeField : static_cast<uint32_t>(content.size()));
    if (options.flipStreamByte && !stream.empty())
        stream[stream.size() / 2] ^= 0xFF;
    putBytes(out, stream.data(), stream.size());
    // Clamping the cut to the stream's size keeps the subtraction from wrapping and the header
    // whole.
    out.resize(out.size() - std::min(options.cutStream, stream.size()));
    out.insert(out.end(), options.trailingBytes, 0xA5);
    if (options.fileSize && *options.fileSize < out.size())
        out.resize(*options.fileSize);
    return out;
}

bool writePackedFile(const std::string& path, const Bytes& content, const PackedFileOptions& options)
{
    return saveBytes(path, buildPackedFile(content, options));
}

Bytes buildRawEntryIndex(int16_t count, const std::vector<int32_t>& offsets, const Bytes& data)
{
    Bytes out;
    putLE16(out, static_cast<uint16_t>(count));
    for (int32_t o : offsets)
        putLE32(out, static_cast<uint32_t>(o));
    putBytes(out, data.data(), data.size());
    return out;
}

Bytes buildEntryIndex(const std::vector<Bytes>& entries, const std::vector<size_t>& storeOrder)
{
    std::vector<size_t> order = storeOrder;
    if (order.empty())
    {
        order.resize(entries.size());
        std::iota(order.begin(), order.end(), size_t(0));
    }
    if (order.size() != entries.size())
        throw std::invalid_argument("store order must name every entry once");
    std::vector<int32_t> offsets(entries.size(), 0);
    Bytes data;
    for (size_t i : order)
    {
        // Entries of 3 and 5 bytes stored in order {1, 0} get offsets 5 and 0; at() throws on an
        // index out of range before entries[i] is read.
        offsets.at(i) = static_cast<int32_t>(data.size());
        putBytes(data, entries[i].data(), entries[i].size());
    }
    return buildRawEntryIndex(static_cast<int16_t>(entries.size()), offsets, data);
}

} // namespace formats
} // namespace velmora
