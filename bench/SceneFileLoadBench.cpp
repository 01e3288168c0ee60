// Loading a writer-made scene file of about 20 MB (animation key data,
// geometries of float vertices with their indices, and a node tree) through the scene-file cache, from memory: through a reader
// and in place. Each load relocates, validates and fixes up the file.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BdaeWriter.h"
#include "CResFile.h"
#include "CResFileManager.h"
#include "IFileSystem.h"
#include "IrrlichtDevice.h"

using namespace irr;
namespace bdae = velmora::formats::bdae;
typedef velmora::formats::BdaeWriter::Record Rec;

namespace
{
const int kAnimations = 2000;
const int kKeys = 1000;       // 2000 x 2000 words of keys: 16 MB
const int kGeometries = 40;
const int kVertices = 4000;   // 40 x (2 x 48 KB of vertices + 6 KB of indices): 4 MB

std::vector<uint8_t> makeFile()
{
    velmora::formats::BdaeWriter w;
    Rec animations = w.library(bdae::Root::Animations, kAnimations);
    std::vector<float> values(kKeys);
    for (int i = 0; i < kAnimations; ++i)
    {
        Rec a = animations[i];
        const std::string id = "a" + std::to_string(i);
        w.animation(a, id.c_str(), "node", 1 + i % 5);
        Rec sources = a.vec(bdae::Animation::Sources, 2, bdae::Size::Source);
        Rec times = sources[0].vec(bdae::Source::Count, kKeys, 4);
        // Keys of up to four floats (a rotation).
        Rec keys = sources[1].vec(bdae::Source::Count, kKeys, 16);
        for (int k = 0; k < kKeys; ++k)
        {
            times[k].s32(0, k * 33);
            keys[k].f32s(0, {static_cast<float>(k), 0, 0, 1});
        }
        w.sampler(a.vec(bdae::Animation::Samplers, 1, bdae::Size::Sampler), 1, 0, 1);
    }
    Rec geometries = w.library(bdae::Root::Geometries, kGeometries);
    std::vector<uint8_t> floats(static_cast<size_t>(kVertices) * 12);
    std::vector<uint8_t> indices(static_cast<size_t>(kVertices - 1) * 2);
    for (int k = 0; k + 1 < kVertices; ++k)
    {
        indices[2 * k] = static_cast<uint8_t>(k);
        indices[2 * k + 1] = static_cast<uint8_t>(k >> 8);
    }
    for (int g = 0; g < kGeometries; ++g)
    {
        const std::string id = "g" + std::to_string(g);
        w.geometrySeparate(geometries[g], id.c_str(), {{6, 3 * kVertices, floats}, {6, 3 * kVertices, floats}});
        Rec buffer = w.meshBuffers(geometries[g], 1)[0];
        buffer.s8(bdae::MeshBuffer::Position, 0).s8(bdae::MeshBuffer::Normal, 1);
        buffer.s8(bdae::MeshBuffer::TexCoord0, -1).s8(bdae::MeshBuffer::TexCoord1, -1).s8(bdae::MeshBuffer::Color0, -1);
        buffer.u32(bdae::MeshBuffer::IndexCount, kVertices - 1).ptr(bdae::MeshBuffer::Indices, w.blob(indices));
    }
    Rec scene = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "vs");
    Rec top = w.nodes(scene, bdae::VisualScene::Nodes, {"root"});
    for (int i = 0; i < 100; ++i)
        top = w.nodes(top, bdae::Node::Children, {"n", "m", "o"});
    return w.bytes();
}

void load(benchmark::State& state, bool inPlace)
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
    collada::CResFileManager* cache = collada::CResFileManager::s_Inst;
    const std::vector<uint8_t> bytes = makeFile();
    std::vector<uint32_t> words(bytes.size() / 4 + 1);
    for (auto _ : state)
    {
        // In place relocates the buffer itself: every load gets fresh bytes.
        state.PauseTiming();
        std::memcpy(words.data(), bytes.data(), bytes.size());
        io::IReadFile* memory =
            device->getFileSystem()->createMemoryReadFile(words.data(), static_cast<int>(bytes.size()), "bench.bdae", false);
        state.ResumeTiming();
        collada::CResFile* file = cache->get(memory, true, inPlace);
        benchmark::DoNotOptimize(file);
        if (!file)
            state.SkipWithError("load failed");
        state.PauseTiming();
        cache->unload("bench.bdae", false);
        memory->drop();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    device->drop();
}

void BM_SceneFileLoadThroughReader(benchmark::State& state) { load(state, false); }
void BM_SceneFileLoadInPlace(benchmark::State& state) { load(state, true); }

} // namespace

BENCHMARK(BM_SceneFileLoadThroughReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFileLoadInPlace)->Unit(benchmark::kMillisecond);
