/*
 * Draws text from a bitmap font: one image holding a grid of character cells, each trimmed to the
 * columns that contain ink. Loading turns the image into a white texture whose alpha is the
 * brightness, then records a sprite and an ink width per character code. Measuring, drawing and
 * finding a character at a pixel all take their widths from getAdvance, so their results agree. A
 * load must succeed before anything is drawn; until then the sprite bank is null and draw returns
 * at once. Wide and UTF-8 text share the same templates and differ only in the reader that yields
 * the codes.
 */
#include "CGUIFont.h"

#include "CGUISpriteBank.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "utf8.h"

namespace irr
{
namespace gui
{

namespace
{
// The integer mean of the three channels, so a nearly black pixel counts as empty: (1 + 1 + 0) / 3
// is 0.
u32 brightness(video::SColor c)
{
    return (c.getRed() + c.getGreen() + c.getBlue()) / 3;
}
} // namespace

// Environment is kept without a reference of its own, while the driver is grabbed and dropped
// again in the destructor. Both may be null; load then fails for want of a driver.
CGUIFont::CGUIFont(IGUIEnvironment* environment, const c8* filename)
    : Environment(environment), Driver(environment ? environment->getVideoDriver() : 0), SpriteBank(0),
      Texture(0), Name(filename ? filename : ""), CellWidth(0), CellHeight(0), KerningWidth(0), KerningHeight(0)
{
    if (Driver)
        Driver->grab();
    for (u32 i = 0; i < fontlayout::CodeCount; ++i)
    {
        // -1 marks a code without a sprite, since 0 is a valid sprite index.
        Sprites[i] = -1;
        InkWidths[i] = 0;
    }
}

CGUIFont::~CGUIFont()
{
    if (SpriteBank)
        SpriteBank->drop();
    if (Texture)
        Texture->drop();
    if (Driver)
        Driver->drop();
}

bool CGUIFont::load(const c8* filename)
{
    if (!Driver || !filename)
        return false;
    io::IFileSystem* fs = Environment ? Environment->getFileSystem() : 0;
    // Without a file system the driver opens the path itself.
    if (!fs)
        return loadImage(Driver->createImageFromFile(filename), filename);
    io::IReadFile* file = fs->createAndOpenFile(filename);
    if (!file)
        return false;
    const bool ok = load(file);
    file->drop();
    return ok;
}

bool CGUIFont::load(io::IReadFile* file)
{
    if (!Driver || !file)
        return false;
    return loadImage(Driver->createImageFromFile(file), file->getFileName());
}

// Takes over the caller's reference to image: every return past the null check drops it, so
// callers must not.
bool CGUIFont::loadImage(video::IImage* image, const c8* name)
{
    if (!image)
        return false;
    const core::dimension2d<s32> size = image->getDimension();
    const s32 cellW = size.Width / (s32)fontlayout::Columns;
    const s32 cellH = size.Height / (s32)fontlayout::Rows;
    // Rejects an image smaller than the grid, whose cells would have no width or height, and a
    // second load into a font that already has its texture.
    if (cellW <= 0 || cellH <= 0 || Texture)
    {
        image->drop();
        return false;
    }

    // White, with the brightness as alpha.
    video::IImage* white = Driver->createImage(video::ECF_A8R8G8B8, size);
    if (!white)
    {
        image->drop();
        return false;
    }
    for (s32 y = 0; y < size.Height; ++y)
        for (s32 x = 0; x < size.Width; ++x)
            white->setPixel((u32)x, (u32)y,
                            video::SColor(brightness(image->getPixel((u32)x, (u32)y)), 255, 255, 255));

    // The alpha needs a 32-bit texture whatever the driver's flags say.
    const bool always16 = Driver->getTextureCreationFlag(video::ETCF_ALWAYS_16_BIT);
    // Both flags are read before either is changed and put back before the result is checked, so a
    // failed addTexture restores them too.
    const bool always32 = Driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT);
    Driver->setTextureCreationFlag(video::ETCF_ALWAYS_16_BIT, false);
    Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
    Texture = Driver->addTexture(name ? name : "", white);
    Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, always32);
    Driver->setTextureCreationFlag(video::ETCF_ALWAYS_16_BIT, always16);
    white->drop();
    if (!Texture)
    {
        image->drop();
        return false;
    }
    // The font's reference is the only one: the texture leaves the driver's
    // list, where it would stand among the program's own textures.
    Texture->grab();
    // The grab has to come first, or the driver could release the last reference here and leave
    // Texture dangling.
    Driver->removeTexture(Texture);

    CellWidth = cellW;
    CellHeight = cellH;
    SpriteBank = new (MEMHINT_NONE) CGUISpriteBank(Environment);
    SpriteBank->addTexture(Texture);
    for (u32 code = 0; code < fontlayout::CodeCount; ++code)
    {
        const s32 left = (s32)(code % fontlayout::Columns) * cellW;
        const s32 top = (s32)(code / fontlayout::Columns) * cellH;
        // Finds the first and last columns with ink. The inner loop stops at a column's first lit
        // pixel, as one is enough.
        s32 first = -1, last = -1;
        for (s32 x = 0; x < cellW; ++x)
            for (s32 y = 0; y < cellH; ++y)
                if (brightness(image->getPixel((u32)(left + x), (u32)(top + y))) > 0)
                {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        // A blank cell keeps the constructor's -1 and 0: nothing is drawn for it and getAdvance
        // falls back to half a cell.
        if (first < 0)
            continue;
        SGUISpriteFrame frame;
        frame.textureNumber = 0;
        // Taken before the push, so it is the index the new rectangle will get.
        frame.rectNumber = SpriteBank->getPositions().size();
        // Only the sides are trimmed; the full cell height stays so that characters line up. Ink
        // in columns 3 to 9 gives left + 3 to left + 10, the right edge being exclusive, and an
        // ink width of 7.
        SpriteBank->getPositions().push_back(core::rect<s32>(left + first, top, left + last + 1, top + cellH));
        SGUISprite sprite;
        sprite.Frames.push_back(frame);
        Sprites[code] = (s32)SpriteBank->getSprites().size();
        SpriteBank->getSprites().push_back(sprite);
        InkWidths[code] = last - first + 1;
    }
    image->drop();
    return true;
}

// Ink width plus one pixel of gap plus kerning: 7 wide with kerning 2 advances 10. Codes beyond
// the grid advance like a space, and codes without ink take half a cell, with no kerning added.
s32 CGUIFont::getAdvance(u32 code) const
{
    if (code >= fontlayout::CodeCount)
        code = ' ';
    if (InkWidths[code] > 0)
        return InkWidths[code] + 1 + KerningWidth;
    return CellWidth / 2;
}

// Walks the text once, calling f with each code, its pen x and its line number before advancing.
// The returned width is that of the widest line, but the height is a count of lines, which callers
// multiply by CellHeight. Empty text gives width 0 and one line; "A\nBB" with advances of 8 gives
// 16 and 2.
template <class Codes, class F>
core::dimension2d<s32> CGUIFont::layout(Codes codes, F f) const
{
    s32 x = 0, widest = 0, line = 0;
    while (codes.more())
    {
        const u32 code = codes.next();
        if (code == L'\n')
        {
            ++line;
            x = 0;
            continue;
        }
        f(code, x, line);
        x += getAdvance(code);
        if (x > widest)
            widest = x;
    }
    return core::dimension2d<s32>(widest, line + 1);
}

core::dimension2d<s32> CGUIFont::getDimension(const wchar_t* text) const
{
    core::dimension2d<s32> d = layout(WideCodes{text ? text : L""}, [](u32, s32, s32) {});
    d.Height *= CellHeight;
    return d;
}

core::dimension2d<s32> CGUIFont::getDimension(const c8* text) const
{
    core::dimension2d<s32> d = layout(UTF8Codes{text ? text : ""}, [](u32, s32, s32) {});
    d.Height *= CellHeight;
    return d;
}

template <class Codes>
void CGUIFont::drawCodes(Codes codes, const core::rect<s32>& position, video::SColor color, bool hcenter,
                         bool vcenter, const core::rect<s32>* clip)
{
    if (!Driver || !SpriteBank)
        return;
    core::dimension2d<s32> size = layout(codes, [](u32, s32, s32) {});
    size.Height *= CellHeight;
    core::position2di origin = position.UpperLeftCorner;
    // The text is centred as one block, so shorter lines start at the same x as the widest. A
    // width of 40 in a rectangle of 100 shifts by 30; text wider than the rectangle shifts left
    // and overhangs both sides.
    if (hcenter)
        origin.X += (position.getWidth() - size.Width) / 2;
    if (vcenter)
        origin.Y += (position.getHeight() - size.Height) / 2;
    // The second walk starts from the beginning again because layout takes its reader by value.
    // Codes without a sprite are skipped here but still move the pen.
    layout(codes, [&](u32 code, s32 x, s32 line) {
        if (code < fontlayout::CodeCount && Sprites[code] >= 0)
            SpriteBank->draw2DSprite((u32)Sprites[code], origin + core::position2di(x, line * CellHeight), clip,
                                     color);
    });
}

void CGUIFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<s32>* clip)
{
    drawCodes(WideCodes{text ? text : L""}, position, color, hcenter, vcenter, clip);
}

void CGUIFont::draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<s32>* clip)
{
    drawCodes(UTF8Codes{text ? text : ""}, position, color, hcenter, vcenter, clip);
}

template <class Codes>
s32 CGUIFont::characterFromPos(Codes codes, s32 pixelX) const
{
    return characterAtPixel(codes, pixelX, [this](u32 code) { return getAdvance(code); });
}

s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 pixelX) const
{
    return characterFromPos(WideCodes{text ? text : L""}, pixelX);
}

s32 CGUIFont::getCharacterFromPos(const c8* text, s32 pixelX) const
{
    return characterFromPos(UTF8Codes{text ? text : ""}, pixelX);
}

void CGUIFont::setKerningWidth(s32 kerning) { KerningWidth = kerning; }
void CGUIFont::setKerningHeight(s32 kerning) { KerningHeight = kerning; }
s32 CGUIFont::getKerningWidth(const wchar_t*, const wchar_t*) const { return KerningWidth; }
s32 CGUIFont::getKerningHeight() const { return KerningHeight; }
IGUISpriteBank* CGUIFont::getSpriteBank() const { return SpriteBank; }

// Returns -1 for null, for a code outside the grid and for a blank cell. The unsigned cast makes a
// negative wchar_t fail the range test instead of indexing before the array.
s32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
    if (!c || (u32)*c >= fontlayout::CodeCount)
        return -1;
    return Sprites[(u32)*c];
}

} // namespace gui
} // namespace irr
