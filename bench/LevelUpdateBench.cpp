// The level's frame (CLevel::Update) on a writer-made boss level loaded by
// DoLoad: the player runs right along a floor among 0, 100, 400 and 900 plain
// actors (the base update) spread around his lane (the level's pools leave room for about 930
// actors of its own, so 900 stands for the thousand). Each frame is 30 ms
// with the run key held; every 300 frames he is put back at the start
// (outside the timing). Frames and actor updates per second; the second
// argument 1 runs the player alone (the frame's exclusive update), whose
// time over the whole frame's is the player's share. A first argument of -1
// puts the sample levels' world objects, enemies and bosses around his lane
// instead: one of every kind, each its real class with its model.

#include <benchmark/benchmark.h>

#include "ActorFactory.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "GamePad.h"
#include "LevelContext.h"
#include "SampleWorlds.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;

const int k_bossLevel = 3;

//! The way points' actors: plain dynamic objects with the base update.
CDynamicObject* MakePlain(const ActorRecipe& r)
{
    return new CDynamicObject(r.typeId);
}
//! The cannon a static object's way point also makes: left out, so that the
//! way points stay one plain actor each.
CDynamicObject* MakeNothing(const ActorRecipe&)
{
    return nullptr;
}
const int k_resetFrames = 300;

formats::LevelFiles BenchLevel(int actors)
{
    formats::LevelFiles files(k_bossLevel);
    files.models = formats::PlayerKit().models(velmora::testing::gameModelNames());
    for (int type : {57, 79, 20})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type)));
    files.level.collide(formats::ColKind::Solid, shape::floor(-20.0f, 120.0f, 0.0f, {-10.0f, 10.0f}));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 120, 0}).kindIs(WP_PLAYER);
    // Beside his lane, every 0.06 along the 54 units he runs before a reset.
    for (int i = 0; i < actors; ++i)
    {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * (1.5f + static_cast<float>(i % 7));
        const float y = 0.06f * static_cast<float>(i);
        e.waypoint(static_cast<int16_t>(2 + i), {x, y, 0}).kindIs(WP_STATIC_OBJECT);
    }
    return files;
}

//! The boss level's lane with the way points of the sample levels that
//! place the world objects, enemies and bosses (each level's own player,
//! path and check point left out; the snowman too), every other level's on the left of
//! the lane and the others' on its right, clear of it, on a wider floor, so
//! that every kind is there, and every model they load.
formats::LevelFiles EveryKindLevel()
{
    formats::LevelFiles files = BenchLevel(0);
    files.level.collide(formats::ColKind::Solid, shape::floor(-20.0f, 120.0f, 0.0f, {-45.0f, 45.0f}));
    namespace sd = velmora::sampledata;
    const std::vector<formats::LevelFiles> levels = sd::sampleLevels();
    for (const formats::ModelSpec& m : sd::actorModels(levels))
        files.models.push_back(m);
    auto& points = files.level.entry.waypoints;
    // The way points every sample level starts with: player, two path points, check point.
    const int skipped = 4;
    int side = 0;
    for (int level : {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 25})
    {
        const int base = static_cast<int>(points.size()) - skipped;
        const float dx = side++ % 2 ? -32.0f : 8.0f;
        const std::vector<formats::LevelWaypoint>& from = levels[static_cast<size_t>(level)].level.entry.waypoints;
        for (size_t i = skipped; i < from.size(); ++i)
        {
            formats::LevelWaypoint w = from[i];
            // The snowman takes the player onto his arena's ledge: his
            // boards and switches stay, he is left out.
            if (w.kind == WP_BOSS_SNOWMAN)
                w.kind = WP_MARKER;
            w.id = static_cast<int16_t>(points.size());
            w.pos[0] += dx;
            w.script = -1;
            std::vector<int16_t> links;
            for (int16_t l : w.links)
                if (l >= skipped)
                    links.push_back(static_cast<int16_t>(l + base));
            w.links = links;
            points.push_back(w);
        }
    }
    return files;
}

void BM_LevelUpdate(benchmark::State& state)
{
    const int actors = static_cast<int>(state.range(0));
    const bool alone = state.range(1) != 0;
    LevelContext::Options options;
    options.level = k_bossLevel;
    LevelContext bench(actors < 0 ? EveryKindLevel() : BenchLevel(actors), options);
    if (actors >= 0)
    {
        // One plain actor per way point (the cannon a static object would
        // add stays out). These creators stay for the process: the case of
        // every kind, which needs the real ones, is listed first.
        RegisterActorCreator(WP_STATIC_OBJECT, &MakePlain);
        RegisterActorCreator(WP_CANNON, &MakeNothing);
    }
    CLevel& level = bench.level();
    CBoy* boy = bench.ok() && bench.loadLevel() ? dynamic_cast<CBoy*>(level.m_pPlayer) : nullptr;
    if (!boy)
    {
        state.SkipWithError("no bench level");
        return;
    }
    level.Restart(false);
    bench.pads.hold(0, 1 << 30, GAMEPAD_KEY_RUN_RIGHT);

    int frame = 0;
    long updates = 0;
    bool ran = false;
    for (auto _ : state)
    {
        if (frame % k_resetFrames == 0 && frame > 0)
        {
            state.PauseTiming();
            level.Restart(false);
            state.ResumeTiming();
        }
        // Pressed again after each restart (which resets the pad).
        bench.pads.step(frame % k_resetFrames, 30);
        boy->m_bExclusiveUpdate = alone;
        level.Update(30);
        updates += static_cast<long>(alone ? 1 : level.m_ActiveList.size() + 1);
        ran = ran || boy->m_Motion == MOTION_RUN;
        ++frame;
    }
    // The first short run may stop before the walk becomes a run.
    if (!ran && frame > 60)
        state.SkipWithError("the player does not run");
    state.counters["actors"] = static_cast<double>(level.m_Actors.size());
    state.counters["active"] = static_cast<double>(level.m_ActiveList.size());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelUpdate)
    ->Args({-1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({400, 0})
    ->Args({900, 0})
    ->Args({900, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
