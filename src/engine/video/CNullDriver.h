/*
 * Declares the driver that real ones derive from: it takes the calls of two interfaces, keeps the
 * state they share and leaves the device work to virtual methods. Textures sit in an array sorted
 * by name, hardware buffers in a map keyed by mesh buffer, and material renderers in a table whose
 * index is the material type. Frame counters run from beginScene to endScene, which passes them to
 * FPSCounter. A derived driver replaces hooks such as createDeviceDependentTexture and
 * createHardwareBuffer and goes on using the tables here.
 */
#ifndef VELMORA_C_NULL_DRIVER_H
#define VELMORA_C_NULL_DRIVER_H

#include "IVideoDriver.h"
#include "IGPUProgrammingServices.h"
#include "IMaterialRenderer.h"
#include "IImageLoader.h"
#include "IImageWriter.h"
#include "CFPSCounter.h"
#include "EHardwareBufferFlags.h"
#include "irrMap.h"

namespace irr
{
namespace io
{
class IFileSystem;
} // namespace io

namespace video
{

//! The base of every driver. Alone it is the null driver: it accepts every
//! call, keeps the shared state and statistics, and draws nothing.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
    CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
    virtual ~CNullDriver();

    // Default arguments are taken from the static type of the caller's pointer, so the defaults in
    // this class must match those of the interface; otherwise the same call would mean different
    // things through the two types. The arguments have no effect here.
    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = 0, core::rect<s32>* sourceRect = 0) override;
    // The counters go to FPSCounter first, then updateAllHardwareBuffers runs once for the frame.
    // An override that leaves either step out stops the statistics or the buffer upkeep.
    bool endScene() override;
    // The 2D bracket neither resets nor registers counters, so what is counted inside it goes
    // towards the surrounding frame.
    bool beginScene2D(bool flag = false) override;
    bool endScene2D() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
    bool checkDriverReset() override;

    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override;

    // Texture cache (CNullDriverTextures.cpp).
    ITexture* getTexture(const c8* filename) override;
    ITexture* getTexture(const core::stringc& filename) override;
    ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
    ITexture* getTextureByIndex(u32 index) override;
    u32 getTextureCount() const override;
    void renameTexture(ITexture* texture, const c8* newName) override;
    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* addTexture(const c8* name, IImage* image) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) override;
    void removeTexture(ITexture* texture) override;
    void removeAllTextures() override;
    void makeColorKeyTexture(ITexture* texture, SColor color) const override;
    void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
    void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    ITexture* createDeviceDependentNativeTexture(const c8* name, s32 a, s32 b, s32 c, void* data) override;
    ITexture* findTexture(const c8* filename) override;

    // Hardware buffers (CNullDriverHardwareBuffers.cpp).
    void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
    void removeAllHardwareBuffers() override;
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override;

    void setViewPort(const core::rect<s32>& area) override;
    const core::rect<s32>& getViewPort() const override;

    // Drawing: the primitives only count or do nothing; the conveniences are
    // built on the primitives through the interface.
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                 u32 primCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType) override;
    void drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                 u32 triangleCount) override;
    void drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount,
                                 const u16* indexList, u32 triangleCount) override;
    void drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount,
                                 const u16* indexList, u32 triangleCount) override;
    void drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                u32 triangleCount) override;
    void drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount,
                                const u16* indexList, u32 triangleCount) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) override;
    void draw3DBox(const core::aabbox3d<f32>& box, SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
                     SColor color = SColor(255, 255, 255, 255),
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices,
                     s32 kerningWidth = 0, const core::rect<s32>* clipRect = 0,
                     SColor color = SColor(255, 255, 255, 255),
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
                     const SColor* colors = 0, bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                     const core::rect<s32>& sourceRect, const core::matrix4& matrix,
                     const core::rect<s32>* clipRect = 0, const SColor* colors = 0,
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DRectangle(SColor color, const core::rect<s32>& pos,
                         const core::rect<s32>* clip = 0) override;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                         SColor colorLeftDown, SColor colorRightDown,
                         const core::rect<s32>* clip = 0) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DPolygon(core::position2d<s32> center, f32 radius,
                       SColor color = SColor(100, 255, 255, 255), s32 vertexCount = 10) override;
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
                           SColor rightUpEdge = SColor(255, 0, 0, 0),
                           SColor leftDownEdge = SColor(255, 0, 0, 0),
                           SColor rightDownEdge = SColor(255, 0, 0, 0)) override;
    // The defaults are the values the constructor starts with: SColor(0, 255, 255, 255) is the
    // same colour as 0x00FFFFFF, with fog from 50 to 100 and density 0.01. Calling this without
    // arguments therefore puts the fog back to its first state.
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false,
                bool rangeFog = false) override;

    ECOLOR_FORMAT getColorFormat() const override;
    const core::dimension2d<s32>& getScreenSize() const override;
    // The screen size in this class, not that of a texture passed to setRenderTarget; a derived
    // driver that draws to textures has to answer for itself.
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    s32 getFPS() const override;
    // Mode 0 gives the counter's current figure, 1 the average and any other value the total, so 2
    // and 7 answer alike. The figures come from FPSCounter, so primitives drawn since beginScene
    // show only after endScene.
    u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
    u32 getDrawCallCount() const override;
    u32 getDrawCall2DCount() const override;
    u32 getTextureBindingCount() const override;

    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    u32 getMaximalDynamicLightAmount() const override;
    u32 getDynamicLightCount() const override;
    // Null when the index is past the end. Otherwise the pointer leads into the Lights array, so
    // adding a light or clearing the list may leave it dangling; it should be used at once.
    const SLight* getDynamicLight(u32 index) const override;

    const wchar_t* getName() const override;

    // Images (CNullDriverImages.cpp).
    void addExternalImageLoader(IImageLoader* loader) override;
    void addExternalImageWriter(IImageWriter* writer) override;
    IImage* createImageFromFile(const c8* filename) override;
    IImage* createImageFromFile(io::IReadFile* file) override;
    bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
    IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                bool ownForeignMemory = false,
                                bool deleteMemoryWhenDropped = true) override;
    IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
    IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
    IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                        const core::dimension2d<s32>& size) override;
    IImage* createScreenShot() override;

    u32 getMaximalPrimitiveCount() const override;
    void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) override;
    bool getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const override;

    // An override must still bring ScreenSize up to date, best by calling this version, since the
    // size getters and the next resize rely on it.
    void OnResize(const core::dimension2d<s32>& size) override;

    // Material renderer table.
    s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) override;
    IMaterialRenderer* getMaterialRenderer(u32 index) override;
    u32 getMaterialRendererCount() const override;
    // The text belongs to the table entry: it lasts until the entry is renamed or the table is
    // cleared or grows. An index past the table gives null, while an entry without a name gives an
    // empty string.
    const c8* getMaterialRendererName(u32 index) const override;
    // Only entries past the built-in types can be renamed; other indices, negative ones included,
    // are ignored without a message. A null name is stored as an empty one.
    void setMaterialRendererName(s32 index, const c8* name) override;

    // Material attributes (CNullDriverMaterialAttributes.cpp).
    io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
    void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

    const SExposedVideoData& getExposedVideoData() override;
    E_DRIVER_TYPE getDriverType() const override;
    // Null tells callers that no shader programs can be used here, although the class implements
    // that interface for derived drivers; callers must test the result.
    IGPUProgrammingServices* getGPUProgrammingServices() override;
    scene::IMeshManipulator* getMeshManipulator() override;
    void clearZBuffer() override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    core::stringc getVendorInfo() override;
    void setAmbientLight(const SColorf& color) override;
    void setAllowZWriteOnTransparent(bool flag) override;
    void setMaxTextureSize(const core::dimension2d<s32>& size) override;
    const core::dimension2d<s32>& getMaxTextureSize() const override;

    // Orientation (CNullDriverOrientation.cpp).
    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override;
    E_ORTHO_ORIENTATION getOrthoOrientation() const override;
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override;
    E_ORTHO_ORIENTATION getOrientation3D() const override;
    void Orientation3DProjectionTransform(f32* M, s32 orientation) override;
    void Orientation3DViewTransform(f32* M, s32 orientation) override;
    void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
    void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;

    void setScissor(const core::rect<s32>& r) override;
    void resetScissor() override;
    void setColorMask(bool r, bool g, bool b, bool a) override;
    const SColorf& getAmbientLight() const override;

    //! One hardware-buffer link per mesh buffer kept in hardware. The link
    //! holds a reference on its mesh buffer; the derived driver derives its
    //! own link from this record.
    struct SHWBufferLink
    {
        explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
        // Virtual because a derived driver's links are kept as pointers to this type; deleting one
        // through such a pointer needs it to reach the derived destructor.
        virtual ~SHWBufferLink();

        // The same pointer is the link's key in HWBufferMap. The reference held here keeps the
        // mesh buffer alive while the link exists, so its address cannot pass to another mesh
        // buffer and match a stale link.
        const scene::IMeshBuffer* MeshBuffer;
        //! The mesh buffer's change ids as last uploaded.
        u32 ChangedID_Vertex;
        u32 ChangedID_Index;
        //! Frames since the link was last drawn.
        u32 LastUsed;
        scene::E_HARDWARE_MAPPING Mapped_Vertex;
        scene::E_HARDWARE_MAPPING Mapped_Index;

    private:
        // Links cannot be copied: a copy would share one reference, and the two destructors would
        // drop it twice.
        SHWBufferLink(const SHWBufferLink&);
        SHWBufferLink& operator=(const SHWBufferLink&);
    };

    // These hooks take and return the base link type, so a derived driver that makes its own kind
    // in createHardwareBuffer has to cast back to it in updateHardwareBuffer, drawHardwareBuffer
    // and deleteHardwareBuffer to reach its own fields.
    virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
    virtual bool updateHardwareBuffer(SHWBufferLink* hwBuffer);
    virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb);
    virtual void drawHardwareBuffer(SHWBufferLink* hwBuffer);
    virtual void updateAllHardwareBuffers();
    virtual void deleteHardwareBuffer(SHWBufferLink* hwBuffer);
    virtual bool isHardwareBufferRecommend(const scene::IMeshBuffer* mb);

    // Shader materials: this driver offers none; each request logs and gives -1.
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName,
                                   E_PIXEL_SHADER_TYPE psCompileTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    // Either file name may be null for a program that is not wanted. A named file that cannot be
    // opened gives -1 and no material is made; otherwise the open files go to the overload below
    // and are dropped afterwards.
    s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFile,
                                            const c8* vertexShaderEntryPointName,
                                            E_VERTEX_SHADER_TYPE vsCompileTarget,
                                            const c8* pixelShaderProgramFile,
                                            const c8* pixelShaderEntryPointName,
                                            E_PIXEL_SHADER_TYPE psCompileTarget,
                                            IShaderConstantSetCallBack* callback,
                                            E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                            const c8* vertexShaderEntryPointName,
                                            E_VERTEX_SHADER_TYPE vsCompileTarget,
                                            io::IReadFile* pixelShaderProgram,
                                            const c8* pixelShaderEntryPointName,
                                            E_PIXEL_SHADER_TYPE psCompileTarget,
                                            IShaderConstantSetCallBack* callback,
                                            E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    // When called from the forms that read files, the texts live only until this returns, so an
    // override must copy what it needs later. Either text may be null, for a missing or empty
    // file.
    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                          s32 userData) override;
    s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                   io::IReadFile* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                   const c8* pixelShaderProgramFileName,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;

    //! Makes a driver texture from an image; the derived driver makes real ones.
    virtual ITexture* createDeviceDependentTexture(IImage* surface, const c8* name);
    //! The texture of an image a loader has just made, which nothing else
    //! holds: the null driver's keeps that image rather than a copy of it (a
    //! copy would take the memory and the time of a second picture).
    virtual ITexture* createTextureOfLoadedImage(IImage* image, const c8* name);
    //! A native ("BTEX") texture or one made from an image of the file; null
    //! when neither comes out. The name defaults to the file's.
    ITexture* loadTextureFromFile(io::IReadFile* file, const c8* hashName, bool flag);
    //! Drops every cached texture and empties the cache.
    void deleteAllTextures();
    //! Grabs the texture and puts it in the cache, in its place by name.
    void addTexture(ITexture* texture);
    virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name,
                                                                 bool flag);

    //! addMaterialRenderer without a name, then drops the caller's reference.
    s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
    //! Drops every renderer and empties the table.
    void deleteMaterialRenders();

    //! True when count is within getMaximalPrimitiveCount(); logs an error otherwise.
    bool checkPrimitiveCount(u32 primitiveCount) const;
    void printVersion();

    //! Cuts a textured, coloured rectangle to a clip rectangle. colors (four,
    //! upper-left, lower-left, lower-right, upper-right) may be null. False
    //! when the destination lies wholly outside; nothing is changed then.
    static bool clip(core::rect<s32>& dest, core::rect<f32>& texCoords, const core::rect<s32>& clipRect,
                     SColor* colors);

protected:
    //! The texture cache's search key: a texture made from a name alone.
    struct SDummyTexture : public ITexture
    {
        // A null name becomes an empty string, so the base class is given a real string in either
        // case. The name is the part that counts, since the cache order compares nothing else.
        SDummyTexture(const c8* name) : ITexture(name ? name : ""), size(0, 0) {}

        // There are no pixels behind this object: lock gives null and the sizes and pitch are
        // zero, so it must serve only for comparison and not be handed out as a texture.
        void* lock(bool) override { return 0; }
        void unlock() override {}
        const core::dimension2d<s32>& getOriginalSize() const override { return size; }
        const core::dimension2d<s32>& getSize() const override { return size; }
        E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
        ECOLOR_FORMAT getColorFormat() const override { return ECF_A1R5G5B5; }
        u32 getPitch() const override { return 0; }
        void regenerateMipMapLevels() override {}

        core::dimension2d<s32> size;
    };

    //! One cache entry, ordered by its texture's name.
    struct SSurface
    {
        // Must not be null in an entry, as the comparison reads its name without a test. The cache
        // holds a reference on each texture, taken by addTexture.
        ITexture* Surface;

        // Two entries with equal names count as the same for a search, since neither is less. An
        // SDummyTexture named a.tga therefore matches the cached texture of that name, whatever
        // its size or format.
        bool operator<(const SSurface& other) const { return Surface->getName() < other.Surface->getName(); }
    };

    // Kept in order of name, which a search by name relies on: changing the name of a cached
    // texture without restoring the order could hide it from the search. Positions do not last:
    // with a and c at 0 and 1, adding b moves c to 2.
    core::array<SSurface> Textures;

    struct SMaterialRenderer
    {
        core::stringc Name;
        // Holds one reference, taken by addMaterialRenderer and dropped by deleteMaterialRenders;
        // plain copies of the struct do not add to the count.
        IMaterialRenderer* Renderer;
    };

    // The constructor adds BMP, TGA and DDS in that order. The destructor drops each entry once,
    // so each must come with a reference for the list.
    core::array<IImageLoader*> SurfaceLoader;
    core::array<IImageWriter*> SurfaceWriter;
    core::array<SLight> Lights;
    // The index is what a material uses as its type, so entries must not be moved or removed
    // singly: taking out entry 3 would make type 4 use the renderer of type 5.
    core::array<SMaterialRenderer> MaterialRenderers;
    // Looked up by the mesh buffer's address. The values are pointers, so a derived driver can
    // store its own, larger link type.
    core::map<const scene::IMeshBuffer*, SHWBufferLink*> HWBufferMap;

    io::IFileSystem* FileSystem;
    scene::IMeshManipulator* MeshManipulator;

    core::rect<s32> ViewPort;
    core::dimension2d<s32> ScreenSize;
    core::matrix4 TransformationMatrix;

    CFPSCounter FPSCounter;
    // These four count the frame in progress. The public getters read FPSCounter instead, which
    // gets its figures from here, so a draw method that does not raise these counters is missing
    // from the statistics.
    u32 PrimitivesDrawn;
    u32 DrawCalls;
    u32 DrawCalls2D;
    u32 TextureBindings;

    u32 TextureCreationFlags;

    f32 FogStart;
    f32 FogEnd;
    f32 FogDensity;
    SColor FogColor;
    bool LinearFog;
    bool PixelFog;
    bool RangeFog;

    bool AllowZWriteOnTransparent;

    SExposedVideoData ExposedData;

    // Indexed by E_VIDEO_DRIVER_FEATURE, with all entries true at first. queryFeature in this
    // class answers false without reading it; a derived driver can combine it with what its device
    // offers.
    bool FeatureEnabled[EVDF_COUNT];

    core::dimension2d<s32> MaxTextureSize;
    SColorf AmbientLight;
};

//! A null driver with one default renderer per built-in material type.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

} // namespace video
} // namespace irr

#endif
