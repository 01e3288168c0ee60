/*
 * Renders single characters of a font file into byte masks with FreeType. The constructor opens
 * library and face, and the face is kept only if the pixel size was accepted, so a set m_face
 * means ready to render. mask loads a glyph into the face's shared slot, so calls on one object
 * must not overlap.
 */
#include "GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace velmora
{
namespace sampledata
{

GlyphRenderer::GlyphRenderer(const std::string& path, int pixelSize) : m_size(pixelSize)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return;
    // Stored before the face is opened, so the destructor frees the library even if that fails.
    m_library = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0)
    {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0)
            m_face = face;
        else
            FT_Done_Face(face);
    }
}

GlyphRenderer::~GlyphRenderer()
{
    // The face belongs to the library and must go first.
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool GlyphRenderer::has(char32_t c) const
{
    // Index 0 is FreeType's answer for a missing character.
    return m_face && FT_Get_Char_Index(static_cast<FT_Face>(m_face), c) != 0;
}

std::vector<uint8_t> GlyphRenderer::mask(char32_t c, int width, int height) const
{
    std::vector<uint8_t> out(static_cast<size_t>(width) * height, 0);
    if (!has(c))
        return out;
    FT_Face face = static_cast<FT_Face>(m_face);
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
        return out;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Size 16 puts the baseline at row 14.
    const int baseline = m_size * 7 / 8;
    // The advance is in 1/64 pixels: 640 is 10, leaving 3 columns on the left of a 16-wide cell.
    const int left = (width - static_cast<int>(slot->advance.x >> 6)) / 2 + slot->bitmap_left;
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row)
        for (int col = 0; col < static_cast<int>(bitmap.width); ++col)
        {
            const int x = left + col;
            const int y = baseline - slot->bitmap_top + row;
            if (x < 0 || x >= width || y < 0 || y >= height)
                continue;
            const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
            // Mono rows pack 8 pixels a byte, leftmost in the highest bit: column 10 is bit 5 of
            // byte 1.
            const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col / 8] >> (7 - col % 8)) & 1
                                                                     : line[col] >= 128;
            out[static_cast<size_t>(y) * width + x] = set ? 1 : 0;
        }
    return out;
}

} // namespace sampledata
} // namespace velmora
