// Texture colours on the real GL ES driver: what a picture holds is what GL
// draws, the driver's texture binding survives texture creation and locks,
// colour keys and normal maps work on GL textures, and render-target locks
// read what the target holds.

#include "OGLES1TextureFixture.h"
#include "CMemoryReadFile.h"
#include "ImageFiles.h"
#include "PvrWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

namespace fmt = velmora::formats;

// Colours not symmetric in red and blue.
const SColor kWarm(255, 200, 60, 20);
const SColor kCold(255, 20, 60, 200);

class TextureColour : public TextureOnGL
{
protected:
    COpenGLESTexture* fromImage(SColor colour, ECOLOR_FORMAT format = ECF_A8R8G8B8, s32 side = 4)
    {
        IImage* image = Driver->createImage(format, core::dimension2d<s32>(side, side));
        image->fill(colour);
        COpenGLESTexture* texture = new COpenGLESTexture(image, "picture", Driver);
        image->drop();
        return texture;
    }

    COpenGLESTexture* fromPvr(SColor colour)
    {
        fmt::PvrTexture pvr;
        pvr.width = pvr.height = 4;
        pvr.pixelType = fmt::PvrRGBA8888;
        std::vector<uint8_t> level;
        for (int i = 0; i < 16; ++i)
            level.insert(level.end(), {(uint8_t)colour.getRed(), (uint8_t)colour.getGreen(),
                                       (uint8_t)colour.getBlue(), (uint8_t)colour.getAlpha()});
        pvr.levels.push_back(level);
        std::vector<uint8_t> bytes = fmt::buildPvr(pvr);
        io::CMemoryReadFile* file = new io::CMemoryReadFile(bytes.data(), (long)bytes.size(), "p.pvr", false);
        COpenGLESTexture* texture = new COpenGLESTexture(file, "p.pvr", Driver);
        file->drop();
        return texture;
    }
};

RGB rgbOf(SColor c) { return RGB{(int)c.getRed(), (int)c.getGreen(), (int)c.getBlue()}; }

void expectNear(const RGB& got, const RGB& want, int tolerance, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(got[i] - want[i]), tolerance)
            << what << " channel " << i << ": " << got[i] << " for " << want[i];
}

// The colour of the lock image's pixel (x, y) in the texture's lock format.
SColor lockedPixel(COpenGLESTexture* texture, u32 x, u32 y)
{
    const u8* p = (const u8*)texture->lock(true);
    SColor c(0);
    if (p)
    {
        const u8* px = p + y * texture->getPitch();
        if (texture->getColorFormat() == ECF_A1R5G5B5)
            c = SColor(A1R5G5B5toA8R8G8B8(u16(px[x * 2] | (px[x * 2 + 1] << 8))));
        else if (texture->getColorFormat() == ECF_R5G6B5)
            c = SColor(R5G6B5toA8R8G8B8(u16(px[x * 2] | (px[x * 2 + 1] << 8))));
        else
            c = SColor(u32(px[x * 4]) | (u32(px[x * 4 + 1]) << 8) | (u32(px[x * 4 + 2]) << 16) |
                       (u32(px[x * 4 + 3]) << 24));
    }
    texture->unlock();
    return c;
}

} // namespace

// Creating a texture, loading a native one or unlocking one binds its own GL
// object; the texture the driver last set stays bound all the same.
TEST_F(TextureColour, TheDriversTextureStaysBound)
{
    COpenGLESTexture* a = fromImage(kWarm);
    ASSERT_TRUE(a->isValid());
    ASSERT_TRUE(Driver->setTexture(0, a));
    drawBound(kSide);
    ASSERT_EQ(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kWarm));

    const char* steps[] = {"image form", "native form", "writable unlock"};
    COpenGLESTexture* b = 0;
    for (const char* step : steps)
    {
        SCOPED_TRACE(step);
        if (std::string(step) == "image form")
            b = fromImage(kCold);
        else if (std::string(step) == "native form")
        {
            b->drop();
            b = fromPvr(kCold);
        }
        else
        {
            ASSERT_NE(b->lock(false), nullptr);
            b->unlock();
        }
        ASSERT_TRUE(b->isValid());
        ASSERT_TRUE(Driver->setTexture(0, a)); // the driver's record already names a
        drawBound(kSide);
        EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kWarm));
    }
    // A normal map regenerates its mip levels into its own object.
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);
    COpenGLESTexture* c = fromImage(kCold);
    Driver->makeNormalMapTexture(c, 1.0f);
    ASSERT_TRUE(Driver->setTexture(0, a));
    drawBound(kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kWarm));
    Driver->setTexture(0, 0);
    a->drop();
    b->drop();
    c->drop();
}

// Every source format under every creation flag draws its colour and locks
// as that colour (16-bit stages within their precision).
TEST_F(TextureColour, SourceColoursReachTheScreen)
{
    struct Source
    {
        const char* name;
        fmt::Bytes file; // empty: an image filled through SColor
        ECOLOR_FORMAT filled;
        int precision;   // of the source itself
    };
    auto tga = [](uint8_t depth) {
        fmt::TgaFile f;
        f.width = f.height = 4;
        f.depth = depth;
        for (int i = 0; i < 16; ++i)
        {
            if (depth == 16)
            {
                const uint16_t word = A8R8G8B8toA1R5G5B5(kWarm.color);
                f.pixels.insert(f.pixels.end(), {(uint8_t)word, (uint8_t)(word >> 8)});
            }
            else
            {
                f.pixels.insert(f.pixels.end(), {20, 60, 200});
                if (depth == 32)
                    f.pixels.push_back(255);
            }
        }
        return fmt::writeTga(f);
    };
    fmt::DdsFile dds;
    dds.width = dds.height = 4;
    const uint16_t c565 = (uint16_t)(((200 >> 3) << 11) | ((60 >> 2) << 5) | (20 >> 3));
    dds.data = {(uint8_t)c565, (uint8_t)(c565 >> 8), (uint8_t)c565, (uint8_t)(c565 >> 8), 0, 0, 0, 0};
    const Source sources[] = {
        {"24-bit TGA", tga(24), ECF_UNKNOWN, 0},
        {"32-bit TGA", tga(32), ECF_UNKNOWN, 0},
        {"16-bit TGA", tga(16), ECF_UNKNOWN, 8},
        {"filled 32-bit image", {}, ECF_A8R8G8B8, 0},
        {"filled 16-bit image", {}, ECF_A1R5G5B5, 8},
        {"DXT1 DDS", fmt::writeDds(dds), ECF_UNKNOWN, 8},
    };
    const u32 flagSets[] = {0, ETCF_ALWAYS_16_BIT, ETCF_NO_ALPHA_CHANNEL};
    for (Source s : sources)
        for (u32 flags : flagSets)
        {
            SCOPED_TRACE(testing::Message() << s.name << ", flags " << flags);
            Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, (flags & ETCF_ALWAYS_16_BIT) != 0);
            Driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, (flags & ETCF_NO_ALPHA_CHANNEL) != 0);
            IImage* image = 0;
            if (s.file.empty())
            {
                image = Driver->createImage(s.filled, core::dimension2d<s32>(4, 4));
                image->fill(kWarm);
            }
            else
            {
                io::CMemoryReadFile* file = new io::CMemoryReadFile(
                    s.file.data(), (long)s.file.size(), s.name[0] == 'D' ? "p.dds" : "p.tga", false);
                image = Driver->createImageFromFile(file);
                file->drop();
            }
            ASSERT_NE(image, nullptr);
            if (image->getColorFormat() <= ECF_A8R8G8B8)
                expectNear(rgbOf(image->getPixel(1, 2)), rgbOf(kWarm), s.precision, "getPixel");
            COpenGLESTexture* texture = new COpenGLESTexture(image, "t", Driver);
            image->drop();
            ASSERT_TRUE(texture->isValid());
            const int tolerance = (flags & ETCF_ALWAYS_16_BIT) ? 8 : (s.precision ? 8 : 0);
            draw(texture, kSide);
            expectNear(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kWarm), tolerance, "drawn");
            const SColor locked = lockedPixel(texture, 1, 2);
            expectNear(rgbOf(locked), rgbOf(kWarm), tolerance, "locked");
            if (!(flags & ETCF_NO_ALPHA_CHANNEL))
            {
                EXPECT_EQ(locked.getAlpha(), 255u);
            }
            texture->drop();
        }

    // A native file is uploaded as it is stored.
    COpenGLESTexture* pvr = fromPvr(kWarm);
    ASSERT_TRUE(pvr->isValid());
    draw(pvr, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kWarm));
    EXPECT_EQ(lockedPixel(pvr, 1, 2).color, kWarm.color);
    pvr->drop();
}

// Keys by value and by position on a texture never locked before: exactly
// the texels of the key's colour become transparent, in 32 and 16 bits.
TEST_F(TextureColour, ColourKeysOnFreshGLTextures)
{
    for (bool sixteen : {false, true})
        for (bool byPosition : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (sixteen ? "16-bit" : "32-bit") << (byPosition ? " position" : " value"));
            Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, sixteen);
            // Left half warm, right half cold.
            IImage* image = Driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
            for (u32 y = 0; y < 4; ++y)
                for (u32 x = 0; x < 4; ++x)
                    image->setPixel(x, y, x < 2 ? kWarm : kCold);
            COpenGLESTexture* texture = new COpenGLESTexture(image, "keyed", Driver);
            image->drop();
            ASSERT_EQ(texture->getColorFormat(), sixteen ? ECF_A1R5G5B5 : ECF_A8R8G8B8);
            if (byPosition)
                Driver->makeColorKeyTexture(texture, core::position2d<s32>(0, 3));
            else
                Driver->makeColorKeyTexture(texture, kWarm);

            // Keyed texels blend away over the black background.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            KeepBlending = true;
            draw(texture, kSide);
            KeepBlending = false;
            glDisable(GL_BLEND);
            const auto pixels = readPixelsRGBA();
            EXPECT_EQ(rgbAt(pixels, 8, 8), (RGB{0, 0, 0}));
            EXPECT_EQ(rgbAt(pixels, 8, 56), (RGB{0, 0, 0}));
            expectNear(rgbAt(pixels, 56, 8), rgbOf(kCold), sixteen ? 8 : 0, "unkeyed");
            texture->drop();
        }
}

// A flat height field becomes the normal (127, 127, 0) on screen.
TEST_F(TextureColour, FlatNormalMapDrawsItsNormal)
{
    COpenGLESTexture* texture = fromImage(SColor(255, 90, 90, 90));
    Driver->makeNormalMapTexture(texture, 1.0f);
    draw(texture, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), (RGB{127, 127, 0}));
    texture->drop();
}

// A render target's lock reads what was drawn into it last, while it is
// current as well as after it was left; a lock round trip changes nothing.
TEST_F(TextureColour, RenderTargetLocksReadTheTarget)
{
    ITexture* target = Driver->addRenderTargetTexture(core::dimension2d<s32>(16, 16), "rt");
    ASSERT_NE(target, nullptr);
    COpenGLESTexture* rt = static_cast<COpenGLESTexture*>(target);

    ASSERT_TRUE(Driver->setRenderTarget(rt, true, true, kWarm));
    ASSERT_TRUE(Driver->setRenderTarget(0, false, false, SColor(0)));
    EXPECT_EQ(lockedPixel(rt, 3, 5).color, kWarm.color);

    ASSERT_TRUE(Driver->setRenderTarget(rt, true, true, kCold));
    EXPECT_EQ(lockedPixel(rt, 3, 5).color, kCold.color) << "while current";
    ASSERT_TRUE(Driver->setRenderTarget(0, false, false, SColor(0)));
    EXPECT_EQ(lockedPixel(rt, 3, 5).color, kCold.color);

    ASSERT_NE(rt->lock(false), nullptr);
    rt->unlock();
    draw(rt, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kCold));

    ASSERT_TRUE(Driver->setRenderTarget(rt, true, true, kWarm));
    ASSERT_TRUE(Driver->setRenderTarget(0, false, false, SColor(0)));
    ASSERT_NE(rt->lock(false), nullptr);
    rt->unlock();
    draw(rt, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), rgbOf(kWarm)) << "the unlock sent the picture of now";
}
