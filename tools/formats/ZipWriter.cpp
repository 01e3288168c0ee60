/*
 * Assembles ZIP archives in memory from a list of entries, sound or deliberately damaged. The add
 * overloads all end in the one that checks lengths and stores the entry; nothing is encoded until
 * build. There each entry is compressed, altered as asked and appended to the output, while its
 * central record is collected in a second buffer that is appended last. Since build is const and
 * works from the stored entries, it can be called repeatedly.
 */
#include "ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace velmora
{
namespace formats
{

namespace
{
// Written low byte first, so each signature starts with the letters "PK" in the file.
const uint32_t kLocalSignature = 0x04034B50;
const uint32_t kCentralSignature = 0x02014B50;
const uint32_t kEndSignature = 0x06054B50;
const uint32_t kDescriptorSignature = 0x08074B50;
const uint16_t kVersion = 20;
const uint16_t kZip64Version = 45;
const uint32_t kZip64Marker = 0xFFFFFFFFu;
// Fixed, so the time of the run does not alter the archive. The hour sits in bits 11-15: 12 << 11
// is 0x6000.
const uint16_t kTime = 0x6000; // 12:00:00
const uint16_t kDate = 0x5A21; // 2025-01-01

// What the headers say about one entry.
struct HeaderFields
{
    // Values after the overrides are applied. Local header, descriptor and central record all draw
    // on them, so a false size is repeated consistently.
    uint16_t flags;
    uint16_t method;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
};

// Fields shared by local and central headers, from "version needed" to the name length.
void putCommon(std::vector<uint8_t>& out, const HeaderFields& h, bool zeroSizes, size_t nameLen,
               bool zip64 = false)
{
    putLE16(out, zip64 ? kZip64Version : kVersion);
    putLE16(out, h.flags);
    putLE16(out, h.method);
    putLE16(out, kTime);
    putLE16(out, kDate);
    // zeroSizes clears the CRC too, as the descriptor supplies it later. For the sizes zip64 is
    // tested first, so an entry with both options shows the marker and not 0.
    putLE32(out, zeroSizes ? 0 : h.crc);
    putLE32(out, zip64 ? kZip64Marker : zeroSizes ? 0 : h.compressedSize);
    putLE32(out, zip64 ? kZip64Marker : zeroSizes ? 0 : h.uncompressedSize);
    putLE16(out, static_cast<uint32_t>(nameLen));
}
} // namespace

ZipEntry& ZipWriter::add(const std::string& name, const std::vector<uint8_t>& data, ZipEntry::Method method)
{
    ZipEntry e;
    e.name = name;
    e.data = data;
    e.method = method;
    return add(e);
}

ZipEntry& ZipWriter::add(const std::string& name, const std::string& text, ZipEntry::Method method)
{
    return add(name, std::vector<uint8_t>(text.begin(), text.end()), method);
}

// The returned reference lets the caller set damage options after adding. A later add can
// reallocate the vector and invalidate it, so finish with one entry before adding the next.
ZipEntry& ZipWriter::add(const ZipEntry& entry)
{
    // Both lengths are stored in 16-bit header fields.
    if (entry.name.size() > 0xFFFF || entry.extra.size() > 0xFFFF)
        throw std::invalid_argument("zip entry name or extra field longer than 65535 bytes");
    Entries.push_back(entry);
    return Entries.back();
}

std::vector<uint8_t> ZipWriter::deflateRaw(const std::vector<uint8_t>& data, int level)
{
    // Negative window bits are zlib's way to ask for raw deflate; 15 means a 32 KB window.
    return deflateBytes(data, level, -15);
}

std::vector<uint8_t> ZipWriter::build(bool centralDirectory) const
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> central;

    for (const ZipEntry& e : Entries)
    {
        std::vector<uint8_t> payload = e.method == ZipEntry::Deflated ? deflateRaw(e.data) : e.data;
        // The cut is limited to the payload's size, so a larger cutData empties it instead of
        // wrapping around.
        payload.resize(payload.size() - std::min(e.cutData, payload.size()));
        // The size is unchanged: of 5 bytes, the one at index 2 is inverted.
        if (e.flipDataByte && !payload.empty())
            payload[payload.size() / 2] ^= 0xFF;
        HeaderFields h;
        h.flags = e.dataDescriptor ? 8 : 0;
        // methodField changes the header only; the payload was already encoded by e.method.
        h.method = e.methodField ? *e.methodField : static_cast<uint16_t>(e.method);
        // Taken over the original content, so cut or flipped data no longer matches it.
        h.crc = e.crcField ? *e.crcField
                           : static_cast<uint32_t>(crc32(0L, e.data.data(), static_cast<uInt>(e.data.size())));
        h.compressedSize = e.compressedSizeField ? *e.compressedSizeField : static_cast<uint32_t>(payload.size());
        h.uncompressedSize = e.uncompressedSizeField ? *e.uncompressedSizeField : static_cast<uint32_t>(e.data.size());

        std::vector<uint8_t> extra;
        if (e.zip64)
        {
            // Zip64 field: id 1, then 16 bytes of data, with the uncompressed size before the
            // compressed one.
            putLE16(extra, 0x0001);
            putLE16(extra, 16);
            putLE64(extra, e.dataDescriptor ? 0 : h.uncompressedSize);
            putLE64(extra, e.dataDescriptor ? 0 : h.compressedSize);
        }
        putBytes(extra, e.extra.data(), e.extra.size());
        // Checked again because the zip64 field adds 20 bytes: with it, e.extra may hold at most
        // 65515.
        if (extra.size() > 0xFFFF)
            throw std::invalid_argument("zip entry extra field longer than 65535 bytes");

        // Must be taken before the local signature is written, as the central record points at
        // that signature.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        putLE32(out, kLocalSignature);
        putCommon(out, h, e.dataDescriptor, e.name.size(), e.zip64);
        putLE16(out, static_cast<uint32_t>(extra.size()));
        putBytes(out, e.name.data(), e.name.size());
        putBytes(out, extra.data(), extra.size());
        putBytes(out, payload.data(), payload.size());
        if (e.dataDescriptor)
        {
            if (e.descriptorSignature)
                putLE32(out, kDescriptorSignature);
            putLE32(out, h.crc);
            if (e.zip64)
            {
                putLE64(out, h.compressedSize);
                putLE64(out, h.uncompressedSize);
            }
            else
            {
                putLE32(out, h.compressedSize);
                putLE32(out, h.uncompressedSize);
            }
        }

        putLE32(central, kCentralSignature);
        putLE16(central, kVersion); // made by
        // The central record gets the real sizes and CRC even when the local header has zeros or
        // markers, so a reader using the directory needs no descriptor.
        putCommon(central, h, false, e.name.size());
        // The extra data stays in the local header alone.
        putLE16(central, 0); // extra length
        putLE16(central, 0); // comment length
        putLE16(central, 0); // disk number
        putLE16(central, 0); // internal attributes
        putLE32(central, 0); // external attributes
        putLE32(central, offset);
        putBytes(central, e.name.data(), e.name.size());
    }

    if (centralDirectory)
    {
        // Taken before the append, so it marks where the directory begins; the end record needs
        // it.
        const uint32_t centralOffset = static_cast<uint32_t>(out.size());
        putBytes(out, central.data(), central.size());
        putLE32(out, kEndSignature);
        putLE16(out, 0); // this disk
        putLE16(out, 0); // disk with the central directory
        putLE16(out, static_cast<uint32_t>(Entries.size()));
        putLE16(out, static_cast<uint32_t>(Entries.size()));
        putLE32(out, static_cast<uint32_t>(central.size()));
        putLE32(out, centralOffset);
        putLE16(out, 0); // comment length
    }
    return out;
}

// False comes from saving; an overlong extra field makes build throw instead.
bool ZipWriter::writeFile(const std::string& path, bool centralDirectory) const
{
    return saveBytes(path, build(centralDirectory));
}

} // namespace formats
} // namespace velmora
