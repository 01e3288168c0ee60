#ifndef VELMORA_C_IMAGE_LOADER_BMP_H
#define VELMORA_C_IMAGE_LOADER_BMP_H

#include "IImageLoader.h"

namespace irr
{
namespace video
{

//! Windows bitmaps: uncompressed 4- and 8-bit palette images and 24-bit
//! images, rows stored either way up. Run-length and bit-field files are
//! refused. Every picture loads as ECF_R8G8B8.
class CImageLoaderBMP : public IImageLoader
{
public:
    //! Names ending in ".bmp", in either case.
    bool isALoadableFileExtension(const c8* fileName) const override;
    //! Files beginning with "BM".
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

IImageLoader* createImageLoaderBMP();

} // namespace video
} // namespace irr

#endif
