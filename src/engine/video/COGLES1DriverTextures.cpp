// Texture creation of the OpenGL ES driver: textures from images and from
// native "BTEX" files.
#include "COGLES1Driver.h"
#include "COGLES1Texture.h"

namespace irr
{
namespace video
{

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* surface, const c8* name)
{
    // Returned even without a GL object, as the image form leaves it.
    return new COpenGLESTexture(surface, name, this);
}

// Uploaded like any other image: GL keeps its own copy.
ITexture* COpenGLESDriver::createTextureOfLoadedImage(IImage* image, const c8* name)
{
    return createDeviceDependentTexture(image, name);
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool)
{
    COpenGLESTexture* texture = new COpenGLESTexture(file, name, this);
    if (!texture->isValid())
    {
        delete texture;
        return 0;
    }
    return texture;
}

} // namespace video
} // namespace irr
