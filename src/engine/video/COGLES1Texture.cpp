/*
 * Makes OpenGL ES 1 textures from images, PVR files and render targets, and gives their pixels
 * back for locking. An image is decoded if block-compressed, brought to a size and format the GL
 * takes, flipped and uploaded, and then its copy in memory is dropped. A lock reads the texels
 * back into an image of the picture's own size; unlock undoes the scaling, format and row order
 * and uploads again. InternalFormat, PixelFormat and PixelType describe what the GL holds, so code
 * that redefines level 0 must update them. Render targets are drawn in the colour buffer between
 * bindRTT and unbindRTT, then copied into the texture.
 */
#include "COGLES1Texture.h"
#include "COGLES1Driver.h"
#include "CColorConverter.h"
#include "CCompressedTextureDecoder.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "os.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace irr
{
namespace video
{

namespace
{

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

// Keeps GL_UNPACK_ALIGNMENT (or GL_PACK_ALIGNMENT) at 1 for its lifetime:
// rows of RGB and A8 images are packed, so the default 4 over-reads narrow ones.
class SAlignmentOne
{
public:
    explicit SAlignmentOne(GLenum which) : Which(which), Previous(1)
    {
        glGetIntegerv(Which, &Previous);
        // When the value is 1 already, neither the constructor nor the destructor changes it, so
        // these objects can be nested, as when copyTexture calls uploadMipMapLevels.
        if (Previous != 1)
            glPixelStorei(Which, 1);
    }
    ~SAlignmentOne()
    {
        if (Previous != 1)
            glPixelStorei(Which, Previous);
    }

private:
    GLenum Which;
    GLint Previous;
};

// Restores the texture bound to the active unit when it goes: the driver's
// record of bound textures must stay true after the texture binds its own
// object to upload or copy.
class SKeepBinding
{
public:
    SKeepBinding() : Previous(0) { glGetIntegerv(GL_TEXTURE_BINDING_2D, &Previous); }
    // Binds on whichever unit is active now, so the active unit must not change during the
    // object's lifetime.
    ~SKeepBinding() { glBindTexture(GL_TEXTURE_2D, (GLuint)Previous); }

private:
    GLint Previous;
};

// Smallest power of two not below side: 100 gives 128, 64 stays 64, and zero or less gives 1. The
// side must not exceed 1 << 30, since the next shift would leave the range of s32; getImageData
// checks this first.
s32 nextPowerOfTwo(s32 side)
{
    s32 p = 1;
    while (p < side)
        p <<= 1;
    return p;
}

// Looks for a whole word in the space-separated extension list. A plain strstr would also accept a
// name that is only the start or the middle of a longer one, so both neighbours of each hit are
// tested and the search goes on one character further.
bool glHasExtensionName(const char* name)
{
    const char* all = (const char*)glGetString(GL_EXTENSIONS);
    if (!all)
        return false;
    const size_t len = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[len] == ' ' || p[len] == 0))
            return true;
    return false;
}

// Reads level 0 of a texture object back (RGBA8, GL's rows bottom first)
// through the framebuffer-object extension. False when the GL has no such
// extension or cannot render into the texture's format.
bool readTextureTexels(u32 textureName, s32 width, s32 height, u8* rgba)
{
    // The extension list is asked first because eglGetProcAddress may return a non-null pointer
    // for a function the GL does not support.
    if (!textureName || !glHasExtensionName("GL_OES_framebuffer_object"))
        return false;
    typedef void (*GenFramebuffers)(GLsizei, GLuint*);
    typedef void (*BindFramebuffer)(GLenum, GLuint);
    typedef void (*FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    typedef GLenum (*CheckFramebufferStatus)(GLenum);
    const GenFramebuffers gen = (GenFramebuffers)eglGetProcAddress("glGenFramebuffersOES");
    // Deleting takes a count and a pointer to names just as generating does, so it shares the
    // pointer type.
    const GenFramebuffers del = (GenFramebuffers)eglGetProcAddress("glDeleteFramebuffersOES");
    const BindFramebuffer bind = (BindFramebuffer)eglGetProcAddress("glBindFramebufferOES");
    const FramebufferTexture2D attach = (FramebufferTexture2D)eglGetProcAddress("glFramebufferTexture2DOES");
    const CheckFramebufferStatus status = (CheckFramebufferStatus)eglGetProcAddress("glCheckFramebufferStatusOES");
    if (!gen || !del || !bind || !attach || !status)
        return false;

    // The framebuffer bound now may be the one being drawn into, and its name need not be 0, so it
    // is remembered and bound again below.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    GLuint fb = 0;
    gen(1, &fb);
    bind(GL_FRAMEBUFFER_OES, fb);
    attach(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, textureName, 0);
    // Completeness depends on the texture's format: one that cannot be rendered to fails here, and
    // the caller's buffer stays untouched.
    const bool complete = status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    if (complete)
    {
        // With a pack alignment of 8, rows of an odd width would get four bytes of padding and run
        // past a buffer of width * height * 4 bytes.
        SAlignmentOne packed(GL_PACK_ALIGNMENT);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    bind(GL_FRAMEBUFFER_OES, (GLuint)previous);
    del(1, &fb);
    return complete && glGetError() == GL_NO_ERROR;
}

} // namespace

// Rewrites count pixels in place from the engine's layout to GL's. Other formats pass through
// unchanged, so callers need not test the format first. Applying it twice to A1R5G5B5 does not
// restore the pixels; convertPixelsFromGL is the way back.
void convertPixelsToGL(ECOLOR_FORMAT format, void* pixels, size_t count)
{
    u8* p = static_cast<u8*>(pixels);
    if (!p)
        return;
    if (format == ECF_A8R8G8B8)
    {
        // B, G, R, A in memory to R, G, B, A.
        for (size_t i = 0; i < count; ++i, p += 4)
        {
            const u8 b = p[0];
            p[0] = p[2];
            p[2] = b;
        }
    }
    else if (format == ECF_A1R5G5B5)
    {
        // A1R5G5B5 to GL's R5G5B5A1: colour up one bit, alpha to bit 0.
        for (size_t i = 0; i < count; ++i, p += 2)
        {
            const u32 c = u32(p[0]) | (u32(p[1]) << 8);
            // Opaque red 0xFC00 becomes 0xF801: the shift moves red to the top five bits, the mask
            // drops the old alpha, and c >> 15 puts it in bit 0.
            const u32 gl = ((c << 1) & 0xFFFE) | (c >> 15);
            p[0] = u8(gl);
            p[1] = u8(gl >> 8);
        }
    }
}

void convertPixelsFromGL(ECOLOR_FORMAT format, void* pixels, size_t count)
{
    u8* p = static_cast<u8*>(pixels);
    if (!p)
        return;
    if (format == ECF_A8R8G8B8)
    {
        convertPixelsToGL(format, pixels, count); // the swap is its own inverse
    }
    else if (format == ECF_A1R5G5B5)
    {
        for (size_t i = 0; i < count; ++i, p += 2)
        {
            const u32 gl = u32(p[0]) | (u32(p[1]) << 8);
            // The reverse step: 0xF801 gives 0x7C00 from the shift and 0x8000 from the alpha bit,
            // together 0xFC00 again.
            const u32 c = (gl >> 1) | ((gl & 1) << 15);
            p[0] = u8(c);
            p[1] = u8(c >> 8);
        }
    }
}

// Gives each constructor the same starting state. The format fields read as A8R8G8B8 until an
// upload, a file load or a copy from the colour buffer replaces them.
void COpenGLESTexture::initDefaults(COpenGLESDriver* driver)
{
    MinFilter = GL_NEAREST;
    MagFilter = GL_NEAREST;
    WrapS = GL_REPEAT;
    WrapT = GL_REPEAT;
    Driver = driver;
    Image = 0;
    IsLocked = false;
    TextureName = 0;
    InternalFormat = GL_RGBA;
    PixelFormat = GL_RGBA;
    PixelType = GL_UNSIGNED_BYTE;
    HasMipMaps = true;
    IsRenderTarget = false;
    AutomaticMipmapUpdate = false;
    ReadOnlyLock = false;
    FlipRows = true;
}

// TextureName stays 0 when getImageData leaves no Image. Otherwise the image is dropped after the
// upload, so the first lock has to read the pixels back from the GL.
COpenGLESTexture::COpenGLESTexture(IImage* image, const c8* name, COpenGLESDriver* driver)
    : ITexture(name)
{
    initDefaults(driver);
    getImageData(image);
    HasMipMaps = Driver && Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
    if (Image)
    {
        glGenTextures(1, &TextureName);
        copyTexture(true, Image);
        Image->drop();
        Image = 0;
    }
}

COpenGLESTexture::COpenGLESTexture(io::IReadFile* file, const c8* name, COpenGLESDriver* driver)
    : ITexture(name)
{
    initDefaults(driver);
    HasMipMaps = Driver && Driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
    // The file's rows go to GL as they are stored.
    FlipRows = false;
    if (!file)
        return;
    // The load binds the new object; the driver's binding stays as it was.
    SKeepBinding keep;
    c8 tag[8];
    // The second comparison covers four bytes, so the zero after "pvr" must be in the file too. A
    // short read or a wrong tag leaves TextureName at 0.
    if (file->read(tag, 8) != 8 || std::memcmp(tag, "BTEX", 4) != 0 || std::memcmp(tag + 4, "pvr", 4) != 0)
        return;
    u32 levels = 0;
    u32 internalFormat = 0, format = 0, type = 0;
    TextureName = loadPVRTexture(file, ImageSize, internalFormat, format, type, levels, 8, Driver);
    if (TextureName)
    {
        InternalFormat = internalFormat;
        PixelFormat = format;
        PixelType = type;
    }
    TextureSize = ImageSize;
    // A mipmap filter on a texture with level 0 alone makes it incomplete, and the GL then draws
    // as if texturing were off.
    if (levels <= 1)
        HasMipMaps = false;
    if (TextureName)
    {
        MagFilter = GL_LINEAR;
        MinFilter = HasMipMaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        // Acts on the bound object, so it relies on the new texture still being bound after the
        // load.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter);
    }
}

COpenGLESTexture::COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver, bool)
    : ITexture(name)
{
    initDefaults(driver);
    ImageSize = size;
    TextureSize = size;
    // Level 0 gets no storage here; copyFromColorBuffer defines it when the target's picture is
    // copied.
    IsRenderTarget = true;
    HasMipMaps = false;
    // Each target has a GL object of its own, so targets do not share their
    // pictures. Its filters are set to what the fields say, which also makes
    // the object complete without mip levels.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &TextureName);
    glBindTexture(GL_TEXTURE_2D, TextureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter);
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
}

COpenGLESTexture::~COpenGLESTexture()
{
    if (TextureName)
        glDeleteTextures(1, &TextureName);
    if (Image)
        Image->drop();
}

IImage* COpenGLESTexture::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return Driver ? Driver->createImage(format, size) : 0;
}

// Chooses the upload format from the driver's creation flags. 16-bit sources look only at the
// 32-bit flag and 24- or 32-bit sources only at the 16-bit ones: A8R8G8B8 with
// ETCF_OPTIMIZED_FOR_SPEED gives A1R5G5B5, or R5G6B5 if alpha is ruled out as well. Without
// ETCF_NO_ALPHA_CHANNEL even R8G8B8 is widened to A8R8G8B8. A8 ignores the flags.
ECOLOR_FORMAT COpenGLESTexture::getBestColorFormat(ECOLOR_FORMAT format)
{
    const bool noAlpha = Driver && Driver->getTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL);
    const bool always16 = Driver && (Driver->getTextureCreationFlag(ETCF_ALWAYS_16_BIT) ||
                                     Driver->getTextureCreationFlag(ETCF_OPTIMIZED_FOR_SPEED));
    const bool always32 = Driver && Driver->getTextureCreationFlag(ETCF_ALWAYS_32_BIT);
    switch (format)
    {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        if (noAlpha)
            return always32 ? ECF_R8G8B8 : ECF_R5G6B5;
        return always32 ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
    case ECF_R8G8B8:
    case ECF_A8R8G8B8:
        if (noAlpha)
            return always16 ? ECF_R5G6B5 : ECF_R8G8B8;
        return always16 ? ECF_A1R5G5B5 : ECF_A8R8G8B8;
    case ECF_A8:
        return ECF_A8;
    default:
        return noAlpha ? ECF_R8G8B8 : ECF_A8R8G8B8;
    }
}

// Returns a new A8R8G8B8 image that the caller must drop, or null when the format is not one of
// the three block formats or decoding fails.
IImage* COpenGLESTexture::decodeCompressedImage(IImage* image)
{
    E_COMPRESSED_TEXTURE_FORMAT format;
    switch (image->getColorFormat())
    {
    case ECF_DXT1:
        format = ECTF_DXT1;
        break;
    case ECF_DXT3:
        format = ECTF_DXT3;
        break;
    case ECF_DXT5:
        format = ECTF_DXT5;
        break;
    default:
        return 0;
    }
    const core::dimension2d<s32>& size = image->getDimension();
    if (size.Width <= 0 || size.Height <= 0)
        return 0;
    IImage* decoded = createImage(ECF_A8R8G8B8, size);
    if (!decoded)
        return 0;
    const u8* blocks = (const u8*)image->lock();
    u8* pixels = (u8*)decoded->lock();
    const bool ok = blocks && pixels &&
                    decodeCompressedLevel(format, blocks, image->getImageDataSizeInBytes(), (u32)size.Width,
                                          (u32)size.Height, pixels);
    decoded->unlock();
    image->unlock();
    if (!ok)
    {
        decoded->drop();
        return 0;
    }
    return decoded;
}

// Leaves in Image a picture ready for copyTexture: TextureSize large, in the chosen format, with
// its rows flipped. On a missing image or a bad size Image stays null, which the constructor tests
// before it makes a GL object.
void COpenGLESTexture::getImageData(IImage* image)
{
    if (!image)
    {
        os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
        return;
    }
    ImageSize = image->getDimension();
    // 1 << 30 is the largest power of two an s32 holds, so larger sides are refused before
    // nextPowerOfTwo sees them.
    if (ImageSize.Width <= 0 || ImageSize.Height <= 0 || ImageSize.Width > (1 << 30) ||
        ImageSize.Height > (1 << 30))
    {
        os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
        return;
    }

    // Block-compressed pictures are decoded here: the GL ES 1 texture takes
    // none of them through glTexImage2D, and conversion cannot read blocks.
    IImage* decoded = decodeCompressedImage(image);
    IImage* source = decoded ? decoded : image;

    // Without support for other sizes a picture of 100 by 60 becomes a texture of 128 by 64.
    // ImageSize keeps the 100 by 60 for lock and getSize.
    if (Driver && Driver->queryFeature(EVDF_TEXTURE_NPOT))
        TextureSize = ImageSize;
    else
        TextureSize = core::dimension2d<s32>(nextPowerOfTwo(ImageSize.Width), nextPowerOfTwo(ImageSize.Height));

    const ECOLOR_FORMAT format = getBestColorFormat(source->getColorFormat());
    if (TextureSize == ImageSize && source->getColorFormat() == ECF_A8R8G8B8 && format == ECF_A1R5G5B5)
    {
        // Channel by channel: the top five bits of each colour and alpha 128
        // and up as the alpha bit. The image copy would multiply the colour
        // by the alpha first, which shows wherever the texture is drawn
        // without blending by its alpha.
        Image = createImage(format, TextureSize);
        if (Image)
        {
            const void* in = source->lock();
            void* out = Image->lock();
            if (in && out)
                CColorConverter::convert_A8R8G8B8toA1R5G5B5(in, (s32)source->getImageDataSizeInPixels(), out);
            Image->unlock();
            source->unlock();
        }
    }
    else if (TextureSize == ImageSize)
    {
        Image = Driver ? Driver->createImage(format, source) : 0;
    }
    else
    {
        Image = createImage(format, TextureSize);
        if (Image)
            source->copyToScaling(Image);
    }
    if (decoded)
        decoded->drop();
    if (Image)
        flipRows(Image);
}

// Swaps rows in place from the outside inwards; with a height of 5, rows 0 and 4 and rows 1 and 3
// change places and row 2 stays. Flipping twice restores the image, so the same method serves
// uploading and reading back.
void COpenGLESTexture::flipRows(IImage* image)
{
    u8* pixels = (u8*)image->lock();
    const u32 pitch = image->getPitch();
    const s32 height = image->getDimension().Height;
    if (pixels && pitch && height > 1)
    {
        u8* row = new (MEMHINT_NONE) u8[pitch];
        if (row)
        {
            for (s32 top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            {
                u8* a = pixels + (size_t)top * pitch;
                u8* b = pixels + (size_t)bottom * pitch;
                std::memcpy(row, a, pitch);
                std::memcpy(a, b, pitch);
                std::memcpy(b, row, pitch);
            }
            irr::deleteHinted(row);
        }
    }
    image->unlock();
}

// Uploads an image that already has the texture's size and row order. A new texture gets its
// storage and filters here; otherwise only level 0 is overwritten, which needs storage of the same
// size and format from an earlier upload.
void COpenGLESTexture::copyTexture(bool newTexture, IImage* image)
{
    SKeepBinding keep;
    glBindTexture(GL_TEXTURE_2D, TextureName);
    if (checkGLError())
        os::Printer::log("Could not bind Texture", ELL_ERROR);
    if (!image)
    {
        os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
        return;
    }

    const ECOLOR_FORMAT format = image->getColorFormat();
    // OpenGL ES 1 does not convert between formats on upload, so the internal format must equal
    // the pixel format. getColorFormat maps these settings back to the engine's format.
    switch (format)
    {
    case ECF_A1R5G5B5:
        InternalFormat = PixelFormat = GL_RGBA;
        PixelType = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    case ECF_R5G6B5:
        InternalFormat = PixelFormat = GL_RGB;
        PixelType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case ECF_R8G8B8:
        InternalFormat = PixelFormat = GL_RGB;
        PixelType = GL_UNSIGNED_BYTE;
        break;
    case ECF_A8R8G8B8:
        InternalFormat = PixelFormat = GL_RGBA;
        PixelType = GL_UNSIGNED_BYTE;
        break;
    case ECF_A8:
        InternalFormat = PixelFormat = GL_ALPHA;
        break;
    default:
        os::Printer::log("Unsupported texture format", ELL_ERROR);
        break;
    }

    const core::dimension2d<s32>& size = image->getDimension();
    void* pixels = image->lock();
    // The image's pixels in GL's layout; a copy where the layouts differ.
    u8* converted = 0;
    // The conversion goes into a copy because uploadMipMapLevels still scales from the image in
    // the engine's layout and converts each level itself. Converting in place would swap red and
    // blue twice in the smaller levels.
    if (pixels && (format == ECF_A8R8G8B8 || format == ECF_A1R5G5B5))
    {
        const size_t bytes = image->getImageDataSizeInBytes();
        converted = new (MEMHINT_NONE) u8[bytes ? bytes : 1];
        if (converted)
        {
            std::memcpy(converted, pixels, bytes);
            convertPixelsToGL(format, converted, image->getImageDataSizeInPixels());
        }
    }
    const void* upload = converted ? converted : pixels;
    {
        SAlignmentOne packed(GL_UNPACK_ALIGNMENT);
        if (newTexture)
        {
            if (HasMipMaps && Driver && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE))
            {
                // Must come before level 0 is specified, since that upload is what makes the GL
                // build the other levels. Later changes to level 0 rebuild them as well.
                glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
                AutomaticMipmapUpdate = true;
            }
            else
            {
                // Cleared before the call because uploadMipMapLevels returns at once while the
                // flag is set.
                AutomaticMipmapUpdate = false;
                uploadMipMapLevels(image);
            }
            MinFilter = HasMipMaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            MagFilter = GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter);
            glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, size.Width, size.Height, 0, PixelFormat, PixelType,
                         upload);
        }
        else
        {
            // The smaller levels keep their old picture unless the GL generates them;
            // regenerateMipMapLevels brings them up to date.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.Width, size.Height, PixelFormat, PixelType, upload);
        }
    }
    irr::deleteHinted(converted);
    image->unlock();
    if (checkGLError())
        os::Printer::log("Could not glTexImage2D", ELL_ERROR);
}

// Needs the image that a lock leaves behind, so on a texture that has not been locked it does
// nothing.
void COpenGLESTexture::regenerateMipMapLevels()
{
    if (AutomaticMipmapUpdate || !HasMipMaps || !Image)
        return;
    // The held image is the lock's picture: levels come from it as GL holds
    // level 0 (texture size, format and row order).
    IImage* source = createUploadImage();
    if (!source)
        return;
    SKeepBinding keep;
    glBindTexture(GL_TEXTURE_2D, TextureName);
    uploadMipMapLevels(source);
    source->drop();
}

// Uploads level 1 and below to the bound texture, so the caller must bind it and have the format
// fields set. Each level is scaled from the full image rather than from the level above.
void COpenGLESTexture::uploadMipMapLevels(IImage* image)
{
    if (AutomaticMipmapUpdate || !HasMipMaps || !image)
        return;
    const core::dimension2d<s32> size = image->getDimension();
    if (size.Width <= 1 && size.Height <= 1)
        return;
    const ECOLOR_FORMAT format = image->getColorFormat();
    // Sized for the full image, which is more than any smaller level needs, so one buffer serves
    // the whole loop.
    u8* buffer = new (MEMHINT_NONE) u8[image->getImageDataSizeInBytes()];
    if (!buffer)
        return;
    SAlignmentOne packed(GL_UNPACK_ALIGNMENT);
    s32 width = size.Width, height = size.Height;
    s32 level = 0;
    // Each side halves until it reaches 1 and then stays there: 8 by 2 gives 4 by 1, 2 by 1 and 1
    // by 1, as levels 1 to 3.
    do
    {
        if (width > 1)
            width /= 2;
        if (height > 1)
            height /= 2;
        ++level;
        image->copyToScaling(buffer, width, height, format, 0);
        convertPixelsToGL(format, buffer, size_t(width) * size_t(height));
        glTexImage2D(GL_TEXTURE_2D, level, InternalFormat, width, height, 0, PixelFormat, PixelType, buffer);
    } while (width != 1 || height != 1);
    irr::deleteHinted(buffer);
}

// Returns the pixels of the held image, first making it and filling it from the GL if there is
// none. An ordinary texture keeps that image after unlock, so later locks skip the read back. Null
// means the image could not be made or locked.
void* COpenGLESTexture::lock(bool readOnly)
{
    ReadOnlyLock |= readOnly;
    // A target may have been drawn into since its last lock: read it again.
    if (IsRenderTarget && Image && !IsLocked)
    {
        Image->drop();
        Image = 0;
    }
    if (!Image)
    {
        // A texture locks in its own format where an image has one: 32-bit
        // for 24-bit and GL-only formats.
        ECOLOR_FORMAT format = getColorFormat();
        if (PixelFormat == GL_ALPHA)
            format = ECF_A8;
        else if (format != ECF_A1R5G5B5 && format != ECF_R5G6B5 && format != ECF_A8)
            format = ECF_A8R8G8B8;
        // Made at ImageSize, so the caller works on the picture's own size even where the GL holds
        // a scaled one.
        Image = createImage(format, ImageSize);
        if (!Image)
            return 0;
        // A target being drawn holds its picture in the colour buffer.
        if (IsRenderTarget && Driver && Driver->RenderTargetTexture == this)
            copyFromColorBuffer();
        readTexels();
    }
    void* pixels = Image->lock();
    // Keeps a second lock or unbindRTT from dropping the image while the caller still uses its
    // pixels.
    IsLocked = pixels != 0;
    return pixels;
}

// Fills Image from the GL's level 0 through a temporary 32-bit image. If the size is out of range
// or the GL cannot be read, Image is left as it was.
void COpenGLESTexture::readTexels()
{
    // GL's level 0 is TextureSize, rows bottom first; the lock image is the
    // picture at ImageSize in the orientation the texture was made with.
    const u64 bytes = (u64)TextureSize.Width * TextureSize.Height * 4;
    // The product is formed in 64 bits: 32768 by 32768 needs 4294967296 bytes, which would wrap to
    // 0 in 32 bits and pass the test.
    if (TextureSize.Width <= 0 || TextureSize.Height <= 0 || bytes > 0x7FFFFFFFu)
        return;
    IImage* texels = createImage(ECF_A8R8G8B8, TextureSize);
    if (!texels)
        return;
    bool ok;
    {
        SKeepBinding keep;
        u8* rgba = (u8*)texels->lock();
        ok = readTextureTexels(TextureName, TextureSize.Width, TextureSize.Height, rgba);
        if (ok)
            convertPixelsFromGL(ECF_A8R8G8B8, rgba, texels->getImageDataSizeInPixels());
        texels->unlock();
    }
    if (ok)
    {
        // Textures loaded from a file were stored without a flip, so they are read back without
        // one.
        if (FlipRows)
            flipRows(texels);
        // Equal size and format allow a plain copy. Otherwise copyToScaling resizes and converts,
        // for example from 128 by 64 in 32 bits to a 100 by 60 A1R5G5B5 image.
        if (TextureSize == ImageSize && Image->getColorFormat() == ECF_A8R8G8B8)
        {
            std::memcpy(Image->lock(), texels->lock(), (size_t)bytes);
            texels->unlock();
            Image->unlock();
        }
        else
        {
            texels->copyToScaling(Image);
        }
    }
    texels->drop();
}

// The opposite of readTexels: builds a new image from Image, which must not be null, and leaves
// Image itself unflipped for the next lock. The caller drops the result. It is null when the GL's
// format has no engine counterpart.
IImage* COpenGLESTexture::createUploadImage()
{
    // Back to the texture's size, format and row order.
    const ECOLOR_FORMAT format = getColorFormat();
    IImage* upload = 0;
    if (format == ECF_UNKNOWN)
        os::Printer::log("Unsupported texture format", ELL_ERROR);
    else if (TextureSize == ImageSize)
        upload = Driver ? Driver->createImage(format, Image) : 0;
    else if ((upload = createImage(format, TextureSize)) != 0)
        Image->copyToScaling(upload);
    if (upload && FlipRows)
        flipRows(upload);
    return upload;
}

// Ends a lock and, unless it was read-only, sends the picture back to level 0. Image is kept for
// the next lock and for regenerateMipMapLevels.
void COpenGLESTexture::unlock()
{
    if (!Image)
        return;
    Image->unlock();
    IsLocked = false;
    if (!ReadOnlyLock)
    {
        if (IImage* upload = createUploadImage())
        {
            copyTexture(false, upload);
            upload->drop();
        }
    }
    // The flag belongs to one lock; left set, it would suppress the upload of the next one.
    ReadOnlyLock = false;
}

const core::dimension2d<s32>& COpenGLESTexture::getOriginalSize() const
{
    return ImageSize;
}

// Gives the picture's size, not the GL's: locked images are made at ImageSize, so a 100 by 60
// picture held as 128 by 64 still reports 100 by 60.
const core::dimension2d<s32>& COpenGLESTexture::getSize() const
{
    return Image ? Image->getDimension() : ImageSize;
}

E_DRIVER_TYPE COpenGLESTexture::getDriverType() const
{
    return EDT_OGLES1;
}

// Reads the format fields back into an engine format. A combination that copyTexture does not set,
// as a file load may leave, gives ECF_UNKNOWN; lock then uses A8R8G8B8 and createUploadImage
// refuses to upload.
ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
    if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
        return ECF_A1R5G5B5;
    if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_SHORT_5_6_5)
        return ECF_R5G6B5;
    if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_BYTE)
        return ECF_R8G8B8;
    if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_BYTE)
        return ECF_A8R8G8B8;
    if (InternalFormat == GL_ALPHA)
        return ECF_A8;
    return ECF_UNKNOWN;
}

// Is 0 while no image is held, so ask for it after lock.
u32 COpenGLESTexture::getPitch() const
{
    return Image ? Image->getPitch() : 0;
}

bool COpenGLESTexture::hasMipMaps() const
{
    return HasMipMaps;
}

bool COpenGLESTexture::isRenderTarget() const
{
    return IsRenderTarget;
}

// Only sets the viewport: drawing still goes to the colour buffer, in the corner at 0, 0 that
// copyFromColorBuffer reads. The previous viewport is not saved.
void COpenGLESTexture::bindRTT()
{
    const core::dimension2d<s32>& size = getSize();
    glViewport(0, 0, size.Width, size.Height);
}

// Must run while the colour buffer still holds the target's picture, before it is cleared or
// swapped.
void COpenGLESTexture::unbindRTT()
{
    copyFromColorBuffer();
    // A picture locked before is stale now; the next lock reads the new one.
    if (Image && !IsLocked)
    {
        Image->drop();
        Image = 0;
        // The dropped image takes its lock state with it; a read-only flag left over would stop
        // the next writable lock from uploading.
        ReadOnlyLock = false;
    }
}

void COpenGLESTexture::copyFromColorBuffer()
{
    const core::dimension2d<s32>& size = getSize();
    SKeepBinding keep;
    glBindTexture(GL_TEXTURE_2D, TextureName);
    // Defines level 0 anew at the picture's size without alpha, so from here on the target reports
    // R8G8B8 instead of its initial A8R8G8B8.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, size.Width, size.Height, 0);
    // What the copy made, so that a lock's upload matches it.
    InternalFormat = PixelFormat = GL_RGB;
    PixelType = GL_UNSIGNED_BYTE;
}

} // namespace video
} // namespace irr
