/*
 * Finds and opens files across mounted archives and the disk. Opening and existence tests ask the
 * zip readers first, then the folder readers, each group in mount order, and turn to the disk
 * last, so a mounted file hides a disk file of the same name. The add functions fill these two
 * lists and the destructor releases them. The working directory prefix and the path scratch buffer
 * are static, hence shared by every instance and unguarded against use from several threads.
 */
#include "CFileSystem.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "CAttributes.h"
#include "CMemoryReadFile.h"
#include "CZipReader.h"
#include "diskFile.h"
#include "irrMemHint.h"
#include "os.h"
#include "pathText.h"

namespace irr
{
namespace io
{

char CFileSystem::WorkingDirectory[CFileSystem::PathBufferSize];
char CFileSystem::RealPathName[CFileSystem::PathBufferSize];

CFileSystem::CFileSystem()
{
}

// Gives back the reference to each reader that the add functions kept when they mounted it.
CFileSystem::~CFileSystem()
{
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        ZipFileSystems[i]->drop();
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        UnZipFileSystems[i]->drop();
}

// The name is joined to the stored prefix even when it starts with a slash: "/data" and "a.txt"
// give "/data/a.txt". Archives are not consulted.
FILE* CFileSystem::open(const char* name, const char* mode)
{
    const int n = std::snprintf(RealPathName, sizeof(RealPathName), "%s/%s", WorkingDirectory, name ? name : "");
    // snprintf returns the length the full path needs, so a result of the buffer size or more
    // means it was cut; opening the cut path could reach a different file.
    if (n < 0 || n >= static_cast<int>(sizeof(RealPathName)))
        return 0;
    return std::fopen(RealPathName, mode);
}

// The caller receives a reference and must drop it, as addZipFileArchive does.
IReadFile* CFileSystem::createAndOpenFile(const char* filename)
{
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        if (IReadFile* file = ZipFileSystems[i]->openFile(filename))
            return file;
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        if (IReadFile* file = UnZipFileSystems[i]->openFile(filename))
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
    // Opened through the mounts, so a zip lying inside an archive mounted earlier can be mounted
    // too.
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
    {
        os::Printer::log("Could not open file. Zipfile not added", filename, ELL_ERROR);
        return false;
    }
    CZipReader* reader = new (MEMHINT_NONE) CZipReader(file, ignoreCase, ignorePaths);
    // Dropped before the null test so that a failed allocation does not leak the file. From here
    // on, only a reference held by the reader keeps it open.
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
        os::Printer::log("Could not open file. Folderfile not added", filename, ELL_ERROR);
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
    // Opening only decides whether the error is logged; the result is false either way.
    IReadFile* file = createAndOpenFile(filename);
    if (!file)
    {
        os::Printer::log("Could not open file. Pakfile not added", filename, ELL_ERROR);
        return false;
    }
    file->drop();
    return false;
}

// Returns the shared buffer itself, so a later call here or to changeWorkingDirectoryTo alters the
// text the caller holds.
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
    // A length equal to the buffer size is refused as well, since the terminating zero needs the
    // last byte.
    if (!newDirectory || std::strlen(newDirectory) >= sizeof(WorkingDirectory))
        return false;
    const bool changed = chdir(newDirectory) == 0;
    std::strcpy(WorkingDirectory, newDirectory);
    return changed;
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& filename) const
{
    char resolved[PATH_MAX > 4096 ? PATH_MAX : 4096];
    // realpath resolves links and fails for a path that does not exist; the name then comes back
    // unchanged, possibly still relative.
    if (!realpath(filename.c_str(), resolved))
        return filename;
    return core::stringc(resolved);
}

// "a/b.txt" gives "a", and a bare "b.txt" gives "." for the current folder.
core::stringc CFileSystem::getFileDir(const core::stringc& filename) const
{
    const s32 sep = findLastSeparator(filename, true);
    if (sep < 0)
        return core::stringc(".");
    return filename.subString(0, sep);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& filename, bool keepExtension) const
{
    const s32 sep = findLastSeparator(filename, true);
    const s32 begin = sep + 1;
    s32 end = static_cast<s32>(filename.size());
    // Searching from the end removes just the last extension: "dir/file.tar.gz" gives "file.tar".
    if (!keepExtension)
        for (s32 i = end - 1; i >= 0; --i)
            if (filename[i] == '.')
            {
                end = i;
                break;
            }
    // A dot before the last separator belongs to a folder, not the extension.
    if (end < begin)
        end = static_cast<s32>(filename.size());
    return filename.subString(begin, end - begin);
}

IFileList* CFileSystem::createFileList()
{
    return 0;
}

// Asks in the same order as createAndOpenFile. The disk test really opens the file, so one that
// exists but cannot be read counts as missing.
bool CFileSystem::existFile(const char* filename)
{
    for (u32 i = 0; i < ZipFileSystems.size(); ++i)
        if (ZipFileSystems[i]->findFile(filename) != -1)
            return true;
    for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
        if (UnZipFileSystems[i]->findFile(filename) != -1)
            return true;
    FILE* f = diskfile::openRegular(filename, "rb");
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
// The caller owns the new set; the driver is only passed along.
IAttributes* CFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
    return new (MEMHINT_NONE) CAttributes(driver);
}

// The new object belongs to the caller, and destroying it releases the archives mounted on it.
IFileSystem* createFileSystem()
{
    return new (MEMHINT_NONE) CFileSystem();
}

} // namespace io
} // namespace irr
