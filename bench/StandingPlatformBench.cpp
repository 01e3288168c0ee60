// The standing objects in one level frame: 50 free springs riding 50 moving
// platforms (each spring dropped onto its platform's loop) and 100 falling-
// ground tiles near the player, all through CLevel::Update at 30 ms on a
// writer-made level loaded by DoLoad. Frames per second and actors per
// second.

#include <benchmark/benchmark.h>

#include "CDynamicBounce.h"
#include "CDynamicFallGround.h"
#include "CDynamicPlatform.h"
#include "CLevel.h"
#include "LevelContext.h"
#include "LevelFrameBench.h"
#include "RideFiles.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;

//! A boss level (the player starts at once) with the player on the floor at
//! the origin; 50 platforms on square loops of side 1.5 in a grid 3 above
//! him, a free spring 0.5 above each; ten rows of ten falling-ground tiles
//! beside him.
formats::LevelFiles BenchFiles()
{
    formats::LevelFiles files = ride::Files(3);
    const auto names = velmora::testing::gameModelNames();
    // Platforms whose box lies about their position, as the free spring's
    // landing rule takes them.
    for (int type = 9; type <= 16; ++type)
        if (formats::ModelSpec* m = files.model(names(type)))
            m->boxLo[2] = -0.15f, m->boxHi[2] = 0.15f;
    formats::ModelSpec spring(names(4));
    spring.boxLo = {-0.3f, -0.3f, 0.0f};
    spring.boxHi = {0.3f, 0.3f, 0.3f};
    spring.clip("idle", 1000).clip("hurt", 300);
    files.models.push_back(spring);
    formats::ModelSpec tile(names(28));
    tile.boxLo = {-0.26f, -0.26f, -0.2f};
    tile.boxHi = {0.26f, 0.26f, 0.0f};
    files.models.push_back(tile);

    auto& e = files.level.entry;
    int16_t id = 0;
    e.waypoint(id, {0, 0, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(id + 1);
    ++id;
    e.waypoint(id++, {0, 40, 0}).kindIs(WP_PLAYER);
    for (int i = 0; i < 50; ++i)
    {
        // Within the range of the springs' class (15 units in this level),
        // above the player's head.
        const float x = static_cast<float>(i % 10 - 5) * 2.0f + 0.5f, y = static_cast<float>(i / 10) * 2.0f - 4.0f;
        const int16_t self = id;
        e.waypoint(self, {x, y, 3}).kindIs(WP_PLATFORM).withParams({1, 0, 50, 1, 0}).link(self + 1);
        e.waypoint(self + 1, {x, y, 3}).kindIs(WP_PATH_POINT).link(self + 2);
        e.waypoint(self + 2, {x, y + 1.5f, 3}).kindIs(WP_PATH_POINT).link(self + 3);
        e.waypoint(self + 3, {x + 1.5f, y + 1.5f, 3}).kindIs(WP_PATH_POINT).link(self + 4);
        e.waypoint(self + 4, {x + 1.5f, y, 3}).kindIs(WP_PATH_POINT).link(self + 1);
        // Free (flag 0x1); its path point gives the facing.
        e.waypoint(self + 5, {x, y, 3.5f}).kindIs(WP_BOUNCE).withParams({1}).flagsAre(1).link(self + 6);
        e.waypoint(self + 6, {x, y + 1, 3.5f}).kindIs(WP_PATH_POINT);
        id = static_cast<int16_t>(self + 7);
    }
    for (int row = 0; row < 10; ++row)
    {
        const float x = -6.0f + static_cast<float>(row) * 0.6f;
        e.waypoint(id, {x, -6, 0}).kindIs(WP_FALL_GROUND).withParams({10}).link(id + 1);
        e.waypoint(id + 1, {x, 0, 0}).kindIs(WP_MARKER);
        id = static_cast<int16_t>(id + 2);
    }
    return files;
}

void BM_StandingLevelFrame(benchmark::State& state)
{
    LevelContext bench(BenchFiles(), velmora::testing::atLevel(3));
    if (!velmora::testing::startBenchLevel(bench, state))
        return;
    CLevel& level = bench.level();
    const int springs = velmora::testing::countActors<CDynamicBounce>(level);
    const int platforms = velmora::testing::countActors<CDynamicPlatform>(level);
    const int tiles = velmora::testing::countActors<CDynamicFallGround>(level);
    if (springs != 50 || platforms != 50 || tiles != 100)
    {
        state.SkipWithError("standing actors missing");
        return;
    }
    for (int i = 0; i < 60; ++i)
        level.Update(30);
    // Each spring has come down onto its platform and rides it.
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (CDynamicBounce* s = dynamic_cast<CDynamicBounce*>(level.m_Actors[i]))
            if (s->m_State != CDynamicBounce::BOUNCE_STATE_READY || s->m_Pos.Z < 3.0f || s->m_Pos.Z > 3.2f)
            {
                state.SkipWithError("a spring is not on its platform");
                return;
            }
    velmora::testing::timeLevelFrames(level, state, springs + platforms + tiles);
}
BENCHMARK(BM_StandingLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
