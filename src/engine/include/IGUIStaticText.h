#ifndef VELMORA_I_GUI_STATIC_TEXT_H
#define VELMORA_I_GUI_STATIC_TEXT_H

#include "IGUIElement.h"
#include "SColor.h"

namespace irr
{
namespace gui
{

class IGUIFont;

//! A text on the screen, with an optional frame and background.
class IGUIStaticText : public IGUIElement
{
public:
    IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
    {
    }

    //! Draws with this font instead of the skin's (null: the skin's).
    virtual void setOverrideFont(IGUIFont* font = 0) = 0;
    virtual IGUIFont* getOverrideFont() const = 0;
    //! Draws in this colour instead of the skin's text colour.
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual video::SColor getOverrideColor() const = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual bool isOverrideColorEnabled() const = 0;
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual video::SColor getBackgroundColor() const = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual bool isDrawBackgroundEnabled() const = 0;
    virtual void setDrawBorder(bool draw) = 0;
    virtual bool isDrawBorderEnabled() const = 0;
    //! Breaks the text into lines that fit the width.
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    //! Height of all the text's lines in the font in use (0 without one).
    virtual s32 getTextHeight() const = 0;
};

} // namespace gui
} // namespace irr

#endif
