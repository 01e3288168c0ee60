#ifndef VELMORA_C_MEMORY_READ_FILE_H
#define VELMORA_C_MEMORY_READ_FILE_H


#include "IReadFile.h"
#include "irrString.h"

namespace irr
{
namespace io
{

//! A read file over a block of memory. The block is not copied; with
//! deleteMemoryWhenDropped the file owns it and frees it with delete[].
class CMemoryReadFile : public IReadFile
{
public:
    CMemoryReadFile();
    CMemoryReadFile(void* memory, long len, const char* fileName, bool deleteMemoryWhenDropped);
    virtual ~CMemoryReadFile();

    //! Points the file at another block and name; the position goes back to 0
    //! and the ownership flag stays.
    void set(void* memory, long len, const char* fileName);
    //! True when there is a block and its size is not negative.
    bool isValid() const { return Buffer != 0 && Len >= 0; }

    virtual int read(void* buffer, unsigned int sizeToRead);
    virtual bool seek(long finalPos, bool relativeMovement = false);
    virtual long getSize() const { return Len; }
    virtual long getPos() const { return Pos; }
    virtual const char* getFileName() const { return Filename.c_str(); }
    virtual void* getBuffer(long* pos = 0) const;
    virtual bool isAllInMemory() const { return true; }

private:
    void* Buffer;
    // Sizes are kept in the platform's long, so no size given to the
    // constructor is cut and position arithmetic cannot overflow.
    long Len;
    long Pos;
    core::stringc Filename;
    bool DeleteMemoryWhenDropped;
};

} // namespace io
} // namespace irr

#endif
