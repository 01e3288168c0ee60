/*
 * Declares the engine's entry point for opening files, mounting archives, handling paths and
 * creating XML readers and writers. Disk access hangs on one static working folder: CReadFile and
 * CWriteFile reach the static open through the diskfile helpers and so need no file system object.
 * Mounted archives, by contrast, are held per instance, in two arrays of reader pointers.
 */
#ifndef VELMORA_C_FILE_SYSTEM_H
#define VELMORA_C_FILE_SYSTEM_H

#include <cstdio>

#include "IFileSystem.h"
#include "irrArray.h"

namespace irr
{
namespace io
{

// Forward declarations are enough while this header only stores pointers; code that calls or
// deletes the readers needs CZipReader.h.
class CZipReader;
class CUnZipReader;

//! The engine's file system: mounted archives first, then disk files below
//! the working folder.
class CFileSystem : public IFileSystem
{
public:
    //! Size of the working-folder and composed-path buffers.
    static const int PathBufferSize = 1024;

    CFileSystem();
    virtual ~CFileSystem();

    //! Opens WorkingDirectory + "/" + name with the standard open; null when
    //! it cannot be opened or the composed path does not fit.
    static FILE* open(const char* name, const char* mode);

    virtual IReadFile* createAndOpenFile(const char* filename);
    virtual IReadFile* createMemoryReadFile(void* memory, int len, const char* fileName,
                                            bool deleteMemoryWhenDropped = false);
    virtual IWriteFile* createAndWriteFile(const char* filename, bool append = false);

    // With both flags true, CZipReader finds an entry stored as "Data/Map.BSP" under "map.bsp".
    // Default arguments follow the static type of the call, so a call through IFileSystem uses the
    // defaults declared there.
    virtual bool addZipFileArchive(const char* filename, bool ignoreCase = true, bool ignorePaths = true);
    virtual bool addFolderFileArchive(const char* filename, bool ignoreCase = true, bool ignorePaths = true);
    virtual bool addPakFileArchive(const char* filename, bool ignoreCase = true, bool ignorePaths = true);

    virtual const char* getWorkingDirectory();
    virtual bool changeWorkingDirectoryTo(const char* newDirectory);
    virtual core::stringc getAbsolutePath(const core::stringc& filename) const;
    virtual core::stringc getFileDir(const core::stringc& filename) const;
    virtual core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const;

    virtual IFileList* createFileList();
    // Declaring this overload hides the inherited ones of the same name; the using declaration
    // makes them callable again.
    virtual bool existFile(const char* filename);
    using IFileSystem::existFile;

    virtual IXMLReader* createXMLReader(const char* filename);
    virtual IXMLReader* createXMLReader(IReadFile* file);
    virtual IXMLReaderUTF8* createXMLReaderUTF8(const char* filename);
    virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file);
    virtual IXMLWriter* createXMLWriter(const char* filename);
    virtual IXMLWriter* createXMLWriter(IWriteFile* file);
    virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = 0);

private:
    // Shared by all instances, so changing the folder through one changes it for the others. With
    // a terminator in the 1024 bytes, a 1000-character folder plus the slash leaves 22 characters
    // for a name.
    static char WorkingDirectory[PathBufferSize];
    static char RealPathName[PathBufferSize];

    core::array<CZipReader*> ZipFileSystems;
    core::array<CUnZipReader*> UnZipFileSystems;
};

} // namespace io
} // namespace irr

#endif
