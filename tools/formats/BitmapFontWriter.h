#ifndef VELMORA_FORMATS_BITMAP_FONT_WRITER_H
#define VELMORA_FORMATS_BITMAP_FONT_WRITER_H

// Bitmap fonts: glyphs laid side by side in a TGA atlas and a sprite bank
// whose frame g places glyph g's module, with frame boxes and font metrics.
// Frame 0 carries the font-wide values: its box x is the advance
// adjustment, its box y the baseline shift, its box height the newline
// height. Each glyph is a rectangle of its own colour, solid or shaped by
// a mask.

#include <cstdint>
#include <vector>

#include "ByteOutput.h"
#include "SpriteBankWriter.h"

namespace velmora
{
namespace formats
{

struct FontGlyph
{
    uint8_t width = 6;   //!< box and module width
    uint8_t height = 8;  //!< box and module height
    int8_t left = 0;     //!< left offset
    uint8_t advance = 0; //!< own advance (0: none)
    uint32_t colour = 0xFFFFFFFF; //!< ARGB of its pixels
    //! When not empty: width x height bytes, top row first; only the pixels
    //! of non-zero bytes take the colour, the others stay transparent.
    std::vector<uint8_t> mask;
};

struct BitmapFont
{
    //! Glyph g is frame g; glyph 0 is the space (its box gives the space advance).
    std::vector<FontGlyph> glyphs;
    int8_t adjust = 0;           //!< frame 0 box x
    int8_t baselineShift = 0;    //!< frame 0 box y
    uint8_t newlineHeight = 10;  //!< frame 0 box height

    //! A font of count glyphs of one size, the space glyph included.
    static BitmapFont uniform(int count, uint8_t width, uint8_t height);
};

//! The bank and its atlas.
using BuiltFont = BuiltBank;

BuiltFont buildBitmapFont(const BitmapFont& font);

} // namespace formats
} // namespace velmora

#endif
