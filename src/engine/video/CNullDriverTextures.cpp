// Texture cache of the base driver. Not built yet: the cache stays empty,
// look-ups find nothing and creation makes nothing. Texture loading, the
// name-sorted cache and the colour-key and normal-map passes replace this file.
#include "CNullDriver.h"

namespace irr
{
namespace video
{

ITexture* CNullDriver::getTexture(const c8*)
{
    return 0;
}

ITexture* CNullDriver::getTexture(const core::stringc& filename)
{
    return getTexture(filename.c_str());
}

ITexture* CNullDriver::getTexture(io::IReadFile*, bool)
{
    return 0;
}

ITexture* CNullDriver::getTextureByIndex(u32)
{
    return 0;
}

u32 CNullDriver::getTextureCount() const
{
    return 0;
}

void CNullDriver::renameTexture(ITexture*, const c8*)
{
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>&, const c8*, ECOLOR_FORMAT)
{
    return 0;
}

ITexture* CNullDriver::addTexture(const c8*, IImage*)
{
    return 0;
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>&, const c8*, ECOLOR_FORMAT)
{
    return 0;
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>&, const c8*)
{
    return 0;
}

void CNullDriver::removeTexture(ITexture*)
{
}

void CNullDriver::removeAllTextures()
{
}

ITexture* CNullDriver::findTexture(const c8*)
{
    return 0;
}

void CNullDriver::makeColorKeyTexture(ITexture*, SColor) const
{
}

void CNullDriver::makeColorKeyTexture(ITexture*, core::position2d<s32>) const
{
}

void CNullDriver::makeNormalMapTexture(ITexture*, f32) const
{
}

bool CNullDriver::setRenderTarget(ITexture*, bool, bool, SColor)
{
    return false;
}

ITexture* CNullDriver::createDeviceDependentNativeTexture(const c8*, s32, s32, s32, void*)
{
    return 0;
}

ITexture* CNullDriver::createDeviceDependentTexture(IImage*, const c8*)
{
    return 0;
}

ITexture* CNullDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8*, bool)
{
    return 0;
}

} // namespace video
} // namespace irr
