// Native "BTEX" texture files: the PVR version-2 header and its levels,
// uploaded as they are or, for PVRTC without GL support, decoded first.
#include "COGLES1Texture.h"
#include "irrLittleEndian.h"
#include "CCompressedTextureDecoder.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "os.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace irr
{
namespace video
{

namespace
{

// The header's first word must hold this same number, and level 0 begins right after these bytes.
const u32 kPVRHeaderSize = 52;
// Lies outside the low byte that picks the pixel type; it matters for the PVRTC types alone, where
// it chooses between the RGBA and RGB enums.
const u32 kPVRAlphaFlag = 0x8000;

// How one pixel type of the header is uploaded.
struct SPVRPixelType
{
    u32 InternalFormat;
    u32 Format;
    u32 Type;
    u32 BitsPerPixel;
    bool Compressed;
    // Read when Compressed is set; for the other types it holds a filler value.
    E_COMPRESSED_TEXTURE_FORMAT CompressedFormat;
};

// Fills t from the low byte of the flags. On false, InternalFormat, Format and BitsPerPixel stay
// unset, so the caller must test the result before it reads them, as the short-circuit test in
// loadPVRTexture does.
bool getPVRPixelType(u32 flags, SPVRPixelType& t)
{
    const bool alpha = (flags & kPVRAlphaFlag) != 0;
    t.Type = GL_UNSIGNED_BYTE;
    t.Compressed = false;
    t.CompressedFormat = ECTF_PVRTC_4BPP;
    switch (flags & 0xFF)
    {
    case 0x01:
    case 0x11:
        t.InternalFormat = t.Format = GL_RGBA;
        t.Type = GL_UNSIGNED_SHORT_5_5_5_1;
        t.BitsPerPixel = 16;
        return true;
    case 0x10:
        t.InternalFormat = t.Format = GL_RGBA;
        t.Type = GL_UNSIGNED_SHORT_4_4_4_4;
        t.BitsPerPixel = 16;
        return true;
    case 0x12:
        t.InternalFormat = t.Format = GL_RGBA;
        t.BitsPerPixel = 32;
        return true;
    case 0x13:
        t.InternalFormat = t.Format = GL_RGB;
        t.Type = GL_UNSIGNED_SHORT_5_6_5;
        t.BitsPerPixel = 16;
        return true;
    case 0x15:
        t.InternalFormat = t.Format = GL_RGB;
        t.BitsPerPixel = 24;
        return true;
    case 0x16:
        t.InternalFormat = t.Format = GL_LUMINANCE;
        t.BitsPerPixel = 8;
        return true;
    case 0x17:
        t.InternalFormat = t.Format = GL_LUMINANCE_ALPHA;
        t.BitsPerPixel = 16;
        return true;
    case 0x18:
        t.InternalFormat = t.Format =
            alpha ? GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
        t.BitsPerPixel = 2;
        t.Compressed = true;
        t.CompressedFormat = ECTF_PVRTC_2BPP;
        return true;
    case 0x19:
        t.InternalFormat = t.Format =
            alpha ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
        t.BitsPerPixel = 4;
        t.Compressed = true;
        t.CompressedFormat = ECTF_PVRTC_4BPP;
        return true;
    default:
        return false;
    }
}

// Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 is 0, but 12 & 11 is 8.
// Zero would pass that test and is ruled out first.
bool isPowerOfTwo(u32 v) { return v != 0 && (v & (v - 1)) == 0; }

// Decodes one PVRTC level and uploads it as GL's RGBA8. Without the alpha flag the
// GL would ignore the data's alpha, so the decoded alpha is made opaque.
bool uploadDecodedLevel(const SPVRPixelType& t, bool alpha, s32 level, u32 width, u32 height, const u8* data,
                        u64 dataSize)
{
    // The product is formed in 64 bits, since 32768 x 32768 x 4 is 2^32 and would wrap to 0 in 32.
    // The next test keeps the cast to size_t from cutting it short where size_t is narrower.
    const u64 bytes = (u64)width * height * 4;
    if (bytes > (u64)(size_t)-1)
        return false;
    u8* rgba = new (MEMHINT_NONE) u8[(size_t)bytes];
    if (!rgba)
        return false;
    bool ok = decodeCompressedLevel(t.CompressedFormat, data, dataSize, width, height, rgba);
    if (ok)
    {
        // Alpha is the top byte of an A8R8G8B8 word, byte 3 in little-endian memory, hence the
        // start at 3 and the step of 4.
        if (!alpha)
            for (u64 i = 3; i < bytes; i += 4)
                rgba[i] = 255;
        convertPixelsToGL(ECF_A8R8G8B8, rgba, (size_t)width * height);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, (GLsizei)width, (GLsizei)height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba);
        ok = !checkGLError();
    }
    irr::deleteHinted(rgba);
    return ok;
}

} // namespace

// glGetError clears the flag it returns, so an error is seen by one check only, and one still
// pending from earlier GL calls shows up in the next check. GL_NO_ERROR and unlisted codes end in
// the default case.
bool checkGLError()
{
    switch (glGetError())
    {
    case GL_INVALID_ENUM:
        os::Printer::log("GL_INVALID_ENUM", ELL_ERROR);
        return true;
    case GL_INVALID_VALUE:
        os::Printer::log("GL_INVALID_VALUE", ELL_ERROR);
        return true;
    case GL_INVALID_OPERATION:
        os::Printer::log("GL_INVALID_OPERATION", ELL_ERROR);
        return true;
    case GL_STACK_OVERFLOW:
        os::Printer::log("GL_STACK_OVERFLOW", ELL_ERROR);
        return true;
    case GL_STACK_UNDERFLOW:
        os::Printer::log("GL_STACK_UNDERFLOW", ELL_ERROR);
        return true;
    case GL_OUT_OF_MEMORY:
        os::Printer::log("GL_OUT_OF_MEMORY", ELL_ERROR);
        return true;
    default:
        return false;
    }
}

// The position of the name in OpenGLFeatureStrings is also the index into FeatureAvailable, so
// both must keep the same order. Unknown names and a null handler answer false, which makes
// loadPVRTexture decode PVRTC on the CPU.
bool hasGLExtension(const COpenGLESExtensionHandler* extensions, const c8* name)
{
    if (!extensions || !name)
        return false;
    for (u32 i = 0; i < COpenGLESExtensionHandler::IRR_OpenGL_Feature_Count; ++i)
        if (std::strcmp(OpenGLFeatureStrings[i], name) == 0)
            return extensions->FeatureAvailable[i];
    return false;
}

u32 loadPVRTexture(io::IReadFile* file, core::dimension2d<s32>& size, u32& internalFormat, u32& format,
                   u32& type, u32& mipLevels, u32 offset, const COpenGLESExtensionHandler* extensions)
{
    // Cleared before the first check so that each early return leaves (0, 0). The other outputs
    // are written only after the header has passed its checks.
    size = core::dimension2d<s32>(0, 0);
    if (!file)
        return 0;
    const long fileSize = file->getSize();
    // Without this test the unsigned subtraction below would wrap to a huge count when offset lies
    // beyond the end of the file.
    if (fileSize < 0 || (u64)fileSize < (u64)offset)
        return 0;
    const u64 bytes = (u64)fileSize - offset;
    // The read takes an unsigned int count and answers an int.
    if (bytes < kPVRHeaderSize || bytes > 0x7FFFFFFFu)
        return 0;

    u8* buffer = new (MEMHINT_NONE) u8[(size_t)bytes];
    if (!buffer)
        return 0;
    u32 name = 0;
    bool uploaded = false;
    // The loop body runs once; a break is the way out for each refusal, so that the buffer is
    // freed in one place below.
    do
    {
        if (file->read(buffer, (unsigned int)bytes) != (int)bytes)
            break;
        const u8* header = buffer;
        // The data size at byte 20 must match exactly, so cut-off files and files with extra bytes
        // are both refused. A single 4 x 4 level of 32-bit pixels has 64 data bytes: the PVR part
        // must be 116 bytes long and the word must say 64.
        if (core::readLE32(header) != kPVRHeaderSize || std::memcmp(header + 44, "PVR!", 4) != 0 ||
            (u64)core::readLE32(header + 20) != bytes - kPVRHeaderSize)
            break;
        // Height is stored before width.
        const u32 height = core::readLE32(header + 4);
        const u32 width = core::readLE32(header + 8);
        const u32 mipCount = core::readLE32(header + 12);
        const u32 flags = core::readLE32(header + 16);
        SPVRPixelType t;
        // The bits per pixel follow from the pixel type; a header that says
        // otherwise is refused rather than trusted for the level sizes.
        if (!getPVRPixelType(flags, t) || core::readLE32(header + 24) != t.BitsPerPixel)
            break;
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // maxSize stays 0 if the query sets nothing, and the test for it must come before the
        // casts, which would turn a negative limit into a huge one.
        if (width == 0 || height == 0 || maxSize <= 0 || width > (u32)maxSize || height > (u32)maxSize)
            break;
        // A 2^31 side has 32 levels; more cannot be uploaded.
        if (mipCount > 31)
            break;
        if (t.Compressed && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
            break;

        const bool decode = t.Compressed && !hasGLExtension(extensions, "GL_IMG_texture_compression_pvrtc");
        // mipCount leaves out level 0: an 8 x 8 texture with levels 8, 4, 2 and 1 has mipCount 3
        // and mipLevels 4.
        mipLevels = mipCount + 1;
        internalFormat = decode ? GL_RGBA : t.InternalFormat;
        format = decode ? GL_RGBA : t.Format;
        // Needs no decode case, because the PVRTC types already carry GL_UNSIGNED_BYTE.
        type = t.Type;

        glGenTextures(1, &name);
        if (!name)
            break;
        glBindTexture(GL_TEXTURE_2D, name);
        if (checkGLError())
        {
            glDeleteTextures(1, &name);
            name = 0;
            break;
        }

        // Rows in the file have no padding. With GL's default alignment of 4, a row of three
        // 24-bit pixels would be read as 12 bytes instead of 9 and shift the rows after it. The
        // caller's setting is put back after the loop.
        GLint alignment = 1;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        if (alignment != 1)
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

        size = core::dimension2d<s32>((s32)width, (s32)height);
        const u8* data = buffer + kPVRHeaderSize;
        u64 left = bytes - kPVRHeaderSize;
        u32 w = width, h = height;
        // Assumed until a level fails; each failure inside the loop clears it and leaves through
        // the break.
        uploaded = true;
        for (u32 level = 0; level <= mipCount; ++level)
        {
            const u64 levelBytes = t.Compressed ? getCompressedLevelSize(t.CompressedFormat, w, h)
                                                : (u64)t.BitsPerPixel * w * h / 8;
            // Must come before the upload: GL and the decoder read levelBytes from data, and a
            // header can announce more levels than the buffer holds.
            if (levelBytes > left)
            {
                uploaded = false;
                break;
            }
            if (decode)
            {
                if (!uploadDecodedLevel(t, (flags & kPVRAlphaFlag) != 0, (s32)level, w, h, data, levelBytes))
                {
                    uploaded = false;
                    break;
                }
            }
            else
            {
                if (t.Compressed)
                    glCompressedTexImage2D(GL_TEXTURE_2D, (GLint)level, t.InternalFormat, (GLsizei)w, (GLsizei)h,
                                           0, (GLsizei)levelBytes, data);
                else
                    glTexImage2D(GL_TEXTURE_2D, (GLint)level, (GLint)t.InternalFormat, (GLsizei)w, (GLsizei)h, 0,
                                 t.Format, t.Type, data);
                if (checkGLError())
                {
                    // Adds a hint to the error that checkGLError has just logged; non-square PVRTC
                    // is still tried, as some drivers may take it.
                    if (t.Compressed && w != h)
                        os::Printer::log("glCompressedTexImage2D failed possibly because the texture is not square",
                                         ELL_ERROR);
                    uploaded = false;
                    break;
                }
            }
            // Each side halves, rounding down, and stops at 1, so 8 x 2 goes on as 4 x 1, 2 x 1
            // and 1 x 1. The levels lie back to back, which is why data moves on by exactly
            // levelBytes.
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            data += levelBytes;
            left -= levelBytes;
        }

        if (alignment != 1)
            glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        // Levels uploaded before the failure go with the texture object, so the caller never gets
        // a partly filled one.
        if (!uploaded)
        {
            size = core::dimension2d<s32>(0, 0);
            glDeleteTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, 0);
            name = 0;
        }
    } while (false);

    irr::deleteHinted(buffer);
    return uploaded ? name : 0;
}

} // namespace video
} // namespace irr
