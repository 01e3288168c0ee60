// One CLevel::Update frame (30 ms) of a writer-made boss level with the
// kit's player, one argument per boss:
//   0: level 11, the bee throwing its volleys (put back into the throw
//      whenever a volley ends), its two shots flying, sticking and
//      returning to the pool.
//   1: level 3, the flower through its volleys and rests, its 15 seeds kept
//      in flight (a freed seed is spat again at once).
// Frames per second.

#include <benchmark/benchmark.h>

#include "ActorFlags.h"
#include "BeeLevel.h"
#include "FlowerLevel.h"
#include "CMainGame.h"
#include "LevelFrameBench.h"

namespace
{

using velmora::testing::BeeLevel;

void BeeVolleys(benchmark::State& state)
{
    BeeLevel w;
    if (!w.ready())
    {
        state.SkipWithError("no bee level");
        return;
    }
    // The shots hit the floor, never the player: nothing ends the fight.
    _is_muteki = true;
    CLevel& level = w.level();
    w.until([&] { return w.bee->m_State == CBossBee::STATE_THROW; });
    int volleys = 0;
    for (auto _ : state)
    {
        if (w.bee->m_State != CBossBee::STATE_THROW)
        {
            w.bee->SetState(CBossBee::STATE_THROW);
            ++volleys;
        }
        // The stuck shots age on the game clock, which the shell advances.
        getGame()->m_nGameClock += 30;
        level.Update(30);
    }
    state.counters["volleys"] = volleys;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FlowerSeeds(benchmark::State& state)
{
    velmora::testing::FlowerLevel w;
    if (!w.ready())
    {
        state.SkipWithError("no flower level");
        return;
    }
    _is_muteki = true;
    CLevel& level = w.level();
    level.Update(30);
    for (auto _ : state)
    {
        // Tired spells end by themselves; the seeds are refilled each frame.
        for (int i = 0; i < 15; ++i)
            w.flower->SpawnSeed();
        getGame()->m_nGameClock += 30;
        level.Update(30);
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BossFrame(benchmark::State& state)
{
    switch (state.range(0))
    {
    case 0:
        BeeVolleys(state);
        break;
    case 1:
        FlowerSeeds(state);
        break;
    default:
        state.SkipWithError("no such boss");
        break;
    }
}
BENCHMARK(BM_BossFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
