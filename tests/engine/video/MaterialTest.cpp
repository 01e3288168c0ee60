/*
 * Pins down how a material starts out, how setFlag() maps flags to fields, how copies treat
 * texture matrices and when two materials count as equal. A layer's matrix is created on demand by
 * the non-const getTextureMatrix(), while the const overload only reads. The tests therefore
 * choose the overload with care, and ask hasTextureMatrix() before any call that could create a
 * matrix.
 */
#include "SMaterial.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::video;

TEST(Material, Defaults)
{
    // Being const, m uses the overload of getTextureMatrix() that creates nothing. For a layer
    // without a matrix that overload still answers with an identity matrix.
    const SMaterial m;
    EXPECT_EQ(EMT_SOLID, m.MaterialType);
    EXPECT_EQ(0xFFFFFFFFu, m.Ambient.color);
    EXPECT_EQ(0xFFFFFFFFu, m.Diffuse.color);
    EXPECT_EQ(0u, m.Emissive.color);
    EXPECT_EQ(0xFFFFFFFFu, m.Specular.color);
    EXPECT_EQ(0.0f, m.Shininess);
    EXPECT_EQ(0.0f, m.Param1);
    EXPECT_EQ(0.0f, m.Param2);
    EXPECT_EQ(1.0f, m.ReservedParam1);
    EXPECT_EQ(0.0f, m.ReservedParam2);
    EXPECT_EQ(1.0f, m.Thickness);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
    {
        EXPECT_EQ(nullptr, m.TextureLayer[i].Texture);
        EXPECT_EQ(0u, m.TextureLayer[i].TextureWrap);
        EXPECT_TRUE(m.TextureLayer[i].BilinearFilter);
        EXPECT_FALSE(m.TextureLayer[i].TrilinearFilter);
        EXPECT_FALSE(m.TextureLayer[i].AnisotropicFilter);
        EXPECT_FALSE(m.TextureLayer[i].hasTextureMatrix());
        EXPECT_TRUE(m.getTextureMatrix(i).getDefinitelyIdentityMatrix());
    }
    EXPECT_FALSE(m.Wireframe);
    EXPECT_FALSE(m.PointCloud);
    EXPECT_TRUE(m.GouraudShading);
    EXPECT_TRUE(m.Lighting);
    EXPECT_TRUE(m.ZWriteEnable);
    EXPECT_TRUE(m.BackfaceCulling);
    EXPECT_FALSE(m.FrontfaceCulling);
    EXPECT_FALSE(m.FogEnable);
    EXPECT_FALSE(m.NormalizeNormals);
    EXPECT_EQ(1, m.ZBuffer);
}

TEST(Material, SetFlagWritesTheFieldsOfItsRowAndIgnoresOtherValues)
{
    SMaterial m;
    // A texture flag is applied to all layers, not just the first. The wrap field is a number, and
    // true is stored as 1.
    m.setFlag(EMF_TEXTURE_WRAP, true);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        EXPECT_EQ(1u, m.TextureLayer[i].TextureWrap);
    m.setFlag(EMF_ZBUFFER, false);
    EXPECT_EQ(0, m.ZBuffer);
    m.setFlag(EMF_ZBUFFER, true);
    EXPECT_EQ(1, m.ZBuffer);
    m.setFlag(EMF_TRILINEAR_FILTER, true);
    // Switching bilinear off must leave the trilinear setting from the line before alone.
    m.setFlag(EMF_BILINEAR_FILTER, false);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
    {
        EXPECT_TRUE(m.TextureLayer[i].TrilinearFilter);
        EXPECT_FALSE(m.TextureLayer[i].BilinearFilter);
    }

    // Pairs each plain bool field with its flag through a pointer to member. That works only while
    // these fields are real bools, because C++ has no pointers to bit-fields.
    struct Row
    {
        E_MATERIAL_FLAG flag;
        bool SMaterial::*field;
        bool defaultValue;
    } rows[] = {
        {EMF_WIREFRAME, &SMaterial::Wireframe, false},
        {EMF_POINTCLOUD, &SMaterial::PointCloud, false},
        {EMF_GOURAUD_SHADING, &SMaterial::GouraudShading, true},
        {EMF_LIGHTING, &SMaterial::Lighting, true},
        {EMF_ZWRITE_ENABLE, &SMaterial::ZWriteEnable, true},
        {EMF_BACK_FACE_CULLING, &SMaterial::BackfaceCulling, true},
        {EMF_FRONT_FACE_CULLING, &SMaterial::FrontfaceCulling, false},
        {EMF_FOG_ENABLE, &SMaterial::FogEnable, false},
        {EMF_NORMALIZE_NORMALS, &SMaterial::NormalizeNormals, false},
    };
    for (const Row& r : rows)
    {
        SMaterial x;
        // The opposite of the default is written, since writing the default would also pass if
        // setFlag() did nothing.
        x.setFlag(r.flag, !r.defaultValue);
        EXPECT_EQ(!r.defaultValue, x.*(r.field)) << r.flag;
        SMaterial expected;
        expected.*(r.field) = !r.defaultValue;
        EXPECT_TRUE(x == expected) << "flag " << r.flag << " touched another field";
    }

    const SMaterial before = m;
    // By now m differs from a fresh material, so a reset to defaults would show up as well as a
    // stray write.
    m.setFlag((E_MATERIAL_FLAG)14, true);
    m.setFlag((E_MATERIAL_FLAG)15, false);
    EXPECT_TRUE(m == before);
}

TEST(Material, CopiesOwnTheirTextureMatrices)
{
    SMaterial withMatrix;
    withMatrix.getTextureMatrix(1)[12] = 0.5f;
    // Writing an element through [] does not clear the identity flag, so this has to be done by
    // hand or the matrix would still pass for the identity.
    withMatrix.getTextureMatrix(1).setDefinitelyIdentityMatrix(false);
    withMatrix.Thickness = 3.0f;

    SMaterial copy(withMatrix);
    ASSERT_TRUE(copy.TextureLayer[1].hasTextureMatrix());
    EXPECT_FALSE(copy.TextureLayer[0].hasTextureMatrix());
    // The non-const calls here would create missing matrices, which is why hasTextureMatrix() is
    // asked first.
    EXPECT_NE(&withMatrix.getTextureMatrix(1), &copy.getTextureMatrix(1));
    // The cast picks the const overload, so the value read is the copied one and not that of a
    // matrix made by the read.
    EXPECT_EQ(0.5f, static_cast<const SMaterial&>(copy).getTextureMatrix(1)[12]);
    EXPECT_EQ(3.0f, copy.Thickness);

    // Assigning a material without matrices frees the target's.
    SMaterial plain;
    copy = plain;
    EXPECT_FALSE(copy.TextureLayer[1].hasTextureMatrix());

    // Assigning over an existing matrix overwrites it in place.
    SMaterial target;
    // Creates the matrix before the assignment. The address must survive it, so pointers to the
    // matrix stay valid.
    core::matrix4* own = &target.getTextureMatrix(1);
    target = withMatrix;
    EXPECT_EQ(own, &target.getTextureMatrix(1));
    EXPECT_EQ(0.5f, static_cast<const SMaterial&>(target).getTextureMatrix(1)[12]);

    target = target; // self-assignment keeps everything
    EXPECT_EQ(0.5f, static_cast<const SMaterial&>(target).getTextureMatrix(1)[12]);
}

TEST(Material, InequalityRules)
{
    const SMaterial a;
    {
        SMaterial b;
        b.ReservedParam1 = 2.0f;
        EXPECT_TRUE(a != b);
        EXPECT_FALSE(a == b);
    }
    {
        SMaterial b;
        b.ZBuffer = 2;
        EXPECT_TRUE(a != b);
    }
    {
        SMaterial b;
        b.TextureLayer[3].AnisotropicFilter = true;
        EXPECT_TRUE(a != b);
    }
    {
        // A layer with a matrix and one without count as equal, even when
        // the matrix is not the identity.
        SMaterial b;
        b.getTextureMatrix(0)[0] = 2.0f;
        b.getTextureMatrix(0).setDefinitelyIdentityMatrix(false);
        EXPECT_TRUE(a == b);
    }
    {
        // Two matrices that differ in a value differ, unless both carry the
        // identity flag.
        SMaterial b;
        SMaterial c;
        // Element 5 lies on the diagonal, so this compares 2 with the identity's 1. The difference
        // is ignored while both flags are set, and counts once b's flag is cleared.
        b.getTextureMatrix(2)[5] = 2.0f;
        c.getTextureMatrix(2);
        EXPECT_TRUE(b == c); // both still flagged identity
        b.getTextureMatrix(2).setDefinitelyIdentityMatrix(false);
        EXPECT_TRUE(b != c);
        // Now the values agree although c is still flagged as identity and b is not: the flags
        // themselves are not compared.
        c.getTextureMatrix(2)[5] = 2.0f;
        EXPECT_TRUE(b == c);
    }
}
