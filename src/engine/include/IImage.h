/*
 * Gives pixel formats fixed numbers and declares the abstract interface for pictures held in
 * memory. Callers reach pixels singly through getPixel and setPixel, or in bulk through lock,
 * whose untyped pointer can only be read with the colour format and pitch, and which unlock ends.
 * Whole-picture work goes through the fill and copy methods.
 */
#ifndef VELMORA_I_IMAGE_H
#define VELMORA_I_IMAGE_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{
namespace video
{

//! Pixel formats of images and textures.
enum ECOLOR_FORMAT
{
    ECF_A1R5G5B5 = 0,
    ECF_R5G6B5 = 1,
    ECF_R8G8B8 = 2,
    ECF_A8R8G8B8 = 3,
    ECF_A8 = 4,
    ECF_DXT1 = 5,
    // The value 6 is skipped, so a table indexed by format needs ten slots for these nine names.
    ECF_DXT3 = 7,
    ECF_DXT5 = 8,
    ECF_UNKNOWN = 9
};

//! An uncompressed picture in memory.
class IImage : public virtual IReferenceCounted
{
public:
    virtual ~IImage() {}

    virtual void* lock() = 0;
    virtual void unlock() = 0;
    virtual const core::dimension2d<s32>& getDimension() const = 0;
    virtual u32 getBitsPerPixel() const = 0;
    virtual u32 getBytesPerPixel() const = 0;
    virtual u32 getImageDataSizeInBytes() const = 0;
    virtual u32 getImageDataSizeInPixels() const = 0;
    virtual SColor getPixel(u32 x, u32 y) const = 0;
    virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getRedMask() const = 0;
    virtual u32 getGreenMask() const = 0;
    virtual u32 getBlueMask() const = 0;
    virtual u32 getAlphaMask() const = 0;
    virtual u32 getPitch() const = 0;
    // An image pointer passed here with a width and height converts silently to void*, so its
    // object memory would be taken as the pixel target.
    virtual void copyToScaling(void* target, s32 width, s32 height,
                               ECOLOR_FORMAT format = ECF_A8R8G8B8, u32 pitch = 0) = 0;
    virtual void copyToScaling(IImage* target) = 0;
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) = 0;
    // A source rectangle can't be given without a position; a null clipRect means no clipping.
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos,
                        const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0) = 0;
    virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
                                 const core::rect<s32>& sourceRect, const SColor& color,
                                 const core::rect<s32>* clipRect = 0) = 0;
    virtual void fill(const SColor& color) = 0;
};

} // namespace video
} // namespace irr

#endif
