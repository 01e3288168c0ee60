// The level's frame (CLevel::Update, 30 ms) with every thrown diamond of
// the pool in play on a writer-made level loaded by DoLoad: 25 thrown as a
// statue throws them and 15 as boxes do (40, the pool's size), flying,
// landing and then rolling with the motion sensor on. Every 100 frames (3 s,
// before they time out) the items go back to the pool and are thrown again,
// outside the timing; the player stands far up his path, out of their way.
// Frames, item updates per second and the mean active list.

#include <benchmark/benchmark.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "CMotionSensor.h"
#include "CProvisionalItem.h"
#include "ItemBench.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::vector3df;
using velmora::testing::ItemLevel;

const int k_cycleFrames = 100;
const int k_fromStatue = 25;
const int k_fromBoxes = 15;

//! Back to the pool, then 25 diamonds from a statue's spot and 15 from
//! three boxes' spots, with the throws' velocities; the count lent.
int ThrowAll(CLevel& level)
{
    level.Restart(false);
    int lent = 0;
    const vector3df statue(0, 6, 0);
    for (int i = 0; i < k_fromStatue; ++i)
    {
        const float h = -1.25f + 3.75f * static_cast<float>(i) / (k_fromStatue - 1);
        lent += CProvisionalItem::Throw(BULLET_THROWN_DIAMOND, statue + vector3df(0, 0, 2), statue,
                                        CProvisionalItem::THROWN_BY_STATUE, vector3df(0, h, 20)) != nullptr;
    }
    for (int i = 0; i < k_fromBoxes; ++i)
    {
        const vector3df box(0, -6.0f + 3.0f * static_cast<float>(i % 3), 0);
        lent += CProvisionalItem::Throw(BULLET_THROWN_DIAMOND, box + vector3df(0, 0, 1), box,
                                        CProvisionalItem::THROWN_BY_BOX, vector3df(0, 5, 12)) != nullptr;
    }
    return lent;
}

void BM_ThrownItemsFrame(benchmark::State& state)
{
    ItemLevel l(0);
    if (!l.load())
    {
        state.SkipWithError("no bench level");
        return;
    }
    CLevel& level = l.level();
    CMainGame::g_isMotionSenorEnable = true;
    CMotionSensor::Init(0.0f, 0.3f, 0.9f);
    l.bench->onUpdate = nullptr;
    int frame = 0;
    int lent = 0;
    long updates = 0;
    for (auto _ : state)
    {
        if (frame % k_cycleFrames == 0)
        {
            state.PauseTiming();
            lent = ThrowAll(level);
            l.placePlayer(vector3df(0, 45, 0));
            state.ResumeTiming();
        }
        l.run(1, 30);
        updates += static_cast<long>(level.m_ActiveList.size());
        ++frame;
    }
    CMainGame::g_isMotionSenorEnable = false;
    if (lent != k_fromStatue + k_fromBoxes)
        state.SkipWithError("the pool does not hold 40 thrown diamonds");
    state.counters["items"] = static_cast<double>(lent);
    state.counters["active"] = static_cast<double>(updates) / static_cast<double>(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThrownItemsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
