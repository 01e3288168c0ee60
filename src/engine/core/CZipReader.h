#ifndef VELMORA_C_ZIP_READER_H
#define VELMORA_C_ZIP_READER_H

#include "CReadFile.h"
#include "IReadFile.h"
#include "IReferenceCounted.h"
#include "irrArray.h"
#include "irrString.h"

namespace irr
{
namespace io
{

class IFileSystem;

//! The 30-byte local file header of a ZIP entry, little-endian on disk.
struct SZipFileDataHeader
{
    u32 Sig;
    u16 VersionToExtract;
    u16 GeneralBitFlag;
    u16 CompressionMethod;
    u16 LastModFileTime;
    u16 LastModFileDate;
    u32 CRC32;
    u32 CompressedSize;
    u32 UncompressedSize;
    u16 FilenameLength;
    u16 ExtraFieldLength;
};

//! One entry of the archive's table, ordered by its simple name.
struct SZipFileEntry
{
    core::stringc zipFileName;    //!< name as stored (lower-cased when case is ignored)
    core::stringc simpleFileName; //!< key of the table
    core::stringc path;           //!< folder part of the name, up to its last '/'
    long fileDataPosition;      //!< offset of the entry's data in the archive
    SZipFileDataHeader header;

    bool operator<(const SZipFileEntry& other) const { return simpleFileName < other.simpleFileName; }
    bool operator==(const SZipFileEntry& other) const
    {
        return !(simpleFileName < other.simpleFileName) && !(other.simpleFileName < simpleFileName);
    }
};

//! Makes the files of a ZIP archive openable by name. The archive is indexed
//! by walking its local headers; entries are handed out as memory read files
//! with their whole, decompressed content, checked against the entry's
//! CRC-32 as it is read. Encrypted entries are refused.
class CZipReader : public virtual IReferenceCounted
{
public:
    //! Entries larger than this (either size) are refused when opened.
    static const u32 MaxEntrySize = 256u * 1024u * 1024u;

    CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths);
    virtual ~CZipReader();

    //! Opens the entry of that name; null when it is missing or unreadable.
    virtual IReadFile* openFile(const char* name);
    //! Opens an entry by index; the caller owns the result.
    IReadFile* openFile(int index);
    //! Index of the entry for name, or -1.
    int findFile(const char* name);

    //! Number of indexed entries.
    u32 getFileCount() const { return static_cast<u32>(FileList.size()); }
    const SZipFileEntry* getFileInfo(u32 index) const
    {
        return index < FileList.size() ? &FileList[index] : 0;
    }

private:
    bool scanLocalHeader();
    void extractFilename(SZipFileEntry* entry);
    bool findCentralSizes(long headerPos, u64& compressed, u64& uncompressed, u32& crc);
    //! Logs that the scan ends before the archive's entries do, at the
    //! offset, with the reason when one is given; false.
    bool stopScan(long offset, const c8* why = 0);
    void loadCentralDirectory();
    IReadFile* openStored(const SZipFileEntry& entry);
    IReadFile* openDeflated(const SZipFileEntry& entry);

    IReadFile* File;
    bool IgnoreCase;
    bool IgnorePaths;
    core::array<SZipFileEntry> FileList;

    // Sizes from the central directory, read only for entries whose local
    // header leaves them to a data descriptor.
    struct CentralSizes
    {
        long headerPos;
        u32 crc;
        u64 compressedSize;
        u64 uncompressedSize;
        bool operator<(const CentralSizes& other) const { return headerPos < other.headerPos; }
    };
    bool CentralLoaded;
    core::array<CentralSizes> Central;
};

//! A disk read file handed out by the folder reader, named as it was asked for.
class CUnzipReadFile : public CReadFile
{
public:
    CUnzipReadFile(const char* realName, const char* hashName);
    virtual const char* getFileName() const { return CallFileName.c_str(); }

private:
    core::stringc CallFileName;
};

//! The folder reader: answers like an archive for the files of a disk folder.
class CUnZipReader : public CZipReader
{
public:
    CUnZipReader(IFileSystem* parent, const char* basename, bool ignoreCase, bool ignorePaths);

    virtual IReadFile* openFile(const char* name);
    //! 1 when the file exists (not an index), else -1.
    int findFile(const char* name);

private:
    core::stringc Base;
};

} // namespace io
} // namespace irr

#endif
