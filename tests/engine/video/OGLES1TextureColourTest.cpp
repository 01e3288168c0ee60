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
#include <cstring>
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

// Sixteen-bit textures of 32-bit pictures whose alpha varies: each texel
// keeps the top five bits of its red, green and blue whatever its alpha
// (drawn unblended, a low alpha shows no darker), for TGA pictures raw and
// run-length encoded and for DXT3 and DXT5 files.
TEST_F(TextureColour, SixteenBitTexturesKeepTheColourOfLowAlphaTexels)
{
    // The picture: 4 x 4 texels, top row first, each with its own colour and
    // alpha; want[i] is what it decodes to before the 16-bit conversion.
    struct Picture
    {
        const char* name;
        fmt::Bytes file;
        std::vector<SColor> want;
    };
    std::vector<SColor> graded;
    std::vector<uint8_t> bgra;
    for (u32 i = 0; i < 16; ++i)
    {
        const u32 x = i % 4, y = i / 4;
        const SColor c(17 * i, 230 - 50 * x, 40 + 60 * y, 10 + 35 * x + 5 * y);
        graded.push_back(c);
        bgra.insert(bgra.end(), {(uint8_t)c.getBlue(), (uint8_t)c.getGreen(), (uint8_t)c.getRed(),
                                 (uint8_t)c.getAlpha()});
    }
    auto tga = [&](bool rle) {
        fmt::TgaFile f;
        f.imageType = rle ? 10 : 2;
        f.width = f.height = 4;
        f.depth = 32;
        f.descriptor = 0x20;
        f.pixels = rle ? fmt::encodeTgaRle(bgra.data(), 16, 4) : bgra;
        return fmt::writeTga(f);
    };
    // DXT: colour 0 (25, 15, 3) and colour 1 (3, 40, 28) in 5:6:5, texels
    // alternating between them; DXT3 alphas 0, 17, ... 255, DXT5 alphas 200
    // and 40 in pairs.
    const uint16_t c0 = (25 << 11) | (15 << 5) | 3, c1 = (3 << 11) | (40 << 5) | 28;
    auto expand = [](u32 v, u32 bits) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); };
    const SColor colour0(255, expand(25, 5), expand(15, 6), expand(3, 5));
    const SColor colour1(255, expand(3, 5), expand(40, 6), expand(28, 5));
    std::vector<uint8_t> colourBlock = {(uint8_t)c0, (uint8_t)(c0 >> 8), (uint8_t)c1, (uint8_t)(c1 >> 8)};
    for (int k = 0; k < 4; ++k)
        colourBlock.push_back(0x44); // indices 0, 1, 0, 1
    std::vector<SColor> dxt3, dxt5;
    fmt::DdsFile three, five;
    three.width = three.height = five.width = five.height = 4;
    std::memcpy(three.fourCC, "DXT3", 4);
    std::memcpy(five.fourCC, "DXT5", 4);
    for (u32 i = 0; i < 16; i += 2)
        three.data.push_back((uint8_t)(i | ((i + 1) << 4)));
    five.data = {200, 40};
    uint64_t bits = 0;
    for (u32 i = 0; i < 16; ++i)
    {
        const SColor c = (i & 1) ? colour1 : colour0;
        dxt3.push_back(SColor(17 * i, c.getRed(), c.getGreen(), c.getBlue()));
        dxt5.push_back(SColor((i & 2) ? 40 : 200, c.getRed(), c.getGreen(), c.getBlue()));
        bits |= (uint64_t)((i >> 1) & 1) << (3 * i);
    }
    for (int k = 0; k < 6; ++k)
        five.data.push_back((uint8_t)(bits >> (8 * k)));
    three.data.insert(three.data.end(), colourBlock.begin(), colourBlock.end());
    five.data.insert(five.data.end(), colourBlock.begin(), colourBlock.end());

    const Picture pictures[] = {
        {"raw 32-bit TGA", tga(false), graded},
        {"RLE 32-bit TGA", tga(true), graded},
        {"DXT3", fmt::writeDds(three), dxt3},
        {"DXT5", fmt::writeDds(five), dxt5},
    };
    Driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, true);
    for (Picture p : pictures)
    {
        SCOPED_TRACE(p.name);
        io::CMemoryReadFile* file = new io::CMemoryReadFile(p.file.data(), (long)p.file.size(),
                                                            p.name[0] == 'D' ? "p.dds" : "p.tga", false);
        IImage* image = Driver->createImageFromFile(file);
        file->drop();
        ASSERT_NE(image, nullptr);
        COpenGLESTexture* texture = new COpenGLESTexture(image, "t", Driver);
        image->drop();
        ASSERT_TRUE(texture->isValid());
        ASSERT_EQ(texture->getColorFormat(), ECF_A1R5G5B5);
        draw(texture, kSide);
        const auto pixels = readPixelsRGBA();
        for (u32 i = 0; i < 16; ++i)
        {
            const SColor& c = p.want[i];
            const RGB want = {(int)expand(c.getRed() >> 3, 5), (int)expand(c.getGreen() >> 3, 5),
                              (int)expand(c.getBlue() >> 3, 5)};
            EXPECT_EQ(rgbAt(pixels, 16 * (i % 4) + 8, 16 * (i / 4) + 8), want) << "texel " << i;
            // The lock image holds the alpha bit: alpha 128 and up.
            EXPECT_EQ(lockedPixel(texture, i % 4, i / 4).getAlpha(), c.getAlpha() >= 128 ? 255u : 0u)
                << "texel " << i;
        }
        texture->drop();
    }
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
