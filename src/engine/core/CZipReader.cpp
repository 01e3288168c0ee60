#include "CZipReader.h"
#include "irrLittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "diskFile.h"
#include "irrMemHint.h"
#include "os.h"
#include "pathText.h"

namespace irr
{
namespace io
{

namespace
{
const u32 kLocalSignature = 0x04034B50;
const u32 kCentralSignature = 0x02014B50;
const u32 kEndSignature = 0x06054B50;
const u32 kDescriptorSignature = 0x08074B50;
const u32 kZip64EndSignature = 0x06064B50;
const u32 kSignatureSignature = 0x05054B50;
const u32 kArchiveExtraSignature = 0x08064B50;
const u64 kZip64Marker = 0xFFFFFFFFu;
const u16 kZip64ExtraTag = 0x0001;
const u16 kFlagEncrypted = 1;
const u16 kFlagDataDescriptor = 8;
const u32 kLocalHeaderSize = 30;
const u32 kCentralHeaderSize = 46;
const u32 kEndRecordSize = 22;
// The scan's work area for names: longer names are not indexed.
const u32 kNameWorkArea = 1024;
// Deflate cannot expand data more than about 1032 to 1; a larger claim is
// a damaged header, refused before anything is allocated for it.
const u64 kMaxDeflateRatio = 1032;
// Content is checked against its CRC-32 in pieces of this size, each while
// it is still in the cache from being read or inflated.
const u32 kCheckPiece = 64 * 1024;

void parseLocalHeader(const u8* raw, SZipFileDataHeader& h)
{
    h.Sig = core::readLE32(raw);
    h.VersionToExtract = core::readLE16(raw + 4);
    h.GeneralBitFlag = core::readLE16(raw + 6);
    h.CompressionMethod = core::readLE16(raw + 8);
    h.LastModFileTime = core::readLE16(raw + 10);
    h.LastModFileDate = core::readLE16(raw + 12);
    h.CRC32 = core::readLE32(raw + 14);
    h.CompressedSize = core::readLE32(raw + 18);
    h.UncompressedSize = core::readLE32(raw + 22);
    h.FilenameLength = core::readLE16(raw + 26);
    h.ExtraFieldLength = core::readLE16(raw + 28);
}

// A block of at least one byte, so an empty entry still has a buffer. Not
// hinted: the memory read file it is handed to frees it with delete[], as it
// does every caller's block. Null when the heap is exhausted.
c8* allocBlock(u64 size)
{
    return new (std::nothrow) c8[size ? size : 1];
}

u64 readLE64(const u8* p)
{
    return core::readLE32(p) | (static_cast<u64>(core::readLE32(p + 4)) << 32);
}

// Reads the zip64 extra field among the extra fields: it holds, in this
// order, each of the uncompressed size, compressed size and header offset
// whose ordinary field is 0xFFFFFFFF. True when the field is present.
bool readZip64Extra(const u8* extra, u32 length, u64& uncompressed, u64& compressed, u32& offset)
{
    u32 at = 0;
    while (at + 4 <= length)
    {
        const u16 tag = core::readLE16(extra + at);
        const u32 size = core::readLE16(extra + at + 2);
        at += 4;
        if (size > length - at)
            return false;
        if (tag == kZip64ExtraTag)
        {
            const u8* p = extra + at;
            const u8* end = p + size;
            u64* wide[] = {&uncompressed, &compressed};
            for (u64* v : wide)
                if (*v == kZip64Marker && end - p >= 8)
                {
                    *v = readLE64(p);
                    p += 8;
                }
            // Offsets past 4 GiB do not fit the reader's positions anyway.
            if (offset == kZip64Marker && end - p >= 8)
            {
                const u64 wideOffset = readLE64(p);
                offset = wideOffset < kZip64Marker ? static_cast<u32>(wideOffset) : offset;
            }
            return true;
        }
        at += size;
    }
    return false;
}

bool readAt(IReadFile* file, long pos, void* buffer, u32 size)
{
    return file->seek(pos, false) && file->read(buffer, size) == static_cast<int>(size);
}

void logError(const c8* text, const core::stringc& name)
{
    os::Printer::log(text, name.c_str(), ELL_ERROR);
}

const c8* const kCrcMismatch = "file data does not match its CRC-32.";
} // namespace

CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths), CentralLoaded(false)
{
    if (File)
    {
        File->grab();
        while (scanLocalHeader())
        {
        }
        FileList.sort();
    }
}

CZipReader::~CZipReader()
{
    if (File)
        File->drop();
}

bool CZipReader::scanLocalHeader()
{
    const long headerPos = File->getPos();
    u8 raw[kLocalHeaderSize];
    const int got = File->read(raw, kLocalHeaderSize);
    if (got <= 0)
        return false; // the archive ends after its last entry
    if (got < static_cast<int>(kLocalHeaderSize))
        return stopScan(headerPos);
    SZipFileEntry entry;
    parseLocalHeader(raw, entry.header);
    if (entry.header.Sig != kLocalSignature)
    {
        // The records that follow the entries end the scan; anything else
        // is damage.
        const u32 sig = entry.header.Sig;
        return sig == kCentralSignature || sig == kEndSignature || sig == kZip64EndSignature ||
                       sig == kSignatureSignature || sig == kArchiveExtraSignature
                   ? false
                   : stopScan(headerPos);
    }

    // Names longer than the work area are stepped over and not indexed; what
    // fits is kept for messages.
    c8 name[kNameWorkArea];
    const u32 nameLength = entry.header.FilenameLength;
    const bool nameFits = nameLength < kNameWorkArea;
    const u32 kept = nameFits ? nameLength : kNameWorkArea - 1;
    if (File->read(name, kept) != static_cast<int>(kept))
        return stopScan(headerPos);
    name[kept] = 0;
    if (!nameFits && !File->seek(nameLength - kept, true))
        return stopScan(headerPos);
    if (nameFits)
    {
        entry.zipFileName = name;
        extractFilename(&entry);
    }

    // Sizes too large for the header are 0xFFFFFFFF there, the real ones
    // in the zip64 extra field.
    u64 compressed = entry.header.CompressedSize;
    u64 uncompressed = entry.header.UncompressedSize;
    bool zip64 = false;
    if (entry.header.ExtraFieldLength)
    {
        std::vector<u8> extra(entry.header.ExtraFieldLength);
        if (File->read(extra.data(), entry.header.ExtraFieldLength) != entry.header.ExtraFieldLength)
            return stopScan(headerPos);
        u32 unused = 0;
        zip64 = readZip64Extra(extra.data(), static_cast<u32>(extra.size()), uncompressed, compressed, unused);
    }

    // Entries with a data descriptor, and sizes marked as zip64 without the
    // extra field, take their sizes from the central directory.
    const bool descriptor = (entry.header.GeneralBitFlag & kFlagDataDescriptor) != 0;
    if (descriptor || compressed == kZip64Marker || uncompressed == kZip64Marker)
    {
        u32 crc = 0;
        if (findCentralSizes(headerPos, compressed, uncompressed, crc))
        {
            if (descriptor)
                entry.header.CRC32 = crc;
        }
        else if (descriptor)
        {
            // Without its sizes the scan cannot step over the data.
            const core::stringc why = core::stringc("no sizes for the data descriptor entry ") + name;
            return stopScan(headerPos, why.c_str());
        }
    }
    // Larger sizes than the entry cap are kept as the largest header value,
    // which opening refuses.
    entry.header.CompressedSize = static_cast<u32>(std::min<u64>(compressed, kZip64Marker));
    entry.header.UncompressedSize = static_cast<u32>(std::min<u64>(uncompressed, kZip64Marker));

    entry.fileDataPosition = File->getPos();
    const s64 fileSize = File->getSize();
    if (entry.fileDataPosition > fileSize ||
        compressed > static_cast<u64>(fileSize - entry.fileDataPosition))
        return stopScan(headerPos); // cut archive: the data is not all there
    if (!File->seek(static_cast<long>(entry.fileDataPosition + static_cast<s64>(compressed)), false))
        return stopScan(headerPos);

    if (nameFits)
        FileList.push_back(entry);

    if (descriptor)
    {
        // Step over the descriptor: crc and sizes (8 bytes each with the
        // zip64 extra field), after an optional signature.
        const long descriptorPos = File->getPos();
        u8 sig[4];
        if (File->read(sig, 4) != 4)
            return stopScan(descriptorPos);
        const long rest = (zip64 ? 16 : 8) + (core::readLE32(sig) == kDescriptorSignature ? 4 : 0);
        if (rest > File->getSize() - File->getPos() || !File->seek(rest, true))
            return stopScan(descriptorPos);
    }
    return true;
}

bool CZipReader::stopScan(long offset, const c8* why)
{
    core::stringc text("Zip archive entries not read from offset ");
    text += core::stringc(static_cast<s32>(offset));
    if (why)
    {
        text += " (";
        text += why;
        text += ")";
    }
    os::Printer::log(text.c_str(), File->getFileName(), ELL_ERROR);
    return false;
}

void CZipReader::extractFilename(SZipFileEntry* entry)
{
    if (!entry->header.FilenameLength)
        return;
    if (IgnoreCase)
        entry->zipFileName.make_lower();

    const core::stringc& full = entry->zipFileName;
    const s32 slash = findLastSeparator(full, false);
    if (slash >= 0)
    {
        entry->simpleFileName = textAfter(full, slash);
        entry->path = full.subString(0, slash + 1);
    }
    else
    {
        entry->simpleFileName = full;
        entry->path = "";
    }
    if (!IgnorePaths)
        entry->simpleFileName = full;
}

void CZipReader::loadCentralDirectory()
{
    CentralLoaded = true;
    const long savedPos = File->getPos();
    const s64 size = File->getSize();

    // The end record sits in the last 22 bytes plus up to 65535 of comment.
    const s64 tailSize = std::min<s64>(size, kEndRecordSize + 0xFFFF);
    if (tailSize < static_cast<s64>(kEndRecordSize))
        return;
    std::vector<u8> tail(static_cast<size_t>(tailSize));
    if (!readAt(File, static_cast<long>(size - tailSize), tail.data(), static_cast<u32>(tailSize)))
    {
        File->seek(savedPos, false);
        return;
    }
    s64 endPos = -1;
    for (s64 i = tailSize - kEndRecordSize; i >= 0; --i)
        if (core::readLE32(&tail[static_cast<size_t>(i)]) == kEndSignature)
        {
            endPos = i;
            break;
        }
    if (endPos >= 0)
    {
        const u8* end = &tail[static_cast<size_t>(endPos)];
        const u64 dirSize = core::readLE32(end + 12);
        const u64 dirOffset = core::readLE32(end + 16);
        const s64 endAbs = size - tailSize + endPos;
        std::vector<u8> dir;
        if (dirOffset + dirSize <= static_cast<u64>(endAbs))
        {
            dir.resize(static_cast<size_t>(dirSize));
            if (dirSize && !readAt(File, static_cast<long>(dirOffset), dir.data(), static_cast<u32>(dirSize)))
                dir.clear();
        }
        // Walk the records while each one fits in what was read.
        size_t at = 0;
        while (at + kCentralHeaderSize <= dir.size() && core::readLE32(&dir[at]) == kCentralSignature)
        {
            const u8* rec = &dir[at];
            CentralSizes c;
            c.crc = core::readLE32(rec + 16);
            c.compressedSize = core::readLE32(rec + 20);
            c.uncompressedSize = core::readLE32(rec + 24);
            u32 headerPos = core::readLE32(rec + 42);
            const size_t extraAt = at + kCentralHeaderSize + core::readLE16(rec + 28);
            const u32 extraLength = core::readLE16(rec + 30);
            if (extraAt + extraLength <= dir.size())
                readZip64Extra(&dir[extraAt], extraLength, c.uncompressedSize, c.compressedSize, headerPos);
            c.headerPos = static_cast<long>(headerPos);
            Central.push_back(c);
            at += kCentralHeaderSize + core::readLE16(rec + 28) + core::readLE16(rec + 30) + core::readLE16(rec + 32);
        }
    }
    Central.sort();
    File->seek(savedPos, false);
}

bool CZipReader::findCentralSizes(long headerPos, u64& compressed, u64& uncompressed, u32& crc)
{
    if (!CentralLoaded)
        loadCentralDirectory();
    CentralSizes key;
    key.headerPos = headerPos;
    const s32 index = Central.binary_search(key);
    if (index < 0)
        return false;
    crc = Central[index].crc;
    compressed = Central[index].compressedSize;
    uncompressed = Central[index].uncompressedSize;
    return true;
}

int CZipReader::findFile(const char* name)
{
    SZipFileEntry key;
    key.simpleFileName = name;
    if (IgnoreCase)
        key.simpleFileName.make_lower();
    if (IgnorePaths)
    {
        const s32 sep = findLastSeparator(key.simpleFileName, true);
        if (sep >= 0)
            key.simpleFileName = textAfter(key.simpleFileName, sep);
    }
    return FileList.binary_search(key);
}

IReadFile* CZipReader::openFile(const char* name)
{
    const int index = findFile(name);
    return index == -1 ? 0 : openFile(index);
}

IReadFile* CZipReader::openFile(int index)
{
    if (index < 0 || static_cast<u32>(index) >= FileList.size())
        return 0;
    const SZipFileEntry& entry = FileList[index];
    // The content of an encrypted entry would come back as its cipher bytes.
    if (entry.header.GeneralBitFlag & kFlagEncrypted)
    {
        logError("file is encrypted and cannot be read.", entry.simpleFileName);
        return 0;
    }
    switch (entry.header.CompressionMethod)
    {
    case 0:
        return openStored(entry);
    case 8:
        return openDeflated(entry);
    default:
        logError("file has unsupported compression method.", entry.simpleFileName);
        return 0;
    }
}

IReadFile* CZipReader::openStored(const SZipFileEntry& entry)
{
    const u32 size = entry.header.UncompressedSize;
    if (size > MaxEntrySize)
    {
        logError("Not enough memory for decompressing", entry.simpleFileName);
        return 0;
    }
    // Stored data is the content itself: less data than content is damage.
    if (size > entry.header.CompressedSize)
    {
        logError("Error decompressing", entry.simpleFileName);
        return 0;
    }
    c8* block = allocBlock((static_cast<u64>(size) + 3) & ~static_cast<u64>(3));
    if (!block)
    {
        logError("Not enough memory for decompressing", entry.simpleFileName);
        return 0;
    }
    // Read piece by piece, each piece checked as it arrives.
    bool ok = File->seek(entry.fileDataPosition, false);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (u32 done = 0; ok && done < size;)
    {
        const u32 piece = std::min(size - done, kCheckPiece);
        ok = File->read(block + done, piece) == static_cast<int>(piece);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block + done), piece);
        done += piece;
    }
    if (!ok)
    {
        delete[] block;
        logError("Error decompressing", entry.simpleFileName);
        return 0;
    }
    if (crc != entry.header.CRC32)
    {
        delete[] block;
        logError(kCrcMismatch, entry.simpleFileName);
        return 0;
    }
    return createMemoryReadFile(block, size, entry.zipFileName.c_str(), true);
}

IReadFile* CZipReader::openDeflated(const SZipFileEntry& entry)
{
    const u32 size = entry.header.UncompressedSize;
    const u32 packed = entry.header.CompressedSize;
    if (size > MaxEntrySize || packed > MaxEntrySize)
    {
        logError("Not enough memory for decompressing", entry.simpleFileName);
        return 0;
    }
    if (size > static_cast<u64>(packed) * kMaxDeflateRatio + 64)
    {
        logError("Error decompressing", entry.simpleFileName);
        return 0;
    }

    c8* out = allocBlock(size);
    c8* in = out ? allocBlock(packed) : 0;
    if (!in)
    {
        delete[] out;
        logError("Not enough memory for decompressing", entry.simpleFileName);
        return 0;
    }

    bool ok = readAt(File, entry.fileDataPosition, in, packed);
    uLong crc = crc32(0L, Z_NULL, 0);
    if (ok)
    {
        z_stream stream = z_stream();
        stream.next_in = reinterpret_cast<Bytef*>(in);
        stream.avail_in = packed;
        ok = inflateInit2(&stream, -15) == Z_OK;
        if (ok)
        {
            // Inflated piece by piece, each piece checked while it is fresh;
            // the stream must end with exactly the promised size.
            int rc = Z_OK;
            while (rc == Z_OK)
            {
                Bytef* piece = reinterpret_cast<Bytef*>(out) + stream.total_out;
                stream.next_out = piece;
                stream.avail_out = std::min(size - static_cast<u32>(stream.total_out), kCheckPiece);
                rc = inflate(&stream, Z_NO_FLUSH);
                crc = crc32(crc, piece, static_cast<uInt>(stream.next_out - piece));
            }
            ok = rc == Z_STREAM_END && stream.total_out == size;
            inflateEnd(&stream);
        }
    }
    delete[] in;
    if (!ok)
    {
        logError("Error decompressing", entry.simpleFileName);
        delete[] out;
        return 0;
    }
    if (crc != entry.header.CRC32)
    {
        logError(kCrcMismatch, entry.simpleFileName);
        delete[] out;
        return 0;
    }
    return createMemoryReadFile(out, size, entry.zipFileName.c_str(), true);
}

CUnzipReadFile::CUnzipReadFile(const char* realName, const char* hashName)
    : CReadFile(realName), CallFileName(hashName)
{
}

CUnZipReader::CUnZipReader(IFileSystem* parent, const char* basename, bool ignoreCase, bool ignorePaths)
    : CZipReader(0, ignoreCase, ignorePaths), Base(basename)
{
    (void)parent;
    Base.append('/');
}

IReadFile* CUnZipReader::openFile(const char* name)
{
    const core::stringc real = Base + name;
    return diskfile::keepIfOpen(new (MEMHINT_NONE) CUnzipReadFile(real.c_str(), name));
}

int CUnZipReader::findFile(const char* name)
{
    IReadFile* file = openFile(name);
    if (!file)
        return -1;
    file->drop();
    return 1;
}

} // namespace io
} // namespace irr
