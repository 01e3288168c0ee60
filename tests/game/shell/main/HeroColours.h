#ifndef VELMORA_TESTS_HERO_COLOURS_H
#define VELMORA_TESTS_HERO_COLOURS_H

// The sample hero's colours as the screen shows them in the scene's light.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "HeadlessGL.h"
#include "LevelBuilder.h"

namespace velmora
{
namespace testing
{

//! Whether p shows that colour (ARGB) in the scene's light: every channel
//! scaled by the same factor, at most maxFactor (the figure's texture
//! modulated by the light), up to full brightness.
inline bool isLit(const std::array<unsigned char, 4>& p, uint32_t argb, float maxFactor = 1.5f)
{
    const int c[3] = {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
    // The factor from the brightest channel the light did not saturate.
    int from = -1;
    for (int k = 0; k < 3; ++k)
        if (p[k] < 255 && (from < 0 || c[k] > c[from]))
            from = k;
    if (from < 0 || c[from] == 0)
        return false;
    const float f = float(p[from]) / float(c[from]);
    if (f < 0.5f || f > maxFactor)
        return false;
    for (int k = 0; k < 3; ++k)
        if (std::abs(float(p[k]) - std::min(255.0f, float(c[k]) * f)) > 4.0f)
            return false;
    return true;
}

inline uint32_t argbOf(const formats::sample::Colour& c)
{
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

//! Whether p shows the sample hero's body or limbs in some light.
inline bool isHero(const std::array<unsigned char, 4>& p, float maxFactor = 1.5f)
{
    return isLit(p, argbOf(formats::PlayerKit::HeroBody), maxFactor) ||
           isLit(p, argbOf(formats::PlayerKit::HeroLimb), maxFactor);
}

//! The pixels of the whole read-back that show the hero, brightened up to
//! about twice in a level's light (the software driver does not clamp the
//! lit colour before the texture).
inline int heroPixels(const RGBAPixels& px)
{
    int count = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            count += isHero(px.at(x, y), 2.5f) ? 1 : 0;
    return count;
}

} // namespace testing
} // namespace velmora

#endif
