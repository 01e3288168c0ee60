#ifndef VELMORA_TEST_OGLES1_TEST_DRIVER_H
#define VELMORA_TEST_OGLES1_TEST_DRIVER_H

#include "COGLES1Driver.h"
#include "COGLES1Texture.h"
#include "HeadlessGL.h"

//! A fresh headless context of the given size with the OpenGL ES driver
//! started on it (GL holds its initial state, as the driver assumes).
struct DriverOnPbuffer
{
    explicit DriverOnPbuffer(int width = 320, int height = 480, bool stencil = false) : gl(width, height, stencil)
    {
        if (gl.ok())
            driver = static_cast<irr::video::COpenGLESDriver*>(irr::video::createOpenGLDriver(
                irr::core::dimension2d<irr::s32>(width, height), 0xF000, 32, stencil, 0, false, false));
    }
    ~DriverOnPbuffer()
    {
        if (driver)
            driver->drop();
    }
    velmora::testing::HeadlessGL gl;
    irr::video::COpenGLESDriver* driver = 0;
};

//! Plain GL for a test's own drawing: identity projection and modelview, no
//! texture, lighting, blending, alpha test or culling.
inline void plainGLState()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
}

//! A driver texture holding a real 2 x 2 GL texture object.
struct TestTexture : irr::video::COpenGLESTexture
{
    explicit TestTexture(irr::video::COpenGLESDriver* driver, const char* name = "t")
        : COpenGLESTexture(irr::core::dimension2d<irr::s32>(2, 2), name, driver, false)
    {
        IsRenderTarget = false;
        glGenTextures(1, &TextureName);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, TextureName);
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // GL's own sampling defaults, which the records must match.
        MinFilter = GL_NEAREST_MIPMAP_LINEAR;
        MagFilter = GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    }
};

#endif
