/*
 * Sets up a windowless GL ES context for tests and reads its pixels back with the top row first. A
 * failure in the constructor leaves its text in Error, and SDL's video is shut down at the end
 * only if it was started here. The pixel helpers work on whichever context is current.
 */
#include "HeadlessGL.h"

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>

namespace velmora
{
namespace testing
{

HeadlessGL::HeadlessGL(int width, int height, bool stencil) : StartedSDLVideo(false)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        // Must precede the start of the subsystem, which is when SDL picks its driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            Error = std::string("SDL video (dummy) did not start: ") + SDL_GetError();
            return;
        }
        StartedSDLVideo = true;
    }
    if (!Context.create(width, height, stencil, platform::GLESSurfaceKind::Headless))
        Error = Context.error();
}

HeadlessGL::~HeadlessGL()
{
    // The context goes before the video subsystem it was made under.
    Context.destroy();
    if (StartedSDLVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::array<unsigned char, 4> RGBAPixels::at(int x, int y) const
{
    std::array<unsigned char, 4> px = {0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width || y >= height)
        return px;
    // Pixel (2, 1) of an image 4 wide starts at byte (1 * 4 + 2) * 4 = 24.
    const size_t offset = ((size_t)y * (size_t)width + (size_t)x) * 4;
    std::memcpy(px.data(), bytes.data() + offset, 4);
    return px;
}

RGBAPixels readPixelsRGBA(int x, int y, int width, int height)
{
    RGBAPixels out;
    if (width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    const size_t pitch = (size_t)width * 4;
    std::vector<unsigned char> bottomUp(pitch * (size_t)height);
    // An alignment of 8 would pad rows of odd width beyond pitch.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.bytes.resize(bottomUp.size());
    // GL returns the bottom row first: with height 3, output row 0 comes from row 2.
    for (int row = 0; row < height; ++row)
        std::memcpy(out.bytes.data() + (size_t)row * pitch, bottomUp.data() + (size_t)(height - 1 - row) * pitch,
                    pitch);
    return out;
}

RGBAPixels readPixelsRGBA()
{
    const platform::GLESContext* context = platform::GLESContext::current();
    if (!context)
        return RGBAPixels();
    return readPixelsRGBA(0, 0, context->width(), context->height());
}

void clearColourBuffer()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool nearColour(const std::array<unsigned char, 4>& pixel, int r, int g, int b, int tolerance)
{
    // The bound is strict, so a tolerance of 0 matches nothing; alpha is ignored.
    return std::abs(pixel[0] - r) < tolerance && std::abs(pixel[1] - g) < tolerance && std::abs(pixel[2] - b) < tolerance;
}

} // namespace testing
} // namespace velmora
