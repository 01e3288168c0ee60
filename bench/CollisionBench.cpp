// The level's collision queries on a level-sized set: a terrain of 256 x 256
// cells of one unit with gentle hills and eight walls across it (about
// 135,000 triangles, 32 to an octree node). Measured: building the octree,
// ellipsoid steps (radii 0.4 x 0.4 x 0.6, random moves of 0.1 to 0.5 units
// just above the ground) and vertical rays of 30 units; each reports how many
// triangles a query fetched on average.

#include "CMySceneCollisionManager.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "CollisionState.h"
#include "MeshFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace irr;

namespace
{

const int k_cells = 256;

// Stays within -2 to 2. The walls (-3 to 4) and the rays (15 to -15) are sized to span that range,
// so a larger amplitude means changing them too.
f32 height(f32 x, f32 y)
{
    return 2.0f * std::sin(x * 0.05f) * std::cos(y * 0.07f);
}

std::vector<core::triangle3df> levelTriangles()
{
    std::vector<core::triangle3df> set;
    for (int j = 0; j < k_cells; ++j)
        for (int i = 0; i < k_cells; ++i)
        {
            // Corner heights come from the same function for every cell, so neighbouring cells
            // meet without gaps. Two triangles a cell make 131,072.
            const f32 x0 = (f32)i, x1 = (f32)(i + 1), y0 = (f32)j, y1 = (f32)(j + 1);
            const core::vector3df a(x0, y0, height(x0, y0)), b(x1, y0, height(x1, y0));
            const core::vector3df c(x1, y1, height(x1, y1)), d(x0, y1, height(x0, y1));
            // Stored so that the collision normal points up.
            set.push_back(core::triangle3df(a, c, b));
            set.push_back(core::triangle3df(a, d, c));
        }
    // Walls across y at every 32 cells of x, 4 units high, facing -x.
    for (int w = 1; w <= 8; ++w)
    {
        // The half unit puts each wall in the middle of a cell: w = 1 gives 31.5 and w = 8 gives
        // 255.5, still inside the terrain. The walls add 8 * 256 * 2 = 4,096 triangles.
        const f32 x = (f32)(w * 32) - 0.5f;
        for (int j = 0; j < k_cells; ++j)
        {
            const core::vector3df a(x, (f32)j, -3), b(x, (f32)(j + 1), -3);
            const core::vector3df c(x, (f32)(j + 1), 4), d(x, (f32)j, 4);
            set.push_back(core::triangle3df(a, b, d));
            set.push_back(core::triangle3df(c, d, b));
        }
    }
    return set;
}

struct Level
{
    // Members initialise in the order they are declared, so Triangles has to stay before Mesh,
    // which is built from it. The selector waits for the body because the collision state is reset
    // first.
    Level() : Triangles(levelTriangles()), Mesh(velmora::testing::makeStoredTriangleMesh(Triangles)), Selector(0)
    {
        ResetCollisionState();
        Selector = new CStaticOctTreeTriangleSelector(Mesh, 0, 32);
    }
    ~Level()
    {
        Selector->drop();
        Mesh->drop();
    }
    std::vector<core::triangle3df> Triangles;
    scene::SMesh* Mesh;
    CStaticOctTreeTriangleSelector* Selector;
};

Level& level()
{
    static Level l;
    return l;
}

void BM_OctTreeBuild(benchmark::State& state)
{
    Level& l = level();
    for (auto _ : state)
    {
        // The reset, the build and the selector's destruction at the end of the scope are all
        // inside the timed loop.
        ResetCollisionState();
        CStaticOctTreeTriangleSelector s(l.Mesh, 0, 32);
        benchmark::DoNotOptimize(s.getNodeCount());
    }
    // Read from the shared selector, which is built from the same mesh with the same limit of 32.
    state.counters["triangles"] = (double)l.Selector->getTriangleCount();
    state.counters["nodes"] = (double)l.Selector->getNodeCount();
}
BENCHMARK(BM_OctTreeBuild)->Unit(benchmark::kMillisecond);

void BM_EllipsoidStep(benchmark::State& state)
{
    Level& l = level();
    CMySceneCollisionManager manager(0, 0);
    // A fixed seed makes every run start on the same sequence of places and moves.
    std::mt19937 random(7);
    // The margin of 2 keeps the whole step over the terrain: a move of 0.5 plus the radius of 0.4
    // reaches at most 0.9 sideways.
    std::uniform_real_distribution<f32> place(2.0f, (f32)k_cells - 2.0f);
    std::uniform_real_distribution<f32> length(0.1f, 0.5f);
    std::uniform_real_distribution<f32> angle(0.0f, 6.2831853f);
    const core::vector3df radius(0.4f, 0.4f, 0.6f);
    core::triangle3df triangle;
    bool falling = false;
    double fetched = 0;
    for (auto _ : state)
    {
        const f32 x = place(random), y = place(random);
        // With a vertical radius of 0.6 the ellipsoid starts 0.02 above the ground under its
        // centre. The move lowers it by 0.05, so on level ground it has to meet the surface.
        const core::vector3df centre(x, y, height(x, y) + 0.62f);
        const f32 a = angle(random), m = length(random);
        const core::vector3df move(m * std::cos(a), m * std::sin(a), -0.05f);
        // Zeroed before each query, so that the value added below belongs to this step alone.
        s_collision_data.fetchedCount = 0;
        benchmark::DoNotOptimize(manager.getCollisionResultPosition(l.Selector, centre, radius, move, triangle,
                                                                    falling, 0.001f, core::vector3df()));
        fetched += s_collision_data.fetchedCount;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fetched_per_step"] = fetched / (double)state.iterations();
}
BENCHMARK(BM_EllipsoidStep);

void BM_VerticalRay(benchmark::State& state)
{
    Level& l = level();
    CMySceneCollisionManager manager(0, 0);
    std::mt19937 random(11);
    std::uniform_real_distribution<f32> place(0.0f, (f32)k_cells);
    core::vector3df point;
    core::triangle3df triangle;
    double fetched = 0;
    for (auto _ : state)
    {
        const f32 x = place(random), y = place(random);
        // Runs straight down through the full height range, so it crosses the ground wherever it
        // is placed.
        const core::line3df ray(x, y, 15, x, y, -15);
        benchmark::DoNotOptimize(manager.getCollisionPoint(ray, l.Selector, point, triangle));
        // The count is the size of this shared list, read before the next ray is cast.
        fetched += g_triangle_index.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fetched_per_ray"] = fetched / (double)state.iterations();
}
BENCHMARK(BM_VerticalRay);

} // namespace
