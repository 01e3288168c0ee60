/*
 * Brings up the OpenGL ES 1 driver, opens and closes each frame, and answers small queries about
 * it. Construction only fills in fields; genericDriverInit then reads the GL strings, sets the
 * starting state, registers the material renderers and allocates the quad batch, so it must run
 * before any drawing. Several fields mirror what GL holds, such as LastMaterial and GLState, and
 * code that changes GL directly has to keep them in step or restore the old value.
 */
#include "COGLES1Driver.h"

#include "COGLES1MaterialRenderer.h"
#include "GLESContext.h"
#include "os.h"

#include <cstring>

namespace irr
{
namespace video
{

// These are the starting values GL itself gives a texture unit. The cached setters skip a value
// equal to the record, so a record that disagreed with the context would suppress a call that is
// needed.
COpenGLESDriver::SShadowState::STexEnv::STexEnv()
    : EnvMode(GL_MODULATE), CombineRGB(GL_MODULATE), CombineAlpha(GL_MODULATE), Src0RGB(GL_TEXTURE),
      Src0Alpha(GL_TEXTURE), Operand0RGB(GL_SRC_COLOR), Operand0Alpha(GL_SRC_ALPHA), Src1RGB(GL_PREVIOUS),
      Src1Alpha(GL_PREVIOUS), Operand1RGB(GL_SRC_COLOR), Operand1Alpha(GL_SRC_ALPHA), Src2RGB(GL_CONSTANT),
      Src2Alpha(GL_CONSTANT), Operand2RGB(GL_SRC_ALPHA), Operand2Alpha(GL_SRC_ALPHA), RGBScale(1.0f),
      AlphaScale(1.0f)
{
}

COpenGLESDriver::SShadowState::SShadowState() : ActiveTexture(GL_TEXTURE0), ClientActiveTexture(GL_TEXTURE0)
{
}

COpenGLESDriver::COpenGLESDriver(const core::dimension2d<s32>& screenSize, u32, bool, io::IFileSystem* io,
                                 bool)
    : CNullDriver(io, screenSize), RenderMode(ERM_NONE), Blend2D(-1), OrthoOrientation(EOO_0), Orientation3D(EOO_0),
      ForceRenderStates(true), Transform3DChanged(true), TextureMatrixIdentityMask(0xFFFFFFFF),
      RenderTargetTexture(0), LastLightIndex(-1), RenderTargetSize(0, 0), TexGenUnits(0),
      QuadBatchAlpha(false), QuadBatchTextured(false), QuadBatchAlphaChannel(false), QuadBatchColor(0), QuadBatchTexture(0),
      QuadVerticesBegin(0), QuadVerticesCursor(0), QuadVerticesEnd(0), QuadIndices(0), InScene2D(false),
      // The window is opened with 32 bits per pixel.
      ColorFormat(ECF_A8R8G8B8)
{
    // No GL call is made in the constructor. The null quad pointers set above let
    // genericDriverInit use delete[] on its first run as on later ones.
    for (u32 i = 0; i < 4; ++i)
    {
        CurrentTexture[i] = 0;
        TexGenMode[i] = 0;
    }
}

COpenGLESDriver::~COpenGLESDriver()
{
    // The quad arrays must outlive removeAllTextures, which first draws the pending batch from
    // them. All of this needs the GL context to be current still.
    deleteMaterialRenders();
    removeAllTextures();
    delete[] QuadVerticesBegin;
    QuadVerticesBegin = QuadVerticesCursor = QuadVerticesEnd = 0;
    delete[] QuadIndices;
    QuadIndices = 0;
}

bool COpenGLESDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
    DriverName = L"";
    // A null version string leaves the name empty. The characters are widened one by one, which
    // suits plain ASCII.
    if (const GLubyte* version = glGetString(GL_VERSION))
        for (const GLubyte* p = version; *p; ++p)
            DriverName.append((wchar_t)*p);
    printVersion();

    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* vendor = glGetString(GL_VENDOR);
    if (renderer && vendor)
    {
        os::Printer::log(reinterpret_cast<const c8*>(renderer), reinterpret_cast<const c8*>(vendor),
                         ELL_INFORMATION);
        VendorName = reinterpret_cast<const c8*>(vendor);
    }

    for (u32 i = 0; i < 4; ++i)
        CurrentTexture[i] = 0;

    initExtensions(stencilBuffer);

    glViewport(0, 0, screenSize.Width, screenSize.Height);
    setAmbientLight(SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    glClearDepthf(1.0f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);

    // Emptied first, so that a repeated set-up does not append a second set of planes.
    ClipPlanes.clear();
    ClipPlaneEnabled.clear();
    ClipPlanes.reallocate(MaxClipPlanes);
    ClipPlaneEnabled.reallocate(MaxClipPlanes);
    for (u32 i = 0; i < MaxClipPlanes; ++i)
    {
        ClipPlanes.push_back(core::plane3df(core::vector3df(0.0f, 1.0f, 0.0f), 0.0f));
        ClipPlaneEnabled.push_back(false);
    }

    createMaterialRenderers();

    // Nothing sent earlier can be relied on at this point, so the 3D mode is told to send its
    // states in full. The renderers are created before it.
    ForceRenderStates = true;
    setRenderStates3DMode();

    glAlphaFunc(GL_GREATER, 0.0f);

    setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);

    // Render targets are upside down: keep u, map v to 1 - v.
    static const f32 flip[16] = {1.0f, -0.0f, 0.0f, 0.0f, -0.0f, -1.0f, 0.0f, 0.0f,
                                 0.0f, 1.0f,  1.0f, 0.0f, 0.0f,  0.0f,  0.0f, 1.0f};
    for (u32 i = 0; i < 16; ++i)
        RenderTargetFlipMatrix[i] = flip[i];
    // The elements were written one by one, so the matrix is told outright that it is not an
    // identity; a shortcut would otherwise skip the flip.
    RenderTargetFlipMatrix.setDefinitelyIdentityMatrix(false);

    TexGenUnits = 0;
    for (u32 i = 0; i < 4; ++i)
        TexGenMode[i] = 0;

    delete[] QuadVerticesBegin;
    QuadVerticesBegin = new QuadVertex[256];
    std::memset(QuadVerticesBegin, 0, 256 * sizeof(QuadVertex));
    QuadVerticesCursor = QuadVerticesBegin;
    QuadVerticesEnd = QuadVerticesBegin + 256;

    delete[] QuadIndices;
    QuadIndices = new u16[384];
    // The 256 vertices make 64 quads, and 64 times 6 gives the 384 indices. Quad 1 gets 4, 5, 6
    // and 5, 6, 7, so its corners must be stored in strip order. The two triangles then wind
    // opposite ways, and face culling would drop one of them.
    for (u16 k = 0; k < 64; ++k)
    {
        u16* q = QuadIndices + 6 * k;
        const u16 first = (u16)(4 * k);
        q[0] = first;
        q[1] = (u16)(first + 1);
        q[2] = (u16)(first + 2);
        q[3] = (u16)(first + 1);
        q[4] = (u16)(first + 2);
        q[5] = (u16)(first + 3);
    }
    return true;
}

bool COpenGLESDriver::initDriver(const core::dimension2d<s32>& screenSize, u32, u32, bool, bool stencilBuffer)
{
    genericDriverInit(screenSize, stencilBuffer);
    return true;
}

void COpenGLESDriver::createMaterialRenderers()
{
    // A renderer's place in the list is the material type number it serves, so the order here must
    // follow the material enumeration. The shared renderers are added once per type to keep later
    // numbers right: lightmaps fill 3 to 9, so the detail map is 10.
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_SOLID(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_SOLID_2_LAYER(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_SOLID_2_LAYER_DECAL(this));

    // One lightmap renderer serves the seven lightmap types.
    COpenGLESMaterialRenderer* lightmap = new COpenGLESMaterialRenderer_LIGHTMAP(this);
    for (u32 i = 0; i < 7; ++i)
        addMaterialRenderer(lightmap, 0);
    // Each registration holds its own reference, so only the one from new is given back here.
    lightmap->drop();

    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_DETAIL_MAP(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_SPHERE_MAP(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_REFLECTION_2_LAYER(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));

    // Normal and parallax maps need shaders GL ES 1 does not have.
    COpenGLESMaterialRenderer* unsupported = new COpenGLESMaterialRenderer_UNSUPPORTED(this);
    for (u32 i = 0; i < 6; ++i)
        addMaterialRenderer(unsupported, 0);
    unsupported->drop();

    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_ONETEXTURE_BLEND(this));
    addAndDropMaterialRenderer(new COpenGLESMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
}

bool COpenGLESDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, void* windowId,
                                 core::rect<s32>* sourceRect)
{
    CNullDriver::beginScene(backBuffer, zBuffer, color, windowId, sourceRect);

    // The colour buffer is left alone: the game clears it itself.
    if (zBuffer)
    {
        // glClear obeys the depth mask, so a material that turned depth writes off would leave the
        // old depth in place. LastMaterial records the change, or the next material could wrongly
        // skip setting the mask.
        glDepthMask(GL_TRUE);
        LastMaterial.ZWriteEnable = true;
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    else
    {
        glClear(0);
    }
    return true;
}

bool COpenGLESDriver::endScene()
{
    CNullDriver::endScene();
    glFlush();
    velmora::platform::swapCurrentGLESBuffers();
    return true;
}

void COpenGLESDriver::clearZBuffer()
{
    GLboolean enabled = GL_TRUE;
    // The mask is read back and restored, so LastMaterial stays true without being touched.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &enabled);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(enabled);
}

void COpenGLESDriver::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& target = getCurrentRenderTargetSize();
    core::rect<s32> vp = area;
    if (vp.UpperLeftCorner.X < 0)
        vp.UpperLeftCorner.X = 0;
    if (vp.UpperLeftCorner.Y < 0)
        vp.UpperLeftCorner.Y = 0;
    if (vp.LowerRightCorner.X > target.Width)
        vp.LowerRightCorner.X = target.Width;
    if (vp.LowerRightCorner.Y > target.Height)
        vp.LowerRightCorner.Y = target.Height;
    // An area wholly outside the target collapses to zero size instead of a negative one: left 900
    // on a target 800 wide ends as 800 to 800.
    if (vp.UpperLeftCorner.X > vp.LowerRightCorner.X)
        vp.UpperLeftCorner.X = vp.LowerRightCorner.X;
    if (vp.UpperLeftCorner.Y > vp.LowerRightCorner.Y)
        vp.UpperLeftCorner.Y = vp.LowerRightCorner.Y;

    // GL counts y from the bottom: a lower edge of 100 on a target 480 high starts at 380. An
    // empty area is not sent to GL, yet ViewPort still records it.
    if (vp.getWidth() > 0 && vp.getHeight() > 0)
        glViewport(vp.UpperLeftCorner.X, target.Height - vp.LowerRightCorner.Y, vp.getWidth(), vp.getHeight());
    ViewPort = vp;
}

void COpenGLESDriver::OnResize(const core::dimension2d<s32>&) {}

const core::dimension2d<s32>& COpenGLESDriver::getCurrentRenderTargetSize() const
{
    // A width of 0 stands for drawing to the screen.
    return RenderTargetSize.Width != 0 ? RenderTargetSize : ScreenSize;
}

const wchar_t* COpenGLESDriver::getName() const { return DriverName.c_str(); }

E_DRIVER_TYPE COpenGLESDriver::getDriverType() const { return EDT_OGLES1; }

ECOLOR_FORMAT COpenGLESDriver::getColorFormat() const { return ColorFormat; }

u32 COpenGLESDriver::getMaximalPrimitiveCount() const { return 0xFFFF; }

u32 COpenGLESDriver::getMaximalDynamicLightAmount() const { return MaxLights; }

bool COpenGLESDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    return COpenGLESExtensionHandler::queryFeature(feature);
}

core::stringc COpenGLESDriver::getVendorInfo() { return VendorName; }

bool COpenGLESDriver::testGLError() { return false; }

IVideoDriver* COpenGLESDriver::getVideoDriver() { return this; }

core::array<u8>* COpenGLESDriver::getColorBuffer() { return &VertexColorBuffer; }

void COpenGLESDriver::setVertexShaderConstant(const f32*, s32, s32) {}

void COpenGLESDriver::setPixelShaderConstant(const f32*, s32, s32) {}

bool COpenGLESDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
    os::Printer::log("Error: Please call services->setPixelShaderConstant(), not VideoDriver->setPixelShaderConstant().",
                     ELL_INFORMATION);
    return false;
}

bool COpenGLESDriver::setVertexShaderConstant(const c8* name, const f32* floats, int count)
{
    // Both named forms end in the same log message and return false.
    return setPixelShaderConstant(name, floats, count);
}

IVideoDriver* createOpenGLDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32, bool stencilBuffer,
                                 io::IFileSystem* io, bool, bool antiAlias)
{
    // The caller owns the returned driver. The result of the set-up is not tested, as
    // genericDriverInit returns true on every path.
    COpenGLESDriver* driver = new COpenGLESDriver(screenSize, windowId, stencilBuffer, io, antiAlias);
    driver->genericDriverInit(screenSize, stencilBuffer);
    return driver;
}

} // namespace video
} // namespace irr
