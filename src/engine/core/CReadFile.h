#ifndef VELMORA_C_READ_FILE_H
#define VELMORA_C_READ_FILE_H

#include <cstdio>

#include "IReadFile.h"
#include "irrString.h"

namespace irr
{
namespace io
{

//! A read file on disk, opened below the engine's working folder.
class CReadFile : public IReadFile
{
public:
    explicit CReadFile(const char* fileName);
    virtual ~CReadFile();

    virtual int read(void* buffer, unsigned int sizeToRead);
    virtual bool seek(long finalPos, bool relativeMovement = false);
    //! The size measured at opening; growth after that is not seen.
    virtual long getSize() const { return FileSize; }
    virtual long getPos() const;
    virtual const char* getFileName() const { return Filename.c_str(); }
    virtual bool isOpen() const { return File != 0; }

protected:
    FILE* File;
    long FileSize;
    core::stringc Filename;
};

} // namespace io
} // namespace irr

#endif
