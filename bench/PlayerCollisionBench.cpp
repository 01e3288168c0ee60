// The player's physics step on a writer-made boss level: he walks along a
// floor toward a wall among 0, 128 and 1,000 actors close enough to be
// candidates (the scan over the level's actors, the actor sweeps and the
// end-position check included). Steps per second; every step starts from
// the same place and speeds.

#include <benchmark/benchmark.h>

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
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

const int k_bossLevel = 19;

void BM_PlayerStep(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    formats::LevelFiles files(k_bossLevel);
    files.models = formats::PlayerKit().models(velmora::testing::gameModelNames());
    formats::Shape solid = shape::floor(-20.0f, 80.0f, 0.0f);
    solid.add(shape::wall(30.0f, 0.0f, 4.0f, shape::Facing::MinusY));
    files.level.collide(formats::ColKind::Solid, solid);
    files.level.entry.waypoint(0, {0, -20, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    files.level.entry.waypoint(1, {0, 80, 0}).kindIs(WP_PLAYER);
    LevelContext::Options options;
    options.level = k_bossLevel;
    LevelContext bench(files, options);
    if (!bench.ok() || !bench.loadScene() || bench.loadResource() != 0)
    {
        state.SkipWithError("no bench level");
        return;
    }
    bench.scene().m_pSceneManager->setActiveCamera(nullptr);
    CLevel& level = bench.level();
    CGameResource& res = bench.resource();
    CDynamicObject* made = CDynamicObject::CreateObj(&res.m_pWaypoints[0], &res, &bench.scene(), {}, 0);
    CBoy* boy = dynamic_cast<CBoy*>(made);
    if (!boy || !level.AddActor(boy, WP_PLAYER))
    {
        state.SkipWithError("no player");
        return;
    }
    level.m_pPlayer = boy;
    boy->ReInit();
    boy->UpdateBBox();

    // Boxes of 1 beside his lane, overlapping each other but not him; the
    // level holds only 1000 UIDs, so they join its actor list directly.
    for (int i = 0; i < crowd; ++i)
    {
        CDynamicObject* a = new CDynamicObject(20);
        const float side = i % 2 ? 1.0f : -1.0f;
        a->m_Pos = a->m_LastPos = vector3df(side * (0.8f + 0.05f * static_cast<float>(i % 10)),
                                            4.2f + 0.016f * static_cast<float>(i % 100),
                                            -0.5f + 0.002f * static_cast<float>(i));
        a->m_ModelBox = aabbox3df(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f);
        a->m_BoxMode = 2;
        a->m_bActive = true;
        a->UpdateBBox();
        level.m_Actors.push_back(a);
    }

    boy->SetMotion(MOTION_WALK);
    boy->m_GroundMaxSpeed = 5.9f;
    int candidates = 0;
    bool first = true;
    for (auto _ : state)
    {
        boy->m_Pos = boy->m_LastPos = vector3df(0.0f, 5.0f, 0.0015f);
        boy->m_ExtSpeed = vector3df(0.0f, 3.0f, 0.0f);
        boy->m_ExtAccel = boy->m_MoveAccel = vector3df();
        boy->m_Speed = vector3df();
        boy->m_GroundFlags = COL_GROUND;
        boy->m_NextMotion = -1;
        boy->m_SentMsgs.clear();
        boy->m_InboxRead = boy->m_InboxWrite;
        boy->m_Step = 0.03f;
        boy->UpdatePhysics();
        candidates = boy->m_CandidateCount;
        if (first && !(boy->m_ColFlags & COL_GROUND))
        {
            state.SkipWithError("the step met no floor");
            return;
        }
        first = false;
    }
    state.counters["candidates"] = candidates;
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerStep)->Arg(0)->Arg(128)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
