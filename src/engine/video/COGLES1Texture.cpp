#include "COGLES1Texture.h"

#include "IImage.h"

namespace irr
{
namespace video
{

COpenGLESTexture::COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver,
                                   bool)
    : ITexture(name), ImageSize(size), Driver(driver), Image(0), TextureName(0), InternalFormat(GL_RGBA),
      PixelFormat(GL_RGBA), PixelType(GL_UNSIGNED_BYTE), MinFilter(GL_NEAREST), MagFilter(GL_NEAREST),
      WrapS(GL_REPEAT), WrapT(GL_REPEAT), HasMipMaps(false), IsRenderTarget(true), AutomaticMipmapUpdate(false),
      ReadOnlyLock(false)
{
}

COpenGLESTexture::~COpenGLESTexture()
{
    if (TextureName)
        glDeleteTextures(1, &TextureName);
    if (Image)
        Image->drop();
}

// Pixel access needs an uploaded image; a render target has none.
void* COpenGLESTexture::lock(bool) { return Image ? Image->lock() : 0; }

void COpenGLESTexture::unlock()
{
    if (Image)
        Image->unlock();
}

const core::dimension2d<s32>& COpenGLESTexture::getOriginalSize() const { return ImageSize; }

const core::dimension2d<s32>& COpenGLESTexture::getSize() const
{
    return Image ? Image->getDimension() : ImageSize;
}

E_DRIVER_TYPE COpenGLESTexture::getDriverType() const { return EDT_OGLES1; }

ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
    switch (InternalFormat)
    {
    case GL_RGBA:
        if (PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
            return ECF_A1R5G5B5;
        return PixelType == GL_UNSIGNED_BYTE ? ECF_A8R8G8B8 : ECF_UNKNOWN;
    case GL_RGB:
        if (PixelType == GL_UNSIGNED_SHORT_5_6_5)
            return ECF_R5G6B5;
        return PixelType == GL_UNSIGNED_BYTE ? ECF_R8G8B8 : ECF_UNKNOWN;
    case GL_ALPHA:
        return ECF_A8;
    default:
        return ECF_UNKNOWN;
    }
}

u32 COpenGLESTexture::getPitch() const { return Image ? Image->getPitch() : 0; }

bool COpenGLESTexture::hasMipMaps() const { return HasMipMaps; }

void COpenGLESTexture::regenerateMipMapLevels() {}

bool COpenGLESTexture::isRenderTarget() const { return IsRenderTarget; }

} // namespace video
} // namespace irr
