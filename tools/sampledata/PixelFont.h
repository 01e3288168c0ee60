#ifndef VELMORA_SAMPLEDATA_PIXEL_FONT_H
#define VELMORA_SAMPLEDATA_PIXEL_FONT_H

// A built-in 5 x 7 pixel font of the printable ASCII characters (32-126)
// and the Latin-1 letters and marks the sample texts use (small accented
// letters, sharp s, inverted ! and ?), so the Latin fonts need no font file.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora
{
namespace sampledata
{

const int PIXEL_GLYPH_WIDTH = 5;
const int PIXEL_GLYPH_HEIGHT = 7;

//! Whether c has a glyph.
bool hasPixelGlyph(int c);

//! The glyph of c enlarged scale times: (5 x scale) by (height x scale)
//! bytes, top row first, 1 where the glyph is set; all 0 for a character
//! without a glyph. Row 7 holds only a cedilla.
std::vector<uint8_t> pixelGlyphMask(int c, int scale, int height = PIXEL_GLYPH_HEIGHT);

} // namespace sampledata
} // namespace velmora

#endif
