#ifndef VELMORA_MATRIX4_H
#define VELMORA_MATRIX4_H

#include "aabbox3d.h"
#include "irrMath.h"
#include "vector3d.h"

namespace irr
{
namespace core
{

//! 4 x 4 matrix of 16 elements and an identity flag.
//!
//! Points are rows multiplied on the left: v goes to
//! (v.X M[0] + v.Y M[4] + v.Z M[8] + M[12], v.X M[1] + ..., v.X M[2] + ...),
//! so M[12], M[13], M[14] are the translation.
//!
//! The flag, when set, promises that the matrix is the identity and lets
//! products skip their work. Operations that compute elements clear it;
//! writing an element through operator[] or operator() leaves it as it is.
//! The identity test remembers a positive answer in the flag even on a
//! matrix that is otherwise only read, hence the flag is mutable.
template <class T> class CMatrix4
{
public:
    enum eConstructor
    {
        EM4CONST_NOTHING = 0,
        EM4CONST_COPY,
        EM4CONST_IDENTITY,
        EM4CONST_TRANSPOSED,
        EM4CONST_INVERSE,
        EM4CONST_INVERSE_TRANSPOSED
    };

    //! Modes 0 and 1 give a matrix with the flag clear (its elements zero);
    //! any other mode gives the identity with the flag set.
    constexpr CMatrix4(eConstructor constructor = EM4CONST_IDENTITY) : M{}, definitelyIdentityMatrix(false)
    {
        if (constructor != EM4CONST_NOTHING && constructor != EM4CONST_COPY)
        {
            M[0] = M[5] = M[10] = M[15] = (T)1;
            definitelyIdentityMatrix = true;
        }
    }

    T& operator()(const s32 row, const s32 col) { return M[row * 4 + col]; }
    const T& operator()(const s32 row, const s32 col) const { return M[row * 4 + col]; }
    T& operator[](u32 index) { return M[index]; }
    const T& operator[](u32 index) const { return M[index]; }

    const T* pointer() const { return M; }
    T* pointer() { return M; }

    //! Two flagged matrices are equal; otherwise the elements compare exactly.
    bool operator==(const CMatrix4<T>& other) const
    {
        if (definitelyIdentityMatrix && other.definitelyIdentityMatrix)
            return true;
        for (s32 i = 0; i < 16; ++i)
            if (M[i] != other.M[i])
                return false;
        return true;
    }
    bool operator!=(const CMatrix4<T>& other) const { return !(*this == other); }

    CMatrix4<T> operator+(const CMatrix4<T>& other) const
    {
        CMatrix4<T> r(EM4CONST_NOTHING);
        for (s32 i = 0; i < 16; ++i)
            r.M[i] = M[i] + other.M[i];
        return r;
    }
    CMatrix4<T> operator-(const CMatrix4<T>& other) const
    {
        CMatrix4<T> r(EM4CONST_NOTHING);
        for (s32 i = 0; i < 16; ++i)
            r.M[i] = M[i] - other.M[i];
        return r;
    }
    CMatrix4<T> operator*(const T& scalar) const
    {
        CMatrix4<T> r(EM4CONST_NOTHING);
        for (s32 i = 0; i < 16; ++i)
            r.M[i] = M[i] * scalar;
        return r;
    }

    //! this * other: transforms by other first, then by this. Trusts the
    //! flags alone: a flagged operand makes the result a copy of the other.
    CMatrix4<T> operator*(const CMatrix4<T>& other) const
    {
        if (definitelyIdentityMatrix)
            return other;
        if (other.definitelyIdentityMatrix)
            return *this;
        CMatrix4<T> r(EM4CONST_NOTHING);
        multiply(r.M, M, other.M);
        return r;
    }

    //! Skips the product when either side passes the identity test.
    CMatrix4<T>& operator*=(const CMatrix4<T>& other)
    {
        if (other.isIdentity())
            return *this;
        if (isIdentity())
            return (*this = other);
        T r[16];
        multiply(r, M, other.M);
        for (s32 i = 0; i < 16; ++i)
            M[i] = r[i];
        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& makeIdentity()
    {
        for (s32 i = 0; i < 16; ++i)
            M[i] = (T)0;
        M[0] = M[5] = M[10] = M[15] = (T)1;
        definitelyIdentityMatrix = true;
        return *this;
    }

    //! True at once when flagged; otherwise the diagonal must be 1 and every
    //! other element 0 within the tolerance, and a pass sets the flag.
    bool isIdentity() const
    {
        if (definitelyIdentityMatrix)
            return true;
        if (!equals(M[0], (T)1) || !equals(M[5], (T)1) || !equals(M[10], (T)1) || !equals(M[15], (T)1))
            return false;
        for (s32 i = 0; i < 16; ++i)
            if ((i % 5) != 0 && !iszero(M[i]))
                return false;
        definitelyIdentityMatrix = true;
        return true;
    }

    bool getDefinitelyIdentityMatrix() const { return definitelyIdentityMatrix; }
    void setDefinitelyIdentityMatrix(bool isDefinitelyIdentityMatrix)
    {
        definitelyIdentityMatrix = isDefinitelyIdentityMatrix;
    }

    CMatrix4<T>& setTranslation(const vector3d<T>& translation)
    {
        M[12] = translation.X;
        M[13] = translation.Y;
        M[14] = translation.Z;
        definitelyIdentityMatrix = false;
        return *this;
    }
    vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }
    CMatrix4<T>& setInverseTranslation(const vector3d<T>& translation) { return setTranslation(-translation); }

    //! Writes the diagonal scale; the other elements stay.
    CMatrix4<T>& setScale(const vector3d<T>& scale)
    {
        M[0] = scale.X;
        M[5] = scale.Y;
        M[10] = scale.Z;
        definitelyIdentityMatrix = false;
        return *this;
    }
    CMatrix4<T>& setScale(const T scale) { return setScale(vector3d<T>(scale, scale, scale)); }
    //! The lengths of the three basis rows.
    vector3d<T> getScale() const
    {
        return vector3d<T>((T)std::sqrt(M[0] * M[0] + M[1] * M[1] + M[2] * M[2]),
                           (T)std::sqrt(M[4] * M[4] + M[5] * M[5] + M[6] * M[6]),
                           (T)std::sqrt(M[8] * M[8] + M[9] * M[9] + M[10] * M[10]));
    }

    //! Euler angles in degrees, turned into radians in single precision.
    CMatrix4<T>& setRotationDegrees(const vector3d<T>& rotation) { return setRotationRadians(rotation * DEGTORAD); }

    //! Writes the rotation part from Euler angles in radians (sines, cosines
    //! and products in double precision); the translation and the fourth
    //! column stay.
    CMatrix4<T>& setRotationRadians(const vector3d<T>& rotation)
    {
        const f64 cr = std::cos((f64)rotation.X);
        const f64 sr = std::sin((f64)rotation.X);
        const f64 cp = std::cos((f64)rotation.Y);
        const f64 sp = std::sin((f64)rotation.Y);
        const f64 cy = std::cos((f64)rotation.Z);
        const f64 sy = std::sin((f64)rotation.Z);

        M[0] = (T)(cp * cy);
        M[1] = (T)(cp * sy);
        M[2] = (T)(-sp);

        const f64 srsp = sr * sp;
        const f64 crsp = cr * sp;

        M[4] = (T)(srsp * cy - cr * sy);
        M[5] = (T)(srsp * sy + cr * cy);
        M[6] = (T)(sr * cp);

        M[8] = (T)(crsp * cy + sr * sy);
        M[9] = (T)(crsp * sy - sr * cy);
        M[10] = (T)(cr * cp);
        definitelyIdentityMatrix = false;
        return *this;
    }

    //! Rotates a vector by the 3 x 3 part; no translation.
    void rotateVect(vector3d<T>& vect) const
    {
        const vector3d<T> tmp = vect;
        vect.X = tmp.X * M[0] + tmp.Y * M[4] + tmp.Z * M[8];
        vect.Y = tmp.X * M[1] + tmp.Y * M[5] + tmp.Z * M[9];
        vect.Z = tmp.X * M[2] + tmp.Y * M[6] + tmp.Z * M[10];
    }
    void rotateVect(vector3d<T>& out, const vector3d<T>& in) const
    {
        out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8];
        out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9];
        out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10];
    }
    //! Rotates by the transposed 3 x 3 part (the inverse of a pure rotation).
    void inverseRotateVect(vector3d<T>& vect) const
    {
        const vector3d<T> tmp = vect;
        vect.X = tmp.X * M[0] + tmp.Y * M[1] + tmp.Z * M[2];
        vect.Y = tmp.X * M[4] + tmp.Y * M[5] + tmp.Z * M[6];
        vect.Z = tmp.X * M[8] + tmp.Y * M[9] + tmp.Z * M[10];
    }

    //! Transforms a point by the affine part (no perspective divide).
    void transformVect(vector3d<T>& vect) const
    {
        const vector3d<T> tmp = vect;
        transformVect(vect, tmp);
    }
    void transformVect(vector3d<T>& out, const vector3d<T>& in) const
    {
        out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
        out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
        out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
    }
    //! The full product of (in, 1) with the matrix into out[0..3].
    void transformVect(T* out, const vector3d<T>& in) const
    {
        out[0] = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
        out[1] = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
        out[2] = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
        out[3] = in.X * M[3] + in.Y * M[7] + in.Z * M[11] + M[15];
    }
    void translateVect(vector3d<T>& vect) const
    {
        vect.X = vect.X + M[12];
        vect.Y = vect.Y + M[13];
        vect.Z = vect.Z + M[14];
    }
    void inverseTranslateVect(vector3d<T>& vect) const
    {
        vect.X = vect.X - M[12];
        vect.Y = vect.Y - M[13];
        vect.Z = vect.Z - M[14];
    }

    //! Replaces box by the axis-aligned box of the transformed box, by the
    //! per-axis interval method (nine products instead of eight corners).
    void transformBoxEx(aabbox3d<T>& box) const
    {
        const T Amin[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
        const T Amax[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
        T Bmin[3] = {M[12], M[13], M[14]};
        T Bmax[3] = {M[12], M[13], M[14]};
        for (u32 i = 0; i < 3; ++i)
        {
            for (u32 j = 0; j < 3; ++j)
            {
                const T a = M[j * 4 + i] * Amin[j];
                const T b = M[j * 4 + i] * Amax[j];
                if (a < b)
                {
                    Bmin[i] += a;
                    Bmax[i] += b;
                }
                else
                {
                    Bmin[i] += b;
                    Bmax[i] += a;
                }
            }
        }
        box.MinEdge.set(Bmin[0], Bmin[1], Bmin[2]);
        box.MaxEdge.set(Bmax[0], Bmax[1], Bmax[2]);
    }

    //! Writes the inverse into out and returns true; returns false and leaves
    //! out alone when the determinant is zero within the tolerance.
    bool getInverse(CMatrix4<T>& out) const
    {
        if (isIdentity())
        {
            out = *this;
            return true;
        }
        const CMatrix4<T>& m = *this;
        // Products of 2 x 2 minors of the upper (s) and lower (c) row pairs.
        const T s0 = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
        const T s1 = m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0);
        const T s2 = m(0, 0) * m(1, 3) - m(0, 3) * m(1, 0);
        const T s3 = m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1);
        const T s4 = m(0, 1) * m(1, 3) - m(0, 3) * m(1, 1);
        const T s5 = m(0, 2) * m(1, 3) - m(0, 3) * m(1, 2);
        const T c5 = m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2);
        const T c4 = m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1);
        const T c3 = m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1);
        const T c2 = m(2, 0) * m(3, 3) - m(2, 3) * m(3, 0);
        const T c1 = m(2, 0) * m(3, 2) - m(2, 2) * m(3, 0);
        const T c0 = m(2, 0) * m(3, 1) - m(2, 1) * m(3, 0);

        const T d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        if (iszero(d))
            return false;
        const T inv = (T)1 / d;

        T r[16];
        r[0] = (m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3) * inv;
        r[1] = (-m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3) * inv;
        r[2] = (m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3) * inv;
        r[3] = (-m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3) * inv;
        r[4] = (-m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1) * inv;
        r[5] = (m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1) * inv;
        r[6] = (-m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1) * inv;
        r[7] = (m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1) * inv;
        r[8] = (m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0) * inv;
        r[9] = (-m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0) * inv;
        r[10] = (m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0) * inv;
        r[11] = (-m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0) * inv;
        r[12] = (-m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0) * inv;
        r[13] = (m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0) * inv;
        r[14] = (-m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0) * inv;
        r[15] = (m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0) * inv;

        // out may be this matrix itself, so it is written only now.
        for (s32 i = 0; i < 16; ++i)
            out.M[i] = r[i];
        out.definitelyIdentityMatrix = definitelyIdentityMatrix;
        return true;
    }

    //! Inverts in place; false (and unchanged) when not invertible.
    bool makeInverse() { return getInverse(*this); }

    CMatrix4<T> getTransposed() const
    {
        CMatrix4<T> t(EM4CONST_NOTHING);
        getTransposed(t);
        return t;
    }
    void getTransposed(CMatrix4<T>& o) const
    {
        T r[16];
        for (s32 row = 0; row < 4; ++row)
            for (s32 col = 0; col < 4; ++col)
                r[col * 4 + row] = M[row * 4 + col];
        for (s32 i = 0; i < 16; ++i)
            o.M[i] = r[i];
        o.definitelyIdentityMatrix = definitelyIdentityMatrix;
    }

    T M[16];

private:
    //! r[4i + j] = sum over k of a[4k + j] * b[4i + k].
    static void multiply(T* r, const T* a, const T* b)
    {
        for (s32 i = 0; i < 4; ++i)
            for (s32 j = 0; j < 4; ++j)
                r[4 * i + j] = a[j] * b[4 * i] + a[4 + j] * b[4 * i + 1] + a[8 + j] * b[4 * i + 2] +
                               a[12 + j] * b[4 * i + 3];
    }

    mutable bool definitelyIdentityMatrix;
};

typedef CMatrix4<f32> matrix4;

//! The affine product a x b of two element arrays (b applies first): only
//! elements 0-2, 4-6, 8-10 and 12-14 are read (3, 7 and 11 count as 0, 15 as
//! 1), and the result gets 0, 0, 0, 1 there. out must be neither a nor b.
template <class T> void multiplyAffine(T* out, const T* a, const T* b)
{
    for (u32 c = 0; c < 4; ++c)
    {
        for (u32 row = 0; row < 3; ++row)
        {
            T v = a[row] * b[4 * c] + a[4 + row] * b[4 * c + 1] + a[8 + row] * b[4 * c + 2];
            if (c == 3)
                v += a[12 + row];
            out[4 * c + row] = v;
        }
    }
    out[3] = out[7] = out[11] = (T)0;
    out[15] = (T)1;
}

//! The same for matrices; the result's identity flag is cleared.
template <class T> void multiplyAffine(CMatrix4<T>& out, const CMatrix4<T>& a, const CMatrix4<T>& b)
{
    multiplyAffine(out.pointer(), a.pointer(), b.pointer());
    out.setDefinitelyIdentityMatrix(false);
}

//! The global identity matrix, flag set, built before main.
extern const matrix4 IdentityMatrix;

} // namespace core
} // namespace irr

#endif
