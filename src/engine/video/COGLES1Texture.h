#ifndef VELMORA_C_OGLES1_TEXTURE_H
#define VELMORA_C_OGLES1_TEXTURE_H

#include "ITexture.h"
#include "IReadFile.h"
#include "COGLES1ExtensionHandler.h"

#include <GLES/gl.h>

namespace irr
{
namespace video
{
class COpenGLESDriver;

//! The OpenGL ES driver's texture: one GL texture object and what the driver
//! needs to bind, filter, lock and draw into it. Made from an image, from a
//! native "BTEX" file, or as an empty render target.
//!
//! The driver's extension handler tells whether the GL takes PVRTC data;
//! without that extension the data is decoded on the CPU and uploaded as
//! RGBA8. Block-compressed (DXT) images are always decoded.
class COpenGLESTexture : public ITexture
{
public:
    //! Image form; the texture holds no GL object when the image is missing or empty.
    COpenGLESTexture(IImage* image, const c8* name, COpenGLESDriver* driver);
    //! Native form: file is positioned at the "BTEX" tag. Invalid (isValid()
    //! false) when the file is refused.
    COpenGLESTexture(io::IReadFile* file, const c8* name, COpenGLESDriver* driver);
    //! Render-target form: no image, no mip maps, and its own GL object
    //! (filled by unbindRTT).
    COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver, bool flag);
    virtual ~COpenGLESTexture();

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

    //! Sets the viewport to the target's size.
    void bindRTT();
    //! Copies the lower-left part of the colour buffer into the target and
    //! forgets a picture locked before.
    void unbindRTT();

private:
    void initDefaults(COpenGLESDriver* driver);
    ECOLOR_FORMAT getBestColorFormat(ECOLOR_FORMAT format);
    void getImageData(IImage* image);
    //! Sends image into the texture: a new level 0 (with mip levels) or,
    //! for an update, the same area of level 0.
    void copyTexture(bool newTexture, IImage* image);
    //! Uploads levels 1 and up, each scaled from the whole image, into the
    //! bound texture object.
    void uploadMipMapLevels(IImage* image);
    //! Fills the lock image with the texture's level 0 when the GL can read it.
    void readTexels();
    //! The lock image as GL holds level 0: texture size, format and row
    //! order; null when the texture's format has no image form.
    IImage* createUploadImage();
    //! Copies the lower-left part of the colour buffer into the texture.
    void copyFromColorBuffer();
    //! The picture of a DXT image decoded to a new ECF_A8R8G8B8 image, or
    //! null when the GL takes DXT itself or the data does not fit.
    IImage* decodeCompressedImage(IImage* image);
    //! A new image of the given format and size from the driver.
    IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
    //! Turns an image's rows upside down (GL takes the bottom row first).
    static void flipRows(IImage* image);

public:
    core::dimension2d<s32> ImageSize;
    COpenGLESDriver* Driver;
    IImage* Image;
    GLuint TextureName;
    GLenum InternalFormat;
    GLenum PixelFormat;
    GLenum PixelType;
    // Filter and wrap modes last set on the GL object; the driver's render
    // state code compares against them before calling glTexParameteri.
    GLint MinFilter;
    GLint MagFilter;
    GLint WrapS;
    GLint WrapT;
    bool HasMipMaps;
    bool IsRenderTarget;
    bool AutomaticMipmapUpdate;
    bool ReadOnlyLock;
    //! Between lock and unlock: the lock image is in the caller's hands.
    bool IsLocked;
    //! The rows went to GL bottom first (image form, render targets); lock
    //! and unlock turn them the same way.
    bool FlipRows;
    //! Size of GL's level 0 (power-of-two sides for the image form).
    core::dimension2d<s32> TextureSize;
};

//! Pixels of an engine colour format turned in place into what GL reads for
//! that format: ECF_A8R8G8B8 words become R, G, B, A bytes and ECF_A1R5G5B5
//! words GL's R5G5B5A1. The other formats are laid out as GL reads them.
void convertPixelsToGL(ECOLOR_FORMAT format, void* pixels, size_t count);
//! The reverse of convertPixelsToGL, for pixels read back from GL.
void convertPixelsFromGL(ECOLOR_FORMAT format, void* pixels, size_t count);

//! Reads the GL error; logs and answers true for the six GL error codes.
bool checkGLError();

//! True when the GL reported the named extension to the handler.
bool hasGLExtension(const COpenGLESExtensionHandler* extensions, const c8* name);

//! Reads the PVR part of a native texture file (file size minus offset bytes
//! from the current position) and uploads every level into a new GL texture
//! object, which stays bound. Returns its name, or 0 with size (0, 0) when
//! the file is refused or GL fails. The formats answer what GL holds: PVRTC
//! data that the GL cannot take (no extension, or a null handler) is decoded
//! and uploaded as GL_RGBA / GL_UNSIGNED_BYTE.
u32 loadPVRTexture(io::IReadFile* file, core::dimension2d<s32>& size, u32& internalFormat, u32& format,
                   u32& type, u32& mipLevels, u32 offset, const COpenGLESExtensionHandler* extensions = 0);

} // namespace video
} // namespace irr

#endif
