/*
 * Checks how the extension handler turns GL's texts and limits into a version number, feature
 * flags and a texture unit count. The version parser is called directly on plain strings and needs
 * no context. The other tests open a headless GL, feed chosen answers through the shared
 * intercept, and run initExtensions on a new handler for each case. The intercept is put back at
 * the end so that later tests see the real GL.
 */
#include "COGLES1ExtensionHandler.h"
#include "GLIntercept.h"
#include "HeadlessGL.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using namespace irr::video;

TEST(OGLES1ExtensionHandler, VersionNumbers)
{
    struct Case
    {
        const char* text;
        u32 version;
    };
    // Minor digits do not map one to one: 1.1 gives 102 while 1.5 gives 105. Text after the number
    // is ignored, and text starting with letters gives 0.
    const Case cases[] = {{"1.0", 100}, {"1.1", 102}, {"2.0", 200}, {"OpenGL ES-CM 1.1", 0},
                          {"1.5 Mesa", 105},  {"", 0}, {"3", 300}, {"1.10000000000000000009", 102}};
    for (const Case& c : cases)
        EXPECT_EQ(COpenGLESExtensionHandler::parseVersion(c.text), c.version) << c.text;
}

TEST(OGLES1ExtensionHandler, ExtensionTexts)
{
    velmora::testing::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.ok()) << gl.error();

    SGLIntercept& i = glIntercept();
    i.OverrideStrings = true;
    i.Version = "1.1";

    // A name is taken only when a blank follows it; unknown names are
    // printed and ignored, and the list's line is ended.
    struct Case
    {
        const char* extensions;
        bool fbo;
        bool pvrtc;
    };
    const Case cases[] = {
        {"GL_OES_framebuffer_object GL_IMG_texture_compression_pvrtc ", true, true},
        {"GL_OES_framebuffer_object GL_IMG_texture_compression_pvrtc", true, false},
        {"GL_NOT_A_KNOWN_ONE GL_OES_framebuffer_object ", true, false},
        {"GL_OES_framebuffer_objec ", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extensions);
        i.Extensions = c.extensions;
        // A new handler for each case keeps flags found in one list out of the next.
        COpenGLESExtensionHandler handler;
        testing::internal::CaptureStdout();
        handler.initExtensions(true);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(handler.FeatureAvailable[229], c.fbo);
        EXPECT_EQ(handler.FeatureAvailable[169], c.pvrtc);
        EXPECT_EQ(handler.queryFeature(EVDF_FRAMEBUFFER_OBJECT), c.fbo);
        EXPECT_TRUE(handler.StencilBuffer);
        EXPECT_EQ(handler.GLVersion, 102u);
        // The expected output runs up to the last blank. In the second case the name after it is
        // left out, and a list without a blank prints nothing, not even a line end.
        const std::string text = c.extensions;
        // Printed on one line, which is ended so that the next report starts its own.
        const std::string printed = text.substr(0, text.rfind(' ') == std::string::npos ? 0 : text.rfind(' ') + 1);
        EXPECT_EQ(out, printed.empty() ? std::string() : printed + "\n");
    }
    i.OverrideStrings = false;
}

// The units GL reports, capped at the engine's four texture layers.
TEST(OGLES1ExtensionHandler, TextureUnitsAreCappedAtTheLayerCount)
{
    velmora::testing::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.ok()) << gl.error();
    SGLIntercept& i = glIntercept();
    const struct
    {
        int reported;
        u32 kept;
    } cases[] = {{8, 4}, {4, 4}, {2, 2}, {1, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reported);
        i.MaxTextureUnits = c.reported;
        COpenGLESExtensionHandler handler;
        testing::internal::CaptureStdout();
        handler.initExtensions(false);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(handler.MaxTextureUnits, c.kept);
    }
    // Keeps the 0 of the last case from staying in the shared intercept.
    i.MaxTextureUnits = -1;
}
