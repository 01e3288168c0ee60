#ifndef VELMORA_S3D_VERTEX_H
#define VELMORA_S3D_VERTEX_H

#include "EVertexTypes.h"
#include "SColor.h"
#include "vector2d.h"
#include "vector3d.h"

namespace irr
{
namespace video
{

//! Names of the interleaved vertex types 0 to 2, then a null entry; the
//! component-array type has no name here.
const char* const sBuiltInVertexTypeNames[] = {"standard", "2tcoords", "tangents", 0};

// The records are handed to GL as interleaved arrays with their size as the
// stride, so they are packed without padding.

//! Position, normal, colour and one texture-coordinate pair: 36 bytes.
struct S3DVertex
{
    S3DVertex() {}
    S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv)
        : Position(x, y, z), Normal(nx, ny, nz), Color(c), TCoords(tu, tv)
    {
    }
    S3DVertex(const core::vector3df& pos, const core::vector3df& normal, SColor color,
              const core::vector2df& tcoords)
        : Position(pos), Normal(normal), Color(color), TCoords(tcoords)
    {
    }

    core::vector3df Position;
    core::vector3df Normal;
    SColor Color;
    core::vector2df TCoords;
};

//! A standard vertex with a second texture-coordinate pair: 44 bytes.
struct S3DVertex2TCoords : public S3DVertex
{
    S3DVertex2TCoords() {}
    S3DVertex2TCoords(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv,
                      f32 tu2, f32 tv2)
        : S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), TCoords2(tu2, tv2)
    {
    }

    core::vector2df TCoords2;
};

//! A standard vertex with tangent and binormal: 60 bytes.
struct S3DVertexTangents : public S3DVertex
{
    S3DVertexTangents() {}
    S3DVertexTangents(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv,
                      const core::vector3df& tangent, const core::vector3df& binormal)
        : S3DVertex(x, y, z, nx, ny, nz, c, tu, tv), Tangent(tangent), Binormal(binormal)
    {
    }

    core::vector3df Tangent;
    core::vector3df Binormal;
};

static_assert(sizeof(S3DVertex) == 36, "S3DVertex is handed to GL with stride 36");
static_assert(sizeof(S3DVertex2TCoords) == 44, "S3DVertex2TCoords is handed to GL with stride 44");
static_assert(sizeof(S3DVertexTangents) == 60, "S3DVertexTangents is handed to GL with stride 60");

} // namespace video
} // namespace irr

#endif
