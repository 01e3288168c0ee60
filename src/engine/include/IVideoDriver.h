/*
 * Declares the abstract interface through which the engine and game draw, with the enums for its
 * transform slots and screen orientations. Apart from the empty destructor the methods are pure
 * virtual, so the interface holds no state and a concrete driver supplies the behaviour. A frame
 * runs from a begin call to its matching end call; in between, callers set transforms, material,
 * viewport or render target, and the draw calls that follow use that state. The same object hands
 * out textures, images and material renderers. Two orientation settings, one for 2D and one for
 * 3D, adapt the output to how the screen is held.
 */
#ifndef VELMORA_I_VIDEO_DRIVER_H
#define VELMORA_I_VIDEO_DRIVER_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "ITexture.h"
#include "IImage.h"
#include "SMaterial.h"
#include "SLight.h"
#include "SExposedVideoData.h"
#include "EDriverTypes.h"
#include "EDriverFeatures.h"
#include "EPrimitiveTypes.h"
#include "EVertexTypes.h"
#include "irrArray.h"
#include "irrString.h"
#include "rect.h"
#include "position2d.h"
#include "dimension2d.h"
#include "vector3d.h"
#include "matrix4.h"
#include "aabbox3d.h"
#include "triangle3d.h"
#include "plane3d.h"

namespace irr
{
namespace io
{
// Forward declarations are enough because these types appear below only as pointers; code that
// calls into them must include their own headers.
class IReadFile;
class IAttributes;
} // namespace io

namespace scene
{
class IMeshBuffer;
class IMeshManipulator;
} // namespace scene

namespace video
{
class IMaterialRenderer;
class IImageLoader;
class IImageWriter;
class IGPUProgrammingServices;

//! Which matrix setTransform and getTransform address.
enum E_TRANSFORMATION_STATE
{
    // Values run on from 0 without gaps, so ETS_COUNT comes out as 7 and can size an array indexed
    // by state. A new state belongs before ETS_COUNT.
    ETS_VIEW = 0,
    ETS_WORLD,
    ETS_PROJECTION,
    // The texture states are consecutive, so layer i is ETS_TEXTURE_0 + i for i from 0 to 3; layer
    // 2 gives 3 + 2 = 5, which is ETS_TEXTURE_2.
    ETS_TEXTURE_0,
    ETS_TEXTURE_1,
    ETS_TEXTURE_2,
    ETS_TEXTURE_3,
    //! Number of states; not a state.
    ETS_COUNT
};

//! The way the phone's screen is held; the driver keeps one for 2D output
//! and one for 3D. Transforms treat any other value as EOO_0.
enum E_ORTHO_ORIENTATION
{
    // Each value is a count of quarter turns, so value * 90 gives the degrees: 3 * 90 = 270. The
    // odd values are the landscape ones. The numbers matter because the Orientation3D transforms
    // take the orientation as a plain s32.
    EOO_0 = 0,
    EOO_90 = 1,
    EOO_180 = 2,
    EOO_270 = 3
};

//! The engine's drawing interface.
class IVideoDriver : public virtual IReferenceCounted
{
public:
    // Frame bracket and features.
    virtual bool beginScene(bool backBuffer = true, bool zBuffer = true,
                            SColor color = SColor(255, 0, 0, 0), void* windowId = 0,
                            core::rect<s32>* sourceRect = 0) = 0;
    virtual bool endScene() = 0;
    // The 2D bracket is a pair of its own: close it with endScene2D, not endScene.
    virtual bool beginScene2D(bool flag = false) = 0;
    virtual bool endScene2D() = 0;
    virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
    //! flag true switches the feature off, false on again.
    virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
    virtual bool checkDriverReset() = 0;

    // Transforms and material.
    virtual void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) = 0;
    // Returns a reference, not a copy. To change a transform for a while and restore it, copy the
    // matrix first, since a later setTransform may change what the reference shows.
    virtual const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const = 0;
    virtual void setMaterial(const SMaterial& material) = 0;

    // Texture cache.
    virtual ITexture* getTexture(const c8* filename) = 0;
    virtual ITexture* getTexture(const core::stringc& filename) = 0;
    // A literal 0 matches both this overload and the const c8* one equally well and does not
    // compile; cast a null argument to the type that is meant.
    virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
    virtual ITexture* getTextureByIndex(u32 index) = 0;
    virtual u32 getTextureCount() const = 0;
    // The ITexture constructor lowers A-Z, but a new name is stored as given: "Hero.PNG" becomes
    // "hero.png" on creation and stays "Hero.PNG" after a rename. Pass lower case if the name has
    // to match names set on creation.
    virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                                 ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    // The argument order picks the overload: size first for a blank texture, name first for one
    // filled from an image.
    virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
    virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
                                             ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    // By the engine's naming rule a create method gives the caller a reference to drop, while
    // textures from add and get methods stay with the driver. Unlike addRenderTargetTexture, this
    // one offers no choice of format.
    virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size,
                                                const c8* name = 0) = 0;
    virtual void removeTexture(ITexture* texture) = 0;
    virtual void removeAllTextures() = 0;
    // The mesh buffer pointer identifies the hardware copy to release; the mesh buffer itself is
    // const here and is not changed.
    virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
    virtual void removeAllHardwareBuffers() = 0;
    // The const covers the driver only; the texture's pixels are what gets changed.
    virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
    virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
    virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;
    // The default clear colour has alpha 0, where beginScene defaults to alpha 255. A target later
    // drawn with its alpha channel thus starts out transparent instead of black.
    virtual bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true,
                                 bool clearZBuffer = true, SColor color = SColor(0, 0, 0, 0)) = 0;
    virtual void setViewPort(const core::rect<s32>& area) = 0;
    virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 a, s32 b, s32 c,
                                                         void* data) = 0;
    virtual const core::rect<s32>& getViewPort() const = 0;

    // 3D drawing.
    virtual void drawVertexPrimitiveList(const void* vertices, u32 vertexCount,
                                         const void* indexList, u32 primCount,
                                         E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                         E_INDEX_TYPE iType) = 0;
    // The pointer's static type selects the vertex layout, so a pointer cast to another vertex
    // type is read with the wrong stride. A list takes three indices per triangle: 12 triangles
    // read 36. Indices are u16 and reach vertices 0 to 65535 only.
    virtual void drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount,
                                         const u16* indexList, u32 triangleCount) = 0;
    virtual void drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount,
                                         const u16* indexList, u32 triangleCount) = 0;
    virtual void drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount,
                                         const u16* indexList, u32 triangleCount) = 0;
    // A fan shares its first vertex and reuses the previous edge, so it reads triangleCount + 2
    // indices: 4 triangles need 6, where a list needs 12.
    virtual void drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount,
                                        const u16* indexList, u32 triangleCount) = 0;
    virtual void drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount,
                                        const u16* indexList, u32 triangleCount) = 0;
    virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                            SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw3DTriangle(const core::triangle3df& triangle,
                                SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw3DBox(const core::aabbox3d<f32>& box, SColor color = SColor(255, 255, 255, 255)) = 0;

    // 2D drawing.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
    // Default arguments fill in from the right, so turning on the texture's alpha channel means
    // passing clipRect and color too; a null clipRect and opaque white are the neutral values.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
                             SColor color = SColor(255, 255, 255, 255),
                             bool useAlphaChannelOfTexture = false) = 0;
    //! A row of image parts: each index picks a source rectangle; the target
    //! moves right by that rectangle's width plus the kerning width.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                             const core::array<core::rect<s32> >& sourceRects,
                             const core::array<s32>& indices, s32 kerningWidth = 0,
                             const core::rect<s32>* clipRect = 0,
                             SColor color = SColor(255, 255, 255, 255),
                             bool useAlphaChannelOfTexture = false) = 0;
    //! Corner colours in the order upper-left, lower-left, lower-right, upper-right.
    virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
                             const SColor* colors = 0, bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                             const core::rect<s32>& sourceRect, const core::matrix4& matrix,
                             const core::rect<s32>* clipRect = 0, const SColor* colors = 0,
                             bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos,
                                 const core::rect<s32>* clip = 0) = 0;
    // Corners go row by row here, unlike the colors array of draw2DImage. To reuse such an array,
    // pass colors[0], colors[3], colors[1], colors[2].
    virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp,
                                 SColor colorRightUp, SColor colorLeftDown, SColor colorRightDown,
                                 const core::rect<s32>* clip = 0) = 0;
    virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                            SColor color = SColor(255, 255, 255, 255)) = 0;
    // Only centre, radius and corner count describe the shape, so it is regular: the default 10
    // corners lie 360 / 10 = 36 degrees apart.
    virtual void draw2DPolygon(core::position2d<s32> center, f32 radius,
                               SColor color = SColor(100, 255, 255, 255), s32 vertexCount = 10) = 0;
    // First half of stencil shadows: the volumes only mark the stencil buffer. Counting on depth
    // fail (zfail) keeps the marks right when the camera stands inside a volume.
    virtual void drawStencilShadowVolume(const core::vector3df* triangles, s32 count,
                                         bool zfail = true) = 0;
    // Second half: darkens the marked pixels, so call it after the volumes are drawn. Stencil
    // clearing is off by default, so marks meant for one pass need true here before the next.
    virtual void drawStencilShadow(bool clearStencilBuffer = false,
                                   SColor leftUpEdge = SColor(255, 0, 0, 0),
                                   SColor rightUpEdge = SColor(255, 0, 0, 0),
                                   SColor leftDownEdge = SColor(255, 0, 0, 0),
                                   SColor rightDownEdge = SColor(255, 0, 0, 0)) = 0;
    virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;
    // Linear fog uses start and end, exponential fog uses density. With the linear defaults a
    // point at distance 75 keeps (100 - 75) / (100 - 50) = 0.5 of its own colour.
    virtual void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true,
                        f32 start = 50.0f, f32 end = 100.0f, f32 density = 0.01f,
                        bool pixelFog = false, bool rangeFog = false) = 0;

    // Sizes and statistics.
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual const core::dimension2d<s32>& getScreenSize() const = 0;
    virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
    virtual s32 getFPS() const = 0;
    //! Mode 0: last frame; 1: per second over the last window; other: total.
    virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
    virtual u32 getDrawCallCount() const = 0;
    virtual u32 getDrawCall2DCount() const = 0;
    virtual u32 getTextureBindingCount() const = 0;

    // Dynamic lights.
    virtual void deleteAllDynamicLights() = 0;
    // The driver keeps a copy, so later changes to the caller's SLight have no effect. Stored
    // lights can be read only as const; to change one, delete them all and add them again.
    virtual void addDynamicLight(const SLight& light) = 0;
    virtual u32 getMaximalDynamicLightAmount() const = 0;
    virtual u32 getDynamicLightCount() const = 0;
    //! The stored copy, or null when index is not below the count.
    virtual const SLight* getDynamicLight(u32 index) const = 0;

    virtual const wchar_t* getName() const = 0;

    // Images.
    virtual void addExternalImageLoader(IImageLoader* loader) = 0;
    virtual void addExternalImageWriter(IImageWriter* writer) = 0;
    virtual u32 getMaximalPrimitiveCount() const = 0;
    // Affects textures made afterwards, so set it before loading. Give one flag per call:
    // ETCF_ALWAYS_16_BIT | ETCF_CREATE_MIP_MAPS is the int 0x11, which does not convert back to
    // the enum.
    virtual void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) = 0;
    virtual bool getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const = 0;
    virtual IImage* createImageFromFile(const c8* filename) = 0;
    virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
    virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
    // There is no pitch argument, so rows must be tightly packed: 64x32 in ECF_A8R8G8B8 needs 64 *
    // 32 * 4 = 8192 bytes. With ownForeignMemory false the pixels are copied; with true the image
    // works on the caller's memory, and deleteMemoryWhenDropped decides whether it frees it.
    virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size,
                                        void* data, bool ownForeignMemory = false,
                                        bool deleteMemoryWhenDropped = true) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) = 0;
    virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                const core::dimension2d<s32>& size) = 0;

    virtual void OnResize(const core::dimension2d<s32>& size) = 0;

    // Material renderers and material attributes.
    virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) = 0;
    // The index is unsigned here but addMaterialRenderer returns it signed. Check for a negative
    // result first, as -1 would arrive as 4294967295.
    virtual IMaterialRenderer* getMaterialRenderer(u32 index) = 0;
    virtual u32 getMaterialRendererCount() const = 0;
    virtual const c8* getMaterialRendererName(u32 index) const = 0;
    virtual void setMaterialRendererName(s32 index, const c8* name) = 0;
    //! A new attribute set (count 1, owned by the caller) describing the material.
    virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
    // The way back from createAttributesFromMaterial: reads the attributes into outMaterial, which
    // the caller provides.
    virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial,
                                                     io::IAttributes* attributes) = 0;

    virtual const SExposedVideoData& getExposedVideoData() = 0;
    // ITexture reports the same enum, so comparing the two shows whether a texture was made for
    // this kind of driver.
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
    virtual scene::IMeshManipulator* getMeshManipulator() = 0;
    // Lets what is drawn next appear in front of the 3D scene so far, whatever its depth.
    virtual void clearZBuffer() = 0;
    virtual IImage* createScreenShot() = 0;
    virtual ITexture* findTexture(const c8* filename) = 0;
    // With the default enable the plane is set but does not cut yet; pass true or call
    // enableClipPlane with the same index.
    virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
    virtual void enableClipPlane(u32 index, bool enable) = 0;
    virtual core::stringc getVendorInfo() = 0;
    virtual void setAmbientLight(const SColorf& color) = 0;
    virtual void setAllowZWriteOnTransparent(bool flag) = 0;
    virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
    virtual const core::dimension2d<s32>& getMaxTextureSize() const = 0;

    // Screen orientation.
    virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
    // Separate from setOrthoOrientation: when the screen is turned, both must be set or 2D and 3D
    // output will disagree.
    virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;
    //! Rescales a projection matrix (16 floats) for the landscape aspect
    //! under orientations 1 and 3.
    virtual void Orientation3DProjectionTransform(f32* M, s32 orientation) = 0;
    //! Turns a view matrix (16 floats) by the orientation.
    virtual void Orientation3DViewTransform(f32* M, s32 orientation) = 0;
    // Both coordinates are overwritten in place, so keep a copy if the screen position is still
    // needed.
    virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) = 0;
    virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) = 0;

    // Cuts off pixels outside the rectangle without rescaling the picture as a viewport does; it
    // stays in force until resetScissor.
    virtual void setScissor(const core::rect<s32>& r) = 0;
    virtual void resetScissor() = 0;
    // Stays in force for later draws and has no reset method; pass four times true to restore
    // normal output. Four times false still lets depth be written.
    virtual void setColorMask(bool r, bool g, bool b, bool a) = 0;
    virtual const SColorf& getAmbientLight() const = 0;

    // Virtual, so that dropping the last reference through an interface pointer runs the concrete
    // driver's destructor.
    virtual ~IVideoDriver() {}
};

} // namespace video
} // namespace irr

#endif
