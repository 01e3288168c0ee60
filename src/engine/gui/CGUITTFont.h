#ifndef VELMORA_C_GUI_TT_FONT_H
#define VELMORA_C_GUI_TT_FONT_H

#include "IGUITTFont.h"
#include "irrArray.h"
#include "position2d.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video

namespace gui
{

//! FreeType load flags of the glyph passes.
enum E_TT_LOAD_FLAGS
{
    //! Outlines without hinting or embedded bitmaps (anti-aliased pass).
    ETTLF_OUTLINE = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP,
    //! Rendered monochrome without hinting or embedded bitmaps.
    ETTLF_MONOCHROME = FT_LOAD_NO_HINTING | FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_MONOCHROME
};

//! One FreeType face. The FreeType face is closed with the last reference;
//! a face read from memory holds its file until then.
class CGUITTFace : public virtual IReferenceCounted
{
public:
    CGUITTFace();
    ~CGUITTFace() override;

    //! Opens the face from a path of the process's working folder.
    bool load(const c8* filename);
    //! Opens the face from the file's memory: only files held in memory load.
    bool load(io::IReadFile* file);

    FT_Face FreeTypeFace;
    //! The library of every face: made by the first load, never released.
    static FT_Library library;

private:
    static bool initLibrary();
    io::IReadFile* File;
};

//! One glyph's metrics and 32-bit texture.
class CGUITTGlyph : public virtual IReferenceCounted
{
public:
    CGUITTGlyph();
    ~CGUITTGlyph() override;

    //! Renders glyph index idx of the face at Size (emboldened by
    //! BorderStrength when bordered) and makes its texture.
    void cache(u32 idx, FT_Face face, video::IVideoDriver* driver, bool bordered);

    bool Cached;
    u32 Size;
    s32 Top, Left;
    s32 BitmapWidth, BitmapRows;
    s32 TextureWidth, TextureHeight;
    s32 Top16, Left16;
    s32 BitmapWidth16, BitmapRows16;
    s32 TextureWidth16, TextureHeight16;
    video::ITexture* Texture;
    video::ITexture* Texture16;
    u8* Coverage;
    u32 BorderStrength;
    video::SColor BorderColor;
};

//! The smallest power of two strictly above n (1 for 0).
u32 powerOfTwoAbove(u32 n);

//! Copies a rendered bitmap's coverage into width x rows bytes, top row
//! first, row by row at the bitmap's pitch: a negative pitch stores the
//! bottom row first.
void copyCoverage(const FT_Bitmap& bitmap, u8* coverage);

//! A TrueType font: one face at one pixel size, glyphs rendered on first use.
class CGUITTFont : public IGUITTFont
{
public:
    explicit CGUITTFont(video::IVideoDriver* driver);
    ~CGUITTFont() override;

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = 0) override;
    void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = 0) override;
    void drawInTexture(const wchar_t* text, video::ITexture* target, core::rect<s32> position, video::SColor color,
                       bool hcenter = false, bool vcenter = false) override;
    void drawInTexture(const c8* text, video::ITexture* target, core::rect<s32> position, video::SColor color,
                       bool hcenter = false, bool vcenter = false) override;
    core::dimension2d<s32> getDimension(const wchar_t* text) const override;
    core::dimension2d<s32> getDimension(const c8* text) const override;
    s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const override;
    void setKerningWidth(s32 kerning) override;
    void setKerningHeight(s32 kerning) override;
    void setBorder(u32 border, video::SColor color) override;
    s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const override;
    s32 getKerningHeight() const override;
    void setTracking(s32 tracking) override;

    s32 getHeight(const c8* text) const override;
    s32 getHeight(const wchar_t* text) const override;
    s32 getTracking() const override;
    void setTransparency(bool flag) override;
    bool getTransparency() const override;
    void setAntiAlias(bool flag) override;
    bool getAntiAlias() const override;

    //! Binds the face at the pixel size; border in 1/64 pixel. False without
    //! a driver or a loaded face.
    bool attach(CGUITTFace* face, u32 size, u32 border, video::SColor borderColor);
    s32 getCharacterFromPos(const c8* text, s32 pixelX) const;

    //! Destroys every glyph; the tables keep their length with null entries.
    void clearGlyphs();
    //! The glyph index of the code (0: none), its glyphs rendered.
    u32 getGlyphByValue(u32 c) const;
    u32 getGlyphByChar(wchar_t c) const;
    //! The plain and bordered glyph of an index, or null.
    const CGUITTGlyph* getGlyph(u32 index) const;
    const CGUITTGlyph* getBorderGlyph(u32 index) const;
    f32 getVertBearingFactor() const;

    void drawGlyph(const CGUITTGlyph* glyph, core::position2d<s32> pen, const core::rect<s32>* clip,
                   video::SColor color);
    //! Inside a render-target session on target: the glyph in texture mode.
    void drawGlyphInTexture(const CGUITTGlyph* glyph, video::ITexture* target, core::position2d<s32> pen,
                            const core::rect<s32>* clip, video::SColor color);

    u32 getSize() const { return Size; }
    CGUITTFace* getFace() const { return Face; }

private:
    template <class Codes>
    core::dimension2d<s32> dimension(Codes codes) const;
    template <class Codes>
    s32 height(Codes codes) const;
    template <class Codes>
    s32 characterFromPos(Codes codes, s32 pixelX) const;
    template <class Codes>
    void drawText(Codes codes, const core::rect<s32>& position, video::SColor color, bool hcenter, bool vcenter,
                  const core::rect<s32>* clip, video::ITexture* target);
    s32 getAdvance(u32 code) const;
    //! Coverage mode: the glyph's coverage pixel by pixel.
    void drawCoverage(const CGUITTGlyph* glyph, core::position2d<s32> pen, const core::rect<s32>* clip,
                      video::SColor color);
    bool usable() const { return Face && !Glyphs.empty(); }

    video::IVideoDriver* Driver;
    mutable core::array<CGUITTGlyph*> Glyphs;
    mutable core::array<CGUITTGlyph*> BorderGlyphs;
    CGUITTFace* Face;
    bool AntiAlias;
    bool Transparency;
    s32 Tracking;
    u32 Size;
    u32 BorderStrength;
};

} // namespace gui
} // namespace irr

#endif
