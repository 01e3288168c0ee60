/*
 * Runs the OpenGL ES 1 driver on a real GL context and compares what it stores and reports with
 * what GL itself answers. Apart from the test for absent GL strings, the tests create a
 * DriverOnPbuffer with a 320 by 480 target, call the driver, then read its fields and the GL
 * state. The intercept records GL and EGL calls on the way and is reset just before the call under
 * test, so that set-up work is not counted. It is shared between tests, as is the captured log, so
 * overrides are put back and the log is cleared before its entries are counted.
 */
#include "GLIntercept.h"
#include "OGLES1TestDriver.h"
#include "IMaterialRenderer.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace irr;
using namespace irr::video;

namespace
{

// Scans the captured log from the start and needs both the exact text and the level to match. It
// clears nothing, so a message logged earlier counts as well.
bool logged(const char* text, ELOG_LEVEL level)
{
    for (const SCapturedLog& l : capturedLog())
        if (l.Text == text && l.Level == level)
            return true;
    return false;
}

} // namespace

TEST(OGLES1Driver, StartsOnThePbuffer)
{
    // The capture has to begin before the driver is constructed, because the extension names are
    // printed during construction, and it ends before the first check.
    testing::internal::CaptureStdout();
    DriverOnPbuffer d;
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(d.gl.ok()) << d.gl.error();
    ASSERT_NE(d.driver, nullptr);
    COpenGLESDriver* driver = d.driver;

    // The name is the GL version text, the vendor the GL vendor.
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The driver's name is a wide string, so the GL text is widened character by character for the
    // comparison.
    EXPECT_EQ(std::wstring(driver->getName()), std::wstring(version.begin(), version.end()));
    EXPECT_EQ(std::string(driver->getVendorInfo().c_str()), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_EQ(driver->getDriverType(), EDT_OGLES1);
    EXPECT_EQ(driver->getColorFormat(), ECF_A8R8G8B8);
    EXPECT_EQ(driver->getMaximalPrimitiveCount(), 0xFFFFu);

    // Every extension name followed by a blank is printed.
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Without a blank in the list, find gives npos and substr takes the whole text.
    const std::string first = extensions.substr(0, extensions.find(' '));
    EXPECT_NE(out.find(first), std::string::npos) << out;

    // The limits as this GL reports them, texture units capped at 4.
    GLint units = 0, lights = 0, planes = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    // A GL with 8 units gives 4 here and one with 2 gives 2. The next check also requires this GL
    // to report at least 4, so the cap or the exact limit is reached.
    EXPECT_EQ(driver->MaxTextureUnits, units > 4 ? 4u : (u32)units);
    EXPECT_EQ(driver->MaxTextureUnits, 4u);
    EXPECT_EQ(driver->MaxLights, (u32)lights);
    EXPECT_EQ(driver->getMaximalDynamicLightAmount(), (u32)lights);
    EXPECT_EQ(driver->MaxClipPlanes, (u32)planes);
    EXPECT_EQ(driver->ClipPlanes.size(), (u32)planes);
    EXPECT_EQ(driver->ClipPlaneEnabled.size(), (u32)planes);
    // "OpenGL ES-CM 1.1" begins with letters: version 0 and the warning.
    EXPECT_EQ(driver->GLVersion, 0u);
    EXPECT_TRUE(logged("OpenGL driver version is not 1.2 or better.", ELL_WARNING));

    // Start-up state.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 480);
    GLint depthFunc = 0, frontFace = 0, alphaFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(frontFace, GL_CCW);
    EXPECT_EQ(alphaFunc, GL_GREATER);
    EXPECT_EQ(driver->RenderMode, (u32)COpenGLESDriver::ERM_3D);
    EXPECT_FALSE(driver->ForceRenderStates);
    EXPECT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(320, 480));

    // Read in GL's column-major order, elements 5 and 9 turn y into z - y: with z = 1, a y of 0.25
    // becomes 0.75. The negative zeros compare equal to plain zeros, so their sign does not matter
    // to the loop.
    const f32 flip[16] = {1, -0.0f, 0, 0, -0.0f, -1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(driver->RenderTargetFlipMatrix[i], flip[i]) << i;
    // The matrix caches whether it is known to be the identity. The flag must be off here, or code
    // that relies on it could skip the flip.
    EXPECT_FALSE(driver->RenderTargetFlipMatrix.getDefinitelyIdentityMatrix());
}

TEST(OGLES1Driver, RendererTableAndQuadIndices)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* driver = d.driver;

    ASSERT_EQ(driver->getMaterialRendererCount(), 26u);
    // A set drops repeated pointers, so its size counts distinct renderers: of 26 slots, 4 to 9
    // repeat slot 3 and 19 to 23 repeat slot 18, which leaves 26 - 6 - 5 = 15.
    std::set<IMaterialRenderer*> objects;
    for (u32 i = 0; i < 26; ++i)
        objects.insert(driver->getMaterialRenderer(i));
    EXPECT_EQ(objects.size(), 15u);
    for (u32 i = 4; i <= 9; ++i)
        EXPECT_EQ(driver->getMaterialRenderer(i), driver->getMaterialRenderer(3));
    for (u32 i = 19; i <= 23; ++i)
        EXPECT_EQ(driver->getMaterialRenderer(i), driver->getMaterialRenderer(18));
    EXPECT_NE(driver->getMaterialRenderer(3), driver->getMaterialRenderer(18));
    EXPECT_EQ(driver->getMaterialRenderer(18)->getRenderCapability(), 1);
    EXPECT_EQ(driver->getMaterialRenderer(0)->getRenderCapability(), 0);

    // Transparent types decide the render pass; the alpha-reference type is solid.
    for (u32 type = 0; type < 26; ++type)
    {
        const bool transparent = type == 13 || type == 14 || type == 16 || type == 17 || type == 25;
        EXPECT_EQ(driver->getMaterialRenderer(type)->isTransparent(), transparent) << type;
    }

    // Each quad has four vertices and six indices, two triangles sharing an edge: 4q + {0, 1, 2,
    // 1, 2, 3}. The last quad is q = 63, so its indices start at 63 * 6 = 378 and its first vertex
    // is 252.
    const u16 begin[12] = {0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7};
    const u16 end[6] = {252, 253, 254, 253, 254, 255};
    EXPECT_EQ(std::memcmp(driver->QuadIndices, begin, sizeof(begin)), 0);
    EXPECT_EQ(std::memcmp(driver->QuadIndices + 378, end, sizeof(end)), 0);
    // The span is one more than the highest index, 255, and the cursor starts at its beginning.
    EXPECT_EQ(driver->QuadVerticesEnd - driver->QuadVerticesBegin, 256);
    EXPECT_EQ(driver->QuadVerticesCursor, driver->QuadVerticesBegin);
    EXPECT_EQ(sizeof(COpenGLESDriver::QuadVertex), 20u);
}

TEST(OGLES1Driver, ViewPortIsClippedToTheTarget)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();

    // One requested area, the rectangle the driver should keep, whether glViewport is expected,
    // and the x, y, width and height GL should then hold.
    struct Case
    {
        core::rect<s32> area;
        core::rect<s32> stored;
        bool glCall;
        GLint gl[4];
    };
    // GL counts y from the bottom, so the third area, with its lower edge at 70, starts at 480 -
    // 70 = 410. In the second, the left edge 100 is pulled back to the right edge 50, and in the
    // fourth the top edge 500 is clipped to 480. Both end up with no surface, so GL is not called.
    const Case cases[] = {
        {core::rect<s32>(-10, -10, 1000, 1000), core::rect<s32>(0, 0, 320, 480), true, {0, 0, 320, 480}},
        {core::rect<s32>(100, 100, 50, 200), core::rect<s32>(50, 100, 50, 200), false, {}},
        {core::rect<s32>(10, 20, 110, 70), core::rect<s32>(10, 20, 110, 70), true, {10, 410, 100, 50}},
        {core::rect<s32>(0, 500, 320, 600), core::rect<s32>(0, 480, 320, 480), false, {}},
    };
    for (const Case& c : cases)
    {
        // A recognisable viewport is set before the reset, so this call is not counted and a
        // skipped update shows as 1, 2, 3, 4.
        glViewport(1, 2, 3, 4);
        glIntercept().reset();
        d.driver->setViewPort(c.area);
        EXPECT_EQ(d.driver->getViewPort(), c.stored);
        EXPECT_EQ(glIntercept().count("glViewport"), c.glCall ? 1 : 0);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        const GLint unchanged[4] = {1, 2, 3, 4};
        const GLint* expected = c.glCall ? c.gl : unchanged;
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(vp[i], expected[i]);
    }
}

TEST(OGLES1Driver, BeginSceneClearsDepthAndLeavesColour)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();

    // Red differs from the blue handed to beginScene, so a colour clear would show up in the
    // pixels.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fill the depth buffer with 0 so nothing passes a less-or-equal test.
    glClearDepthf(0.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);
    // glClear leaves depth untouched while depth writes are masked off. Both GL and the driver's
    // remembered material are set to off, so beginScene has to turn writing on in both for the
    // clear to work.
    glDepthMask(GL_FALSE);
    d.driver->LastMaterial.ZWriteEnable = false;

    glIntercept().reset();
    EXPECT_TRUE(d.driver->beginScene(true, true, SColor(255, 0, 0, 255)));
    // The record holds each mask followed by a semicolon, so this also proves that there was a
    // single clear.
    EXPECT_EQ(glIntercept().ClearMasks, std::to_string(GL_DEPTH_BUFFER_BIT) + ";");
    EXPECT_TRUE(d.driver->LastMaterial.ZWriteEnable);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);

    // Colour stays red; the cleared depth lets a green quad at depth 0.5 through.
    velmora::testing::RGBAPixels before = velmora::testing::readPixelsRGBA(0, 0, 320, 480);
    EXPECT_EQ(before.at(160, 240)[0], 255);
    EXPECT_EQ(before.at(160, 240)[2], 0);

    // With z = 0 and the default depth range the quad lies at depth 0.5. It passes against the
    // cleared 1.0 and would fail against the old 0.0.
    const GLfloat quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    plainGLState();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    velmora::testing::RGBAPixels after = velmora::testing::readPixelsRGBA(0, 0, 320, 480);
    EXPECT_EQ(after.at(160, 240)[0], 0);
    EXPECT_EQ(after.at(160, 240)[1], 255);

    // Without the z-buffer flag nothing is cleared.
    glIntercept().reset();
    d.driver->beginScene(true, false, SColor(255, 0, 0, 255));
    // glClear is still called once, with no bits set.
    EXPECT_EQ(glIntercept().ClearMasks, "0;");
}

TEST(OGLES1Driver, EndSceneSwapsAndFeedsTheFrameStatistics)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();

    // Declared after d, the texture is destroyed before the driver.
    COpenGLESTexture texture(core::dimension2d<s32>(4, 4), "t", d.driver, false);
    d.driver->beginScene();
    EXPECT_TRUE(d.driver->setTexture(0, &texture));
    glIntercept().reset();
    EXPECT_TRUE(d.driver->endScene());
    EXPECT_EQ(glIntercept().count("eglSwapBuffers"), 1);
    EXPECT_EQ(d.driver->getTextureBindingCount(), 1u);
    // Unbinding comes after the count has been read and before the local texture dies, so the
    // driver is not left with a pointer to a destroyed object.
    d.driver->setTexture(0, 0);
}

TEST(OGLES1Driver, ClearZBufferKeepsTheDepthWriteMask)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    // Starting with writes off matters most: the driver has to enable them for the clear and then
    // restore them.
    for (GLboolean saved : {GL_FALSE, GL_TRUE})
    {
        glDepthMask(saved);
        glIntercept().reset();
        d.driver->clearZBuffer();
        EXPECT_EQ(glIntercept().ClearMasks, std::to_string(GL_DEPTH_BUFFER_BIT) + ";");
        // Starts as the opposite of the expected value, so a query that wrote nothing would fail
        // the check.
        GLboolean mask = !saved;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, saved);
    }
}

TEST(OGLES1Driver, FeatureAnswers)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    // A name counts when a blank follows it. The added byte is not a blank, so a last name without
    // one is still not found.
    const std::string extensions = std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) + "\x01";
    const bool fbo = extensions.find("GL_OES_framebuffer_object ") != std::string::npos;
    // The loop runs two values past the end of the enumeration, and for those the answer must be
    // false.
    for (s32 f = 0; f < EVDF_COUNT + 2; ++f)
    {
        bool expected = f == EVDF_MULTITEXTURE || f == EVDF_BILINEAR_FILTER || f == EVDF_MIP_MAP ||
                        f == EVDF_VERTEX_BUFFER_OBJECT;
        if (f == EVDF_FRAMEBUFFER_OBJECT)
            expected = fbo;
        EXPECT_EQ(d.driver->queryFeature((E_VIDEO_DRIVER_FEATURE)f), expected) << f;
    }
    EXPECT_FALSE(d.driver->queryFeature(EVDF_TEXTURE_NPOT));
}

TEST(OGLES1Driver, MissingGLStringsReadAsEmpty)
{
    // The context is made by hand because the strings must be overridden before the driver exists:
    // it reads them while it is being created.
    velmora::testing::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.ok()) << gl.error();

    // A GL that answers no strings at all: empty names, nothing found.
    SGLIntercept& i = glIntercept();
    i.OverrideStrings = true;
    i.Version = i.Vendor = i.Renderer = i.Extensions = 0;
    COpenGLESDriver* driver = static_cast<COpenGLESDriver*>(
        createOpenGLDriver(core::dimension2d<s32>(64, 64), 0xF000, 32, false, 0, false, false));
    EXPECT_STREQ(driver->getName(), L"");
    EXPECT_EQ(driver->getVendorInfo().size(), 0u);
    EXPECT_EQ(driver->GLVersion, 0u);
    for (u32 f = 0; f < COpenGLESExtensionHandler::IRR_OpenGL_Feature_Count; ++f)
        EXPECT_FALSE(driver->FeatureAvailable[f]);
    driver->drop();
    // The override lives in the shared intercept and would otherwise reach later tests.
    i.OverrideStrings = false;
}


TEST(OGLES1Driver, ShaderConstantsAreRefused)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    // Creating the driver already logs a version warning, so the log is emptied to make the next
    // entry the first.
    capturedLog().clear();
    const f32 value = 1.0f;
    EXPECT_FALSE(d.driver->setVertexShaderConstant("x", &value, 1));
    ASSERT_EQ(capturedLog().size(), 1u);
    EXPECT_EQ(capturedLog()[0].Text,
              "Error: Please call services->setPixelShaderConstant(), not VideoDriver->setPixelShaderConstant().");
    EXPECT_FALSE(d.driver->setPixelShaderConstant("x", &value, 1));
    EXPECT_EQ(d.driver->getVideoDriver(), d.driver);
    EXPECT_EQ(d.driver->getColorBuffer(), &d.driver->VertexColorBuffer);
}
