// The player's attacks among 500 actors of a writer-made level: one melee
// attack (DoAttack) testing the level's active list against its box, and
// one flying shot's frame with its sweep tested against the same list.
// Attacks and scans per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CPlayerBullet.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

namespace
{

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;

//! The player at the origin facing +y among 500 still actors in two rows
//! beside his way, a few of them within his reach.
struct Arena
{
    Arena() : p(velmora::testing::atLevel(0))
    {
        if (!p.boy)
            return;
        p.boy->ReInit();
        p.boy->SetMotion(MOTION_IDLE);
        p.boy->m_Pos = p.boy->m_LastPos = vector3df(0, 0, 0);
        p.boy->m_FaceDir = vector3df(0, 1, 0);
        p.boy->UpdateDisplayMatrix();
        p.boy->m_pNode->updateAbsolutePosition(false);
        CLevel& level = p.bench.level();
        for (int i = 0; i < 500; ++i)
        {
            CDynamicObject* a = velmora::testing::makeActor<CDynamicObject>(
                p.bench, 20, WP_STATIC_OBJECT, vector3df(i % 2 ? 1.0f : -1.0f, 0.2f * i - 4.0f, 0.0f));
            if (!a)
                return;
            a->m_ModelBox = aabbox3df(-0.3f, -0.3f, 0.0f, 0.3f, 0.3f, 0.6f);
            a->m_BoxMode = 2;
            a->m_bVisible = true;
            a->UpdateBBox();
            level.m_ActiveList.push_back(a);
        }
        ok = true;
    }

    //! The messages the actors were sent are dropped unread.
    void dropMessages()
    {
        CLevel& level = p.bench.level();
        for (irr::u32 i = 0; i < level.m_ActiveList.size(); ++i)
        {
            CDynamicObject* a = level.m_ActiveList[i];
            a->m_InboxRead = a->m_InboxWrite;
        }
    }

    PlayerBench p;
    bool ok = false;
};

void BM_MeleeAttack(benchmark::State& state)
{
    Arena arena;
    if (!arena.ok)
    {
        state.SkipWithError("no bench level");
        return;
    }
    CBoy* boy = arena.p.boy;
    int hits = 0;
    for (auto _ : state)
    {
        // A new frame each time, so every hit sends its message.
        boy->m_SentMsgs.clear();
        hits += boy->DoAttack(ATTACK_NORMAL);
        arena.dropMessages();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["attacks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeleeAttack)->Unit(benchmark::kMicrosecond);

void BM_FlyingShotScan(benchmark::State& state)
{
    Arena arena;
    if (!arena.ok)
    {
        state.SkipWithError("no bench level");
        return;
    }
    CBoy* boy = arena.p.boy;
    CLevel& level = arena.p.bench.level();
    CPlayerBullet* shot = new CPlayerBullet(45);
    velmora::testing::fillBulletPool(level, {{BULLET_PLAYER_SHOT, shot}});
    shot->m_ModelBox = aabbox3df(-0.1f, -0.4f, -0.05f, 0.1f, 0.4f, 0.05f);
    shot->m_BoxMode = 2;
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_SHOOT);
    auto launch = [&]() {
        shot->m_State = CPlayerBullet::STATE_FREE;
        level.SetBulletFree(static_cast<int>(shot->m_ActorUid));
        boy->m_MotionTime = 100;
        boy->DoAttack(ATTACK_NORMAL);
        // Past the first 50 ms: every frame scans.
        shot->m_FlyTime = 50;
    };
    launch();
    for (auto _ : state)
    {
        shot->m_Step = 1.0f / 30.0f;
        shot->Update(33);
        if (shot->m_State != CPlayerBullet::STATE_FLYING)
            launch();
        arena.dropMessages();
    }
    state.counters["scans/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlyingShotScan)->Unit(benchmark::kMicrosecond);

} // namespace
