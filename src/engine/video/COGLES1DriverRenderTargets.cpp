// Render targets and the screen shot of the OpenGL ES driver. A render
// target is drawn in the lower-left part of the screen's buffer and copied
// into its texture when the target is left.
#include "COGLES1Driver.h"

#include "CImage.h"
#include "COGLES1Texture.h"
#include "irrMemHint.h"
#include "os.h"

#include <cstring>
#include <vector>

namespace irr
{
namespace video
{

bool COpenGLESDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
    if (texture && texture->getDriverType() != EDT_OGLES1)
    {
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }

    // Quads queued for the old target belong to it; the 2D projection is
    // made again for the new target's size.
    flushQuadBuffer();
    Transform3DChanged = true;

    setTexture(0, 0);
    ForceRenderStates = true;
    if (RenderTargetTexture)
        static_cast<COpenGLESTexture*>(RenderTargetTexture)->unbindRTT();

    if (texture)
    {
        RenderTargetTexture = texture;
        static_cast<COpenGLESTexture*>(texture)->bindRTT();
        RenderTargetSize = texture->getSize();
    }
    else
    {
        glViewport(0, 0, ScreenSize.Width, ScreenSize.Height);
        RenderTargetSize = core::dimension2d<s32>(0, 0);
        RenderTargetTexture = 0;
    }

    GLbitfield mask = 0;
    if (clearBackBuffer)
    {
        const f32 inv = 1.0f / 255.0f;
        glClearColor(color.getRed() * inv, color.getGreen() * inv, color.getBlue() * inv, color.getAlpha() * inv);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearZBuffer)
    {
        glDepthMask(GL_TRUE);
        LastMaterial.ZWriteEnable = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    return true;
}

ITexture* COpenGLESDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                                  ECOLOR_FORMAT format)
{
    // Render targets never get mip-map levels.
    const bool mipMaps = getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
    setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, false);
    if (!name)
        name = "rt";

    ITexture* rtt = 0;
    if (queryFeature(EVDF_FRAMEBUFFER_OBJECT))
    {
        // The cache holds the only reference.
        rtt = new COpenGLESTexture(size, name, this, false);
        addTexture(rtt);
        rtt->drop();
    }
    else
    {
        // The caller holds a reference besides the cache's.
        rtt = addTexture(size, name, format);
        if (rtt)
        {
            rtt->grab();
            if (rtt->getDriverType() == EDT_OGLES1)
                static_cast<COpenGLESTexture*>(rtt)->setIsRenderTarget(true);
        }
    }

    setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, mipMaps);
    return rtt;
}

IImage* COpenGLESDriver::createScreenShot()
{
    IImage* image = new (MEMHINT_NONE) CImage(ECF_R8G8B8, ScreenSize);
    if (!image)
        return 0;
    u8* pixels = static_cast<u8*>(image->lock());
    if (!pixels)
    {
        image->drop();
        return 0;
    }

    // Read tightly packed rows (alignment 1: a width that is not a multiple
    // of four must not pad past the picture), then turn GL's bottom-up rows
    // into the image's top-down ones at the image's own pitch.
    const u32 width = ScreenSize.Width > 0 ? (u32)ScreenSize.Width : 0;
    const u32 height = ScreenSize.Height > 0 ? (u32)ScreenSize.Height : 0;
    const u64 row = (u64)width * 3;
    const u64 pitch = image->getPitch();
    if (row && height && pitch >= row)
    {
        std::vector<u8> bottomUp((size_t)(row * height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, (GLsizei)width, (GLsizei)height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
        for (u32 y = 0; y < height; ++y)
            std::memcpy(pixels + (size_t)(pitch * y), bottomUp.data() + (size_t)(row * (height - 1 - y)),
                        (size_t)row);
    }
    image->unlock();
    return image;
}

} // namespace video
} // namespace irr
