// Render targets and the screen shot of the OpenGL ES driver on a headless
// context.
#include "GLIntercept.h"
#include "HeadlessGL.h"
#include "LogCapture.h"
#include "OGLES1TestDriver.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using namespace irr::video;
using velmora::testing::RGBAPixels;
using velmora::testing::readPixelsRGBA;

namespace
{

typedef std::array<unsigned char, 4> RGBA;

//! A texture of another driver.
struct ForeignTexture : ITexture
{
    // Looks like an ordinary 8 x 8 texture except for the driver type it reports, EDT_NULL, and a
    // lock that yields no pixels.
    ForeignTexture() : ITexture("foreign"), Size(8, 8) {}
    void* lock(bool) override { return 0; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}
    // A member because both size getters return a reference to it.
    core::dimension2d<s32> Size;
};

void expectViewport(GLint x, GLint y, GLint w, GLint h)
{
    // Asks GL itself, not the driver. The -1 values make a query that writes nothing fail, as no
    // width or height can be negative.
    GLint vp[4] = {-1, -1, -1, -1};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], x);
    EXPECT_EQ(vp[1], y);
    EXPECT_EQ(vp[2], w);
    EXPECT_EQ(vp[3], h);
}

} // namespace

TEST(OGLES1DriverRenderTargets, BackToTheScreenResetsTheViewPortAndClears)
{
    DriverOnPbuffer d(320, 480);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    // An odd view port first, so the full 320 x 480 found afterwards must have been set by
    // setRenderTarget.
    glViewport(5, 5, 10, 10);
    glIntercept().reset();
    EXPECT_TRUE(drv->setRenderTarget(0, true, true, SColor(255, 0, 128, 255)));
    expectViewport(0, 0, 320, 480);
    // The list holds the mask of each glClear followed by a semicolon, so this also demands that
    // colour and depth go in one call.
    EXPECT_EQ(glIntercept().ClearMasks, std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) + ";");
    EXPECT_EQ(drv->getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));
    const RGBA cleared = readPixelsRGBA().at(160, 240);
    EXPECT_EQ(cleared[0], 0);
    // 128 passes through a float and back to eight bits and may come out one off; 0 and 255 are
    // exact.
    EXPECT_NEAR(cleared[1], 128, 1);
    EXPECT_EQ(cleared[2], 255);

    // Neither buffer: an empty clear.
    glIntercept().reset();
    EXPECT_TRUE(drv->setRenderTarget(0, false, false, SColor(0)));
    // glClear is still called, with no bits set, so the list has the entry 0 and is not empty.
    EXPECT_EQ(glIntercept().ClearMasks, "0;");
}

TEST(OGLES1DriverRenderTargets, ATextureOfAnotherDriverIsRefused)
{
    DriverOnPbuffer d(64, 64);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    ForeignTexture* foreign = new ForeignTexture();
    capturedLog().clear();
    glIntercept().reset();
    EXPECT_FALSE(d.driver->setRenderTarget(foreign, true, true, SColor(0)));
    // The refusal has to come before any traced GL call, so the target in use and its contents
    // stay as they were.
    EXPECT_EQ(glIntercept().total(), 0);
    EXPECT_EQ(d.driver->RenderTargetTexture, nullptr);
    // Stops the test here if nothing was logged, since the checks below read entry 0.
    ASSERT_EQ(capturedLog().size(), 1u);
    EXPECT_EQ(capturedLog()[0].Text, "Fatal Error: Tried to set a texture not owned by this driver.");
    EXPECT_EQ(capturedLog()[0].Level, ELL_ERROR);
    foreign->drop();
}

// Follows a picture through the whole path: batched quads drawn into the target, the switch back
// to the screen, then the target used as the texture of an image.
TEST(OGLES1DriverRenderTargets, APictureDrawnIntoATargetShowsInALater2DDraw)
{
    DriverOnPbuffer d(320, 480);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    ASSERT_TRUE(drv->queryFeature(EVDF_FRAMEBUFFER_OBJECT));
    ITexture* rt = drv->addRenderTargetTexture(core::dimension2d<s32>(256, 256));
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(rt->isRenderTarget());
    EXPECT_STREQ(rt->getName().c_str(), "rt");

    // Quadrants into the target: red, green on top, blue, white below.
    ASSERT_TRUE(drv->setRenderTarget(rt, true, true, SColor(255, 0, 0, 0)));
    EXPECT_EQ(drv->getCurrentRenderTargetSize(), core::dimension2d<s32>(256, 256));
    expectViewport(0, 0, 256, 256);
    drv->beginScene2D();
    // The four rectangles need no texture and share one state, so they wait as a single batch. No
    // endScene2D follows, which leaves the flush to setRenderTarget.
    drv->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 128, 128));
    drv->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(128, 0, 256, 128));
    drv->draw2DRectangle(SColor(255, 0, 0, 255), core::rect<s32>(0, 128, 128, 256));
    drv->draw2DRectangle(SColor(255, 255, 255, 255), core::rect<s32>(128, 128, 256, 256));
    // Still pending when the target is left: drawn into it all the same.
    ASSERT_TRUE(drv->setRenderTarget(0, true, true, SColor(255, 0, 0, 0)));

    drv->beginScene2D();
    drv->draw2DImage(rt, core::position2d<s32>(10, 20), core::rect<s32>(0, 0, 256, 256));
    drv->endScene2D();
    const RGBAPixels shot = readPixelsRGBA();
    // The copy keeps the screen's rows bottom-up, as an uploaded picture's
    // are, and a render target's v is turned once more: the picture shows
    // with its rows mirrored.
    const RGBA red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255},
               white = {255, 255, 255, 255}, black = {0, 0, 0, 255};
    // The image covers (10, 20) to (266, 276), with its quadrants meeting at x = 138 and y = 148.
    // The probes lie two or three pixels inside the quadrant corners, and the last two lie outside
    // the image. Blue, drawn at the lower left, is expected at the upper left because of the
    // mirrored rows.
    const struct
    {
        int x, y;
        RGBA colour;
    } probes[] = {{12, 22, blue},   {136, 146, blue},  {140, 22, white},  {263, 146, white}, {12, 150, red},
                  {136, 273, red},  {140, 150, green}, {263, 273, green}, {8, 18, black},    {268, 278, black}};
    for (const auto& p : probes)
        EXPECT_EQ(shot.at(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(drv->getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));
}

TEST(OGLES1DriverRenderTargets, WithoutFramebufferObjectsTheBaseMakesTheTarget)
{
    DriverOnPbuffer d(64, 64);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    // Switched off by hand, so the path without framebuffer objects runs even on a context that
    // has them.
    drv->FeatureAvailable[COpenGLESExtensionHandler::IRR_OES_framebuffer_object] = false;
    for (bool mipMaps : {true, false})
    {
        SCOPED_TRACE(mipMaps);
        drv->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, mipMaps);
        const u32 before = drv->getTextureCount();
        // A null name stands for the default "rt". The second pass gives its own name, as the
        // first target is still in the cache then.
        ITexture* rt = drv->addRenderTargetTexture(core::dimension2d<s32>(32, 32), mipMaps ? 0 : "second");
        ASSERT_NE(rt, nullptr);
        EXPECT_STREQ(rt->getName().c_str(), mipMaps ? "rt" : "second");
        EXPECT_FALSE(rt->hasMipMaps());
        EXPECT_EQ(drv->getTextureCount(), before + 1);
        // The cache's reference and the caller's.
        EXPECT_EQ(rt->getReferenceCount(), 2);
        // The target has no mipmaps even when the flag asks for them, yet the flag must read the
        // same afterwards, or textures created later would silently lose theirs.
        EXPECT_EQ(drv->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS), mipMaps);
        // Gives up the caller's reference; the cache keeps its own, so the count taken in the next
        // pass starts one higher.
        rt->drop();
    }
}

TEST(OGLES1DriverRenderTargets, ScreenShotIsTopRowFirst)
{
    // A row of 320 pixels is 960 bytes, a multiple of 4. A row of 321 is 963, which GL would pad
    // to 964 at a pack alignment of 4, shifting each following row by one byte more.
    for (int width : {320, 321})
    {
        SCOPED_TRACE(width);
        const int height = width == 320 ? 480 : 37;
        DriverOnPbuffer d(width, height);
        ASSERT_NE(d.driver, nullptr) << d.gl.error();

        // Blue, the top row red, the right column green; GL counts rows
        // from the bottom.
        glEnable(GL_SCISSOR_TEST);
        const struct
        {
            GLint x, y;
            GLsizei w, h;
            GLfloat r, g, b;
        } fills[] = {{0, 0, width, height, 0, 0, 1}, {0, height - 1, width, 1, 1, 0, 0}, {width - 1, 0, 1, height, 0, 1, 0}};
        // The order matters: later fills cover earlier ones, so the top right pixel, in both the
        // red row and the green column, ends up green.
        for (const auto& f : fills)
        {
            glScissor(f.x, f.y, f.w, f.h);
            glClearColor(f.r, f.g, f.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        // GL's default; the shot must not rely on it.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);

        IImage* image = d.driver->createScreenShot();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getColorFormat(), ECF_R8G8B8);
        EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(width, height));
        const unsigned char* pixels = static_cast<const unsigned char*>(image->lock());
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Steps by the image's own pitch and not by width * 3, so rows with padding would
                // be read correctly as well.
                const unsigned char* p = pixels + (size_t)y * image->getPitch() + (size_t)x * 3;
                // The right column is tested before the top row because green was filled last. Red
                // at y = 0 shows that GL's bottom-up rows have been turned over.
                const int expected = x == width - 1 ? 0x00FF00 : (y == 0 ? 0xFF0000 : 0x0000FF);
                ASSERT_EQ((p[0] << 16) | (p[1] << 8) | p[2], expected) << x << "," << y;
            }
        image->unlock();
        image->drop();
    }
}
