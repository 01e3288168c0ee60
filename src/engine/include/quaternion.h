#ifndef VELMORA_QUATERNION_H
#define VELMORA_QUATERNION_H

#include "irrMath.h"
#include "matrix4.h"
#include "vector3d.h"

namespace irr
{
namespace core
{

//! Rotation as X, Y, Z (vector part) and W (scalar part); the identity is
//! (0, 0, 0, 1). getMatrix() and the construction from a matrix are inverse
//! to each other, and (a * b).getMatrix() equals a.getMatrix() * b.getMatrix().
class quaternion
{
public:
    quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
    quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
    //! From Euler angles in radians.
    quaternion(f32 x, f32 y, f32 z) { set(x, y, z); }
    explicit quaternion(const vector3df& euler) { set(euler.X, euler.Y, euler.Z); }
    //! From the rotation part of a matrix; the result is normalised.
    explicit quaternion(const matrix4& mat) { *this = mat; }

    bool operator==(const quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
    bool operator!=(const quaternion& o) const { return !(*this == o); }
    bool equals(const quaternion& o, const f32 tolerance = ROUNDING_ERROR_32) const
    {
        return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) &&
               core::equals(Z, o.Z, tolerance) && core::equals(W, o.W, tolerance);
    }

    //! Takes the rotation of the matrix (largest-diagonal branches, strict
    //! comparisons, ties to the later branch), then normalises.
    quaternion& operator=(const matrix4& m)
    {
        const f32 diag = m[0] + m[5] + m[10];
        if (diag > 0.0f)
        {
            const f32 scale = std::sqrt(diag + 1.0f);
            W = scale * 0.5f;
            const f32 g = 0.5f / scale;
            X = g * (m[9] - m[6]);
            Y = g * (m[2] - m[8]);
            Z = g * (m[4] - m[1]);
        }
        else if (m[0] > m[5] && m[0] > m[10])
        {
            const f32 scale = std::sqrt(m[0] + 1.0f - m[5] - m[10]);
            X = scale * 0.5f;
            const f32 g = 0.5f / scale;
            Y = g * (m[1] + m[4]);
            Z = g * (m[8] + m[2]);
            W = g * (m[9] - m[6]);
        }
        else if (m[5] > m[10])
        {
            const f32 scale = std::sqrt(m[5] + 1.0f - m[0] - m[10]);
            Y = scale * 0.5f;
            const f32 g = 0.5f / scale;
            X = g * (m[1] + m[4]);
            Z = g * (m[6] + m[9]);
            W = g * (m[2] - m[8]);
        }
        else
        {
            const f32 scale = std::sqrt(m[10] + 1.0f - m[0] - m[5]);
            Z = scale * 0.5f;
            const f32 g = 0.5f / scale;
            X = g * (m[2] + m[8]);
            Y = g * (m[6] + m[9]);
            W = g * (m[4] - m[1]);
        }
        return normalize();
    }

    quaternion operator+(const quaternion& b) const { return quaternion(X + b.X, Y + b.Y, Z + b.Z, W + b.W); }

    //! The engine's product: rotating by a * b is rotating by b, then by a,
    //! in the row-vector convention of getMatrix().
    quaternion operator*(const quaternion& other) const
    {
        quaternion tmp;
        tmp.W = (other.W * W) - (other.X * X) - (other.Y * Y) - (other.Z * Z);
        tmp.X = (other.W * X) + (other.X * W) + (other.Y * Z) - (other.Z * Y);
        tmp.Y = (other.W * Y) + (other.Y * W) + (other.Z * X) - (other.X * Z);
        tmp.Z = (other.W * Z) + (other.Z * W) + (other.X * Y) - (other.Y * X);
        return tmp;
    }
    quaternion& operator*=(const quaternion& other) { return (*this = *this * other); }

    quaternion operator*(f32 s) const { return quaternion(s * X, s * Y, s * Z, s * W); }
    quaternion& operator*=(f32 s)
    {
        X *= s;
        Y *= s;
        Z *= s;
        W *= s;
        return *this;
    }

    f32 dotProduct(const quaternion& q2) const { return (X * q2.X) + (Y * q2.Y) + (Z * q2.Z) + (W * q2.W); }

    quaternion& set(f32 x, f32 y, f32 z, f32 w)
    {
        X = x;
        Y = y;
        Z = z;
        W = w;
        return *this;
    }

    //! From Euler angles in radians (about X, then Y, then Z), computed in
    //! double precision from the half angles, then normalised.
    quaternion& set(f32 x, f32 y, f32 z)
    {
        const f64 sr = std::sin(x * 0.5);
        const f64 cr = std::cos(x * 0.5);
        const f64 sp = std::sin(y * 0.5);
        const f64 cp = std::cos(y * 0.5);
        const f64 sy = std::sin(z * 0.5);
        const f64 cy = std::cos(z * 0.5);

        const f64 cpcy = cp * cy;
        const f64 spcy = sp * cy;
        const f64 cpsy = cp * sy;
        const f64 spsy = sp * sy;

        X = (f32)(sr * cpcy - cr * spsy);
        Y = (f32)(cr * spcy + sr * cpsy);
        Z = (f32)(cr * cpsy - sr * spcy);
        W = (f32)(cr * cpcy + sr * spsy);
        return normalize();
    }
    quaternion& set(const vector3df& euler) { return set(euler.X, euler.Y, euler.Z); }

    //! Scales to length 1. A quaternion of squared length exactly 1 is left
    //! alone, and so is the all-zero quaternion, which has no direction.
    quaternion& normalize()
    {
        const f32 n = X * X + Y * Y + Z * Z + W * W;
        if (n == 1.0f || n == 0.0f)
            return *this;
        return (*this *= (1.0f / std::sqrt(n)));
    }

    //! The rotation matrix; only the rotation part is set, the translation is
    //! 0 and the flag clear.
    matrix4 getMatrix() const
    {
        matrix4 m(matrix4::EM4CONST_NOTHING);
        getMatrix(m);
        return m;
    }
    void getMatrix(matrix4& m) const
    {
        const f32 x2 = X + X;
        const f32 y2 = Y + Y;
        const f32 z2 = Z + Z;

        m[0] = 1.0f - Y * y2 - Z * z2;
        m[1] = x2 * Y - z2 * W;
        m[2] = x2 * Z + y2 * W;
        m[3] = 0.0f;

        m[4] = x2 * Y + z2 * W;
        m[5] = 1.0f - X * x2 - Z * z2;
        m[6] = y2 * Z - x2 * W;
        m[7] = 0.0f;

        m[8] = x2 * Z - y2 * W;
        m[9] = x2 * W + y2 * Z;
        m[10] = 1.0f - Y * y2 - X * x2;
        m[11] = 0.0f;

        m[12] = 0.0f;
        m[13] = 0.0f;
        m[14] = 0.0f;
        m[15] = 1.0f;
        m.setDefinitelyIdentityMatrix(false);
    }

    //! The conjugate, which inverts a unit quaternion.
    quaternion& makeInverse()
    {
        X = -X;
        Y = -Y;
        Z = -Z;
        return *this;
    }

    quaternion& makeIdentity() { return set(0.0f, 0.0f, 0.0f, 1.0f); }

    //! Spherical interpolation from q1 (time 0) to q2 (time 1) along the
    //! shorter arc; nearly equal quaternions are interpolated linearly. The
    //! result is not normalised.
    quaternion& slerp(quaternion q1, quaternion q2, f32 time)
    {
        f32 angle = q1.dotProduct(q2);
        if (angle < 0.0f)
        {
            q1 *= -1.0f;
            angle *= -1.0f;
        }
        f32 scale;
        f32 invscale;
        if ((1.0f - angle) >= 0.05f)
        {
            const f32 theta = std::acos(angle);
            const f32 invsintheta = 1.0f / std::sin(theta);
            scale = std::sin(theta * (1.0f - time)) * invsintheta;
            invscale = std::sin(theta * time) * invsintheta;
        }
        else
        {
            scale = 1.0f - time;
            invscale = time;
        }
        return (*this = (q1 * scale) + (q2 * invscale));
    }

    //! Rotation by angle (radians) about axis, used as given (not normalised).
    quaternion& fromAngleAxis(f32 angle, const vector3df& axis)
    {
        const f32 fHalfAngle = 0.5f * angle;
        const f32 fSin = std::sin(fHalfAngle);
        W = std::cos(fHalfAngle);
        X = fSin * axis.X;
        Y = fSin * axis.Y;
        Z = fSin * axis.Z;
        return *this;
    }

    //! The shortest-arc rotation that turns from into to (both normalised
    //! here first). Equal directions give the identity; opposite ones a half
    //! turn about from x (1, 0, 0), or from x (0, 1, 0) when that is zero.
    quaternion& rotationFromTo(const vector3df& from, const vector3df& to)
    {
        vector3df v0 = from;
        vector3df v1 = to;
        v0.normalize();
        v1.normalize();
        const f32 d = v0.dotProduct(v1);
        if (d >= 1.0f)
            return makeIdentity();
        if (d <= -1.0f)
        {
            vector3df axis = v0.crossProduct(vector3df(1.0f, 0.0f, 0.0f));
            if (axis.getLengthSQ() == 0.0f)
                axis = v0.crossProduct(vector3df(0.0f, 1.0f, 0.0f));
            axis.normalize();
            return fromAngleAxis(PI, axis);
        }
        const f32 s = std::sqrt((1.0f + d) * 2.0f);
        const f32 invs = 1.0f / s;
        const vector3df c = v0.crossProduct(v1) * invs;
        X = c.X;
        Y = c.Y;
        Z = c.Z;
        W = s * 0.5f;
        return *this;
    }

    f32 X;
    f32 Y;
    f32 Z;
    f32 W;
};

} // namespace core
} // namespace irr

#endif
