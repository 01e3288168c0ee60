// Sliding stones among 500 other actors on a writer-made level: one frame of
// 1, 10 and 100 kicked stones, each scanning the level's active list for the
// actors its sweep may touch. Stones per second; the stones start again
// every 60 frames (2 s), so every frame measured has them sliding or
// coming to rest.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CLevel.h"
#include "CStone.h"
#include "ISceneManager.h"
#include "LevelContext.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;

void BM_SlidingStones(benchmark::State& state)
{
    const int stones = static_cast<int>(state.range(0));
    formats::LevelFiles files(1);
    for (int type : {20, 23})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type)));
    LevelContext::Options options;
    options.level = 1;
    LevelContext bench(files, options);
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, shape::floor(-10.0f, 200.0f, 0.0f, shape::Lane{-60.0f, 60.0f}));
    if (!bench.ok() || !bench.buildWorld(spec))
    {
        state.SkipWithError("no bench level");
        return;
    }
    bench.scene().m_pSceneManager->setActiveCamera(nullptr);
    CLevel& level = bench.level();

    // 500 still actors in rows beside the stones' lanes.
    for (int i = 0; i < 500; ++i)
    {
        // Alternates between x = 52 and -52, with y running from 0 to 199.6. With half a unit of
        // box on each side they begin at 51.5, clear of the outermost stone, whose box ends at
        // 44.5. They lengthen the scan without being in the way.
        CDynamicObject* a = velmora::testing::makeActor<CDynamicObject>(
            bench, 20, WP_STATIC_OBJECT, vector3df(i % 2 ? 52.0f : -52.0f, 0.4f * i, 0.0f));
        if (!a)
        {
            state.SkipWithError("actor refused");
            return;
        }
        a->m_ModelBox = aabbox3df(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f);
        a->m_BoxMode = 2;
        // The box was replaced by hand after the actor was made, so the world box has to be
        // computed again.
        a->UpdateBBox();
        level.m_ActiveList.push_back(a);
    }
    std::vector<std::pair<int, CDynamicObject*>> pool;
    for (int i = 0; i < stones; ++i)
        pool.push_back({BULLET_STONE, CDynamicObject::CreateBulletObj(BULLET_STONE, nullptr, &bench.scene())});
    velmora::testing::fillBulletPool(level, pool);
    std::vector<CStone*> moving;
    for (auto& slot : pool)
    {
        // The cast is unchecked and relies on every pool entry having been created as BULLET_STONE
        // above.
        CStone* s = static_cast<CStone*>(slot.second);
        s->m_ModelBox = aabbox3df(-0.4f, -0.4f, 0.0f, 0.4f, 0.4f, 0.8f);
        s->m_BoxMode = 2;
        s->SetAppear(true);
        // Stones join the same list, so it grows with them: 100 stones make 600 entries, up to
        // 60,000 visits in a frame if each stone walks it all.
        level.m_ActiveList.push_back(s);
        moving.push_back(s);
    }
    // Puts every stone back on its starting line with the same speed, whatever state the last run
    // left it in.
    auto restart = [&]() {
        for (size_t i = 0; i < moving.size(); ++i)
        {
            CStone* s = moving[i];
            // Lanes are 0.9 apart and the boxes 0.8 wide, leaving 0.1 between neighbours. Stone 99
            // starts at x = 44.1. The last position is set too, so the jump back does not look
            // like a move.
            s->m_Pos = s->m_LastPos = vector3df(-45.0f + 0.9f * static_cast<float>(i), 0.0f, 0.0f);
            s->m_State = CStone::STONE_MOVING;
            s->m_bActive = true;
            s->m_ExtSpeed = s->m_MoveVel = vector3df(0.0f, 12.0f, 0.0f);
            s->m_Speed = vector3df();
            s->m_PhysicsMode = 3;
            s->UpdateBBox();
        }
    };
    restart();

    int frame = 0;
    for (auto _ : state)
    {
        for (CStone* s : moving)
        {
            // No level update runs in this loop, so the step is set by hand; 1/30 s agrees with
            // the 33 ms passed to Update.
            s->m_Step = 1.0f / 30.0f;
            s->Update(33);
        }
        // The count is raised before the test, so 60 updates pass before the first restart. The
        // restart is inside the timed loop, spread over those 60 frames.
        if (++frame % 60 == 0)
            restart();
    }
    // One item is one stone updated for one frame: 1,000 iterations with 10 stones count as
    // 10,000.
    state.SetItemsProcessed(state.iterations() * stones);
    state.counters["stones/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * stones), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SlidingStones)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
