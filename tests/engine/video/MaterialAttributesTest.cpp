/*
 * Tests how a video driver turns a material into a named attribute set and fills a material back
 * from one. Tests create a recording driver, obtain a set from createAttributesFromMaterial or
 * build one by hand, and pass it to fillMaterialStructureFromAttributes. Between them they fix the
 * names and their order, the lossless round trip, the lookup of material types by renderer name,
 * and what absent attributes do. Target materials are often given different values beforehand, so
 * that a field that was written can be told from one that was left alone.
 */
#include "CRecordingVideoDriver.h"
#include "CAttributes.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::video;

namespace
{
// Takes over the reference returned by createAttributesFromMaterial and drops it at the end of the
// scope, including when a failed ASSERT leaves the test early.
struct AttrHolder
{
    explicit AttrHolder(io::IAttributes* a) : attr(a) {}
    ~AttrHolder()
    {
        if (attr)
            attr->drop();
    }
    io::IAttributes* attr;
};

// Builds a material for the round trip. Textures, filters and wrap modes differ from layer to
// layer, so a value written to or read from the wrong layer breaks the comparison. PointCloud,
// Thickness and the two reserved parameters are left out because no attribute carries them.
SMaterial unusualMaterial(ITexture* t0, ITexture* t2)
{
    SMaterial m;
    m.MaterialType = EMT_TRANSPARENT_ALPHA_CHANNEL;
    m.Ambient = SColor(1, 2, 3, 4);
    m.Diffuse = SColor(5, 6, 7, 8);
    m.Emissive = SColor(9, 10, 11, 12);
    m.Specular = SColor(13, 14, 15, 16);
    m.Shininess = 20.5f;
    m.Param1 = 0.25f;
    m.Param2 = -3.0f;
    m.TextureLayer[0].Texture = t0;
    m.TextureLayer[2].Texture = t2;
    m.Wireframe = true;
    m.GouraudShading = false;
    m.Lighting = false;
    m.ZWriteEnable = false;
    m.ZBuffer = 2;
    m.BackfaceCulling = false;
    m.FrontfaceCulling = true;
    m.FogEnable = true;
    m.NormalizeNormals = true;
    m.TextureLayer[0].BilinearFilter = false;
    m.TextureLayer[1].TrilinearFilter = true;
    m.TextureLayer[3].AnisotropicFilter = true;
    m.TextureLayer[1].TextureWrap = 4;
    m.TextureLayer[2].TextureWrap = 2;
    m.TextureLayer[3].TextureWrap = 7; // past the literals
    return m;
}
} // namespace

TEST(MaterialAttributes, NamesKindsAndOrder)
{
    CRecordingVideoDriver d;
    AttrHolder h(d.createAttributesFromMaterial(SMaterial()));
    ASSERT_TRUE(h.attr);
    // A count of 1 means the caller holds the only reference, the one the holder gives back.
    EXPECT_EQ(1, h.attr->getReferenceCount());
    // The position in this list is the expected attribute index. Layer names count from 1, so
    // "Texture3" belongs to TextureLayer[2].
    const char* names[] = {"Type", "Ambient", "Diffuse", "Emissive", "Specular", "Shininess", "Param1",
                           "Param2", "Texture1", "Texture2", "Texture3", "Texture4", "Wireframe",
                           "GouraudShading", "Lighting", "ZWriteEnable", "ZBuffer", "BackfaceCulling",
                           "FrontfaceCulling", "FogEnable", "NormalizeNormals", "BilinearFilter1",
                           "BilinearFilter2", "BilinearFilter3", "BilinearFilter4", "TrilinearFilter1",
                           "TrilinearFilter2", "TrilinearFilter3", "TrilinearFilter4",
                           "AnisotropicFilter1", "AnisotropicFilter2", "AnisotropicFilter3",
                           "AnisotropicFilter4", "TextureWrap1", "TextureWrap2", "TextureWrap3",
                           "TextureWrap4"};
    const u32 n = sizeof(names) / sizeof(names[0]);
    // Has to stop the test on a mismatch, since the loop below asks for names by index up to n.
    ASSERT_EQ(n, h.attr->getAttributeCount());
    for (u32 i = 0; i < n; ++i)
        EXPECT_STREQ(names[i], h.attr->getAttributeName(i)) << i;
    EXPECT_EQ(io::EAT_ENUM, h.attr->getAttributeType("Type"));
    EXPECT_EQ(io::EAT_COLOR, h.attr->getAttributeType("Ambient"));
    EXPECT_EQ(io::EAT_FLOAT, h.attr->getAttributeType("Param2"));
    EXPECT_EQ(io::EAT_TEXTURE, h.attr->getAttributeType("Texture3"));
    EXPECT_EQ(io::EAT_BOOL, h.attr->getAttributeType("FogEnable"));
    EXPECT_EQ(io::EAT_INT, h.attr->getAttributeType("ZBuffer"));
    EXPECT_EQ(io::EAT_ENUM, h.attr->getAttributeType("TextureWrap2"));
    EXPECT_STREQ("solid", h.attr->getAttributeAsEnumeration("Type"));
    EXPECT_STREQ("texture_clamp_repeat", h.attr->getAttributeAsEnumeration("TextureWrap1"));
}

TEST(MaterialAttributes, RoundTripGivesAnEqualMaterial)
{
    CRecordingVideoDriver d;
    CTestTexture* t0 = new (MEMHINT_NONE) CTestTexture("a", core::dimension2d<s32>(4, 4));
    CTestTexture* t2 = new (MEMHINT_NONE) CTestTexture("b", core::dimension2d<s32>(8, 8));
    const SMaterial source = unusualMaterial(t0, t2);
    AttrHolder h(d.createAttributesFromMaterial(source));

    SMaterial target;
    // Values that the source does not have, in the four fields without an attribute, to show that
    // filling leaves them alone.
    target.PointCloud = true;
    target.Thickness = 5.0f;
    target.ReservedParam1 = 7.0f;
    target.ReservedParam2 = 8.0f;
    d.fillMaterialStructureFromAttributes(target, h.attr);

    // The fields without an attribute keep the target's values.
    EXPECT_TRUE(target.PointCloud);
    EXPECT_EQ(5.0f, target.Thickness);
    EXPECT_EQ(7.0f, target.ReservedParam1);
    EXPECT_EQ(8.0f, target.ReservedParam2);
    // Adding the four kept values to the source lets one comparison cover all the remaining
    // fields.
    SMaterial expected = source;
    expected.PointCloud = true;
    expected.Thickness = 5.0f;
    expected.ReservedParam1 = 7.0f;
    expected.ReservedParam2 = 8.0f;
    EXPECT_TRUE(expected == target);
    // The wrap mode without a literal must come back as the same number and not fall back to 0.
    EXPECT_EQ(7u, target.TextureLayer[3].TextureWrap);
    EXPECT_EQ(t2, target.TextureLayer[2].Texture);

    // A default material survives the trip as well.
    AttrHolder h2(d.createAttributesFromMaterial(SMaterial()));
    d.fillMaterialStructureFromAttributes(target, h2.attr);
    EXPECT_TRUE(target == SMaterial() || target.PointCloud); // PointCloud is kept
    // The four kept fields are put back to their defaults by hand, so the comparison below
    // succeeds only if the attributes restored everything else.
    target.PointCloud = false;
    target.Thickness = 1.0f;
    target.ReservedParam1 = 1.0f;
    target.ReservedParam2 = 0.0f;
    EXPECT_TRUE(target == SMaterial());
    t0->drop();
    t2->drop();
}

// The match is case-sensitive and covers the whole name, so a different capital or a mere prefix
// such as "trans_alpha" finds nothing and gives EMT_SOLID.
TEST(MaterialAttributes, TypeIsFoundByExactRendererName)
{
    CRecordingVideoDriver d;
    struct Case
    {
        const char* name;
        E_MATERIAL_TYPE type;
    } cases[] = {
        {"trans_alphach", EMT_TRANSPARENT_ALPHA_CHANNEL},
        {"Trans_alphach", EMT_SOLID},
        {"trans_alphacH", EMT_SOLID},
        {"trans_alpha", EMT_SOLID},
        {"onetexture_blend", EMT_ONETEXTURE_BLEND},
        {"", EMT_SOLID},
    };
    for (const Case& c : cases)
    {
        io::CAttributes attr;
        attr.addString("Type", c.name);
        SMaterial m;
        // Starts from a type that no case expects, so a result of EMT_SOLID must have been written
        // by the fill.
        m.MaterialType = EMT_LIGHTMAP;
        d.fillMaterialStructureFromAttributes(m, &attr);
        EXPECT_EQ(c.type, m.MaterialType) << c.name;
    }

    // A renderer added later is found by its own name, and a material of
    // that type is written under it.
    CRecordingMaterialRenderer* r = new (MEMHINT_NONE) CRecordingMaterialRenderer(false);
    const s32 glow = d.addMaterialRenderer(r, "glow");
    // Gives up the test's own reference; the driver still uses the renderer in the lookups below.
    r->drop();
    // The returned index doubles as the material type, which is why it is cast to one below. The
    // number depends on how many renderers the driver registers beforehand.
    ASSERT_EQ(26, glow);
    SMaterial withGlow;
    withGlow.MaterialType = (E_MATERIAL_TYPE)glow;
    AttrHolder h(d.createAttributesFromMaterial(withGlow));
    EXPECT_STREQ("glow", h.attr->getAttributeAsString("Type").c_str());
    SMaterial back;
    d.fillMaterialStructureFromAttributes(back, h.attr);
    EXPECT_EQ(glow, (s32)back.MaterialType);
}

// An unnumbered "BilinearFilter" overrides the numbered ones: layer 1 ends up true although
// "BilinearFilter2" is false. Without such an entry the numbered names count, so
// "TrilinearFilter3" switches on index 2 only.
TEST(MaterialAttributes, UnnumberedFilterSetsAllLayers)
{
    CRecordingVideoDriver d;
    AttrHolder h(d.createAttributesFromMaterial(SMaterial()));
    h.attr->addBool("BilinearFilter", true);
    h.attr->setAttribute("BilinearFilter2", false);
    h.attr->setAttribute("TrilinearFilter3", true);
    SMaterial m;
    // Switched off first, so the true values found below can only come from the attribute set.
    m.setFlag(EMF_BILINEAR_FILTER, false);
    d.fillMaterialStructureFromAttributes(m, h.attr);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
    {
        EXPECT_TRUE(m.TextureLayer[i].BilinearFilter) << i;
        EXPECT_EQ(i == 2, m.TextureLayer[i].TrilinearFilter) << i;
    }
}

// An absent attribute does not keep the material's old value. The set answers with zero, false or
// an empty name, and that answer is written, so an empty set yields a solid, unlit material with
// colour 0.
TEST(MaterialAttributes, MissingAttributesGiveTheSetsAnswers)
{
    CRecordingVideoDriver d;
    io::CAttributes empty;
    SMaterial m;
    d.fillMaterialStructureFromAttributes(m, &empty);
    EXPECT_EQ(EMT_SOLID, m.MaterialType);
    EXPECT_EQ(0u, m.Diffuse.color);
    EXPECT_FALSE(m.Lighting);
    EXPECT_EQ(0, m.ZBuffer);
    EXPECT_FALSE(m.TextureLayer[0].BilinearFilter);
    EXPECT_EQ(0u, m.TextureLayer[0].TextureWrap);

    d.fillMaterialStructureFromAttributes(m, 0); // no set: nothing happens
}
