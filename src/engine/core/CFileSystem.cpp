#include "CFileSystem.h"

#include <unistd.h>

#include <cstring>

#include "CAttributes.h"
#include "CMemoryReadFile.h"
#include "CZipReader.h"
#include "irrMemHint.h"
#include "zipLog.h"

namespace irr
{
namespace io
{

char CFileSystem::WorkingDirectory[CFileSystem::PathBufferSize];
char CFileSystem::RealPathName[CFileSystem::PathBufferSize];

CFileSystem::CFileSystem()
{
}

CFileSystem::~CFileSystem()
{
    for (CZipReader* r : ZipFileSystems)
        r->drop();
    for (CUnZipReader* r : UnZipFileSystems)
        r->drop();
}

FILE* CFileSystem::open(const char* name, const char* mode)
{
    const int n = std::snprintf(RealPathName, sizeof(RealPathName), "%s/%s", WorkingDirectory, name ? name : "");
    if (n < 0 || n >= static_cast<int>(sizeof(RealPathName)))
        return 0;
    return std::fopen(RealPathName, mode);
}

IReadFile* CFileSystem::createAndOpenFile(const char* filename)
{
    for (CZipReader* r : ZipFileSystems)
        if (IReadFile* file = r->openFile(filename))
            return file;
    for (CUnZipReader* r : UnZipFileSystems)
        if (IReadFile* file = r->openFile(filename))
            return file;
    return createReadFile(filename);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, int len, const char* fileName, bool deleteMemoryWhenDropped)
{
    if (!memory)
        return 0;
    return io::createMemoryReadFile(memory, len, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const char* filename, bool append)
{
    return createWriteFile(filename, append);
}

bool CFileSystem::addZipFileArchive(const char* filename, bool ignoreCase, bool ignorePaths)
{
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
    {
        zipLogError("Could not open file. Zipfile not added", filename);
        return false;
    }
    CZipReader* reader = new (MEMHINT_NONE) CZipReader(file, ignoreCase, ignorePaths);
    file->drop();
    if (!reader)
        return false;
    ZipFileSystems.push_back(reader);
    return true;
}

bool CFileSystem::addFolderFileArchive(const char* filename, bool ignoreCase, bool ignorePaths)
{
    CUnZipReader* reader = new (MEMHINT_NONE) CUnZipReader(this, filename, ignoreCase, ignorePaths);
    if (!reader)
    {
        zipLogError("Could not open file. Folderfile not added", filename);
        return false;
    }
    UnZipFileSystems.push_back(reader);
    return true;
}

bool CFileSystem::addPakFileArchive(const char* filename, bool ignoreCase, bool ignorePaths)
{
    // PAK archives are not carried: nothing is mounted.
    (void)ignoreCase;
    (void)ignorePaths;
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
    {
        zipLogError("Could not open file. Pakfile not added", filename);
        return false;
    }
    file->drop();
    return false;
}

const char* CFileSystem::getWorkingDirectory()
{
    // Read into scratch first: a folder too long for the buffer keeps the old prefix.
    char current[PathBufferSize];
    if (getcwd(current, sizeof(current)))
        std::memcpy(WorkingDirectory, current, sizeof(current));
    return WorkingDirectory;
}

bool CFileSystem::changeWorkingDirectoryTo(const char* newDirectory)
{
    if (!newDirectory || std::strlen(newDirectory) >= sizeof(WorkingDirectory))
        return false;
    const bool changed = chdir(newDirectory) == 0;
    std::strcpy(WorkingDirectory, newDirectory);
    return changed;
}

IFileList* CFileSystem::createFileList()
{
    return 0;
}

bool CFileSystem::existFile(const char* filename)
{
    for (CZipReader* r : ZipFileSystems)
        if (r->findFile(filename) != -1)
            return true;
    for (CUnZipReader* r : UnZipFileSystems)
        if (r->findFile(filename) != -1)
            return true;
    FILE* f = open(filename, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

IXMLReader* CFileSystem::createXMLReader(const char*) { return 0; }
IXMLReader* CFileSystem::createXMLReader(IReadFile*) { return 0; }
IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const char*) { return 0; }
IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile*) { return 0; }
IXMLWriter* CFileSystem::createXMLWriter(const char*) { return 0; }
IXMLWriter* CFileSystem::createXMLWriter(IWriteFile*) { return 0; }
IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
    return new (MEMHINT_NONE) CAttributes(driver);
}

IFileSystem* createFileSystem()
{
    return new (MEMHINT_NONE) CFileSystem();
}

} // namespace io
} // namespace irr
