/*
 * Numbers the material switches from 0 to 13 without gaps; they are ordinals, not bits, so OR-ing
 * EMF_POINTCLOUD (1) with EMF_GOURAUD_SHADING (2) gives 3, which is EMF_LIGHTING.
 */
#ifndef VELMORA_E_MATERIAL_FLAGS_H
#define VELMORA_E_MATERIAL_FLAGS_H

namespace irr
{
namespace video
{

//! The switches SMaterial::setFlag can set.
enum E_MATERIAL_FLAG
{
    EMF_WIREFRAME = 0,
    EMF_POINTCLOUD,
    EMF_GOURAUD_SHADING,
    EMF_LIGHTING,
    EMF_ZBUFFER,
    EMF_ZWRITE_ENABLE,
    EMF_BACK_FACE_CULLING,
    EMF_FRONT_FACE_CULLING,
    EMF_BILINEAR_FILTER,
    EMF_TRILINEAR_FILTER,
    EMF_ANISOTROPIC_FILTER,
    EMF_FOG_ENABLE,
    EMF_NORMALIZE_NORMALS,
    EMF_TEXTURE_WRAP
};

} // namespace video
} // namespace irr

#endif
