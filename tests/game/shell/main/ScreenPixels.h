#ifndef VELMORA_TESTS_SCREEN_PIXELS_H
#define VELMORA_TESTS_SCREEN_PIXELS_H
// Reading the game's screen back: the surface is the phone's upright
// 320 x 480, the game draws its logical 480 x 320 screen on it in
// orientation 3.
#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "HeadlessGL.h"

namespace velmora
{
namespace testing
{
typedef std::array<unsigned char, 4> Pixel;

//! The surface pixel of logical point (x, y).
inline Pixel logical(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

//! Whether p shows the colour (ARGB) within a few steps.
inline bool is(const Pixel& p, uint32_t argb)
{
    return nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 12);
}

inline std::string rgb(const Pixel& p)
{
    std::ostringstream s;
    s << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return s.str();
}
} // namespace testing
} // namespace velmora

#endif
