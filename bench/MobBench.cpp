// Type-1 mobs patrolling one floor of a writer-made level around the kit's
// player: one CLevel::Update frame (30 ms) with 10, 50 and 100 of them,
// each walking mob running its blocking test over the level's active list.
// Mobs per second. The mobs are kept from resting (their walk timer is put
// back every frame), so every frame measured has them all walking or
// turning.

#include <benchmark/benchmark.h>

#include <vector>

#include "CBoy.h"
#include "CLevel.h"
#include "CMob.h"
#include "LevelContext.h"
#include "MobWorld.h"

namespace
{

using velmora::testing::LevelContext;
namespace shape = formats::shape;
namespace wpk = formats::wp;

void BM_PatrollingMobs(benchmark::State& state)
{
    const int mobs = static_cast<int>(state.range(0));
    formats::LevelFiles files = velmora::testing::mobFiles(3);
    files.level.collide(formats::ColKind::Solid, shape::floor(-20, 20, 0, shape::Lane{-20.0f, 20.0f}));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 10, 0}).kindIs(wpk::WP_PLAYER);
    // A grid of mobs within the player's range, each on a short path along y.
    for (int i = 0; i < mobs; ++i)
    {
        const float x = -8.1f + 1.8f * static_cast<float>(i % 10);
        const float y = -8.1f + 1.8f * static_cast<float>(i / 10);
        const int w = 2 + 3 * i;
        e.waypoint(static_cast<int16_t>(w), {x, y, 0}).kindIs(wpk::WP_MOB).withParams({1}).link(
            static_cast<int16_t>(w + 1));
        e.waypoint(static_cast<int16_t>(w + 1), {x, y, 0}).kindIs(wpk::WP_PATH_POINT).link(static_cast<int16_t>(w + 2));
        e.waypoint(static_cast<int16_t>(w + 2), {x, y + 1.5f, 0}).kindIs(wpk::WP_PATH_POINT);
    }
    LevelContext bench(files, velmora::testing::atLevel(3));
    if (!bench.ok() || !bench.loadLevel())
    {
        state.SkipWithError("no bench level");
        return;
    }
    CLevel& level = bench.level();
    level.Restart(false);
    std::vector<CMob*> all;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (CMob* m = dynamic_cast<CMob*>(level.m_Actors[i]))
            all.push_back(m);
    if (static_cast<int>(all.size()) != mobs)
    {
        state.SkipWithError("mobs missing");
        return;
    }
    // Walking from the start.
    level.Update(30);
    for (CMob* m : all)
        m->m_State = CMob::MOB_WALK, m->StartAnim("walk", false);

    for (auto _ : state)
    {
        for (CMob* m : all)
            m->m_MoveTime = 0;
        level.Update(30);
    }
    int walking = 0;
    for (CMob* m : all)
        walking += m->m_State == CMob::MOB_WALK || m->m_State == CMob::MOB_TURN;
    state.counters["walking"] = walking;
    state.SetItemsProcessed(state.iterations() * mobs);
    state.counters["mobs/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * mobs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PatrollingMobs)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
