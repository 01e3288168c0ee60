#ifndef VELMORA_I_GUI_TT_FONT_H
#define VELMORA_I_GUI_TT_FONT_H

#include "IGUIFont.h"

namespace irr
{
namespace gui
{

//! A TrueType font at one pixel size.
class IGUITTFont : public IGUIFont
{
public:
    //! The tallest glyph's ink among the text's characters, in pixels.
    virtual s32 getHeight(const c8* text) const = 0;
    virtual s32 getHeight(const wchar_t* text) const = 0;
    virtual s32 getTracking() const = 0;
    //! Whether the colour's alpha is used (otherwise glyphs draw opaque).
    virtual void setTransparency(bool flag) = 0;
    virtual bool getTransparency() const = 0;
    //! Pixel-by-pixel drawing from the coverage, on the software driver.
    virtual void setAntiAlias(bool flag) = 0;
    virtual bool getAntiAlias() const = 0;
};

} // namespace gui
} // namespace irr

#endif
