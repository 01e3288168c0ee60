#ifndef VELMORA_TEST_C_RECORDING_VIDEO_DRIVER_H
#define VELMORA_TEST_C_RECORDING_VIDEO_DRIVER_H

// A null driver that records what it is asked to do, for tests of code that
// draws through IVideoDriver without GL. It keeps transforms per state, the
// view port, both orientations and every material set; records draw calls
// (with the material, world and texture transforms and the render target in
// force), copies of the indexed triangle lists drawn, dynamic lights, and
// the textures added, removed and rendered into; its material renderers
// answer isTransparent as the test says, and its render-target size can be
// set apart from the screen size.

#include "CNullDriver.h"
#include "IMaterialRenderer.h"
#include "S3DVertex.h"
#include "irrMemHint.h"

#include <string>
#include <vector>

namespace irr
{
namespace video
{

//! A texture with a name and a size and no pixels.
class CTestTexture : public ITexture
{
public:
    CTestTexture(const c8* name, const core::dimension2d<s32>& size) : ITexture(name), Size(size) {}

    void* lock(bool = false) override { return 0; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override { return (u32)Size.Width * 4; }
    void regenerateMipMapLevels() override {}

    core::dimension2d<s32> Size;
};

//! A renderer whose transparency a test chooses; counts its calls.
class CRecordingMaterialRenderer : public IMaterialRenderer
{
public:
    explicit CRecordingMaterialRenderer(bool transparent)
        : Transparent(transparent), SetCount(0), UnsetCount(0), RenderCount(0)
    {
    }

    void OnSetMaterial(const SMaterial&, const SMaterial&, bool, IMaterialRendererServices*) override
    {
        ++SetCount;
    }
    bool OnRender(IMaterialRendererServices*, E_VERTEX_TYPE) override
    {
        ++RenderCount;
        return true;
    }
    void OnUnsetMaterial() override { ++UnsetCount; }
    bool isTransparent() const override { return Transparent; }

    bool Transparent;
    u32 SetCount;
    u32 UnsetCount;
    u32 RenderCount;
};

class CRecordingVideoDriver : public CNullDriver
{
public:
    //! What a recorded call was.
    enum ECallKind
    {
        ECK_VERTEX_PRIMITIVE_LIST,
        ECK_LINE_3D,
        ECK_LINE_2D,
        ECK_IMAGE_2D,         // position form with a source rectangle
        ECK_IMAGE_2D_RECT,    // rectangle forms (with or without a matrix)
        ECK_RECTANGLE_2D,     // the four-colour rectangle
        ECK_MESH_BUFFER
    };

    struct SCall
    {
        SCall()
            : Kind(ECK_VERTEX_PRIMITIVE_LIST), Vertices(0), VertexCount(0), Indices(0),
              PrimitiveCount(0), VertexType(EVT_STANDARD), PrimitiveType(scene::EPT_TRIANGLES),
              IndexType(EIT_16BIT), Texture(0), HasClip(false), UseAlpha(false), HasMatrix(false),
              MeshBuffer(0), RenderTarget(0)
        {
        }

        ECallKind Kind;
        // Vertex lists.
        const void* Vertices;
        u32 VertexCount;
        const void* Indices;
        u32 PrimitiveCount;
        E_VERTEX_TYPE VertexType;
        scene::E_PRIMITIVE_TYPE PrimitiveType;
        E_INDEX_TYPE IndexType;
        // 3D lines.
        core::vector3df Start3D;
        core::vector3df End3D;
        // 2D lines (start, end) and the image position (Start2D).
        core::position2d<s32> Start2D;
        core::position2d<s32> End2D;
        // 2D images and rectangles.
        const ITexture* Texture;
        core::rect<s32> DestRect;
        core::rect<s32> SourceRect;
        bool HasClip;
        core::rect<s32> Clip;
        //! One colour for lines and position-form images; four corners
        //! (upper-left, lower-left, lower-right, upper-right) otherwise.
        SColor Colors[4];
        bool UseAlpha;
        bool HasMatrix;
        const scene::IMeshBuffer* MeshBuffer;
        // State in force at the call.
        SMaterial Material;
        core::matrix4 World;
        core::matrix4 Texture0;
        //! The texture being rendered into; null for the screen.
        const ITexture* RenderTarget;
    };

    //! An indexed triangle list of standard vertices as it was at the call
    //! (callers may reuse their arrays); it is also recorded as the vertex
    //! primitive list the base driver makes of it.
    struct STriangleList
    {
        std::vector<S3DVertex> v;
        std::vector<u16> indices;
        u32 triangles;
        SMaterial material;
        core::matrix4 world;
        core::matrix4 texture0;
        const ITexture* renderTarget;
    };

    //! What a texture call was.
    enum ETextureCallKind
    {
        ETC_ADD,               // either addTexture form
        ETC_ADD_RENDER_TARGET,
        ETC_REMOVE,
        ETC_SET_RENDER_TARGET  // Texture null: back to the screen
    };

    struct STextureCall
    {
        ETextureCallKind Kind;
        const ITexture* Texture; //!< what was added (null when it failed), removed or set
        std::string Name;        //!< the name asked for, or the texture's own for remove and set
        core::dimension2d<s32> Size;
        bool ClearBackBuffer;
        bool ClearZBuffer;
        SColor Color;
    };

    //! One renderer per built-in type; the transparent ones are those of the
    //! GL driver's table (13, 14, 16, 17, 25) unless a test changes them.
    explicit CRecordingVideoDriver(const core::dimension2d<s32>& screenSize = core::dimension2d<s32>(480, 320),
                                   io::IFileSystem* fs = 0)
        : CNullDriver(fs, screenSize), RenderTarget(0), RenderTargetSize(screenSize), Ortho(EOO_0),
          Orient3D(EOO_0), MaxPrimitives(0xFFFFFFFF)
    {
        for (u32 i = 0; sBuiltInMaterialTypeNames[i]; ++i)
        {
            const bool transparent = i == EMT_TRANSPARENT_ADD_COLOR || i == EMT_TRANSPARENT_ALPHA_CHANNEL ||
                                     i == EMT_TRANSPARENT_VERTEX_ALPHA ||
                                     i == EMT_TRANSPARENT_REFLECTION_2_LAYER ||
                                     i == EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
            addAndDropMaterialRenderer(new (MEMHINT_NONE) CRecordingMaterialRenderer(transparent));
        }
        for (u32 i = 0; i < ETS_COUNT; ++i)
            Transforms[i] = core::IdentityMatrix;
    }

    // Test controls -----------------------------------------------------------

    void setRendererTransparent(u32 materialType, bool transparent)
    {
        if (CRecordingMaterialRenderer* r = recordingRenderer(materialType))
            r->Transparent = transparent;
    }

    //! The renderer at that index when it is one of ours, else null.
    CRecordingMaterialRenderer* recordingRenderer(u32 materialType)
    {
        return dynamic_cast<CRecordingMaterialRenderer*>(getMaterialRenderer(materialType));
    }

    void setRenderTargetSize(const core::dimension2d<s32>& size) { RenderTargetSize = size; }
    void setMaximalPrimitiveCount(u32 count) { MaxPrimitives = count; }

    //! Forgets the recorded calls, materials, transforms, lights, triangle
    //! lists and texture calls.
    void clearRecords()
    {
        Calls.clear();
        Materials.clear();
        TransformCalls.clear();
        LightsAdded.clear();
        TriangleLists.clear();
        TextureCalls.clear();
    }

    //! The calls of one kind, in order.
    std::vector<SCall> callsOf(ECallKind kind) const { return ofKind(Calls, kind); }

    // Overrides that record ----------------------------------------------------

    // The conveniences of the base stay visible beside the recorded forms.
    using CNullDriver::addTexture;
    using CNullDriver::draw2DImage;
    using CNullDriver::draw2DRectangle;
    using CNullDriver::drawIndexedTriangleList;

    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         ECOLOR_FORMAT format = ECF_A8R8G8B8) override
    {
        ITexture* t = CNullDriver::addTexture(size, name, format);
        recordTexture(ETC_ADD, t, name, size);
        return t;
    }

    ITexture* addTexture(const c8* name, IImage* image) override
    {
        ITexture* t = CNullDriver::addTexture(name, image);
        recordTexture(ETC_ADD, t, name, t ? t->getSize() : core::dimension2d<s32>(0, 0));
        return t;
    }

    //! A texture without pixels of that size, kept in the texture cache.
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
                                     ECOLOR_FORMAT = ECF_A8R8G8B8) override
    {
        CTestTexture* t = new (MEMHINT_NONE) CTestTexture(name ? name : "rt", size);
        CNullDriver::addTexture(t);
        t->drop();
        recordTexture(ETC_ADD_RENDER_TARGET, t, name, size);
        return t;
    }

    void removeTexture(ITexture* texture) override
    {
        recordTexture(ETC_REMOVE, texture, texture ? texture->getName().c_str() : 0,
                      texture ? texture->getSize() : core::dimension2d<s32>(0, 0));
        CNullDriver::removeTexture(texture);
    }

    //! Always succeeds; the draws that follow record the target.
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override
    {
        STextureCall& c = recordTexture(ETC_SET_RENDER_TARGET, texture, texture ? texture->getName().c_str() : 0,
                                        texture ? texture->getSize() : core::dimension2d<s32>(0, 0));
        c.ClearBackBuffer = clearBackBuffer;
        c.ClearZBuffer = clearZBuffer;
        c.Color = color;
        RenderTarget = texture;
        return true;
    }

    //! The texture calls of one kind, in order.
    std::vector<STextureCall> textureCallsOf(ETextureCallKind kind) const { return ofKind(TextureCalls, kind); }

    void drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                 u32 triangleCount) override
    {
        STriangleList t;
        if (vertices)
            t.v.assign(vertices, vertices + vertexCount);
        if (indexList)
            t.indices.assign(indexList, indexList + 3 * triangleCount);
        t.triangles = triangleCount;
        t.material = Material;
        t.world = Transforms[ETS_WORLD];
        t.texture0 = Transforms[ETS_TEXTURE_0];
        t.renderTarget = RenderTarget;
        TriangleLists.push_back(t);
        CNullDriver::drawIndexedTriangleList(vertices, vertexCount, indexList, triangleCount);
    }

    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
    {
        if ((u32)state < ETS_COUNT)
            Transforms[state] = mat;
        TransformCalls.push_back(STransformCall{state, mat});
    }

    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override
    {
        return (u32)state < ETS_COUNT ? Transforms[state] : CNullDriver::getTransform(state);
    }

    void setMaterial(const SMaterial& material) override
    {
        Material = material;
        Materials.push_back(material);
    }

    void setViewPort(const core::rect<s32>& area) override { ViewPort = area; }

    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return RenderTargetSize; }
    u32 getMaximalPrimitiveCount() const override { return MaxPrimitives; }

    void setOrthoOrientation(E_ORTHO_ORIENTATION o) override { Ortho = o; }
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return Ortho; }
    void setOrientation3D(E_ORTHO_ORIENTATION o) override { Orient3D = o; }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return Orient3D; }

    void addDynamicLight(const SLight& light) override
    {
        LightsAdded.push_back(light);
        CNullDriver::addDynamicLight(light);
    }

    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                 u32 primCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType) override
    {
        SCall c = newCall(ECK_VERTEX_PRIMITIVE_LIST);
        c.Vertices = vertices;
        c.VertexCount = vertexCount;
        c.Indices = indexList;
        c.PrimitiveCount = primCount;
        c.VertexType = vType;
        c.PrimitiveType = pType;
        c.IndexType = iType;
        Calls.push_back(c);
        CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primCount, vType, pType, iType);
    }

    void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override
    {
        SCall c = newCall(ECK_LINE_3D);
        c.Start3D = start;
        c.End3D = end;
        c.Colors[0] = color;
        Calls.push_back(c);
    }

    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color) override
    {
        SCall c = newCall(ECK_LINE_2D);
        c.Start2D = start;
        c.End2D = end;
        c.Colors[0] = color;
        Calls.push_back(c);
    }

    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                     bool useAlpha) override
    {
        SCall c = newCall(ECK_IMAGE_2D);
        c.Texture = texture;
        c.Start2D = destPos;
        c.SourceRect = sourceRect;
        setClip(c, clipRect);
        c.Colors[0] = color;
        c.UseAlpha = useAlpha;
        Calls.push_back(c);
    }

    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                     const SColor* colors, bool useAlpha) override
    {
        recordImageRect(texture, destRect, sourceRect, clipRect, colors, useAlpha, false);
    }

    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                     const core::rect<s32>& sourceRect, const core::matrix4&,
                     const core::rect<s32>* clipRect, const SColor* colors, bool useAlpha) override
    {
        recordImageRect(texture, destRect, sourceRect, clipRect, colors, useAlpha, true);
    }

    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                         SColor colorLeftDown, SColor colorRightDown,
                         const core::rect<s32>* clip) override
    {
        SCall c = newCall(ECK_RECTANGLE_2D);
        c.DestRect = pos;
        setClip(c, clip);
        c.Colors[0] = colorLeftUp;
        c.Colors[1] = colorLeftDown;
        c.Colors[2] = colorRightDown;
        c.Colors[3] = colorRightUp;
        Calls.push_back(c);
    }

    void drawMeshBuffer(const scene::IMeshBuffer* mb) override
    {
        SCall c = newCall(ECK_MESH_BUFFER);
        c.MeshBuffer = mb;
        Calls.push_back(c);
    }

    // What was recorded ----------------------------------------------------------

    struct STransformCall
    {
        E_TRANSFORMATION_STATE State;
        core::matrix4 Matrix;
    };

    std::vector<SCall> Calls;
    std::vector<SMaterial> Materials;
    std::vector<STransformCall> TransformCalls;
    std::vector<SLight> LightsAdded;
    std::vector<STriangleList> TriangleLists;
    std::vector<STextureCall> TextureCalls;
    SMaterial Material;
    core::matrix4 Transforms[ETS_COUNT];
    //! Set by setRenderTarget; null for the screen.
    const ITexture* RenderTarget;

private:
    template <typename Record, typename Kind>
    static std::vector<Record> ofKind(const std::vector<Record>& all, Kind kind)
    {
        std::vector<Record> out;
        for (const Record& r : all)
            if (r.Kind == kind)
                out.push_back(r);
        return out;
    }

    SCall newCall(ECallKind kind) const
    {
        SCall c;
        c.Kind = kind;
        c.Material = Material;
        c.World = Transforms[ETS_WORLD];
        c.Texture0 = Transforms[ETS_TEXTURE_0];
        c.RenderTarget = RenderTarget;
        return c;
    }

    STextureCall& recordTexture(ETextureCallKind kind, const ITexture* texture, const c8* name,
                                const core::dimension2d<s32>& size)
    {
        STextureCall c;
        c.Kind = kind;
        c.Texture = texture;
        c.Name = name ? name : "";
        c.Size = size;
        c.ClearBackBuffer = false;
        c.ClearZBuffer = false;
        TextureCalls.push_back(c);
        return TextureCalls.back();
    }

    static void setClip(SCall& c, const core::rect<s32>* clip)
    {
        c.HasClip = clip != 0;
        if (clip)
            c.Clip = *clip;
    }

    void recordImageRect(const ITexture* texture, const core::rect<s32>& destRect,
                         const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                         const SColor* colors, bool useAlpha, bool hasMatrix)
    {
        SCall c = newCall(ECK_IMAGE_2D_RECT);
        c.Texture = texture;
        c.DestRect = destRect;
        c.SourceRect = sourceRect;
        setClip(c, clipRect);
        for (u32 i = 0; i < 4; ++i)
            c.Colors[i] = colors ? colors[i] : SColor(0xFFFFFFFF);
        c.UseAlpha = useAlpha;
        c.HasMatrix = hasMatrix;
        Calls.push_back(c);
    }

    core::dimension2d<s32> RenderTargetSize;
    E_ORTHO_ORIENTATION Ortho;
    E_ORTHO_ORIENTATION Orient3D;
    u32 MaxPrimitives;
};

} // namespace video
} // namespace irr

#endif
