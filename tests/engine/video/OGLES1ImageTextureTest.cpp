#include "OGLES1TextureFixture.h"
#include "CMemoryReadFile.h"
#include "ImageFiles.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// An image of the given format and size, every pixel one colour.
IImage* filledImage(IVideoDriver* driver, ECOLOR_FORMAT format, s32 w, s32 h, SColor colour)
{
    IImage* image = driver->createImage(format, core::dimension2d<s32>(w, h));
    for (s32 y = 0; image && y < h; ++y)
        for (s32 x = 0; x < w; ++x)
            image->setPixel((u32)x, (u32)y, colour);
    return image;
}

// A 32-bit image whose rows (top first) take the given R, G, B, A colours
// in turn.
IImage* rgbaImage(IVideoDriver* driver, s32 w, s32 h, const std::vector<std::array<u8, 4>>& rows)
{
    IImage* image = driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(w, h));
    for (s32 y = 0; image && y < h; ++y)
    {
        const std::array<u8, 4>& c = rows[(size_t)y % rows.size()];
        for (s32 x = 0; x < w; ++x)
            image->setPixel((u32)x, (u32)y, SColor(c[3], c[0], c[1], c[2]));
    }
    return image;
}

class ImageTexture : public TextureOnGL
{
};

} // namespace

// Sides round up to powers of two while the texture reports the picture's
// size; the upload format follows the creation flags.
TEST_F(ImageTexture, SizesAndFormatChoice)
{
    struct Case
    {
        ECOLOR_FORMAT source;
        u32 flags;
        ECOLOR_FORMAT uploaded;
        GLenum format, type;
    } cases[] = {
        {ECF_A8R8G8B8, 0, ECF_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE},
        {ECF_A8R8G8B8, ETCF_ALWAYS_16_BIT, ECF_A1R5G5B5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {ECF_A8R8G8B8, ETCF_ALWAYS_16_BIT | ETCF_NO_ALPHA_CHANNEL, ECF_R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {ECF_R8G8B8, ETCF_OPTIMIZED_FOR_SPEED, ECF_A1R5G5B5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {ECF_R8G8B8, ETCF_NO_ALPHA_CHANNEL, ECF_R8G8B8, GL_RGB, GL_UNSIGNED_BYTE},
        {ECF_A1R5G5B5, 0, ECF_A1R5G5B5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {ECF_A1R5G5B5, ETCF_ALWAYS_32_BIT, ECF_A8R8G8B8, GL_RGBA, GL_UNSIGNED_BYTE},
        {ECF_R5G6B5, ETCF_NO_ALPHA_CHANNEL, ECF_R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {ECF_R5G6B5, ETCF_NO_ALPHA_CHANNEL | ETCF_ALWAYS_32_BIT, ECF_R8G8B8, GL_RGB, GL_UNSIGNED_BYTE},
        {ECF_A8, 0, ECF_A8, GL_ALPHA, GL_UNSIGNED_BYTE},
        {ECF_A8, ETCF_NO_ALPHA_CHANNEL, ECF_A8, GL_ALPHA, GL_UNSIGNED_BYTE},
    };
    const E_TEXTURE_CREATION_FLAG all[] = {ETCF_ALWAYS_16_BIT, ETCF_ALWAYS_32_BIT, ETCF_OPTIMIZED_FOR_SPEED,
                                           ETCF_NO_ALPHA_CHANNEL, ETCF_CREATE_MIP_MAPS};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.source << " flags " << c.flags);
        for (E_TEXTURE_CREATION_FLAG f : all)
            Driver->setTextureCreationFlag(f, (c.flags & f) != 0);
        IImage* image = filledImage(Driver, c.source, 100, 60, SColor(255, 255, 255, 255));
        ASSERT_NE(image, nullptr);
        COpenGLESTexture* texture = new COpenGLESTexture(image, "Pic.TGA", Driver);
        image->drop();
        ASSERT_TRUE(texture->isValid());
        EXPECT_EQ(texture->getName(), core::stringc("pic.tga"));
        EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(100, 60));
        EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(100, 60));
        EXPECT_EQ(texture->TextureSize, core::dimension2d<s32>(128, 64));
        EXPECT_EQ(texture->getColorFormat(), c.uploaded);
        EXPECT_EQ(texture->PixelFormat, c.format);
        EXPECT_EQ(texture->PixelType, c.type);
        EXPECT_FALSE(texture->hasMipMaps());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        // White stays white in every format (16-bit channels widened by a
        // shift come back as 248 or 252); alpha textures draw white too.
        draw(texture, kSide);
        for (int channel : rgbAt(readPixelsRGBA(), 32, 32))
            EXPECT_GE(channel, 248);
        texture->drop();
    }
}

TEST_F(ImageTexture, MissingOrEmptyImagesGiveNoGLObject)
{
    IImage* wide = Driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(4, 0));
    IImage* tall = Driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(0, 4));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(tall, nullptr);
    const struct
    {
        IImage* image;
        const char* message;
    } cases[] = {
        {0, "No image for OpenGL texture."},
        {wide, "Invalid size of image for OpenGL Texture."},
        {tall, "Invalid size of image for OpenGL Texture."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        capturedLog().clear();
        COpenGLESTexture* texture = new COpenGLESTexture(c.image, "none", Driver);
        EXPECT_FALSE(texture->isValid());
        EXPECT_EQ(texture->getOpenGLTextureName(), 0u);
        ASSERT_EQ(capturedLog().size(), 1u);
        EXPECT_EQ(capturedLog()[0].Text, c.message);
        EXPECT_EQ(capturedLog()[0].Level, irr::ELL_ERROR);
        texture->drop();
    }
    wide->drop();
    tall->drop();
}

// With mip maps asked for, a 256 x 64 picture gets levels down to 1 x 1:
// drawn with the mip-map filter it is complete, so its colour shows.
TEST_F(ImageTexture, MipLevelsDownToOnePixel)
{
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);
    IImage* image = rgbaImage(Driver, 256, 64, {{0, 0, 255, 255}});
    COpenGLESTexture* texture = new COpenGLESTexture(image, "mips", Driver);
    image->drop();
    ASSERT_TRUE(texture->isValid());
    EXPECT_TRUE(texture->hasMipMaps());
    EXPECT_EQ(texture->MinFilter, (GLint)GL_LINEAR_MIPMAP_NEAREST);
    for (int viewport : {64, 4, 1})
    {
        draw(texture, viewport, true);
        EXPECT_EQ(rgbAt(readPixelsRGBA(0, 0, viewport, viewport), 0, 0), (RGB{0, 0, 255})) << viewport;
    }
    texture->drop();
}

// A TGA picture loaded through the driver's cache shows its top row at the
// top; RGB rows of 3 and 6 bytes upload whole with alignment 1.
TEST_F(ImageTexture, TgaPictureDrawsTheRightWayUp)
{
    struct Case
    {
        uint16_t w, h;
    } cases[] = {{2, 2}, {1, 2}};
    for (const Case& c : cases)
    {
        ::formats::TgaFile tga;
        tga.width = c.w;
        tga.height = c.h;
        tga.depth = 24;
        tga.descriptor = 0x20; // top row first
        // Row 0 red then green, row 1 blue then white (BGR bytes).
        const uint8_t bgr[2][2][3] = {{{0, 0, 255}, {0, 255, 0}}, {{255, 0, 0}, {255, 255, 255}}};
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                tga.pixels.insert(tga.pixels.end(), bgr[y][x], bgr[y][x] + 3);
        ::formats::Bytes bytes = ::formats::writeTga(tga);
        io::CMemoryReadFile* file = new io::CMemoryReadFile(bytes.data(), (long)bytes.size(), "pic.tga", false);
        ITexture* texture = Driver->getTexture(file);
        file->drop();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getColorFormat(), ECF_A8R8G8B8);
        draw(static_cast<COpenGLESTexture*>(texture), kSide);
        const auto pixels = readPixelsRGBA();
        EXPECT_EQ(rgbAt(pixels, 8, 8), (RGB{255, 0, 0})) << c.w;
        EXPECT_EQ(rgbAt(pixels, 8, 56), (RGB{0, 0, 255})) << c.w;
        if (c.w == 2)
        {
            EXPECT_EQ(rgbAt(pixels, 56, 8), (RGB{0, 255, 0}));
            EXPECT_EQ(rgbAt(pixels, 56, 56), (RGB{255, 255, 255}));
        }
        Driver->removeTexture(texture);
    }
}

// A lock gives the texels top row first; a writable lock's changes reach GL
// on unlock, a read-only lock's do not.
TEST_F(ImageTexture, LockAndUnlock)
{
    // Top row red, the rest blue.
    IImage* image = rgbaImage(Driver, 4, 4, {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
    COpenGLESTexture* texture = new COpenGLESTexture(image, "lock", Driver);
    image->drop();
    ASSERT_TRUE(texture->isValid());

    u8* texels = (u8*)texture->lock(true);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texture->getPitch(), 16u);
    // ECF_A8R8G8B8 words: B, G, R, A in memory.
    const u8 red[4] = {0, 0, 255, 255};
    const u8 blue[4] = {255, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(texels, red, 4));           // top-left
    EXPECT_EQ(0, std::memcmp(texels + 3 * 16, blue, 4)); // bottom-left
    std::memset(texels, 0, 64);                          // black, read-only: not sent
    texture->unlock();
    draw(texture, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 8, 8), (RGB{255, 0, 0}));
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 8, 56), (RGB{0, 0, 255}));

    texels = (u8*)texture->lock();
    ASSERT_NE(texels, nullptr);
    const u8 green[4] = {0, 255, 0, 255};
    for (int i = 0; i < 4; ++i)
        std::memcpy(texels + i * 4, green, 4); // top row green
    texture->unlock();
    draw(texture, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 8, 8), (RGB{0, 255, 0}));
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 8, 56), (RGB{0, 0, 0})); // the black of the first lock's buffer
    texture->drop();
}
