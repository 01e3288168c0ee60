// One CLevel::Update frame (30 ms) of a writer-made level 17 with the kit's
// player and ten auto-track cannons around him sharing the level's six
// homing balls: the cannons' timers, the balls' straight flights, homing,
// ground queries, actor overlaps and explosions. Frames per second.

#include <benchmark/benchmark.h>

#include "ActorFlags.h"
#include "CMainGame.h"
#include "LevelFrameBench.h"
#include "UfoLevel.h"

namespace
{

void BM_HomingBalls(benchmark::State& state)
{
    formats::LevelFiles files = velmora::testing::ufoFiles(17, false);
    for (int i = 0; i < 10; ++i)
    {
        const float y = -4.5f + static_cast<float>(i);
        velmora::testing::addCannon(files, {1.5f, y, 3}, 100, {1.5f, y + 1, 3});
    }
    velmora::testing::UfoLevel w(files, 17);
    if (!w.ready())
    {
        state.SkipWithError("no level");
        return;
    }
    // The balls explode on the player, who takes no harm.
    _is_muteki = true;
    CLevel& level = w.level();
    for (auto _ : state)
    {
        getGame()->m_nGameClock += 30;
        level.Update(30);
    }
    int flying = 0;
    for (CDynamicObject* b : w.pool(BULLET_AUTO_TRACK_BALL))
        flying += b->m_bVisible ? 1 : 0;
    state.counters["balls flying"] = flying;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HomingBalls)->Unit(benchmark::kMicrosecond);

} // namespace
