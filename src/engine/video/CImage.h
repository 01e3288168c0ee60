#ifndef VELMORA_C_IMAGE_H
#define VELMORA_C_IMAGE_H

#include "IImage.h"
#include "dimension2d.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{
namespace video
{

//! An uncompressed picture in memory: rows of pixels, top row first, never padded.
class CImage : public IImage
{
public:
    //! A blank image (pixels not cleared).
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);

    //! An image over `data`: used in place with `ownForeignMemory`, else copied.
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory = true,
           bool deleteForeignMemory = true);

    //! The whole of `source` converted to `format`.
    CImage(ECOLOR_FORMAT format, IImage* source);

    //! The part of `source` at `pos` of `size`, in the source's format.
    CImage(IImage* source, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);

    virtual ~CImage();

    virtual void* lock() override { return Data; }
    virtual void unlock() override {}
    virtual const core::dimension2d<s32>& getDimension() const override { return Size; }
    virtual u32 getBitsPerPixel() const override { return BitsPerPixel; }
    virtual u32 getBytesPerPixel() const override { return BytesPerPixel; }
    virtual u32 getImageDataSizeInBytes() const override { return Pitch * u32(Size.Height); }
    virtual u32 getImageDataSizeInPixels() const override { return u32(Size.Width) * u32(Size.Height); }
    virtual SColor getPixel(u32 x, u32 y) const override;
    virtual void setPixel(u32 x, u32 y, const SColor& color) override;
    virtual ECOLOR_FORMAT getColorFormat() const override { return Format; }
    virtual u32 getRedMask() const override { return RedMask; }
    virtual u32 getGreenMask() const override { return GreenMask; }
    virtual u32 getBlueMask() const override { return BlueMask; }
    virtual u32 getAlphaMask() const override { return AlphaMask; }
    virtual u32 getPitch() const override { return Pitch; }
    virtual void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
                               u32 pitch = 0) override;
    virtual void copyToScaling(IImage* target) override;
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) override;
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                        const core::rect<s32>* clipRect = 0) override;
    virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
                                 const core::rect<s32>& sourceRect, const SColor& color,
                                 const core::rect<s32>* clipRect = 0) override;
    virtual void fill(const SColor& color) override;

    //! Fills the rectangle (clipped to the image) with the colour, blended by
    //! its alpha when that is below 255.
    void drawRectangle(const core::rect<s32>& rect, const SColor& color);

    //! A clipped line in 16-bit (A1R5G5B5) and 32-bit (A8R8G8B8) images.
    void drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color);

    //! Averages boxes of source pixels into `target`, adding `bias` to each channel.
    void copyToScalingBoxFilter(IImage* target, s32 bias = 0);

    static u32 getBitsPerPixelFromFormat(ECOLOR_FORMAT format);

private:
    void initData();
    void setBitMasks();
    SColor getPixelBox(s32 x, s32 y, s32 fx, s32 fy, s32 bias) const;

    u8* Data;
    core::dimension2d<s32> Size;
    u32 BitsPerPixel;
    u32 BytesPerPixel;
    u32 Pitch;
    ECOLOR_FORMAT Format;
    bool DeleteMemory;
    //! Data is the image's own hinted block (else a block handed over, from new[]).
    bool HintedData;
    u32 RedMask;
    u32 GreenMask;
    u32 BlueMask;
    u32 AlphaMask;
};

} // namespace video
} // namespace irr

#endif
