#ifndef VELMORA_BUILT_IN_FONT_H
#define VELMORA_BUILT_IN_FONT_H

// The layout of a bitmap font image, shared by the bitmap font that reads
// one and by the build-time tool that renders the built-in one; and the
// built-in image itself, generated into the build folder.

#include "irrTypes.h"

namespace irr
{
namespace gui
{
namespace fontlayout
{
//! The image is a grid of equal cells, 16 across and 8 down, holding codes
//! 0-127 row by row. A pixel's brightness is ink; a glyph's box is its cell
//! from the first to the last inked column, full height.
const u32 Columns = 16;
const u32 Rows = 8;
const u32 CodeCount = Columns * Rows;

//! The built-in image: 8 x 16 cells (128 x 128 pixels), codes 32-126
//! rendered at 12 pixels with the baseline at row 12 of the cell, coverage
//! in five greys; a 4-bit BMP.
const u32 CellWidth = 8;
const u32 CellHeight = 16;
const u32 Baseline = 12;
const u32 PixelSize = 12;
const u32 FirstCode = 32;
const u32 LastCode = 126;
const u32 GreyCount = 5;
const u8 Greys[GreyCount] = {0, 64, 128, 192, 255};
} // namespace fontlayout

//! The built-in font image: a BMP file of BuiltInFontDataSize bytes.
extern const u8 BuiltInFontData[];
extern const u32 BuiltInFontDataSize;

} // namespace gui
} // namespace irr

#endif
