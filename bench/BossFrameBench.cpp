// One CLevel::Update frame (30 ms) of a writer-made boss level with the
// kit's player, one argument per boss:
//   0: level 11, the bee throwing its volleys (put back into the throw
//      whenever a volley ends), its two shots flying, sticking and
//      returning to the pool.
//   1: level 19, the UFO in blow pattern 1: its 14 blows placed, warning
//      and erupting (the level's frame alone does not animate their
//      sprites, so they stay erupting, each testing the player's box every
//      frame; "patterns" counts the restarts).
//   2: level 3, the flower through its volleys and rests, its 15 seeds kept
//      in flight (a freed seed is spat again at once).
//   3: level 7, the octopus through its cycle, both tentacles kept striking
//      and its 10 inks kept in flight.
//   4: level 15, the snowman through its throws, all its 3 small and 10
//      big snowballs kept in flight toward a wall past the player (a freed
//      ball is thrown again at once).
//   5: level 25, the wizard's second stage: the dragon walking its cycle
//      of throws, fires and laser with the wizard riding, both fires kept
//      burning (thrown again once both are back in the pool), 14 mobs;
//      the frame here also animates the scene, which the dragon's clips
//      need.
// Frames per second.

#include <benchmark/benchmark.h>

#include "ActorFlags.h"
#include "BeeLevel.h"
#include "CMainGame.h"
#include "FlowerLevel.h"
#include "LevelFrameBench.h"
#include "OctopusLevel.h"
#include "SnowmanLevel.h"
#include "UfoLevel.h"
#include "WizardLevel.h"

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

void UfoBlows(benchmark::State& state)
{
    velmora::testing::UfoLevel w;
    if (!w.ufo)
    {
        state.SkipWithError("no UFO level");
        return;
    }
    // The blows erupt under the player: unhurt, he ends nothing.
    _is_muteki = true;
    w.level().Update(30);
    int patterns = 0;
    for (auto _ : state)
    {
        if (w.ufo->m_State != CBossUFO::STATE_BLOWS)
        {
            w.ufo->m_State = CBossUFO::STATE_BLOWS;
            w.ufo->m_StateTime = 0;
            w.ufo->m_AttackType = 1;
            w.ufo->m_AttackStep = 0;
            for (CDynamicObject*& b : w.ufo->m_pBlows)
                b = nullptr;
            ++patterns;
        }
        getGame()->m_nGameClock += 30;
        w.level().Update(30);
    }
    state.counters["patterns"] = patterns;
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

void OctopusStrikes(benchmark::State& state)
{
    velmora::testing::OctopusLevel w;
    if (!w.ready() || !w.tentacles[0] || !w.tentacles[1])
    {
        state.SkipWithError("no octopus level");
        return;
    }
    // Tentacles and inks miss the player at the origin; nothing ends the fight.
    _is_muteki = true;
    CLevel& level = w.level();
    level.Update(30);
    MsgObject strike = {};
    strike.m_MsgId = MSG_APPEAR;
    for (auto _ : state)
    {
        for (COctopusTentacle* t : w.tentacles)
            if (t->m_State == COctopusTentacle::STATE_RETRACTED)
                t->ReciveMsg(&strike);
        for (int i = 0; i < 10; ++i)
            w.spit(3, i % 3);
        getGame()->m_nGameClock += 30;
        level.Update(30);
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void SnowmanThrows(benchmark::State& state)
{
    using namespace velmora::testing;
    formats::LevelFiles files = snowmanFiles();
    // The wall that ends the balls' flight past the player.
    files.level.collide(formats::ColKind::Solid, formats::shape::box({-20, -6, 2}, {20, -5, 10}));
    ObjectLevel w(files, 15);
    CBossSnowMan* man = w.ready() ? w.actor<CBossSnowMan>(k_snowmanWp) : nullptr;
    if (!man)
    {
        state.SkipWithError("no snowman level");
        return;
    }
    _is_muteki = true;
    // On the ledge, in front of the snowman but off the balls' line.
    w.boy->m_Pos = irr::core::vector3df(-3, 2, 3);
    CLevel& level = w.level();
    level.Update(30);
    int throws = 0;
    for (auto _ : state)
    {
        CDynamicObject* held = man->m_pBall;
        for (int kind : {BULLET_SNOWBALL, BULLET_BIG_SNOWBALL})
            for (;;)
            {
                man->m_pBall = nullptr;
                man->SpawnBullet(kind);
                if (!man->m_pBall)
                    break;
                man->ThrowBullet(0, man->m_pBall);
                ++throws;
            }
        man->m_pBall = held;
        getGame()->m_nGameClock += 30;
        level.Update(30);
    }
    state.counters["throws"] = throws;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void WizardSecondStage(benchmark::State& state)
{
    velmora::testing::WizardSetup setup;
    setup.dragon = true;
    velmora::testing::WizardLevel w(setup);
    if (!w.ready() || !w.dragon)
    {
        state.SkipWithError("no wizard level with its dragon");
        return;
    }
    _is_muteki = true;
    w.frame();
    w.endFirstStage();
    w.until([&] { return w.wizard->m_State == 11 && w.dragon->m_State == 2; });
    if (w.dragon->m_State != 2)
    {
        state.SkipWithError("the second stage did not start");
        return;
    }
    // The dragon's cycle waits for its clips, which the scene's animation
    // moves on: a whole frame of the bench (clock, level, scene) each time.
    int volleys = 0;
    for (auto _ : state)
    {
        if (w.firesOut() == 0)
        {
            w.wizard->DoAttack(2);
            ++volleys;
        }
        w.frame();
    }
    state.counters["volleys"] = volleys;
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
        UfoBlows(state);
        break;
    case 2:
        FlowerSeeds(state);
        break;
    case 3:
        OctopusStrikes(state);
        break;
    case 4:
        SnowmanThrows(state);
        break;
    case 5:
        WizardSecondStage(state);
        break;
    default:
        state.SkipWithError("no such boss");
        break;
    }
}
BENCHMARK(BM_BossFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

} // namespace
