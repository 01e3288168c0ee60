#ifndef VELMORA_I_WRITE_FILE_H
#define VELMORA_I_WRITE_FILE_H

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! A file the engine writes to.
class IWriteFile : public virtual IReferenceCounted
{
public:
    //! Writes sizeToWrite bytes; returns how many were written.
    virtual int write(const void* buffer, unsigned int sizeToWrite) = 0;
    virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
    virtual long getPos() const = 0;
    virtual const char* getFileName() const = 0;

    virtual ~IWriteFile() {}
};

//! Opens (append) or creates (not append) a disk file below the engine's
//! working folder; null when it cannot be opened.
IWriteFile* createWriteFile(const char* fileName, bool append);

} // namespace io
} // namespace irr

#endif
