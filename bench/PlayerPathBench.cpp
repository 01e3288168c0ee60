// The player's path direction query on a written 500-segment zigzag path:
// repeats of one position (the cache), small steps along the path (the
// current segment or its neighbour), and jumps across 50 segments (the
// search walks 50 neighbours). Queries per second.

#include "PathFixtures.h"
#include "WaypointKinds.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::PathTestActor;
using velmora::testing::WrittenLevel;

const int k_segments = 500;

vector3df corner(int k)
{
    return vector3df((k % 2) * 0.5f, (float)k, 0);
}

struct Fixture
{
    Fixture() : Graph(Actor.player())
    {
        formats::LevelEntry e;
        for (int k = 0; k <= k_segments; ++k)
        {
            const vector3df p = corner(k);
            formats::LevelWaypoint& w = e.waypoint((int16_t)k, {p.X, p.Y, p.Z}).kindIs(WP_PLAYER);
            if (k < k_segments)
                w.link((int16_t)(k + 1));
        }
        Ok = Level.load(e);
        if (Ok)
            Graph.AddWayPoint(&Level.Res.m_pWaypoints[0], &Level.Res);
    }

    //! A point a little off segment i, fraction f along it.
    static vector3df near(int i, float f)
    {
        return corner(i) + (corner(i + 1) - corner(i)) * f + vector3df(0.05f, 0, 1);
    }

    PathTestActor Actor;
    WrittenLevel Level;
    PlayerPathGraph Graph;
    bool Ok = false;
};

void BM_CachedRepeat(benchmark::State& state)
{
    Fixture f;
    if (!f.Ok)
        return state.SkipWithError("level not written");
    vector3df pos = Fixture::near(250, 0.5f);
    f.Graph.GetMoveDirThoughWayPoint(pos, true, false);
    for (auto _ : state)
    {
        vector3df q = pos;
        benchmark::DoNotOptimize(f.Graph.GetMoveDirThoughWayPoint(q, true, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedRepeat);

void BM_NeighbourSteps(benchmark::State& state)
{
    Fixture f;
    if (!f.Ok)
        return state.SkipWithError("level not written");
    // Four steps per segment, there and back along the whole path.
    std::vector<vector3df> walk;
    for (int i = 0; i < k_segments; ++i)
        for (float t : {0.1f, 0.35f, 0.6f, 0.85f})
            walk.push_back(Fixture::near(i, t));
    for (int i = (int)walk.size() - 1; i >= 0; --i)
        walk.push_back(walk[i]);
    size_t n = 0;
    for (auto _ : state)
    {
        vector3df q = walk[n];
        benchmark::DoNotOptimize(f.Graph.GetMoveDirThoughWayPoint(q, true, false));
        n = n + 1 == walk.size() ? 0 : n + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NeighbourSteps);

void BM_JumpAcross50Segments(benchmark::State& state)
{
    Fixture f;
    if (!f.Ok)
        return state.SkipWithError("level not written");
    const vector3df from = Fixture::near(200, 0.5f);
    const vector3df to = Fixture::near(250, 0.5f);
    bool forward = true;
    for (auto _ : state)
    {
        vector3df q = forward ? to : from;
        benchmark::DoNotOptimize(f.Graph.GetMoveDirThoughWayPoint(q, true, false));
        forward = !forward;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JumpAcross50Segments);

} // namespace
