#ifndef VELMORA_TEST_OGLES1_TEXTURE_FIXTURE_H
#define VELMORA_TEST_OGLES1_TEXTURE_FIXTURE_H

// The OpenGL ES driver on a headless GL for texture tests, and a plain
// textured quad drawn over a viewport so tests can read the texels back.

#include "COGLES1Driver.h"
#include "COGLES1Texture.h"
#include "HeadlessGL.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using namespace irr;
using namespace irr::video;
using velmora::testing::HeadlessGL;
using velmora::testing::readPixelsRGBA;

const int kSide = 64;

// The OpenGL ES driver on a headless GL; Mesa offers no PVRTC.
class TextureOnGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GL.ok()) << GL.error();
        Driver = static_cast<COpenGLESDriver*>(
            createOpenGLDriver(core::dimension2d<s32>(kSide, kSide), 0xF000, 32, false, 0, false, false));
        ASSERT_NE(Driver, nullptr);
    }
    void TearDown() override
    {
        if (Driver)
            Driver->drop();
    }

    // Draws the texture over the viewport (nearest filtering, texel colours
    // replace the fragment's); texture row 0 lands at the bottom.
    void draw(const COpenGLESTexture* texture, int viewport, bool keepFilters = false)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->getOpenGLTextureName());
        if (!keepFilters)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        drawBound(viewport);
    }

    // Draws a quad over the viewport with the texture bound to unit 0 now
    // (no bind here: what the driver left bound shows).
    void drawBound(int viewport)
    {
        // Plain GL state, whatever the driver set up.
        const GLenum off[] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST,
                              GL_FOG,       GL_SCISSOR_TEST, GL_STENCIL_TEST};
        for (GLenum cap : off)
            if (cap != GL_BLEND || !KeepBlending)
                glDisable(cap);
        glColorMask(1, 1, 1, 1);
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
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }

    //! Leaves blending as the test set it (for keyed textures).
    bool KeepBlending = false;
    HeadlessGL GL{kSide, kSide};
    COpenGLESDriver* Driver = 0;
};

typedef std::array<int, 3> RGB;

RGB rgbAt(const velmora::testing::RGBAPixels& p, int x, int y)
{
    const auto px = p.at(x, y);
    return RGB{px[0], px[1], px[2]};
}


} // namespace

#endif
