// The scene wrapper's loads: a level-sized writer-made level scene (about
// 20 MB, 200 mesh nodes, with a camera and lights to remove) by LoadScene,
// from disk each time (cold: the file leaves the cache after each load) and
// from the cache (warm: a handle keeps it there); and a character model
// (40 mesh nodes under a small skeleton of groups, with its box node) by
// LoadMeshSceneNode. Milliseconds per call.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ByteOutput.h"
#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ISceneNode.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"
#include "SceneSpec.h"
#include "Scene3dBenchSetup.h"

using namespace irr;
using velmora::formats::MeshSpec;
using velmora::formats::NodeSpec;
using velmora::formats::SceneSpec;

namespace
{

const int kLevelMeshes = 200;
const int kLevelVertices = 6500; // 200 x 6500 x 16 bytes: about 20 MB
const int kCharacterMeshes = 40;

SceneSpec levelScene()
{
    SceneSpec s;
    for (int i = 0; i < kLevelMeshes; ++i)
    {
        const float x = static_cast<float>(i % 20) * 4.0f;
        const float y = static_cast<float>(i / 20) * 4.0f;
        MeshSpec m = MeshSpec::quad({x, y, 0}, {x + 3, y + 3, 1}).ofKind(i % 3);
        m.extraVertices = kLevelVertices - 4;
        s.meshes.push_back(m);
    }
    for (int g = 0; g < 20; ++g)
    {
        NodeSpec group("group" + std::to_string(g));
        for (int i = 0; i < 10; ++i)
            group.child(NodeSpec("mesh" + std::to_string(g * 10 + i)).withMesh(g * 10 + i));
        s.nodes.push_back(group);
    }
    s.nodes.push_back(NodeSpec("eye").withCamera());
    s.nodes.push_back(NodeSpec("lamp1").withLight());
    s.nodes.push_back(NodeSpec("lamp2").withLight());
    return s;
}

SceneSpec characterScene()
{
    SceneSpec s;
    for (int i = 0; i < kCharacterMeshes + 1; ++i)
    {
        MeshSpec m = MeshSpec::quad({0, 0, 0}, {1.0f + i * 0.01f, 1, 2});
        m.extraVertices = 400;
        s.meshes.push_back(m);
    }
    NodeSpec body("body");
    for (int limb = 0; limb < 8; ++limb)
    {
        NodeSpec joint("joint" + std::to_string(limb));
        joint.at(0, 0, static_cast<float>(limb));
        for (int i = 0; i < kCharacterMeshes / 8; ++i)
            joint.child(NodeSpec("part" + std::to_string(limb * 5 + i)).withMesh(limb * 5 + i));
        body.child(joint);
    }
    s.nodes.push_back(body);
    s.nodes.push_back(NodeSpec("bbox").withMesh(kCharacterMeshes));
    s.nodes.push_back(NodeSpec("lamp").withLight());
    return s;
}

//! The device and scene wrapper over the level and the character files.
struct Setup : Scene3dBenchSetup
{
    Setup() : Scene3dBenchSetup({{"level_1_1.bdae", levelScene()}, {"hero.bdae", characterScene()}}) {}
};

void loadLevel(benchmark::State& state, bool warm)
{
    Setup setup;
    if (!setup.Ok)
    {
        state.SkipWithError("set-up failed");
        return;
    }
    // A handle of our own keeps the file in the cache between loads.
    collada::CColladaDatabase* keep =
        warm ? new collada::CColladaDatabase("level_1_1.bdae", &collada::CColladaDatabase::DefaultFactory) : nullptr;
    for (auto _ : state)
    {
        scene::ISceneNode* root = setup.Scene->LoadScene(0);
        benchmark::DoNotOptimize(root);
        if (!root)
        {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        setup.Scene->ClearScene();
        if (!warm)
            collada::CResFileManager::s_Inst->unload("level_1_1.bdae", true);
        state.ResumeTiming();
    }
    delete keep;
}

void BM_LoadSceneColdCache(benchmark::State& state) { loadLevel(state, false); }
void BM_LoadSceneWarmCache(benchmark::State& state) { loadLevel(state, true); }

void BM_LoadMeshSceneNodeCharacter(benchmark::State& state)
{
    Setup setup;
    if (!setup.Ok)
    {
        state.SkipWithError("set-up failed");
        return;
    }
    collada::CColladaDatabase keep("hero.bdae", &collada::CColladaDatabase::DefaultFactory);
    for (auto _ : state)
    {
        scene::ITimelineController* timeline = nullptr;
        scene::ISceneNode* mesh = nullptr;
        scene::ISceneNode* root = nullptr;
        setup.Scene->LoadMeshSceneNode(0, timeline, mesh, root);
        benchmark::DoNotOptimize(mesh);
        if (!root || !mesh)
        {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        root->drop();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_LoadSceneColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneWarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMeshSceneNodeCharacter)->Unit(benchmark::kMillisecond);
