/*
 * Stores textures, rectangles and animated sprites, and draws the frame of a sprite that is due at
 * a given time. Sprites refer to rectangles and textures by index, and callers fill the rectangle
 * and sprite arrays directly through the returned references. Nothing is checked when they are
 * filled, so the drawing method checks each index itself.
 */
#include "CGUISpriteBank.h"

#include "IGUIEnvironment.h"
#include "ITexture.h"
#include "IVideoDriver.h"

namespace irr
{
namespace gui
{

// Without an environment the driver stays null and drawing does nothing.
CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment)
    : Driver(environment ? environment->getVideoDriver() : 0)
{
    if (Driver)
        Driver->grab();
}

CGUISpriteBank::~CGUISpriteBank()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i])
            Textures[i]->drop();
    if (Driver)
        Driver->drop();
}

core::array<core::rect<s32> >& CGUISpriteBank::getPositions() { return Rectangles; }

core::array<SGUISprite>& CGUISpriteBank::getSprites() { return Sprites; }

u32 CGUISpriteBank::getTextureCount() const { return Textures.size(); }

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
    return index < Textures.size() ? Textures[index] : 0;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    // A null texture still takes a slot, so the indices of later textures match the order of the
    // calls.
    Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
    // Replaces existing slots only; the list grows through addTexture.
    if (index >= Textures.size())
        return;
    if (texture)
        texture->grab();
    if (Textures[index])
        Textures[index]->drop();
    Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(u32 index, const core::position2di& pos, const core::rect<s32>* clip,
                                  const video::SColor& color, u32 starttime, u32 currenttime, bool loop,
                                  bool center)
{
    // The empty-frames test also protects the modulo and the count - 1 below.
    if (!Driver || index >= Sprites.size() || Sprites[index].Frames.empty())
        return;
    const SGUISprite& sprite = Sprites[index];
    const u32 count = sprite.Frames.size();
    // A frame time of 0 means a still sprite and avoids the division. With 4 frames of 100 each
    // and 650 elapsed, this gives 6: looping shows frame 2, otherwise the last frame, 3, stays.
    u32 frame = sprite.frameTime ? (currenttime - starttime) / sprite.frameTime : 0;
    if (loop)
        frame %= count;
    else if (frame >= count)
        frame = count - 1;

    const SGUISpriteFrame& f = sprite.Frames[frame];
    if (f.rectNumber >= Rectangles.size() || f.textureNumber >= Textures.size() || !Textures[f.textureNumber])
        return;
    const core::rect<s32>& r = Rectangles[f.rectNumber];
    core::position2di at = pos;
    // Integer halves: a rectangle 33 wide moves 16 to the left.
    if (center)
        at -= core::position2di(r.getWidth() / 2, r.getHeight() / 2);
    Driver->draw2DImage(Textures[f.textureNumber], at, r, clip, color, true);
}

} // namespace gui
} // namespace irr
