// Fires in one level frame: 50 timed fires (burn 100 ms, off 100 ms) near
// the player, flaring up and dying down all the time (the flame billboard
// resized, its picture swapped every 100 ms), through CLevel::Update at
// 30 ms on a writer-made level loaded by DoLoad, the frame clock moving the
// system clock the fires read. Frames per second and actors per second.

#include <benchmark/benchmark.h>

#include "CFire.h"
#include "CLevel.h"
#include "LevelContext.h"
#include "LevelFrameBench.h"
#include "RideFiles.h"
#include "WaypointKinds.h"

namespace
{

using velmora::testing::LevelContext;

const int k_fires = 50;

//! A boss level (the player starts at once) with the player at the origin
//! and 50 fires in a grid ahead of him.
formats::LevelFiles BenchFiles()
{
    formats::LevelFiles files = ride::Files(3);
    formats::ModelSpec brazier(velmora::testing::gameModelNames()(29));
    brazier.boxLo = {-0.3f, -0.3f, 0.0f};
    brazier.boxHi = {0.3f, 0.3f, 1.0f};
    files.models.push_back(brazier);
    auto& e = files.level.entry;
    int16_t id = 0;
    e.waypoint(id, {0, 0, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(id + 1);
    ++id;
    e.waypoint(id++, {0, 40, 0}).kindIs(WP_PLAYER);
    for (int i = 0; i < k_fires; ++i)
    {
        const float x = static_cast<float>(i % 10 - 5) * 1.5f, y = 3.0f + static_cast<float>(i / 10) * 1.5f;
        e.waypoint(id++, {x, y, 0}).kindIs(WP_FIRE).withParams({100, 100, 0});
    }
    return files;
}

void BM_FireLevelFrame(benchmark::State& state)
{
    LevelContext bench(BenchFiles(), velmora::testing::atLevel(3));
    if (!velmora::testing::startBenchLevel(bench, state))
        return;
    CLevel& level = bench.level();
    if (velmora::testing::countActors<CFire>(level) != k_fires)
    {
        state.SkipWithError("fires missing");
        return;
    }
    bench.onUpdate = [&level](unsigned int dt) { level.Update(static_cast<long>(dt)); };
    bench.frames(40, 30);
    // Every fire has its flame and has gone round its rhythm at least once.
    int lit = 0;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (CFire* f = dynamic_cast<CFire*>(level.m_Actors[i]))
        {
            if (!f->m_pFlameNode)
            {
                state.SkipWithError("a fire without its flame");
                return;
            }
            lit += f->m_State != CFire::FIRE_INIT;
        }
    if (lit != k_fires)
    {
        state.SkipWithError("a fire is not running");
        return;
    }
    for (auto _ : state)
        bench.frame(30);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["actors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * k_fires, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FireLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
