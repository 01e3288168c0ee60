#ifndef VELMORA_C_OGLES1_TEXTURE_H
#define VELMORA_C_OGLES1_TEXTURE_H

#include "ITexture.h"

#include <GLES/gl.h>

namespace irr
{
namespace video
{
class COpenGLESDriver;
class IImage;

//! A texture of the OpenGL ES driver: one GL texture object and the records
//! of its sampling parameters, which let the driver skip glTexParameteri
//! calls that would set the value already in place.
class COpenGLESTexture : public ITexture
{
public:
    //! The render-target form: no pixels and no GL texture object yet.
    COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver, bool flag);
    ~COpenGLESTexture() override;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override;
    const core::dimension2d<s32>& getSize() const override;
    E_DRIVER_TYPE getDriverType() const override;
    ECOLOR_FORMAT getColorFormat() const override;
    u32 getPitch() const override;
    bool hasMipMaps() const override;
    void regenerateMipMapLevels() override;
    bool isRenderTarget() const override;

    bool isValid() const { return TextureName != 0; }
    void setIsRenderTarget(bool isTarget) { IsRenderTarget = isTarget; }
    GLuint getOpenGLTextureName() const { return TextureName; }

    core::dimension2d<s32> ImageSize;
    COpenGLESDriver* Driver;
    IImage* Image;
    GLuint TextureName;
    GLenum InternalFormat;
    GLenum PixelFormat;
    GLenum PixelType;
    GLint MinFilter;
    GLint MagFilter;
    GLint WrapS;
    GLint WrapT;
    bool HasMipMaps;
    bool IsRenderTarget;
    bool AutomaticMipmapUpdate;
    bool ReadOnlyLock;
};

} // namespace video
} // namespace irr

#endif
