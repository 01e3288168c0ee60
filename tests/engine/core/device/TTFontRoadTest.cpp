/*
 * Draws text with a TrueType font through the GL ES driver and judges it by counting pixels read
 * back from a 320 x 480 surface. TTDevice supplies the device, face and font for a test and
 * releases them when it leaves scope; drawFrame turns a drawing callback into a pixel image, and
 * the small colour predicates sort its pixels. One test compares plain text with its measured box
 * and with a bordered copy of itself. The other draws the same text to the screen and into a
 * render target, then compares the amount of ink.
 */
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <functional>

#include "CGUITTFont.h"
#include "COGLES1Texture.h"
#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"

using namespace irr;
using velmora::testing::RGBAPixels;

namespace
{

// Pixels are read before endScene, because presenting a frame may leave the back buffer's contents
// undefined.
RGBAPixels drawFrame(video::IVideoDriver* driver, const std::function<void()>& draw)
{
    velmora::testing::clearColourBuffer();
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    draw();
    RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    driver->endScene();
    return pixels;
}

// Antialiased edges fall between these tests: a grey of (120, 120, 120) is inked but neither white
// nor red.
bool white(const std::array<unsigned char, 4>& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool red(const std::array<unsigned char, 4>& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool inked(const std::array<unsigned char, 4>& p) { return (p[0] | p[1] | p[2]) != 0; }

// Holds one reference each to the device, face and font. Font stays null when the device could not
// be created, so a test must assert Device before it uses Font.
struct TTDevice
{
    TTDevice()
        : Device(createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32)), Face(new gui::CGUITTFace()),
          Font(0)
    {
        if (!Device)
            return;
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow; a failure here is recorded and the test goes on.
        EXPECT_TRUE(Face->load(VELMORA_TEST_FONT));
        Font = new gui::CGUITTFont(Device->getVideoDriver());
        EXPECT_TRUE(Font->attach(Face, 24, 0, video::SColor(0)));
    }
    // Also runs when an ASSERT leaves the test early. The device goes last, since the font was
    // built on its driver.
    ~TTDevice()
    {
        if (Font)
            Font->drop();
        Face->drop();
        if (Device)
            Device->drop();
    }
    IrrlichtDevice* Device;
    gui::CGUITTFace* Face;
    gui::CGUITTFont* Font;
};

} // namespace

// "Hg" at 24 pixels: ink inside the measured box, the 'g' below the baseline
// (24 pixels under the pen), and the 'H' not.
TEST(TTFontRoad, TextDrawnOnTheGLESDriver)
{
    TTDevice t;
    ASSERT_NE(t.Device, nullptr);
    video::IVideoDriver* driver = t.Device->getVideoDriver();
    const core::dimension2d<s32> dim = t.Font->getDimension(L"Hg");
    const s32 hWidth = t.Font->getDimension(L"H").Width;
    const s32 x0 = 40, y0 = 100, baseline = y0 + 24;

    const RGBAPixels p = drawFrame(driver, [&]() {
        t.Font->draw(L"Hg", core::rect<s32>(x0, y0, 300, 200), video::SColor(255, 255, 255, 255));
    });
    // The measured box is tested first, so belowG and belowH count only ink past its bottom edge,
    // in rows 124 to 131. The column x0 + hWidth separates the two letters, and ink anywhere else
    // counts as outside.
    int inBox = 0, belowG = 0, belowH = 0, outside = 0;
    for (s32 y = 0; y < p.height; ++y)
        for (s32 x = 0; x < p.width; ++x)
        {
            if (!inked(p.at(x, y)))
                continue;
            const bool inColumns = x >= x0 && x < x0 + dim.Width;
            if (inColumns && y >= y0 && y < y0 + dim.Height)
                ++inBox;
            else if (inColumns && y >= baseline && y < baseline + 8 && x >= x0 + hWidth)
                ++belowG;
            else if (inColumns && y >= baseline && y < baseline + 8)
                ++belowH;
            else
                ++outside;
        }
    EXPECT_GT(inBox, 50);
    EXPECT_GT(belowG, 5);
    EXPECT_EQ(0, belowH);
    EXPECT_EQ(0, outside);

    // A red border of 4/64 pixel per pixel of size (1.5 pixels) rims the white ink and covers no neighbour: every pixel
    // that was full white stays white.
    t.Font->setBorder(4, video::SColor(255, 255, 0, 0));
    const RGBAPixels b = drawFrame(driver, [&]() {
        t.Font->draw(L"Hg", core::rect<s32>(x0, y0, 300, 200), video::SColor(255, 255, 255, 255));
    });
    int reds = 0, lost = 0;
    // The four-pixel margin leaves room for the 1.5-pixel border on each side.
    for (s32 y = y0 - 4; y < baseline + 10; ++y)
        for (s32 x = x0 - 4; x < x0 + dim.Width + 4; ++x)
        {
            reds += red(b.at(x, y));
            // Only nearly full white pixels of the plain frame are compared; softer edge pixels
            // may take on red from the border.
            if (p.at(x, y)[0] > 250 && p.at(x, y)[1] > 250 && !white(b.at(x, y)))
                ++lost;
        }
    EXPECT_GT(reds, 20);

    EXPECT_EQ(0, lost);
}

// Under ETCF_ALWAYS_16_BIT glyph textures are still 32-bit, the flags come
// back, and after drawInTexture the target, read through a framebuffer
// object, holds the ink that draw puts on the screen.
TEST(TTFontRoad, DrawInTextureFillsTheTarget)
{
    TTDevice t;
    ASSERT_NE(t.Device, nullptr);
    video::IVideoDriver* driver = t.Device->getVideoDriver();
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_16_BIT, true);
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, false);
    // The glyph is fetched while the 16-bit flags are set, so a texture created at this point has
    // to cope with them.
    const gui::CGUITTGlyph* g = t.Font->getGlyph(t.Font->getGlyphByChar(L'H'));
    ASSERT_NE(nullptr, g->Texture);
    EXPECT_EQ(video::ECF_A8R8G8B8, g->Texture->getColorFormat());
    EXPECT_TRUE(driver->getTextureCreationFlag(video::ETCF_ALWAYS_16_BIT));
    EXPECT_FALSE(driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT));
    // Back to 32-bit before the render target is created.
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_16_BIT, false);
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);

    const RGBAPixels screen = drawFrame(driver, [&]() {
        t.Font->draw(L"Hg", core::rect<s32>(0, 0, 64, 32), video::SColor(255, 255, 255, 255));
    });
    int screenInk = 0;
    for (s32 y = 0; y < 32; ++y)
        for (s32 x = 0; x < 64; ++x)
            screenInk += white(screen.at(x, y));

    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(64, 32), "ttTarget");
    ASSERT_NE(nullptr, target);
    // The returned screen pixels are ignored; the result to examine is in the target.
    drawFrame(driver, [&]() {
        t.Font->drawInTexture(L"Hg", target, core::rect<s32>(0, 0, 64, 32), video::SColor(255, 255, 255, 255));
    });

    // The GL texture name needed for the framebuffer attachment comes from the driver's own
    // texture class.
    video::COpenGLESTexture* gl = dynamic_cast<video::COpenGLESTexture*>(target);
    ASSERT_NE(nullptr, gl);
    // The framebuffer-object entry points of the extension.
    auto glGenFramebuffersOES = (PFNGLGENFRAMEBUFFERSOESPROC)eglGetProcAddress("glGenFramebuffersOES");
    auto glBindFramebufferOES = (PFNGLBINDFRAMEBUFFEROESPROC)eglGetProcAddress("glBindFramebufferOES");
    auto glFramebufferTexture2DOES =
        (PFNGLFRAMEBUFFERTEXTURE2DOESPROC)eglGetProcAddress("glFramebufferTexture2DOES");
    auto glCheckFramebufferStatusOES =
        (PFNGLCHECKFRAMEBUFFERSTATUSOESPROC)eglGetProcAddress("glCheckFramebufferStatusOES");
    auto glDeleteFramebuffersOES = (PFNGLDELETEFRAMEBUFFERSOESPROC)eglGetProcAddress("glDeleteFramebuffersOES");
    ASSERT_TRUE(glGenFramebuffersOES && glBindFramebufferOES && glFramebufferTexture2DOES &&
                glCheckFramebufferStatusOES && glDeleteFramebuffersOES);
    GLuint fbo = 0;
    glGenFramebuffersOES(1, &fbo);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                              gl->getOpenGLTextureName(), 0);
    ASSERT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE_OES, glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES));
    // glReadPixels takes its data from the bound framebuffer, so the read must come before the
    // window's framebuffer is bound again.
    const RGBAPixels inTarget = velmora::testing::readPixelsRGBA(0, 0, 64, 32);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDeleteFramebuffersOES(1, &fbo);

    int targetInk = 0;
    for (s32 y = 0; y < 32; ++y)
        for (s32 x = 0; x < 64; ++x)
            targetInk += white(inTarget.at(x, y));
    EXPECT_GT(screenInk, 40);
    // Counting makes row order irrelevant. The tolerance is a tenth plus two: with 200 white
    // pixels on the screen, the target may hold 178 to 222.
    EXPECT_NEAR(screenInk, targetInk, screenInk / 10 + 2);
}
