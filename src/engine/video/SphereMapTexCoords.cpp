/*
 * Works out one texture coordinate pair per vertex from its normal, so that a sphere map looks
 * like a reflection. The full version also reads the position, reflects the eye-to-vertex
 * direction about the normal and projects the result onto the map; the simple version scales the
 * transformed normal's x and y. Both hand offsets from the map's centre to one shared writer,
 * which applies the orientation.
 */
#include "SphereMapTexCoords.h"

#include <cmath>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
core::vector3df readVector(const void* base, s32 stride, s32 k)
{
    core::vector3df v;
    // Offsets are counted in bytes, so interleaved vertex data works; memcpy lets the floats lie
    // at unaligned addresses. The widened product avoids 32-bit overflow where ptrdiff_t is 64
    // bits.
    const u8* p = static_cast<const u8*>(base) + (ptrdiff_t)k * stride;
    std::memcpy(&v.X, p, 4);
    std::memcpy(&v.Y, p + 4, 4);
    std::memcpy(&v.Z, p + 8, 4);
    return v;
}

void writePair(core::vector2df* out, s32 stride, s32 k, f32 u, f32 v)
{
    u8* p = reinterpret_cast<u8*>(out) + (ptrdiff_t)k * stride;
    std::memcpy(p, &u, 4);
    std::memcpy(p + 4, &v, 4);
}

core::vector3df transformPoint(const core::CMatrix4<f32>& m, const core::vector3df& v)
{
    // Vectors are multiplied as rows, so the translation sits in elements 12 to 14;
    // transformDirection leaves it out because moving a model must not change its normals.
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8] + m[12],
                           v.X * m[1] + v.Y * m[5] + v.Z * m[9] + m[13],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10] + m[14]);
}

core::vector3df transformDirection(const core::CMatrix4<f32>& m, const core::vector3df& v)
{
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

//! Scales to unit length; a zero vector stays as it is.
core::vector3df normalised(const core::vector3df& v)
{
    const f32 sq = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
    if (sq == 0.f)
        return v;
    const f32 inv = 1.f / std::sqrt(sq);
    return core::vector3df(v.X * inv, v.Y * inv, v.Z * inv);
}

//! Writes the pair for the offsets (x, y) from the map's centre, turned by
//! the orientation.
void writeOriented(core::vector2df* out, s32 stride, s32 k, f32 x, f32 y, E_ORTHO_ORIENTATION orientation)
{
    // Offsets (0.3, 0.1) give (0.8, 0.6) by default, (0.6, 0.2) for EOO_90, (0.8, 0.4) for EOO_180
    // and (0.6, 0.8) for EOO_270.
    const f32 a = 0.5f + x, b = 0.5f + y;
    switch (orientation)
    {
    case EOO_90:
        writePair(out, stride, k, b, 0.5f - x);
        break;
    case EOO_180:
        writePair(out, stride, k, a, 0.5f - y);
        break;
    case EOO_270:
        writePair(out, stride, k, b, a);
        break;
    default:
        writePair(out, stride, k, a, b);
        break;
    }
}
} // namespace

void computeSphereMapTexCoords(const core::CMatrix4<f32>& modelView, const core::CMatrix4<f32>* normalMatrix,
                               s32 count, const core::vector3df* positions, s32 positionStride,
                               const core::vector3df* normals, s32 normalStride, core::vector2df* out,
                               s32 outStride, E_ORTHO_ORIENTATION orientation)
{
    for (s32 k = 0; k < count; ++k)
    {
        const core::vector3df e = normalised(transformPoint(modelView, readVector(positions, positionStride, k)));
        const core::vector3df normal = readVector(normals, normalStride, k);
        const core::vector3df n =
            normalMatrix ? normalised(transformDirection(*normalMatrix, normal)) : transformDirection(modelView, normal);
        // Reflects e about n, which keeps its length only if n has unit length. With e = (0, 0,
        // -1) and n = (0.6, 0, 0.8), d is -1.6 and r is (0.96, 0, 0.28); len is then 1.6, m is
        // 0.3125, and the pair is (0.8, 0.5).
        const f32 d = 2.f * (n.X * e.X + n.Y * e.Y + n.Z * e.Z);
        const core::vector3df r(e.X - d * n.X, e.Y - d * n.Y, e.Z - d * n.Z);
        const f32 len = std::sqrt(r.X * r.X + r.Y * r.Y + (r.Z + 1.f) * (r.Z + 1.f));
        // A reflection straight along -z has no defined place on the map:
        // the centre instead of a division by zero.
        const f32 m = len == 0.f ? 0.f : 0.5f / len;
        writeOriented(out, outStride, k, m * r.X, m * r.Y, orientation);
    }
}

void computeSimpleSphereMapTexCoords(const core::CMatrix4<f32>& modelView, s32 count,
                                     const core::vector3df* normals, s32 normalStride, core::vector2df* out,
                                     s32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation)
{
    for (s32 k = 0; k < count; ++k)
    {
        core::vector3df n = transformDirection(modelView, readVector(normals, normalStride, k));
        if (normalize)
            n = normalised(n);
        // A unit normal keeps both coordinates within 0 to 1; without normalize, a scaling
        // modelView can push them outside. For a view straight along -z this equals the full map:
        // a normal x of 0.6 gives 0.8 in both.
        writeOriented(out, outStride, k, 0.5f * n.X, 0.5f * n.Y, orientation);
    }
}

} // namespace video
} // namespace irr
