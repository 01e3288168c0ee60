// The level's active list: 930 actors (with the player and the level's
// pooled bullets, near a full UID table) in 20 groups along a level, with
// their models, rebuilt around a player walking back and forth, as once per
// frame. Microseconds per rebuild.

#include <benchmark/benchmark.h>

#include "ActorFactory.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "LevelContext.h"
#include "Shapes.h"
#include "WaypointKinds.h"

namespace
{

using velmora::testing::LevelContext;

const int kActors = 930;
const int kGroups = 20;

CDynamicObject* MakePlain(const ActorRecipe&)
{
    return new CDynamicObject(20);
}

void BM_UpdateActiveList(benchmark::State& state)
{
    formats::LevelFiles files(0);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    for (int i = 0; i < kActors; ++i)
        e.waypoint(static_cast<int16_t>(2 + i), {static_cast<float>(i % 7) - 3.0f, 0.25f * static_cast<float>(i) - 125.0f, 0})
            .kindIs(WP_ITEM);
    // Group actions naming no way point: they only raise the group count.
    auto& groups = e.script(0);
    for (int g = 1; g < kGroups; ++g)
        groups.action(SCRIPT_ACT_SET_GROUP, {-1});
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-130, 130, 0, {-10, 10}));
    for (int type : {57, 79, 20})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type)));
    LevelContext bench(files);
    RegisterActorCreator(WP_ITEM, &MakePlain);
    CLevel& level = bench.level();
    level.m_nLoadStep = 0;
    int loaded = 0;
    for (int calls = 0; calls < 5000 && loaded == 0; ++calls)
        loaded = level.DoLoad();
    if (!bench.ok() || loaded != 1 || !level.m_pPlayer)
    {
        state.SkipWithError("no bench level");
        return;
    }
    // Neighbouring actors share a group; the classes vary.
    const int classes[4] = {1, 2, 3, 5};
    int n = 0;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
    {
        CDynamicObject* a = level.m_Actors[i];
        if (a == level.m_pPlayer || a->m_WaypointId < 2)
            continue;
        a->m_GroupId = n * kGroups / kActors;
        a->m_ActiveRange = classes[n % 4];
        a->m_bCastShadow = n % 3 == 0;
        ++n;
    }
    level.InitializeActorsGroupList();
    if (level.m_nGroups != kGroups || n != kActors)
    {
        state.SkipWithError("groups not made");
        return;
    }
    level.m_Camera.SetControl(CAM_TARGET, true);

    int frame = 0;
    for (auto _ : state)
    {
        // Back and forth along the level, a quarter unit a frame.
        const int step = frame++ % 2000;
        const float y = step < 1000 ? 0.25f * static_cast<float>(step) - 125.0f
                                    : 125.0f - 0.25f * static_cast<float>(step - 1000);
        level.m_pPlayer->m_Pos.Y = y;
        level.m_Camera.m_vEye.Y = y;
        level.RemoveAllShadows();
        level.UpdateActiveList();
        benchmark::DoNotOptimize(level.m_ActiveList.size());
    }
}
BENCHMARK(BM_UpdateActiveList)->Unit(benchmark::kMicrosecond);

} // namespace
