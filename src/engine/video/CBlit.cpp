/*
 * Fills, copies or blends a rectangle of pixels between two images. Blit asks getBlitter for an
 * executor that suits the operation and both colour formats, intersects the source and destination
 * areas, locks the images, fills an SBlitJob and runs the executor on it. The executors do no
 * clipping: they rely on the job's size, pitches and start pointers. Apart from the same-format
 * copy, which moves whole rows, each one is a formula for a single pixel that mapPixels applies
 * over the area through eachPixel.
 */
#include "CBlit.h"

#include "pixelAccess.h"

#include <cstring>

namespace irr
{
namespace
{
using namespace video;
using namespace video::pixel;

typedef void (*tExecuteBlit)(const SBlitJob* job);

// Walks the job's area pixel by pixel; `op` gets the source and destination
// pixel pointers.
template <class Op>
void eachPixel(const SBlitJob* job, Op op)
{
    const u8* src = static_cast<const u8*>(job->src);
    u8* dst = static_cast<u8*>(job->dst);
    for (s32 y = 0; y < job->height; ++y)
    {
        for (s32 x = 0; x < job->width; ++x)
            op(src ? src + size_t(x) * job->srcPixelMul : nullptr, dst + size_t(x) * job->dstPixelMul);
        if (src)
            src += job->srcPitch;
        dst += job->dstPitch;
    }
}

// Per-pixel executor over two pixel sizes: d = f(source pixel, destination pixel).
template <u32 SrcBytes, u32 DstBytes, class F>
void mapPixels(const SBlitJob* job, F f)
{
    // Where the job has no source, the formula gets 0 and the source load is skipped. SrcBytes and
    // DstBytes set how much is read and written while the steps come from the job, so getBlitter
    // must pick an executor whose sizes match the formats.
    eachPixel(job, [&](const u8* s, u8* d) { store(d, DstBytes, f(s ? load(s, SrcBytes) : 0u, load(d, DstBytes))); });
}

void executeBlit_Color_16_to_16(const SBlitJob* job)
{
    const u32 c = A8R8G8B8toA1R5G5B5(job->argb);
    mapPixels<0, 2>(job, [c](u32, u32) { return c; });
}

void executeBlit_Color_32_to_32(const SBlitJob* job)
{
    const u32 c = job->argb;
    mapPixels<0, 4>(job, [c](u32, u32) { return c; });
}

void executeBlit_ColorAlpha_16_to_16(const SBlitJob* job)
{
    const u32 f = extendAlpha(A(job->argb)) >> 3;
    const u32 c = A8R8G8B8toA1R5G5B5(job->argb);
    mapPixels<0, 2>(job, [f, c](u32, u32 d) { return blend16(d, c, f); });
}

void executeBlit_ColorAlpha_32_to_32(const SBlitJob* job)
{
    const u32 f = extendAlpha(A(job->argb));
    const u32 c = job->argb;
    mapPixels<0, 4>(job, [f, c](u32, u32 d) { return blend32(d, c, f); });
}

void executeBlit_TextureCopy_x_to_x(const SBlitJob* job)
{
    // The destination's pixel size serves for both sides, since getBlitter picks this executor
    // only when the formats are equal.
    const size_t rowBytes = size_t(job->width) * job->dstPixelMul;
    const u8* src = static_cast<const u8*>(job->src);
    u8* dst = static_cast<u8*>(job->dst);
    for (s32 y = 0; y < job->height; ++y, src += job->srcPitch, dst += job->dstPitch)
        std::memmove(dst, src, rowBytes);
}

void executeBlit_TextureCopy_32_to_16(const SBlitJob* job)
{
    mapPixels<4, 2>(job, [](u32 s, u32) {
        const u32 a = extendAlpha(A(s));
        // Colour is scaled by the alpha weight before packing, so translucent pixels turn darker:
        // at a weight of 128, red 200 becomes 25600 >> 8 = 100 and alpha becomes 127.
        const u32 premultiplied = (((0xFF * a) >> 8) << 24) | (((R(s) * a) >> 8) << 16) | (((G(s) * a) >> 8) << 8) |
                                  ((B(s) * a) >> 8);
        return A8R8G8B8toA1R5G5B5(premultiplied);
    });
}

void executeBlit_TextureCopy_24_to_16(const SBlitJob* job)
{
    mapPixels<3, 2>(job, [](u32 s, u32) {
        return 0x8000u | ((byte0(s) >> 3) << 10) | ((byte1(s) >> 3) << 5) | (byte2(s) >> 3);
    });
}

void executeBlit_TextureCopy_16_to_32(const SBlitJob* job) { mapPixels<2, 4>(job, [](u32 s, u32) { return A1R5G5B5toA8R8G8B8(u16(s)); }); }

void executeBlit_TextureCopy_24_to_32(const SBlitJob* job)
{
    mapPixels<3, 4>(job, [](u32 s, u32) { return 0xFF000000u | (byte0(s) << 16) | (byte1(s) << 8) | byte2(s); });
}

// An opaque 16-bit pixel replaces the destination; a transparent one keeps
// the destination's colour with the alpha bit cleared.
inline u32 keyed16(u32 s, u32 d) { return s | (d & ((s & 0x8000) ? 0x8000u : 0x7FFFu)); }

// keyed16 ORs the whole source pixel in, so a pixel with a clear alpha bit needs zero colour bits
// for the destination's colour to come through unmixed.
void executeBlit_TextureBlend_16_to_16(const SBlitJob* job) { mapPixels<2, 2>(job, keyed16); }

void executeBlit_TextureBlend_32_to_32(const SBlitJob* job)
{
    mapPixels<4, 4>(job, [](u32 s, u32 d) {
        const u32 a = A(s);
        // Both ends skip the blend: alpha 0 leaves the destination bits as they are and 0xFF
        // copies the source pixel exactly.
        if (a == 0)
            return d;
        if (a == 0xFF)
            return s;
        return blend32(d, s, extendAlpha(a));
    });
}

void executeBlit_TextureBlendColor_16_to_16(const SBlitJob* job)
{
    const u32 c = job->argb;
    const u32 cr = R(c) >> 3, cg = G(c) >> 3, cb = B(c) >> 3;
    const u32 ca = c & 0x80000000u;
    mapPixels<2, 2>(job, [=](u32 s, u32 d) {
        // Channels are multiplied at five bits, so 31 times 31 gives 961 >> 5 = 30. The alpha bit
        // is set only when the source pixel has it and the colour's alpha is at least 0x80.
        const u32 m = (((s & 0x8000) && ca) ? 0x8000u : 0u) | (((r5of555(s) * cr) >> 5) << 10) |
                      (((g5of555(s) * cg) >> 5) << 5) | ((b5of(s) * cb) >> 5);
        return keyed16(m, d);
    });
}

void executeBlit_TextureBlendColor_32_to_32(const SBlitJob* job)
{
    const u32 c = job->argb;
    mapPixels<4, 4>(job, [c](u32 s, u32 d) {
        // The product stays below 0xFF, as 255 * 255 >> 8 is 254, so there is no opaque case to
        // single out. Alphas whose product is under 256 leave the destination alone.
        const u32 a = (A(s) * A(c)) >> 8;
        if (a == 0)
            return d;
        const u32 m = (a << 24) | (((R(s) * R(c)) >> 8) << 16) | (((G(s) * G(c)) >> 8) << 8) | ((B(s) * B(c)) >> 8);
        return blend32(d, m, extendAlpha(a));
    });
}

// Chooses by exact format pair and answers null when no executor fits, which makes Blit return 0
// before it locks anything. A missing image counts as ECF_UNKNOWN, so a fill without a source is
// decided by the destination format alone.
tExecuteBlit getBlitter(eBlitter operation, const video::IImage* dest, const video::IImage* source)
{
    using namespace video;
    const ECOLOR_FORMAT d = dest ? dest->getColorFormat() : ECF_UNKNOWN;
    const ECOLOR_FORMAT s = source ? source->getColorFormat() : ECF_UNKNOWN;
    switch (operation)
    {
    case BLITTER_COLOR:
        if (d == ECF_A1R5G5B5)
            return executeBlit_Color_16_to_16;
        if (d == ECF_A8R8G8B8)
            return executeBlit_Color_32_to_32;
        break;
    case BLITTER_COLOR_ALPHA:
        if (d == ECF_A1R5G5B5)
            return executeBlit_ColorAlpha_16_to_16;
        if (d == ECF_A8R8G8B8)
            return executeBlit_ColorAlpha_32_to_32;
        break;
    case BLITTER_TEXTURE:
        if (!source)
            break;
        // Goes by the order of the enumeration: formats numbered after ECF_A8 are refused even
        // when both sides agree.
        if (s == d && u32(d) <= u32(ECF_A8))
            return executeBlit_TextureCopy_x_to_x;
        if (d == ECF_A1R5G5B5 && s == ECF_A8R8G8B8)
            return executeBlit_TextureCopy_32_to_16;
        if (d == ECF_A1R5G5B5 && s == ECF_R8G8B8)
            return executeBlit_TextureCopy_24_to_16;
        if (d == ECF_A8R8G8B8 && s == ECF_A1R5G5B5)
            return executeBlit_TextureCopy_16_to_32;
        if (d == ECF_A8R8G8B8 && s == ECF_R8G8B8)
            return executeBlit_TextureCopy_24_to_32;
        break;
    case BLITTER_TEXTURE_ALPHA_BLEND:
        if (source && s == d && d == ECF_A1R5G5B5)
            return executeBlit_TextureBlend_16_to_16;
        if (source && s == d && d == ECF_A8R8G8B8)
            return executeBlit_TextureBlend_32_to_32;
        break;
    case BLITTER_TEXTURE_ALPHA_COLOR_BLEND:
        if (source && s == d && d == ECF_A1R5G5B5)
            return executeBlit_TextureBlendColor_16_to_16;
        if (source && s == d && d == ECF_A8R8G8B8)
            return executeBlit_TextureBlendColor_32_to_32;
        break;
    default:
        break;
    }
    return nullptr;
}
} // namespace

s32 Blit(eBlitter operation, video::IImage* dest, const core::rect<s32>* destClip,
         const core::position2d<s32>* destPos, video::IImage* source, const core::rect<s32>* sourceRect, u32 argb)
{
    const tExecuteBlit blitter = getBlitter(operation, dest, source);
    if (!blitter)
        return 0;

    // Source area: the given rectangle, else the whole source, else empty.
    s32 sLeft = 0, sTop = 0, sRight = 0, sBottom = 0;
    // For a fill without a source this rectangle gives only the size: (20,20)-(30,30) without
    // destPos fills 10 by 10 pixels from (0,0). With neither rectangle nor source the area stays
    // empty and nothing is drawn.
    if (sourceRect)
    {
        sLeft = sourceRect->UpperLeftCorner.X;
        sTop = sourceRect->UpperLeftCorner.Y;
        sRight = sourceRect->LowerRightCorner.X;
        sBottom = sourceRect->LowerRightCorner.Y;
    }
    else if (source)
    {
        sRight = source->getDimension().Width;
        sBottom = source->getDimension().Height;
    }
    // 64 bits keep the sums of position and size below from overflowing.
    s64 posX = destPos ? destPos->X : 0;
    s64 posY = destPos ? destPos->Y : 0;

    // A source rectangle reaching outside the source image is cut back to it;
    // the part cut from its left or top moves the target position along.
    if (source)
    {
        const s32 sw = source->getDimension().Width, sh = source->getDimension().Height;
        // With sLeft at -5 and posX at 10, the source starts at 0 and lands at 15, so the
        // remaining pixels keep their place.
        if (sLeft < 0)
        {
            posX -= sLeft;
            sLeft = 0;
        }
        if (sTop < 0)
        {
            posY -= sTop;
            sTop = 0;
        }
        if (sRight > sw)
            sRight = sw;
        if (sBottom > sh)
            sBottom = sh;
    }

    // Destination clip, never beyond the destination image.
    const s64 dw = dest->getDimension().Width, dh = dest->getDimension().Height;
    s64 cLeft = 0, cTop = 0, cRight = dw, cBottom = dh;
    if (destClip)
    {
        cLeft = destClip->UpperLeftCorner.X > 0 ? destClip->UpperLeftCorner.X : 0;
        cTop = destClip->UpperLeftCorner.Y > 0 ? destClip->UpperLeftCorner.Y : 0;
        cRight = destClip->LowerRightCorner.X < dw ? destClip->LowerRightCorner.X : dw;
        cBottom = destClip->LowerRightCorner.Y < dh ? destClip->LowerRightCorner.Y : dh;
    }

    // The area is worked out in destination coordinates. A source 64 wide at posX -10 on a 100
    // wide image gives left 0 and right 54, and srcLeft below becomes 10.
    const s64 left = cLeft > posX ? cLeft : posX;
    const s64 top = cTop > posY ? cTop : posY;
    const s64 right = cRight < posX + (s64(sRight) - sLeft) ? cRight : posX + (s64(sRight) - sLeft);
    const s64 bottom = cBottom < posY + (s64(sBottom) - sTop) ? cBottom : posY + (s64(sBottom) - sTop);
    // Empty and inverted rectangles end here, before either image is locked.
    if (left >= right || top >= bottom)
        return 0;

    SBlitJob job;
    job.destLeft = s32(left);
    job.destTop = s32(top);
    job.destRight = s32(right);
    job.destBottom = s32(bottom);
    job.srcLeft = s32(sLeft + (left - posX));
    job.srcTop = s32(sTop + (top - posY));
    job.srcRight = job.srcLeft + s32(right - left);
    job.srcBottom = job.srcTop + s32(bottom - top);
    job.argb = argb;
    job.width = s32(right - left);
    job.height = s32(bottom - top);
    u8* destData = static_cast<u8*>(dest->lock());
    const u8* sourceData = source ? static_cast<const u8*>(source->lock()) : 0;
    if (!destData || (source && !sourceData))
    {
        if (source)
            source->unlock();
        dest->unlock();
        return 0;
    }
    job.dstPitch = dest->getPitch();
    job.dstPixelMul = dest->getBytesPerPixel();
    // The casts need destLeft and destTop to be at least 0, which the clip edges guarantee.
    job.dst = destData + size_t(job.destTop) * job.dstPitch + size_t(job.destLeft) * job.dstPixelMul;
    if (source)
    {
        job.srcPitch = source->getPitch();
        job.srcPixelMul = source->getBytesPerPixel();
        job.src = sourceData + size_t(job.srcTop) * job.srcPitch + size_t(job.srcLeft) * job.srcPixelMul;
    }
    else
    {
        // Filler values: eachPixel neither reads nor advances a null source.
        job.srcPitch = u32(job.width) * job.dstPixelMul;
        job.srcPixelMul = job.dstPixelMul;
        job.src = nullptr;
    }

    blitter(&job);

    if (source)
        source->unlock();
    dest->unlock();
    return 1;
}

} // namespace irr
