#ifndef VELMORA_C_IMAGE_LOADER_DDS_H
#define VELMORA_C_IMAGE_LOADER_DDS_H

#include "IImageLoader.h"
#include "dimension2d.h"

namespace irr
{
namespace video
{

//! Loads DDS files of DXT1 to DXT5 block data into compressed images,
//! unchanged and with all their mip-map levels.
class CImageLoaderDDS : public IImageLoader
{
public:
    virtual bool isALoadableFileExtension(const c8* fileName) const override;
    virtual bool isALoadableFileFormat(io::IReadFile* file) const override;
    virtual IImage* loadImage(io::IReadFile* file) const override;

    //! Bytes of `mipMapCount` levels (0 counts as 1) of 4 x 4 blocks.
    static u64 getImageSizeInBytes(const core::dimension2d<s32>& size, u32 bytesPerBlock, u32 mipMapCount);

    //! The number of levels a picture of that size has down to 1 x 1.
    static u32 getMaxMipMapCount(const core::dimension2d<s32>& size);
};

//! A new DDS loader with reference count 1.
IImageLoader* createImageLoaderDDS();

} // namespace video
} // namespace irr

#endif
