#ifndef VELMORA_I_FILE_SYSTEM_H
#define VELMORA_I_FILE_SYSTEM_H

#include "IReadFile.h"
#include "IReferenceCounted.h"
#include "IWriteFile.h"
#include "irrString.h"

namespace irr
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace io
{

// Library parts the engine does not carry: their create calls return null.
class IFileList;
class IXMLReader;
class IXMLReaderUTF8;
class IXMLWriter;
class IAttributes;

//! Finds files by name in the mounted archives and then on disk below the
//! engine's working folder.
class IFileSystem : public virtual IReferenceCounted
{
public:
    //! The file from the first archive that has it, else from disk; the
    //! caller owns it. Null when it is found nowhere.
    virtual IReadFile* createAndOpenFile(const char* filename) = 0;
    //! A read file over memory; null for null memory.
    virtual IReadFile* createMemoryReadFile(void* memory, int len, const char* fileName,
                                            bool deleteMemoryWhenDropped = false) = 0;
    virtual IWriteFile* createAndWriteFile(const char* filename, bool append = false) = 0;

    virtual bool addZipFileArchive(const char* filename, bool ignoreCase = true, bool ignorePaths = true) = 0;
    virtual bool addFolderFileArchive(const char* filename, bool ignoreCase = true, bool ignorePaths = true) = 0;
    virtual bool addPakFileArchive(const char* filename, bool ignoreCase = true, bool ignorePaths = true) = 0;

    //! Reads the process's current folder and makes it the working folder.
    virtual const char* getWorkingDirectory() = 0;
    //! Changes the process's folder and the working folder; true on success.
    virtual bool changeWorkingDirectoryTo(const char* newDirectory) = 0;

    //! The name resolved against the process's current folder; the name
    //! itself when it cannot be resolved.
    virtual core::stringc getAbsolutePath(const core::stringc& filename) const = 0;
    //! The text before the last '/' or '\\'; "." when there is none.
    virtual core::stringc getFileDir(const core::stringc& filename) const = 0;
    //! The text after the last '/' or '\\', without the extension unless kept.
    virtual core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const = 0;

    virtual IFileList* createFileList() = 0;
    virtual bool existFile(const char* filename) = 0;
    virtual bool existFile(const core::stringc& filename) { return existFile(filename.c_str()); }

    virtual IXMLReader* createXMLReader(const char* filename) = 0;
    virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(const char* filename) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;
    virtual IXMLWriter* createXMLWriter(const char* filename) = 0;
    virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;
    virtual IAttributes* createEmptyAttributes(video::IVideoDriver* driver = 0) = 0;

    virtual ~IFileSystem() {}
};

//! A new file system with no archives.
IFileSystem* createFileSystem();

} // namespace io
} // namespace irr

#endif
