#ifndef VELMORA_C_WRITE_FILE_H
#define VELMORA_C_WRITE_FILE_H

#include <cstdio>

#include "IWriteFile.h"
#include "irrString.h"

namespace irr
{
namespace io
{

//! A write file on disk, opened below the engine's working folder.
class CWriteFile : public IWriteFile
{
public:
    CWriteFile(const char* fileName, bool append);
    virtual ~CWriteFile();

    virtual int write(const void* buffer, unsigned int sizeToWrite);
    virtual bool seek(long finalPos, bool relativeMovement = false);
    virtual long getPos() const;
    virtual const char* getFileName() const { return Filename.c_str(); }
    bool isOpen() const { return File != 0; }

private:
    core::stringc Filename;
    FILE* File;
    long FileSize;
};

} // namespace io
} // namespace irr

#endif
