// The level's collision queries through Scene3d on a level-sized scene
// loaded by LoadScene: 32 collision meshes, four of each of the eight kinds,
// one tile of 40 x 40 units each along x (a gently rolling 38 x 40 grid with
// five walls 3 units high across it), about 110,000 triangles. Walls of a
// kind's later meshes are let through, so moves across them search again.
// Measured: GetCollisionWorld (radii 0.4 x 0.4 x 0.6, random moves of 0.3 to
// 1 unit just above the ground, the ignore list cleared before each as the
// physics does at a pass), GetCollisionGround (vertical segments of 10
// units), and building the collision meshes from the loaded scene.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "CollisionState.h"
#include "ITriangleSelector.h"
#include "Scene3dBenchSetup.h"

using namespace irr;
using velmora::formats::MeshSpec;
using velmora::formats::NodeSpec;
using velmora::formats::SceneSpec;

namespace
{

const int kMeshesPerKind = 4;
const int kTiles = COL_MESH_COUNT * kMeshesPerKind;
const float kTile = 40.0f;
const int kGridX = 38;
const int kGridY = 40;
const float kWallX[5] = {4.5f, 12.5f, 20.5f, 28.5f, 36.5f};

float height(float x, float y)
{
    return 0.3f * std::sin(x * 0.21f) * std::cos(y * 0.17f);
}

//! One tile in its own coordinates: the ground grid, normals up, then the
//! walls facing -x.
MeshSpec tileMesh()
{
    std::vector<float> xyz;
    std::vector<uint16_t> indices;
    for (int j = 0; j <= kGridY; ++j)
        for (int i = 0; i <= kGridX; ++i)
            xyz.insert(xyz.end(), {(float)i, (float)j, height((float)i, (float)j)});
    for (int j = 0; j < kGridY; ++j)
        for (int i = 0; i < kGridX; ++i)
        {
            const uint16_t a = (uint16_t)(j * (kGridX + 1) + i), b = (uint16_t)(a + 1);
            const uint16_t d = (uint16_t)(a + kGridX + 1), c = (uint16_t)(d + 1);
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    for (float x : kWallX)
    {
        const uint16_t first = (uint16_t)(xyz.size() / 3);
        for (int j = 0; j <= kGridY; ++j)
            xyz.insert(xyz.end(), {x, (float)j, -1.0f, x, (float)j, 3.0f});
        for (int j = 0; j < kGridY; ++j)
        {
            const uint16_t lo0 = (uint16_t)(first + 2 * j), hi0 = (uint16_t)(lo0 + 1);
            const uint16_t lo1 = (uint16_t)(lo0 + 2), hi1 = (uint16_t)(lo0 + 3);
            indices.insert(indices.end(), {lo0, hi0, lo1, hi0, hi1, lo1});
        }
    }
    return MeshSpec::triangles(xyz, indices);
}

SceneSpec levelScene()
{
    SceneSpec s;
    s.meshes.push_back(tileMesh());
    for (int t = 0; t < kTiles; ++t)
    {
        const int kind = t % COL_MESH_COUNT, number = t / COL_MESH_COUNT + 1;
        const std::string name = std::string(k_strColMeshNames[kind]) + (number < 10 ? "0" : "") +
                                 std::to_string(number);
        s.nodes.push_back(NodeSpec(name).withMesh(0).at(kTile * (float)t, 0, 0));
    }
    return s;
}

//! The device and scene wrapper with the level loaded.
struct Setup : Scene3dBenchSetup
{
    Setup() : Scene3dBenchSetup({{"level_1_1.bdae", levelScene()}})
    {
        Ok = Ok && Scene && Scene->LoadScene(0) != nullptr;
        for (int k = 0; Ok && k < COL_MESH_COUNT; ++k)
            Ok = Scene->m_ColSelectors[k].size() == (u32)kMeshesPerKind;
    }
};

int triangleCount(Scene3d& scene)
{
    int n = 0;
    for (int k = 0; k < COL_MESH_COUNT; ++k)
        for (u32 j = 0; j < scene.m_ColSelectors[k].size(); ++j)
            n += scene.m_ColSelectors[k][j]->getTriangleCount();
    return n;
}

void BM_GetCollisionWorld(benchmark::State& state)
{
    Setup setup;
    if (!setup.Ok)
    {
        state.SkipWithError("set-up failed");
        return;
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(1.0f, kTile * kTiles - 1.0f);
    std::uniform_real_distribution<float> across(2.0f, (float)kGridY - 2.0f);
    std::uniform_real_distribution<float> length(0.3f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    const core::vector3df radius(0.4f, 0.4f, 0.6f);
    core::vector3df out;
    core::triangle3df triangle;
    double contacts = 0, passed = 0;
    for (auto _ : state)
    {
        const float x = along(random), y = across(random);
        const core::vector3df centre(x, y, height(std::fmod(x, kTile), y) + 0.65f);
        const float a = angle(random), m = length(random);
        const core::vector3df move(m * std::cos(a), m * std::sin(a), -0.1f);
        core::aabbox3df box(centre - radius);
        box.addInternalPoint(centre + radius);
        box.addInternalPoint(centre + move - radius);
        box.addInternalPoint(centre + move + radius);
        s_collision_data.ignoredTriangles.set_used(0);
        const int bits = setup.Scene->GetCollisionWorld(box, centre, radius, move, out, triangle, false);
        benchmark::DoNotOptimize(bits);
        contacts += bits != 0 ? 1 : 0;
        passed += s_collision_data.ignoredTriangles.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = (double)triangleCount(*setup.Scene);
    state.counters["contacts"] = contacts / (double)state.iterations();
    state.counters["passed_per_query"] = passed / (double)state.iterations();
}

void BM_GetCollisionGround(benchmark::State& state)
{
    Setup setup;
    if (!setup.Ok)
    {
        state.SkipWithError("set-up failed");
        return;
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> along(1.0f, kTile * kTiles - 1.0f);
    std::uniform_real_distribution<float> across(1.0f, (float)kGridY - 1.0f);
    core::vector3df point;
    core::triangle3df triangle;
    double hits = 0;
    for (auto _ : state)
    {
        const float x = along(random), y = across(random);
        core::line3df line(core::vector3df(x, y, 5.0f), core::vector3df(x, y, -5.0f));
        const int bits = setup.Scene->GetCollisionGround(line, point, triangle, false);
        benchmark::DoNotOptimize(bits);
        hits += bits != 0 ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits"] = hits / (double)state.iterations();
}

void BM_BuildCollisionMeshes(benchmark::State& state)
{
    Setup setup;
    if (!setup.Ok)
    {
        state.SkipWithError("set-up failed");
        return;
    }
    Scene3d& scene = *setup.Scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int k = 0; k < COL_MESH_COUNT; ++k)
        {
            for (u32 j = 0; j < scene.m_ColSelectors[k].size(); ++j)
                scene.m_ColSelectors[k][j]->drop();
            scene.m_ColSelectors[k].clear();
            scene.m_ColBoxes[k].clear();
        }
        state.ResumeTiming();
        scene.BuildCollisionMeshes();
    }
    state.counters["triangles"] = (double)triangleCount(scene);
}

} // namespace

BENCHMARK(BM_GetCollisionWorld);
BENCHMARK(BM_GetCollisionGround);
BENCHMARK(BM_BuildCollisionMeshes)->Unit(benchmark::kMillisecond);
