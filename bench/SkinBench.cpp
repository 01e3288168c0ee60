// CPU skinning and morphing, per frame: skin() of N vertices with 1, 2 or 4
// influences over 32 joints, with and without normals, into the mesh's own
// buffer and into a block lent from the scratch heap (where it fits); and
// morph() of N vertices with 1 and 4 targets. Each iteration is one frame:
// the joints' matrices are rebuilt, then every vertex is blended.
// Reported as vertices per second. Modular skins: the merge that a module
// change costs under each buffer policy, and one frame of skinning the
// merged modules into their own block.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BdaeWriter.h"
#include "CColladaDatabase.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "irrProcessBufferHeap.h"

using namespace irr;
namespace bdae = velmora::formats::bdae;
typedef velmora::formats::BdaeWriter::Record Rec;

namespace
{

const int kJoints = 32;

velmora::formats::Bytes floatBytes(const std::vector<float>& v)
{
    velmora::formats::Bytes b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

//! n float vertices on a line, with normals when asked; indices 0 1 2.
void writeGeometry(velmora::formats::BdaeWriter& w, const Rec& g, const char* id, int n, bool normals, float lift)
{
    std::vector<float> positions, normal;
    for (int i = 0; i < n; ++i)
    {
        positions.insert(positions.end(), {float(i % 100), float(i / 100) + lift, 1});
        normal.insert(normal.end(), {0, 0, -1});
    }
    std::vector<velmora::formats::BdaeWriter::SourceData> sources = {{6, 3 * n, floatBytes(positions)}};
    if (normals)
        sources.push_back({6, 3 * n, floatBytes(normal)});
    w.geometrySeparate(g, id, sources);
    w.meshBuffer(w.meshBuffers(g, 1)[0], 0, normals ? 1 : -1, -1, -1, -1, {0, 1, 2});
}

std::vector<uint8_t> skinFile(int n, int influences, bool normals)
{
    velmora::formats::BdaeWriter w;
    writeGeometry(w, w.library(bdae::Root::Geometries, 1), "g", n, normals, 0);
    velmora::formats::BdaeWriter::SkinData skin;
    for (int j = 0; j < kJoints; ++j)
    {
        skin.joints.push_back("j" + std::to_string(j));
        skin.inverseBinds.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -float(j), 0, 0, 1});
    }
    // Weights summing to exactly 1 (no division), as exported skins do.
    skin.weights = {1.0f / influences};
    skin.influenceCounts.assign(n, uint8_t(influences));
    for (int v = 0; v < n; ++v)
        for (int k = 0; k < influences; ++k)
            skin.pairs.push_back({uint16_t((v + 7 * k) % kJoints), 0});
    w.skin(w.library(bdae::Root::Controllers, 1), "skin", "#g", skin);

    Rec scene = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "vs");
    Rec nodes = scene.vec(bdae::VisualScene::Nodes, kJoints + 1, bdae::Size::Node);
    for (int j = 0; j <= kJoints; ++j)
    {
        const std::string id = j < kJoints ? "j" + std::to_string(j) : "body";
        nodes[j]
            .str(bdae::Node::Uid, id.c_str())
            .str(bdae::Node::ScopeId, id.c_str())
            .f32s(bdae::Node::Position, {float(j), 1, 0})
            .f32s(bdae::Node::Rotation, {0, 0.1f * (j % 3), 0, 1})
            .f32s(bdae::Node::Scale, {1, 1, 1});
    }
    w.instance(w.instances(nodes[kJoints], 1), bdae::Instance::Controller, "#skin");
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    return w.bytes();
}

std::vector<uint8_t> morphFile(int n, int targets)
{
    velmora::formats::BdaeWriter w;
    Rec g = w.library(bdae::Root::Geometries, 1 + targets);
    writeGeometry(w, g[0], "base", n, true, 0);
    std::initializer_list<int32_t> one = {1}, four = {1, 2, 3, 4};
    for (int t = 0; t < targets; ++t)
        writeGeometry(w, g[1 + t], ("t" + std::to_string(t)).c_str(), n, true, float(t + 1));
    w.morph(w.library(bdae::Root::Controllers, 1), "m", "#base", targets == 1 ? one : four,
            targets == 1 ? std::initializer_list<float>{0.3f} : std::initializer_list<float>{0.3f, 0.2f, 0.1f, 0.4f});
    return w.bytes();
}

//! Skins made with their own buffer (the lent ones come from the default).
struct OwnBufferFactory : collada::CColladaFactory
{
    scene::CColladaSkinnedMesh* createSkin(collada::CColladaDatabase& database, collada::SController* controller,
                                           res::vector<res::String>* ids, collada::IRootSceneNode* root) override
    {
        return new scene::CColladaSkinnedMesh(database, *controller, ids, root, false);
    }
};

//! A null device and its scene-file cache, for the whole run.
IrrlichtDevice* device()
{
    static IrrlichtDevice* d = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    return d;
}

collada::CRootSceneNode* buildFrom(const std::vector<uint8_t>& bytes, const char* name, collada::CColladaFactory* f)
{
    u8* copy = new u8[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = device()->getFileSystem()->createMemoryReadFile(copy, int(bytes.size()), name, true);
    collada::CRootSceneNode* root = collada::CColladaDatabase::constructScene(file, false, f);
    file->drop();
    return root;
}

// Arguments: vertices, influences, normals (0/1), lent (0/1).
void BM_Skin(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int influences = int(state.range(1));
    const bool normals = state.range(2) != 0;
    const bool lent = state.range(3) != 0;
    OwnBufferFactory own;
    const std::string name = "skin" + std::to_string(n) + "_" + std::to_string(influences) +
                             (normals ? "n" : "") + (lent ? "l" : "") + ".bdae";
    collada::CRootSceneNode* root =
        buildFrom(skinFile(n, influences, normals), name.c_str(),
                  lent ? &collada::CColladaDatabase::DefaultFactory : &own);
    collada::IRootSceneNode* registry = root;
    scene::CColladaSkinnedMesh* mesh = *registry->Skins.begin();
    root->OnAnimate(0);
    video::S3DVertexComponentArrays& render = mesh->getRenderArrays();
    const int stride = normals ? 24 : 12;
    if (lent && getProcessBufferHeapAvailableMemory() < n * stride)
    {
        state.SkipWithError("the block does not fit the scratch heap");
        root->drop();
        return;
    }
    for (auto _ : state)
    {
        mesh->OnAnimate(0);
        void* block = 0;
        if (lent)
        {
            block = allocProcessBuffer(n * stride);
            render.Position.Data = block;
            render.Position.Stride = stride;
            render.Normal.Data = normals ? static_cast<u8*>(block) + 12 : 0;
            render.Normal.Stride = normals ? 24 : 0;
        }
        mesh->skin();
        benchmark::DoNotOptimize(render.Position.Data);
        if (block)
        {
            releaseProcessBuffer(block);
            render.Position.Data = render.Normal.Data = 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    root->drop();
}

void skinArguments(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 2700, 10000})
        for (int influences : {1, 2, 4})
            for (int normals : {0, 1})
                for (int lent : {0, 1})
                    // A lent block must fit the 64 KiB heap (less its
                    // block header).
                    if (!lent || n * (normals ? 24 : 12) <= 65536 - 256)
                        b->Args({n, influences, normals, lent});
}
BENCHMARK(BM_Skin)->Apply(skinArguments);

// Arguments: vertices, targets.
void BM_Morph(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int targets = int(state.range(1));
    const std::vector<uint8_t> bytes = morphFile(n, targets);
    const std::string name = "morph" + std::to_string(n) + "_" + std::to_string(targets) + ".bdae";
    u8* copy = new u8[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    io::IReadFile* file = device()->getFileSystem()->createMemoryReadFile(copy, int(bytes.size()), name.c_str(), true);
    collada::CColladaDatabase handle(file, &collada::CColladaDatabase::DefaultFactory);
    file->drop();
    collada::CColladaMorphingMesh* mesh = handle.constructMorph("m", 0);
    for (auto _ : state)
    {
        mesh->morph();
        benchmark::DoNotOptimize(mesh->getRenderArrays().Position.Data);
    }
    state.SetItemsProcessed(state.iterations() * n);
    mesh->drop();
}
BENCHMARK(BM_Morph)->Args({1000, 1})->Args({1000, 4})->Args({10000, 1})->Args({10000, 4});

//! Three skins of n vertices (two influences, normals), each in a scene of
//! its own; the roots keep their joints.
struct ThreeSkins
{
    explicit ThreeSkins(int n)
    {
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = "module" + std::to_string(n) + "_" + std::to_string(i) + ".bdae";
            Roots[i] = buildFrom(skinFile(n, 2, true), name.c_str(), &collada::CColladaDatabase::DefaultFactory);
            collada::IRootSceneNode* registry = Roots[i];
            Skins[i] = *registry->Skins.begin();
            Roots[i]->OnAnimate(0);
        }
    }
    ~ThreeSkins()
    {
        for (collada::CRootSceneNode* r : Roots)
            r->drop();
    }
    collada::CRootSceneNode* Roots[3];
    scene::IColladaSkinnedMesh* Skins[3];
};

// Arguments: vertices per module, buffer size (-1 grow, 0 exact, > 0
// fixed). Each iteration swaps the second module, which rebuilds the
// merged block of two modules. Reported as merged vertices per second.
void BM_ModularRebuild(benchmark::State& state)
{
    const int n = int(state.range(0));
    ThreeSkins skins(n);
    scene::CColladaModularSkinnedMesh* mesh = new scene::CColladaModularSkinnedMesh(
        skins.Skins[0]->getDatabase(), 2, skins.Skins, s32(state.range(1)), false);
    u32 next = 2;
    for (auto _ : state)
    {
        if (mesh->setModule(1, skins.Skins[next]) != 0)
        {
            state.SkipWithError("the merge was refused");
            break;
        }
        next = 3 - next;
        benchmark::DoNotOptimize(mesh->getBuffer());
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
    mesh->drop();
}
BENCHMARK(BM_ModularRebuild)->Args({1000, -1})->Args({1000, 0})->Args({1000, 65536})->Args({10000, -1})->Args({10000, 0});

// Arguments: vertices per module. One frame of two modules skinned into
// the merged block (positions and normals). Reported as vertices per second.
void BM_ModularSkin(benchmark::State& state)
{
    const int n = int(state.range(0));
    ThreeSkins skins(n);
    scene::CColladaModularSkinnedMesh* mesh =
        new scene::CColladaModularSkinnedMesh(skins.Skins[0]->getDatabase(), 2, skins.Skins, -1, false);
    for (auto _ : state)
    {
        mesh->OnAnimate(0);
        mesh->skin();
        benchmark::DoNotOptimize(mesh->getBuffer());
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
    mesh->drop();
}
BENCHMARK(BM_ModularSkin)->Arg(1000)->Arg(10000);

} // namespace
