#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "CColladaDatabase.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaSkinnedMesh.h"
#include "LogRecorder.h"
#include "SceneFileFixture.h"
#include "SkinFile.h"

// The merged block of a modular skin over fake modules whose data and
// skinning are known exactly.

using namespace irr;
using scene::CColladaModularSkinnedMesh;
typedef video::S3DVertexComponentArrays Arrays;
typedef core::vector3df V;

namespace
{

//! What a fake module has besides positions.
struct ModuleShape
{
    u32 vertices = 0;
    bool normals = false;
    bool texCoord0 = true;
    bool texCoord1 = false;
    bool color0 = false;
    //! Position, normal and first texture coordinates in one block of 32
    //! bytes a vertex instead of arrays of their own.
    bool interleaved = false;
    //! The indices of each of its mesh buffers.
    std::vector<std::vector<u16>> buffers;
};

//! A skinned mesh whose first buffer shows texture coordinates
//! (tag x 1000 + k, 0.5) and (tag, k), colours (tag, k, 7, 255) for vertex
//! k, and whose skinning writes position (tag, k, 0) and normal (0, 0, tag)
//! where its render arrays point. Its source arrays are separate, or
//! interleaved 32 bytes a vertex.
class FakeModule : public scene::IColladaSkinnedMesh
{
public:
    FakeModule(const collada::CColladaDatabase& db, float tag, const ModuleShape& s)
        : IColladaSkinnedMesh(db), Tag(tag), Indices(s.buffers)
    {
        const u32 n = s.vertices;
        Positions.assign(3 * n, 0.f);
        Normals.assign(3 * n, 0.f);
        for (u32 k = 0; k < n; ++k)
        {
            TexCoords0.insert(TexCoords0.end(), {tag * 1000 + k, 0.5f});
            TexCoords1.insert(TexCoords1.end(), {tag, float(k)});
            Colors.insert(Colors.end(), {u8(tag), u8(k), 7, 255});
            Normals[3 * k + 2] = 1;
        }
        scene::setDefaultComponentArrays(Source);
        Source.Position.Data = Positions.data();
        Source.Normal.Data = s.normals ? Normals.data() : 0;
        Source.TexCoord0.Data = s.texCoord0 ? TexCoords0.data() : 0;
        if (s.interleaved)
        {
            for (u32 k = 0; k < n; ++k)
                Block.insert(Block.end(), {0, 0, 0, 0, 0, 1, TexCoords0[2 * k], TexCoords0[2 * k + 1]});
            Source.Position.Data = Block.data();
            Source.Normal.Data = s.normals ? Block.data() + 3 : 0;
            Source.TexCoord0.Data = s.texCoord0 ? Block.data() + 6 : 0;
            Source.Position.Stride = Source.Normal.Stride = Source.TexCoord0.Stride = 32;
        }
        Source.TexCoord1.Data = s.texCoord1 ? TexCoords1.data() : 0;
        Source.Color0.Data = s.color0 ? Colors.data() : 0;
        // Render arrays as an external skin has them: no positions.
        RenderArrays = Source;
        RenderArrays.Position.Data = RenderArrays.Normal.Data = 0;
        SkinBufferArrays.Position.Data = SkinBufferArrays.Normal.Data = 0;
        Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        Material.Shininess = tag;
        for (auto& indices : Indices)
            Buffers.push_back(new scene::CColladaMeshBufferRef(Material, Source, n, indices.data(),
                                                               u32(indices.size()), MyBox));
        MaterialBindings.set_used(Indices.size());
        for (u32 i = 0; i < MaterialBindings.size(); ++i)
            MaterialBindings[i] = reinterpret_cast<const collada::SMaterial*>(&Binding[i % 2]);
        MyBox = core::aabbox3df(tag, tag, tag, tag + 1, tag + 1, tag + 1);
    }
    ~FakeModule() override
    {
        for (auto* b : Buffers)
            b->drop();
    }

    scene::E_COLLADA_MESH_TYPE getType() const override { return scene::ECMT_SKINNED; }
    u32 getMeshBufferCount() const override { return u32(Buffers.size()); }
    scene::IMeshBuffer* getMeshBuffer(u32 i) const override { return Buffers[i]; }
    const core::aabbox3df& getBoundingBox() const override { return MyBox; }
    void OnAnimate(u32 t) override { Animated.push_back(t); }
    void setIsSkinningEnabled(bool on) override
    {
        ++SkinningSwitches;
        IColladaSkinnedMesh::setIsSkinningEnabled(on);
    }
    void skin() override
    {
        ++Skinned;
        SkinnedInto = RenderArrays.Position.Data;
        u8* p = static_cast<u8*>(RenderArrays.Position.Data);
        u8* q = static_cast<u8*>(RenderArrays.Normal.Data);
        const u32 n = Buffers.empty() ? 0 : Buffers[0]->getVertexCount();
        for (u32 k = 0; p && k < n; ++k)
        {
            const float pos[3] = {Tag, float(k), 0};
            std::memcpy(p + size_t(k) * RenderArrays.Position.Stride, pos, sizeof(pos));
            const float nor[3] = {0, 0, Tag};
            if (q)
                std::memcpy(q + size_t(k) * RenderArrays.Normal.Stride, nor, sizeof(nor));
        }
    }

    float Tag;
    std::vector<std::vector<u16>> Indices;
    std::vector<float> Positions, Normals, TexCoords0, TexCoords1, Block;
    std::vector<u8> Colors;
    Arrays Source;
    video::SMaterial Material;
    core::aabbox3df MyBox;
    std::vector<scene::IMeshBuffer*> Buffers;
    int Binding[2] = {0, 0};
    std::vector<u32> Animated;
    int Skinned = 0;
    int SkinningSwitches = 0;
    const void* SkinnedInto = nullptr;
};

ModuleShape shape(u32 vertices, std::vector<std::vector<u16>> buffers = {{0, 1, 2}})
{
    ModuleShape s;
    s.vertices = vertices;
    s.buffers = buffers;
    return s;
}

class ModularSkin : public ::testing::Test
{
protected:
    //! A module owned by the test (one reference).
    FakeModule* module(float tag, const ModuleShape& s)
    {
        Modules.emplace_back(new FakeModule(Db, tag, s), [](FakeModule* m) { m->drop(); });
        return Modules.back().get();
    }
    CColladaModularSkinnedMesh* mesh(std::vector<scene::IColladaSkinnedMesh*> modules, s32 bufferSize, bool external)
    {
        Mesh.reset(new CColladaModularSkinnedMesh(Db, s32(modules.size()), modules.data(), bufferSize, external),
                   [](CColladaModularSkinnedMesh* m) { m->drop(); });
        return Mesh.get();
    }
    static const Arrays& shown(const CColladaModularSkinnedMesh* m)
    {
        return *static_cast<const Arrays*>(m->getMeshBuffer(0)->getVertices());
    }
    static const float* floatsAt(const void* data, u32 stride, u32 k)
    {
        return reinterpret_cast<const float*>(static_cast<const u8*>(data) + size_t(stride) * k);
    }
    static std::vector<u16> indicesOf(const CColladaModularSkinnedMesh* m)
    {
        const scene::IMeshBuffer* b = m->getMeshBuffer(0);
        return std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount());
    }

    collada::CColladaDatabase Db{static_cast<collada::CResFile*>(nullptr), &collada::CColladaDatabase::DefaultFactory};
    velmora::testing::LogRecorder Log;
    std::vector<std::shared_ptr<FakeModule>> Modules;
    std::shared_ptr<CColladaModularSkinnedMesh> Mesh;
};

} // namespace

// The merged record holds only the components present, in their order;
// the indices follow the vertices at a 4-byte boundary, raised by the
// vertices of the modules before.
TEST_F(ModularSkin, MergedLayouts)
{
    struct Case
    {
        const char* name;
        ModuleShape a, b;
        bool external;
        u32 vertexSize;
        u32 positionOffset, normalOffset; // ~0: none
        u32 texCoord0Offset, texCoord1Offset, color0Offset;
        u32 needed;
    };
    ModuleShape a100 = shape(100, {{0, 1, 2, 99, 98, 97}});
    ModuleShape b50 = shape(50, {{0, 1, 2}, {49, 48, 47}});
    ModuleShape a100n = a100;
    a100n.normals = true;
    ModuleShape b50c = b50;
    b50c.color0 = true;
    ModuleShape a100i = a100, b50i = b50;
    a100i.interleaved = b50i.interleaved = true;
    a100i.normals = true;
    ModuleShape a3 = shape(3, {{0, 1, 2}});
    a3.texCoord0 = false;
    a3.color0 = true;
    const u32 none = ~0u;
    const Case cases[] = {
        {"external, texture coordinates", a100, b50, true, 8, none, none, 0, none, none, 1200 + 2 * 12},
        {"own buffer with normals", a100n, b50, false, 32, 0, 12, 24, none, none, 150 * 32 + 2 * 12},
        {"own buffer, no normals", a100, b50, false, 20, 0, none, 12, none, none, 150 * 20 + 2 * 12},
        {"normals ignored when external", a100n, b50c, true, 12, none, none, 0, none, 8, 150 * 12 + 2 * 12},
        {"colours only", a3, a3, true, 4, none, none, none, none, 0, 6 * 4 + 2 * 6},
        {"a module of no vertices", a3, shape(0, {{}}), false, 16, 0, none, none, none, 12, 3 * 16 + 2 * 3},
        // Sources 32 bytes a vertex: the coordinates are read at that stride.
        {"interleaved sources", a100i, b50i, false, 32, 0, 12, 24, none, none, 150 * 32 + 2 * 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Modules.clear();
        CColladaModularSkinnedMesh* m = mesh({module(1, c.a), module(2, c.b)}, -1, c.external);
        ASSERT_EQ(m->getMeshBufferCount(), 1u);
        EXPECT_EQ(m->getVertexSize(), c.vertexSize);
        EXPECT_EQ(m->getBufferCapacity(), c.needed);
        const u8* block = m->getBuffer();
        const Arrays& a = shown(m);
        auto at = [&](u32 off) { return off == none ? nullptr : static_cast<const void*>(block + off); };
        EXPECT_EQ(a.Position.Data, at(c.positionOffset));
        EXPECT_EQ(a.Normal.Data, at(c.normalOffset));
        EXPECT_EQ(a.TexCoord0.Data, at(c.texCoord0Offset));
        EXPECT_EQ(a.TexCoord1.Data, at(c.texCoord1Offset));
        EXPECT_EQ(a.Color0.Data, at(c.color0Offset));
        EXPECT_EQ(a.Color1.Data, nullptr);
        EXPECT_EQ(m->getSkinBufferArrays().Position.Data, at(c.positionOffset));
        EXPECT_EQ(m->getSkinBufferArrays().Normal.Data, at(c.normalOffset));
        if (!c.external)
        {
            EXPECT_EQ(a.Position.Stride, c.vertexSize);
        }
        if (a.Normal.Data)
        {
            EXPECT_EQ(a.Normal.Stride, c.vertexSize);
        }
        if (a.TexCoord0.Data)
        {
            EXPECT_EQ(a.TexCoord0.Stride, c.vertexSize);
        }
        const u32 vertices = c.a.vertices + c.b.vertices;
        EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), vertices);
        const u32 vertexBytes = (vertices * c.vertexSize + 3) & ~3u;
        EXPECT_EQ(m->getMeshBuffer(0)->getIndices(), reinterpret_cast<const u16*>(block + vertexBytes));
        // Vertex 20 of each module that has coordinates: (tag x 1000 + 20, 0.5).
        if (a.TexCoord0.Data && c.a.texCoord0 && c.a.vertices > 20)
        {
            EXPECT_FLOAT_EQ(floatsAt(a.TexCoord0.Data, c.vertexSize, 20)[0], 1020.f);
            EXPECT_FLOAT_EQ(floatsAt(a.TexCoord0.Data, c.vertexSize, 20)[1], 0.5f);
        }
        if (a.TexCoord0.Data && c.b.texCoord0 && c.b.vertices > 20)
        {
            EXPECT_FLOAT_EQ(floatsAt(a.TexCoord0.Data, c.vertexSize, c.a.vertices + 20)[0], 2020.f);
        }
    }
}

TEST_F(ModularSkin, IndicesAndColumnsFollowEachModule)
{
    ModuleShape a = shape(100, {{0, 1, 2, 99, 98, 97}});
    ModuleShape b = shape(50, {{0, 1, 2}, {49, 48, 47}});
    b.color0 = true;
    CColladaModularSkinnedMesh* m = mesh({module(1, a), nullptr, module(2, b)}, -1, true);
    EXPECT_EQ(indicesOf(m), (std::vector<u16>{0, 1, 2, 99, 98, 97, 100, 101, 102, 149, 148, 147}));
    const Arrays& s = shown(m);
    ASSERT_EQ(m->getVertexSize(), 12u);
    // Vertex 20 of the first module, vertex 20 of the second (merged 120).
    EXPECT_FLOAT_EQ(floatsAt(s.TexCoord0.Data, 12, 20)[0], 1020.f);
    EXPECT_FLOAT_EQ(floatsAt(s.TexCoord0.Data, 12, 120)[0], 2020.f);
    EXPECT_FLOAT_EQ(floatsAt(s.TexCoord0.Data, 12, 149)[1], 0.5f);
    const u8* c = static_cast<const u8*>(s.Color0.Data) + 12 * 120;
    EXPECT_EQ(std::vector<u8>(c, c + 4), (std::vector<u8>{2, 20, 7, 255}));
    // The first module's material and first binding.
    EXPECT_FLOAT_EQ(m->getMeshBuffer(0)->getMaterial().Shininess, 1.f);
    ASSERT_EQ(m->getMaterialBindings().size(), 1u);
    EXPECT_EQ(m->getMaterialBindings()[0], Modules[0]->getMaterialBindings()[0]);
    EXPECT_EQ(m->getBoundingBox(), core::aabbox3df(1, 1, 1, 3, 3, 3));
}

// A module that lacks a column has zeros in its part of it, not what the
// block held: here what the module before it in that slot wrote, in a fixed
// block.
TEST_F(ModularSkin, AColumnAModuleLacksIsZero)
{
    ModuleShape both = shape(4);
    both.texCoord1 = true;
    ModuleShape first = shape(4); // no second coordinates
    CColladaModularSkinnedMesh* m = mesh({module(1, both), module(2, both)}, 4096, true);
    const u8* block = m->getBuffer();
    ASSERT_EQ(m->setModule(0, module(3, first)), 0);
    EXPECT_EQ(m->getBuffer(), block);
    const Arrays& s = shown(m);
    ASSERT_EQ(m->getVertexSize(), 16u);
    ASSERT_NE(s.TexCoord1.Data, nullptr);
    for (u32 k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(floatsAt(s.TexCoord0.Data, 16, k)[0], 3000.f + k); // the new module's own
        EXPECT_FLOAT_EQ(floatsAt(s.TexCoord1.Data, 16, k)[0], 0.f);        // none
        EXPECT_FLOAT_EQ(floatsAt(s.TexCoord1.Data, 16, k)[1], 0.f);
        EXPECT_FLOAT_EQ(floatsAt(s.TexCoord1.Data, 16, 4 + k)[0], 2.f);
        EXPECT_FLOAT_EQ(floatsAt(s.TexCoord1.Data, 16, 4 + k)[1], float(k));
    }
}

// Policy 2 refuses what does not fit its block and changes nothing; policy 1
// sizes the block exactly every time; policy 0 only ever grows it.
TEST_F(ModularSkin, BufferPolicies)
{
    FakeModule* a = module(1, shape(100, {{}}));
    FakeModule* b = module(2, shape(50, {{}}));
    {
        CColladaModularSkinnedMesh* m = mesh({a, nullptr}, 1000, true);
        EXPECT_EQ(m->getBufferPolicy(), CColladaModularSkinnedMesh::EBP_FIXED);
        const u8* block = m->getBuffer();
        scene::IMeshBuffer* shownBuffer = m->getMeshBuffer(0);
        const u32 changes = shownBuffer->getChangedID_Vertex();
        Log.clear();
        EXPECT_EQ(m->setModule(1, b), 2);
        EXPECT_TRUE(Log.has("failed to allocate buffer of size 1200 (max set to 1000): CColladaModularSkinnedMesh",
                            ELL_ERROR));
        EXPECT_EQ(m->getBuffer(), block);
        EXPECT_EQ(m->getBufferCapacity(), 1000u);
        EXPECT_EQ(m->getMeshBuffer(0), shownBuffer);
        EXPECT_EQ(shownBuffer->getVertexCount(), 100u);
        EXPECT_EQ(shownBuffer->getChangedID_Vertex(), changes);
        EXPECT_FLOAT_EQ(floatsAt(shown(m).TexCoord0.Data, 8, 99)[0], 1099.f);

        // A larger block takes both modules at once; none shows nothing.
        EXPECT_EQ(m->realloc(2000), 0);
        EXPECT_EQ(m->getBufferCapacity(), 2000u);
        ASSERT_EQ(m->getMeshBufferCount(), 1u);
        EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 150u);
        EXPECT_EQ(shown(m).TexCoord0.Data, m->getBuffer());
        EXPECT_FLOAT_EQ(floatsAt(m->getBuffer(), 8, 149)[0], 2049.f);
        EXPECT_EQ(m->realloc(0), 0);
        EXPECT_EQ(m->getBuffer(), nullptr);
        EXPECT_EQ(m->getMeshBufferCount(), 0u);
    }
    struct Step
    {
        scene::IColladaSkinnedMesh* first;
        scene::IColladaSkinnedMesh* second;
        u32 exact, grown;
    } steps[] = {{a, nullptr, 800, 800}, {a, b, 1200, 1200}, {nullptr, b, 400, 1200}, {a, nullptr, 800, 1200}};
    for (s32 policy : {0, -1})
    {
        SCOPED_TRACE(policy);
        CColladaModularSkinnedMesh* m = mesh({nullptr, nullptr}, policy, true);
        scene::IMeshBuffer* first = nullptr;
        for (const Step& s : steps)
        {
            scene::IColladaSkinnedMesh* pair[2] = {s.first, s.second};
            EXPECT_EQ(m->setModules(pair, 2), 0);
            EXPECT_EQ(m->getBufferCapacity(), policy == 0 ? s.exact : s.grown);
            ASSERT_EQ(m->getMeshBufferCount(), 1u);
            // One mesh buffer, re-pointed.
            if (!first)
                first = m->getMeshBuffer(0);
            EXPECT_EQ(m->getMeshBuffer(0), first);
            EXPECT_EQ(shown(m).TexCoord0.Data, m->getBuffer());
        }
    }
}

TEST_F(ModularSkin, ModuleSlots)
{
    FakeModule* a = module(1, shape(100));
    FakeModule* b = module(2, shape(50));
    CColladaModularSkinnedMesh* m = mesh({a, b}, -1, true);
    EXPECT_EQ(a->getReferenceCount(), 2);
    scene::IMeshBuffer* buffer = m->getMeshBuffer(0);
    const u32 changes = buffer->getChangedID_Vertex();

    // The same module again: nothing happens.
    EXPECT_EQ(m->setModule(1, b), 0);
    EXPECT_EQ(buffer->getChangedID_Vertex(), changes);
    EXPECT_EQ(b->getReferenceCount(), 2);

    // Up: empty slots, no rebuild.
    EXPECT_EQ(m->setModuleCount(4, true), 0);
    EXPECT_EQ(m->getModuleCount(), 4u);
    EXPECT_EQ(m->getModule(3), nullptr);
    EXPECT_EQ(buffer->getChangedID_Vertex(), changes);

    // Down without update: released, no rebuild; with update: rebuilt.
    EXPECT_EQ(m->setModuleCount(3, false), 0);
    EXPECT_EQ(buffer->getChangedID_Vertex(), changes);
    EXPECT_EQ(m->setModuleCount(1, true), 0);
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_NE(buffer->getChangedID_Vertex(), changes);
    EXPECT_EQ(buffer->getVertexCount(), 100u);
    EXPECT_EQ(indicesOf(m), (std::vector<u16>{0, 1, 2}));

    // Replaced: the new one grabbed, the old one released.
    EXPECT_EQ(m->setModule(0, b), 0);
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(b->getReferenceCount(), 2);
    EXPECT_EQ(buffer->getVertexCount(), 50u);
    EXPECT_FLOAT_EQ(floatsAt(shown(m).TexCoord0.Data, 8, 0)[0], 2000.f);

    // No module left: nothing shown.
    EXPECT_EQ(m->setModule(0, nullptr), 0);
    EXPECT_EQ(m->getMeshBufferCount(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1);
}

// 16-bit indices: a merge reaching 65536 vertices is refused and changes
// nothing.
TEST_F(ModularSkin, SixtyFiveThousandFiveHundredThirtySixVerticesAreRefused)
{
    FakeModule* a = module(1, shape(40000));
    CColladaModularSkinnedMesh* m = mesh({a, nullptr}, -1, true);
    const u8* block = m->getBuffer();
    Log.clear();
    EXPECT_EQ(m->setModule(1, module(2, shape(25536))), 1);
    ASSERT_EQ(Log.seen().size(), 1u);
    EXPECT_EQ(Log.seen()[0].level, ELL_ERROR);
    const std::string& line = Log.seen()[0].text;
    EXPECT_NE(line.find("65536"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 28), ": CColladaModularSkinnedMesh");
    EXPECT_EQ(m->getBuffer(), block);
    EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 40000u);
    // One fewer fits.
    EXPECT_EQ(m->setModule(1, module(3, shape(25535))), 0);
    EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 65535u);
}

// Policies 0 and 1 allocate the new block before freeing the old: when the
// allocation fails, the mesh still shows the old block, intact.
TEST_F(ModularSkin, AFailedAllocationKeepsTheOldBlock)
{
    for (s32 policy : {-1, 0})
    {
        SCOPED_TRACE(policy);
        FakeModule* a = module(1, shape(100));
        FakeModule* b = module(2, shape(50));
        CColladaModularSkinnedMesh* m = mesh({a, nullptr}, policy, true);
        const u8* block = m->getBuffer();
        alloctest::failEngineAllocations(true);
        const s32 result = m->setModule(1, b);
        alloctest::failEngineAllocations(false);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(m->getBuffer(), block);
        EXPECT_EQ(m->getBufferCapacity(), 800u + 6u);
        EXPECT_EQ(shown(m).TexCoord0.Data, block);
        EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 100u);
        EXPECT_FLOAT_EQ(floatsAt(block, 8, 99)[0], 1099.f);
        // Skinning the lent block still stops at the vertices it holds.
        std::vector<float> lent(3 * 100, -1.f);
        m->getRenderArrays().Position.Data = lent.data();
        m->getRenderArrays().Position.Stride = 12;
        m->skin();
        m->getRenderArrays().Position.Data = nullptr;
        EXPECT_EQ(a->Skinned, 1);
        EXPECT_EQ(b->Skinned, 0);
        EXPECT_FLOAT_EQ(lent[3 * 99 + 1], 99.f);
    }
}

// Each module skins into its stretch of the block, then its own render
// arrays are as before.
TEST_F(ModularSkin, ModulesSkinIntoTheirStretches)
{
    ModuleShape an = shape(3);
    an.normals = true;
    FakeModule* a = module(1, an);
    FakeModule* b = module(2, shape(2));

    // Own buffer: skinned while registering, positions and normals in the
    // block.
    CColladaModularSkinnedMesh* own = mesh({a, nullptr, b}, -1, false);
    own->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_RENDER);
    EXPECT_EQ(a->Skinned, 0);
    own->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
    EXPECT_EQ(a->Skinned, 1);
    EXPECT_EQ(b->Skinned, 1);
    const Arrays& s = shown(own);
    ASSERT_EQ(s.Position.Stride, 32u);
    EXPECT_EQ(V(floatsAt(s.Position.Data, 32, 2)[0], floatsAt(s.Position.Data, 32, 2)[1], 0), V(1, 2, 0));
    EXPECT_EQ(V(floatsAt(s.Position.Data, 32, 4)[0], floatsAt(s.Position.Data, 32, 4)[1], 0), V(2, 1, 0));
    EXPECT_FLOAT_EQ(floatsAt(s.Normal.Data, 32, 4)[2], 2.f);
    EXPECT_FLOAT_EQ(floatsAt(s.TexCoord0.Data, 32, 4)[0], 2001.f); // skinning left the coordinates
    EXPECT_EQ(a->getRenderArrays().Position.Data, nullptr);
    EXPECT_EQ(b->getRenderArrays().Normal.Data, nullptr);

    // Switching skinning reaches the modules of an own-buffer mesh only.
    own->setIsSkinningEnabled(false);
    EXPECT_FALSE(own->isSkinningEnabled());
    EXPECT_EQ(a->SkinningSwitches, 1);
    own->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
    EXPECT_EQ(a->Skinned, 1);

    // External: skinned at drawing, into the lent block, no normals.
    CColladaModularSkinnedMesh* ext = mesh({a, nullptr, b}, -1, true);
    ext->setIsSkinningEnabled(false);
    EXPECT_TRUE(ext->isSkinningEnabled());
    EXPECT_EQ(a->SkinningSwitches, 1);
    std::vector<float> lent(3 * 5, -1.f);
    ext->getRenderArrays().Position.Data = lent.data();
    ext->getRenderArrays().Position.Stride = 12;
    ext->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
    EXPECT_EQ(b->Skinned, 1);
    ext->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_RENDER);
    EXPECT_EQ(b->Skinned, 2);
    EXPECT_EQ(a->SkinnedInto, lent.data());
    EXPECT_EQ(b->SkinnedInto, lent.data() + 9);
    EXPECT_EQ(lent, (std::vector<float>{1, 0, 0, 1, 1, 0, 1, 2, 0, 2, 0, 0, 2, 1, 0}));
    ext->getRenderArrays().Position.Data = nullptr;

    // Animation reaches every module and the box follows them.
    a->MyBox = core::aabbox3df(-5, 0, 0, 0, 1, 1);
    ext->OnAnimate(40);
    EXPECT_EQ(a->Animated, (std::vector<u32>{40}));
    EXPECT_EQ(b->Animated, (std::vector<u32>{40}));
    EXPECT_EQ(ext->getBoundingBox(), core::aabbox3df(-5, 0, 0, 3, 3, 3));
}

namespace
{

typedef formats::BdaeWriter::Module Slot;

//! Triangle "tri"; skin "s1" over it (one joint); morph "m" over it; the
//! modular skin "mod" of slots; one material. damage changes the modular
//! record's instances afterwards.
void writeModularFile(formats::BdaeWriter& w, const std::vector<Slot>& slots,
                      const std::function<void(formats::BdaeWriter&, const skintest::Rec&)>& damage = nullptr)
{
    skintest::writeTriangle(w, w.library(skintest::bdae::Root::Geometries, 1), "tri", skintest::basePositions(),
                            nullptr);
    skintest::Rec c = w.library(skintest::bdae::Root::Controllers, 3);
    formats::BdaeWriter::SkinData skin;
    skin.joints = {"j0"};
    skin.weights = {1.0f};
    skin.influenceCounts = {1, 1, 1};
    skin.pairs = {{0, 0}, {0, 0}, {0, 0}};
    w.skin(c[0], "s1", "#tri", skin);
    w.morph(c[1], "m", "#tri", {0}, {0.5f});
    skintest::Rec modules = w.modularSkin(c[2], "mod", slots);
    w.effectColor(w.library(skintest::bdae::Root::Effects, 1).str(0, "fx"), skintest::bdae::Effect::Diffuse,
                  {1, 2, 3, 255});
    w.material(w.library(skintest::bdae::Root::Materials, 1), "mat", 0);
    if (damage)
        damage(w, modules);
}

class ModularFile : public scenetest::SceneFileTest
{
};

} // namespace

// Slots of empty urls, of urls naming nothing or a mesh that is not
// skinned stay empty; the rest are built, with their material bindings.
TEST_F(ModularFile, ConstructionFillsTheSlotsItCan)
{
    formats::BdaeWriter w;
    writeModularFile(w, {{"#s1", {0}}, {"", {}}, {"#m", {}}, {"#nothing", {}}, {nullptr, {}}, {"#s1", {}}});
    save("mod.bdae", w);
    collada::CColladaDatabase db("mod.bdae", &collada::CColladaDatabase::DefaultFactory);
    ASSERT_NE(db.getCollada(), nullptr);
    scene::IColladaMesh* built = db.constructController("mod", nullptr);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->getType(), scene::ECMT_MODULAR_SKINNED);
    CColladaModularSkinnedMesh* m = static_cast<CColladaModularSkinnedMesh*>(built);
    EXPECT_STREQ(m->getId(), "mod");
    EXPECT_EQ(m->getBufferPolicy(), CColladaModularSkinnedMesh::EBP_GROW);
    EXPECT_TRUE(m->isExternal());
    ASSERT_EQ(m->getModuleCount(), 6u);
    const bool filled[] = {true, false, false, false, false, true};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(m->getModule(i) != nullptr, filled[i]) << i;
    EXPECT_STREQ(m->getModule(0)->getId(), "s1");
    EXPECT_NE(m->getModule(0), m->getModule(5));
    EXPECT_EQ(m->getModule(0)->getReferenceCount(), 1);
    ASSERT_EQ(m->getMeshBufferCount(), 1u);
    EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 6u);
    EXPECT_EQ(m->getMeshBuffer(0)->getIndexCount(), 6u);
    ASSERT_EQ(m->getMaterialBindings().size(), 1u);
    EXPECT_EQ(m->getMaterialBindings()[0], db.getMaterial(0));
    m->drop();

    EXPECT_EQ(db.constructModularSkin("s1", nullptr), nullptr);
    scene::CColladaModularSkinnedMesh* byIndex = db.constructModularSkin(2, nullptr);
    ASSERT_NE(byIndex, nullptr);
    byIndex->drop();
}

//! count modular skins "d0", "d1", ...: each has one slot naming the next,
//! the last an empty slot.
void writeModularChain(formats::BdaeWriter& w, int count)
{
    skintest::Rec c = w.library(skintest::bdae::Root::Controllers, u32(count));
    std::vector<std::string> ids, urls;
    for (int i = 0; i < count; ++i)
    {
        ids.push_back("d" + std::to_string(i));
        urls.push_back(i + 1 < count ? "#d" + std::to_string(i + 1) : "");
    }
    for (int i = 0; i < count; ++i)
        w.modularSkin(c[u32(i)], ids[size_t(i)].c_str(), {{urls[size_t(i)].c_str(), {}}});
}

TEST_F(ModularFile, DamagedModularSkinsAreRefused)
{
    using skintest::Rec;
    namespace bdae = skintest::bdae;
    //! A new modular record of count slots over the written modules.
    auto recount = [](int32_t count) {
        return [count](formats::BdaeWriter& w, const Rec& modules) {
            Rec record = w.add(bdae::Size::ModularSkin);
            record.s32(bdae::ModularSkin::Count, count).ptr(bdae::ModularSkin::Modules, modules);
            w.library(bdae::Root::Controllers, 1).s32(bdae::Controller::Type, 2).ptr(bdae::Controller::Data, record);
        };
    };
    struct Damage
    {
        const char* name;
        std::vector<Slot> slots;
        std::function<void(formats::BdaeWriter&, const Rec&)> damage;
        const char* check;
    } damages[] = {
        {"modules_past_the_end", {{"#s1", {}}}, recount(1000), "modular skin modules outside the block"},
        {"negative_count", {{"#s1", {}}}, recount(-1), "modular skin module count"},
        {"url_not_a_text", {{"#s1", {}}},
         [](formats::BdaeWriter& w, const Rec& modules) {
             // The file's last bytes, with no terminator.
             modules[0].ptr(bdae::Instance::Url, w.add(4).bytes(0, {'#', 's', '1', 'x'}));
         },
         "modular skin module text"},
        {"binding_out_of_range", {{"#s1", {0}}, {"#s1", {1}}}, nullptr, "material binding index out of range"},
        {"module_is_itself", {{"#s1", {}}, {"#mod", {}}}, nullptr, "modular skin nesting loops back on itself"},
    };
    for (const Damage& d : damages)
    {
        formats::BdaeWriter w;
        writeModularFile(w, d.slots, d.damage);
        expectRefused(w, std::string(d.name) + ".bdae", d.check,
                      [this](const char* name) { return Cache->get(name, true) != nullptr; });
    }

    // Nesting: eight levels load, nine are refused.
    {
        formats::BdaeWriter eight;
        writeModularChain(eight, 8);
        save("eight.bdae", eight);
        collada::CColladaDatabase db("eight.bdae", &collada::CColladaDatabase::DefaultFactory);
        ASSERT_NE(db.getCollada(), nullptr);
        scene::IColladaMesh* outer = db.constructController("d0", nullptr);
        ASSERT_NE(outer, nullptr);
        EXPECT_NE(static_cast<CColladaModularSkinnedMesh*>(outer)->getModule(0), nullptr);
        outer->drop();
    }
    formats::BdaeWriter nine;
    writeModularChain(nine, 9);
    expectRefused(nine, "nine.bdae", "modular skin nesting too deep",
                  [this](const char* name) { return Cache->get(name, true) != nullptr; });
}

// The mesh buffer shows the mesh's copy of the first module's material: a
// refused rebuild after the old first module was released shows no freed
// memory.
TEST_F(ModularSkin, TheMaterialOutlivesAReleasedModule)
{
    FakeModule* first = new FakeModule(Db, 4, shape(100, {{}}));
    CColladaModularSkinnedMesh* m = mesh({first}, 1000, true);
    first->drop(); // the mesh's reference is the last
    EXPECT_EQ(m->setModule(0, module(5, shape(150, {{}}))), 2);
    EXPECT_FLOAT_EQ(m->getMeshBuffer(0)->getMaterial().Shininess, 4.f);
    EXPECT_EQ(m->getMeshBuffer(0)->getMaterial().MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
}

// Quantised texture coordinates keep their type, scale and offset; only the
// bytes a module's element holds are read.
TEST_F(ModularSkin, QuantisedCoordinatesKeepTheirType)
{
    FakeModule* a = module(1, shape(3));
    std::vector<s16> packed = {10, 20, 11, 21, 12, 22}; // stride 4: ends at the last element
    a->Source.TexCoord0.Type = Arrays::ECT_SHORT;
    a->Source.TexCoord0.Data = packed.data();
    a->Source.TexCoord0.Stride = 4;
    a->Source.TexCoord0Scale[0] = 0.5f;
    a->Source.TexCoord0Offset[1] = 2.f;
    CColladaModularSkinnedMesh* m = mesh({a}, -1, true);
    const Arrays& s = shown(m);
    ASSERT_EQ(m->getVertexSize(), 8u);
    EXPECT_EQ(s.TexCoord0.Type, u32(Arrays::ECT_SHORT));
    EXPECT_FLOAT_EQ(s.TexCoord0Scale[0], 0.5f);
    EXPECT_FLOAT_EQ(s.TexCoord0Offset[1], 2.f);
    const s16* merged = static_cast<const s16*>(s.TexCoord0.Data);
    EXPECT_EQ(merged[8], 12); // vertex 2 at 8 bytes a vertex
    EXPECT_EQ(merged[9], 22);
}

// A module whose coordinates are stored otherwise than the first module's
// has them converted to the merged column's type, scale and offset as they
// are copied: read back as drawn, every coordinate stands for what it stood
// for in its module, whichever module comes first.
TEST_F(ModularSkin, CoordinatesOfAnotherFormAreConverted)
{
    for (bool floatsFirst : {true, false})
    {
        SCOPED_TRACE(floatsFirst ? "floats first" : "16-bit values first");
        Modules.clear();
        // Floats (1000 + k, 0.5); 16-bit values (10 + k, 20 + k) at scale 0.5
        // and offset (0, 2), standing for (5 + k / 2, 12 + k / 2).
        FakeModule* floats = module(1, shape(3));
        FakeModule* shorts = module(2, shape(3));
        std::vector<s16> packed = {10, 20, 11, 21, 12, 22};
        shorts->Source.TexCoord0.Type = Arrays::ECT_SHORT;
        shorts->Source.TexCoord0.Data = packed.data();
        shorts->Source.TexCoord0.Stride = 4;
        shorts->Source.TexCoord0Scale[0] = shorts->Source.TexCoord0Scale[1] = 0.5f;
        shorts->Source.TexCoord0Offset[1] = 2.f;
        CColladaModularSkinnedMesh* m =
            mesh({floatsFirst ? floats : shorts, floatsFirst ? static_cast<scene::IColladaSkinnedMesh*>(shorts)
                                                             : floats},
                 -1, true);
        const Arrays& s = shown(m);
        ASSERT_EQ(s.TexCoord0.Type, u32(floatsFirst ? Arrays::ECT_FLOAT : Arrays::ECT_SHORT));
        ASSERT_EQ(m->getVertexSize(), 8u); // the slot of two floats either way
        auto drawn = [&](u32 j) {
            const u8* p = static_cast<const u8*>(s.TexCoord0.Data) + size_t(j) * s.TexCoord0.Stride;
            if (floatsFirst)
                return core::vector2df(reinterpret_cast<const float*>(p)[0], reinterpret_cast<const float*>(p)[1]);
            s16 v[2];
            std::memcpy(v, p, 4);
            return core::vector2df(v[0] * s.TexCoord0Scale[0] + s.TexCoord0Offset[0],
                                   v[1] * s.TexCoord0Scale[1] + s.TexCoord0Offset[1]);
        };
        const u32 floatBase = floatsFirst ? 0 : 3, shortBase = floatsFirst ? 3 : 0;
        for (u32 k = 0; k < 3; ++k)
        {
            EXPECT_EQ(drawn(floatBase + k), core::vector2df(1000.f + k, 0.5f)) << k;
            EXPECT_EQ(drawn(shortBase + k), core::vector2df(5.f + 0.5f * k, 12.f + 0.5f * k)) << k;
        }
    }
}
