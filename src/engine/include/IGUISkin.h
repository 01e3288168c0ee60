#ifndef VELMORA_I_GUI_SKIN_H
#define VELMORA_I_GUI_SKIN_H

#include "IAttributeExchangingObject.h"
#include "SColor.h"

namespace irr
{
namespace gui
{

class IGUIFont;
class IGUISpriteBank;

//! Kinds of skins.
enum EGUI_SKIN_TYPE
{
    EGST_WINDOWS_CLASSIC = 0,
    EGST_WINDOWS_METALLIC,
    EGST_BURNING_SKIN,
    EGST_UNKNOWN,
    EGST_COUNT
};

//! Names of the skin types, as saved; ends with null.
const c8* const GUISkinTypeNames[] = {"windowsClassic", "windowsMetallic", "burning", "unknown", 0};

//! The skin's colours.
enum EGUI_DEFAULT_COLOR
{
    EGDC_3D_DARK_SHADOW = 0,
    EGDC_3D_SHADOW,
    EGDC_3D_FACE,
    EGDC_3D_HIGH_LIGHT,
    EGDC_3D_LIGHT,
    EGDC_ACTIVE_BORDER,
    EGDC_ACTIVE_CAPTION,
    EGDC_APP_WORKSPACE,
    EGDC_BUTTON_TEXT,
    EGDC_GRAY_TEXT,
    EGDC_HIGH_LIGHT,
    EGDC_HIGH_LIGHT_TEXT,
    EGDC_INACTIVE_BORDER,
    EGDC_INACTIVE_CAPTION,
    //! "ToolTip": the text of tooltips.
    EGDC_TOOLTIP,
    //! "ToolTipBackground".
    EGDC_TOOLTIP_BACKGROUND,
    EGDC_SCROLLBAR,
    EGDC_WINDOW,
    EGDC_WINDOW_SYMBOL,
    EGDC_ICON,
    EGDC_ICON_HIGH_LIGHT,
    EGDC_COUNT
};

//! The skin's sizes, in pixels.
enum EGUI_DEFAULT_SIZE
{
    EGDS_SCROLLBAR_SIZE = 0,
    EGDS_MENU_HEIGHT,
    EGDS_WINDOW_BUTTON_WIDTH,
    EGDS_CHECK_BOX_WIDTH,
    //! "MessageBoxWidth".
    EGDS_MESSAGE_BOX_WIDTH,
    //! "MessageBoxHeight".
    EGDS_MESSAGE_BOX_HEIGHT,
    EGDS_BUTTON_WIDTH,
    EGDS_BUTTON_HEIGHT,
    //! "TextDistanceX": room between a text and its frame, left and right.
    EGDS_TEXT_DISTANCE_X,
    //! "TextDistanceY": the same above and below.
    EGDS_TEXT_DISTANCE_Y,
    EGDS_COUNT
};

//! The skin's fonts; an unset one is answered by the default font.
enum EGUI_DEFAULT_FONT
{
    EGDF_DEFAULT = 0,
    EGDF_BUTTON,
    EGDF_WINDOW,
    EGDF_MENU,
    EGDF_TOOLTIP,
    EGDF_COUNT
};

//! Colours, sizes, fonts and sprites that elements draw with.
class IGUISkin : public virtual io::IAttributeExchangingObject
{
public:
    //! Colour 0 for a value out of range.
    virtual video::SColor getColor(EGUI_DEFAULT_COLOR color) const = 0;
    virtual void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) = 0;
    //! 0 for a value out of range.
    virtual s32 getSize(EGUI_DEFAULT_SIZE size) const = 0;
    virtual void setSize(EGUI_DEFAULT_SIZE which, s32 size) = 0;
    //! The font set for the use, else the default font (may be null).
    virtual IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const = 0;
    //! The skin takes a reference on the font.
    virtual void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) = 0;
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    //! The skin takes a reference on the bank.
    virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
    virtual EGUI_SKIN_TYPE getType() const = 0;
};

} // namespace gui
} // namespace irr

#endif
