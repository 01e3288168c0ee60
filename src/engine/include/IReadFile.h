#ifndef VELMORA_I_READ_FILE_H
#define VELMORA_I_READ_FILE_H

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{

//! A file the engine reads from: a disk file or a block of memory.
class IReadFile : public virtual IReferenceCounted
{
public:
    //! Copies up to sizeToRead bytes; returns how many were copied.
    virtual int read(void* buffer, unsigned int sizeToRead) = 0;
    //! Moves to finalPos (from the current position when relativeMovement);
    //! true when the position changed.
    virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
    virtual long getSize() const = 0;
    virtual long getPos() const = 0;
    virtual const char* getFileName() const = 0;

    //! The whole content when it is held in memory, else null. A non-null
    //! pos receives the current position.
    virtual void* getBuffer(long* pos = 0) const
    {
        (void)pos;
        return 0;
    }
    //! A buffer this file holds for another, named file; no file kind has one.
    virtual void* getExternalBuffer(const char* name, long* pos = 0) const
    {
        (void)name;
        (void)pos;
        return 0;
    }
    //! True when the whole content is held in memory.
    virtual bool isAllInMemory() const { return false; }

    virtual ~IReadFile() {}
};

//! Opens a file on disk below the engine's working folder; null when it
//! cannot be opened.
IReadFile* createReadFile(const char* fileName);

//! A read file over a memory block, not checked; with
//! deleteMemoryWhenDropped the file frees the block with delete[].
IReadFile* createMemoryReadFile(void* memory, long len, const char* fileName, bool deleteMemoryWhenDropped);

} // namespace io
} // namespace irr

#endif
