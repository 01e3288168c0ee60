#ifndef VELMORA_S_COLOR_H
#define VELMORA_S_COLOR_H

#include "irrTypes.h"

namespace irr
{
namespace video
{

//! 16-bit A1R5G5B5 word from 8-bit channels (the top five bits of each).
inline u16 RGBA16(u32 r, u32 g, u32 b, u32 a = 0xFF)
{
    return (u16)((a & 0x80) << 8 | (r & 0xF8) << 7 | (g & 0xF8) << 2 | (b & 0xF8) >> 3);
}

//! A1R5G5B5 from an A8R8G8B8 word: the alpha bit is the top bit of alpha.
inline u16 A8R8G8B8toA1R5G5B5(u32 color)
{
    return (u16)((color & 0x80000000) >> 16 | (color & 0x00F80000) >> 9 |
                 (color & 0x0000F800) >> 6 | (color & 0x000000F8) >> 3);
}

//! A8R8G8B8 from A1R5G5B5: alpha 0xFF or 0, each 5-bit channel c widened to (c << 3) | (c >> 2).
inline u32 A1R5G5B5toA8R8G8B8(u16 color)
{
    const u32 r = (color >> 10) & 0x1F;
    const u32 g = (color >> 5) & 0x1F;
    const u32 b = color & 0x1F;
    return ((color & 0x8000) ? 0xFF000000u : 0u) | ((r << 3) | (r >> 2)) << 16 |
           ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
}

//! A8R8G8B8 from R5G6B5: opaque, low bits zero.
inline u32 R5G6B5toA8R8G8B8(u16 color)
{
    return 0xFF000000u | (u32)(color & 0xF800) << 8 | (u32)(color & 0x07E0) << 5 |
           (u32)(color & 0x001F) << 3;
}

//! A 32-bit colour word: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
class SColor
{
public:
    SColor() : color(0) {}
    SColor(u32 a, u32 r, u32 g, u32 b)
        : color(((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF))
    {
    }
    SColor(u32 clr) : color(clr) {}

    u32 getAlpha() const { return color >> 24; }
    u32 getRed() const { return (color >> 16) & 0xFF; }
    u32 getGreen() const { return (color >> 8) & 0xFF; }
    u32 getBlue() const { return color & 0xFF; }

    void setAlpha(u32 a) { color = ((a & 0xFF) << 24) | (color & 0x00FFFFFF); }
    void setRed(u32 r) { color = ((r & 0xFF) << 16) | (color & 0xFF00FFFF); }
    void setGreen(u32 g) { color = ((g & 0xFF) << 8) | (color & 0xFFFF00FF); }
    void setBlue(u32 b) { color = (b & 0xFF) | (color & 0xFFFFFF00); }
    void set(u32 a, u32 r, u32 g, u32 b) { color = SColor(a, r, g, b).color; }
    void set(u32 col) { color = col; }

    u16 toA1R5G5B5() const { return A8R8G8B8toA1R5G5B5(color); }

    bool operator==(const SColor& other) const { return color == other.color; }
    bool operator!=(const SColor& other) const { return color != other.color; }

    //! Per channel: this x factor + other x (1 - factor), factor clamped to 0..1,
    //! computed in single precision and truncated to a byte.
    SColor getInterpolated(const SColor& other, f32 factor) const
    {
        if (!(factor >= 0.0f)) // also catches NaN
            factor = 0.0f;
        if (factor > 1.0f)
            factor = 1.0f;
        const f32 inv = 1.0f - factor;
        return SColor((u32)(getAlpha() * factor + other.getAlpha() * inv),
                      (u32)(getRed() * factor + other.getRed() * inv),
                      (u32)(getGreen() * factor + other.getGreen() * inv),
                      (u32)(getBlue() * factor + other.getBlue() * inv));
    }

    u32 color;
};

//! A colour of four floats, normally 0..1 per channel.
class SColorf
{
public:
    SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    SColorf(SColor c)
    {
        const f32 inv = 1.0f / 255.0f;
        r = c.getRed() * inv;
        g = c.getGreen() * inv;
        b = c.getBlue() * inv;
        a = c.getAlpha() * inv;
    }

    //! Channels scaled to 0..255 and truncated; values outside 0..1 are clamped.
    SColor toSColor() const
    {
        return SColor(toByte(a), toByte(r), toByte(g), toByte(b));
    }

    f32 getAlpha() const { return a; }
    f32 getRed() const { return r; }
    f32 getGreen() const { return g; }
    f32 getBlue() const { return b; }

    f32 r;
    f32 g;
    f32 b;
    f32 a;

private:
    static u32 toByte(f32 v)
    {
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 255;
        return (u32)(v * 255.0f);
    }
};

} // namespace video
} // namespace irr

#endif
