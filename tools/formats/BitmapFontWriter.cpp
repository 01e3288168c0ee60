/*
 * Packs the glyphs of a font from left to right into one pixel buffer and gives each a module and
 * a frame in a sprite bank. One pass over the glyphs sizes the atlas and a second places them at a
 * running x. Both go in glyph order, so glyph, module and frame share one index.
 */
#include "BitmapFontWriter.h"

#include "ImageFiles.h"

namespace velmora
{
namespace formats
{

BitmapFont BitmapFont::uniform(int count, uint8_t width, uint8_t height)
{
    BitmapFont f;
    f.glyphs.resize(static_cast<size_t>(count));
    for (FontGlyph& g : f.glyphs)
    {
        g.width = width;
        g.height = height;
    }
    f.newlineHeight = height;
    return f;
}

BuiltFont buildBitmapFont(const BitmapFont& font)
{
    BuiltFont out;
    SpriteBank& b = out.bank;
    b.fontMetrics = true;
    b.hasAnims = false;
    int atlasWidth = 0;
    int atlasHeight = 1;
    for (const FontGlyph& g : font.glyphs)
    {
        atlasWidth += g.width;
        if (g.height > atlasHeight)
            atlasHeight = g.height;
    }
    // Power-of-two sides: a stretched atlas would lend glyphs their
    // neighbours' columns.
    atlasWidth = powerOfTwoAtLeast(atlasWidth);
    atlasHeight = powerOfTwoAtLeast(atlasHeight);
    std::vector<uint32_t> pixels(static_cast<size_t>(atlasWidth) * atlasHeight, 0);
    // Ten glyphs 6 wide start at x 0, 6 and so on up to 54, in an atlas 64 wide.
    int x = 0;
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const FontGlyph& g = font.glyphs[i];
        b.modules.push_back({static_cast<int16_t>(x), 0, g.width, g.height});
        // A mask with fewer bytes than the glyph has pixels is ignored, and the glyph is drawn
        // solid rather than read past its end.
        const bool masked = g.mask.size() >= static_cast<size_t>(g.width) * g.height;
        for (int py = 0; py < g.height; ++py)
            for (int px = 0; px < g.width; ++px)
                if (!masked || g.mask[static_cast<size_t>(py) * g.width + px])
                    pixels[static_cast<size_t>(py) * atlasWidth + x + px] = g.colour;
        SpriteFModule m;
        m.index = static_cast<uint16_t>(i);
        const bool zero = i == 0;
        b.addFrame({m}, zero ? font.adjust : 0, zero ? font.baselineShift : 0, g.width,
                   zero ? font.newlineHeight : g.height);
        b.frames.back().left = g.left;
        b.frames.back().advance = g.advance;
        x += g.width;
    }
    out.tga = writeTga32(static_cast<uint16_t>(atlasWidth), static_cast<uint16_t>(atlasHeight), pixels);
    return out;
}

} // namespace formats
} // namespace velmora
