/*
 * Keeps a pair of coordinates and does componentwise arithmetic, lengths, rotation and blending on
 * them. Plain operators return a new vector, while the compound ones, set, normalize and rotateBy
 * change this vector and return it, so calls can be chained. For s32, values worked out in
 * floating point lose their fraction when cast back.
 */
#ifndef VELMORA_VECTOR2D_H
#define VELMORA_VECTOR2D_H

#include "irrMath.h"

namespace irr
{
namespace core
{

//! Two-component vector (floats or 32-bit integers).
template <class T> class vector2d
{
public:
    vector2d() : X(0), Y(0) {}
    vector2d(T nx, T ny) : X(nx), Y(ny) {}
    explicit vector2d(T n) : X(n), Y(n) {}

    vector2d<T> operator-() const { return vector2d<T>(-X, -Y); }

    vector2d<T> operator+(const vector2d<T>& o) const { return vector2d<T>(X + o.X, Y + o.Y); }
    vector2d<T>& operator+=(const vector2d<T>& o) { X += o.X; Y += o.Y; return *this; }
    vector2d<T> operator-(const vector2d<T>& o) const { return vector2d<T>(X - o.X, Y - o.Y); }
    vector2d<T>& operator-=(const vector2d<T>& o) { X -= o.X; Y -= o.Y; return *this; }
    // Multiplies coordinate by coordinate: (2,3) * (4,5) gives (8,15), where dotProduct gives 23.
    vector2d<T> operator*(const vector2d<T>& o) const { return vector2d<T>(X * o.X, Y * o.Y); }
    vector2d<T>& operator*=(const vector2d<T>& o) { X *= o.X; Y *= o.Y; return *this; }
    vector2d<T> operator*(const T v) const { return vector2d<T>(X * v, Y * v); }
    vector2d<T>& operator*=(const T v) { X *= v; Y *= v; return *this; }
    vector2d<T> operator/(const vector2d<T>& o) const { return vector2d<T>(X / o.X, Y / o.Y); }
    vector2d<T>& operator/=(const vector2d<T>& o) { X /= o.X; Y /= o.Y; return *this; }
    // Divides in T, so (7,-7) / 2 is (3,-3) for s32; an integer divisor must not be 0.
    vector2d<T> operator/(const T v) const { return vector2d<T>(X / v, Y / v); }
    vector2d<T>& operator/=(const T v) { X /= v; Y /= v; return *this; }

    //! Equal when each coordinate is equal within the tolerance (X first).
    bool operator==(const vector2d<T>& o) const { return equals(o); }
    bool operator!=(const vector2d<T>& o) const { return !(*this == o); }
    bool equals(const vector2d<T>& o) const { return core::equals(X, o.X) && core::equals(Y, o.Y); }

    vector2d<T>& set(T nx, T ny) { X = nx; Y = ny; return *this; }
    vector2d<T>& set(const vector2d<T>& p) { X = p.X; Y = p.Y; return *this; }

    T getLength() const { return (T)std::sqrt(X * X + Y * Y); }
    T getLengthSQ() const { return X * X + Y * Y; }
    T dotProduct(const vector2d<T>& o) const { return X * o.X + Y * o.Y; }
    T getDistanceFrom(const vector2d<T>& o) const { return (*this - o).getLength(); }
    T getDistanceFromSQ(const vector2d<T>& o) const { return (*this - o).getLengthSQ(); }

    //! Leaves a vector of squared length exactly 0 as it is.
    vector2d<T>& normalize()
    {
        const T l = X * X + Y * Y;
        if (l == 0)
            return *this;
        // The factor is an f32 even for integers: (3,4) gets 0.2 and becomes (0.6,0.8) as floats
        // but (0,0) as s32.
        const f32 inv = 1.f / std::sqrt((f32)l);
        X = (T)(X * inv);
        Y = (T)(Y * inv);
        return *this;
    }

    //! Rotates counter-clockwise about center by the angle in degrees.
    vector2d<T>& rotateBy(f64 degrees, const vector2d<T>& center = vector2d<T>())
    {
        degrees *= DEGTORAD64;
        const f64 cs = std::cos(degrees);
        const f64 sn = std::sin(degrees);
        // Both offsets are taken before X is overwritten, since the new Y needs the old X. (1,0)
        // turned by 90 degrees about the origin lands on (0,1) within rounding.
        const f64 dx = X - center.X;
        const f64 dy = Y - center.Y;
        X = (T)(dx * cs - dy * sn + center.X);
        Y = (T)(dx * sn + dy * cs + center.Y);
        return *this;
    }

    //! this * d + other * (1 - d).
    vector2d<T> getInterpolated(const vector2d<T>& other, f32 d) const
    {
        // With d = 1 the result is this vector, with d = 0 it is other; d is not clamped, so
        // values outside that range extrapolate.
        const f32 inv = 1.0f - d;
        return vector2d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d));
    }

    T X;
    T Y;
};

template <class S, class T> vector2d<T> operator*(const S scalar, const vector2d<T>& v)
{
    // The scalar is cast to T first, so 0.5 times an s32 vector gives (0,0).
    return v * (T)scalar;
}

typedef vector2d<f32> vector2df;
typedef vector2d<s32> vector2di;

} // namespace core
} // namespace irr

#endif
