#ifndef VELMORA_C_IMAGE_LOADER_TGA_H
#define VELMORA_C_IMAGE_LOADER_TGA_H

#include "IImageLoader.h"

namespace irr
{
namespace video
{

#pragma pack(push, 1)
//! The 18 bytes at the start of a TGA file.
struct STGAHeader
{
    u8 IdLength;
    u8 ColorMapType;
    u8 ImageType;
    u16 FirstEntryIndex;
    u16 ColorMapLength;
    u8 ColorMapEntrySize;
    u16 XOrigin;
    u16 YOrigin;
    u16 ImageWidth;
    u16 ImageHeight;
    u8 PixelDepth;
    u8 ImageDescriptor;
};
#pragma pack(pop)
static_assert(sizeof(STGAHeader) == 18, "TGA header is 18 bytes");

//! Loads uncompressed (type 2) and run-length-encoded (type 10) true-colour
//! TGA files of 16, 24 and 32 bits per pixel.
class CImageLoaderTGA : public IImageLoader
{
public:
    virtual bool isALoadableFileExtension(const c8* fileName) const override;
    virtual bool isALoadableFileFormat(io::IReadFile* file) const override;
    virtual IImage* loadImage(io::IReadFile* file) const override;

private:
    //! Decodes run-length packets into `size` bytes at `data`, never past
    //! them; returns how many bytes from the start the packets gave.
    u64 loadCompressedImage(io::IReadFile* file, u8* data, u64 size, u32 bytesPerPixel) const;
};

//! A new TGA loader with reference count 1.
IImageLoader* createImageLoaderTGA();

} // namespace video
} // namespace irr

#endif
