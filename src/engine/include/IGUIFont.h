#ifndef VELMORA_I_GUI_FONT_H
#define VELMORA_I_GUI_FONT_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "rect.h"

namespace irr
{
namespace video
{
class ITexture;
} // namespace video

namespace gui
{

//! Kinds of fonts.
enum EGUI_FONT_TYPE
{
    EGFT_BITMAP = 0,
    EGFT_VECTOR,
    EGFT_OS,
    EGFT_CUSTOM
};

//! A font that measures and draws texts, wide or UTF-8.
class IGUIFont : public virtual IReferenceCounted
{
public:
    //! Draws the text in the rectangle, optionally centred each way and
    //! clipped.
    virtual void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color,
                      bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = 0) = 0;
    virtual void draw(const c8* text, const core::rect<s32>& position, video::SColor color,
                      bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = 0) = 0;
    //! Draws the text into a texture; fonts that cannot draw nothing.
    virtual void drawInTexture(const wchar_t* text, video::ITexture* target, core::rect<s32> position,
                               video::SColor color, bool hcenter = false, bool vcenter = false)
    {
        (void)text, (void)target, (void)position, (void)color, (void)hcenter, (void)vcenter;
    }
    virtual void drawInTexture(const c8* text, video::ITexture* target, core::rect<s32> position,
                               video::SColor color, bool hcenter = false, bool vcenter = false)
    {
        (void)text, (void)target, (void)position, (void)color, (void)hcenter, (void)vcenter;
    }
    virtual core::dimension2d<s32> getDimension(const wchar_t* text) const = 0;
    virtual core::dimension2d<s32> getDimension(const c8* text) const = 0;
    //! Index of the character at a pixel offset, or -1 past the text.
    virtual s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const = 0;
    virtual EGUI_FONT_TYPE getType() const { return EGFT_CUSTOM; }
    virtual void setKerningWidth(s32 kerning) = 0;
    virtual void setKerningHeight(s32 kerning) = 0;
    //! Outline of the glyphs; fonts without outlines ignore it.
    virtual void setBorder(u32 border, video::SColor color) { (void)border, (void)color; }
    virtual s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const = 0;
    virtual s32 getKerningHeight() const = 0;
    //! Extra space after each character; fonts without it ignore it.
    virtual void setTracking(s32 tracking) { (void)tracking; }
    ~IGUIFont() override {}
};

} // namespace gui
} // namespace irr

#endif
