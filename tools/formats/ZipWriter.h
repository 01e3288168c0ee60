#ifndef VELMORA_FORMATS_ZIP_WRITER_H
#define VELMORA_FORMATS_ZIP_WRITER_H

// Writes ZIP archives in memory: local headers followed by stored or raw
// deflate data, and optionally a central directory with its end record.
// Each entry can be damaged on purpose (wrong sizes, odd method, cut data,
// data descriptor) so tests can build broken archives as well as sound ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"

namespace velmora
{
namespace formats
{

struct ZipEntry
{
    enum Method : uint16_t
    {
        Stored = 0,
        Deflated = 8
    };

    std::string name;
    std::vector<uint8_t> data; //!< uncompressed content
    Method method = Stored;    //!< how the data is encoded

    // Damage and variations; the defaults write a sound entry.
    std::optional<uint16_t> methodField;           //!< method written in the headers instead of `method`
    std::optional<uint32_t> compressedSizeField;   //!< value of the compressed-size fields
    std::optional<uint32_t> uncompressedSizeField; //!< value of the uncompressed-size fields
    std::optional<uint32_t> crcField;              //!< value of the CRC-32 fields
    std::vector<uint8_t> extra;                    //!< extra field of the local header
    size_t cutData = 0;            //!< bytes dropped from the end of the encoded data (sizes follow the cut)
    bool flipDataByte = false;     //!< inverts the middle byte of the encoded data
    bool dataDescriptor = false;   //!< flag bit 3: zero sizes in the local header, descriptor after the data
    bool descriptorSignature = true; //!< the descriptor starts with its optional signature
    //! zip64 sizes, as Python's zipfile writes with force_zip64: the local
    //! header's sizes are 0xFFFFFFFF, the real ones (zeros with a data
    //! descriptor) in a zip64 extra field before `extra`, and the data
    //! descriptor holds 8-byte sizes.
    bool zip64 = false;
};

class ZipWriter
{
public:
    //! Adds an entry with the given content, stored or deflated.
    ZipEntry& add(const std::string& name, const std::vector<uint8_t>& data,
                  ZipEntry::Method method = ZipEntry::Stored);
    ZipEntry& add(const std::string& name, const std::string& text,
                  ZipEntry::Method method = ZipEntry::Stored);
    //! Adds a fully described entry.
    ZipEntry& add(const ZipEntry& entry);

    //! The archive's bytes; the central directory and end record follow the
    //! entries when centralDirectory is true.
    std::vector<uint8_t> build(bool centralDirectory = true) const;

    //! Writes build(centralDirectory) to path; false when the file cannot be written.
    bool writeFile(const std::string& path, bool centralDirectory = true) const;

    //! Raw deflate (no zlib header) of data at the given level.
    static std::vector<uint8_t> deflateRaw(const std::vector<uint8_t>& data, int level = 6);

private:
    std::vector<ZipEntry> Entries;
};

} // namespace formats
} // namespace velmora

#endif
