/*
 * Programs the fixed-function texture units, blending and alpha test for the material types. The
 * shared OnSetMaterial binds textures, applies the basic states and then calls the type's setState
 * if the material changed; OnUnsetMaterial takes back settings that the next material would
 * otherwise inherit. Texture environment changes go through the driver, while blending and alpha
 * test go straight to GL. The environment calls act on the active unit, so code that moves to unit
 * 1 has to return to unit 0 before the next material is set.
 */
#include "COGLES1MaterialRenderer.h"

#include "COGLES1Driver.h"
#include "os.h"

namespace irr
{
namespace video
{

// The textures and basic states are applied on each call, but setState runs only if stateChanged
// says so. When it is skipped, the combiner and blend settings of the earlier setState stay in
// force.
void COpenGLESMaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                              bool resetAllRenderstates, IMaterialRendererServices*)
{
    const bool twoTextures = usesTwoTextures();
    // The argument is the number of units this material uses, 2 or 1, so that units a previous
    // material used beyond them don't add to the result.
    Driver->disableTextures(twoTextures ? 2 : 1);
    if (twoTextures)
        Driver->setTexture(1, material.getTexture(1));
    Driver->setTexture(0, material.getTexture(0));
    Driver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
    if (stateChanged(material, lastMaterial, resetAllRenderstates))
        setState(material);
}

namespace
{
//! Colour = texture x incoming colour, alpha = texture alpha only.
void setTextureAlphaCombiner(COpenGLESDriver* driver)
{
    // GL_PREVIOUS on unit 0 means the incoming vertex colour. Its alpha is not used, so fading a
    // vertex has no effect on materials that call this.
    driver->texEnvMode(GL_COMBINE);
    driver->texEnv(GL_COMBINE_RGB, GL_MODULATE);
    driver->texEnv(GL_SRC0_RGB, GL_TEXTURE);
    driver->texEnv(GL_SRC1_RGB, GL_PREVIOUS);
    driver->texEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    driver->texEnv(GL_SRC0_ALPHA, GL_TEXTURE);
}

//! Unit 1 of the two-layer solids: interpolate between sources 0 and 1 by
//! the alpha of source 2.
void setTwoLayerCombiner(COpenGLESDriver* driver, GLint src0, GLint src1, GLint src2)
{
    // GL_INTERPOLATE computes source 0 * a + source 1 * (1 - a). With a = 0.25 the result is a
    // quarter of source 0 and three quarters of source 1. The alpha passed on is that of the
    // vertex colour. Unit 1 is still active on return; unsetTwoLayerCombiner switches back.
    driver->activeTexture(GL_TEXTURE1);
    driver->texEnvMode(GL_COMBINE);
    driver->texEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    driver->texEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
    driver->texEnv(GL_COMBINE_RGB, GL_INTERPOLATE);
    driver->texEnv(GL_SRC0_RGB, src0);
    driver->texEnv(GL_SRC1_RGB, src1);
    driver->texEnv(GL_SRC2_RGB, src2);
    // Makes source 2 supply its alpha instead of its colour. It has to be written each time
    // because unsetTwoLayerCombiner leaves GL_SRC_COLOR here.
    driver->texEnv(GL_OPERAND2_RGB, GL_SRC_ALPHA);
}

void unsetTwoLayerCombiner(COpenGLESDriver* driver)
{
    driver->activeTexture(GL_TEXTURE1);
    driver->texEnvMode(GL_MODULATE);
    driver->texEnv(GL_OPERAND2_RGB, GL_SRC_COLOR);
    driver->activeTexture(GL_TEXTURE0);
}

//! Unit 1 adds a sphere-mapped reflection to what unit 0 made.
void setReflection(COpenGLESDriver* driver)
{
    // The sum is clamped to 1, so bright reflections saturate. Unit 1 stays active until
    // unsetReflection selects unit 0 again.
    driver->activeTexture(GL_TEXTURE1);
    driver->texEnvMode(GL_COMBINE);
    driver->texEnv(GL_COMBINE_RGB, GL_ADD);
    driver->texEnv(GL_SRC0_RGB, GL_PREVIOUS);
    driver->texEnv(GL_SRC1_RGB, GL_TEXTURE);
    // Coordinate generation is only noted in driver fields; no GL call is made for it here.
    // TexGenUnits is a bit mask with bit n for unit n, so unit 1 is the value 2. Mode and bit are
    // set and cleared together.
    driver->TexGenMode[1] = 2;
    driver->TexGenUnits |= 2;
}

void unsetReflection(COpenGLESDriver* driver)
{
    driver->activeTexture(GL_TEXTURE1);
    driver->texEnvMode(GL_MODULATE);
    driver->TexGenMode[1] = 0;
    driver->TexGenUnits &= ~2u;
    driver->activeTexture(GL_TEXTURE0);
}

//! Blend factors of the one-texture blend material by their codes.
GLenum blendFactor(u32 factor)
{
    // The order of this table is the code itself: 0 is GL_ZERO, 6 is GL_SRC_ALPHA, 7 is
    // GL_ONE_MINUS_SRC_ALPHA. Codes come from a packed byte and can reach 255, so those above 10
    // are turned into GL_ZERO instead of reading past the end.
    static const GLenum factors[11] = {GL_ZERO,      GL_ONE,           GL_DST_COLOR,           GL_ONE_MINUS_DST_COLOR,
                                       GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,      GL_ONE_MINUS_SRC_ALPHA,
                                       GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
    return factor <= 10 ? factors[factor] : GL_ZERO;
}
} // namespace

void COpenGLESMaterialRenderer_SOLID::setState(const SMaterial&)
{
    Driver->texEnvMode(GL_MODULATE);
    // Fully transparent texels are still cut out.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

void COpenGLESMaterialRenderer_SOLID::OnUnsetMaterial() { glDisable(GL_ALPHA_TEST); }

void COpenGLESMaterialRenderer_SOLID_2_LAYER::setState(const SMaterial&)
{
    // The vertex alpha picks the layer: 1 shows the first texture, 0 the second, and values
    // between mix them.
    setTwoLayerCombiner(Driver, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
}

void COpenGLESMaterialRenderer_SOLID_2_LAYER::OnUnsetMaterial() { unsetTwoLayerCombiner(Driver); }

void COpenGLESMaterialRenderer_SOLID_2_LAYER_DECAL::setState(const SMaterial&)
{
    // The second texture lies over the first by its own alpha: where that is 0 the first layer
    // shows unchanged, where it is 1 only the second is seen.
    setTwoLayerCombiner(Driver, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE);
}

void COpenGLESMaterialRenderer_SOLID_2_LAYER_DECAL::OnUnsetMaterial() { unsetTwoLayerCombiner(Driver); }

void COpenGLESMaterialRenderer_LIGHTMAP::setState(const SMaterial& material)
{

    const E_MATERIAL_TYPE type = material.MaterialType;
    const bool lit = type == EMT_LIGHTMAP_LIGHTING || type == EMT_LIGHTMAP_LIGHTING_M2 ||
                     type == EMT_LIGHTMAP_LIGHTING_M4;
    // Written to unit 0, before the switch to unit 1. GL_MODULATE lets the vertex lighting tint
    // the base texture, while GL_REPLACE drops the vertex colour so that only the lightmap shades
    // it.
    Driver->texEnvMode(lit ? GL_MODULATE : GL_REPLACE);

    Driver->activeTexture(GL_TEXTURE1);
    Driver->texEnvMode(GL_COMBINE);
    // GL_ADD_SIGNED gives base + lightmap - 0.5, so a lightmap value above 0.5 brightens and one
    // below it darkens. GL_MODULATE can only darken until the scale below is applied.
    Driver->texEnv(GL_COMBINE_RGB, type == EMT_LIGHTMAP_ADD ? GL_ADD_SIGNED : GL_MODULATE);
    Driver->texEnv(GL_SRC0_RGB, GL_PREVIOUS);
    Driver->texEnv(GL_SRC1_RGB, GL_TEXTURE);
    Driver->texEnv(GL_COMBINE_ALPHA, GL_MODULATE);
    Driver->texEnv(GL_SRC0_ALPHA, GL_PREVIOUS);
    Driver->texEnv(GL_SRC1_ALPHA, GL_PREVIOUS);

    GLfloat scale = 1.0f;
    if (type == EMT_LIGHTMAP_M2 || type == EMT_LIGHTMAP_LIGHTING_M2)
        scale = 2.0f;
    else if (type == EMT_LIGHTMAP_M4 || type == EMT_LIGHTMAP_LIGHTING_M4)
        scale = 4.0f;
    // The scale multiplies the combined colour before it is clamped to 1: base 0.8 with lightmap
    // 0.5 gives 0.4, and 0.8 at scale 2.
    Driver->texEnvRGBScale(scale);
}

void COpenGLESMaterialRenderer_LIGHTMAP::OnUnsetMaterial()
{
    Driver->activeTexture(GL_TEXTURE1);
    // The scale belongs to unit 1 and outlives this material. The two-layer combiners don't write
    // it, so they would come out brighter if it stayed at 2 or 4.
    Driver->texEnvRGBScale(1.0f);
    Driver->texEnvMode(GL_MODULATE);
    Driver->activeTexture(GL_TEXTURE0);
    Driver->texEnvMode(GL_MODULATE);
}

void COpenGLESMaterialRenderer_DETAIL_MAP::setState(const SMaterial&)
{
    Driver->activeTexture(GL_TEXTURE1);
    Driver->texEnvMode(GL_COMBINE);
    // Adds the detail around a neutral 0.5: base 0.6 with detail 0.7 gives 0.6 + 0.7 - 0.5 = 0.8,
    // and a detail of 0.5 leaves the base as it is.
    Driver->texEnv(GL_COMBINE_RGB, GL_ADD_SIGNED);
    Driver->texEnv(GL_SRC0_RGB, GL_PREVIOUS);
    Driver->texEnv(GL_SRC1_RGB, GL_TEXTURE);
    Driver->activeTexture(GL_TEXTURE0);
}

void COpenGLESMaterialRenderer_SPHERE_MAP::setState(const SMaterial&)
{
    // The same pair of fields as for the reflection materials, here for unit 0, whose bit in the
    // mask has the value 1.
    Driver->TexGenMode[0] = 2;
    Driver->TexGenUnits |= 1;
}

void COpenGLESMaterialRenderer_SPHERE_MAP::OnUnsetMaterial()
{
    Driver->TexGenMode[0] = 0;
    Driver->TexGenUnits &= ~1u;
}

void COpenGLESMaterialRenderer_REFLECTION_2_LAYER::setState(const SMaterial&)
{
    setReflection(Driver);
}

void COpenGLESMaterialRenderer_REFLECTION_2_LAYER::OnUnsetMaterial() { unsetReflection(Driver); }

void COpenGLESMaterialRenderer_TRANSPARENT_ADD_COLOR::setState(const SMaterial&)
{
    // Adds the colour, weighted by its alpha, to what is already there: 0.4 at alpha 0.5 over 0.3
    // gives 0.2 + 0.3 = 0.5. The background is never dimmed.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Driver->texEnvMode(GL_MODULATE);
    glEnable(GL_BLEND);
}

void COpenGLESMaterialRenderer_TRANSPARENT_ADD_COLOR::OnUnsetMaterial() { glDisable(GL_BLEND); }

void COpenGLESMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::setState(const SMaterial& material)
{
    setTextureAlphaCombiner(Driver);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    // Param1 is the cut-off: fragments whose alpha is not above it are dropped before blending and
    // leave no depth either. At 0 only fully transparent ones go.
    glAlphaFunc(GL_GREATER, material.Param1);
}

void COpenGLESMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::OnUnsetMaterial()
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}

void COpenGLESMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::setState(const SMaterial&)
{
    setTextureAlphaCombiner(Driver);
    glEnable(GL_ALPHA_TEST);
    // Texels are either kept whole or dropped: alpha 0.6 passes, 0.4 does not. This setState
    // doesn't turn blending on, so the kept ones replace the background.
    glAlphaFunc(GL_GREATER, 0.5f);
}

void COpenGLESMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::OnUnsetMaterial() { glDisable(GL_ALPHA_TEST); }

void COpenGLESMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::setState(const SMaterial&)
{
    Driver->texEnvMode(GL_COMBINE);
    Driver->texEnv(GL_COMBINE_ALPHA, GL_REPLACE);
    Driver->texEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
    Driver->texEnv(GL_COMBINE_RGB, GL_MODULATE);
    Driver->texEnv(GL_SRC0_RGB, GL_PRIMARY_COLOR);
    Driver->texEnv(GL_SRC1_RGB, GL_TEXTURE);
    // The source colour is added at full strength and only the background is reduced: at vertex
    // alpha 0.25 the result is the source plus 0.75 of the background.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

void COpenGLESMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::OnUnsetMaterial()
{
    // Unit 0 stays in combine mode, but set up as texture times incoming value for both colour and
    // alpha, which for an RGBA texture equals GL_MODULATE.
    Driver->texEnvMode(GL_COMBINE);
    Driver->texEnv(GL_COMBINE_ALPHA, GL_MODULATE);
    Driver->texEnv(GL_SRC0_ALPHA, GL_TEXTURE);
    Driver->texEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
    Driver->texEnv(GL_COMBINE_RGB, GL_MODULATE);
    Driver->texEnv(GL_SRC0_RGB, GL_TEXTURE);
    Driver->texEnv(GL_SRC1_RGB, GL_PREVIOUS);
    glDisable(GL_BLEND);
}

void COpenGLESMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::setState(const SMaterial&)
{
    setReflection(Driver);
    // Gives source + background * (1 - source), so 0.5 over 0.4 becomes 0.5 + 0.2 = 0.7. The
    // brighter the source, the less of the background shows, and the sum can't exceed 1.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
}

void COpenGLESMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::OnUnsetMaterial()
{
    unsetReflection(Driver);
    glDisable(GL_BLEND);
}

// Replaces the shared method and only logs, once per call. No texture is bound and no state is
// set, so drawing goes on with what the previous material left.
void COpenGLESMaterialRenderer_UNSUPPORTED::OnSetMaterial(const SMaterial&, const SMaterial&, bool,
                                                          IMaterialRendererServices*)
{
    os::Printer::log("Unsupported material renderer", ELL_WARNING);
}

void COpenGLESMaterialRenderer_ONETEXTURE_BLEND::setState(const SMaterial& material)
{
    // Param1 packs the colour scale (bits 16-23), the source factor (8-15)
    // and the destination factor (0-7). Negative and huge values pack nothing.
    const f32 param = material.Param1;
    // Converting a float outside the u32 range is undefined, hence the test; NaN fails it as well
    // and gives 0. The 24 bits used fit an f32 exactly. Scale 1, source 6 and destination 7 pack
    // to 65536 + 1536 + 7 = 67079.
    const u32 state = (param > 0.0f && param < 4294967296.0f) ? (u32)param : 0u;
    const u32 source = (state >> 8) & 0xFF;
    const u32 destination = state & 0xFF;
    const u32 scale = (state >> 16) & 0xFF;

    Driver->texEnvMode(GL_COMBINE);
    Driver->texEnv(GL_COMBINE_RGB, GL_MODULATE);
    Driver->texEnv(GL_SRC0_RGB, GL_TEXTURE);
    Driver->texEnvRGBScale((GLfloat)scale);

    glBlendFunc(blendFactor(source), blendFactor(destination));
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);

    // Codes 6 to 10 are the entries of the factor table that read an alpha value. If either factor
    // is one of them, the texture's alpha is passed on for blending.
    const bool sourceUsesAlpha = source >= 6 && source <= 10;
    const bool destinationUsesAlpha = destination >= 6 && destination <= 10;
    if (sourceUsesAlpha || destinationUsesAlpha)
    {
        Driver->texEnv(GL_COMBINE_ALPHA, GL_REPLACE);
        Driver->texEnv(GL_SRC0_ALPHA, GL_TEXTURE);
        Driver->texEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
    }
    else
    {
        Driver->texEnv(GL_SRC1_RGB, GL_PREVIOUS);
    }
}

void COpenGLESMaterialRenderer_ONETEXTURE_BLEND::OnUnsetMaterial()
{
    Driver->texEnvMode(GL_MODULATE);
    // Materials that use combine mode without writing the scale, such as the alpha channel ones,
    // would otherwise inherit this one's.
    Driver->texEnvRGBScale(1.0f);
    Driver->texEnv(GL_SRC1_RGB, GL_PREVIOUS);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

void COpenGLESMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::setState(const SMaterial&)
{
    // Modulation multiplies the alphas too: texture 0.5 with vertex 0.5 gives 0.25, so a quarter
    // of the source is mixed with three quarters of the background.
    Driver->texEnvMode(GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // The alpha function and reference stay as the previous material left them.
    glEnable(GL_ALPHA_TEST);
}

void COpenGLESMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::OnUnsetMaterial()
{
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

} // namespace video
} // namespace irr
