/*
 * Checks the fixed-function state that the OpenGL ES driver sends to GL: transforms, textures,
 * render states, lights, clip planes, scissor and texture matrices. The tests build a driver on a
 * headless context, drive it through its calls and then compare GL's own answers with the expected
 * values and often with the driver's records. Where the point is that redundant calls are spared,
 * the interceptor is reset just before the measured step and its counters are read after it.
 * Material tests call setMaterial first and setRenderStates3DMode second, since the latter applies
 * the renderer's state. Queries of a texture unit depend on the active unit, so the helpers select
 * it and then restore the one the driver has on record.
 */
#include "GLIntercept.h"
#include "IMaterialRenderer.h"
#include "LogCapture.h"
#include "OGLES1TestDriver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{

// Sixteen different consecutive values make a swapped, transposed or skipped element visible:
// numbered(1) holds 1 to 16, with 13 in element 12.
core::matrix4 numbered(f32 base)
{
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = base + (f32)i;
    m.setDefinitelyIdentityMatrix(false);
    return m;
}

//! An affine matrix (fourth row 0, 0, 0, 1).
core::matrix4 affine(f32 scale, f32 tx)
{
    // Starts as the identity, and five elements are then set. affine(2, 5) scales by 2, 4 and 1
    // and moves by 5, 1 and 0; the unequal scales make the order of a product matter.
    core::matrix4 m;
    m[0] = scale;
    m[5] = scale * 2.0f;
    m[10] = 1.0f;
    m[12] = tx;
    m[13] = 1.0f;
    // The matrix was built as an identity, so its flag must not let anyone skip it as one after
    // the elements changed.
    m.setDefinitelyIdentityMatrix(false);
    return m;
}

// Returns GL's 16 floats in the same column-major order as the engine's matrix memory. For
// GL_TEXTURE_MATRIX the answer belongs to the active texture unit, so that unit has to be selected
// first.
std::vector<f32> glMatrix(GLenum which)
{
    std::vector<f32> m(16);
    glGetFloatv(which, m.data());
    return m;
}

std::vector<f32> elements(const core::matrix4& m) { return std::vector<f32>(m.pointer(), m.pointer() + 16); }

//! Reads a texture-environment value of one unit and puts the active unit
//! back where the driver's record says it is.
GLint texEnv(COpenGLESDriver* driver, u32 unit, GLenum name)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    // The switch above went past the driver. If the unit stayed selected, GL and the record would
    // disagree and later texture calls could reach the wrong unit.
    glActiveTexture(driver->GLState.ActiveTexture);
    return value;
}

// Reads the colour scale of one unit as a float, under the same select and restore rule as texEnv.
f32 texEnvScale(COpenGLESDriver* driver, u32 unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GLfloat value = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &value);
    glActiveTexture(driver->GLState.ActiveTexture);
    return value;
}

bool depthWrites()
{
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

} // namespace

TEST(OGLES1DriverStates, ProjectionIsLoadedWithElement12Negated)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    const core::matrix4 m = numbered(1.0f);
    d.driver->setTransform(ETS_PROJECTION, m);
    std::vector<f32> expected = elements(m);
    // Element 12 is 13, so GL must hold -13. The sign changes only on the way to GL: getTransform
    // and the caller's matrix both keep 13.
    expected[12] = -expected[12];
    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), expected);
    EXPECT_EQ(elements(d.driver->getTransform(ETS_PROJECTION)), elements(m));
    EXPECT_EQ(m[12], 13.0f);
    EXPECT_TRUE(d.driver->Transform3DChanged);
}

TEST(OGLES1DriverStates, ModelViewIsViewTimesWorld)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    const core::matrix4 world = affine(2.0f, 5.0f);
    const core::matrix4 view = affine(3.0f, -1.0f);

    // Identity view: the world matrix as it is (even a non-affine one).
    const core::matrix4 odd = numbered(0.5f);
    // Its fourth row is not 0, 0, 0, 1, so a product that assumed affine matrices would alter it.
    // GL must get all 16 values unchanged.
    d.driver->setTransform(ETS_WORLD, odd);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), elements(odd));

    // Identity world: the view matrix.
    d.driver->setTransform(ETS_WORLD, core::IdentityMatrix);
    d.driver->setTransform(ETS_VIEW, view);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), elements(view));

    d.driver->setTransform(ETS_WORLD, world);
    // The world transform applies first, then the view. The x translation is 3 * 5 - 1 = 14 and
    // the y translation 6 * 1 + 1 = 7; the reverse product would give 3 and 5.
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), elements(view * world));
}

TEST(OGLES1DriverStates, SameMaterialTwiceSendsNothing)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    SMaterial material;
    material.MaterialType = EMT_TRANSPARENT_ALPHA_CHANNEL;
    // The first round brings GL and the driver's records into agreement; the counters start after
    // it, so they see the repetition alone.
    d.driver->setMaterial(material);
    d.driver->setRenderStates3DMode();
    glIntercept().reset();
    d.driver->setMaterial(material);
    EXPECT_EQ(glIntercept().total(), 0);
    d.driver->setRenderStates3DMode();
    // Only the depth mask is always sent.
    EXPECT_EQ(glIntercept().total(), 0) << "no state change expected";
}

TEST(OGLES1DriverStates, TexturesBindOnceAndStopAtTheUnitLimit)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    ASSERT_EQ(d.driver->MaxTextureUnits, 4u);
    TestTexture texture(d.driver);

    // Four units are numbered 0 to 3, so unit 4 is the first one to be refused.
    EXPECT_FALSE(d.driver->setTexture(4, &texture));
    d.driver->beginScene();
    glIntercept().reset();
    EXPECT_TRUE(d.driver->setTexture(0, &texture));
    // Setting the bound texture again still reports success, but costs neither a bind nor an
    // enable, as the two counts of 1 show.
    EXPECT_TRUE(d.driver->setTexture(0, &texture));
    EXPECT_EQ(glIntercept().count("glBindTexture"), 1);
    EXPECT_EQ(glIntercept().count("glEnable"), 1);
    d.driver->endScene();
    EXPECT_EQ(d.driver->getTextureBindingCount(), 1u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, texture.getOpenGLTextureName());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Both sides must change: GL's enable flag and the driver's CurrentTexture entry. A stale
    // entry would make a later setTexture of the same texture look redundant.
    EXPECT_TRUE(d.driver->disableTextures());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(d.driver->CurrentTexture[0], nullptr);
}

TEST(OGLES1DriverStates, TexturesOfAnotherDriverAreRefused)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    struct ForeignTexture : COpenGLESTexture
    {
        using COpenGLESTexture::COpenGLESTexture;
        // The class is the driver's own texture type and it is even built with this driver; the
        // reported driver type is the one thing that differs, so the refusal has to rest on it.
        E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    } foreign(core::dimension2d<s32>(2, 2), "f", d.driver, false);
    // Clears the log after the texture is built, so the single entry expected below comes from
    // setTexture.
    capturedLog().clear();
    EXPECT_FALSE(d.driver->setTexture(1, &foreign));
    EXPECT_EQ(d.driver->CurrentTexture[1], nullptr);
    ASSERT_EQ(capturedLog().size(), 1u);
    EXPECT_EQ(capturedLog()[0].Text, "Fatal Error: Tried to set a texture not owned by this driver.");
    EXPECT_EQ(capturedLog()[0].Level, ELL_ERROR);
}

TEST(OGLES1DriverStates, DepthWritesByMaterialType)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    for (bool allow : {false, true})
    {
        d.driver->setAllowZWriteOnTransparent(allow);
        for (u32 type = 0; type < 26; ++type)
        {
            SMaterial material;
            material.MaterialType = (E_MATERIAL_TYPE)type;
            material.ZWriteEnable = true;
            // Passes the same material as new and as last, without a reset. The depth mask must
            // follow ZWriteEnable and the allow flag even though the two materials do not differ.
            d.driver->setBasicRenderStates(material, material, false);
            // These five type numbers lose depth writes while the flag is off. Type 13 expects no
            // writes with allow false and writes with allow true; type 0 expects writes in both
            // rounds.
            const bool transparent = type == 13 || type == 14 || type == 16 || type == 17 || type == 25;
            EXPECT_EQ(depthWrites(), allow || !transparent) << type << " allow " << allow;

            // A material that asks for no depth writes gets none, whatever its type and the allow
            // flag.
            material.ZWriteEnable = false;
            d.driver->setBasicRenderStates(material, material, false);
            EXPECT_FALSE(depthWrites()) << type;
        }
    }
}

TEST(OGLES1DriverStates, WrapModes)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    TestTexture texture(d.driver);
    // Indexed by the wrap value: 0, 4 and 5 become repeat, 1 to 3 clamp to edge. Core OpenGL ES 1
    // has just these two modes, so several engine values share one.
    const GLint expected[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_REPEAT};
    for (u32 wrap = 0; wrap < 6; ++wrap)
    {
        SMaterial material;
        material.setTexture(0, &texture);
        material.TextureLayer[0].TextureWrap = wrap;
        // The texture has to be bound before the states are set and queried, because GL's texture
        // parameters belong to the texture bound to the active unit.
        d.driver->setTexture(0, &texture);
        d.driver->setBasicRenderStates(material, material, false);
        GLint s = 0, t = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
        EXPECT_EQ(s, expected[wrap]) << wrap;
        EXPECT_EQ(t, expected[wrap]) << wrap;
        EXPECT_EQ(texture.WrapS, expected[wrap]);
    }
    // The same wrap again reaches GL no more.
    SMaterial material;
    // The last round, wrap 5, left GL_REPEAT, and a default layer asks for the same. The texture's
    // record already matches, so setWrapMode has nothing to send.
    material.setTexture(0, &texture);
    glIntercept().reset();
    d.driver->setWrapMode(material);
    EXPECT_EQ(glIntercept().count("glTexParameteri"), 0);
}

TEST(OGLES1DriverStates, FiltersFollowTheLayer)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    TestTexture texture(d.driver);
    d.driver->setTexture(0, &texture);
    struct Case
    {
        bool bilinear, trilinear, mipMaps;
        GLint min, mag;
    };
    // The minification filter depends on the layer's flags and on whether the texture has mip
    // maps; magnification never uses mip maps. Trilinear filtering alone, in the third row, still
    // gives linear magnification although the bilinear flag is off.
    const Case cases[] = {
        {false, false, false, GL_NEAREST, GL_NEAREST},
        {true, false, false, GL_LINEAR, GL_LINEAR},
        {false, true, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {true, false, true, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {false, false, true, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    };
    for (const Case& c : cases)
    {
        // Mip maps are a property of the texture, not of the material, so the same texture changes
        // its filter from row to row.
        texture.HasMipMaps = c.mipMaps;
        SMaterial material;
        material.setTexture(0, &texture);
        material.TextureLayer[0].BilinearFilter = c.bilinear;
        material.TextureLayer[0].TrilinearFilter = c.trilinear;
        d.driver->setBasicRenderStates(material, material, false);
        GLint min = 0, mag = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(mag, c.mag);
    }
}

TEST(OGLES1DriverStates, LightsUpToTheGLLimit)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    const u32 max = d.driver->getMaximalDynamicLightAmount();
    ASSERT_EQ(max, 8u);
    // Adds nine lights to a limit of eight. The ninth must not be counted, or the count would go
    // past the GL light names that the loops below walk through.
    for (u32 i = 0; i < max + 1; ++i)
    {
        SLight light;
        light.Type = ELT_POINT;
        light.Position = core::vector3df((f32)i, 0.0f, 0.0f);
        d.driver->addDynamicLight(light);
    }
    EXPECT_EQ(d.driver->getDynamicLightCount(), max);
    for (u32 i = 0; i < max; ++i)
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;

    d.driver->deleteAllDynamicLights();
    EXPECT_EQ(d.driver->getDynamicLightCount(), 0u);
    for (u32 i = 0; i < max; ++i)
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
    // -1 stands for no light in use; the first light added afterwards starts again from an empty
    // set.
    EXPECT_EQ(d.driver->LastLightIndex, -1);
}

TEST(OGLES1DriverStates, SpotCutOffsGLRejectsAreNotKept)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    const f32 cones[] = {45.0f, 120.0f, -5.0f, 180.0f};
    // GL accepts a cut-off from 0 to 90 degrees, or exactly 180, which means no cone. So 45 and
    // 180 go through as they are, while 120 and -5 become 180.
    const f32 sent[] = {45.0f, 180.0f, 180.0f, 180.0f};
    for (u32 i = 0; i < 4; ++i)
    {
        SLight light;
        light.Type = ELT_SPOT;
        light.OuterCone = cones[i];
        d.driver->addDynamicLight(light);
        GLfloat cutOff = 0;
        glGetLightfv(GL_LIGHT0 + i, GL_SPOT_CUTOFF, &cutOff);
        EXPECT_EQ(cutOff, sent[i]) << cones[i];
        // The kept light must hold the corrected cone as well, so that reading it back agrees with
        // GL: 120 put in comes out as 180.
        EXPECT_EQ(d.driver->getDynamicLight(i)->OuterCone, sent[i]);
        // A new GL light already has a cut-off of 180, and GL ignores an illegal value. The
        // cut-off check alone could therefore not tell a rejected 120 from a corrected one; the
        // error flag does.
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST(OGLES1DriverStates, ClipPlanesSwitchOnOnce)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    ASSERT_GT(d.driver->MaxClipPlanes, 0u);
    glIntercept().reset();
    d.driver->enableClipPlane(0, true);
    d.driver->enableClipPlane(0, true);
    EXPECT_EQ(glIntercept().count("glEnable"), 1);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    d.driver->enableClipPlane(0, false);
    d.driver->enableClipPlane(0, false);
    // Unlike enabling, disabling is not filtered: both calls reach GL, so two are expected.
    EXPECT_EQ(glIntercept().count("glDisable"), 2);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));

    // Valid indices end at MaxClipPlanes - 1, so the count itself is the first one refused.
    EXPECT_FALSE(d.driver->setClipPlane(d.driver->MaxClipPlanes, core::plane3df(), true));
    EXPECT_TRUE(d.driver->setClipPlane(1, core::plane3df(core::vector3df(1, 0, 0), 2.0f), true));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0 + 1));
    EXPECT_EQ(d.driver->ClipPlanes[1].D, 2.0f);
}

namespace
{
//! Unit values a material type leaves in GL's texture environments.
struct SCombiner
{
    GLint mode, combineRGB, src0RGB, src1RGB, combineAlpha, src0Alpha;
};
// These are GL's initial values for a texture unit. A case that expects them demands that the
// renderer left the whole unit alone.
const SCombiner Untouched = {GL_MODULATE, GL_MODULATE, GL_TEXTURE, GL_PREVIOUS, GL_MODULATE, GL_TEXTURE};
} // namespace

TEST(OGLES1DriverStates, CombinersByMaterialType)
{
    // Colour is texture times incoming colour, while alpha comes from the texture alone, so vertex
    // alpha has no influence.
    const SCombiner alphaChannel = {GL_COMBINE, GL_MODULATE, GL_TEXTURE, GL_PREVIOUS, GL_REPLACE, GL_TEXTURE};
    const SCombiner lightmapUnit1 = {GL_COMBINE, GL_MODULATE, GL_PREVIOUS, GL_TEXTURE, GL_MODULATE, GL_PREVIOUS};
    // Outside GL_COMBINE mode GL ignores the combiner fields, so they are expected to keep their
    // initial values.
    const SCombiner replace = {GL_REPLACE, GL_MODULATE, GL_TEXTURE, GL_PREVIOUS, GL_MODULATE, GL_TEXTURE};
    struct Case
    {
        E_MATERIAL_TYPE type;
        SCombiner unit0, unit1;
        f32 scale1;
    };
    SCombiner lightmapAdd = lightmapUnit1;
    // Signed addition computes a + b - 0.5, so a lightmap value of 0.5 leaves the colour as it is,
    // darker ones lower it and brighter ones raise it.
    lightmapAdd.combineRGB = GL_ADD_SIGNED;
    // Plain lightmap types replace the vertex colour on unit 0, while the lighting types leave it
    // modulating so that lit colours count. The M2 and M4 types differ from their base type just
    // in the colour scale of unit 1, 2 or 4.
    const Case cases[] = {
        {EMT_SOLID, Untouched, Untouched, 1},
        {EMT_SOLID_2_LAYER, Untouched, {GL_COMBINE, GL_INTERPOLATE, GL_PREVIOUS, GL_TEXTURE, GL_REPLACE, GL_PRIMARY_COLOR}, 1},
        {EMT_SOLID_2_LAYER_DECAL, Untouched, {GL_COMBINE, GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_REPLACE, GL_PRIMARY_COLOR}, 1},
        {EMT_LIGHTMAP, replace, lightmapUnit1, 1},
        {EMT_LIGHTMAP_ADD, replace, lightmapAdd, 1},
        {EMT_LIGHTMAP_M2, replace, lightmapUnit1, 2},
        {EMT_LIGHTMAP_M4, replace, lightmapUnit1, 4},
        {EMT_LIGHTMAP_LIGHTING, Untouched, lightmapUnit1, 1},
        {EMT_LIGHTMAP_LIGHTING_M2, Untouched, lightmapUnit1, 2},
        {EMT_LIGHTMAP_LIGHTING_M4, Untouched, lightmapUnit1, 4},
        {EMT_DETAIL_MAP, Untouched, {GL_COMBINE, GL_ADD_SIGNED, GL_PREVIOUS, GL_TEXTURE, GL_MODULATE, GL_TEXTURE}, 1},
        {EMT_SPHERE_MAP, Untouched, Untouched, 1},
        {EMT_REFLECTION_2_LAYER, Untouched, {GL_COMBINE, GL_ADD, GL_PREVIOUS, GL_TEXTURE, GL_MODULATE, GL_TEXTURE}, 1},
        {EMT_TRANSPARENT_ADD_COLOR, Untouched, Untouched, 1},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, alphaChannel, Untouched, 1},
        {EMT_TRANSPARENT_ALPHA_CHANNEL_REF, alphaChannel, Untouched, 1},
        {EMT_TRANSPARENT_VERTEX_ALPHA, {GL_COMBINE, GL_MODULATE, GL_PRIMARY_COLOR, GL_TEXTURE, GL_REPLACE, GL_PRIMARY_COLOR}, Untouched, 1},
        {EMT_TRANSPARENT_REFLECTION_2_LAYER, Untouched, {GL_COMBINE, GL_ADD, GL_PREVIOUS, GL_TEXTURE, GL_MODULATE, GL_TEXTURE}, 1},
        {EMT_NORMAL_MAP_SOLID, Untouched, Untouched, 1},
        {EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, Untouched, Untouched, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Each case gets its own driver, so Untouched really means GL's initial state and not what
        // the previous material left. The textures are declared later and thus destroyed before
        // it.
        DriverOnPbuffer d(32, 32);
        ASSERT_NE(d.driver, nullptr) << d.gl.error();
        TestTexture first(d.driver, "a"), second(d.driver, "b");
        SMaterial material;
        material.MaterialType = c.type;
        material.setTexture(0, &first);
        material.setTexture(1, &second);
        d.driver->setMaterial(material);
        d.driver->setRenderStates3DMode();

        const SCombiner* expected[2] = {&c.unit0, &c.unit1};
        for (u32 unit = 0; unit < 2; ++unit)
        {
            SCOPED_TRACE(unit);
            EXPECT_EQ(texEnv(d.driver, unit, GL_TEXTURE_ENV_MODE), expected[unit]->mode);
            EXPECT_EQ(texEnv(d.driver, unit, GL_COMBINE_RGB), expected[unit]->combineRGB);
            EXPECT_EQ(texEnv(d.driver, unit, GL_SRC0_RGB), expected[unit]->src0RGB);
            EXPECT_EQ(texEnv(d.driver, unit, GL_SRC1_RGB), expected[unit]->src1RGB);
            EXPECT_EQ(texEnv(d.driver, unit, GL_COMBINE_ALPHA), expected[unit]->combineAlpha);
            EXPECT_EQ(texEnv(d.driver, unit, GL_SRC0_ALPHA), expected[unit]->src0Alpha);
        }
        EXPECT_EQ(texEnvScale(d.driver, 1), c.scale1);

        // Back to solid: every renderer leaves what the others assume.
        SMaterial solid;
        // Solid uses one texture, yet unit 1 must be put right too: after EMT_LIGHTMAP_M4 its
        // scale has to fall from 4 to 1, or the next two-texture material would come out too
        // bright.
        solid.setTexture(0, &first);
        d.driver->setMaterial(solid);
        d.driver->setRenderStates3DMode();
        EXPECT_EQ(texEnv(d.driver, 0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
        EXPECT_EQ(texEnvScale(d.driver, 1), 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(d.driver->TexGenUnits, 0u);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST(OGLES1DriverStates, SameTypeAnotherTextureKeepsTheRendererState)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    TestTexture first(d.driver, "a"), second(d.driver, "b");
    SMaterial material;
    material.MaterialType = EMT_TRANSPARENT_ADD_COLOR;
    material.setTexture(0, &first);
    d.driver->setMaterial(material);
    d.driver->setRenderStates3DMode();

    material.setTexture(0, &second);
    // Runs before the counters are reset, so any calls it makes itself stay out of the counts.
    // With the type unchanged, the render pass should send one bind and no blend, alpha or
    // environment state.
    d.driver->setMaterial(material);
    glIntercept().reset();
    d.driver->setRenderStates3DMode();
    EXPECT_EQ(glIntercept().count("glBindTexture"), 1);
    EXPECT_EQ(glIntercept().count("glTexEnvi"), 0);
    EXPECT_EQ(glIntercept().count("glBlendFunc"), 0);
    EXPECT_EQ(glIntercept().count("glAlphaFunc"), 0);

    // A forced pass sends the renderer's state again.
    d.driver->ForceRenderStates = true;
    glIntercept().reset();
    d.driver->setRenderStates3DMode();
    EXPECT_EQ(glIntercept().count("glBlendFunc"), 1);
}

TEST(OGLES1DriverStates, OneTextureBlendReadsParam1)
{
    struct Case
    {
        f32 param;
        GLint src, dst;
        GLint combineAlpha, src1RGB;
        f32 scale;
    };
    // Param1 packs three numbers into a float: the colour scale from bit 16 up, the source factor
    // in bits 8 to 15 and the destination factor in bits 0 to 7. 67334 is 0x10706: scale 1, source
    // 7, destination 6. Factor 0x0C maps to GL_ZERO, and -5 gives zero factors with scale 1. Rows
    // with a factor that reads source alpha expect alpha and the second colour source from the
    // vertex colour.
    const Case cases[] = {
        {67334.0f, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_REPLACE, GL_PRIMARY_COLOR, 1.0f},
        {65793.0f, GL_ONE, GL_ONE, GL_MODULATE, GL_PREVIOUS, 1.0f},
        {(f32)(0x40206), GL_DST_COLOR, GL_SRC_ALPHA, GL_REPLACE, GL_PRIMARY_COLOR, 4.0f},
        {(f32)(0x20C01), GL_ZERO, GL_ONE, GL_MODULATE, GL_PREVIOUS, 2.0f},
        // GL takes no colour scale 3 (nor 0): GL and the record keep 1.
        {(f32)(0x30101), GL_ONE, GL_ONE, GL_MODULATE, GL_PREVIOUS, 1.0f},
        {(f32)(0x00101), GL_ONE, GL_ONE, GL_MODULATE, GL_PREVIOUS, 1.0f},
        {-5.0f, GL_ZERO, GL_ZERO, GL_MODULATE, GL_PREVIOUS, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.param);
        DriverOnPbuffer d(32, 32);
        ASSERT_NE(d.driver, nullptr) << d.gl.error();
        TestTexture texture(d.driver);
        SMaterial material;
        material.MaterialType = EMT_ONETEXTURE_BLEND;
        material.Param1 = c.param;
        material.setTexture(0, &texture);
        d.driver->setMaterial(material);
        d.driver->setRenderStates3DMode();

        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, c.src);
        EXPECT_EQ(dst, c.dst);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_EQ(texEnv(d.driver, 0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
        EXPECT_EQ(texEnv(d.driver, 0, GL_COMBINE_ALPHA), c.combineAlpha);
        EXPECT_EQ(texEnv(d.driver, 0, GL_SRC1_RGB), c.src1RGB);
        EXPECT_EQ(texEnvScale(d.driver, 0), c.scale);
        // GL and the record must agree. If the record kept a scale that GL rejected, such as 3,
        // later comparisons against it would skip or send the wrong calls.
        EXPECT_EQ(d.driver->GLState.TexEnv[0].RGBScale, c.scale);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST(OGLES1DriverStates, AlphaReferenceStaysAfterTextureVertexAlpha)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    SMaterial material;
    material.MaterialType = EMT_TRANSPARENT_ALPHA_CHANNEL;
    material.Param1 = 0.5f;
    d.driver->setMaterial(material);
    d.driver->setRenderStates3DMode();
    GLfloat ref = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_FLOAT_EQ(ref, 0.5f);

    // A second alpha-channel material with another reference sets it again.
    material.Param1 = 0.7f;
    // The type stays the same here, but unlike a change of texture, a new Param1 has to reach GL.
    d.driver->setMaterial(material);
    d.driver->setRenderStates3DMode();
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_NEAR(ref, 0.7f, 1e-6);

    // Changing to this type must leave the reference at 0.7, with the comparison still GL_GREATER
    // and both alpha test and blending on.
    material.MaterialType = EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
    d.driver->setMaterial(material);
    d.driver->setRenderStates3DMode();
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_NEAR(ref, 0.7f, 1e-6);
    GLint func = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    EXPECT_EQ(func, GL_GREATER);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST(OGLES1DriverStates, UnsupportedTypesWarnAndSetNothing)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    SMaterial material;
    material.MaterialType = EMT_PARALLAX_MAP_SOLID;
    d.driver->setMaterial(material);
    // Cleared after setMaterial, so the one warning must come from the render pass. The type is
    // still accepted as a material; it just brings no texture bind or environment call.
    capturedLog().clear();
    glIntercept().reset();
    d.driver->setRenderStates3DMode();
    ASSERT_EQ(capturedLog().size(), 1u);
    EXPECT_EQ(capturedLog()[0].Text, "Unsupported material renderer");
    EXPECT_EQ(capturedLog()[0].Level, ELL_WARNING);
    EXPECT_EQ(glIntercept().count("glBindTexture") + glIntercept().count("glTexEnvi"), 0);
}

namespace
{
// Draws an axis-aligned rectangle as a strip of two triangles, in whatever coordinates the current
// matrices define. GL reads the local array during glDrawArrays, so it may go out of scope once
// the vertex array is disabled again.
void drawRect(f32 x0, f32 y0, f32 x1, f32 y1)
{
    const GLfloat v[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}
} // namespace

TEST(OGLES1DriverStates, TwoDModeTurnsTheScreenBy270Degrees)
{
    // The target is portrait, 320 by 480, while the turned 2D mode works in landscape coordinates.
    DriverOnPbuffer d(320, 480);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    d.driver->setOrthoOrientation(EOO_270);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    d.driver->setRenderStates2DMode(false, false, false);
    EXPECT_EQ(d.driver->RenderMode, (u32)COpenGLESDriver::ERM_2D);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // The logical screen is 480 wide and 320 high: its top-left corner
    // lands at the target's top right, its bottom-right at the bottom left.
    glColor4ub(255, 0, 0, 255);
    drawRect(0, 0, 20, 20);
    glColor4ub(0, 255, 0, 255);
    drawRect(460, 300, 480, 320);
    const velmora::testing::RGBAPixels p = velmora::testing::readPixelsRGBA();
    // With y counted downwards, logical (x, y) lands at (320 - y, x). The red square's centre (10,
    // 10) goes to (310, 10) and the green one's (470, 310) to (10, 470). The black samples in the
    // other corners and the middle rule out a different turn.
    EXPECT_EQ(p.at(315, 5)[0], 255);
    EXPECT_EQ(p.at(5, 5)[0], 0);
    EXPECT_EQ(p.at(5, 475)[1], 255);
    EXPECT_EQ(p.at(315, 475)[1], 0);
    EXPECT_EQ(p.at(160, 240)[0], 0);
}

TEST(OGLES1DriverStates, TwoDModeWithoutATextureOnUnitZero)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    glIntercept().reset();
    d.driver->setRenderStates2DMode(false, true, true);
    // Texture parameters belong to a bound texture; with none on unit 0 there is nothing to set
    // them on. The unit's environment is still prepared, with alpha taken from the texture.
    EXPECT_EQ(glIntercept().count("glTexParameteri"), 0);
    EXPECT_EQ(texEnv(d.driver, 0, GL_TEXTURE_ENV_MODE), GL_COMBINE);
    EXPECT_EQ(texEnv(d.driver, 0, GL_SRC0_ALPHA), GL_TEXTURE);

    // With one: nearest filtering and repeat through the records.
    TestTexture texture(d.driver);
    // The three calls cover different sources of alpha: the last flag alone takes the texture's,
    // the first alone the vertex colour's, and both together multiply the two through plain
    // modulation.
    d.driver->setTexture(0, &texture);
    d.driver->setRenderStates2DMode(true, true, false);
    EXPECT_EQ(texture.MinFilter, GL_NEAREST);
    EXPECT_EQ(texture.MagFilter, GL_NEAREST);
    EXPECT_EQ(texEnv(d.driver, 0, GL_SRC0_ALPHA), GL_PRIMARY_COLOR);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    d.driver->setRenderStates2DMode(true, true, true);
    EXPECT_EQ(texEnv(d.driver, 0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

TEST(OGLES1DriverStates, ScissorFollowsTheOrientation)
{
    DriverOnPbuffer d(320, 480);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    struct Case
    {
        E_ORTHO_ORIENTATION o;
        GLint box[4];
    };
    // The rectangle is 30 wide and 60 high, and GL counts y from the bottom. Unturned, y is 480 -
    // 80 = 400. At 90 degrees x and y swap, as do the sizes. At 180, x is 320 - 40 = 280. At 270,
    // x is 320 - 80 = 240 and y is 480 - 40 = 440.
    const Case cases[] = {{EOO_0, {10, 400, 30, 60}},
                          {EOO_90, {20, 10, 60, 30}},
                          {EOO_180, {280, 20, 30, 60}},
                          {EOO_270, {240, 440, 60, 30}}};
    for (const Case& c : cases)
    {
        d.driver->setOrientation3D(c.o);
        // Set again after each change of orientation, because the box is worked out for the
        // orientation in force.
        d.driver->setScissor(core::rect<s32>(10, 20, 40, 80));
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], c.box[i]) << c.o << " " << i;
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    }
    d.driver->resetScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST(OGLES1DriverStates, TextureMatricesOfTheMaterial)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    TestTexture texture(d.driver);

    // A layer matrix becomes a GL texture matrix with its translation in
    // elements 12 and 13.
    core::matrix4 m;
    m[0] = 2.0f;
    m[5] = 3.0f;
    // The engine keeps a 2D texture translation in elements 8 and 9, where GL would multiply it by
    // the third coordinate. It has to move to 12 and 13 to act as an offset.
    m[8] = 0.25f;
    m[9] = 0.5f;
    m.setDefinitelyIdentityMatrix(false);
    SMaterial material;
    material.setTexture(0, &texture);
    material.setTextureMatrix(0, m);
    d.driver->setMaterial(material);
    // Makes unit 0 active, because the matrix query answers for the active unit, whichever one
    // setMaterial left selected.
    glActiveTexture(GL_TEXTURE0);
    std::vector<f32> expected = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0, 1};
    glMatrixMode(GL_TEXTURE);
    EXPECT_EQ(glMatrix(GL_TEXTURE_MATRIX), expected);
    EXPECT_EQ(d.driver->TextureMatrixIdentityMask & 1u, 0u);

    // Without a matrix the identity returns, once.
    SMaterial plain;
    plain.setTexture(0, &texture);
    d.driver->setMaterial(plain);
    EXPECT_EQ(glMatrix(GL_TEXTURE_MATRIX), elements(core::IdentityMatrix));
    // Bit 0 records that unit 0 holds the identity. It must follow GL's matrix both ways: a bit
    // wrongly set would leave an old matrix in place, and a bit wrongly clear would load the
    // identity again on each call.
    EXPECT_EQ(d.driver->TextureMatrixIdentityMask & 1u, 1u);
    glIntercept().reset();
    d.driver->setMaterial(plain);
    EXPECT_EQ(glIntercept().total(), 0);

    // A render target is drawn upside down: v becomes 1 - v.
    texture.IsRenderTarget = true;
    // The material is the same as before; only the texture's flag has changed, so the flip has to
    // be decided from the texture on each call.
    d.driver->setMaterial(plain);
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    // Element 5 is -1 and element 13 is 1, so v = 0.25 becomes 0.75 while u stays as it is. The
    // matrix is no identity, hence the cleared bit below.
    const std::vector<f32> flip = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    EXPECT_EQ(glMatrix(GL_TEXTURE_MATRIX), flip);
    EXPECT_EQ(d.driver->TextureMatrixIdentityMask & 1u, 0u);
    glActiveTexture(d.driver->GLState.ActiveTexture);
}
