// The level's frame (CLevel::Update, 30 ms) with 500 pick-ups in range of
// the player on a writer-made level loaded by DoLoad: 200 still big
// diamonds and 100 items on vertical circles that sparkle, 100 diamonds
// moving along two-point paths, and 100 small diamonds within half a unit
// of the player that are drawn in and taken. The player stands; every 50
// frames the level restarts (outside the timing) so the drawn-in diamonds
// come back. Frames and item updates per second.

#include <benchmark/benchmark.h>

#include <cmath>

#include "CItem.h"
#include "CLevel.h"
#include "ItemBench.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::vector3df;
using velmora::testing::ItemLevel;

const int k_restartFrames = 50;

//! The bench's level: the items' way points after the player's.
void AddItems(ItemLevel& l)
{
    int16_t id = ItemLevel::k_first;
    // Still big diamonds on a ring of radius 3-7 around him.
    for (int i = 0; i < 200; ++i)
    {
        const float a = 0.0314f * static_cast<float>(i);
        const float r = 3.0f + static_cast<float>(i % 5);
        l.waypoint(id++, {r * std::cos(a), r * std::sin(a), 0.5f}, WP_ITEM).withParams({1, 1});
    }
    // Small diamonds on vertical circles of radius 0.5.
    for (int i = 0; i < 100; ++i)
    {
        const float x = -6.0f + 0.12f * static_cast<float>(i);
        l.waypoint(id, {x, 9.0f, 1.5f}, WP_ITEM).withParams({0, 1}).flagsAre(3).link(static_cast<int16_t>(id + 1));
        l.waypoint(static_cast<int16_t>(id + 1), {x, 8.5f, 1.5f}, WP_PATH_POINT);
        id = static_cast<int16_t>(id + 2);
    }
    // Small diamonds along two-point paths 2 units long.
    for (int i = 0; i < 100; ++i)
    {
        const float x = -6.0f + 0.12f * static_cast<float>(i);
        l.waypoint(id, {x, -9.0f, 0.5f}, WP_ITEM).withParams({0, 1}).flagsAre(1).link(static_cast<int16_t>(id + 1));
        l.waypoint(static_cast<int16_t>(id + 1), {x, -9.0f, 0.5f}, WP_PATH_POINT).link(static_cast<int16_t>(id + 2));
        l.waypoint(static_cast<int16_t>(id + 2), {x, -7.0f, 0.5f}, WP_PATH_POINT);
        id = static_cast<int16_t>(id + 3);
    }
    // Small diamonds right beside him: drawn in.
    for (int i = 0; i < 100; ++i)
    {
        const float a = 0.0628f * static_cast<float>(i);
        l.waypoint(id++, {0.9f * std::cos(a), 0.9f * std::sin(a), 0.3f}, WP_ITEM).withParams({0, 1});
    }
}

void BM_ItemsFrame(benchmark::State& state)
{
    ItemLevel l(3);
    AddItems(l);
    if (!l.load())
    {
        state.SkipWithError("no bench level");
        return;
    }
    CLevel& level = l.level();
    l.bench->onUpdate = nullptr;
    int frame = 0;
    long updates = 0;
    long taken = 0;
    for (auto _ : state)
    {
        if (frame % k_restartFrames == 0 && frame > 0)
        {
            state.PauseTiming();
            taken += level.m_nDiamonds;
            level.Restart(false);
            l.placePlayer(vector3df(0, 0, 0));
            state.ResumeTiming();
        }
        l.run(1, 30);
        updates += static_cast<long>(level.m_ActiveList.size());
        ++frame;
    }
    taken += level.m_nDiamonds;
    if (level.m_ActiveList.size() < 400)
        state.SkipWithError("the items are not in range");
    state.counters["active"] = static_cast<double>(level.m_ActiveList.size());
    state.counters["taken"] = static_cast<double>(taken);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ItemsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
