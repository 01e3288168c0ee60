/*
 * Holds an X, Y pair with component-by-component arithmetic. A position can be shifted by another
 * position or by a dimension2d, whose Width goes with X and Height with Y, so an upper-left corner
 * plus a size gives the lower-right one. The compound operators change the object itself, while
 * the plain ones return a new value.
 */
#ifndef VELMORA_POSITION2D_H
#define VELMORA_POSITION2D_H

#include "dimension2d.h"

namespace irr
{
namespace core
{

//! A point on the screen or in a rectangle (integers or floats).
template <class T> class position2d
{
public:
    position2d() : X(0), Y(0) {}
    position2d(T x, T y) : X(x), Y(y) {}

    bool operator==(const position2d<T>& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const position2d<T>& o) const { return !(*this == o); }

    position2d<T> operator+(const position2d<T>& o) const { return position2d<T>(X + o.X, Y + o.Y); }
    position2d<T> operator-(const position2d<T>& o) const { return position2d<T>(X - o.X, Y - o.Y); }
    position2d<T>& operator+=(const position2d<T>& o) { X += o.X; Y += o.Y; return *this; }
    position2d<T>& operator-=(const position2d<T>& o) { X -= o.X; Y -= o.Y; return *this; }
    position2d<T> operator+(const dimension2d<T>& d) const { return position2d<T>(X + d.Width, Y + d.Height); }
    position2d<T> operator-(const dimension2d<T>& d) const { return position2d<T>(X - d.Width, Y - d.Height); }
    position2d<T>& operator+=(const dimension2d<T>& d) { X += d.Width; Y += d.Height; return *this; }
    position2d<T>& operator-=(const dimension2d<T>& d) { X -= d.Width; Y -= d.Height; return *this; }
    position2d<T> operator*(const T v) const { return position2d<T>(X * v, Y * v); }
    // With integers the fraction is dropped toward zero, so (-3, 5) / 2 gives (-1, 2), and v must
    // not be zero.
    position2d<T> operator/(const T v) const { return position2d<T>(X / v, Y / v); }

    T X;
    T Y;
};

typedef position2d<f32> position2df;
typedef position2d<s32> position2di;

} // namespace core
} // namespace irr

#endif
