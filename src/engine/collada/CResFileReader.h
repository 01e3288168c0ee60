#ifndef VELMORA_C_RES_FILE_READER_H
#define VELMORA_C_RES_FILE_READER_H

#include "IReadFile.h"
#include "ResFile.h"

namespace irr
{
namespace collada
{

//! Reads a blob from an engine read file, from its current position (which
//! must be the blob's start). Takes no reference to the file.
class CResFileReader : public res::FileReader
{
public:
    explicit CResFileReader(io::IReadFile* file) : File(file) {}

    int read(void* buffer, unsigned size) override { return File->read(buffer, size); }
    bool seek(long offset, bool relative) override { return File->seek(offset, relative); }
    long getSize() override { return File->getSize(); }

private:
    io::IReadFile* File;
};

} // namespace collada
} // namespace irr

#endif
