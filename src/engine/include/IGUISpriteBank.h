#ifndef VELMORA_I_GUI_SPRITE_BANK_H
#define VELMORA_I_GUI_SPRITE_BANK_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "irrArray.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{
namespace video
{
class ITexture;
} // namespace video

namespace gui
{

//! One frame of a sprite: a texture of the bank and a rectangle of the bank.
struct SGUISpriteFrame
{
    u32 textureNumber;
    u32 rectNumber;
};

//! A sprite: its frames and the time each frame shows, in ms.
struct SGUISprite
{
    SGUISprite() : frameTime(0) {}
    core::array<SGUISpriteFrame> Frames;
    u32 frameTime;
};

//! A set of textures, rectangles on them and sprites made of those.
class IGUISpriteBank : public virtual IReferenceCounted
{
public:
    virtual core::array<core::rect<s32> >& getPositions() = 0;
    virtual core::array<SGUISprite>& getSprites() = 0;
    virtual u32 getTextureCount() const = 0;
    //! Null from the count on.
    virtual video::ITexture* getTexture(u32 index) const = 0;
    //! The bank takes a reference.
    virtual void addTexture(video::ITexture* texture) = 0;
    virtual void setTexture(u32 index, video::ITexture* texture) = 0;
    //! Draws the frame of the sprite that shows at currentTime (looping or
    //! holding the last frame), at the position or centred on it.
    virtual void draw2DSprite(u32 index, const core::position2di& pos, const core::rect<s32>* clip = 0,
                              const video::SColor& color = video::SColor(255, 255, 255, 255),
                              u32 starttime = 0, u32 currenttime = 0, bool loop = true, bool center = false) = 0;
};

} // namespace gui
} // namespace irr

#endif
