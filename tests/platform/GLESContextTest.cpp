/*
 * Exercises a headless OpenGL ES 1.1 context: its size and buffer depths, drawing and reading
 * back, destruction and re-creation, two contexts at once, and requests that must fail. Each test
 * builds its own HeadlessGL and asserts ok() before going on, because GL functions act on
 * whichever context is current. Pixels return through readPixelsRGBA, whose rows count from the
 * top while GL's count from the bottom. The last two tests use the fixture chiefly to have SDL's
 * video running before they create a GLESContext of their own.
 */
#include "GLESContext.h"
#include "HeadlessGL.h"

#include <GLES/gl.h>
#include <malloc.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using velmora::platform::GLESContext;
using velmora::platform::GLESSurfaceKind;
using velmora::testing::HeadlessGL;
using velmora::testing::readPixelsRGBA;
using velmora::testing::RGBAPixels;

namespace
{

typedef std::array<unsigned char, 4> Pixel;

// glGetString can return null, for instance on a bad name, and a std::string must not be built
// from null, so that case is replaced first.
std::string glString(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace

TEST(GLESContext, HeadlessContextIsGLES11OfTheAskedSize)
{
    HeadlessGL gl(320, 480);
    ASSERT_TRUE(gl.ok()) << gl.error();
    EXPECT_TRUE(gl.context().isHeadless());
    EXPECT_EQ(&gl.context(), GLESContext::current());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // whatever the implementation appends to the version is ignored.
    EXPECT_EQ(0u, glString(GL_VERSION).rfind("OpenGL ES-CM 1.1", 0)) << glString(GL_VERSION);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(320, viewport[2]);
    EXPECT_EQ(480, viewport[3]);
    GLint bits[6] = {0, 0, 0, 0, 0, 0};
    const GLenum names[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    for (int i = 0; i < 6; ++i)
        glGetIntegerv(names[i], &bits[i]);
    EXPECT_EQ(8, bits[0]);
    EXPECT_EQ(8, bits[1]);
    EXPECT_EQ(8, bits[2]);
    EXPECT_EQ(8, bits[3]);
    // Depth has only a lower bound, so a 24-bit buffer passes too; the colour and stencil sizes
    // must match exactly.
    EXPECT_GE(bits[4], 16);
    EXPECT_EQ(0, bits[5]);
    EXPECT_FALSE(gl.context().hasStencil());
}

TEST(GLESContext, StencilOnRequest)
{
    HeadlessGL gl(64, 32, true);
    ASSERT_TRUE(gl.ok()) << gl.error();
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(8, stencil);
    EXPECT_TRUE(gl.context().hasStencil());
}

TEST(GLESContext, ClearAndTriangleReadBackTopDown)
{
    HeadlessGL gl(320, 480);
    ASSERT_TRUE(gl.ok()) << gl.error();

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RGBAPixels cleared = readPixelsRGBA();
    ASSERT_EQ(320, cleared.width);
    ASSERT_EQ(480, cleared.height);
    ASSERT_EQ(size_t(320 * 480 * 4), cleared.bytes.size());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ((Pixel{0, 0, 255, 255}), cleared.at(0, 0));
    EXPECT_EQ((Pixel{0, 0, 255, 255}), cleared.at(319, 479));

    // A red triangle covering the lower-left half of the surface in GL's
    // coordinates: corners (-1,-1), (1,-1), (-1,1).
    glMatrixMode(GL_PROJECTION);
    // With both matrices at identity the vertices are already in clip coordinates, so -1 to 1
    // spans the whole viewport.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    const GLfloat vertices[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    const GLubyte colours[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The array pointers refer to locals of this test, so the arrays are switched off before any
    // later draw could read them.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());
    // The read-back comes after the swap, so the test also needs the drawn pixels to survive
    // swapping off screen.
    EXPECT_TRUE(gl.context().swapBuffers()) << gl.context().error();

    // Rows come back top-down: the bottom-left corner is in the last row.
    RGBAPixels drawn = readPixelsRGBA();
    const Pixel red = {255, 0, 0, 255};
    const Pixel blue = {0, 0, 255, 255};
    EXPECT_EQ(red, drawn.at(5, 474));   // bottom left
    // A pixel is red where x/320 + y/480 is below 1, with y = 479 - row. Here y is 179 and the sum
    // about 0.69; for (250, 100) below, y is 379 and the sum about 1.57, so that one stays blue.
    EXPECT_EQ(red, drawn.at(100, 300)); // inside, below the diagonal
    EXPECT_EQ(blue, drawn.at(314, 5));  // top right
    EXPECT_EQ(blue, drawn.at(250, 100));
    EXPECT_EQ(red, drawn.at(314, 478)); // along the bottom edge to the right corner
    EXPECT_EQ(blue, drawn.at(314, 10));

    // A sub-rectangle: GL's lower-left (0, 0), 2 wide, 3 high.
    RGBAPixels corner = readPixelsRGBA(0, 0, 2, 3);
    ASSERT_EQ(size_t(2 * 3 * 4), corner.bytes.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(red, corner.at(x, y));
}

TEST(GLESContext, RowsComeBackTopDownAtAnOddWidth)
{
    // An odd width makes rows of 4 * 5 bytes; the top half is green and the
    // bottom half black, drawn with scissored clears.
    HeadlessGL gl(5, 4);
    ASSERT_TRUE(gl.ok()) << gl.error();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The scissor box starts at GL row 2 counted from the bottom, so it covers the rows read back
    // as 0 and 1. Clears obey the box, which leaves the black rows alone.
    glScissor(0, 2, 5, 2);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    RGBAPixels px = readPixelsRGBA();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(y < 2 ? (Pixel{0, 255, 0, 255}) : (Pixel{0, 0, 0, 255}), px.at(x, y)) << x << "," << y;
}

TEST(GLESContext, DestroyReleasesAndAllowsANewContext)
{
    HeadlessGL gl(16, 16);
    ASSERT_TRUE(gl.ok()) << gl.error();
    GLESContext& context = gl.context();
    // Only the context's resources go; the object itself lives on inside gl, so the reference
    // stays usable for the create() below.
    context.destroy();
    EXPECT_FALSE(context.isCreated());
    EXPECT_EQ(nullptr, GLESContext::current());
    EXPECT_FALSE(context.swapBuffers());
    EXPECT_FALSE(context.makeCurrent());
    EXPECT_FALSE(velmora::platform::swapCurrentGLESBuffers());
    context.destroy(); // twice is harmless

    ASSERT_TRUE(context.create(8, 4, false, GLESSurfaceKind::Headless)) << context.error();
    EXPECT_EQ(8, context.width());
    EXPECT_EQ(4, context.height());
    EXPECT_TRUE(velmora::platform::swapCurrentGLESBuffers());
}

// Once a context exists the heap is kept: a large block freed and asked
// for again comes from the heap, not from a fresh mapping.
TEST(GLESContext, LargeBlocksComeFromTheKeptHeap)
{
    HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok()) << gl.error();
    // hblks counts the blocks malloc holds in mappings of their own. With default settings glibc
    // would normally map a 4 MiB request separately, raising the count by one.
    const struct mallinfo2 before = mallinfo2();
    // The volatile pointer keeps the compiler from optimising the allocation away.
    void* volatile block = std::malloc(4 * 1024 * 1024);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 4 * 1024 * 1024);
    EXPECT_EQ(mallinfo2().hblks, before.hblks);
    std::free(block);
}

TEST(GLESContext, TwoContextsShareTheDisplay)
{
    // Closing one context must leave the other usable.
    HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok()) << gl.error();
    {
        GLESContext other;
        ASSERT_TRUE(other.create(4, 4, false, GLESSurfaceKind::Headless)) << other.error();
        EXPECT_EQ(&other, GLESContext::current());
    }
    // Creating the other context made that one current, so this one must be made current again
    // before GL calls can reach its surface.
    ASSERT_TRUE(gl.context().makeCurrent()) << gl.context().error();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ((Pixel{255, 255, 255, 255}), readPixelsRGBA().at(7, 7));
}

TEST(GLESContext, RefusesWhatItCannotMake)
{
    struct Case
    {
        int width, height;
        GLESSurfaceKind kind;
    };
    // Sizes must be positive; with SDL's dummy driver there is no X11 window.
    const Case cases[] = {
        {0, 480, GLESSurfaceKind::Headless},
        {320, -1, GLESSurfaceKind::Auto},
        {320, 480, GLESSurfaceKind::Window},
    };
    HeadlessGL sdl(4, 4); // starts SDL's dummy video
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    for (const Case& c : cases)
    {
        // A fresh object per case, so an error text cannot be left over from the case before.
        GLESContext context;
        EXPECT_FALSE(context.create(c.width, c.height, false, c.kind));
        EXPECT_FALSE(context.isCreated());
        EXPECT_FALSE(context.error().empty());
    }
    // Neither the failed attempts nor the destruction of their objects may disturb the context
    // that was current before.
    EXPECT_EQ(&sdl.context(), GLESContext::current());
}

TEST(GLESContext, AutoWithoutAnX11WindowDrawsOffScreen)
{
    HeadlessGL sdl(4, 4);
    ASSERT_TRUE(sdl.ok()) << sdl.error();
    ASSERT_NE(nullptr, SDL_SetVideoMode(320, 480, 0, 0)) << SDL_GetError();
    GLESContext context;
    // No kind is passed here. Where an explicit Window request fails under the dummy driver, the
    // default must succeed with an off-screen surface.
    ASSERT_TRUE(context.create(320, 480, false)) << context.error();
    EXPECT_TRUE(context.isHeadless());
    EXPECT_TRUE(context.swapBuffers());
    EXPECT_EQ(0u, glString(GL_VERSION).rfind("OpenGL ES-CM 1.1", 0));
}
