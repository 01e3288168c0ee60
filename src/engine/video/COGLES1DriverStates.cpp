// Transforms and render states of the OpenGL ES driver. Every cached state
// reaches GL only when it differs from the driver's record of what GL holds.
#include "COGLES1Driver.h"

#include "COGLES1Texture.h"
#include "os.h"

namespace irr
{
namespace video
{

namespace
{
//! The single-precision cosine of 90 degrees and sine of 180 degrees.
const f32 Cos90 = -4.371139e-8f;
// Neither constant is exactly zero because pi has no exact float value.
const f32 Sin180 = -8.742278e-8f;

// Writes four floats in the order red, green, blue, alpha, so the target needs room for them. A
// channel of 255 becomes 1.0 and one of 51 becomes 0.2.
void colorToFloats(SColor color, GLfloat* out)
{
    const f32 inv = 1.0f / 255.0f;
    out[0] = color.getRed() * inv;
    out[1] = color.getGreen() * inv;
    out[2] = color.getBlue() * inv;
    out[3] = color.getAlpha() * inv;
}

//! P = V x W with the fourth rows taken as (0, 0, 0, 1).
void multiplyAffine(GLfloat* p, const core::matrix4& v, const core::matrix4& w)
{
    // Elements lie column by column, so 4 * c + r is row r of column c. The translation of v is
    // added in the last column only, where w's fourth row holds its 1. With unrotated matrices
    // moving x by 5 and by 2, p[12] becomes 1 * 2 + 5 = 7. The result must not share memory with v
    // or w, which are still read while p is written.
    for (u32 c = 0; c < 4; ++c)
        for (u32 r = 0; r < 3; ++r)
            p[4 * c + r] = v[r] * w[4 * c] + v[4 + r] * w[4 * c + 1] + v[8 + r] * w[4 * c + 2] +
                           v[12 + r] * (c == 3 ? 1.0f : 0.0f);
    p[3] = p[7] = p[11] = 0.0f;
    p[15] = 1.0f;
}

void setCapability(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// GL transforms light positions and directions by the modelview matrix in force at this call. A w
// of 1 marks a position and 0 a direction.
void lightVector(GLenum light, GLenum name, const core::vector3df& v, GLfloat w)
{
    const GLfloat data[4] = {v.X, v.Y, v.Z, w};
    glLightfv(light, name, data);
}

//! A texture of this driver, or null.
COpenGLESTexture* glTexture(const ITexture* texture)
{
    // The driver type has to be checked before the cast, since another driver's texture is a
    // different class. Callers take null as "nothing to set". The const is cast away because the
    // filter and wrap records inside the texture change.
    if (!texture || texture->getDriverType() != EDT_OGLES1)
        return 0;
    return static_cast<COpenGLESTexture*>(const_cast<ITexture*>(texture));
}
} // namespace

// Cached GL state

void COpenGLESDriver::activeTexture(GLenum unit)
{
    // The record stands for GL's own selection, so a direct glActiveTexture elsewhere would make
    // this test skip a needed switch.
    if (GLState.ActiveTexture == unit)
        return;
    glActiveTexture(unit);
    GLState.ActiveTexture = unit;
}

// GL keeps this selection, which texture coordinate arrays use, apart from the one activeTexture
// sets, hence a second record.
void COpenGLESDriver::clientActiveTexture(GLenum unit)
{
    if (GLState.ClientActiveTexture == unit)
        return;
    glClientActiveTexture(unit);
    GLState.ClientActiveTexture = unit;
}

void COpenGLESDriver::texEnvMode(GLint value) { texEnv(GL_TEXTURE_ENV_MODE, value); }

// Works on the unit selected last through activeTexture, so that call has to come first.
void COpenGLESDriver::texEnv(GLenum name, GLint value)
{
    // Turns the unit's enum into an index from 0 to 3: GL_TEXTURE0 + 2 gives 2. The mask keeps the
    // index in that range.
    SShadowState::STexEnv& env = GLState.TexEnv[(GLState.ActiveTexture - GL_TEXTURE0) & 3];
    GLint* record = 0;
    // Picks the field that mirrors this setting, so that one comparison and one update below serve
    // all the names.
    switch (name)
    {
    case GL_TEXTURE_ENV_MODE: record = &env.EnvMode; break;
    case GL_COMBINE_RGB: record = &env.CombineRGB; break;
    case GL_COMBINE_ALPHA: record = &env.CombineAlpha; break;
    case GL_SRC0_RGB: record = &env.Src0RGB; break;
    case GL_SRC0_ALPHA: record = &env.Src0Alpha; break;
    case GL_OPERAND0_RGB: record = &env.Operand0RGB; break;
    case GL_OPERAND0_ALPHA: record = &env.Operand0Alpha; break;
    case GL_SRC1_RGB: record = &env.Src1RGB; break;
    case GL_SRC1_ALPHA: record = &env.Src1Alpha; break;
    case GL_OPERAND1_RGB: record = &env.Operand1RGB; break;
    case GL_OPERAND1_ALPHA: record = &env.Operand1Alpha; break;
    case GL_SRC2_RGB: record = &env.Src2RGB; break;
    case GL_SRC2_ALPHA: record = &env.Src2Alpha; break;
    case GL_OPERAND2_RGB: record = &env.Operand2RGB; break;
    case GL_OPERAND2_ALPHA: record = &env.Operand2Alpha; break;
    // A name without a record is dropped before it reaches GL. The two scales end here too, as
    // they are floats with methods of their own.
    default: return;
    }
    if (*record == value)
        return;
    glTexEnvi(GL_TEXTURE_ENV, name, value);
    *record = value;
}

namespace
{
//! GL takes only 1, 2 and 4 as colour and alpha scales.
bool validScale(GLfloat value) { return value == 1.0f || value == 2.0f || value == 4.0f; }
} // namespace

// A refused scale reaches neither GL nor the record. GL would reject it and keep its old value,
// and a record updated regardless would then disagree. Exact comparison works because 1, 2 and 4
// have exact float values.
void COpenGLESDriver::texEnvRGBScale(GLfloat value)
{
    SShadowState::STexEnv& env = GLState.TexEnv[(GLState.ActiveTexture - GL_TEXTURE0) & 3];
    if (env.RGBScale == value || !validScale(value))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, value);
    env.RGBScale = value;
}

void COpenGLESDriver::texEnvAlphaScale(GLfloat value)
{
    SShadowState::STexEnv& env = GLState.TexEnv[(GLState.ActiveTexture - GL_TEXTURE0) & 3];
    if (env.AlphaScale == value || !validScale(value))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, value);
    env.AlphaScale = value;
}

namespace
{
// GL keeps these parameters in the texture object, not in the unit, so the record lives in the
// texture as well. That texture has to be bound to the active unit; otherwise GL changes another
// one while this record claims the new value.
void texParameter(GLint& record, GLenum name, GLint value)
{
    if (record == value)
        return;
    glTexParameteri(GL_TEXTURE_2D, name, value);
    record = value;
}
} // namespace

void COpenGLESDriver::texMinFilter(COpenGLESTexture* texture, GLint value)
{
    texParameter(texture->MinFilter, GL_TEXTURE_MIN_FILTER, value);
}

void COpenGLESDriver::texMagFilter(COpenGLESTexture* texture, GLint value)
{
    texParameter(texture->MagFilter, GL_TEXTURE_MAG_FILTER, value);
}

void COpenGLESDriver::texWrapS(COpenGLESTexture* texture, GLint value)
{
    texParameter(texture->WrapS, GL_TEXTURE_WRAP_S, value);
}

void COpenGLESDriver::texWrapT(COpenGLESTexture* texture, GLint value)
{
    texParameter(texture->WrapT, GL_TEXTURE_WRAP_T, value);
}

// Transforms

void COpenGLESDriver::createGLTextureMatrix(GLfloat* o, const core::matrix4& m)
{
    // Spreads a 2D transform, kept in the upper-left 3 x 3 part of m, over GL's 4 x 4 layout. The
    // offsets move from m[8] and m[9] to the fourth column, where GL multiplies them by q,
    // normally 1. With m[0] = 2, m[4] = 0 and m[8] = 0.25, an s of 0.5 becomes 1.25.
    o[0] = m[0];
    o[1] = m[1];
    o[2] = 0.0f;
    o[3] = 0.0f;
    o[4] = m[4];
    o[5] = m[5];
    o[6] = 0.0f;
    o[7] = 0.0f;
    o[8] = 0.0f;
    o[9] = 0.0f;
    o[10] = 1.0f;
    o[11] = 0.0f;
    o[12] = m[8];
    o[13] = m[9];
    o[14] = 0.0f;
    o[15] = 1.0f;
}

// Returns a copy of view times world, world being applied to a point first. The general case uses
// multiplyAffine, so the product ignores the fourth rows of both matrices.
core::matrix4 COpenGLESDriver::getViewWorldMatrix() const
{
    const core::matrix4& view = TransformMatrices[ETS_VIEW];
    const core::matrix4& world = TransformMatrices[ETS_WORLD];
    if (view.getDefinitelyIdentityMatrix())
        return world;
    if (world.getDefinitelyIdentityMatrix())
        return view;
    core::matrix4 p(core::matrix4::EM4CONST_NOTHING);
    multiplyAffine(p.pointer(), view, world);
    // Keeps the flag in step with the elements, which were written through the raw pointer.
    p.setDefinitelyIdentityMatrix(false);
    return p;
}

// With affine false the full product is used, which keeps the fourth rows that getViewWorldMatrix
// ignores. If either matrix is flagged as identity, the product is just the other one, so both
// ways agree and the multiplication is skipped.
void COpenGLESDriver::loadModelViewMatrix(bool affine)
{
    const core::matrix4& view = TransformMatrices[ETS_VIEW];
    const core::matrix4& world = TransformMatrices[ETS_WORLD];
    glMatrixMode(GL_MODELVIEW);
    if (affine || view.getDefinitelyIdentityMatrix() || world.getDefinitelyIdentityMatrix())
        glLoadMatrixf(getViewWorldMatrix().pointer());
    else
        glLoadMatrixf((view * world).pointer());
}

namespace
{
void loadProjection(const core::matrix4& projection)
{
    GLfloat p[16];
    for (u32 i = 0; i < 16; ++i)
        p[i] = projection[i];
    // Negates the horizontal offset in GL's copy only; TransformMatrices and getTransform keep the
    // caller's sign. An offset of 0.1 is loaded as -0.1. Projections for the 3D mode have to go
    // through here, or the sign would depend on which path loaded them.
    p[12] = -p[12];
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(p);
}
} // namespace

// Stores the matrix and sends it to GL at once, whatever the render mode.
void COpenGLESDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    if ((u32)state >= ETS_COUNT)
        return;
    TransformMatrices[state] = mat;
    // Carries the caller's identity flag over explicitly, as getViewWorldMatrix and
    // loadModelViewMatrix choose their shortcuts by it.
    TransformMatrices[state].setDefinitelyIdentityMatrix(mat.getDefinitelyIdentityMatrix());
    // The load below may overwrite a matrix of the 2D mode, so the next setRenderStates2DMode has
    // to build its own again.
    Transform3DChanged = true;

    switch (state)
    {
    // GL has one modelview matrix for both, so a change of either reloads the product.
    case ETS_VIEW:
    case ETS_WORLD:
        loadModelViewMatrix(true);
        break;
    case ETS_PROJECTION:
        loadProjection(mat);
        break;
    default:
        // The remaining states count as texture stages: ETS_TEXTURE_0 + 2 becomes unit 2.
        setTextureMatrix(state - ETS_TEXTURE_0, mat);
        break;
    }
}

// Looks the texture up in Material, not in CurrentTexture, so the material has to be stored before
// its matrices are set.
void COpenGLESDriver::setTextureMatrix(u32 unit, const core::matrix4& mat)
{
    const ITexture* texture = Material.getTexture(unit);
    const bool renderTarget = texture && texture->isRenderTarget();

    activeTexture(GL_TEXTURE0 + unit);
    glMatrixMode(GL_TEXTURE);
    if (mat.getDefinitelyIdentityMatrix() && !renderTarget)
    {
        glLoadIdentity();
        // A set bit says that GL holds the identity for this unit, which lets setMaterial skip
        // loading it again.
        TextureMatrixIdentityMask |= 1u << unit;
        return;
    }
    GLfloat m[16];
    // The flip stands on the right, so it acts on the coordinates before the caller's matrix does.
    createGLTextureMatrix(m, renderTarget ? mat * RenderTargetFlipMatrix : mat);
    glLoadMatrixf(m);
    // Clearing the bit makes a later material without a matrix load the identity. For unit 1, a
    // mask of binary 11 becomes 01.
    TextureMatrixIdentityMask &= ~(1u << unit);
}

const core::matrix4& COpenGLESDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    // A state out of range yields the view matrix instead of a read past the array. The reference
    // shows later setTransform calls, so copy the matrix to keep its value.
    return TransformMatrices[(u32)state < ETS_COUNT ? state : ETS_VIEW];
}

// Materials and state sets

void COpenGLESDriver::setMaterial(const SMaterial& material)
{
    // Stored first because setTextureMatrix, reached through setTransform below, reads the
    // textures from this member.
    Material = material;
    // The index is signed so that the countdown can end: an unsigned one would wrap round after 0
    // and stay >= 0.
    for (s32 u = (s32)MaxTextureUnits - 1; u >= 0; --u)
    {
        const E_TRANSFORMATION_STATE state = (E_TRANSFORMATION_STATE)(ETS_TEXTURE_0 + u);
        if (Material.TextureLayer[u].hasTextureMatrix())
            setTransform(state, Material.getTextureMatrix(u));
        else if (TextureMatrixIdentityMask & (1u << u))
        {
            // GL already holds the identity; a render target still needs its flip.
            const ITexture* texture = Material.getTexture(u);
            if (texture && texture->isRenderTarget())
                setTransform(state, core::IdentityMatrix);
        }
        else
            setTransform(state, core::IdentityMatrix);
    }
}

// Brings GL to the state of Material before a 3D draw. setMaterial only stores the material and
// its texture matrices; the renderer gets it here.
void COpenGLESDriver::setRenderStates3DMode()
{
    // The 2D mode loads its own modelview and projection and sets blending itself, so all of these
    // are set anew on entry. Forcing the states stops an unchanged material from being skipped.
    if (RenderMode != ERM_3D)
    {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        loadModelViewMatrix(false);
        loadProjection(TransformMatrices[ETS_PROJECTION]);
        ForceRenderStates = true;
    }

    const u32 rendererCount = MaterialRenderers.size();
    if (ForceRenderStates || Material != LastMaterial)
    {
        // The old renderer cleans up before the new one sets its states; the other way round it
        // could undo them. The size checks keep an unregistered type from indexing past the list.
        if (Material.MaterialType != LastMaterial.MaterialType && (u32)LastMaterial.MaterialType < rendererCount)
            MaterialRenderers[LastMaterial.MaterialType].Renderer->OnUnsetMaterial();
        if ((u32)Material.MaterialType < rendererCount)
            MaterialRenderers[Material.MaterialType].Renderer->OnSetMaterial(Material, LastMaterial,
                                                                             ForceRenderStates, this);
        // Copied only now because OnSetMaterial needs the previous material to find the
        // differences.
        LastMaterial = Material;
        ForceRenderStates = false;
    }

    // Runs on each call, even if the material is unchanged.
    if ((u32)Material.MaterialType < rendererCount)
        MaterialRenderers[Material.MaterialType].Renderer->OnRender(this, EVT_STANDARD);

    RenderMode = ERM_3D;
}

// Here alpha asks for the vertex colours' alpha and alphaChannel for the texture's; either one
// turns blending on.
void COpenGLESDriver::setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel)
{
    // A run of 2D draws passes this block once. Any setTransform or setRenderTarget in between
    // sets the flag and brings it back.
    if (RenderMode != ERM_2D || Transform3DChanged)
    {
        // Equals neither 0 nor 1, so the comparison further down is sure to send the blend state.
        Blend2D = -1;
        if (RenderMode == ERM_3D)
        {
            if ((u32)LastMaterial.MaterialType < MaterialRenderers.size())
                MaterialRenderers[LastMaterial.MaterialType].Renderer->OnUnsetMaterial();
            SMaterial material2D;
            material2D.Lighting = false;
            material2D.ZBuffer = 0;
            material2D.TextureLayer[0].BilinearFilter = false;
            // With the reset flag set, the comparisons no longer matter, so the same material can
            // serve as old and new.
            setBasicRenderStates(material2D, material2D, true);
            LastMaterial = material2D;
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // The projection below turns y over, which reverses the winding of the quads; culling
            // could then drop them.
            glDisable(GL_CULL_FACE);
        }

        const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
        const f32 w = (f32)size.Width;
        const f32 h = (f32)size.Height;
        core::matrix4 p(core::matrix4::EM4CONST_NOTHING);
        // Maps pixels with the origin at the upper left to GL's -1 to 1 range. On an 800 x 600
        // target, x = 400 gives 400 * 2 / 800 - 1 = 0 and y = 600 gives -600 * 2 / 600 + 1 = -1,
        // the lower edge.
        p[0] = 2.0f / w;
        p[5] = 2.0f / -h;
        p[10] = 0.5f;
        p[12] = -1.0f;
        p[13] = 1.0f;
        p[15] = 1.0f;

        core::matrix4 r;
        // Each rotation comes with the offset that brings the picture back onto the target. On 800
        // x 600, the point (100, 50) goes to (50, 500) for EOO_90, (700, 550) for EOO_180 and
        // (750, 100) for EOO_270.
        switch (OrthoOrientation)
        {
        case EOO_90:
            r[0] = r[5] = Cos90;
            r[1] = -1.0f;
            r[4] = 1.0f;
            r[13] = h;
            break;
        case EOO_180:
            r[0] = r[5] = -1.0f;
            r[1] = Sin180;
            r[4] = -Sin180;
            r[12] = w;
            r[13] = h;
            break;
        case EOO_270:
            r[0] = r[5] = Cos90;
            r[1] = 1.0f;
            r[4] = -1.0f;
            r[12] = w;
            break;
        default:
            break;
        }
        if (OrthoOrientation == EOO_90 || OrthoOrientation == EOO_180 || OrthoOrientation == EOO_270)
        {
            r.setDefinitelyIdentityMatrix(false);
            // The rotation stands on the right, so it works on pixel coordinates before they are
            // scaled to GL's range.
            p = p * r;
        }

        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(p.pointer());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Moves whole-numbered coordinates off the pixel borders, where rounding could light a
        // neighbouring pixel instead.
        glTranslatef(0.375f, 0.375f, 0.0f);
        Transform3DChanged = false;
    }

    // Within the 2D mode only this code sets blending and the alpha test, so
    // a run of quads in one state sets them once.
    const s32 blend = (alpha || alphaChannel) ? 1 : 0;
    if (blend != Blend2D)
    {
        if (blend)
        {
            glEnable(GL_BLEND);
            glEnable(GL_ALPHA_TEST);
            // Drops fragments whose alpha is zero, so they do not write depth either.
            glAlphaFunc(GL_GREATER, 0.0f);
        }
        else
        {
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
        }
        Blend2D = blend;
    }

    if (texture)
    {
        // Sampling records exist only for a texture of this driver on unit 0.
        if (COpenGLESTexture* t = glTexture(CurrentTexture[0]))
        {
            // Replaces the filters and wrap modes a 3D material may have left in the texture. The
            // records follow, so the next material sees the difference and sets its own again.
            texMinFilter(t, GL_NEAREST);
            texMagFilter(t, GL_NEAREST);
            texWrapS(t, GL_REPEAT);
            texWrapT(t, GL_REPEAT);
        }
        // If both alphas are wanted, GL_MODULATE multiplies them; if neither is, blending is off
        // and the alpha result is not used for it.
        if (alphaChannel == alpha)
        {
            texEnvMode(GL_MODULATE);
        }
        else
        {
            // Just one alpha is wanted: colours are still multiplied, but alpha is taken from a
            // single source. With 0.5 in the texture and 0.8 in the vertex, alphaChannel alone
            // gives 0.5 and alpha alone 0.8, where modulating would give 0.4.
            texEnvMode(GL_COMBINE);
            texEnv(GL_COMBINE_ALPHA, GL_REPLACE);
            texEnv(GL_SRC0_ALPHA, alphaChannel ? GL_TEXTURE : GL_PRIMARY_COLOR);
            texEnv(GL_COMBINE_RGB, GL_MODULATE);
            texEnv(GL_SRC0_RGB, GL_TEXTURE);
            texEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
        }
    }

    RenderMode = ERM_2D;
}

// GL ignores material colours while lighting is off and uses the current colour instead, so the
// diffuse colour goes there.
void COpenGLESDriver::setMaterialColor(const SMaterial& material)
{
    if (!material.Lighting)
    {
        glColor4ub((GLubyte)material.Diffuse.getRed(), (GLubyte)material.Diffuse.getGreen(),
                   (GLubyte)material.Diffuse.getBlue(), (GLubyte)material.Diffuse.getAlpha());
        return;
    }
    GLfloat color[4];
    colorToFloats(material.Ambient, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, color);
    colorToFloats(material.Diffuse, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
    if (material.Shininess != 0.0f)
    {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
        colorToFloats(material.Specular, color);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, color);
    }
    colorToFloats(material.Emissive, color);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, color);
}

namespace
{
// Values 1 to 3 all clamp to the edge; 0 and anything from 4 up repeat.
GLint wrapMode(u32 textureWrap)
{
    return (textureWrap >= 1 && textureWrap <= 3) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}
} // namespace

// Leaves the last unit it touched active, so the caller has to select its own unit again.
void COpenGLESDriver::setWrapMode(const SMaterial& material)
{
    for (u32 i = 0; i < MaxTextureUnits; ++i)
    {
        COpenGLESTexture* texture = glTexture(material.getTexture(i));
        if (!texture)
            continue;
        activeTexture(GL_TEXTURE0 + i);
        const GLint mode = wrapMode(material.TextureLayer[i].TextureWrap);
        texWrapS(texture, mode);
        texWrapT(texture, mode);
    }
}

// Sends the states in which the two materials differ, or all of them on a reset. The comparison
// holds only if lastMaterial describes what GL has now; after changes made behind it, ask for a
// reset.
void COpenGLESDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                           bool resetAllRenderstates)
{
    const bool reset = resetAllRenderstates;

    if (reset || material.Ambient != lastMaterial.Ambient || material.Diffuse != lastMaterial.Diffuse ||
        material.Specular != lastMaterial.Specular || material.Emissive != lastMaterial.Emissive ||
        material.Shininess != lastMaterial.Shininess)
        setMaterialColor(material);

    for (u32 i = 0; i < MaxTextureUnits; ++i)
    {
        COpenGLESTexture* texture = glTexture(material.getTexture(i));
        if (!texture)
            continue;
        activeTexture(GL_TEXTURE0 + i);
        const SMaterialLayer& layer = material.TextureLayer[i];
        // GL has no mip-map filters for magnification, so trilinear and bilinear both come down to
        // GL_LINEAR.
        const GLint mag = (layer.BilinearFilter || layer.TrilinearFilter) ? GL_LINEAR : GL_NEAREST;
        GLint min = mag;
        // A mip-map filter on a texture without levels would make it incomplete, and GL would draw
        // as if it were untextured. Trilinear is tested first, so it wins when both flags are set.
        if (texture->hasMipMaps())
            min = layer.TrilinearFilter  ? GL_LINEAR_MIPMAP_LINEAR
                  : layer.BilinearFilter ? GL_LINEAR_MIPMAP_NEAREST
                                         : GL_NEAREST_MIPMAP_NEAREST;
        texMagFilter(texture, mag);
        texMinFilter(texture, min);
    }

    if (reset || material.GouraudShading != lastMaterial.GouraudShading)
        glShadeModel(material.GouraudShading ? GL_SMOOTH : GL_FLAT);

    if (reset || material.Lighting != lastMaterial.Lighting)
        setCapability(GL_LIGHTING, material.Lighting);

    if (reset || material.ZBuffer != lastMaterial.ZBuffer)
    {
        switch (material.ZBuffer)
        {
        case 0:
            glDisable(GL_DEPTH_TEST);
            break;
        case 1:
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            break;
        case 2:
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_EQUAL);
            break;
        // Any other value leaves the depth test as it was.
        default:
            break;
        }
    }

    // Transparent materials do not write depth unless the driver allows it.
    const E_MATERIAL_TYPE type = material.MaterialType;
    const bool transparent = type == EMT_TRANSPARENT_ADD_COLOR || type == EMT_TRANSPARENT_ALPHA_CHANNEL ||
                             type == EMT_TRANSPARENT_VERTEX_ALPHA || type == EMT_TRANSPARENT_REFLECTION_2_LAYER ||
                             type == EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
    // Sent without a comparison because it also depends on AllowZWriteOnTransparent, which is no
    // part of the material: a change there would go unnoticed.
    glDepthMask((material.ZWriteEnable && (AllowZWriteOnTransparent || !transparent)) ? GL_TRUE : GL_FALSE);

    if (reset || material.BackfaceCulling != lastMaterial.BackfaceCulling ||
        material.FrontfaceCulling != lastMaterial.FrontfaceCulling)
    {
        if (material.BackfaceCulling || material.FrontfaceCulling)
        {
            // Names the side to drop. With both flags set no polygon is drawn at all, though lines
            // and points still are.
            glCullFace(material.BackfaceCulling && material.FrontfaceCulling ? GL_FRONT_AND_BACK
                       : material.FrontfaceCulling                           ? GL_FRONT
                                                                             : GL_BACK);
            glEnable(GL_CULL_FACE);
        }
        else
            glDisable(GL_CULL_FACE);
    }

    if (reset || material.FogEnable != lastMaterial.FogEnable)
        setCapability(GL_FOG, material.FogEnable);

    if (reset || material.NormalizeNormals != lastMaterial.NormalizeNormals)
        setCapability(GL_NORMALIZE, material.NormalizeNormals);

    if (reset || material.Thickness != lastMaterial.Thickness)
    {
        glPointSize(material.Thickness);
        glLineWidth(material.Thickness);
    }

    setWrapMode(material);

    // The loops above leave another unit active, while texEnv and the texture parameters act on
    // whichever is selected.
    activeTexture(GL_TEXTURE0);
}

// Textures

bool COpenGLESDriver::setTexture(u32 stage, const ITexture* texture)
{
    if (stage >= MaxTextureUnits)
        return false;
    // Compares addresses only, so binding the same texture again costs no GL call and is not
    // counted.
    if (CurrentTexture[stage] == texture)
        return true;

    activeTexture(GL_TEXTURE0 + stage);
    if (!texture)
    {
        glDisable(GL_TEXTURE_2D);
        CurrentTexture[stage] = 0;
        return true;
    }
    // The stage is switched off before failing, so that the null record matches GL and the
    // previous texture is not drawn by mistake.
    if (texture->getDriverType() != EDT_OGLES1)
    {
        CurrentTexture[stage] = 0;
        glDisable(GL_TEXTURE_2D);
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }
    // A non-null record means the unit is already enabled, so only the step from no texture to one
    // needs this.
    if (!CurrentTexture[stage])
        glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glTexture(texture)->getOpenGLTextureName());
    ++TextureBindings;
    CurrentTexture[stage] = texture;
    return true;
}

// Stages below fromStage keep their textures: 1 leaves only stage 0 in use. A start past the last
// unit changes nothing and returns true.
bool COpenGLESDriver::disableTextures(u32 fromStage)
{
    bool result = true;
    for (u32 i = fromStage; i < MaxTextureUnits; ++i)
        result &= setTexture(i, 0);
    return result;
}

// Lights and fog

void COpenGLESDriver::addDynamicLight(const SLight& light)
{
    // The index is -1 without lights, so with eight slots it stops at 7. Further lights are
    // dropped before they reach GL or the base class's list.
    if (LastLightIndex == (s32)MaxLights - 1)
        return;

    // Light positions are given in world space, and GL transforms them by the current modelview
    // matrix, which must therefore hold the view alone. The world matrix stays at the identity, so
    // set it again before drawing.
    setTransform(ETS_WORLD, core::IdentityMatrix);
    ++LastLightIndex;

    // GL takes spot cut-offs from 0 to 90 degrees, or 180 for no cone; a
    // light with any other is kept and sent without a cone.
    SLight sent = light;
    // Written as a negated range test so that a NaN cone, which fails each comparison, also
    // becomes 180.
    if (sent.Type == ELT_SPOT && !((sent.OuterCone >= 0.0f && sent.OuterCone <= 90.0f) || sent.OuterCone == 180.0f))
        sent.OuterCone = 180.0f;
    CNullDriver::addDynamicLight(sent);

    const GLenum l = GL_LIGHT0 + LastLightIndex;
    switch (sent.Type)
    {
    case ELT_SPOT:
        lightVector(l, GL_SPOT_DIRECTION, sent.Direction, 0.0f);
        lightVector(l, GL_POSITION, sent.Position, 1.0f);
        glLightf(l, GL_SPOT_EXPONENT, sent.Falloff);
        glLightf(l, GL_SPOT_CUTOFF, sent.OuterCone);
        break;
    case ELT_DIRECTIONAL:
    case ELT_POINT:
        // Without a cone; a directional light's position is its direction.
        if (sent.Type == ELT_DIRECTIONAL)
            lightVector(l, GL_POSITION, sent.Direction, 0.0f);
        else
            lightVector(l, GL_POSITION, sent.Position, 1.0f);
        // deleteAllDynamicLights disables a light but keeps its parameters, so the slot may still
        // hold the cone of an earlier spot light.
        glLightf(l, GL_SPOT_EXPONENT, 0.0f);
        glLightf(l, GL_SPOT_CUTOFF, 180.0f);
        break;
    default:
        break;
    }

    GLfloat data[4];
    const SColorf* colors[3] = {&sent.DiffuseColor, &sent.SpecularColor, &sent.AmbientColor};
    const GLenum names[3] = {GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT};
    for (u32 i = 0; i < 3; ++i)
    {
        data[0] = colors[i]->r;
        data[1] = colors[i]->g;
        data[2] = colors[i]->b;
        data[3] = colors[i]->a;
        glLightfv(l, names[i], data);
    }
    // GL divides the light by X + Y * d + Z * d * d at distance d. With (0, 0.1, 0), a point 20
    // units away gets 1 / 2 of it.
    glLightf(l, GL_CONSTANT_ATTENUATION, sent.Attenuation.X);
    glLightf(l, GL_LINEAR_ATTENUATION, sent.Attenuation.Y);
    glLightf(l, GL_QUADRATIC_ATTENUATION, sent.Attenuation.Z);
    glEnable(l);
}

void COpenGLESDriver::deleteAllDynamicLights()
{
    // Needs the old index to know which lights are on, so it comes before the reset; at -1 the
    // loop does not run.
    for (s32 i = 0; i <= LastLightIndex; ++i)
        glDisable(GL_LIGHT0 + i);
    LastLightIndex = -1;
    CNullDriver::deleteAllDynamicLights();
}

void COpenGLESDriver::setAmbientLight(const SColorf& color)
{
    const GLfloat data[4] = {color.r, color.g, color.b, color.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, data);
}

// Sets only how fog looks. GL_FOG itself is switched by the material's FogEnable in
// setBasicRenderStates.
void COpenGLESDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                             bool rangeFog)
{
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    // Each mode gets just the values it reads. Linear fog from 50 to 100 leaves (100 - 75) / 50 =
    // half of the colour at distance 75; exponential fog depends on the density alone.
    if (linearFog)
    {
        glFogf(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
    }
    else
    {
        glFogf(GL_FOG_MODE, GL_EXP);
        glFogf(GL_FOG_DENSITY, density);
    }
    glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
    GLfloat data[4];
    colorToFloats(color, data);
    glFogfv(GL_FOG_COLOR, data);
}

// Clip planes, scissor, colour mask, orientations

bool COpenGLESDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    // Both limits count: the number of planes the driver allows and the size of the list that
    // stores them.
    if (index >= MaxClipPlanes || index >= ClipPlanes.size())
        return false;
    ClipPlanes[index] = plane;
    enableClipPlane(index, enable);
    return true;
}

void COpenGLESDriver::enableClipPlane(u32 index, bool enable)
{
    if (index >= MaxClipPlanes || index >= ClipPlaneEnabled.size())
        return;
    if (enable)
    {
        if (!ClipPlaneEnabled[index])
            glEnable(GL_CLIP_PLANE0 + index);
    }
    else
        glDisable(GL_CLIP_PLANE0 + index);
    ClipPlaneEnabled[index] = enable;
}

// Turns a rectangle with its origin at the upper left into GL's box, which starts at the lower
// left. The size is that of the current render target, so call this again after changing targets.
void COpenGLESDriver::setScissor(const core::rect<s32>& r)
{
    glEnable(GL_SCISSOR_TEST);
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
    const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
    const s32 w = x2 - x1, h = y2 - y1;
    // On a 480 x 320 target, the rectangle (10, 20) to (110, 70) is 100 wide and 50 high.
    // Unrotated it starts at (10, 320 - 70 = 250); EOO_180 puts it at (370, 20). EOO_90 and
    // EOO_270 swap the sides to 50 x 100 and start at (20, 10) and (410, 210).
    switch (getOrientation3D())
    {
    case EOO_90:
        glScissor(y1, x1, h, w);
        break;
    case EOO_180:
        glScissor(size.Width - x2, y1, w, h);
        break;
    case EOO_270:
        glScissor(size.Width - y2, size.Height - x2, h, w);
        break;
    default:
        glScissor(x1, size.Height - y2, w, h);
        break;
    }
}

// Only the test is switched off. GL keeps the old box, which setScissor replaces when it turns the
// test on again.
void COpenGLESDriver::resetScissor() { glDisable(GL_SCISSOR_TEST); }

// Not recorded by the driver, so it goes to GL on each call. The mask also limits what glClear
// writes to the colour buffer.
void COpenGLESDriver::setColorMask(bool r, bool g, bool b, bool a) { glColorMask(r, g, b, a); }

// Only stores the value. It is read when setRenderStates2DMode next builds its projection, after a
// mode change or once Transform3DChanged is set.
void COpenGLESDriver::setOrthoOrientation(E_ORTHO_ORIENTATION orientation) { OrthoOrientation = orientation; }

E_ORTHO_ORIENTATION COpenGLESDriver::getOrthoOrientation() const { return OrthoOrientation; }

// Kept apart from the 2D orientation; setScissor reads this one.
void COpenGLESDriver::setOrientation3D(E_ORTHO_ORIENTATION orientation) { Orientation3D = orientation; }

E_ORTHO_ORIENTATION COpenGLESDriver::getOrientation3D() const { return Orientation3D; }

} // namespace video
} // namespace irr
