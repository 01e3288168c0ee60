#ifndef VELMORA_FILL_TEXTURE_H
#define VELMORA_FILL_TEXTURE_H

// The 16 x 16 one-colour textures with which the HUD, the menus and the iris
// fill screen rectangles (a source rectangle larger than the texture draws
// a plain rectangle in that colour).

#include <cstdint>

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

//! A 16 x 16 A8R8G8B8 texture of one colour added to the driver under name;
//! null without a driver or when it cannot be made. The driver's list holds
//! the only reference: the owner removes it with removeTexture.
irr::video::ITexture* AddFillTexture(irr::video::IVideoDriver* driver, const char* name, uint32_t colour);

#endif
