/*
 * A width and height pair held by value, whose arithmetic treats each side separately in T; the
 * compound operators and set change the pair in place and return it for chaining.
 */
#ifndef VELMORA_DIMENSION2D_H
#define VELMORA_DIMENSION2D_H

#include "irrMath.h"

namespace irr
{
namespace core
{

//! Width and height (32-bit signed or unsigned integers, or floats).
template <class T> class dimension2d
{
public:
    dimension2d() : Width(0), Height(0) {}
    dimension2d(const T& width, const T& height) : Width(width), Height(height) {}

    // core::equals decides for each side what counts as equal, and operator!= follows it.
    bool operator==(const dimension2d<T>& o) const
    {
        return core::equals(Width, o.Width) && core::equals(Height, o.Height);
    }
    bool operator!=(const dimension2d<T>& o) const { return !(*this == o); }

    dimension2d<T>& set(const T& width, const T& height)
    {
        Width = width;
        Height = height;
        return *this;
    }

    // Integer sides truncate towards zero, so 5 x 3 divided by 2 gives 2 x 1; an integer scale
    // must not be zero.
    dimension2d<T> operator/(const T& scale) const { return dimension2d<T>(Width / scale, Height / scale); }
    dimension2d<T>& operator/=(const T& scale) { Width /= scale; Height /= scale; return *this; }
    dimension2d<T> operator*(const T& scale) const { return dimension2d<T>(Width * scale, Height * scale); }
    dimension2d<T>& operator*=(const T& scale) { Width *= scale; Height *= scale; return *this; }
    dimension2d<T> operator+(const dimension2d<T>& o) const
    {
        return dimension2d<T>(Width + o.Width, Height + o.Height);
    }
    dimension2d<T>& operator+=(const dimension2d<T>& o) { Width += o.Width; Height += o.Height; return *this; }

    // The product is formed in T, so with u32 it wraps: 65536 x 65536 gives 0.
    T getArea() const { return Width * Height; }

    T Width;
    T Height;
};

typedef dimension2d<f32> dimension2df;
typedef dimension2d<s32> dimension2di;
typedef dimension2d<u32> dimension2du;

} // namespace core
} // namespace irr

#endif
