#ifndef VELMORA_DISK_FILE_H
#define VELMORA_DISK_FILE_H

// Standard-file steps that the disk read and write files share.

#include <cstdio>

namespace irr
{
namespace io
{
namespace diskfile
{

//! Opens name below the working folder when it is a regular file (a folder
//! or device is not a file the engine can read or write); else null.
FILE* openRegular(const char* name, const char* mode);
//! Opens name below the working folder and measures its size, leaving the
//! position at the start. Null for an empty name or a file that cannot be opened.
FILE* openMeasured(const char* name, const char* mode, long& size);
//! false for a closed file; else the standard seek's success.
bool seek(FILE* file, long pos, bool relative);
//! The standard position query; -1 for a closed file.
long tell(FILE* file);

//! Hands out a newly made disk file only when it opened; otherwise drops it.
template <class T>
T* keepIfOpen(T* file)
{
    if (file && file->isOpen())
        return file;
    if (file)
        file->drop();
    return 0;
}

} // namespace diskfile
} // namespace io
} // namespace irr

#endif
