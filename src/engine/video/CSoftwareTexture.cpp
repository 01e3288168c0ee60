/*
 * Keeps a texture's pixels in a CImage in main memory, to which locking and the size, format and
 * pitch queries are passed on. The public constructor builds a new image from the surface, while
 * over() shares an existing one. Either way the texture holds one reference, which the destructor
 * drops.
 */
#include "CSoftwareTexture.h"

#include "CImage.h"
#include "irrMemHint.h"

namespace irr
{
namespace video
{

CSoftwareTexture::CSoftwareTexture(IImage* surface, const c8* name, bool renderTarget)
    : ITexture(name), Image(0), IsRenderTarget(renderTarget), MipMapRegenerations(0)
{
    ECOLOR_FORMAT format = ECF_A8R8G8B8;
    if (surface)
    {
        OriginalSize = surface->getDimension();
        // A format without a bits-per-pixel figure falls back to the A8R8G8B8 default, as does a
        // null surface.
        if (CImage::getBitsPerPixelFromFormat(surface->getColorFormat()))
            format = surface->getColorFormat();
    }
    Image = new (MEMHINT_NONE) CImage(format, surface);
}

CSoftwareTexture::CSoftwareTexture(CImage* image, const c8* name)
    : ITexture(name), Image(image), OriginalSize(image->getDimension()), IsRenderTarget(false), MipMapRegenerations(0)
{
    // Pairs with the drop() in the destructor; without it the image could be freed while the
    // texture or another holder still uses it.
    Image->grab();
}

CSoftwareTexture* CSoftwareTexture::over(IImage* image, const c8* name)
{
    CImage* own = dynamic_cast<CImage*>(image);
    // The cast also gives null for a null image, so the caller gets null back.
    if (!own || !CImage::getBitsPerPixelFromFormat(own->getColorFormat()))
        return 0;
    return new (MEMHINT_NONE) CSoftwareTexture(own, name);
}

CSoftwareTexture::~CSoftwareTexture()
{
    if (Image)
        Image->drop();
}

void* CSoftwareTexture::lock(bool) { return Image ? Image->lock() : 0; }

void CSoftwareTexture::unlock()
{
    if (Image)
        Image->unlock();
}

const core::dimension2d<s32>& CSoftwareTexture::getOriginalSize() const { return OriginalSize; }

const core::dimension2d<s32>& CSoftwareTexture::getSize() const
{
    return Image ? Image->getDimension() : OriginalSize;
}

E_DRIVER_TYPE CSoftwareTexture::getDriverType() const { return EDT_NULL; }

ECOLOR_FORMAT CSoftwareTexture::getColorFormat() const { return Image ? Image->getColorFormat() : ECF_UNKNOWN; }

u32 CSoftwareTexture::getPitch() const { return Image ? Image->getPitch() : 0; }

void CSoftwareTexture::regenerateMipMapLevels() { ++MipMapRegenerations; }

bool CSoftwareTexture::isRenderTarget() const { return IsRenderTarget; }

} // namespace video
} // namespace irr
