#ifndef VELMORA_C_COMPRESSED_IMAGE_H
#define VELMORA_C_COMPRESSED_IMAGE_H

#include "IImage.h"
#include "dimension2d.h"

namespace irr
{
namespace video
{

//! A block-compressed picture (DXT1, DXT3, DXT5) with its mip-map levels,
//! largest first. It hands out its block stream and refuses pixel operations.
class CCompressedImage : public IImage
{
public:
    CCompressedImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, u32 dataSize,
                     u32 mipMapCount, bool ownForeignMemory = true, bool deleteMemory = true);

    //! A copy with its own block; a null `other` gives an empty image.
    explicit CCompressedImage(CCompressedImage* other);

    virtual ~CCompressedImage();

    virtual void* lock() override { return Data; }
    virtual void unlock() override {}
    virtual const core::dimension2d<s32>& getDimension() const override { return Size; }
    virtual u32 getBitsPerPixel() const override { return 0; }
    virtual u32 getBytesPerPixel() const override { return 0; }
    virtual u32 getImageDataSizeInBytes() const override { return DataSize; }
    virtual u32 getImageDataSizeInPixels() const override { return u32(Size.Width) * u32(Size.Height); }
    virtual SColor getPixel(u32, u32) const override { return SColor(0); }
    virtual void setPixel(u32, u32, const SColor&) override {}
    virtual ECOLOR_FORMAT getColorFormat() const override { return Format; }
    virtual u32 getRedMask() const override { return 0; }
    virtual u32 getGreenMask() const override { return 0; }
    virtual u32 getBlueMask() const override { return 0; }
    virtual u32 getAlphaMask() const override { return 0; }
    virtual u32 getPitch() const override { return Pitch; }
    virtual void copyToScaling(void*, s32, s32, ECOLOR_FORMAT = ECF_A8R8G8B8, u32 = 0) override {}
    virtual void copyToScaling(IImage*) override {}
    virtual void copyTo(IImage*, const core::position2d<s32>& = core::position2d<s32>(0, 0)) override {}
    virtual void copyTo(IImage*, const core::position2d<s32>&, const core::rect<s32>&,
                        const core::rect<s32>* = 0) override {}
    virtual void copyToWithAlpha(IImage*, const core::position2d<s32>&, const core::rect<s32>&, const SColor&,
                                 const core::rect<s32>* = 0) override {}
    virtual void fill(const SColor&) override {}

    //! Bytes of one 4 x 4 block.
    virtual u32 getBytesPerBlock() const { return BytesPerBlock; }

    //! Levels in the block stream as given (0 and 1 both mean one).
    u32 getMipMapCount() const { return MipMapCount; }

    static u32 getBytesPerBlockFromFormat(ECOLOR_FORMAT format);

private:
    void initData();

    u8* Data;
    core::dimension2d<s32> Size;
    u32 Pitch;
    u32 BytesPerBlock;
    u32 MipMapCount;
    u32 DataSize;
    ECOLOR_FORMAT Format;
    bool DeleteMemory;
    //! Data is the image's own hinted block (else a block handed over, from new[]).
    bool HintedData = false;
};

} // namespace video
} // namespace irr

#endif
