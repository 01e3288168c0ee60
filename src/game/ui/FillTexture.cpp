/*
 * Fills a small image with one colour, registers it with the driver as a texture and drops the
 * image, whose creation reference is then no longer needed.
 */
#include "FillTexture.h"

#include "IImage.h"
#include "IVideoDriver.h"

irr::video::ITexture* AddFillTexture(irr::video::IVideoDriver* driver, const char* name, uint32_t colour)
{
    if (!driver)
        return nullptr;
    irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::s32>(16, 16));
    if (!image)
        return nullptr;
    image->fill(irr::video::SColor(colour));
    irr::video::ITexture* texture = driver->addTexture(name, image);
    image->drop();
    return texture;
}
