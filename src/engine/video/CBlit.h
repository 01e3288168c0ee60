#ifndef VELMORA_C_BLIT_H
#define VELMORA_C_BLIT_H

#include "IImage.h"
#include "irrTypes.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{

//! The operation of a blit.
enum eBlitter
{
    BLITTER_INVALID = 0,
    BLITTER_COLOR,                // fill with a colour
    BLITTER_COLOR_ALPHA,          // blend a colour by its alpha
    BLITTER_TEXTURE,              // copy a picture
    BLITTER_TEXTURE_ALPHA_BLEND,  // copy a picture blended by its alpha
    BLITTER_TEXTURE_ALPHA_COLOR_BLEND // as above, the picture multiplied by a colour
};

//! One blit: the clipped area and the pointers to its first pixels.
struct SBlitJob
{
    s32 destLeft, destTop, destRight, destBottom;
    s32 srcLeft, srcTop, srcRight, srcBottom;
    u32 argb;
    const void* src;
    void* dst;
    s32 width;
    s32 height;
    u32 srcPitch;
    u32 dstPitch;
    u32 srcPixelMul;
    u32 dstPixelMul;
};

//! Blits `source` (or a colour) into `dest`. The source rectangle is clipped to
//! the source image and the destination area to `destClip` and the
//! destination image. Returns 1 when it blitted, 0 when the operation does not
//! apply to the formats or nothing is left after clipping.
s32 Blit(eBlitter operation, video::IImage* dest, const core::rect<s32>* destClip,
         const core::position2d<s32>* destPos, video::IImage* source, const core::rect<s32>* sourceRect, u32 argb);

} // namespace irr

#endif
