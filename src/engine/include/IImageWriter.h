#ifndef VELMORA_I_IMAGE_WRITER_H
#define VELMORA_I_IMAGE_WRITER_H

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IWriteFile;
} // namespace io

namespace video
{
class IImage;

//! Writes images in one format.
class IImageWriter : public IReferenceCounted
{
public:
    virtual ~IImageWriter() {}

    virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
    virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

} // namespace video
} // namespace irr

#endif
