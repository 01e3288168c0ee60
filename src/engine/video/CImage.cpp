/*
 * Keeps an uncompressed picture in one block of packed rows and reads, fills, draws on, copies and
 * scales it. The constructors settle Size, Format and any block handed over, then call initData,
 * which derives the masks, byte counts and Pitch and allocates a block if there is none. Data can
 * stay null, so the routines that touch the block directly test it first. Rectangles and unscaled
 * copies go through Blit, while scaling, fills and lines are worked out here. DeleteMemory and
 * HintedData describe the block and decide how the destructor frees it.
 */
#include "CImage.h"

#include "CBlit.h"
#include "CColorConverter.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "pixelAccess.h"

#include <cmath>
#include <cstring>

namespace irr
{
namespace video
{
using namespace pixel;

namespace
{
// Copies a picture into a target of its size: through the blitter, or pixel
// by pixel where no blitter joins the two formats (rather than leaving the
// target as it was).
void copySameSize(IImage* source, IImage* target)
{
    if (Blit(BLITTER_TEXTURE, target, 0, 0, source, 0, 0))
        return;
    // The loop runs over the target's size and reads the source at the same coordinates, so the
    // caller must have matched the sizes.
    const core::dimension2d<s32> size = target->getDimension();
    for (s32 y = 0; y < size.Height; ++y)
        for (s32 x = 0; x < size.Width; ++x)
            target->setPixel(u32(x), u32(y), source->getPixel(u32(x), u32(y)));
}

// The largest pixel block an image takes: its byte count must fit the u32
// size answers of the interface.
const u64 MaxImageBytes = 0x7FFFFFFFu;
} // namespace

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
    : Data(0), Size(size), Format(format), DeleteMemory(true), HintedData(false)
{
    initData();
}

// Adopts `data` or copies it. Either way the memory must hold packed rows, Width times the bytes
// per pixel each, because Pitch is computed and cannot be passed in.
CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
               bool deleteForeignMemory)
    : Data(0), Size(size), Format(format), DeleteMemory(deleteForeignMemory), HintedData(false)
{
    if (ownForeignMemory)
        Data = static_cast<u8*>(data);
    // Noted before initData, which may fill Data itself. It is also true when ownership was asked
    // for but `data` is null; the image then gets a fresh block with nothing copied in.
    const bool copy = !Data;
    initData();
    if (copy)
    {
        // A block the image allocated itself is always its own to free.
        DeleteMemory = true;
        if (data && Data)
            std::memcpy(Data, data, size_t(Pitch) * size_t(Size.Height));
    }
}

// Converts a whole picture to `format`. The size comes from the source, and copySameSize does the
// conversion.
CImage::CImage(ECOLOR_FORMAT format, IImage* source)
    : Data(0), Size(0, 0), Format(format), DeleteMemory(true), HintedData(false)
{
    if (!source)
    {
        // Still needed without a source: it sets the masks, the bit counts and Pitch, which the
        // initialiser list leaves out.
        initData();
        return;
    }
    Size = source->getDimension();
    initData();
    if (!Data)
        return;
    copySameSize(source, this);
}

// Cuts a rectangle out of `source` and keeps its format. The rectangle may reach beyond the
// source.
CImage::CImage(IImage* source, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
    : Data(0), Size(0, 0), Format(source ? source->getColorFormat() : ECF_UNKNOWN), DeleteMemory(true), HintedData(false)
{
    if (!source)
    {
        initData();
        return;
    }
    Size = size;
    initData();
    if (!Data)
        return;
    // What the source does not cover stays clear.
    std::memset(Data, 0, size_t(Pitch) * size_t(Size.Height));
    const core::rect<s32> sourceRect(pos.X, pos.Y, pos.X + size.Width, pos.Y + size.Height);
    Blit(BLITTER_TEXTURE, this, 0, 0, source, &sourceRect, 0);
}

CImage::~CImage()
{
    if (!DeleteMemory)
        return;
    // A block allocated by initData goes back through deleteHinted; an adopted one must have come
    // from new[].
    if (HintedData)
        irr::deleteHinted(Data);
    else
        delete[] Data;
}

// Gives 0 for formats this class cannot store. initData then computes 0 bytes and allocates
// nothing, and copyToScaling refuses such a target.
u32 CImage::getBitsPerPixelFromFormat(ECOLOR_FORMAT format)
{
    switch (format)
    {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        return 16;
    case ECF_R8G8B8:
        return 24;
    case ECF_A8R8G8B8:
        return 32;
    case ECF_A8:
        return 8;
    default:
        return 0;
    }
}

// The rows are indexed by the numeric value of the format, so their order must follow the enum:
// A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8, A8. Values from 5 up get empty masks; the unsigned cast puts
// negative ones there too.
void CImage::setBitMasks()
{
    static const u32 masks[5][4] = {
        {0x7C00, 0x03E0, 0x001F, 0x8000},
        {0xF800, 0x07E0, 0x001F, 0},
        {0xFF0000, 0xFF00, 0xFF, 0},
        {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {0, 0, 0, 0xFF},
    };
    const u32 f = u32(Format);
    RedMask = f < 5 ? masks[f][0] : 0;
    GreenMask = f < 5 ? masks[f][1] : 0;
    BlueMask = f < 5 ? masks[f][2] : 0;
    AlphaMask = f < 5 ? masks[f][3] : 0;
}

// Expects Size, Format and any adopted Data to be set. Rows are packed without padding: a 3 x 2
// R8G8B8 picture gets a Pitch of 9 and a block of 18 bytes. The product is formed in 64 bits, so
// large sides cannot wrap it to a small number that would pass the limit.
void CImage::initData()
{
    setBitMasks();
    BitsPerPixel = getBitsPerPixelFromFormat(Format);
    BytesPerPixel = BitsPerPixel / 8;

    // Negative or oversized pictures become empty ones.
    const u64 bytes = u64(Size.Width > 0 ? Size.Width : 0) * BytesPerPixel * u64(Size.Height > 0 ? Size.Height : 0);
    if (Size.Width < 0 || Size.Height < 0 || bytes > MaxImageBytes)
        Size = core::dimension2d<s32>(0, 0);
    Pitch = BytesPerPixel * u32(Size.Width);

    // `bytes` still holds the refused count after an oversized picture was emptied, so the test of
    // Size.Width is what stops the allocation. For a format without bits Size is kept while Data
    // stays null.
    if (!Data && bytes && Size.Width)
    {
        Data = new (MEMHINT_NONE) u8[size_t(Pitch) * size_t(Size.Height)];
        DeleteMemory = true;
        HintedData = true;
        if (!Data)
        {
            Size = core::dimension2d<s32>(0, 0);
            Pitch = 0;
        }
    }
}

// Answers 0, transparent black, outside the picture. Negative coordinates cast to u32 become huge
// and fail the same test, which getPixelBox relies on at the edges. R8G8B8 has no alpha and reads
// as opaque; A8 reads as black with its value as alpha.
SColor CImage::getPixel(u32 x, u32 y) const
{
    if (!Data || x >= u32(Size.Width) || y >= u32(Size.Height))
        return SColor(0);
    const u8* p = Data + size_t(y) * Pitch + size_t(x) * BytesPerPixel;
    switch (Format)
    {
    case ECF_A1R5G5B5:
        return SColor(A1R5G5B5toA8R8G8B8(u16(load(p, 2))));
    case ECF_R5G6B5:
        return SColor(R5G6B5toA8R8G8B8(u16(load(p, 2))));
    case ECF_R8G8B8:
        return SColor(0xFF000000u | (u32(p[0]) << 16) | (u32(p[1]) << 8) | p[2]);
    case ECF_A8R8G8B8:
        return SColor(load(p, 4));
    case ECF_A8:
        return SColor(u32(p[0]) << 24);
    default:
        return SColor(0);
    }
}

// Converts the colour to the stored format and ignores positions outside the picture. A8 keeps
// only the alpha of the colour.
void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
    if (!Data || x >= u32(Size.Width) || y >= u32(Size.Height))
        return;
    u8* p = Data + size_t(y) * Pitch + size_t(x) * BytesPerPixel;
    const u32 c = color.color;
    switch (Format)
    {
    case ECF_A1R5G5B5:
        store(p, 2, A8R8G8B8toA1R5G5B5(c));
        break;
    case ECF_R5G6B5:
        store(p, 2, argbTo565(c));
        break;
    case ECF_R8G8B8:
        store(p, 3, bytes3(R(c), G(c), B(c)));
        break;
    case ECF_A8R8G8B8:
        store(p, 4, c);
        break;
    case ECF_A8:
        p[0] = u8(A(c));
        break;
    default:
        break;
    }
}

// Converts the colour once and stores it over the block. Formats other than the three listed
// return with the pixels unchanged.
void CImage::fill(const SColor& color)
{
    if (!Data)
        return;
    u32 value, bytes;
    switch (Format)
    {
    case ECF_A1R5G5B5:
        value = A8R8G8B8toA1R5G5B5(color.color);
        bytes = 2;
        break;
    case ECF_R5G6B5:
        value = argbTo565(color.color);
        bytes = 2;
        break;
    case ECF_A8R8G8B8:
        value = color.color;
        bytes = 4;
        break;
    default:
        return;
    }
    // Pixel by pixel, so an odd pixel count ends exactly at the block's end.
    const size_t count = size_t(getImageDataSizeInPixels());
    // One run over all pixels is enough because the rows follow each other without padding.
    for (size_t i = 0; i < count; ++i)
        store(Data + i * bytes, bytes, value);
}

// The rectangle serves both as the area and, through its upper left corner, as the position. An
// opaque colour is written directly; any other alpha takes the blending blitter.
void CImage::drawRectangle(const core::rect<s32>& rect, const SColor& color)
{
    Blit(color.getAlpha() == 0xFF ? BLITTER_COLOR : BLITTER_COLOR_ALPHA, this, 0, &rect.UpperLeftCorner, 0, &rect,
         color.color);
}

// The result of Blit is ignored and, unlike in copySameSize, there is no pixel-by-pixel fallback.
void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
    Blit(BLITTER_TEXTURE, target, 0, &pos, this, 0, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                    const core::rect<s32>* clipRect)
{
    Blit(BLITTER_TEXTURE, target, clipRect, &pos, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                             const SColor& color, const core::rect<s32>* clipRect)
{
    // Opaque white would leave the source colours as they are, so the blend without a colour
    // factor is used for it.
    Blit(color.color == 0xFFFFFFFF ? BLITTER_TEXTURE_ALPHA_BLEND : BLITTER_TEXTURE_ALPHA_COLOR_BLEND, target,
         clipRect, &pos, this, &sourceRect, color.color);
}

// Writes the picture into raw memory of the given size and format. A pitch of 0 means packed rows;
// otherwise it is the distance in bytes between target rows, and the target must hold `height` of
// them.
void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
    if (!target || width <= 0 || height <= 0 || !Data)
        return;
    const u32 targetBytes = getBitsPerPixelFromFormat(format) / 8;
    if (!targetBytes)
        return;
    const size_t rowBytes = size_t(width) * targetBytes;
    if (!pitch)
        pitch = u32(rowBytes);
    u8* out = static_cast<u8*>(target);

    if (format == Format && width == Size.Width && height == Size.Height)
    {
        // With equal pitches both blocks have the same layout and can be copied in one piece.
        if (pitch == Pitch)
        {
            std::memcpy(out, Data, size_t(Pitch) * size_t(height));
            return;
        }
        // A target row shorter than a picture row gets what fits.
        const size_t copy = rowBytes < pitch ? rowBytes : pitch;
        for (s32 y = 0; y < height; ++y, out += pitch)
        {
            std::memcpy(out, Data + size_t(y) * Pitch, copy);
            // Clears the rest of each target row: 10 pixels of R5G6B5 in a pitch of 32 copy 20
            // bytes and clear 12. `copy` is at most `pitch`, so the difference cannot go below
            // zero.
            std::memset(out + copy, 0, pitch - copy);
        }
        return;
    }

    // Nearest neighbour. Float steps may reach the far edge; the source
    // position is clamped to the last row and column.
    const f32 sx = f32(Size.Width) / f32(width);
    // The steps are source pixels per target pixel. Going from 4 rows to 3 gives 1.33, and the
    // positions 0, 1.33 and 2.67 pick rows 0, 1 and 2.
    const f32 sy = f32(Size.Height) / f32(height);
    f32 sourceY = 0.0f;
    for (s32 y = 0; y < height; ++y, sourceY += sy, out += pitch)
    {
        s32 row = s32(sourceY);
        if (row >= Size.Height)
            row = Size.Height - 1;
        const u8* sourceRow = Data + size_t(row) * Pitch;
        f32 sourceX = 0.0f;
        for (s32 x = 0; x < width; ++x, sourceX += sx)
        {
            s32 column = s32(sourceX);
            if (column >= Size.Width)
                column = Size.Width - 1;
            const u8* src = sourceRow + size_t(column) * BytesPerPixel;
            u8* dst = out + size_t(x) * targetBytes;
            // The plain copy also serves A8, which convert_viaFormat does not handle. Where that
            // has no converter for a pair, the target pixel keeps its old value.
            if (format == Format)
                std::memcpy(dst, src, targetBytes);
            else
                CColorConverter::convert_viaFormat(src, Format, 1, dst, format);
        }
    }
}

void CImage::copyToScaling(IImage* target)
{
    if (!target)
        return;
    const core::dimension2d<s32>& targetSize = target->getDimension();
    // Equal sizes take the blitter path, which falls back to getPixel and setPixel for format
    // pairs without a blitter.
    if (targetSize == Size)
    {
        copySameSize(this, target);
        return;
    }
    // The pitch of 0 treats the target's rows as packed, so its block must have no padding between
    // them.
    copyToScaling(target->lock(), targetSize.Width, targetSize.Height, target->getColorFormat(), 0);
    target->unlock();
}

// Sums a box of fx x fy pixels for each channel, scales the sums down by a shift and adds `bias`.
// Parts of the box outside the picture count as transparent black.
SColor CImage::getPixelBox(s32 x, s32 y, s32 fx, s32 fy, s32 bias) const
{
    u64 a = 0, r = 0, g = 0, b = 0;
    for (s32 dy = 0; dy < fy; ++dy)
        for (s32 dx = 0; dx < fx; ++dx)
        {
            const u32 c = getPixel(u32(x + dx), u32(y + dy)).color;
            a += A(c);
            r += R(c);
            g += G(c);
            b += B(c);
        }
    u32 shift = 0;
    // Finds the largest power of two not above the pixel count: a 2 x 2 box gives a shift of 2,
    // which divides by 4.
    for (u64 n = u64(fx) * u64(fy); n > 1 && shift < 31; n >>= 1)
        ++shift;
    auto channel = [shift, bias](u64 sum) {
        // The bias is added after the shift, in signed arithmetic, so a negative one can darken.
        // Clamping to 0..255 keeps a channel from spilling into its neighbour when the four are
        // packed: 4 with a bias of -10 becomes 0.
        s64 v = s64(sum >> shift) + bias;
        return u32(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return SColor((channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b));
}

// Scales by giving each target pixel the box of source pixels that starts at its scaled position.
// Writing through setPixel lets the target have another format.
void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
    if (!target)
        return;
    const core::dimension2d<s32> targetSize = target->getDimension();
    if (targetSize.Width <= 0 || targetSize.Height <= 0)
        return;
    const f32 sx = f32(Size.Width) / f32(targetSize.Width);
    const f32 sy = f32(Size.Height) / f32(targetSize.Height);
    // Rounding up leaves no source pixel out between boxes, though they may overlap: from 5
    // columns to 2 the step is 2.5 and the box 3 wide, covering columns 0 to 2 and 2 to 4. When
    // enlarging, the box is a single pixel.
    const s32 fx = s32(std::ceil(sx));
    const s32 fy = s32(std::ceil(sy));

    target->lock();
    f32 sourceY = 0.0f;
    for (s32 y = 0; y < targetSize.Height; ++y, sourceY += sy)
    {
        f32 sourceX = 0.0f;
        for (s32 x = 0; x < targetSize.Width; ++x, sourceX += sx)
            target->setPixel(u32(x), u32(y), getPixelBox(s32(std::floor(sourceX)), s32(std::floor(sourceY)), fx, fy, bias));
    }
    target->unlock();
}

// Clips the line to the picture first, then draws it with both ends included. Formats other than
// the two tested are ignored.
void CImage::drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color)
{
    if (!Data || (Format != ECF_A1R5G5B5 && Format != ECF_A8R8G8B8) || Size.Width <= 0 || Size.Height <= 0)
        return;
    // Needs the size test above: an empty picture would have a last column or row of -1.
    const s64 xMax = Size.Width - 1, yMax = Size.Height - 1;
    s64 x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;

    // Region-code clipping: move the outside end onto the edge it crosses.
    auto code = [&](s64 x, s64 y) {
        // One bit per side: 1 left, 2 right, 4 above, 8 below. Zero means inside.
        return (x < 0 ? 1 : 0) | (x > xMax ? 2 : 0) | (y < 0 ? 4 : 0) | (y > yMax ? 8 : 0);
    };
    bool accepted = false;
    for (int pass = 0; pass < 16; ++pass)
    {
        const int c0 = code(x0, y0), c1 = code(x1, y1);
        if (!(c0 | c1))
        {
            accepted = true;
            break;
        }
        // A shared bit means both ends lie beyond the same side, so nothing is visible. Past this
        // test the divisors below cannot be zero, because the other end is not beyond the side
        // being clipped.
        if (c0 & c1)
            break;
        // Each pass moves one outside end. In a 10 x 10 picture the line (0,5) to (20,15) has code
        // 10 at its far end; the lower side is handled first, giving x = 20 * 4 / 10 = 8 and y =
        // 9, which is inside.
        const int c = c0 ? c0 : c1;
        s64 x, y;
        if (c & 8)
        {
            x = x0 + (x1 - x0) * (yMax - y0) / (y1 - y0);
            y = yMax;
        }
        else if (c & 4)
        {
            x = x0 + (x1 - x0) * (0 - y0) / (y1 - y0);
            y = 0;
        }
        else if (c & 2)
        {
            y = y0 + (y1 - y0) * (xMax - x0) / (x1 - x0);
            x = xMax;
        }
        else
        {
            y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0);
            x = 0;
        }
        if (c == c0)
        {
            x0 = x;
            y0 = y;
        }
        else
        {
            x1 = x;
            y1 = y;
        }
    }
    if (!accepted)
        return;

    const u32 argb = color.color;
    // Taken from the full colour, since the 16-bit form keeps a single alpha bit and could not
    // give a blend weight.
    const u32 alpha = A(argb);
    const bool wide = Format == ECF_A8R8G8B8;
    const u32 bytes = wide ? 4 : 2;
    const u32 value = wide ? argb : A8R8G8B8toA1R5G5B5(argb);
    // Makes no bounds check; it depends on both ends having been clipped into the picture.
    auto plot = [&](s64 x, s64 y) {
        u8* p = Data + size_t(y) * Pitch + size_t(x) * bytes;
        if (alpha == 0xFF)
            store(p, bytes, value);
        else if (wide)
            store(p, 4, blend32(load(p, 4), value, extendAlpha(alpha)));
        else
            store(p, 2, blend16(load(p, 2), value, extendAlpha(alpha) >> 3));
    };

    // Bresenham along the longer axis.
    const s64 dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const s64 dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const s64 stepX = x1 > x0 ? 1 : -1;
    const s64 stepY = y1 > y0 ? 1 : -1;
    const bool alongX = dx >= dy;
    const s64 major = alongX ? dx : dy, minor = alongX ? dy : dx;
    s64 error = 2 * minor - major;
    // Running up to and including `major` draws the last point, and a line of length zero still
    // sets one pixel.
    for (s64 i = 0, x = x0, y = y0; i <= major; ++i)
    {
        plot(x, y);
        if (error > 0)
        {
            if (alongX)
                y += stepY;
            else
                x += stepX;
            error -= 2 * major;
        }
        error += 2 * minor;
        if (alongX)
            x += stepX;
        else
            y += stepY;
    }
}

} // namespace video
} // namespace irr
