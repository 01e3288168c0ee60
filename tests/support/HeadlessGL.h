#ifndef VELMORA_TEST_SUPPORT_HEADLESS_GL_H
#define VELMORA_TEST_SUPPORT_HEADLESS_GL_H

#include "GLESContext.h"

#include <array>
#include <string>
#include <vector>

namespace velmora
{
namespace testing
{

// Gives a test a current off-screen GL ES 1.1 context of the given size for
// its lifetime. SDL's video is started with the dummy driver when nothing
// started it yet, and stopped again at the end.
//
//   HeadlessGL gl(320, 480);
//   ASSERT_TRUE(gl.ok()) << gl.error();
class HeadlessGL
{
public:
    HeadlessGL(int width, int height, bool stencil = false);
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    bool ok() const { return Context.isCreated(); }
    const std::string& error() const { return Error; }
    platform::GLESContext& context() { return Context; }

private:
    bool StartedSDLVideo;
    platform::GLESContext Context;
    std::string Error;
};

// Pixels read back from the current surface, 4 bytes (R, G, B, A) each, rows
// top-down: at(0, 0) is the top-left pixel.
struct RGBAPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    std::array<unsigned char, 4> at(int x, int y) const;
};

// Reads the rectangle whose lower-left corner is (x, y) in GL's window
// coordinates, with pack alignment 1, and turns GL's bottom-up rows so that
// the top row comes first.
RGBAPixels readPixelsRGBA(int x, int y, int width, int height);

// The whole surface of the current context.
RGBAPixels readPixelsRGBA();

// Whether a read-back pixel is within tolerance of (r, g, b) in each channel.
bool nearColour(const std::array<unsigned char, 4>& pixel, int r, int g, int b, int tolerance = 16);

// Clears the current surface's colour to opaque black, as the game does
// before a frame (the driver's beginScene leaves colour alone).
void clearColourBuffer();

} // namespace testing
} // namespace velmora

#endif
