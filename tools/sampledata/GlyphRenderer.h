#ifndef VELMORA_SAMPLEDATA_GLYPH_RENDERER_H
#define VELMORA_SAMPLEDATA_GLYPH_RENDERER_H

// Glyphs of a TrueType or OpenType font file rendered as masks with
// FreeType: the Japanese sample fonts take their kana and kanji from
// Debian's packaged CJK font.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{
namespace sampledata
{

//! Debian's fonts-droid-fallback: kana, kanji and hangul.
const char* const CJK_FONT_FILE = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

class GlyphRenderer
{
public:
    //! Opens the font at a pixel size; ok() tells whether it could.
    GlyphRenderer(const std::string& path, int pixelSize);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    bool ok() const { return m_face != nullptr; }
    //! Whether the font has a glyph for c.
    bool has(char32_t c) const;
    //! The glyph of c in a cell of width x height bytes (top row first, 1
    //! where the glyph covers half a pixel or more), its baseline at 7/8 of
    //! the pixel size and centred across; all 0 without a glyph.
    std::vector<uint8_t> mask(char32_t c, int width, int height) const;

private:
    void* m_library = nullptr;
    void* m_face = nullptr;
    int m_size;
};

} // namespace sampledata
} // namespace velmora

#endif
