#ifndef VELMORA_FORMATS_PACKED_FILE_H
#define VELMORA_FORMATS_PACKED_FILE_H

// Packed game files (".bar"): u32 packed length L, u32 unpacked size U and
// one zlib stream of the content. The sprite, script and text files are
// such files; the first two start their content with an entry index
// (i16 count N, then N i32 offsets counted from the end of the index).
// Damage options let tests build broken files as well as sound ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

struct PackedFileOptions
{
    std::optional<uint32_t> unpackedSizeField; //!< U written instead of the content's size
    std::optional<uint32_t> packedLengthField; //!< L written instead of the stream's length
    size_t cutStream = 0;       //!< bytes dropped from the end of the file (L still names the whole stream)
    bool flipStreamByte = false; //!< inverts the middle byte of the stream
    size_t trailingBytes = 0;   //!< junk bytes after the stream
    std::optional<size_t> fileSize; //!< the file cut to this many bytes at the end (e.g. 5: header under 8 bytes)
    int level = 6;              //!< deflate level
};

//! The packed file of content.
Bytes buildPackedFile(const Bytes& content, const PackedFileOptions& options = {});
//! Writes buildPackedFile(content, options) to path; false when it cannot.
bool writePackedFile(const std::string& path, const Bytes& content, const PackedFileOptions& options = {});

//! Content that starts with an entry index. Entries are stored in
//! storeOrder (a permutation of their indices; empty means index order) and
//! each offset points at its own entry wherever it is stored.
Bytes buildEntryIndex(const std::vector<Bytes>& entries, const std::vector<size_t>& storeOrder = {});

//! An entry index with the given count and offsets followed by data, as is:
//! for indices that do not fit what follows.
Bytes buildRawEntryIndex(int16_t count, const std::vector<int32_t>& offsets, const Bytes& data);

} // namespace formats
} // namespace velmora

#endif
