/*
 * Holds the stdio helpers shared by the disk read and write files, and the read file built on
 * them. Opening runs from openMeasured through openRegular to CFileSystem::open, which adds the
 * working folder. If that fails, File stays null and later calls answer 0, false or -1 without
 * touching stdio.
 */
#include "CReadFile.h"

#include <sys/stat.h>

#include "CFileSystem.h"
#include "diskFile.h"
#include "irrMemHint.h"

namespace irr
{
namespace io
{

namespace diskfile
{
FILE* openRegular(const char* name, const char* mode)
{
    FILE* file = CFileSystem::open(name, mode);
    struct stat info;
    // The standard open can succeed on a directory in read mode, so the type is checked on the
    // open handle itself.
    if (file && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)))
    {
        std::fclose(file);
        file = 0;
    }
    return file;
}

FILE* openMeasured(const char* name, const char* mode, long& size)
{
    size = 0;
    if (!name || !*name)
        return 0;
    FILE* file = openRegular(name, mode);
    if (!file)
        return 0;
    // The end position serves as the size: 5 for a 5-byte file, 0 when it cannot be told. In "wb"
    // mode the file is already emptied, so the size is 0.
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long end = std::ftell(file);
        size = end < 0 ? 0 : end;
    }
    std::fseek(file, 0, SEEK_SET);
    return file;
}

bool seek(FILE* file, long pos, bool relative)
{
    if (!file)
        return false;
    // Unlike CMemoryReadFile, fseek accepts a target past the end, so true does not mean that data
    // exists there.
    return std::fseek(file, pos, relative ? SEEK_CUR : SEEK_SET) == 0;
}

long tell(FILE* file)
{
    return file ? std::ftell(file) : -1;
}
} // namespace diskfile

CReadFile::CReadFile(const char* fileName)
    : File(0), FileSize(0), Filename(fileName)
{
    File = diskfile::openMeasured(fileName, "rb", FileSize);
}

CReadFile::~CReadFile()
{
    if (File)
        std::fclose(File);
}

int CReadFile::read(void* buffer, unsigned int sizeToRead)
{
    if (!File)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, sizeToRead, File));
}

bool CReadFile::seek(long finalPos, bool relativeMovement)
{
    return diskfile::seek(File, finalPos, relativeMovement);
}

long CReadFile::getPos() const
{
    return diskfile::tell(File);
}

IReadFile* createReadFile(const char* fileName)
{
    return diskfile::keepIfOpen(new (MEMHINT_NONE) CReadFile(fileName));
}

} // namespace io
} // namespace irr
