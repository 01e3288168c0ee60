// Stencil shadows of the OpenGL ES driver: the volume pass that marks the
// stencil buffer and the fill that darkens what it marked.
#include "COGLES1Driver.h"

namespace irr
{
namespace video
{

namespace
{

//! The GL switches and stencil values a shadow pass changes, read before
//! and sent back after it.
struct SStencilState
{
    // ColorMask needs four entries because glGetBooleanv returns four values for
    // GL_COLOR_WRITEMASK; the single booleans and integers each take one.
    GLboolean Lighting, Fog, StencilTest;
    GLboolean DepthMask;
    GLboolean ColorMask[4];
    GLint DepthFunc;
    GLint StencilFunc, StencilRef, StencilValueMask;
    GLint StencilFail, StencilPassDepthFail, StencilPassDepthPass;

    // Reads from GL itself, not from the driver's records, so it has to run before the pass makes
    // its first change.
    void save()
    {
        Lighting = glIsEnabled(GL_LIGHTING);
        Fog = glIsEnabled(GL_FOG);
        StencilTest = glIsEnabled(GL_STENCIL_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, ColorMask);
        glGetIntegerv(GL_DEPTH_FUNC, &DepthFunc);
        glGetIntegerv(GL_STENCIL_FUNC, &StencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &StencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &StencilValueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &StencilFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilPassDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilPassDepthPass);
    }

    void restore() const
    {
        enable(GL_LIGHTING, Lighting);
        enable(GL_FOG, Fog);
        enable(GL_STENCIL_TEST, StencilTest);
        glDepthMask(DepthMask);
        glDepthFunc((GLenum)DepthFunc);
        glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
        glStencilOp((GLenum)StencilFail, (GLenum)StencilPassDepthFail, (GLenum)StencilPassDepthPass);
        glStencilFunc((GLenum)StencilFunc, StencilRef, (GLuint)StencilValueMask);
    }

    // Static so that the two passes can also use it for switches this struct does not hold,
    // culling in one and blending in the other.
    static void enable(GLenum cap, GLboolean on)
    {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
};

} // namespace

// Draws the volume twice, once per facing, so that the stencil counts end above zero where a
// surface lies inside it. The count is in vertices, not triangles: 12 means four triangles. GL
// reads the array during the draw calls, so it need only live until this returns.
void COpenGLESDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !triangles || count <= 0)
        return;

    // The material's renderer undoes its own GL changes before the pass saves the state.
    // ForceRenderStates then makes the next setRenderStates3DMode apply the material again even if
    // it has not changed.
    if (RenderMode == ERM_3D && (u32)Material.MaterialType < MaterialRenderers.size())
    {
        MaterialRenderers[Material.MaterialType].Renderer->OnUnsetMaterial();
        ForceRenderStates = true;
    }

    SStencilState saved;
    saved.save();
    const GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
    GLint cullFaceMode = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFaceMode);

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // With colour and depth writes both off, the two draws can change nothing but the stencil
    // buffer.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles);
    glStencilMask(~0u);
    // The stencil test passes for each fragment, so the depth test alone decides which stencil
    // operation runs.
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glEnable(GL_CULL_FACE);

    if (zfail)
    {
        // Back faces add one where they lie behind the scene, then front faces subtract one where
        // they do. A surface inside the volume goes 0, 1, 1; one in front of it goes 0, 1, 0.
        // Adding comes first because GL_DECR stops at zero: subtracting first would leave a false
        // 1.
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        glCullFace(GL_FRONT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        glCullFace(GL_BACK);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    else
    {
        // Here the visible faces count: front faces add, back faces subtract. A surface inside the
        // volume hides the back face and stays at 1, while one behind the volume goes 0, 1, 0.
        glCullFace(GL_BACK);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glCullFace(GL_FRONT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }

    ++DrawCalls;
    glDisableClientState(GL_VERTEX_ARRAY);

    saved.restore();
    SStencilState::enable(GL_CULL_FACE, cullFace);
    glCullFace((GLenum)cullFaceMode);
}

// Blends a coloured strip over the pixels whose stencil value the volume pass left above zero, so
// it has to follow all the volumes it is to show.
void COpenGLESDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer)
        return;

    // Without textures the strip's colour comes from its vertex colours alone.
    disableTextures(0);

    SStencilState saved;
    saved.save();
    const GLboolean blend = glIsEnabled(GL_BLEND);
    GLint shadeModel = GL_SMOOTH, frontFace = GL_CCW, blendSrc = GL_ONE, blendDst = GL_ZERO;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    // The reference is 0, so only pixels with a non-zero count pass, and the operations below keep
    // the counts as they are.
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    ++DrawCalls;

    // A strip over the whole view: upper-left, lower-left, upper-right,
    // lower-right.
    const GLfloat corners[12] = {-1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
    // Follows the order of the corners, which is not that of the parameters: the second and third
    // colours change places.
    const SColor edges[4] = {leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge};
    GLubyte colors[16];
    for (u32 i = 0; i < 4; ++i)
    {
        colors[4 * i + 0] = (GLubyte)edges[i].getRed();
        colors[4 * i + 1] = (GLubyte)edges[i].getGreen();
        colors[4 * i + 2] = (GLubyte)edges[i].getBlue();
        colors[4 * i + 3] = (GLubyte)edges[i].getAlpha();
    }
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);

    // Comes after the draw because the fill still reads the counts.
    if (clearStencilBuffer)
        glClear(GL_STENCIL_BUFFER_BIT);
    glPopMatrix();

    saved.restore();
    SStencilState::enable(GL_BLEND, blend);
    glShadeModel((GLenum)shadeModel);
    glFrontFace((GLenum)frontFace);
    glBlendFunc((GLenum)blendSrc, (GLenum)blendDst);
}

} // namespace video
} // namespace irr
