/*
 * Loads PVR files built in memory into textures on a headless GL and checks the results by drawing
 * them and reading the pixels back. The fixture creates the driver, load wraps a generated file in
 * a texture, and draw puts that texture over the viewport in a known GL state. Uncompressed types,
 * PVRTC blocks and mip levels are checked by colour, damaged files by the absence of a valid
 * texture. The last tests call the loader directly and use render targets. Textures returned by
 * load belong to the test, which drops them while the driver is still there.
 */
#include "COGLES1Texture.h"
#include "COGLES1Driver.h"
#include "CMemoryReadFile.h"
#include "HeadlessGL.h"
#include "LogCapture.h"
#include "PvrWriter.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using namespace velmora::formats;
using velmora::testing::HeadlessGL;
using velmora::testing::readPixelsRGBA;

namespace
{

// Side of the GL surface and of the usual viewport. A 2 x 2 texture drawn this large gives each
// texel a 32-pixel square.
const int kSide = 64;

// The OpenGL ES driver on a headless GL; Mesa offers no PVRTC.
class NativeTexture : public ::testing::Test
{
protected:
    // The GL member already exists when this runs, which the driver needs because it queries GL
    // while being created. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(GL.ok()) << GL.error();
        Driver = static_cast<COpenGLESDriver*>(
            createOpenGLDriver(core::dimension2d<s32>(kSide, kSide), 0xF000, 32, false, 0, false, false));
        ASSERT_NE(Driver, nullptr);
    }
    // Runs even when SetUp failed, hence the null check. The GL member is destroyed later, so the
    // driver still has its context while it is released.
    void TearDown() override
    {
        if (Driver)
            Driver->drop();
    }

    // Builds the file into the Bytes member and not into a local, because the read file works on
    // that memory without owning it. The next load overwrites it. The local reference to the file
    // is given up here, while the texture is handed to the caller, who must drop it.
    COpenGLESTexture* load(const PvrTexture& t)
    {
        Bytes = buildPvr(t);
        io::CMemoryReadFile* file = new io::CMemoryReadFile(Bytes.data(), (long)Bytes.size(), "t.pvr", false);
        COpenGLESTexture* texture = new COpenGLESTexture(file, "T.pvr", Driver);
        file->drop();
        return texture;
    }

    // Draws the texture over the viewport (nearest filtering, texel colours
    // replace the fragment's); texture row 0 lands at the bottom.
    void draw(const COpenGLESTexture* texture, int viewport, bool keepFilters = false)
    {
        // Plain GL state, whatever the driver set up.
        const GLenum off[] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST,
                              GL_FOG,       GL_SCISSOR_TEST, GL_STENCIL_TEST};
        for (GLenum cap : off)
            glDisable(cap);
        glColorMask(1, 1, 1, 1);
        // Unit 0 has to be active first, since the texture matrix, the binding and the environment
        // mode set below apply to the active unit. A matrix left by the driver could flip or shift
        // the coordinates.
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glViewport(0, 0, viewport, viewport);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Removes the previous picture, so a draw that produced nothing would not show old
        // colours.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->getOpenGLTextureName());
        // Nearest filtering gives exact texel colours without blending at the edges, but it
        // overwrites the texture's own filters and ignores its mip levels. Tests of mip levels
        // pass true to keep what the loader chose.
        if (!keepFilters)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // With identity matrices, corners at -1 and 1 fill the viewport exactly. The strip order
        // is bottom left, bottom right, top left, top right, and the coordinates follow the same
        // order.
        const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }

    HeadlessGL GL{kSide, kSide};
    COpenGLESDriver* Driver = 0;
    std::vector<uint8_t> Bytes;
};

typedef std::array<int, 3> RGB;

// Drops alpha, so expected values need to list three channels.
RGB rgbAt(const velmora::testing::RGBAPixels& p, int x, int y)
{
    const auto px = p.at(x, y);
    return RGB{px[0], px[1], px[2]};
}

// Appends the low byte first, as the file stores its words: 0xF800 becomes 00 F8. Bits above the
// lowest 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

} // namespace

// Every uncompressed pixel type loads and draws a 2 x 2 picture of red,
// green (first row), blue, white; RGB rows of 6 bytes need alignment 1.
TEST_F(NativeTexture, UncompressedTypesLoadAndDraw)
{
    // The expected colours are in file order: two texels of the first row, then two of the second.
    struct Case
    {
        uint32_t type;
        std::vector<uint8_t> pixels;
        ECOLOR_FORMAT colorFormat;
        RGB expected[4];
    };
    // Turns 16-bit texels into the byte list a level needs.
    auto words = [](std::initializer_list<uint32_t> w) {
        std::vector<uint8_t> out;
        for (uint32_t v : w)
            put16(out, v);
        return out;
    };
    const RGB primaries[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // In 565, 0xF800 sets the five red bits and 0x07E0 the six green ones. In 5551 the lowest bit
    // is alpha, so opaque red is 0xF801. The ARGB1555 case uses the same words and must give the
    // same colours. I8 repeats its byte in all three channels, so 85 draws as (85, 85, 85), and
    // AI88 stores that byte before its alpha. Where the engine has no matching format, the texture
    // reports ECF_UNKNOWN.
    const Case cases[] = {
        {PvrRGBA8888, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, ECF_A8R8G8B8,
         {primaries[0], primaries[1], primaries[2], primaries[3]}},
        {PvrRGB888, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, ECF_R8G8B8,
         {primaries[0], primaries[1], primaries[2], primaries[3]}},
        {PvrRGB565, words({0xF800, 0x07E0, 0x001F, 0xFFFF}), ECF_R5G6B5,
         {primaries[0], primaries[1], primaries[2], primaries[3]}},
        {PvrRGBA4444, words({0xF00F, 0x0F0F, 0x00FF, 0xFFFF}), ECF_UNKNOWN,
         {primaries[0], primaries[1], primaries[2], primaries[3]}},
        {PvrRGBA5551, words({0xF801, 0x07C1, 0x003F, 0xFFFF}), ECF_A1R5G5B5,
         {primaries[0], primaries[1], primaries[2], primaries[3]}},
        {PvrARGB1555, words({0xF801, 0x07C1, 0x003F, 0xFFFF}), ECF_A1R5G5B5,
         {primaries[0], primaries[1], primaries[2], primaries[3]}},
        {PvrI8, {0, 85, 170, 255}, ECF_UNKNOWN, {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}},
        {PvrAI88, {0, 255, 85, 255, 170, 255, 255, 255}, ECF_UNKNOWN,
         {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        PvrTexture t;
        t.width = t.height = 2;
        t.pixelType = c.type;
        // A single level, which is why no mip maps are expected below.
        t.levels = {c.pixels};
        COpenGLESTexture* texture = load(t);
        ASSERT_TRUE(texture->isValid());
        EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(2, 2));
        EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
        EXPECT_EQ(texture->getColorFormat(), c.colorFormat);
        EXPECT_EQ(texture->getDriverType(), EDT_OGLES1);
        EXPECT_FALSE(texture->hasMipMaps());
        draw(texture, kSide);
        // The samples are at 16 and 48, the centres of the 32-pixel texels. Here y counts from the
        // top, so 48 is in the lower half, where the first file row lands.
        const auto pixels = readPixelsRGBA();
        // File rows run upwards from the bottom of the screen.
        EXPECT_EQ(rgbAt(pixels, 16, 48), c.expected[0]);
        EXPECT_EQ(rgbAt(pixels, 48, 48), c.expected[1]);
        EXPECT_EQ(rgbAt(pixels, 16, 16), c.expected[2]);
        EXPECT_EQ(rgbAt(pixels, 48, 16), c.expected[3]);
        texture->drop();
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4); // the GL default, put back after the upload
}

TEST_F(NativeTexture, RefusedFilesGiveNoTexture)
{
    // A valid file with two levels of 256 and 64 bytes, 320 in total. Each case below changes a
    // copy of it, and the load at the end of the test shows that the unchanged file is accepted,
    // so a refusal comes from the change.
    PvrTexture good;
    good.width = good.height = 8;
    good.pixelType = PvrRGBA8888;
    good.levels = {std::vector<uint8_t>(8 * 8 * 4, 200), std::vector<uint8_t>(4 * 4 * 4, 100)};
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);

    struct Case
    {
        const char* name;
        // A plain function pointer, which lambdas convert to as long as they capture nothing. The
        // GL size limit is therefore passed as an argument.
        void (*damage)(PvrTexture&, uint32_t maxSize);
    } cases[] = {
        {"magic", [](PvrTexture& t, uint32_t) { t.magic = "BTEx"; }},
        {"subtype", [](PvrTexture& t, uint32_t) { t.subtype = "pvr!"; }},
        {"header size", [](PvrTexture& t, uint32_t) { t.headerSizeField = 44; }},
        {"tag", [](PvrTexture& t, uint32_t) { t.tag = "PVR?"; }},
        {"data size", [](PvrTexture& t, uint32_t) { t.dataSizeField = 8 * 8 * 4; }},
        {"pixel type", [](PvrTexture& t, uint32_t) { t.flagsField = 0x20; }},
        {"bits per pixel", [](PvrTexture& t, uint32_t) { t.bitsPerPixelField = 16; }},
        {"truncated level", [](PvrTexture& t, uint32_t) { t.cutData = 1; }},
        {"more levels than data", [](PvrTexture& t, uint32_t) { t.mipCountField = 6; }},
        {"level count", [](PvrTexture& t, uint32_t) { t.mipCountField = 0xFFFFFFFF; }},
        {"zero width", [](PvrTexture& t, uint32_t) { t.width = 0; }},
        {"too wide", [](PvrTexture& t, uint32_t m) { t.width = m * 2; }},
        {"too high", [](PvrTexture& t, uint32_t m) { t.height = m + 1; }},
        {"no header", [](PvrTexture& t, uint32_t) {
             t.levels.clear();
             t.dataSizeField = 0;
             t.cutData = 0;
         }},
        {"PVRTC side not a power of two", [](PvrTexture& t, uint32_t) {
             // Twelve texels are 3 blocks across and the 8 rows are 2 down, 8 bytes each, so the
             // 48 bytes match the picture. What remains to be refused is the side of 12.
             t.pixelType = PvrPVRTC4;
             t.width = 12;
             t.levels = {std::vector<uint8_t>(3 * 2 * 8, 0)};
         }},
    };
    for (const Case& c : cases)
    {
        PvrTexture t = good;
        c.damage(t, (uint32_t)maxSize);
        COpenGLESTexture* texture = load(t);
        EXPECT_FALSE(texture->isValid()) << c.name;
        EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(0, 0)) << c.name;
        // A refused file must leave no GL error behind, which a later check would otherwise pick
        // up.
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << c.name;
        texture->drop();
    }
    // A header alone (no file data at all after the frame) and a cut header.
    Bytes = buildPvr(good);
    // The header starts after 8 bytes. The lengths end before it, inside those 8 bytes, exactly at
    // its start, and within it: 59 is one byte short of 8 plus the 52 bytes of a PVR header.
    for (size_t keep : {size_t(0), size_t(7), size_t(8), size_t(30), size_t(59)})
    {
        io::CMemoryReadFile* file = new io::CMemoryReadFile(Bytes.data(), (long)keep, "cut.pvr", false);
        COpenGLESTexture* texture = new COpenGLESTexture(file, "cut", Driver);
        EXPECT_FALSE(texture->isValid()) << keep;
        texture->drop();
        file->drop();
    }
    // The cast picks the file constructor. A bare 0 would fit the image pointer as well and be
    // ambiguous.
    COpenGLESTexture* none = new COpenGLESTexture((io::IReadFile*)0, "none", Driver);
    EXPECT_FALSE(none->isValid());
    none->drop();

    COpenGLESTexture* texture = load(good);
    EXPECT_TRUE(texture->isValid());
    texture->drop();
}

TEST_F(NativeTexture, GLErrorsAreLoggedByName)
{
    // Shows that no error is pending, so the one found below comes from the invalid glEnable.
    EXPECT_FALSE(checkGLError());
    capturedLog().clear();
    glEnable(0x7FFF);
    EXPECT_TRUE(checkGLError());
    ASSERT_FALSE(capturedLog().empty());
    EXPECT_EQ(capturedLog().back().Text, "GL_INVALID_ENUM");
    EXPECT_EQ(capturedLog().back().Level, ELL_ERROR);
    // Reading the error also cleared it, so a second check finds nothing.
    EXPECT_FALSE(checkGLError());
}

// Mesa has no PVRTC: the blocks are decoded and uploaded as RGBA8.
TEST_F(NativeTexture, PvrtcFixturesDecodeAndDraw)
{
    // Modulation takes two bits per texel in the 4 bpp cases: 00 picks colour A, red, and 11 picks
    // colour B, green. The pattern 0x55555555 is 01 throughout, which mixes 5/8 of A with 3/8 of
    // B: 255 * 5 / 8 = 159 and 255 * 3 / 8 = 95, rounded down.
    struct Case
    {
        uint32_t type;
        uint32_t width, height;
        uint32_t modulation;
        bool alpha;
        RGB expected;
    } cases[] = {
        {PvrPVRTC4, 8, 8, 0x00000000, true, {255, 0, 0}},
        {PvrPVRTC4, 16, 16, 0xFFFFFFFF, false, {0, 255, 0}},
        {PvrPVRTC4, 32, 8, 0x55555555, true, {159, 95, 0}},
        {PvrPVRTC2, 16, 8, 0xFFFFFFFF, true, {0, 255, 0}},
        {PvrPVRTC2, 32, 32, 0x00000000, false, {255, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        PvrTexture t;
        t.width = c.width;
        t.height = c.height;
        t.pixelType = c.type;
        t.alpha = c.alpha;
        // Every block is the same, so interpolation between neighbours cannot change the colour
        // and one expected value serves the whole picture.
        t.levels = {uniformPvrtcLevel(c.width, c.height, c.type == PvrPVRTC2, c.modulation,
                                      pvrtcOpaqueA(31, 0, 0), pvrtcOpaqueB(0, 31, 0), false)};
        COpenGLESTexture* texture = load(t);
        ASSERT_TRUE(texture->isValid());
        EXPECT_EQ(texture->getColorFormat(), ECF_A8R8G8B8); // what GL holds
        EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>((s32)c.width, (s32)c.height));
        draw(texture, kSide);
        const auto pixels = readPixelsRGBA();
        // Samples a 4 x 4 grid at 4, 20, 36 and 52, so a block decoded into the wrong place or
        // left out is likely to be hit.
        for (int y = 4; y < kSide; y += 16)
            for (int x = 4; x < kSide; x += 16)
                ASSERT_EQ(rgbAt(pixels, x, y), c.expected) << x << "," << y;
        texture->drop();
    }
}

// 64 x 64 at 4 bpp with a mip-map count of 6: 2048 + 512 + 128 + 4 x 32
// bytes; each level uploaded (each has its own colour here).
TEST_F(NativeTexture, PvrtcMipLevelsLoad)
{
    const RGB levelColours[7] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
                                 {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
    PvrTexture t;
    t.width = t.height = 64;
    t.pixelType = PvrPVRTC4;
    size_t total = 0;
    // The side halves from 64 to 1 over seven levels. From side 8 down the size stays at 32 bytes,
    // because a PVRTC level holds at least 2 x 2 blocks.
    for (uint32_t level = 0, side = 64; level < 7; ++level, side /= 2)
    {
        const RGB& c = levelColours[level];
        // Zero modulation shows colour A alone. Its blue has four bits where red and green have
        // five, so full blue is 15 and not 31.
        t.levels.push_back(uniformPvrtcLevel(side, side, false, 0,
                                             pvrtcOpaqueA(c[0] ? 31 : 0, c[1] ? 31 : 0, c[2] ? 15 : 0),
                                             pvrtcOpaqueB(0, 0, 0), false));
        total += t.levels.back().size();
    }
    EXPECT_EQ(total, 2048u + 512u + 128u + 32u * 4u);

    // Set before loading, since the texture settles its mip maps and filters while it is
    // constructed.
    Driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);
    COpenGLESTexture* texture = load(t);
    ASSERT_TRUE(texture->isValid());
    EXPECT_TRUE(texture->hasMipMaps());
    EXPECT_EQ(texture->MinFilter, (GLint)GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(texture->MagFilter, (GLint)GL_LINEAR);
    // Drawn 8 pixels wide, the 64-texel texture samples level 3.
    draw(texture, 8, true);
    // 64 texels over 8 pixels are 8 texels per pixel, and log2(8) = 3. The mip filter takes the
    // nearest level, so yellow must appear. Another colour would mean a level was uploaded in the
    // wrong place.
    EXPECT_EQ(rgbAt(readPixelsRGBA(0, 0, 8, 8), 4, 4), levelColours[3]);
    texture->drop();

    // Announced levels without their data: refused.
    t.levels.resize(3);
    t.mipCountField = 6;
    texture = load(t);
    EXPECT_FALSE(texture->isValid());
    texture->drop();

    // Only the base level: no mip maps even when asked for.
    t.levels.resize(1);
    // Removes the forced count of 6 set for the refused file, so that it does not carry over to
    // this one.
    t.mipCountField.reset();
    texture = load(t);
    ASSERT_TRUE(texture->isValid());
    EXPECT_FALSE(texture->hasMipMaps());
    // A mip-map filter on a texture with a base level alone would make it incomplete for GL, so
    // the plain linear filter is needed.
    EXPECT_EQ(texture->MinFilter, (GLint)GL_LINEAR);
    texture->drop();
}

// Without an extension handler the loader decodes too.
TEST_F(NativeTexture, LoaderWithoutHandlerDecodes)
{
    PvrTexture t;
    t.width = t.height = 8;
    t.pixelType = PvrPVRTC4;
    t.levels = {uniformPvrtcLevel(8, 8, false, 0, pvrtcOpaqueA(31, 31, 15), pvrtcOpaqueB(0, 0, 0), false)};
    Bytes = buildPvr(t);
    io::CMemoryReadFile* file = new io::CMemoryReadFile(Bytes.data(), (long)Bytes.size(), "t.pvr", false);
    // The loader expects the file to stand at the PVR header, behind the 8 bytes in front of it.
    ASSERT_TRUE(file->seek(8));
    core::dimension2d<s32> size;
    // Zero to begin with, so the checks below show that the loader filled them in.
    u32 internalFormat = 0, format = 0, type = 0, levels = 0;
    const u32 name = loadPVRTexture(file, size, internalFormat, format, type, levels, 8);
    EXPECT_NE(name, 0u);
    EXPECT_EQ(size, core::dimension2d<s32>(8, 8));
    EXPECT_EQ(internalFormat, (u32)GL_RGBA);
    EXPECT_EQ(format, (u32)GL_RGBA);
    EXPECT_EQ(type, (u32)GL_UNSIGNED_BYTE);
    EXPECT_EQ(levels, 1u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((u32)bound, name); // left bound
    // The loader returns a bare GL name with no texture object around it, so the caller has to
    // delete it.
    glDeleteTextures(1, &name);
    file->drop();
}

// Each render target has a GL object of its own.
TEST_F(NativeTexture, RenderTargetsHaveTheirOwnObjects)
{
    // Equal sizes and different names: the two targets must not end up sharing one GL object.
    COpenGLESTexture* a = new COpenGLESTexture(core::dimension2d<s32>(32, 32), "rt1", Driver, false);
    COpenGLESTexture* b = new COpenGLESTexture(core::dimension2d<s32>(32, 32), "rt2", Driver, false);
    EXPECT_TRUE(a->isRenderTarget());
    EXPECT_FALSE(a->hasMipMaps());
    EXPECT_NE(a->getOpenGLTextureName(), 0u);
    EXPECT_NE(a->getOpenGLTextureName(), b->getOpenGLTextureName());
    EXPECT_EQ(a->getSize(), core::dimension2d<s32>(32, 32));

    // Red into a, blue into b; each keeps its own picture.
    glViewport(0, 0, kSide, kSide);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Takes the framebuffer's present content into the texture, so it has to come before the blue
    // clear. If both targets shared an object, the second copy would replace the first and a would
    // draw blue.
    a->unbindRTT();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    b->unbindRTT();
    // Drawing starts after both copies are made, because draw clears and overwrites the
    // framebuffer.
    draw(a, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), (RGB{255, 0, 0}));
    draw(b, kSide);
    EXPECT_EQ(rgbAt(readPixelsRGBA(), 32, 32), (RGB{0, 0, 255}));
    a->drop();
    b->drop();
}
