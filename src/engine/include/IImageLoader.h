#ifndef VELMORA_I_IMAGE_LOADER_H
#define VELMORA_I_IMAGE_LOADER_H

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace video
{
class IImage;

//! Turns files of one format into images.
class IImageLoader : public virtual IReferenceCounted
{
public:
    virtual ~IImageLoader() {}

    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
    //! A new image with reference count 1, or null.
    virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

} // namespace video
} // namespace irr

#endif
