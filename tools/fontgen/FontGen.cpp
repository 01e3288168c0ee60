// Renders the built-in bitmap font image at build time: codes 32-126 of a
// monospaced TrueType font, one per cell of the layout in BuiltInFont.h,
// coverage rounded to the five greys of the palette, stored as a 4-bit BMP
// and written out as the C++ source of the engine's built-in font data.
//
//   velmora_fontgen <font.ttf> <output.cpp>

#include "BuiltInFont.h"
#include "ImageFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace irr::gui::fontlayout;

namespace
{
const int Width = Columns * CellWidth;
const int Height = Rows * CellHeight;

//! The palette index of a coverage value: the nearest grey.
int greyIndex(int coverage)
{
    int best = 0;
    for (int i = 1; i < (int)GreyCount; ++i)
        if (std::abs(coverage - Greys[i]) < std::abs(coverage - Greys[best]))
            best = i;
    return best;
}

bool render(const char* fontPath, std::vector<int>& pixels)
{
    FT_Library library;
    if (FT_Init_FreeType(&library))
        return false;
    FT_Face face;
    bool ok = FT_New_Face(library, fontPath, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, PixelSize) == 0;
    for (unsigned code = FirstCode; ok && code <= LastCode; ++code)
    {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER))
        {
            ok = false;
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int cellX = (int)(code % Columns * CellWidth);
        const int cellY = (int)(code / Columns * CellHeight);
        for (int row = 0; row < (int)bitmap.rows; ++row)
            for (int col = 0; col < (int)bitmap.width; ++col)
            {
                // Ink outside the cell is cut off.
                const int x = slot->bitmap_left + col;
                const int y = (int)Baseline - slot->bitmap_top + row;
                if (x < 0 || x >= (int)CellWidth || y < 0 || y >= (int)CellHeight)
                    continue;
                const int coverage = bitmap.buffer[row * bitmap.pitch + col];
                pixels[(cellY + y) * Width + cellX + x] = greyIndex(coverage);
            }
    }
    FT_Done_FreeType(library);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <font.ttf> <output.cpp>\n", argv[0]);
        return 2;
    }
    std::vector<int> pixels(Width * Height, 0);
    if (!render(argv[1], pixels))
    {
        std::fprintf(stderr, "%s: cannot render %s\n", argv[0], argv[1]);
        return 1;
    }

    formats::BmpFile bmp;
    bmp.width = Width;
    bmp.height = Height; // bottom row first
    bmp.bitsPerPixel = 4;
    for (unsigned i = 0; i < GreyCount; ++i)
        bmp.palette.push_back(Greys[i] * 0x010101u);
    const uint32_t rowBytes = formats::bmpRowBytes(Width, 4);
    for (int y = Height - 1; y >= 0; --y)
    {
        formats::Bytes row(rowBytes, 0);
        for (int x = 0; x < Width; ++x)
            row[x / 2] |= (uint8_t)(x & 1 ? pixels[y * Width + x] : pixels[y * Width + x] << 4);
        bmp.pixels.insert(bmp.pixels.end(), row.begin(), row.end());
    }
    const formats::Bytes file = formats::writeBmp(bmp);

    std::ofstream out(argv[2]);
    out << "// Generated at build time by velmora_fontgen from " << argv[1] << ".\n"
        << "#include \"BuiltInFont.h\"\n\nnamespace irr\n{\nnamespace gui\n{\n\n"
        << "const u8 BuiltInFontData[] = {";
    for (size_t i = 0; i < file.size(); ++i)
        out << (i % 16 ? " " : "\n    ") << (unsigned)file[i] << ",";
    out << "\n};\n\nconst u32 BuiltInFontDataSize = " << file.size() << ";\n\n} // namespace gui\n} // namespace irr\n";
    out.close();
    return out ? 0 : 1;
}
