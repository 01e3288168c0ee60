/*
 * Writes disk files through stdio, sharing the opening, seeking and position helpers with
 * CReadFile; a file that failed to open accepts no bytes.
 */
#include "CWriteFile.h"

#include "diskFile.h"
#include "irrMemHint.h"

namespace irr
{
namespace io
{

CWriteFile::CWriteFile(const char* fileName, bool append)
    : Filename(fileName), File(0), FileSize(0)
{
    // In append mode every write still goes to the end of the file.
    File = diskfile::openMeasured(fileName, append ? "ab" : "wb", FileSize);
}

CWriteFile::~CWriteFile()
{
    // Closing also flushes what stdio still buffers, so the last bytes may reach the file only
    // here.
    if (File)
        std::fclose(File);
}

int CWriteFile::write(const void* buffer, unsigned int sizeToWrite)
{
    if (!File)
        return 0;
    // A count below sizeToWrite means a write error; a full count may still be sitting in the
    // stdio buffer.
    return static_cast<int>(std::fwrite(buffer, 1, sizeToWrite, File));
}

bool CWriteFile::seek(long finalPos, bool relativeMovement)
{
    return diskfile::seek(File, finalPos, relativeMovement);
}

long CWriteFile::getPos() const
{
    return diskfile::tell(File);
}

IWriteFile* createWriteFile(const char* fileName, bool append)
{
    return diskfile::keepIfOpen(new (MEMHINT_NONE) CWriteFile(fileName, append));
}

} // namespace io
} // namespace irr
