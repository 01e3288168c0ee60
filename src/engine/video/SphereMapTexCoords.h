#ifndef VELMORA_SPHERE_MAP_TEX_COORDS_H
#define VELMORA_SPHERE_MAP_TEX_COORDS_H

#include "IVideoDriver.h"
#include "vector2d.h"

namespace irr
{
namespace video
{

// CPU texture coordinates for sphere-mapped materials (GL ES 1 has no
// texture-coordinate generation). Strides are in bytes; element k of an
// array is at its start + k x stride. Nothing is written for a count of 0 or
// less. The orientation turns the result with the 3D view.

//! The full sphere map from eye-space positions and normals. Without a
//! normal matrix the normals go through modelView as directions, unnormalised.
void computeSphereMapTexCoords(const core::CMatrix4<f32>& modelView, const core::CMatrix4<f32>* normalMatrix,
                               s32 count, const core::vector3df* positions, s32 positionStride,
                               const core::vector3df* normals, s32 normalStride, core::vector2df* out,
                               s32 outStride, E_ORTHO_ORIENTATION orientation);

//! A cheaper mapping from the eye-space normal alone.
void computeSimpleSphereMapTexCoords(const core::CMatrix4<f32>& modelView, s32 count,
                                     const core::vector3df* normals, s32 normalStride, core::vector2df* out,
                                     s32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation);

} // namespace video
} // namespace irr

#endif
