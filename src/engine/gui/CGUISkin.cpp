/*
 * Holds the look values that GUI elements ask for while they draw, filled with defaults on
 * construction and replaceable through the setters. Colours, sizes and fonts sit in plain arrays
 * indexed by enum value, and each access checks the index first. Fonts and the sprite bank are
 * reference counted: a setter takes a reference of its own, the destructor gives it back, and a
 * getter hands out a borrowed pointer.
 */
#include "CGUISkin.h"

#include "IGUIFont.h"
#include "IGUISpriteBank.h"

namespace irr
{
namespace gui
{

CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver*) : SpriteBank(0), Type(type)
{
    // Greys for the panes, black text, and tooltips dark blue on pale yellow.
    Colors[EGDC_3D_DARK_SHADOW] = video::SColor(255, 50, 50, 50);
    // CGUIStaticText draws its one-pixel frame in this colour.
    Colors[EGDC_3D_SHADOW] = video::SColor(255, 130, 130, 130);
    // CGUIStaticText copies this entry as its background when it is constructed, so a later change
    // reaches only texts made afterwards.
    Colors[EGDC_3D_FACE] = video::SColor(255, 210, 210, 210);
    Colors[EGDC_3D_HIGH_LIGHT] = video::SColor(255, 255, 255, 255);
    Colors[EGDC_3D_LIGHT] = video::SColor(255, 230, 230, 230);
    Colors[EGDC_ACTIVE_BORDER] = video::SColor(255, 16, 14, 115);
    Colors[EGDC_ACTIVE_CAPTION] = video::SColor(255, 255, 255, 255);
    Colors[EGDC_APP_WORKSPACE] = video::SColor(255, 100, 100, 100);
    Colors[EGDC_BUTTON_TEXT] = video::SColor(255, 0, 0, 0);
    Colors[EGDC_GRAY_TEXT] = video::SColor(255, 130, 130, 130);
    Colors[EGDC_HIGH_LIGHT] = video::SColor(255, 8, 36, 107);
    Colors[EGDC_HIGH_LIGHT_TEXT] = video::SColor(255, 255, 255, 255);
    Colors[EGDC_INACTIVE_BORDER] = video::SColor(255, 165, 165, 165);
    Colors[EGDC_INACTIVE_CAPTION] = video::SColor(255, 210, 210, 210);
    Colors[EGDC_TOOLTIP] = video::SColor(255, 0, 0, 96);
    Colors[EGDC_TOOLTIP_BACKGROUND] = video::SColor(255, 255, 255, 225);
    Colors[EGDC_SCROLLBAR] = video::SColor(255, 230, 230, 230);
    Colors[EGDC_WINDOW] = video::SColor(255, 255, 255, 255);
    Colors[EGDC_WINDOW_SYMBOL] = video::SColor(255, 10, 10, 10);
    Colors[EGDC_ICON] = video::SColor(255, 255, 255, 255);
    Colors[EGDC_ICON_HIGH_LIGHT] = video::SColor(255, 8, 36, 107);

    Sizes[EGDS_SCROLLBAR_SIZE] = 14;
    Sizes[EGDS_MENU_HEIGHT] = 30;
    Sizes[EGDS_WINDOW_BUTTON_WIDTH] = 15;
    Sizes[EGDS_CHECK_BOX_WIDTH] = 18;
    Sizes[EGDS_MESSAGE_BOX_WIDTH] = 500;
    Sizes[EGDS_MESSAGE_BOX_HEIGHT] = 200;
    Sizes[EGDS_BUTTON_WIDTH] = 80;
    Sizes[EGDS_BUTTON_HEIGHT] = 30;
    // A bordered static text is narrowed by this on both sides: 100 pixels wide leaves 96 for the
    // words.
    Sizes[EGDS_TEXT_DISTANCE_X] = 2;
    Sizes[EGDS_TEXT_DISTANCE_Y] = 0;

    // The slots must be null before the first setFont, which drops whatever non-null pointer it
    // finds there.
    for (u32 i = 0; i < EGDF_COUNT; ++i)
        Fonts[i] = 0;
}

CGUISkin::~CGUISkin()
{
    for (u32 i = 0; i < EGDF_COUNT; ++i)
        if (Fonts[i])
            Fonts[i]->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

video::SColor CGUISkin::getColor(EGUI_DEFAULT_COLOR color) const
{
    // The cast turns a negative value into a huge one, so a single comparison covers both ends of
    // the range.
    return ((u32)color < EGDC_COUNT) ? Colors[color] : video::SColor(0);
}

void CGUISkin::setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor)
{
    if ((u32)which < EGDC_COUNT)
        Colors[which] = newColor;
}

s32 CGUISkin::getSize(EGUI_DEFAULT_SIZE size) const
{
    return ((u32)size < EGDS_COUNT) ? Sizes[size] : 0;
}

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, s32 size)
{
    if ((u32)which < EGDS_COUNT)
        Sizes[which] = size;
}

IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const
{
    // An empty or out-of-range slot falls back to the default font, which may itself be null, so
    // callers must check the result.
    if ((u32)which < EGDF_COUNT && Fonts[which])
        return Fonts[which];
    return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which)
{
    if ((u32)which >= EGDF_COUNT)
        return;
    // Grabbing before dropping keeps a font alive when it is set again into its own slot: a count
    // of 1 goes to 2 and back to 1, not through 0.
    if (font)
        font->grab();
    if (Fonts[which])
        Fonts[which]->drop();
    Fonts[which] = font;
}

IGUISpriteBank* CGUISkin::getSpriteBank() const
{
    return SpriteBank;
}

void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
    // Same order as in setFont, for the same reason; null simply empties the bank.
    if (bank)
        bank->grab();
    if (SpriteBank)
        SpriteBank->drop();
    SpriteBank = bank;
}

EGUI_SKIN_TYPE CGUISkin::getType() const
{
    return Type;
}

} // namespace gui
} // namespace irr
