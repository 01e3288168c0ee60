#ifndef VELMORA_C_GUI_SPRITE_BANK_H
#define VELMORA_C_GUI_SPRITE_BANK_H

#include "IGUISpriteBank.h"

namespace irr
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIEnvironment;

//! The engine's sprite bank: textures (each held by a reference), rectangles
//! on them and sprites whose frames pair a texture with a rectangle.
class CGUISpriteBank : public IGUISpriteBank
{
public:
    explicit CGUISpriteBank(IGUIEnvironment* environment);
    ~CGUISpriteBank() override;

    core::array<core::rect<s32> >& getPositions() override;
    core::array<SGUISprite>& getSprites() override;
    u32 getTextureCount() const override;
    video::ITexture* getTexture(u32 index) const override;
    void addTexture(video::ITexture* texture) override;
    void setTexture(u32 index, video::ITexture* texture) override;
    //! Frames, rectangles or textures out of range draw nothing.
    void draw2DSprite(u32 index, const core::position2di& pos, const core::rect<s32>* clip = 0,
                      const video::SColor& color = video::SColor(255, 255, 255, 255), u32 starttime = 0,
                      u32 currenttime = 0, bool loop = true, bool center = false) override;

private:
    core::array<core::rect<s32> > Rectangles;
    core::array<SGUISprite> Sprites;
    core::array<video::ITexture*> Textures;
    video::IVideoDriver* Driver;
};

} // namespace gui
} // namespace irr

#endif
