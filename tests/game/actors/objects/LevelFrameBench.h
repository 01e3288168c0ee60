#ifndef VELMORA_TESTS_LEVEL_FRAME_BENCH_H
#define VELMORA_TESTS_LEVEL_FRAME_BENCH_H

// The benchmarks of world objects in one level frame share this: the bench
// level loaded by DoLoad and restarted, the actors of class T counted, and
// the timed loop of 30 ms CLevel::Update frames with its rates.

#include <benchmark/benchmark.h>

#include "CLevel.h"
#include "LevelContext.h"

namespace velmora
{
namespace testing
{

//! Loads and restarts the bench's level; false (the benchmark skipped with
//! a reason) when it cannot.
inline bool startBenchLevel(LevelContext& bench, benchmark::State& state)
{
    if (!bench.ok() || !bench.loadLevel())
    {
        state.SkipWithError("no bench level");
        return false;
    }
    bench.level().Restart(false);
    return true;
}

//! The level's actors of class T.
template <class T>
int countActors(CLevel& level)
{
    int n = 0;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        n += dynamic_cast<T*>(level.m_Actors[i]) != nullptr;
    return n;
}

//! The timed frames of 30 ms, then frames and actor updates per second.
inline void timeLevelFrames(CLevel& level, benchmark::State& state, int actors)
{
    for (auto _ : state)
        level.Update(30);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["actors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * actors, benchmark::Counter::kIsRate);
}

} // namespace testing
} // namespace velmora

#endif
