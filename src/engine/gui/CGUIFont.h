#ifndef VELMORA_C_GUI_FONT_H
#define VELMORA_C_GUI_FONT_H

#include "BuiltInFont.h"
#include "IGUIFontBitmap.h"
#include "irrString.h"

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIEnvironment;
class CGUISpriteBank;

//! The engine's bitmap font, read from any image the driver loads, laid out
//! as BuiltInFont.h says. Codes 0-127 with ink draw the white texture
//! modulated by the colour; an empty cell advances half a cell; other codes
//! draw nothing and advance like a space.
class CGUIFont : public IGUIFontBitmap
{
public:
    CGUIFont(IGUIEnvironment* environment, const c8* filename);
    ~CGUIFont() override;

    //! Loads the image of that name through the environment's file system.
    bool load(const c8* filename);
    bool load(io::IReadFile* file);

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = 0) override;
    void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = 0) override;
    core::dimension2d<s32> getDimension(const wchar_t* text) const override;
    core::dimension2d<s32> getDimension(const c8* text) const override;
    s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const override;
    //! The same for a UTF-8 text, counting characters.
    s32 getCharacterFromPos(const c8* text, s32 pixelX) const;
    void setKerningWidth(s32 kerning) override;
    void setKerningHeight(s32 kerning) override;
    s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const override;
    s32 getKerningHeight() const override;
    IGUISpriteBank* getSpriteBank() const override;
    s32 getSpriteNoFromChar(const wchar_t* c) const override;

    //! The pen's move after a character.
    s32 getAdvance(u32 code) const;
    //! The texture the glyphs are drawn from, or null before a load.
    video::ITexture* getTexture() const { return Texture; }

private:
    bool loadImage(video::IImage* image, const c8* name);
    //! Lays the codes out: at each character f(code, x, line), x from 0 and
    //! line from 0; a line feed starts the next line. Returns the widest
    //! line's width and the line count.
    template <class Codes, class F>
    core::dimension2d<s32> layout(Codes codes, F f) const;
    template <class Codes>
    void drawCodes(Codes codes, const core::rect<s32>& position, video::SColor color, bool hcenter, bool vcenter,
                   const core::rect<s32>* clip);
    template <class Codes>
    s32 characterFromPos(Codes codes, s32 pixelX) const;

    IGUIEnvironment* Environment;
    video::IVideoDriver* Driver;
    CGUISpriteBank* SpriteBank;
    video::ITexture* Texture;
    core::stringc Name;
    //! Sprite of each code, -1 for an empty cell.
    s32 Sprites[fontlayout::CodeCount];
    //! Ink width of each code, 0 for an empty cell.
    s32 InkWidths[fontlayout::CodeCount];
    s32 CellWidth;
    s32 CellHeight;
    s32 KerningWidth;
    s32 KerningHeight;
};

} // namespace gui
} // namespace irr

#endif
