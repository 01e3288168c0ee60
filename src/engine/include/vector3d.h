#ifndef VELMORA_VECTOR3D_H
#define VELMORA_VECTOR3D_H

#include "irrMath.h"

namespace irr
{
namespace core
{

//! Three-component vector: a point, a direction or three Euler angles.
template <class T> class vector3d
{
public:
    vector3d() : X(0), Y(0), Z(0) {}
    vector3d(T nx, T ny, T nz) : X(nx), Y(ny), Z(nz) {}
    explicit vector3d(T n) : X(n), Y(n), Z(n) {}

    vector3d<T> operator-() const { return vector3d<T>(-X, -Y, -Z); }

    vector3d<T> operator+(const vector3d<T>& o) const { return vector3d<T>(X + o.X, Y + o.Y, Z + o.Z); }
    vector3d<T>& operator+=(const vector3d<T>& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
    vector3d<T> operator-(const vector3d<T>& o) const { return vector3d<T>(X - o.X, Y - o.Y, Z - o.Z); }
    vector3d<T>& operator-=(const vector3d<T>& o) { X -= o.X; Y -= o.Y; Z -= o.Z; return *this; }
    vector3d<T> operator*(const vector3d<T>& o) const { return vector3d<T>(X * o.X, Y * o.Y, Z * o.Z); }
    vector3d<T>& operator*=(const vector3d<T>& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }
    vector3d<T> operator*(const T v) const { return vector3d<T>(X * v, Y * v, Z * v); }
    vector3d<T>& operator*=(const T v) { X *= v; Y *= v; Z *= v; return *this; }
    vector3d<T> operator/(const vector3d<T>& o) const { return vector3d<T>(X / o.X, Y / o.Y, Z / o.Z); }
    vector3d<T>& operator/=(const vector3d<T>& o) { X /= o.X; Y /= o.Y; Z /= o.Z; return *this; }
    vector3d<T> operator/(const T v) const { return vector3d<T>(X / v, Y / v, Z / v); }
    vector3d<T>& operator/=(const T v) { X /= v; Y /= v; Z /= v; return *this; }

    //! Equal when X, Y and Z (tested in that order) are equal within the tolerance.
    bool operator==(const vector3d<T>& o) const { return equals(o); }
    bool operator!=(const vector3d<T>& o) const { return !(*this == o); }
    bool equals(const vector3d<T>& o) const
    {
        return core::equals(X, o.X) && core::equals(Y, o.Y) && core::equals(Z, o.Z);
    }

    vector3d<T>& set(const T nx, const T ny, const T nz) { X = nx; Y = ny; Z = nz; return *this; }
    vector3d<T>& set(const vector3d<T>& p) { X = p.X; Y = p.Y; Z = p.Z; return *this; }

    T getLength() const { return (T)std::sqrt(X * X + Y * Y + Z * Z); }
    T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
    T dotProduct(const vector3d<T>& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    vector3d<T> crossProduct(const vector3d<T>& p) const
    {
        return vector3d<T>(Y * p.Z - Z * p.Y, Z * p.X - X * p.Z, X * p.Y - Y * p.X);
    }
    T getDistanceFrom(const vector3d<T>& o) const { return (*this - o).getLength(); }
    T getDistanceFromSQ(const vector3d<T>& o) const { return (*this - o).getLengthSQ(); }

    //! True when this point lies between begin and end, inclusive, assuming
    //! the three points are on one line.
    bool isBetweenPoints(const vector3d<T>& begin, const vector3d<T>& end) const
    {
        const T f = (end - begin).getLengthSQ();
        return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
    }

    //! Scales to length 1. A vector of squared length exactly 0 stays as it is.
    vector3d<T>& normalize()
    {
        const T l = X * X + Y * Y + Z * Z;
        if (l == 0)
            return *this;
        const f32 inv = 1.f / std::sqrt((f32)l);
        X = (T)(X * inv);
        Y = (T)(Y * inv);
        Z = (T)(Z * inv);
        return *this;
    }

    vector3d<T>& setLength(T newlength)
    {
        normalize();
        return (*this *= newlength);
    }

    vector3d<T>& invert() { X = -X; Y = -Y; Z = -Z; return *this; }

    //! Rotations by an angle in degrees about an axis-parallel line through
    //! center; the angle and its sine and cosine are taken in double precision
    //! and the sine and cosine then used as floats.
    void rotateXYBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
    {
        rotatePair(degrees, X, Y, center.X, center.Y);
    }
    void rotateXZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
    {
        rotatePair(degrees, X, Z, center.X, center.Z);
    }
    void rotateYZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
    {
        rotatePair(degrees, Y, Z, center.Y, center.Z);
    }

    //! this * d + other * (1 - d).
    vector3d<T> getInterpolated(const vector3d<T>& other, f32 d) const
    {
        const f32 inv = 1.0f - d;
        return vector3d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d),
                           (T)(other.Z * inv + Z * d));
    }

    T X;
    T Y;
    T Z;

private:
    static void rotatePair(f64 degrees, T& a, T& b, const T ca, const T cb)
    {
        const f64 angle = degrees * DEGTORAD64;
        const f32 c = (f32)std::cos(angle);
        const f32 s = (f32)std::sin(angle);
        const T da = a - ca;
        const T db = b - cb;
        a = (T)(da * c - db * s + ca);
        b = (T)(da * s + db * c + cb);
    }
};

template <class S, class T> vector3d<T> operator*(const S scalar, const vector3d<T>& v)
{
    return v * (T)scalar;
}

typedef vector3d<f32> vector3df;
typedef vector3d<s32> vector3di;

} // namespace core
} // namespace irr

#endif
