// Loading a writer-made scene file of about 20 MB (animation key data and a
// node tree) through the scene-file cache, from memory: through a reader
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
const int kAnimations = 2500;
const int kKeys = 1000; // 2500 x 2000 words of keys: about 20 MB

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
