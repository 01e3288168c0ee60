#ifndef VELMORA_I_GUI_FONT_BITMAP_H
#define VELMORA_I_GUI_FONT_BITMAP_H

#include "IGUIFont.h"

namespace irr
{
namespace gui
{

class IGUISpriteBank;

//! A font drawn from the sprites of a sprite bank.
class IGUIFontBitmap : public IGUIFont
{
public:
    EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    //! The sprite of a character, or -1 when it has none.
    virtual s32 getSpriteNoFromChar(const wchar_t* c) const = 0;
};

} // namespace gui
} // namespace irr

#endif
