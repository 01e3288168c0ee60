#ifndef VELMORA_C_OGLES1_DRIVER_H
#define VELMORA_C_OGLES1_DRIVER_H

#include "CNullDriver.h"
#include "COGLES1ExtensionHandler.h"
#include "IMaterialRendererServices.h"
#include "S3DVertexComponentArrays.h"
#include "SMaterial.h"

#include <GLES/gl.h>

namespace irr
{
namespace video
{
class COpenGLESTexture;

//! The OpenGL ES 1.x driver. The GL context must be current when it is
//! created and whenever it is called; the device owns that context and
//! keeps it alive until the driver is gone. endScene presents the frame
//! through the current context.
//!
//! Set-up, frame and small queries: COGLES1Driver.cpp; transforms and render
//! states: COGLES1DriverStates.cpp; material renderers:
//! COGLES1MaterialRenderer.h/.cpp.
class COpenGLESDriver : public CNullDriver, public IMaterialRendererServices, public COpenGLESExtensionHandler
{
public:
    COpenGLESDriver(const core::dimension2d<s32>& screenSize, u32 windowId, bool stencilBuffer,
                    io::IFileSystem* io, bool antiAlias);
    ~COpenGLESDriver() override;

    // Set-up and frame.
    bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);
    bool initDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits, bool vsync,
                    bool stencilBuffer);
    void createMaterialRenderers();

    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = 0, core::rect<s32>* sourceRect = 0) override;
    bool endScene() override;
    void clearZBuffer() override;
    void setViewPort(const core::rect<s32>& area) override;
    void OnResize(const core::dimension2d<s32>& size) override;
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    const wchar_t* getName() const override;
    E_DRIVER_TYPE getDriverType() const override;
    ECOLOR_FORMAT getColorFormat() const override;
    u32 getMaximalPrimitiveCount() const override;
    u32 getMaximalDynamicLightAmount() const override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    core::stringc getVendorInfo() override;
    bool testGLError();

    // Textures (COGLES1DriverTextures.cpp).
    ITexture* createDeviceDependentTexture(IImage* surface, const c8* name) override;
    ITexture* createTextureOfLoadedImage(IImage* image, const c8* name) override;
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override;

    // Transforms and render states.
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override;
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false,
                bool rangeFog = false) override;
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    void setAmbientLight(const SColorf& color) override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override;
    E_ORTHO_ORIENTATION getOrthoOrientation() const override;
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override;
    E_ORTHO_ORIENTATION getOrientation3D() const override;
    void setScissor(const core::rect<s32>& r) override;
    void resetScissor() override;
    void setColorMask(bool r, bool g, bool b, bool a) override;

    //! Sends the states every material shares (colours, filters, shading,
    //! lighting, depth, culling, fog, normalisation, thickness, wrap).
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;

    // Shader constants: this driver has no shaders.
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;
    IVideoDriver* getVideoDriver() override;
    core::array<u8>* getColorBuffer();

    //! Binds a texture (null: none) on a unit below MaxTextureUnits; false
    //! for another unit or a texture of another driver.
    bool setTexture(u32 stage, const ITexture* texture);
    //! Unbinds the units from fromStage up; the AND of the results.
    bool disableTextures(u32 fromStage = 0);

    // 2D drawing and the quad batch (COGLES1Driver2D.cpp).
    bool beginScene2D(bool flag = false) override;
    bool endScene2D() override;
    using CNullDriver::draw2DImage;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = 0, const SColor* colors = 0,
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::matrix4& matrix, const core::rect<s32>* clipRect = 0, const SColor* colors = 0,
                     bool useAlphaChannelOfTexture = false) override;
    //! A row of image parts picked by index, side by side; an invalid part
    //! or an index outside sourceRects ends the row; a null clip draws it whole.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                             const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices,
                             const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture);
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) override;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                         SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip = 0) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    //! Appends one quad (corner colours upper-left, lower-left, lower-right,
    //! upper-right); draws it at once outside beginScene2D/endScene2D.
    void drawQuads(const core::rect<s32>& dest, const core::rect<f32>& tc, const SColor* colors);
    //! Draws and empties the batch.
    void flushQuadBuffer();
    //! The pending batch is drawn first, so that nothing draws with a freed texture.
    void removeTexture(ITexture* texture) override;
    void removeAllTextures() override;

    // Render targets and screen shot (COGLES1DriverRenderTargets.cpp).
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    IImage* createScreenShot() override;

    // Stencil shadows (COGLES1DriverShadows.cpp).
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
                           SColor rightUpEdge = SColor(255, 0, 0, 0), SColor leftDownEdge = SColor(255, 0, 0, 0),
                           SColor rightDownEdge = SColor(255, 0, 0, 0)) override;

    //! The state sets: 3D runs before every 3D draw, 2D at the start of 2D
    //! drawing and at every flush of the 2D batch.
    void setRenderStates3DMode();
    void setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel);
    void setMaterialColor(const SMaterial& material);
    void setWrapMode(const SMaterial& material);
    //! view x world as setTransform loads it (affine, identity shortcuts).
    core::matrix4 getViewWorldMatrix() const;

    // 3D drawing and hardware buffers: COGLES1DriverDraw3D.cpp.
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;

    //! A link whose buffer names GL never gives: they stay 0.
    struct SHWBufferLink_opengl : public SHWBufferLink
    {
        explicit SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer);

        u32 vbo_verticesID;
        u32 vbo_indicesID;
        u32 vbo_verticesSize;
        u32 vbo_indicesSize;
    };

    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
    bool updateHardwareBuffer(SHWBufferLink* hwBuffer) override;
    void drawHardwareBuffer(SHWBufferLink* hwBuffer) override;
    void deleteHardwareBuffer(SHWBufferLink* hwBuffer) override;
    bool updateVertexHardwareBuffer(SHWBufferLink_opengl* hwBuffer);
    bool updateIndexHardwareBuffer(SHWBufferLink_opengl* hwBuffer);

    //! A 2D texture transform (translation in elements 8 and 9) as a GL matrix.
    static void createGLTextureMatrix(GLfloat* out, const core::matrix4& m);

    // Cached GL state: each call reaches GL only when the value differs from
    // the record of what GL holds.
    void activeTexture(GLenum unit);
    void clientActiveTexture(GLenum unit);
    void texEnvMode(GLint value);
    void texEnv(GLenum name, GLint value);
    void texEnvRGBScale(GLfloat value);
    void texEnvAlphaScale(GLfloat value);
    //! Filter and wrap parameters of the texture bound on the active unit,
    //! through that texture's records.
    void texMinFilter(COpenGLESTexture* texture, GLint value);
    void texMagFilter(COpenGLESTexture* texture, GLint value);
    void texWrapS(COpenGLESTexture* texture, GLint value);
    void texWrapT(COpenGLESTexture* texture, GLint value);

    enum E_RENDER_MODE
    {
        ERM_NONE = 0,
        ERM_2D,
        ERM_3D
    };

    //! What the driver last sent to GL of the texture environments and the
    //! active texture units.
    struct SShadowState
    {
        struct STexEnv
        {
            STexEnv();

            GLint EnvMode;
            GLint CombineRGB;
            GLint CombineAlpha;
            GLint Src0RGB;
            GLint Src0Alpha;
            GLint Operand0RGB;
            GLint Operand0Alpha;
            GLint Src1RGB;
            GLint Src1Alpha;
            GLint Operand1RGB;
            GLint Operand1Alpha;
            GLint Src2RGB;
            GLint Src2Alpha;
            GLint Operand2RGB;
            GLint Operand2Alpha;
            GLfloat RGBScale;
            GLfloat AlphaScale;
        };

        SShadowState();

        STexEnv TexEnv[4];
        GLenum ActiveTexture;
        GLenum ClientActiveTexture;
    };

    //! One vertex of the 2D batch, as passed to GL.
    struct QuadVertex
    {
        f32 x, y;
        f32 u, v;
        u8 r, g, b, a;
    };

    core::stringw DriverName;
    core::matrix4 TransformMatrices[ETS_COUNT];
    core::array<u8> VertexColorBuffer;
    u32 RenderMode;
    //! Blending and alpha test as the 2D mode last set them: 1 on, 0 off,
    //! -1 not known (set again on entering the 2D mode).
    s32 Blend2D;
    E_ORTHO_ORIENTATION OrthoOrientation;
    E_ORTHO_ORIENTATION Orientation3D;
    bool ForceRenderStates;
    bool Transform3DChanged;
    u32 TextureMatrixIdentityMask;
    SMaterial Material;
    SMaterial LastMaterial;
    ITexture* RenderTargetTexture;
    const ITexture* CurrentTexture[4];
    s32 LastLightIndex;
    core::array<core::plane3df> ClipPlanes;
    core::array<bool> ClipPlaneEnabled;
    core::dimension2d<s32> RenderTargetSize;
    core::stringc VendorName;
    core::matrix4 RenderTargetFlipMatrix;
    SShadowState GLState;
    u32 TexGenUnits;
    u32 TexGenMode[4];
    //! Positions and normals of component arrays, de-quantised for the
    //! sphere map; they keep their storage between draws.
    core::array<core::vector3df> TexGenPositions;
    core::array<core::vector3df> TexGenNormals;

    bool QuadBatchAlpha;
    bool QuadBatchTextured;
    bool QuadBatchAlphaChannel;
    //! The colour draw2DImage last gave glColor4ub.
    u32 QuadBatchColor;
    ITexture* QuadBatchTexture;
    QuadVertex* QuadVerticesBegin;
    QuadVertex* QuadVerticesCursor;
    QuadVertex* QuadVerticesEnd;
    u16* QuadIndices;
    bool InScene2D;

    ECOLOR_FORMAT ColorFormat;

private:
    //! Flushes when the batch key differs, then makes this the key.
    void setQuadBatch(const ITexture* texture, bool alpha, bool textured, bool alphaChannel);
    bool prepareImageQuad(const ITexture* texture, core::rect<s32>& dest, const core::rect<s32>& sourceRect,
                          const core::rect<s32>* clipRect, const SColor* colors, SColor* out, core::rect<f32>& tc,
                          bool useAlphaChannelOfTexture);
    //! The texture matrix of one unit (state ETS_TEXTURE_0 + unit).
    void setTextureMatrix(u32 unit, const core::matrix4& mat);
    //! The modelview matrix: view x world, with the identity shortcuts.
    void loadModelViewMatrix(bool affine);
    //! Texture coordinates of the units asked for through TexGenUnits, each
    //! in a process-buffer block given to its unit's array; blocks[u] stays
    //! null for a unit that gets none.
    void generateTexCoords(u32 vertexCount, const S3DVertexComponentArrays* arrays, void* blocks[4]);
    //! The GL draw calls of one primitive list.
    void drawPrimitives(u32 vertexCount, const u16* indices, u32 primitiveCount, scene::E_PRIMITIVE_TYPE pType);
    //! Records the size a buffer would need; false without a buffer name.
    static bool recordBufferSize(u32 name, u32& recorded, u64 size);
};

//! Creates the OpenGL ES driver on the current GL context; never null.
IVideoDriver* createOpenGLDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits,
                                 bool stencilBuffer, io::IFileSystem* io, bool vsync, bool antiAlias);

} // namespace video
} // namespace irr

#endif
