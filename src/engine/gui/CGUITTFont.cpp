/*
 * Renders TrueType text through FreeType, one texture per glyph. A face wraps the opened font and
 * can be shared by fonts of different sizes; attaching it to a font creates an empty plain glyph
 * and an empty border glyph for each index. Looking up a character renders its glyphs on first
 * use, so measuring text can create textures just as drawing does. Measuring, hit testing and
 * drawing all move by the same advance, which keeps them in step. A font needs a driver and an
 * attached face before it can do anything.
 */
#include "CGUITTFont.h"

#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "utf8.h"

#include FT_BITMAP_H

#include <cstdio>

namespace irr
{
namespace gui
{

namespace
{
//! FreeType's face flag of fonts with vertical metrics.
const FT_Long FaceFlagVertical = FT_FACE_FLAG_VERTICAL;

} // namespace

// Faces ---------------------------------------------------------------------

FT_Library CGUITTFace::library = 0;

CGUITTFace::CGUITTFace() : FreeTypeFace(0), File(0) {}

CGUITTFace::~CGUITTFace()
{
    // The face is closed before the file is dropped, because a face opened from memory still reads
    // the file's buffer.
    if (FreeTypeFace)
        FT_Done_Face(FreeTypeFace);
    if (File)
        File->drop();
}

bool CGUITTFace::initLibrary()
{
    // The library handle is static and shared by all faces, so FreeType is started once. After a
    // failure the handle is null again and the next load retries.
    if (!library && FT_Init_FreeType(&library) != 0)
    {
        library = 0;
        return false;
    }
    return true;
}

bool CGUITTFace::load(const c8* filename)
{
    // A face object opens one font in its life; a second load is refused instead of replacing the
    // face that fonts may be using.
    if (!filename || FreeTypeFace || !initLibrary())
        return false;
    // Index 0 picks the first face in the file.
    if (FT_New_Face(library, filename, 0, &FreeTypeFace) != 0)
    {
        // A null pointer tells the destructor that there is nothing to close and lets load be
        // called again.
        FreeTypeFace = 0;
        return false;
    }
    return true;
}

bool CGUITTFace::load(io::IReadFile* file)
{
    if (!file || FreeTypeFace || !initLibrary())
        return false;
    const void* buffer = file->getBuffer();
    if (!buffer || file->getSize() <= 0)
        return false;
    if (FT_New_Memory_Face(library, static_cast<const FT_Byte*>(buffer), (FT_Long)file->getSize(), 0,
                           &FreeTypeFace) != 0)
    {
        FreeTypeFace = 0;
        return false;
    }
    // FreeType reads the file's memory as long as the face is open.
    File = file;
    File->grab();
    return true;
}

// Glyphs --------------------------------------------------------------------

u32 powerOfTwoAbove(u32 n)
{
    // Strictly above: 7 gives 8, but 8 gives 16, and 0 gives 1. The cap on p stops the shift from
    // overflowing to 0 and looping forever.
    u32 p = 1;
    while (p <= n && p < 0x80000000u)
        p <<= 1;
    return p;
}

void copyCoverage(const FT_Bitmap& bitmap, u8* coverage)
{
    const u32 width = bitmap.width;
    const u32 rows = bitmap.rows;
    // A negative pitch means that the rows are stored bottom up. With 10 rows and a pitch of -16,
    // the top row is read at 9 * 16 = 144. The copy is top down and tightly packed, so padding
    // bytes at the row ends are left out.
    const u32 stride = bitmap.pitch < 0 ? (u32)-bitmap.pitch : (u32)bitmap.pitch;
    for (u32 r = 0; r < rows; ++r)
    {
        const u8* src = bitmap.buffer + (size_t)(bitmap.pitch < 0 ? rows - 1 - r : r) * stride;
        for (u32 x = 0; x < width; ++x)
            coverage[(size_t)r * width + x] = src[x];
    }
}

CGUITTGlyph::CGUITTGlyph()
    : Cached(false), Size(0), Top(0), Left(0), BitmapWidth(0), BitmapRows(0), TextureWidth(0), TextureHeight(0),
      Top16(0), Left16(0), BitmapWidth16(0), BitmapRows16(0), TextureWidth16(0), TextureHeight16(0), Texture(0),
      Texture16(0), Coverage(0), BorderStrength(0), BorderColor(0)
{
}

CGUITTGlyph::~CGUITTGlyph()
{
    irr::deleteHinted(Coverage);
    if (Texture)
        Texture->drop();
    if (Texture16)
        Texture16->drop();
}

// Renders one glyph at its own size and keeps the result as coverage bytes and as a texture. The
// returns before the bitmap is ready leave Cached false, so the next lookup tries again.
void CGUITTGlyph::cache(u32 idx, FT_Face face, video::IVideoDriver* driver, bool bordered)
{
    if (!face || !driver)
        return;
    // The size is set on each call because the face is shared and another font may have left a
    // different size on it. A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, Size);
    if (FT_Load_Glyph(face, idx, ETTLF_OUTLINE) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    if (bordered)
    {
        // The slot must own its bitmap before FreeType may change it in place. The strength is in
        // 1/64 pixel, so 64 thickens by one pixel.
        FT_GlyphSlot_Own_Bitmap(slot);
        FT_Bitmap_Embolden(CGUITTFace::library, &slot->bitmap, BorderStrength, BorderStrength);
    }

    const FT_Bitmap& bitmap = slot->bitmap;
    const u32 width = bitmap.width;
    const u32 rows = bitmap.rows;
    irr::deleteHinted(Coverage);
    // A blank glyph, such as a space, gets no buffer and a bitmap size of 0, and getAdvance then
    // falls back to a width based on the font size.
    Coverage = (width && rows) ? new (MEMHINT_NONE) u8[(size_t)width * rows] : 0;
    if (Coverage)
        copyCoverage(bitmap, Coverage);
    Top = slot->bitmap_top;
    Left = slot->bitmap_left;
    BitmapWidth = Coverage ? (s32)width : 0;
    BitmapRows = Coverage ? (s32)rows : 0;

    // Texture sides strictly above the bitmap: the drawing's source
    // rectangles leave out the last row and column.
    u32 side = powerOfTwoAbove(width);
    if (powerOfTwoAbove(rows) > side)
        side = powerOfTwoAbove(rows);
    TextureWidth = TextureHeight = (s32)side;

    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(side, side));
    if (image)
    {
        const bool d3d8 = driver->getDriverType() == video::EDT_DIRECT3D8;
        // Pixels without coverage are not written below, so the image has to start fully
        // transparent.
        image->fill(video::SColor(0));
        for (u32 r = 0; r < (u32)BitmapRows; ++r)
            for (u32 x = 0; x < (u32)BitmapWidth; ++x)
            {
                const u32 c = Coverage[(size_t)r * width + x];
                // Coverage goes into alpha over white, so the draw colour tints the glyph. For
                // Direct3D 8 the colour channels carry the coverage too.
                if (c)
                    image->setPixel(x, r, d3d8 ? video::SColor(c, c, c, c) : video::SColor(c, 255, 255, 255));
            }
        c8 name[32];
        std::snprintf(name, sizeof(name), "TTFontGlyph%u", idx);

        // The driver's texture format flags are global. They are saved, forced to 32 bit so that
        // the 8-bit alpha survives, and put back afterwards so that other textures keep the format
        // chosen for them.
        const bool always16 = driver->getTextureCreationFlag(video::ETCF_ALWAYS_16_BIT);
        const bool always32 = driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT);
        driver->setTextureCreationFlag(video::ETCF_ALWAYS_16_BIT, false);
        driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
        video::ITexture* texture = driver->addTexture(name, image);
        if (texture)
        {
            // The glyph's reference is the only one that lasts.
            texture->grab();
            driver->removeTexture(texture);
        }
        if (Texture)
            Texture->drop();
        Texture = texture;
        image->drop();
        driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, always32);
        driver->setTextureCreationFlag(video::ETCF_ALWAYS_16_BIT, always16);
    }
    // Whether or not the driver made a texture, the glyph is not rendered again.
    Cached = true;
}

// Fonts ---------------------------------------------------------------------

CGUITTFont::CGUITTFont(video::IVideoDriver* driver)
    : Driver(driver), Face(0), AntiAlias(false), Transparency(false), Tracking(0), Size(0), BorderStrength(0)
{
    if (Driver)
        Driver->grab();
}

CGUITTFont::~CGUITTFont()
{
    clearGlyphs();
    if (Face)
        Face->drop();
    if (Driver)
        Driver->drop();
}

void CGUITTFont::clearGlyphs()
{
    // Entries are set to null after the drop because the arrays keep their length, and a second
    // call, from attach or the destructor, must not drop them again.
    for (u32 i = 0; i < Glyphs.size(); ++i)
    {
        if (Glyphs[i])
            Glyphs[i]->drop();
        Glyphs[i] = 0;
    }
    for (u32 i = 0; i < BorderGlyphs.size(); ++i)
    {
        if (BorderGlyphs[i])
            BorderGlyphs[i]->drop();
        BorderGlyphs[i] = 0;
    }
}

// Binds the font to a face and a size. It discards every rendered glyph, and nothing is rendered
// until a character is looked up.
bool CGUITTFont::attach(CGUITTFace* face, u32 size, u32 border, video::SColor borderColor)
{
    if (!Driver || !face || !face->FreeTypeFace)
        return false;
    // The new face is grabbed first, so attaching the face already in use, perhaps at another
    // size, does not destroy it.
    face->grab();
    if (Face)
        Face->drop();
    Face = face;

    // The old glyphs must be dropped before the arrays are resized, while their pointers are still
    // reachable.
    clearGlyphs();
    const u32 count = face->FreeTypeFace->num_glyphs > 0 ? (u32)face->FreeTypeFace->num_glyphs : 0;
    Glyphs.set_used(count);
    BorderGlyphs.set_used(count);
    for (u32 i = 0; i < count; ++i)
    {
        Glyphs[i] = new (MEMHINT_NONE) CGUITTGlyph();
        Glyphs[i]->Size = size;
        BorderGlyphs[i] = new (MEMHINT_NONE) CGUITTGlyph();
        BorderGlyphs[i]->Size = size;
        BorderGlyphs[i]->BorderStrength = border;
        // The strength here is used as given, in 1/64 pixel; setBorder is the one that scales by
        // the font size.
        BorderGlyphs[i]->BorderColor = borderColor;
    }
    Size = size;
    BorderStrength = border;
    return true;
}

// Returns FreeType's glyph index, or 0 when the font has no glyph for the code. Index 0 is
// FreeType's missing glyph, so the tables leave it out and index n lives at n - 1. The method is
// const but still fills the glyph it finds.
u32 CGUITTFont::getGlyphByValue(u32 c) const
{
    if (!Face || !Face->FreeTypeFace)
        return 0;
    const u32 idx = FT_Get_Char_Index(Face->FreeTypeFace, c);
    // An index past the tables, or a destroyed entry, is no glyph.
    if (idx == 0 || idx > Glyphs.size() || !Glyphs[idx - 1] || !BorderGlyphs[idx - 1])
        return 0;
    CGUITTGlyph* plain = Glyphs[idx - 1];
    if (!plain->Cached)
        plain->cache(idx, Face->FreeTypeFace, Driver, false);
    CGUITTGlyph* bordered = BorderGlyphs[idx - 1];
    // The border version is rendered only if a border is wanted, which saves a second texture per
    // character.
    if (bordered->BorderStrength && !bordered->Cached)
        bordered->cache(idx, Face->FreeTypeFace, Driver, true);
    return idx;
}

u32 CGUITTFont::getGlyphByChar(wchar_t c) const
{
    return getGlyphByValue((u32)c);
}

const CGUITTGlyph* CGUITTFont::getGlyph(u32 index) const
{
    return (index > 0 && index <= Glyphs.size()) ? Glyphs[index - 1] : 0;
}

const CGUITTGlyph* CGUITTFont::getBorderGlyph(u32 index) const
{
    return (index > 0 && index <= BorderGlyphs.size()) ? BorderGlyphs[index - 1] : 0;
}

// The advance is the right edge of the inked bitmap plus the tracking, not FreeType's own advance.
// With Left 1, a bitmap 9 wide and tracking 1, the pen moves 11.
s32 CGUITTFont::getAdvance(u32 code) const
{
    const u32 idx = getGlyphByValue(code);
    if (idx)
    {
        const CGUITTGlyph* g = Glyphs[idx - 1];
        if (g->Left + g->BitmapWidth > 0)
            return g->Left + g->BitmapWidth + Tracking;
    }
    // Codes without ink use the font size: at size 16 a space moves 8, a code from 0x2000 up moves
    // 16, and control codes below 0x20 move nothing and get no tracking.
    if (code >= 0x2000)
        return (s32)Size + Tracking;
    if (code > 0x1F)
        return (s32)(Size / 2) + Tracking;
    return 0;
}

template <class Codes>
core::dimension2d<s32> CGUITTFont::dimension(Codes codes) const
{
    if (!usable())
        return core::dimension2d<s32>(0, 0);
    s32 width = 0;
    while (codes.more())
        width += getAdvance(codes.next());
    // The height is the nominal size whatever the characters are; getHeight gives the tallest
    // bitmap instead.
    return core::dimension2d<s32>(width, (s32)Size);
}

core::dimension2d<s32> CGUITTFont::getDimension(const wchar_t* text) const
{
    return dimension(WideCodes{text ? text : L""});
}

core::dimension2d<s32> CGUITTFont::getDimension(const c8* text) const
{
    return dimension(UTF8Codes{text ? text : ""});
}

template <class Codes>
s32 CGUITTFont::height(Codes codes) const
{
    if (!usable())
        return 0;
    s32 tallest = 0;
    while (codes.more())
    {
        const u32 code = codes.next();
        const u32 idx = getGlyphByValue(code);
        s32 h = 0;
        // This counts bitmap rows only, not how far the glyph reaches above or below the baseline.
        // Characters without a glyph count as the full size, control codes as 0.
        if (idx)
            h = Glyphs[idx - 1]->BitmapRows;
        else if (code > 0x1F)
            h = (s32)Size;
        if (h > tallest)
            tallest = h;
    }
    return tallest;
}

s32 CGUITTFont::getHeight(const c8* text) const { return height(UTF8Codes{text ? text : ""}); }
s32 CGUITTFont::getHeight(const wchar_t* text) const { return height(WideCodes{text ? text : L""}); }

template <class Codes>
s32 CGUITTFont::characterFromPos(Codes codes, s32 pixelX) const
{
    if (!usable())
        return -1;
    // Passing getAdvance makes the hit test use the same widths as the drawing.
    return characterAtPixel(codes, pixelX, [this](u32 code) { return getAdvance(code); });
}

s32 CGUITTFont::getCharacterFromPos(const wchar_t* text, s32 pixelX) const
{
    return characterFromPos(WideCodes{text ? text : L""}, pixelX);
}

s32 CGUITTFont::getCharacterFromPos(const c8* text, s32 pixelX) const
{
    return characterFromPos(UTF8Codes{text ? text : ""}, pixelX);
}

// Kerning is ignored in this font; extra space between characters is set with setTracking.
void CGUITTFont::setKerningWidth(s32) {}
void CGUITTFont::setKerningHeight(s32) {}
s32 CGUITTFont::getKerningWidth(const wchar_t*, const wchar_t*) const { return 0; }
s32 CGUITTFont::getKerningHeight() const { return 0; }

void CGUITTFont::setBorder(u32 border, video::SColor color)
{
    if (!Face)
        return;
    // The strength grows with the font size: a border of 2 at size 32 gives 64, which is one
    // pixel.
    BorderStrength = border * Size;
    for (u32 i = 0; i < BorderGlyphs.size(); ++i)
        if (BorderGlyphs[i])
        {
            BorderGlyphs[i]->BorderStrength = BorderStrength;
            BorderGlyphs[i]->BorderColor = color;
        }
}

// Negative tracking becomes 0, so characters cannot be pulled together.
void CGUITTFont::setTracking(s32 tracking) { Tracking = tracking < 0 ? 0 : tracking; }
s32 CGUITTFont::getTracking() const { return Tracking; }
void CGUITTFont::setTransparency(bool flag) { Transparency = flag; }
bool CGUITTFont::getTransparency() const { return Transparency; }
void CGUITTFont::setAntiAlias(bool flag) { AntiAlias = flag; }
bool CGUITTFont::getAntiAlias() const { return AntiAlias; }

f32 CGUITTFont::getVertBearingFactor() const
{
    if (!Face || !Face->FreeTypeFace)
        return 0.0f;
    FT_Face face = Face->FreeTypeFace;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 0x61), ETTLF_OUTLINE) != 0)
        return 0.0f;
    // Faces with vertical metrics get a fixed factor; for the others it is worked out from the
    // bearings of code 0x61.
    if (face->face_flags & FaceFlagVertical)
        return 0.7f;
    const f32 bx = (f32)face->glyph->metrics.vertBearingX;
    const f32 by = (f32)face->glyph->metrics.vertBearingY;
    // Equal bearings would divide by zero below. With by 30 and bx -10 the result is 1 - 15 / 40 =
    // 0.625.
    if (by == bx)
        return 1.0f;
    return 1.0f + (-0.5f * by) / (by - bx);
}

void CGUITTFont::drawGlyph(const CGUITTGlyph* glyph, core::position2d<s32> pen, const core::rect<s32>* clip,
                           video::SColor color)
{
    if (!Driver || !glyph)
        return;
    // Without transparency the colour's alpha is ignored and the text is drawn opaque; the glyph's
    // own alpha still shapes its edges.
    if (!Transparency)
        color.setAlpha(255);
    // The baseline lies Size below the pen, and Top is the bitmap's height above it: at size 16
    // with Top 12 the bitmap starts 4 pixels below the pen.
    if (glyph->Texture16)
        Driver->draw2DImage(glyph->Texture16,
                            core::position2d<s32>(pen.X + glyph->Left16, pen.Y + (s32)Size - glyph->Top16),
                            core::rect<s32>(0, 0, glyph->TextureWidth16 - 1, glyph->TextureHeight16 - 1), clip,
                            color, true);
    else if (glyph->Texture)
        Driver->draw2DImage(glyph->Texture,
                            core::position2d<s32>(pen.X + glyph->Left, pen.Y + (s32)Size - glyph->Top),
                            core::rect<s32>(0, 0, glyph->TextureWidth - 1, glyph->TextureHeight - 1), clip, color,
                            true);
}

void CGUITTFont::drawCoverage(const CGUITTGlyph* glyph, core::position2d<s32> pen, const core::rect<s32>* clip,
                              video::SColor color)
{
    if (!glyph || !glyph->Coverage)
        return;
    // Unlike drawGlyph, this draws each covered pixel as a rectangle of one by one, so its cost
    // grows with the ink area. The caller must have checked the driver.
    const u32 a = Transparency ? color.getAlpha() : 255;
    for (s32 y = 0; y < glyph->BitmapRows; ++y)
        for (s32 x = 0; x < glyph->BitmapWidth; ++x)
        {
            const core::position2d<s32> point(pen.X + glyph->Left + x, pen.Y + (s32)Size - glyph->Top + y);
            const u32 c = glyph->Coverage[(size_t)y * glyph->BitmapWidth + x];
            // Clipping is decided per pixel here, which is why the rectangle call below passes no
            // clip.
            if (c == 0 || (clip && !clip->isPointInside(point)))
                continue;
            // The two alphas are multiplied: a colour alpha of 128 with coverage 128 gives 64.
            Driver->draw2DRectangle(video::SColor(a * c / 255, color.getRed(), color.getGreen(), color.getBlue()),
                                    core::rect<s32>(point.X, point.Y, point.X + 1, point.Y + 1), 0);
        }
}

void CGUITTFont::drawGlyphInTexture(const CGUITTGlyph* glyph, video::ITexture* target, core::position2d<s32> pen,
                                    const core::rect<s32>* clip, video::SColor color)
{
    // The target is only tested, not selected. The caller must already have made it the render
    // target.
    if (target)
        drawGlyph(glyph, pen, clip, color);
}

template <class Codes>
void CGUITTFont::drawText(Codes codes, const core::rect<s32>& position, video::SColor color, bool hcenter,
                          bool vcenter, const core::rect<s32>* clip, video::ITexture* target)
{
    if (!Driver || !usable())
        return;
    // The code reader is passed and copied by value, so measuring and both passes each start at
    // the beginning of the text.
    const core::dimension2d<s32> dim = dimension(codes);
    core::position2d<s32> start = position.UpperLeftCorner;
    // A text 150 wide in a rectangle of 200 starts 25 pixels in. A text wider than the rectangle
    // gives a negative offset and sticks out on both sides.
    if (hcenter)
        start.X += (s32)((f32)(position.getWidth() - dim.Width) * 0.5f);
    if (vcenter)
        start.Y += (s32)((f32)(position.getHeight() - dim.Height) * 0.5f);
    // Pixel-by-pixel drawing is kept for the software driver with anti-aliasing on, and is not
    // used when drawing into a texture.
    const bool coverage = !target && AntiAlias && Driver->getDriverType() == video::EDT_SOFTWARE;

    // The borders of the whole text are drawn before any letter, so that a border cannot cover the
    // letter next to it.
    if (BorderStrength)
    {
        core::position2d<s32> pen = start;
        for (Codes c = codes; c.more();)
        {
            const u32 code = c.next();
            if (const u32 idx = getGlyphByValue(code))
            {
                const CGUITTGlyph* g = Glyphs[idx - 1];
                const CGUITTGlyph* b = BorderGlyphs[idx - 1];
                // The border bitmap is larger but has the same Left and Top, so it is moved back
                // by half the difference to centre it: 20 against 16 wide shifts it 2 to the left.
                const core::position2d<s32> at(pen.X - (b->BitmapWidth - g->BitmapWidth) / 2,
                                               pen.Y - (b->BitmapRows - g->BitmapRows) / 2);
                if (target)
                    drawGlyphInTexture(b, target, at, 0, b->BorderColor);
                else if (coverage)
                    drawCoverage(g, at, clip, b->BorderColor);
                else
                    drawGlyph(b, at, clip, b->BorderColor);
            }
            // The pen moves by the plain glyph's advance, as in the second pass, so that borders
            // and letters line up.
            pen.X += getAdvance(code);
        }
    }

    core::position2d<s32> pen = start;
    for (Codes c = codes; c.more();)
    {
        const u32 code = c.next();
        if (const u32 idx = getGlyphByValue(code))
        {
            const CGUITTGlyph* g = Glyphs[idx - 1];
            if (target)
                drawGlyphInTexture(g, target, pen, 0, color);
            else if (coverage)
                drawCoverage(g, pen, clip, color);
            else
                drawGlyph(g, pen, clip, color);
        }
        pen.X += getAdvance(code);
    }
}

void CGUITTFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                      bool vcenter, const core::rect<s32>* clip)
{
    drawText(WideCodes{text ? text : L""}, position, color, hcenter, vcenter, clip, 0);
}

void CGUITTFont::draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                      bool vcenter, const core::rect<s32>* clip)
{
    drawText(UTF8Codes{text ? text : ""}, position, color, hcenter, vcenter, clip, 0);
}

// Drawing into a texture is one render-target session: the target is
// cleared once, then both passes draw into it. (A target drawn into itself
// would mirror its earlier content at each glyph, so it is not kept.)
void CGUITTFont::drawInTexture(const wchar_t* text, video::ITexture* target, core::rect<s32> position,
                               video::SColor color, bool hcenter, bool vcenter)
{
    if (!Driver || !target || !usable())
        return;
    Driver->setRenderTarget(target, true, true, video::SColor(0));
    drawText(WideCodes{text ? text : L""}, position, color, hcenter, vcenter, 0, target);
    // Target 0 ends the session; without it, later drawing would still go into the texture.
    Driver->setRenderTarget(0, true, true, video::SColor(0));
}

void CGUITTFont::drawInTexture(const c8* text, video::ITexture* target, core::rect<s32> position,
                               video::SColor color, bool hcenter, bool vcenter)
{
    if (!Driver || !target || !usable())
        return;
    // The checks above come before this call, so a font that cannot draw leaves the texture's
    // content untouched. An empty text still clears it.
    Driver->setRenderTarget(target, true, true, video::SColor(0));
    drawText(UTF8Codes{text ? text : ""}, position, color, hcenter, vcenter, 0, target);
    Driver->setRenderTarget(0, true, true, video::SColor(0));
}

} // namespace gui
} // namespace irr
