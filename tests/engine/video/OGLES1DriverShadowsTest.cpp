// Stencil shadows of the OpenGL ES driver on a headless context.
#include "GLIntercept.h"
#include "HeadlessGL.h"
#include "OGLES1TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using velmora::testing::RGBAPixels;
using velmora::testing::readPixelsRGBA;

namespace
{

// Spells one GL call as text, with the arguments as decimal integers joined by commas.
// call("glDrawArrays", {GL_TRIANGLES, 0, 36}) gives "glDrawArrays(4,0,36)". The spelling has to
// match the interceptor's trace character for character, because the order test compares plain
// strings.
std::string call(const char* name, std::initializer_list<int> args)
{
    std::string s = std::string(name) + "(";
    const char* sep = "";
    for (int a : args)
    {
        s += sep + std::to_string(a);
        sep = ",";
    }
    return s + ")";
}

//! Plain GL, white colour, depth 0.5 everywhere from a
//! receiver square at z = 0, stencil 0.
void drawReceiver()
{
    plainGLState();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // glClear obeys the depth mask, so writes must be on before the clear or the depths of an
    // earlier round would survive it.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const GLfloat square[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glVertexPointer(3, GL_FLOAT, 0, square);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}

//! The near (z = -0.5, facing the viewer) and far (z = 0.5, facing away)
//! faces of a box over the middle half of the view: the receiver lies
//! between them.
std::vector<core::vector3df> shadowVolume()
{
    // With identity matrices and the default depth range, z = -0.5 lands at depth 0.25 and z = 0.5
    // at 0.75, on either side of the receiver's 0.5. The near triangles wind counterclockwise and
    // the far ones clockwise. The box needs no side faces, since such a view sees them edge-on.
    const f32 n = -0.5f, f = 0.5f, a = -0.5f, b = 0.5f;
    return {{a, a, n}, {b, a, n}, {b, b, n}, {a, a, n}, {b, b, n}, {a, b, n},
            {a, a, f}, {b, b, f}, {b, a, f}, {a, a, f}, {a, b, f}, {b, b, f}};
}

} // namespace

TEST(OGLES1DriverShadows, WithoutAStencilBufferNothingReachesGL)
{
    DriverOnPbuffer d(64, 64);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    ASSERT_FALSE(d.driver->StencilBuffer);
    const std::vector<core::vector3df> volume = shadowVolume();
    // Resets the counters after the driver's own set-up, so the total covers just the three shadow
    // calls below.
    glIntercept().reset();
    d.driver->drawStencilShadowVolume(volume.data(), (s32)volume.size(), false);
    d.driver->drawStencilShadowVolume(volume.data(), (s32)volume.size(), true);
    d.driver->drawStencilShadow(true);
    EXPECT_EQ(glIntercept().total(), 0);
}

TEST(OGLES1DriverShadows, VolumePassesInOrderAndRestoresState)
{
    DriverOnPbuffer d(64, 64, true);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    ASSERT_TRUE(d.driver->StencilBuffer);
    // All 36 vertices coincide, so the triangles cover no pixel; this test is about the calls and
    // the state, not the picture.
    std::vector<core::vector3df> triangles(36, core::vector3df(0.0f, 0.0f, 0.0f));

    struct Case
    {
        bool zfail;
        std::vector<std::string> expected;
    };
    // Z-pass counts where the depth test passes: front faces add, then back faces subtract. Z-fail
    // counts where it fails: back faces add, then front faces subtract. The order of cull and
    // stencil calls differs between the two lists and is part of what is compared.
    const Case cases[] = {
        {false,
         {call("glCullFace", {GL_BACK}), call("glStencilOp", {GL_KEEP, GL_KEEP, GL_INCR}),
          call("glDrawArrays", {GL_TRIANGLES, 0, 36}), call("glCullFace", {GL_FRONT}),
          call("glStencilOp", {GL_KEEP, GL_KEEP, GL_DECR}), call("glDrawArrays", {GL_TRIANGLES, 0, 36})}},
        {true,
         {call("glStencilOp", {GL_KEEP, GL_INCR, GL_KEEP}), call("glCullFace", {GL_FRONT}),
          call("glDrawArrays", {GL_TRIANGLES, 0, 36}), call("glStencilOp", {GL_KEEP, GL_DECR, GL_KEEP}),
          call("glCullFace", {GL_BACK}), call("glDrawArrays", {GL_TRIANGLES, 0, 36})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zfail ? "zfail" : "zpass");
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        // GL_FRONT_AND_BACK and GL_GREATER are not GL's defaults, so a driver that merely went
        // back to defaults would fail the checks after the draw.
        glCullFace(GL_FRONT_AND_BACK);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_GREATER);
        glIntercept().reset();
        d.driver->drawStencilShadowVolume(triangles.data(), 36, c.zfail);

        std::string expected;
        for (const std::string& s : c.expected)
            expected += s + ";";
        // Position 0 means the trace must begin with these six calls; whatever follows them is not
        // compared.
        EXPECT_EQ(glIntercept().Trace.find(expected), 0u) << glIntercept().Trace;
        EXPECT_EQ(glIntercept().count("glDrawArrays"), 2);

        // Polygon offset is expected to be on after the call, while the culling, stencil and depth
        // settings must equal those made before it.
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLint mode = 0, func = 0;
        GLboolean depthMask = GL_FALSE, colorMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        EXPECT_EQ(mode, GL_FRONT_AND_BACK);
        EXPECT_EQ(func, GL_GREATER);
        EXPECT_TRUE(depthMask);
        EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]);
    }

    // No vertices, no pass.
    glIntercept().reset();
    // An empty count and a null pointer with a non-zero count must both return before any GL call.
    d.driver->drawStencilShadowVolume(triangles.data(), 0, false);
    d.driver->drawStencilShadowVolume(0, 36, false);
    EXPECT_EQ(glIntercept().total(), 0);
}

TEST(OGLES1DriverShadows, ShadowFillsWhereTheVolumeMeetsTheReceiver)
{
    DriverOnPbuffer d(64, 64, true);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    const std::vector<core::vector3df> volume = shadowVolume();
    const std::array<unsigned char, 4> white = {255, 255, 255, 255}, black = {0, 0, 0, 255};

    for (bool zfail : {false, true})
    {
        SCOPED_TRACE(zfail ? "zfail" : "zpass");
        drawReceiver();
        // Z-pass: the near face at 0.25 passes against 0.5 and adds one, the far face at 0.75
        // fails and subtracts nothing. Z-fail: the far face fails and adds one, the near face
        // passes. Both leave 1 inside the square and 0 outside.
        d.driver->drawStencilShadowVolume(volume.data(), (s32)volume.size(), zfail);
        glDisable(GL_DEPTH_TEST);
        d.driver->drawStencilShadow(true, SColor(255, 0, 0, 0), SColor(255, 0, 0, 0), SColor(255, 0, 0, 0),
                                    SColor(255, 0, 0, 0));
        RGBAPixels shot = readPixelsRGBA();
        // The middle half of the view, pixels 16 to 47, is in shadow.
        for (int y = 0; y < 64; y += 3)
            for (int x = 0; x < 64; x += 3)
            {
                // The volume's edges at -0.5 and 0.5 map to (−0.5 + 1) / 2 * 64 = 16 and to 48.
                // Steps of 3 sample 15 and 18, then 45 and 48, so each edge is tested from both
                // sides.
                const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
                ASSERT_EQ(shot.at(x, y), inside ? black : white) << x << "," << y;
            }

        // The stencil buffer was cleared: a second fill changes nothing.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        // Clears colour alone: the stencil values are still those left by the fill above, whose
        // first argument was true.
        glClear(GL_COLOR_BUFFER_BIT);
        d.driver->drawStencilShadow(false);
        shot = readPixelsRGBA();
        EXPECT_EQ(shot.at(32, 32), white);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    }
}
