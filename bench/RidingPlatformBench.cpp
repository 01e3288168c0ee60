// The riding actors in one level frame: 100 moving platforms on looping
// paths around the player, the near ones holding star trails, one of them
// carrying him, and 25 wheels (100 pieces), all through CLevel::Update at
// 30 ms on a writer-made level loaded by DoLoad. Frames per second and
// actors per second.

#include <benchmark/benchmark.h>

#include "CBoy.h"
#include "CDynamicPlatform.h"
#include "CLevel.h"
#include "LevelContext.h"
#include "RideFiles.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;

//! A boss level (the player starts at once): the player on a platform at
//! the origin, 99 more platforms in a grid around him, each on a square
//! loop of side 1.5, sizes 0-7 in turn; 25 wheels on rails of length 10
//! beside them.
formats::LevelFiles BenchFiles()
{
    formats::LevelFiles files = ride::Files(3);
    auto& e = files.level.entry;
    int16_t id = 0;
    e.waypoint(id, {0, 0, 1.5f}).kindIs(WP_PLAYER).withParams({0, 1}).link(id + 1);
    ++id;
    e.waypoint(id++, {0, 40, 1.5f}).kindIs(WP_PLAYER);
    for (int i = 0; i < 100; ++i)
    {
        const float x = static_cast<float>(i % 10 - 5) * 3.0f, y = static_cast<float>(i / 10 - 5) * 3.0f;
        const vector3df at = i == 0 ? vector3df(0, 0, 1) : vector3df(x, y, 1);
        const int16_t size = static_cast<int16_t>(i % 8);
        const int16_t self = id;
        e.waypoint(self, {at.X, at.Y, at.Z}).kindIs(WP_PLATFORM).withParams({1, 0, 50, 1, size}).link(self + 1);
        e.waypoint(self + 1, {at.X, at.Y, at.Z}).kindIs(WP_PATH_POINT).link(self + 2);
        e.waypoint(self + 2, {at.X, at.Y + 1.5f, at.Z}).kindIs(WP_PATH_POINT).link(self + 3);
        e.waypoint(self + 3, {at.X + 1.5f, at.Y + 1.5f, at.Z}).kindIs(WP_PATH_POINT).link(self + 4);
        e.waypoint(self + 4, {at.X + 1.5f, at.Y, at.Z}).kindIs(WP_PATH_POINT).link(self + 1);
        id = static_cast<int16_t>(self + 5);
    }
    for (int i = 0; i < 25; ++i)
    {
        const float x = 40.0f + static_cast<float>(i % 5) * 6.0f, y = static_cast<float>(i / 5) * 14.0f - 30.0f;
        const int16_t self = id;
        e.waypoint(self, {x, y, 3}).kindIs(WP_WHEEL_PLATFORM).link(self + 1);
        e.waypoint(self + 1, {x, y, 3}).kindIs(WP_PATH_POINT).link(self + 2);
        e.waypoint(self + 2, {x, y + 14.0f, 3}).kindIs(WP_PATH_POINT);
        id = static_cast<int16_t>(self + 3);
    }
    return files;
}

void BM_RidingLevelFrame(benchmark::State& state)
{
    LevelContext bench(BenchFiles(), velmora::testing::atLevel(3));
    if (!bench.ok() || !bench.loadLevel())
    {
        state.SkipWithError("no bench level");
        return;
    }
    CLevel& level = bench.level();
    level.Restart(false);
    int actors = 0;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        actors += dynamic_cast<CDynamicPlatform*>(level.m_Actors[i]) != nullptr;
    if (actors != 200)
    {
        state.SkipWithError("riding actors missing");
        return;
    }
    for (int i = 0; i < 30; ++i)
        level.Update(30);
    CDynamicPlatform* under = dynamic_cast<CDynamicPlatform*>(level.m_Actors[1]);
    if (!under || !under->PlayerStandsOn())
    {
        state.SkipWithError("the player is not riding");
        return;
    }
    for (auto _ : state)
        level.Update(30);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["actors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * actors, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RidingLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
