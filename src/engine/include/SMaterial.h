/*
 * Gathers the drawing state of a surface in one record that can be copied, compared and switched
 * by flag. Copying and comparing are written out field by field, and the texture layers go through
 * SMaterialLayer's own operators, so a new field has to be added to the constructor, operator= and
 * operator!= together. setFlag writes either one field of the material or the same field in every
 * layer. Texture pointers are borrowed, while each layer owns its texture matrix and frees it,
 * which is why the material needs no destructor.
 */
#ifndef VELMORA_S_MATERIAL_H
#define VELMORA_S_MATERIAL_H

#include "irrTypes.h"
#include "SColor.h"
#include "EMaterialTypes.h"
#include "EMaterialFlags.h"
#include "SMaterialLayer.h"

namespace irr
{
namespace video
{

//! Number of texture layers of a material.
const u32 MATERIAL_MAX_TEXTURES = 4;

//! How a surface is drawn: renderer, lighting colours, parameters, four
//! texture layers and the render switches. A plain value record.
class SMaterial
{
public:
    // The layers are missing from the list because their own constructor sets them up: no texture,
    // wrap 0, bilinear filtering on and no matrix.
    SMaterial()
        : MaterialType(EMT_SOLID), Ambient(0xFFFFFFFF), Diffuse(0xFFFFFFFF), Emissive(0),
          Specular(0xFFFFFFFF), Shininess(0.0f), Param1(0.0f), Param2(0.0f),
          ReservedParam1(1.0f), ReservedParam2(0.0f), Thickness(1.0f), Wireframe(false),
          PointCloud(false), GouraudShading(true), Lighting(true), ZWriteEnable(true),
          BackfaceCulling(true), FrontfaceCulling(false), FogEnable(false),
          NormalizeNormals(false), ZBuffer(1)
    {
    }

    // The layers are default-constructed before the body runs, so their matrix pointers are
    // already null when the assignment tests them.
    SMaterial(const SMaterial& other) { *this = other; }

    SMaterial& operator=(const SMaterial& other)
    {
        if (this == &other)
            return *this;
        MaterialType = other.MaterialType;
        Ambient = other.Ambient;
        Diffuse = other.Diffuse;
        Emissive = other.Emissive;
        Specular = other.Specular;
        Shininess = other.Shininess;
        Param1 = other.Param1;
        Param2 = other.Param2;
        ReservedParam1 = other.ReservedParam1;
        ReservedParam2 = other.ReservedParam2;
        Thickness = other.Thickness;
        // Layer assignment copies the matrix values into storage of its own, so later matrix
        // changes on one material don't show in the other. The texture pointer is shared and no
        // reference is taken.
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            TextureLayer[i] = other.TextureLayer[i];
        Wireframe = other.Wireframe;
        PointCloud = other.PointCloud;
        GouraudShading = other.GouraudShading;
        Lighting = other.Lighting;
        ZWriteEnable = other.ZWriteEnable;
        BackfaceCulling = other.BackfaceCulling;
        FrontfaceCulling = other.FrontfaceCulling;
        FogEnable = other.FogEnable;
        NormalizeNormals = other.NormalizeNormals;
        ZBuffer = other.ZBuffer;
        return *this;
    }

    //! Stores value into the field(s) the flag names; flags outside the
    //! enumeration change nothing.
    void setFlag(E_MATERIAL_FLAG flag, bool value)
    {
        switch (flag)
        {
        case EMF_WIREFRAME: Wireframe = value; break;
        case EMF_POINTCLOUD: PointCloud = value; break;
        case EMF_GOURAUD_SHADING: GouraudShading = value; break;
        case EMF_LIGHTING: Lighting = value; break;
        // ZBuffer is a u8, so the flag can store only 0 or 1; another value has to be written to
        // the field directly.
        case EMF_ZBUFFER: ZBuffer = value; break;
        case EMF_ZWRITE_ENABLE: ZWriteEnable = value; break;
        case EMF_BACK_FACE_CULLING: BackfaceCulling = value; break;
        case EMF_FRONT_FACE_CULLING: FrontfaceCulling = value; break;
        // The filter and wrap flags set all four layers alike; to give layers different settings,
        // write to TextureLayer[i] directly.
        case EMF_BILINEAR_FILTER:
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
                TextureLayer[i].BilinearFilter = value;
            break;
        case EMF_TRILINEAR_FILTER:
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
                TextureLayer[i].TrilinearFilter = value;
            break;
        case EMF_ANISOTROPIC_FILTER:
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
                TextureLayer[i].AnisotropicFilter = value;
            break;
        case EMF_FOG_ENABLE: FogEnable = value; break;
        case EMF_NORMALIZE_NORMALS: NormalizeNormals = value; break;
        // TextureWrap is a number, so true becomes 1 (texture_clamp_clamp in aTextureClampNames)
        // and false becomes 0 (texture_clamp_repeat). Wrap values 2 to 4 can't be reached through
        // this flag.
        case EMF_TEXTURE_WRAP:
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
                TextureLayer[i].TextureWrap = value;
            break;
        default: break;
        }
    }

    //! Layer i's texture matrix for changing (made on first use).
    core::matrix4& getTextureMatrix(u32 i) { return TextureLayer[i].getTextureMatrix(); }
    // Reading through a const material allocates nothing and may return the shared identity. As in
    // the other matrix methods, i must be below MATERIAL_MAX_TEXTURES, since it is not checked.
    const core::matrix4& getTextureMatrix(u32 i) const { return TextureLayer[i].getTextureMatrix(); }
    void setTextureMatrix(u32 i, const core::matrix4& mat) { TextureLayer[i].setTextureMatrix(mat); }

    // An index past the last layer reads as null here and is ignored by setTexture.
    ITexture* getTexture(u32 i) const { return i < MATERIAL_MAX_TEXTURES ? TextureLayer[i].Texture : 0; }
    void setTexture(u32 i, ITexture* tex)
    {
        if (i < MATERIAL_MAX_TEXTURES)
            TextureLayer[i].Texture = tex;
    }

    bool operator!=(const SMaterial& b) const
    {
        if (MaterialType != b.MaterialType || Ambient != b.Ambient || Diffuse != b.Diffuse ||
            Emissive != b.Emissive || Specular != b.Specular || Shininess != b.Shininess ||
            Param1 != b.Param1 || Param2 != b.Param2 || ReservedParam1 != b.ReservedParam1 ||
            ReservedParam2 != b.ReservedParam2 || Thickness != b.Thickness ||
            Wireframe != b.Wireframe || PointCloud != b.PointCloud ||
            GouraudShading != b.GouraudShading || Lighting != b.Lighting ||
            ZWriteEnable != b.ZWriteEnable || BackfaceCulling != b.BackfaceCulling ||
            FrontfaceCulling != b.FrontfaceCulling || FogEnable != b.FogEnable ||
            NormalizeNormals != b.NormalizeNormals || ZBuffer != b.ZBuffer)
            return true;
        // Layers come last because their comparison may walk 16 matrix elements; a difference in
        // the plain fields returns before that.
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            if (TextureLayer[i] != b.TextureLayer[i])
                return true;
        return false;
    }

    bool operator==(const SMaterial& b) const { return !(b != *this); }

    E_MATERIAL_TYPE MaterialType;
    SColor Ambient;
    SColor Diffuse;
    SColor Emissive;
    SColor Specular;
    f32 Shininess;
    f32 Param1;
    f32 Param2;
    f32 ReservedParam1;
    f32 ReservedParam2;
    f32 Thickness;
    SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
    bool Wireframe;
    bool PointCloud;
    bool GouraudShading;
    bool Lighting;
    bool ZWriteEnable;
    bool BackfaceCulling;
    bool FrontfaceCulling;
    bool FogEnable;
    bool NormalizeNormals;
    u8 ZBuffer;
};

} // namespace video
} // namespace irr

#endif
