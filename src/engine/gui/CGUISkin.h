#ifndef VELMORA_C_GUI_SKIN_H
#define VELMORA_C_GUI_SKIN_H

#include "IGUISkin.h"

namespace irr
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace gui
{

//! The engine's skin: a table of colours, sizes and fonts and a sprite bank.
//! It has no attributes of its own.
class CGUISkin : public IGUISkin
{
public:
    //! The driver is not used: the skin draws nothing itself.
    CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
    ~CGUISkin() override;

    video::SColor getColor(EGUI_DEFAULT_COLOR color) const override;
    void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) override;
    s32 getSize(EGUI_DEFAULT_SIZE size) const override;
    void setSize(EGUI_DEFAULT_SIZE which, s32 size) override;
    IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const override;
    void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) override;
    IGUISpriteBank* getSpriteBank() const override;
    void setSpriteBank(IGUISpriteBank* bank) override;
    EGUI_SKIN_TYPE getType() const override;

private:
    video::SColor Colors[EGDC_COUNT];
    s32 Sizes[EGDS_COUNT];
    IGUIFont* Fonts[EGDF_COUNT];
    IGUISpriteBank* SpriteBank;
    EGUI_SKIN_TYPE Type;
};

} // namespace gui
} // namespace irr

#endif
