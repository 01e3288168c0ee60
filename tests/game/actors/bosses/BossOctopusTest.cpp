// The octopus boss, its tentacles and its ink in a writer-made level 7 run
// by the level's own frame: registration, the fight's cycle and its timing,
// the held mobs, the tentacles' strikes, the ink's flight and landing row,
// the tied spell, hits and death, and links to nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BossRules.h"
#include "CameraCallLog.h"
#include "GameUtils.h"
#include "HUD.h"
#include "InboxWaiting.h"
#include "OctopusLevel.h"
#include "SaveFile.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using velmora::testing::k_octopusPos;
using velmora::testing::OctopusLevel;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::waiting;

namespace
{

int plays(int id)
{
    return SoundRecorder::count(SoundCall::Play, id);
}

std::string clip(const CDynamicObject* a)
{
    return a->GetCurAnimName();
}

void expectNear(const vector3df& a, const vector3df& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

//! One actor's frame outside the level's loop.
void step(CDynamicObject* a, long dt = 30)
{
    a->m_Step = static_cast<float>(dt) / 1000.0f;
    a->Update(dt);
}

} // namespace

TEST(BossOctopusTest, LevelSevenMakesTheOctopusItsTentaclesItsMobsAndTenInks)
{
    testing::internal::CaptureStderr();
    OctopusLevel w;
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready());
    EXPECT_EQ(err.find("no class"), std::string::npos) << err;
    EXPECT_EQ(w.octopus->m_Kind, WP_BOSS_OCTOPUS);
    EXPECT_EQ(w.octopus->m_TypeId, 70);
    for (COctopusTentacle* t : w.tentacles)
    {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_TypeId, 71);
    }
    for (CMob* m : w.mobs)
        ASSERT_NE(m, nullptr);
    const auto inks = w.inks();
    ASSERT_EQ(inks.size(), 10u);
    for (CDynamicObject* ink : inks)
    {
        EXPECT_NE(dynamic_cast<COctopusInk*>(ink), nullptr);
        EXPECT_EQ(ink->m_TypeId, 75);
    }
    // The links by position: path (facing +x), tentacles, spit target, mobs.
    expectNear(w.octopus->m_Pos, k_octopusPos);
    expectNear(w.octopus->m_FaceDir, vector3df(1, 0, 0));
    EXPECT_EQ(w.octopus->m_TentacleWaypointA, velmora::testing::k_tentacleAWp);
    EXPECT_EQ(w.octopus->m_TentacleWaypointB, velmora::testing::k_tentacleBWp);
    expectNear(w.octopus->m_SpitTarget, vector3df(0, 0, 0));
    ASSERT_EQ(w.octopus->m_MobWaypointIds.size(), 2u);
    EXPECT_EQ(w.octopus->m_MobWaypointIds[1], velmora::testing::k_heldMobWp[1]);
    expectNear(w.octopus->m_MobPositions[1], vector3df(6, 20, 0));
    ASSERT_NE(w.octopus->m_pHeadLight, nullptr);
    // The mesh node of "light", the first below "Object01".
    EXPECT_EQ(w.octopus->m_pHeadLight->getType(), irr::scene::ESNT_COLLADA_MESH);
    EXPECT_EQ(w.octopus->m_pHeadLight->getParent(), w.octopus->m_pNode->getSceneNodeFromName("light"));
    // The tentacle's reach: from its way point to its link, facing it.
    COctopusTentacle* a = w.tentacles[0];
    expectNear(a->m_StartPos, vector3df(-3, 10, 0.5f));
    expectNear(a->m_EndPos, vector3df(-3, 2, 0.5f));
    EXPECT_FLOAT_EQ(a->m_Length, 8.0f);
    expectNear(a->m_FaceDir, vector3df(0, -1, 0));

    // The mobs take their MSG_DISAPPEAR in their next frame.
    w.bench().frames(2, 30);
    EXPECT_EQ(w.octopus->m_State, CBossOctopus::STATE_WAKE);
    EXPECT_EQ(w.octopus->m_Lives, 4);
    EXPECT_FALSE(w.octopus->m_bActive);
    EXPECT_FALSE(w.octopus->m_bHarmful);
    ASSERT_EQ(w.octopus->m_Mobs.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(w.octopus->m_Mobs[i], w.mobs[i]);
        EXPECT_EQ(w.mobs[i]->m_ActiveRange, 8);
        EXPECT_EQ(w.mobs[i]->m_State, ACTOR_STATE_HIDDEN);
        EXPECT_FALSE(w.mobs[i]->m_bVisible);
    }
    for (COctopusTentacle* t : w.tentacles)
    {
        EXPECT_EQ(t->m_State, COctopusTentacle::STATE_RETRACTED);
        EXPECT_FALSE(t->m_bVisible);
        expectNear(t->m_Scale, vector3df(4, 1, 1));
    }
}

TEST(BossOctopusTest, TheCycleRunsOnItsTimes)
{
    velmora::testing::CameraCallLog camera;
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    // Frame numbers (of 30 ms) at which each thing was first seen.
    int frame = 0;
    auto run = [&](auto pred) {
        while (!pred() && frame < 5000)
            w.bench().frame(30), ++frame;
        return frame;
    };
    CBossOctopus& o = *w.octopus;
    const int wait = run([&] { return o.m_State == CBossOctopus::STATE_WAIT; });
    const int dive = run([&] { return o.m_State == CBossOctopus::STATE_TENTACLES; });
    EXPECT_EQ(dive - wait, 101); // past 3000 ms
    EXPECT_EQ(clip(&o), "idle_into_water");
    // Three strikes: the first in the frame that finds "idle_into_water"
    // over (counting 30 ms there), then 5000 ms apart with the remainder
    // over 5000 carried: 5010 ms, then 4990 + 30, then 5030.
    std::vector<int> strikes;
    std::string firstStrikeEnded;
    while (o.m_State == CBossOctopus::STATE_TENTACLES && frame < 5000)
    {
        const int before = plays(178);
        const std::string ending = clip(&o);
        w.bench().frame(30), ++frame;
        if (plays(178) > before && strikes.empty())
            firstStrikeEnded = ending;
        if (plays(178) > before)
            strikes.push_back(frame);
    }
    ASSERT_EQ(strikes.size(), 3u);
    EXPECT_EQ(firstStrikeEnded, "idle_into_water");
    EXPECT_EQ(strikes[1] - strikes[0], 166);
    EXPECT_EQ(strikes[2] - strikes[1], 167);
    EXPECT_EQ(frame - strikes[2], 167);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_SPIT_IDLE);
    EXPECT_EQ(clip(&o), "spit_out_water");

    // Volleys of 3, 5 and 7 shots, one per 210 ms (the first frame past
    // 200), after 1000 ms of "spit_ink_idle" (counted from 30 ms in the
    // frame that starts it) and then 6000 ms between.
    const int idle = run([&] { return clip(&o) == "spit_ink_idle"; });
    std::vector<std::vector<int>> volleys;
    int last = -1000;
    while (o.m_State != CBossOctopus::STATE_TO_TIED && frame < 5000)
    {
        const int before = plays(176);
        w.bench().frame(30), ++frame;
        if (plays(176) == before)
            continue;
        if (frame - last > 7)
            volleys.emplace_back();
        volleys.back().push_back(frame);
        last = frame;
    }
    ASSERT_EQ(volleys.size(), 3u);
    EXPECT_EQ(volleys[0].front() - idle, 33 + 7);
    for (size_t v = 0; v < 3; ++v)
    {
        EXPECT_EQ(volleys[v].size(), static_cast<size_t>(SPIT_ATTACK_NUM[v])) << v;
        for (size_t k = 1; k < volleys[v].size(); ++k)
            EXPECT_EQ(volleys[v][k] - volleys[v][k - 1], 7) << v;
        if (v > 0)
        {
            EXPECT_EQ(volleys[v].front() - volleys[v - 1].back(), 200 + 7) << v;
        }
    }
    // 200 ms after the third volley's wait it dives.
    EXPECT_EQ(frame - volleys[2].back(), 200 + 7);
    EXPECT_EQ(clip(&o), "spit_into_water");

    // Tied: one shake 700 ms in, solid 800 ms after "tied" starts, 5000 ms
    // of "tied" (both counted from 30 ms in the frame that starts it), then
    // down into the water.
    run([&] { return o.m_State == CBossOctopus::STATE_TIED; });
    EXPECT_EQ(clip(&o), "tied_out_water");
    camera.calls.clear();
    const int tiedLoop = run([&] { return clip(&o) == "tied"; });
    const int solid = run([&] { return o.m_bActive; });
    EXPECT_EQ(solid - tiedLoop, 26); // 810 > 800
    const int down = run([&] { return o.m_State != CBossOctopus::STATE_TIED; });
    EXPECT_EQ(down - tiedLoop, 166);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_DIVE);
    EXPECT_FALSE(o.m_bActive);
    int shakes = 0;
    for (const auto& c : camera.calls)
        if (c.name == "ShakeScreen")
        {
            ++shakes;
            EXPECT_EQ(c.args, (std::vector<float>{0, 1, 0.1f, 2}));
        }
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(o.m_pHeadLight->getMaterial(0).Diffuse.color, 0xFFFFFFFFu);
    // Up again and the mobs are thrown anew.
    run([&] { return o.m_State == CBossOctopus::STATE_WAKE; });
    EXPECT_EQ(clip(&o), "idle_out_water");
    run([&] { return o.m_State == CBossOctopus::STATE_WAIT; });
    EXPECT_EQ(o.m_Lives, 4);
}

TEST(BossOctopusTest, HeldMobsSitOnTheirBonesThenFlyIn)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    w.untilState(CBossOctopus::STATE_THROW);
    w.bench().frame(30);
    ASSERT_EQ(w.octopus->m_State, CBossOctopus::STATE_THROW);
    EXPECT_EQ(clip(w.octopus), "throw_enemy");
    const char* bones[2] = {"bone70", "bone57"};
    for (int i = 0; i < 2; ++i)
    {
        CMob* m = w.mobs[i];
        EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
        EXPECT_EQ(clip(m), "spawn");
        EXPECT_FALSE(m->m_bVisible);
        EXPECT_TRUE(m->m_pNode->isVisible());
        expectNear(m->m_Pos, w.octopus->m_pNode->getSceneNodeFromName(bones[i])->getAbsolutePosition());
    }
    // The bones lie apart (2 on the model, drawn at 1.2): each mob has its own.
    EXPECT_NEAR(w.mobs[1]->m_Pos.getDistanceFrom(w.mobs[0]->m_Pos), 2.4f, 1e-4f);
    w.untilState(CBossOctopus::STATE_WAIT);
    EXPECT_EQ(clip(w.octopus), "throw_enemy_1");
    const vector3df from[2] = {w.mobs[0]->m_Pos, w.mobs[1]->m_Pos};
    w.bench().frames(2, 30);
    for (int i = 0; i < 2; ++i)
    {
        // Shown where they were thrown from, heading for their way points.
        CMob* m = w.mobs[i];
        EXPECT_NE(m->m_State, ACTOR_STATE_HIDDEN);
        EXPECT_TRUE(m->m_bVisible);
        EXPECT_LT(m->m_Pos.getDistanceFrom(w.octopus->m_MobPositions[i]),
                  from[i].getDistanceFrom(w.octopus->m_MobPositions[i]));
    }
    // A mob already out is not thrown again.
    const vector3df at = w.mobs[0]->m_Pos;
    w.octopus->SpawnMob();
    w.bench().frame(30);
    EXPECT_NE(w.mobs[0]->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_LT(w.mobs[0]->m_Pos.getDistanceFrom(w.octopus->m_MobPositions[0]),
              at.getDistanceFrom(w.octopus->m_MobPositions[0]));
}

TEST(BossOctopusTest, TheRandomPickChoosesTheTentacles)
{
    // getRand(1, 3): 1 the second only, 2 the first only, 3 both.
    for (int pick = 1; pick <= 3; ++pick)
    {
        SCOPED_TRACE(pick);
        OctopusLevel w;
        ASSERT_TRUE(w.ready());
        w.bench().frame(30);
        unsigned int seed = 1;
        for (;; ++seed)
        {
            setRand(seed);
            if (getRand(1, 3) == pick)
                break;
        }
        setRand(seed);
        SoundRecorder::clear();
        w.octopus->TentacleAttack();
        w.bench().frame(30);
        EXPECT_EQ(w.tentacles[0]->m_State == COctopusTentacle::STATE_EXTENDING, pick >= 2);
        EXPECT_EQ(w.tentacles[1]->m_State == COctopusTentacle::STATE_EXTENDING, pick % 2 == 1);
        EXPECT_EQ(plays(178), 1);
    }
}

TEST(BossOctopusTest, ATentacleStrikesOutAndBackHurtingOnlyWhileItMoves)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    COctopusTentacle* t = w.tentacles[0];
    CBoy& boy = w.boy();
    // The player stands on its reach, the first held mob beyond him.
    boy.m_Pos = vector3df(-3, 4, 0);
    boy.UpdateBBox();
    CMob* mob = w.mobs[0];
    mob->m_State = 0;
    mob->SetAppear(true);
    mob->m_Pos = vector3df(-3, 2.5f, 0);
    mob->UpdateBBox();
    boy.m_InboxRead = boy.m_InboxWrite = 0;
    // Retracted at the player's side: no hurt.
    t->m_Pos = boy.m_Pos;
    step(t);
    EXPECT_EQ(waiting(&boy, MSG_HURT_PLAYER), 0);
    t->m_Pos = t->m_StartPos;
    step(t);

    MsgObject m = {};
    m.m_MsgId = MSG_APPEAR;
    t->ReciveMsg(&m);
    int frames = 0, hurts = 0;
    std::vector<float> speeds;
    while (t->m_State != COctopusTentacle::STATE_RETRACTING && frames < 500)
    {
        step(t), ++frames;
        speeds.push_back(t->m_fSpeed);
        hurts += waiting(&boy, MSG_HURT_PLAYER);
        boy.m_InboxRead = boy.m_InboxWrite = 0;
    }
    // 3 u/s up to 0.2 of its 8 units, then 8 u/s; at the end 7.5 back.
    ASSERT_EQ(t->m_State, COctopusTentacle::STATE_RETRACTING);
    EXPECT_TRUE(t->m_pNode->isVisible());
    expectNear(t->m_Pos, t->m_EndPos);
    EXPECT_FLOAT_EQ(t->m_Travelled, 8.0f);
    EXPECT_FLOAT_EQ(speeds.front(), 3.0f);
    EXPECT_FLOAT_EQ(speeds.back(), 7.5f);
    EXPECT_FLOAT_EQ(speeds[speeds.size() - 2], 8.0f);
    // The frame that takes the message, then 1.62 units at 0.09 a frame
    // (18 frames), then 6.38 at 0.24 (27 frames).
    EXPECT_EQ(frames, 1 + 18 + 27);
    EXPECT_GT(hurts, 0);
    // The mob in its way was struck (a strike without payload kills it).
    w.bench().frame(30);
    EXPECT_EQ(mob->m_State, CMob::MOB_DYING);
    while (t->m_State == COctopusTentacle::STATE_RETRACTING && frames < 500)
        step(t), ++frames;
    EXPECT_EQ(t->m_State, COctopusTentacle::STATE_RETRACTED);
    expectNear(t->m_Pos, t->m_StartPos);
    EXPECT_FLOAT_EQ(t->m_Travelled, 0.0f);
    EXPECT_FALSE(t->m_pNode->isVisible());
    // Retracted again: the player on its box is not hurt.
    boy.m_Pos = t->m_Pos;
    boy.UpdateBBox();
    boy.m_InboxRead = boy.m_InboxWrite = 0;
    step(t);
    EXPECT_EQ(waiting(&boy, MSG_HURT_PLAYER), 0);
    EXPECT_FLOAT_EQ(t->m_fSpeed, 3.0f);
}

TEST(BossOctopusTest, InkShotsLandInARowAcrossTheFacing)
{
    // B the octopus, T the spit target; N shots of the volley, shot k.
    const struct
    {
        vector3df facing;
        int n;
        std::vector<vector3df> landing;
    } cases[] = {
        // W 7.6: the row is centred on T.y + B.y.
        {{1, 0, 0}, 3, {{0, 13.8f, 0}, {0, 10.0f, 0}, {0, 6.2f, 0}}},
        // W 12.7 across y: a quarter of it a shot along x.
        {{0, 1, 0}, 5, {{0, 10, 0}, {3.175f, 10, 0}, {6.35f, 10, 0}, {9.525f, 10, 0}, {12.7f, 10, 0}}},
    };
    for (const auto& c : cases)
    {
        OctopusLevel w;
        ASSERT_TRUE(w.ready());
        CBossOctopus& o = *w.octopus;
        o.m_Pos = vector3df(0, 10, 5);
        o.m_SpitTarget = vector3df(0, 0, 0);
        o.m_FaceDir = c.facing;
        o.m_SpitNumber = c.n;
        SoundRecorder::clear();
        for (int k = 0; k < c.n; ++k)
        {
            SCOPED_TRACE(testing::Message() << "N " << c.n << " k " << k);
            o.m_SpitCount = k + 1;
            const int uid = w.level().GetFreeBullet(BULLET_OCTOPUS_INK);
            ASSERT_NE(uid, -1);
            w.level().SetBulletFree(uid); // the one SpitAttack takes
            o.SpitAttack();
            CDynamicObject* ink = w.level().FindObj(uid);
            EXPECT_EQ(ink->m_State, COctopusInk::STATE_LAUNCH);
            EXPECT_TRUE(ink->m_bVisible);
            // It starts halfway between, at the target's height.
            expectNear(ink->m_Pos, vector3df(0, 5, 0));
            expectNear(ink->m_Pos + ink->m_MoveVel, c.landing[k]);
        }
        EXPECT_EQ(plays(176), c.n);
    }
}

TEST(BossOctopusTest, AnInkRisesJumpsWaitsFallsAndSplashes)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    COctopusInk* ink = w.spit(3, 0);
    ASSERT_NE(ink, nullptr);
    const vector3df start = ink->m_Pos, jump = ink->m_MoveVel;
    step(ink);
    EXPECT_EQ(ink->m_State, COctopusInk::STATE_RISE);
    EXPECT_FALSE(ink->m_bActive);
    EXPECT_FALSE(ink->m_bCastShadow);
    int frames = 0;
    while (ink->m_State == COctopusInk::STATE_RISE && frames < 200)
        step(ink), ++frames;
    // 1320 ms at 5 u/s, then the jump.
    EXPECT_EQ(frames, 44);
    expectNear(ink->m_Pos, start + jump + vector3df(0, 0, 6.6f), 1e-3f);
    frames = 0;
    while (ink->m_State == COctopusInk::STATE_WAIT && frames < 200)
        step(ink), ++frames;
    EXPECT_EQ(frames, 17); // 510 > 500
    EXPECT_TRUE(ink->m_bCastShadow);
    frames = 0;
    while (ink->m_State == COctopusInk::STATE_FALL && frames < 200)
        step(ink), ++frames;
    // 6.6 at 0.12 a frame onto the floor.
    EXPECT_NEAR(frames, 55, 1);
    ASSERT_EQ(ink->m_State, COctopusInk::STATE_SPLASH);
    EXPECT_EQ(clip(ink), "bounce");
    expectNear(ink->m_Pos, vector3df(start.X + jump.X, start.Y + jump.Y, 0.01f), 1e-3f);
    EXPECT_EQ(w.bench().effects().getParticle(PARTICLE_SPLASH)->timer, SFX_TIMER_START);
    EXPECT_EQ(plays(177), 0);
    // The level's frames play its clip out.
    w.until([&] { return !ink->m_bVisible; }, 40);
    EXPECT_FALSE(ink->m_bVisible);
    expectNear(ink->m_Pos, k_magic);
    EXPECT_EQ(ink->m_ActiveRange, 0);
    // Its slot is free again.
    int free = 0;
    while (w.level().GetFreeBullet(BULLET_OCTOPUS_INK) != -1)
        ++free;
    EXPECT_EQ(free, 10);
}

TEST(BossOctopusTest, InkOnThePlayerHurtsHimAndSplattersTheScreen)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    // The middle shot lands on T.y + B.y = 10.
    COctopusInk* ink = w.spit(3, 1);
    ASSERT_NE(ink, nullptr);
    CBoy& boy = w.boy();
    boy.m_Pos = vector3df(0, 10, 0);
    boy.UpdateBBox();
    boy.m_InboxRead = boy.m_InboxWrite = 0;
    HUD& hud = w.bench().hud();
    hud.m_inkX = hud.m_inkY = -1;
    int frames = 0;
    while (ink->m_State < COctopusInk::STATE_SPLASH && frames < 300)
        step(ink), ++frames;
    ASSERT_EQ(ink->m_State, COctopusInk::STATE_SPLASH);
    EXPECT_FALSE(ink->m_bCastShadow);
    EXPECT_EQ(clip(ink), "bounce");
    // Met above the floor, on the player's box.
    EXPECT_GT(ink->m_Pos.Z, 0.5f);
    const MsgObject* hurt = velmora::testing::firstWaiting(&boy, MSG_HURT_PLAYER);
    ASSERT_NE(hurt, nullptr);
    expectNear(hurt->m_Extra.m_Vec, ink->m_Pos);
    EXPECT_EQ(hurt->m_Extra.m_Int, 0);
    vector3df at = boy.m_Pos;
    const irr::core::position2d<irr::s32> p = w.bench().scene().GetScreenPos(at, false);
    EXPECT_EQ(hud.m_inkX, p.X);
    EXPECT_EQ(hud.m_inkY, p.Y);
    EXPECT_NE(hud.m_inkX, -1);
    EXPECT_EQ(plays(177), 1);
    w.until([&] { return !ink->m_bVisible; }, 40);
    EXPECT_FALSE(ink->m_bVisible);
    EXPECT_EQ(ink->m_ActiveRange, 0);
}

namespace
{

int saveCounter(OctopusLevel& w)
{
    const auto file = formats::readSaveFile(w.bench().folder() + "/velmora.sav");
    return file ? static_cast<int>(file->counter) : -1;
}

//! Runs the level until the octopus is tied and its "tied" clip plays.
void untilTied(OctopusLevel& w)
{
    w.untilState(CBossOctopus::STATE_TIED);
    w.until([&] { return clip(w.octopus) == "tied"; }, 40);
}

} // namespace

TEST(BossOctopusTest, OnlyAHipDropWhileTiedHurtsOtherAttacksAreOnlyRecorded)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    CBossOctopus& o = *w.octopus;
    w.untilState(CBossOctopus::STATE_TO_TIED);
    w.attack(ATTACK_HIP_DROP);
    step(&o);
    EXPECT_EQ(o.m_Lives, 4);
    EXPECT_EQ(o.m_AttackSfxKind, ATTACK_HIP_DROP);
    untilTied(w);
    w.until([&] { return o.m_bActive; }, 40);
    for (int kind : {ATTACK_KICK, ATTACK_NORMAL, ATTACK_HIP_LANDING})
    {
        w.attack(kind);
        step(&o);
        EXPECT_EQ(o.m_Lives, 4);
        EXPECT_EQ(o.m_State, CBossOctopus::STATE_TIED);
        EXPECT_EQ(o.m_AttackSfxKind, kind);
    }
    MsgObject bare = {};
    bare.m_MsgId = MSG_ATTACKED;
    o.ReciveMsg(&bare);
    step(&o);
    EXPECT_EQ(o.m_AttackSfxKind, ATTACK_NONE);
    EXPECT_EQ(plays(175), 0);

    CBoy& boy = w.boy();
    boy.m_InboxRead = boy.m_InboxWrite = 0;
    w.attack(ATTACK_HIP_DROP, vector3df(0.5f, 10, 3));
    step(&o);
    EXPECT_EQ(o.m_Lives, 3);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_HURT);
    EXPECT_EQ(clip(&o), "hurt");
    EXPECT_FALSE(o.m_bActive);
    EXPECT_FALSE(_is_boss_dead);
    EXPECT_EQ(plays(175), 1);
    EXPECT_EQ(o.m_pHeadLight->getMaterial(0).Diffuse.color, 0xFFFFFFFFu);
    expectNear(w.bench().effects().m_bossDieSFX.m_Position, vector3df(0.5f, 10, 3));
    // The player bounces high off it.
    const MsgObject* stomp = velmora::testing::firstWaiting(&boy, MSG_STOMPED);
    ASSERT_NE(stomp, nullptr);
    EXPECT_EQ(stomp->m_Extra.m_Int, MSG_EXTRA_STRONG);
    // The flash (period 200), then white when "hurt" ends and it dives.
    w.bench().frames(3, 30);
    const irr::video::SColor c = o.m_pMeshNode->getMaterial(0).Diffuse;
    EXPECT_EQ(c.getRed(), 255u);
    EXPECT_LT(c.getGreen(), 255u);
    EXPECT_EQ(c.getGreen(), c.getBlue());
    w.until([&] { return o.m_State != CBossOctopus::STATE_HURT; }, 40);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_DIVE);
    EXPECT_EQ(clip(&o), "hurt_into_water");
    EXPECT_EQ(o.m_pMeshNode->getMaterial(0).Diffuse.color, 0xFFFFFFFFu);
    // The next cycle follows.
    w.untilState(CBossOctopus::STATE_THROW, 40);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_THROW);
}

TEST(BossOctopusTest, TheFifthHipDropKillsAndTheResultIsSavedOnce)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    CBossOctopus& o = *w.octopus;
    untilTied(w);
    const int saves = saveCounter(w);
    // A hit that leaves no life is still a hurt.
    o.m_Lives = 1;
    w.attack(ATTACK_HIP_DROP);
    w.bench().frame(30);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_HURT);
    EXPECT_EQ(o.m_Lives, 0);
    EXPECT_FALSE(_is_boss_dead);
    o.m_State = CBossOctopus::STATE_TIED;
    w.attack(ATTACK_HIP_DROP, vector3df(1, 10, 3));
    w.bench().frame(30);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_DYING);
    EXPECT_EQ(clip(&o), "dead");
    EXPECT_TRUE(_is_boss_dead);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    expectNear(w.bench().effects().m_bossDieSFX.m_Position, vector3df(1, 10, 2));
    EXPECT_EQ(saveCounter(w), saves);
    w.untilState(CBossOctopus::STATE_DEAD, 40);
    EXPECT_EQ(saveCounter(w), saves + 1);
    w.bench().frames(20, 30);
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    EXPECT_FALSE(o.m_bVisible);
    // A hip drop on the dead boss changes nothing.
    w.attack(ATTACK_HIP_DROP);
    w.bench().frame(30);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_DEAD);
}

TEST(BossOctopusTest, TiedItTurnsSolidAfter800MsAndPushesAPlayerInsideOutAlongY)
{
    // Where the player stands when it turns solid: y off the octopus's,
    // whether he is inside its box, and his y off the octopus's after the
    // push: half the model's width (1.8) through to the far side, so one
    // above it (or level with it) lands below and one below lands above.
    const struct
    {
        float dy;
        bool inside;
        float pushedTo;
    } cases[] = {{0.5f, true, -1.8f}, {-0.5f, true, 1.8f}, {0.0f, true, -1.8f}, {6.0f, false, 6.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dy);
        OctopusLevel w;
        ASSERT_TRUE(w.ready());
        CBossOctopus& o = *w.octopus;
        untilTied(w);
        // Stepped by hand from here: 780 ms into "tied".
        o.m_StateTime = 750;
        step(&o);
        EXPECT_FALSE(o.m_bActive);
        CBoy& boy = w.boy();
        boy.m_Pos = vector3df(0.3f, o.m_Pos.Y + c.dy, 0.5f);
        boy.UpdateBBox();
        boy.m_InboxRead = boy.m_InboxWrite = 0;
        step(&o); // 810 > 800
        EXPECT_TRUE(o.m_bActive);
        const float half = 0.5f * (o.m_ModelBox.MaxEdge.X - o.m_ModelBox.MinEdge.X);
        EXPECT_NEAR(half, 1.8f, 1e-4f); // the 3-wide model drawn at 1.2
        const MsgObject* hurt = velmora::testing::firstWaiting(&boy, MSG_HURT_PLAYER);
        if (!c.inside)
        {
            EXPECT_EQ(hurt, nullptr);
            EXPECT_FLOAT_EQ(boy.m_Pos.Y, o.m_Pos.Y + c.pushedTo);
            continue;
        }
        ASSERT_NE(hurt, nullptr);
        expectNear(hurt->m_Extra.m_Vec, o.GetBox().getCenter());
        EXPECT_EQ(hurt->m_Extra.m_Int, 0);
        // Out on the far side; x and z stay.
        EXPECT_FLOAT_EQ(boy.m_Pos.Y, o.m_Pos.Y + c.pushedTo);
        EXPECT_FLOAT_EQ(boy.m_Pos.X, 0.3f);
        EXPECT_FLOAT_EQ(boy.m_Pos.Z, 0.5f);
        // Only the first solid frame pushes.
        boy.m_Pos.Y = o.m_Pos.Y + c.dy;
        step(&o);
        EXPECT_FLOAT_EQ(boy.m_Pos.Y, o.m_Pos.Y + c.dy);
        // The head light flashes meanwhile (period 200).
        EXPECT_EQ(o.m_pHeadLight->getMaterial(0).Diffuse.color, boss::FlashColour(840, 200).color);
        EXPECT_NE(o.m_pHeadLight->getMaterial(0).Diffuse.color, 0xFFFFFFFFu);
    }
}

TEST(BossOctopusTest, LinksToNothingAreSkippedAndTheCycleRuns)
{
    // The tentacle links at markers (no actors); the held-mob links at
    // WP_MOB way points whose actors are plain objects.
    velmora::testing::CreatorSwap plain(WP_MOB, [](const ActorRecipe& r) -> CDynamicObject* {
        return new CDynamicObject(r.typeId);
    });
    OctopusLevel w(velmora::testing::octopusFiles(WP_MARKER, WP_MOB));
    ASSERT_TRUE(w.ready());
    CBossOctopus& o = *w.octopus;
    EXPECT_EQ(w.tentacles[0], nullptr);
    EXPECT_EQ(o.m_MobWaypointIds.size(), 2u);
    w.bench().frame(30);
    EXPECT_EQ(o.m_Mobs.size(), 0u);
    CDynamicObject* other = w.level().FindObj(w.level().GetObjUidOnWaypiont(velmora::testing::k_heldMobWp[0]));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->m_ActiveRange, 8);
    w.untilState(CBossOctopus::STATE_SPIT_IDLE);
    EXPECT_EQ(plays(178), 3);
    untilTied(w);
    w.untilState(CBossOctopus::STATE_WAKE);
    w.untilState(CBossOctopus::STATE_WAIT);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_WAIT);
    EXPECT_EQ(plays(176), 15);
    EXPECT_EQ(other->m_State, 0);
}

TEST(BossOctopusTest, InACutSceneItOnlyRestartsIdle)
{
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    CBossOctopus& o = *w.octopus;
    w.untilState(CBossOctopus::STATE_WAIT);
    w.bench().frames(5, 30);
    const int t = o.m_StateTime;
    w.level().m_bInCutScene = true;
    w.bench().frames(20, 30);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_WAIT);
    EXPECT_EQ(o.m_StateTime, t);
    // "idle" restarted once "throw_enemy_1" was over.
    EXPECT_EQ(clip(&o), "idle");
    EXPECT_FALSE(o.GetCurAnimLoop());
    w.level().m_bInCutScene = false;
    step(&o);
    EXPECT_EQ(o.m_StateTime, t + 30);
}

TEST(BossOctopusTest, TheFightEndToEnd)
{
    // The level's own frames throughout; the kit's player hip-drops onto
    // the tied octopus five times and is put back at the origin after each
    // bounce. Tentacles and inks miss him there.
    OctopusLevel w;
    ASSERT_TRUE(w.ready());
    CBossOctopus& o = *w.octopus;
    CBoy& boy = w.boy();
    const int saves = saveCounter(w);
    int inksInFlight = 0;
    for (int hit = 1; hit <= 5; ++hit)
    {
        SCOPED_TRACE(hit);
        w.until([&] {
            int n = 0;
            for (CDynamicObject* ink : w.inks())
                n += ink->m_bVisible ? 1 : 0;
            inksInFlight = std::max(inksInFlight, n);
            return o.m_State == CBossOctopus::STATE_TIED && o.m_bActive;
        });
        ASSERT_TRUE(o.m_bActive);
        boy.m_Pos = boy.m_LastPos = vector3df(0, 10, o.GetBox().MaxEdge.Z + 1.0f);
        boy.SetMotion(MOTION_FALL_HIP);
        const int frames = w.until([&] { return o.m_State != CBossOctopus::STATE_TIED; }, 100);
        EXPECT_LT(frames, 100);
        EXPECT_EQ(o.m_Lives, 4 - hit);
        EXPECT_EQ(o.m_State, hit < 5 ? CBossOctopus::STATE_HURT : CBossOctopus::STATE_DYING);
        EXPECT_EQ(_is_boss_dead, hit == 5); // until the result clears it
        // The hit sends him up.
        w.bench().frames(3, 30);
        EXPECT_GT(boy.m_Pos.Z, o.GetBox().MaxEdge.Z);
        w.bench().frames(60, 30);
        boy.m_Pos = boy.m_LastPos = vector3df(0, 0, 0);
        boy.SetMotion(MOTION_FALL);
    }
    EXPECT_EQ(plays(175), 4);
    EXPECT_GE(inksInFlight, 3);
    w.untilState(CBossOctopus::STATE_DEAD, 100);
    EXPECT_EQ(o.m_State, CBossOctopus::STATE_DEAD);
    EXPECT_EQ(saveCounter(w), saves + 1);
    w.bench().frames(30, 30);
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
}

TEST(BossOctopusTest, ATentacleWithoutItsEndLinkStaysHiddenWhereItWasMadeAndSaysSoOnce)
{
    // The first tentacle's way point has no link to strike toward.
    formats::LevelFiles files = velmora::testing::octopusFiles();
    files.level.entry.waypoints[velmora::testing::k_tentacleAWp].links.clear();
    testing::internal::CaptureStderr();
    std::string err;
    {
        OctopusLevel w(files);
        if (w.ready())
            w.bench().frame(30);
        err = testing::internal::GetCapturedStderr();
    }
    OctopusLevel w(files);
    ASSERT_TRUE(w.ready());
    COctopusTentacle* t = w.tentacles[0];
    ASSERT_NE(t, nullptr);
    const vector3df made(-3, 10, 0.5f);
    expectNear(t->m_Pos, made);
    EXPECT_NE(err.find("Way point 4: octopus tentacle without a link to strike toward stays hidden\n"),
              std::string::npos)
        << err;
    w.bench().frame(30);
    // Told to strike, again and again: it stays hidden where it was made
    // and hurts nobody there or at the origin.
    CBoy& boy = w.boy();
    for (const vector3df& at : {made, vector3df(0, 0, 0)})
    {
        boy.m_Pos = at;
        boy.UpdateBBox();
        boy.m_InboxRead = boy.m_InboxWrite = 0;
        for (int k = 0; k < 3; ++k)
        {
            MsgObject m = {};
            m.m_MsgId = MSG_APPEAR;
            t->ReciveMsg(&m);
            for (int f = 0; f < 20; ++f)
                step(t);
        }
        EXPECT_EQ(t->m_State, COctopusTentacle::STATE_RETRACTED);
        expectNear(t->m_Pos, made);
        EXPECT_FALSE(t->m_pNode->isVisible());
        EXPECT_EQ(waiting(&boy, MSG_HURT_PLAYER), 0);
    }
    // A restart starts it hidden again, without a second line.
    testing::internal::CaptureStderr();
    t->ReInit();
    step(t);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expectNear(t->m_Pos, made);
    // The other tentacle keeps its reach.
    EXPECT_FLOAT_EQ(w.tentacles[1]->m_Length, 8.0f);
}
