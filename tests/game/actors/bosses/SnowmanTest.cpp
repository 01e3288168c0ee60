// The snowman boss of level 15, its snow boards and their switches, in a
// writer-made level run through the level's own frame.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CBoy.h"
#include "CMainGame.h"
#include "HUD.h"
#include "CSnowBall.h"
#include "SaveFile.h"
#include "SnowmanLevel.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using namespace velmora::testing;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

struct SnowWorld
{
    explicit SnowWorld(const formats::LevelFiles& files = snowmanFiles()) : SnowWorld(files, atLevel(15)) {}
    SnowWorld(const formats::LevelFiles& files, const LevelContext::Options& options) : world(files, options)
    {
        if (!world.ready())
            return;
        man = world.actor<CBossSnowMan>(k_snowmanWp);
        for (int i = 0; i < 3; ++i)
        {
            boards[i] = world.actor<CSnowBoard>(k_boardWp + i);
            switches[i] = world.actor<CSnowBoardSwitch>(k_switchWp + i);
        }
        // On the ledge, level with the stand points.
        boy().m_Pos = vector3df(0, 0, 3);
    }
    bool ready() const { return man != nullptr; }
    CLevel& level() { return world.level(); }
    CBoy& boy() { return *world.boy; }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            world.bench.frame(30);
    }
    template <class Pred>
    int until(Pred pred, int max = 1000)
    {
        int n = 0;
        while (!pred() && n < max)
            world.bench.frame(30), ++n;
        return n;
    }
    void send(CDynamicObject* to, int id, int attack = -1)
    {
        MsgObject m = {};
        m.m_MsgId = id;
        if (attack >= 0)
        {
            m.m_bHasExtra = true;
            m.m_Extra.m_Int = attack;
            m.m_Extra.m_Vec = to->m_Pos;
        }
        to->ReciveMsg(&m);
    }
    //! A kicked ball's hit.
    void kick() { send(man, MSG_ATTACKED, ATTACK_SNOWBALL); }
    //! A kicked ball pushes the snowman off switch i, the player steps on
    //! the switch (the board stays open), a second ball pushes it over board
    //! i: it falls.
    void pushOverBoard(int i)
    {
        kick();
        until([&] { return man->m_State == 4; });
        until([&] { return man->m_State != 4; });
        boy().m_Pos = k_switchPos[i] + vector3df(0, 0, 0.1f);
        frames(2);
        kick();
        until([&] { return man->m_State == 7; }, 60);
    }
    //! Takes every free ball so that no throw flies.
    void emptyPools()
    {
        for (int kind : {BULLET_SNOWBALL, BULLET_BIG_SNOWBALL})
            while (level().GetFreeBullet(kind) != -1)
            {
            }
    }

    ObjectLevel world;
    CBossSnowMan* man = nullptr;
    CSnowBoard* boards[3] = {};
    CSnowBoardSwitch* switches[3] = {};
};

} // namespace

TEST(SnowmanTest, LevelFifteenMakesTheFightsClassesAndSnowballPools)
{
    testing::internal::CaptureStderr();
    SnowWorld w;
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready()) << err;
    EXPECT_EQ(err.find("no class"), std::string::npos) << err;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(w.boards[i], nullptr) << i;
        EXPECT_NE(w.switches[i], nullptr) << i;
    }
    EXPECT_EQ(w.man->m_ActiveRange, 9);
    // Facing toward the facing point; the floor points in link order.
    EXPECT_NEAR(w.man->m_FaceDir.Y, -1.0f, 1e-6f);
    EXPECT_NEAR(w.man->m_StartFaceDir.Y, -1.0f, 1e-6f);
    ASSERT_EQ(w.man->m_StandPoints.size(), 3u);
    ASSERT_EQ(w.man->m_SwitchPositions.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(w.man->m_StandPoints[i] == k_floorPos[i]) << i;
        EXPECT_TRUE(w.man->m_SwitchPositions[i] == k_switchPos[i]) << i;
    }
    EXPECT_TRUE(w.man->m_Pos == k_switchPos[0] + vector3df(0, 0, 0.1f));
    ASSERT_NE(w.man->m_pAirPath, nullptr);
    // 4.2 over the third switch.
    EXPECT_TRUE(w.man->m_pAirPath->m_Start == vector3df(12 + 5.2f, 10, k_floorZ[2] + 4.2f));
    EXPECT_TRUE(w.man->m_pAirPath->m_End == vector3df(12 - 5.2f, 10, k_floorZ[2] + 4.2f));
    EXPECT_TRUE(boss_second_stage);
    int small = 0, big = 0;
    for (int i = 0; i < w.level().m_nBulletCount; ++i)
    {
        CSnowBall* ball = w.level().FindObjAs<CSnowBall>(w.level().m_pBulletUids[i]);
        if (w.level().m_pBulletKinds[i] == BULLET_SNOWBALL && ball)
            ++small;
        if (w.level().m_pBulletKinds[i] == BULLET_BIG_SNOWBALL && ball)
        {
            ++big;
            EXPECT_TRUE(ball->m_Scale == vector3df(5, 1, 1));
        }
    }
    EXPECT_EQ(small, 3);
    EXPECT_EQ(big, 10);
}

TEST(SnowmanTest, StageZeroThrowsOneSmallBallFromTheHandTowardThePlayer)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return w.man->m_State == 3; }, 5);
    ASSERT_EQ(w.man->m_State, 3);
    ASSERT_NE(w.man->m_pBall, nullptr);
    CDynamicObject* ball = w.man->m_pBall;
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_EQ(ball->m_SpawnParam, 1);
    EXPECT_TRUE(w.man->m_bLeft); // the player is in front
    EXPECT_STREQ(w.man->GetCurAnimName(), "attack_snow_mid_l");
    w.until([&] { return w.man->m_State != 3; });
    EXPECT_EQ(w.man->m_State, 1);
    EXPECT_NE(ball->m_State, ACTOR_STATE_HIDDEN); // thrown: the ball flies on its own
    EXPECT_EQ(w.man->m_pBall, ball);                // and the hand still names it
    // Thrown from 2.9 ahead, 0.5 up, at 4 units/s along the facing.
    EXPECT_NEAR(ball->m_MoveVel.Y, -4.0f, 1e-5f);
    EXPECT_NEAR(ball->m_MoveVel.X, 0.0f, 1e-6f);
}

TEST(SnowmanTest, AKickedBallPushesBackExactlyOnePointEightAndTheFourthOnlyPauses)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.emptyPools();
    w.until([&] { return w.man->m_State == 1; });
    const float y0 = w.man->m_Pos.Y;
    w.kick();
    w.until([&] { return w.man->m_State == 4; });
    EXPECT_EQ(w.man->m_PushCount, 1);
    EXPECT_STREQ(w.man->GetCurAnimName(), "be_attack_back_l");
    const int n = w.until([&] { return w.man->m_State != 4; });
    EXPECT_EQ(n, 41);
    EXPECT_EQ(w.man->m_State, 1);
    EXPECT_NEAR(w.man->m_Pos.Y - y0, 1.8f, 1e-4f);

    // A fourth push: 500 ms without a move, then three pushes in effect.
    w.man->m_PushCount = 3;
    const vector3df at = w.man->m_Pos;
    w.kick();
    w.until([&] { return w.man->m_State == 4; });
    const int m = w.until([&] { return w.man->m_State != 4; });
    EXPECT_EQ(m, 17);
    EXPECT_TRUE(w.man->m_Pos == at);
    EXPECT_EQ(w.man->m_PushCount, 3);
}

TEST(SnowmanTest, ABallThePlayerThrewBackPushesTheSnowmanThoughHeIsNotSolid)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.emptyPools();
    w.until([&] { return w.man->m_State == 1; });
    ASSERT_FALSE(w.man->m_bActive); // the player walks through him, hurt
    // A small ball lifted and thrown back: flying at him at 6 units/s.
    int uid = -1;
    for (int i = 0; i < w.level().m_nBulletCount && uid == -1; ++i)
    {
        CDynamicObject* a = w.level().FindObj(w.level().m_pBulletUids[i]);
        if (a && a->m_Kind == BULLET_SNOWBALL)
            uid = a->m_ActorUid;
    }
    CSnowBall* ball = dynamic_cast<CSnowBall*>(w.level().FindObj(uid));
    ASSERT_NE(ball, nullptr);
    ball->SetAppear(true);
    ball->m_bKicked = true;
    ball->m_State = 1;
    ball->m_Pos = w.man->m_Pos + vector3df(0, -2.0f, 1.0f);
    ball->m_MoveVel = vector3df(0, 6, 0);
    ball->m_ActiveRange = 8;
    const int n = w.until([&] { return w.man->m_State == 4; }, 30);
    EXPECT_EQ(w.man->m_State, 4) << n;
    EXPECT_EQ(w.man->m_PushCount, 1);
    EXPECT_EQ(ball->m_State, 2); // spent: back to the pool
}

TEST(SnowmanTest, ABallEndingMidPushLaughsAndJumpsForwardTheDistancePushed)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.emptyPools();
    w.until([&] { return w.man->m_State == 1; });
    const float y0 = w.man->m_Pos.Y;
    w.kick();
    w.until([&] { return w.man->m_State == 4; });
    w.frames(20);
    const float pushed = w.man->m_Pos.Y - y0;
    EXPECT_GT(pushed, 0.5f);
    w.send(w.man, MSG_SNOWBALL_OVER);
    w.until([&] { return w.man->m_State == 5; });
    EXPECT_GT(w.man->m_PushTimeLeft, 0);
    EXPECT_STREQ(w.man->GetCurAnimName(), "laugh_l");
    w.until([&] { return w.man->m_State == 6; });
    w.until([&] { return w.man->m_State != 6; });
    EXPECT_EQ(w.man->m_State, 1);
    EXPECT_EQ(w.man->m_PushCount, 0);
    EXPECT_NEAR(w.man->m_Pos.Y, y0, 1e-4f);
}

TEST(SnowmanTest, AnOpenBoardDropsTheSnowmanOnlyAfterTwoPushesAndClosesUnlessItDropped)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.emptyPools();
    w.until([&] { return w.man->m_State == 1; });
    // The snowman stands on switch 0: pressed, board 0 open.
    EXPECT_TRUE(w.switches[0]->m_bPressed);
    EXPECT_EQ(w.boards[0]->m_State, 2);
    EXPECT_FALSE(w.switches[1]->m_bPressed);
    EXPECT_EQ(w.boards[1]->m_State, 1);
    // One push off the switch: released, the board closes.
    w.kick();
    w.until([&] { return w.man->m_State == 4; });
    w.until([&] { return w.man->m_State == 1; });
    EXPECT_FALSE(w.switches[0]->m_bPressed);
    EXPECT_EQ(w.boards[0]->m_State, 1);
    // The player holds the switch: open again; one push keeps it up.
    w.boy().m_Pos = k_switchPos[0] + vector3df(0, 0, 0.1f);
    w.frames(2);
    EXPECT_TRUE(w.switches[0]->m_bPressed);
    EXPECT_EQ(w.boards[0]->m_State, 2);
    EXPECT_NE(w.man->m_State, 7);
    // The second push puts it over the board: it falls, the board stays open.
    w.kick();
    w.until([&] { return w.man->m_State == 4; });
    w.until([&] { return w.man->m_State == 7; }, 60);
    EXPECT_EQ(w.man->m_State, 7);
    EXPECT_TRUE(w.boards[0]->m_bDropped);
    EXPECT_EQ(w.boards[0]->m_State, 3);
    EXPECT_EQ(w.switches[0]->m_State, 2);
    EXPECT_EQ(w.boy().m_Motion, MOTION_WAIT);
    w.frames(3);
    EXPECT_EQ(w.boards[0]->m_State, 3);
}

TEST(SnowmanTest, ACheckPointRestartsAtTheSavedStageClampedWithOneLine)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    struct Case
    {
        bool checkPoint;
        int saved;
        int stage;
        bool line;
    };
    const Case cases[] = {{true, 1, 1, false}, {true, 7, 2, true}, {true, -1, 0, true}, {false, 2, 0, false}};
    for (const Case& c : cases)
    {
        w.boy().m_CheckPointPos = c.checkPoint ? vector3df(1, 2, 3) : vector3df(0, 0, 0);
        getGame()->m_SavedBossStage = c.saved;
        testing::internal::CaptureStderr();
        w.man->ReInit();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(w.man->m_Stage, c.stage) << c.saved;
        EXPECT_TRUE(w.man->m_Pos == k_switchPos[c.stage] + vector3df(0, 0, 0.1f)) << c.saved;
        EXPECT_TRUE(w.man->m_LandPos == k_switchPos[c.stage]) << c.saved;
        EXPECT_EQ(err.find("saved stage " + std::to_string(c.saved)) != std::string::npos, c.line) << err;
    }
}

TEST(SnowmanTest, APlayerFallenBelowTheStandPointIsDestroyedOnlyInTheFightStates)
{
    struct Case
    {
        int state;
        bool destroyed;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{9, false}})
    {
        SnowWorld w;
        ASSERT_TRUE(w.ready());
        w.emptyPools();
        w.until([&] { return w.man->m_State == 1; });
        w.man->m_State = c.state;
        w.man->m_StateTime = -100000; // no state change in the frame
        w.boy().m_Pos = w.man->m_LandPos - vector3df(0, 0, 1.1f);
        CBoy& boy = w.boy();
        boy.m_InboxRead = boy.m_InboxWrite = 0;
        w.man->m_PrevState = c.state;
        w.man->Update(0);
        bool found = false;
        for (int i = boy.m_InboxRead; i != boy.m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        {
            const MsgObject& m = boy.m_Inbox[i];
            if (m.m_MsgId != MSG_DESTROY)
                continue;
            found = true;
            EXPECT_EQ(m.m_Extra.GetVecXInt(), 1);
            EXPECT_EQ(m.m_Extra.m_Vec.Y, 0.0f);
            EXPECT_EQ(m.m_Extra.m_Vec.Z, 0.0f);
            EXPECT_EQ(m.m_Extra.m_Int, 0);
        }
        EXPECT_EQ(found, c.destroyed) << c.state;
    }
}

TEST(SnowmanTest, ShortArenaDataFallsBackToTheSpawnPointAndAnEmptyPoolThrowsNothing)
{
    testing::internal::CaptureStderr();
    SnowWorld w(snowmanFiles(1, 0));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready());
    EXPECT_NE(err.find("1 of 3 snow-board switches and 0 of 3 floor points"), std::string::npos) << err;
    ASSERT_EQ(w.man->m_SwitchPositions.size(), 3u);
    ASSERT_EQ(w.man->m_StandPoints.size(), 3u);
    EXPECT_TRUE(w.man->m_SwitchPositions[1] == w.man->m_SpawnPos);
    EXPECT_TRUE(w.man->m_StandPoints[2] == w.man->m_SpawnPos);
    w.emptyPools();
    w.until([&] { return w.man->m_State == 3; }, 5);
    EXPECT_EQ(w.man->m_pBall, nullptr);
    w.until([&] { return w.man->m_State == 1; }, 50);
    EXPECT_EQ(w.man->m_State, 1);
}

TEST(SnowmanTest, BoardsAndSwitchesWithoutASnowmanDoNothing)
{
    formats::LevelFiles files = snowmanFiles();
    files.level.entry.waypoints[k_snowmanWp].kind = WP_MARKER;
    SnowWorld w(files);
    ASSERT_EQ(w.man, nullptr);
    ASSERT_NE(w.boards[0], nullptr);
    w.world.boy->m_Pos = k_switchPos[0] + vector3df(0, 0, 0.1f);
    for (int i = 0; i < 20; ++i)
        w.world.bench.frame(30);
    EXPECT_EQ(w.boards[0]->m_pSnowMan, nullptr);
    EXPECT_FALSE(w.boards[0]->m_bDropped);
    w.send(w.switches[0], MSG_TRIGGER);
    w.frames(3);
    EXPECT_EQ(w.switches[0]->m_State, 2);
}

namespace
{

//! The save file's write counter: one more for each result saved.
int saveCounter(SnowWorld& w)
{
    const auto file = formats::readSaveFile(w.world.bench.folder() + "/velmora.sav");
    return file ? static_cast<int>(file->counter) : -1;
}

} // namespace

TEST(SnowmanTest, TheFallSinksTheSwitchFromFiveAndAHalfSecondsAndCarriesOnlyAWaitingPlayer)
{
    for (bool waiting : {true, false})
    {
        SCOPED_TRACE(waiting ? "waiting" : "not waiting");
        SnowWorld w;
        ASSERT_TRUE(w.ready());
        w.emptyPools();
        w.until([&] { return w.man->m_State == 1; });
        // On the ledge over the floor, clear of the snowman.
        w.boy().m_Pos = vector3df(0, 6, 3);
        w.frames(2);
        const vector3df standing = w.boy().m_Pos;
        w.level().m_Camera.m_nMode = CAM_FIXED;
        // What the board sends when it drops the snowman: the snowman falls
        // (and makes the player wait), the switch starts its fall.
        if (waiting)
            w.send(w.man, MSG_TRIGGER);
        w.send(w.switches[0], MSG_TRIGGER);
        w.frames(1);
        if (waiting)
        {
            EXPECT_EQ(w.boy().m_Motion, MOTION_WAIT);
            EXPECT_EQ(w.man->m_State, 7);
        }
        CSnowBoardSwitch& sw = *w.switches[0];
        ASSERT_EQ(sw.m_State, 2);
        EXPECT_EQ(sw.m_StateTime, -4700);
        // The camera is reset from the first frame past 4700 ms.
        w.until([&] { return sw.m_StateTime > 0; });
        EXPECT_EQ(sw.m_StateTime, 10);
        EXPECT_EQ(w.level().m_Camera.m_nMode, CAM_TARGET);
        // The switch sinks from the first frame past 5500 ms, at 20 units/s.
        w.until([&] { return sw.m_Pos.Z < k_switchPos[0].Z; });
        EXPECT_EQ(sw.m_StateTime, 820);
        EXPECT_NEAR(sw.m_Pos.Z, k_switchPos[0].Z - 0.6f, 1e-5f);
        if (!waiting)
        {
            w.frames(100);
            EXPECT_NEAR(w.boy().m_Pos.Z, standing.Z, 1e-4f);
            EXPECT_EQ(w.man->m_Stage, 0);
            continue;
        }
        // The waiting player sinks at 16 units/s from past 1000 ms on the
        // switch's clock...
        w.until([&] { return sw.m_StateTime > 1000; });
        EXPECT_NEAR(w.boy().m_Pos.Z, standing.Z - 0.48f, 1e-4f);
        // ...through the ledge (not lower than the switch's start - 4) to the
        // floor below, where he stands; the snowman waits for him there.
        w.until([&] { return w.boy().m_Motion != MOTION_WAIT; }, 100);
        EXPECT_NEAR(w.boy().m_Pos.Z, k_floorZ[1] + 0.1f, 0.1f);
        EXPECT_NEAR(w.boy().m_Pos.Y, standing.Y, 1e-4f);
        // Landed: the snowman jumps to stand point 1 at 2.5 units/s.
        w.frames(1);
        EXPECT_EQ(w.man->m_State, 10);
        EXPECT_EQ(w.man->m_Stage, 1);
        const vector3df from = w.man->m_Pos;
        EXPECT_NEAR(from.Z, k_floorPos[0].Z, 1e-4f);
        EXPECT_EQ(w.man->m_MoveTime, static_cast<int>(from.getDistanceFrom(k_switchPos[1]) / 2.5f * 1000.0f));
        w.until([&] { return w.man->m_State != 10; }, 300);
        EXPECT_EQ(w.man->m_State, 1);
        EXPECT_NEAR(w.man->m_Pos.getDistanceFrom(k_switchPos[1]), 0.0f, 1e-4f);
    }
}

TEST(SnowmanTest, EndToEndTwoKicksDropTheSnowmanAndBothReachStageOne)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.emptyPools(); // no throw hurts him on the way
    w.until([&] { return w.man->m_State == 1; });
    w.pushOverBoard(0);
    ASSERT_EQ(w.man->m_State, 7);
    EXPECT_TRUE(w.boards[0]->m_bDropped);
    EXPECT_EQ(w.boy().m_Motion, MOTION_WAIT);
    EXPECT_EQ(w.switches[0]->m_State, 2);
    // Every frame from here on: the player lives.
    int dead = 0;
    auto alive = [&](int n) {
        for (int i = 0; i < n; ++i)
        {
            w.frames(1);
            if (w.boy().m_Motion == MOTION_FAIL)
                ++dead;
        }
    };
    // The switch sinks with the waiting player; he lands on the floor below.
    for (int n = 0; n < 400 && w.boy().m_Motion == MOTION_WAIT; ++n)
        alive(1);
    // Put 0.1 over the floor, he drops onto it.
    EXPECT_NEAR(w.boy().m_Pos.Z, k_floorZ[1] + 0.1f, 0.1f);
    alive(10);
    EXPECT_EQ(w.boy().m_Motion, MOTION_LANDING);
    EXPECT_NEAR(w.boy().m_Pos.Z, k_floorZ[1], 0.01f);
    EXPECT_LT(w.switches[0]->m_Pos.Z, k_switchPos[0].Z - 4.0f);
    // The snowman jumps onto stand point 1, level with the player's floor,
    // and fights on there while he stands.
    for (int n = 0; n < 400 && w.man->m_State != 1; ++n)
        alive(1);
    EXPECT_EQ(w.man->m_State, 1);
    EXPECT_EQ(w.man->m_Stage, 1);
    EXPECT_TRUE(w.man->m_LandPos == k_switchPos[1]);
    EXPECT_NEAR(w.man->m_Pos.getDistanceFrom(k_switchPos[1]), 0.0f, 1e-4f);
    alive(100);
    EXPECT_EQ(dead, 0);
    EXPECT_NE(w.boy().m_Motion, MOTION_FAIL);
    EXPECT_NEAR(w.boy().m_Pos.Z, k_floorZ[1], 0.01f);
}

TEST(SnowmanTest, TheThirdFallBurnsFiveSecondsThenDiesWithOneResult)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.emptyPools();
    // Restarted at the last stage from a check point.
    w.boy().m_CheckPointPos = vector3df(1, 2, 3);
    getGame()->m_SavedBossStage = 2;
    w.man->ReInit();
    ASSERT_EQ(w.man->m_Stage, 2);
    w.boy().m_Pos = k_switchPos[2] - vector3df(0, 10, 0);
    w.until([&] { return w.man->m_State == 1; });
    w.pushOverBoard(2);
    ASSERT_EQ(w.man->m_State, 7);
    EXPECT_TRUE(w.boards[2]->m_bDropped);
    // In the last stage the floor stays: no switch falls.
    EXPECT_EQ(w.switches[2]->m_State, 1);
    w.until([&] { return w.man->m_State == 16; }, 100);
    ASSERT_EQ(w.man->m_State, 16);
    EXPECT_TRUE(_is_boss_dead);
    EXPECT_NEAR(w.man->m_Pos.Z, k_floorPos[2].Z, 1e-4f);
    SoundRecorder::clear();
    const int saves = saveCounter(w);
    // Burning: running along its facing at 3 units/s for 5000 ms.
    const vector3df burnFrom = w.man->m_Pos;
    w.frames(1);
    EXPECT_NEAR(w.man->m_Pos.Y - burnFrom.Y, -3.0f * 0.03f, 1e-5f);
    // The camera follows the run in 100 ms moves.
    EXPECT_EQ(w.level().m_Camera.m_nMode, CAM_MANUAL);
    EXPECT_EQ(w.level().m_Camera.m_fMoveDuration, 100.0f);
    const int burning = 1 + w.until([&] { return w.man->m_State != 16; }, 300);
    EXPECT_EQ(burning, 167); // past 5000 ms at 30 ms a frame
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 167), 1);
    ASSERT_EQ(w.man->m_State, 17);
    const vector3df dead = w.man->m_Pos;
    EXPECT_STREQ(w.man->GetCurAnimName(), "die");
    EXPECT_FALSE(boss_second_stage);
    SpecialFXManager& fx = w.world.bench.effects();
    EXPECT_EQ(fx.m_bossDieSFX.m_nCount, 5);
    EXPECT_NEAR(fx.m_bossDieSFX.m_Position.X, dead.X, 1e-4f);
    EXPECT_NEAR(fx.m_bossDieSFX.m_Position.Y, dead.Y, 1e-4f);
    EXPECT_NEAR(fx.m_bossDieSFX.m_Position.Z, dead.Z + 1.5f, 1e-4f);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    // The clip ends: the result once, the snowman gone.
    EXPECT_FALSE(w.world.bench.hud().m_showResult);
    w.frames(30);
    EXPECT_TRUE(w.world.bench.hud().m_showResult);
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_FALSE(w.man->m_bVisible);
    w.frames(30);
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
}

TEST(SnowmanTest, ASavedLevelFifteenCheckPointStartsAtStageZeroAfterAProgramRestart)
{
    // The save file holds a level-15 check point (and a stage the record
    // keeps); the stage of the fight lives in memory only.
    LevelContext::Options options = atLevel(15);
    formats::SaveFile save;
    save.checkPointLevel = 15;
    save.checkPointPos[0] = 3;
    save.checkPointPos[1] = 1;
    save.checkPointPos[2] = 3;
    save.pathIndex = 0;
    save.bossStage = 2;
    options.save = save;
    getGame()->m_SavedBossStage = 0; // as the program starts
    SnowWorld w(snowmanFiles(), options);
    ASSERT_TRUE(w.ready());
    ASSERT_TRUE(w.boy().m_CheckPointPos == vector3df(3, 1, 3));
    EXPECT_EQ(w.man->m_Stage, 0);
    EXPECT_TRUE(w.man->m_LandPos == k_switchPos[0]);
    // A check point taken in this run: the restart there takes its stage.
    getGame()->m_SavedBossStage = 1;
    w.level().Restart(true);
    ASSERT_TRUE(w.boy().m_CheckPointPos == vector3df(3, 1, 3));
    EXPECT_EQ(w.man->m_Stage, 1);
    EXPECT_TRUE(w.man->m_Pos == k_switchPos[1] + vector3df(0, 0, 0.1f));
    EXPECT_TRUE(w.man->m_LandPos == k_switchPos[1]);
}

TEST(SnowmanTest, InTheLastStageAnEndedBallStartsThreeAirAttacksBackToTheStandPoint)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    _is_muteki = true; // the drops and the landing on him hurt nobody
    w.boy().m_CheckPointPos = vector3df(1, 2, 3);
    getGame()->m_SavedBossStage = 2;
    w.man->ReInit();
    w.boy().m_Pos = k_switchPos[2] - vector3df(0, 4, 0); // on the bottom floor
    w.until([&] { return w.man->m_State == 1; });
    w.send(w.man, MSG_SNOWBALL_OVER);
    w.until([&] { return w.man->m_State == 11; }, 100);
    ASSERT_EQ(w.man->m_State, 11);
    // Rises 6 units/s for 700 ms, the overshoot taken back.
    w.until([&] { return w.man->m_State != 11; }, 100);
    ASSERT_EQ(w.man->m_State, 13);
    EXPECT_NEAR(w.man->m_Pos.Z, k_switchPos[2].Z + 0.1f + 4.2f, 1e-4f);
    const int throws = w.man->m_AirThrows;
    EXPECT_EQ(throws, w.man->m_bLeft ? 3 : 5);
    w.until([&] { return w.man->m_State != 13; }, 100);
    ASSERT_EQ(w.man->m_State, 14);
    EXPECT_TRUE(w.man->m_Pos == w.man->m_pAirPath->m_Start);
    // Along the air path it drops its big balls straight down.
    int drops = 0;
    for (int n = 0; n < 400 && w.man->m_State == 14; ++n)
    {
        CDynamicObject* held = w.man->m_pBall;
        const bool wasHeld = held && held->m_State == ACTOR_STATE_HIDDEN;
        w.frames(1);
        if (wasHeld && held->m_State != ACTOR_STATE_HIDDEN)
        {
            ++drops;
            EXPECT_TRUE(held->m_MoveVel == vector3df(0, 0, -3)) << drops;
        }
    }
    EXPECT_EQ(drops, throws);
    ASSERT_EQ(w.man->m_State, 12);
    // Three chases and drops; the last over the stand point, then it fights
    // on there.
    w.until([&] { return w.man->m_State == 1; }, 2000);
    ASSERT_EQ(w.man->m_State, 1);
    EXPECT_EQ(w.man->m_AirCount, 0);
    EXPECT_NEAR(w.man->m_Pos.X, k_switchPos[2].X, 1e-3f);
    EXPECT_NEAR(w.man->m_Pos.Y, k_switchPos[2].Y, 1e-3f);
    // The air path lies 4.2 over the switch itself: it comes down on the
    // stand point, not 0.1 over it where it started.
    EXPECT_NEAR(w.man->m_Pos.Z, k_switchPos[2].Z, 1e-3f);
}

TEST(SnowmanTest, TheSecondFallThrowsFromTheFloorThenTheLandingRaisesItIntoTheAir)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    _is_muteki = true;
    w.boy().m_CheckPointPos = vector3df(1, 2, 3);
    getGame()->m_SavedBossStage = 1;
    w.man->ReInit();
    w.boy().m_Pos = k_switchPos[1] - vector3df(0, 4, 0);
    w.until([&] { return w.man->m_State == 1; });
    w.pushOverBoard(1);
    ASSERT_EQ(w.man->m_State, 7);
    EXPECT_EQ(w.switches[1]->m_State, 2);
    w.until([&] { return w.man->m_State == 8; }, 100);
    // Four floor throws of two big balls each, in stage 1 toward +x.
    int pairs = 0;
    for (int n = 0; n < 200 && w.man->m_State == 8; ++n)
    {
        CDynamicObject* left = w.man->m_pBall;
        CDynamicObject* right = w.man->m_pBall2;
        const bool wasHeld = left && right && left->m_State == ACTOR_STATE_HIDDEN;
        w.frames(1);
        if (wasHeld && left->m_State != ACTOR_STATE_HIDDEN)
        {
            ++pairs;
            EXPECT_TRUE(left->m_MoveVel == vector3df(8, 0, 8)) << pairs;
            EXPECT_TRUE(right->m_MoveVel == vector3df(6, 0, 8)) << pairs;
        }
    }
    EXPECT_EQ(pairs, 4);
    ASSERT_EQ(w.man->m_State, 9);
    EXPECT_EQ(w.man->m_Stage, 2);
    EXPECT_TRUE(w.man->m_LandPos == k_switchPos[2]);
    // The waiting player lands below: in the last stage the snowman rises.
    w.until([&] { return w.boy().m_Motion != MOTION_WAIT; }, 400);
    w.frames(1);
    EXPECT_EQ(w.man->m_State, 11);
    EXPECT_EQ(w.man->m_MoveTime, 700);
}

TEST(SnowmanTest, AThrownBallStaysTheHandsUntilTheLandingAndTheBoardEndsItInFlightWhenTheSnowmanFalls)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return w.man->m_State == 3; }, 5);
    CDynamicObject* ball = w.man->m_pBall;
    ASSERT_NE(ball, nullptr);
    w.until([&] { return w.man->m_State != 3; });
    ASSERT_EQ(w.man->m_State, 1);
    w.frames(1);
    ASSERT_EQ(ball->m_State, 1); // flying, away from the player
    EXPECT_EQ(w.man->m_pBall, ball);
    // The snowman, pushed twice, over the open board while the player holds
    // its switch: it falls, and the board ends the ball it threw.
    w.boy().m_Pos = k_switchPos[0] + vector3df(0, 0, 0.1f);
    w.man->m_Pos = w.boards[0]->m_Pos + vector3df(0, 0, 0.1f);
    w.man->m_PushCount = 2;
    w.frames(2);
    ASSERT_EQ(w.man->m_State, 7);
    EXPECT_TRUE(w.boards[0]->m_bDropped);
    EXPECT_EQ(ball->m_State, 2);
    EXPECT_FALSE(ball->m_bVisible);
    EXPECT_EQ(w.man->m_pBall, ball);
    // Landed, its hand is empty.
    w.until([&] { return w.man->m_State != 7; }, 200);
    EXPECT_EQ(w.man->m_State, 8);
    EXPECT_EQ(w.man->m_pBall, nullptr);
}

TEST(SnowmanTest, AnAttackWithoutAFreeBallLeavesItsLastBallAloneInFlightOrInAYetisHand)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    // The player well in front, so that the first ball flies on a while.
    w.boy().m_Pos = vector3df(0, -4, 3);
    w.until([&] { return w.man->m_State == 3; }, 5);
    CDynamicObject* ball = w.man->m_pBall;
    ASSERT_NE(ball, nullptr);
    w.until([&] { return w.man->m_State != 3; });
    w.emptyPools();
    // The next attack finds no ball: the hand still names the flying one,
    // which is neither taken back to the hand nor thrown again.
    w.until([&] { return w.man->m_State == 3; }, 100);
    ASSERT_EQ(w.man->m_State, 3);
    EXPECT_EQ(w.man->m_pBall, ball);
    for (int n = 0; n < 20 && w.man->m_State == 3; ++n)
    {
        const vector3df before = ball->m_Pos;
        w.frames(1);
        ASSERT_EQ(ball->m_State, 1) << n;
        EXPECT_NEAR(ball->m_Pos.Y - before.Y, -4.0f * 0.03f, 1e-4f) << n;
        EXPECT_NEAR(ball->m_MoveVel.Y, -4.0f, 1e-5f) << n;
    }
    EXPECT_EQ(w.man->m_State, 1);
    // The ball back in the pool and held by a yeti now (its own mark 0): the
    // snowman's next attack, again without a free ball, leaves it there.
    ball->m_State = ACTOR_STATE_HIDDEN;
    ball->m_SpawnParam = 0;
    ball->m_MoveVel = vector3df();
    const vector3df yeti(5, 0, 1);
    ball->m_Pos = yeti;
    w.until([&] { return w.man->m_State == 3; }, 100);
    ASSERT_EQ(w.man->m_State, 3);
    w.until([&] { return w.man->m_State != 3; }, 100);
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_TRUE(ball->m_Pos == yeti);
    EXPECT_TRUE(ball->m_MoveVel == vector3df());
}

TEST(SnowmanTest, ABallThePlayerLiftedIsNeitherTakenBackToTheHandNorThrownByTheSnowman)
{
    SnowWorld w;
    ASSERT_TRUE(w.ready());
    w.boy().m_Pos = vector3df(0, -4, 3);
    w.until([&] { return w.man->m_State == 3; }, 5);
    CSnowBall* ball = dynamic_cast<CSnowBall*>(w.man->m_pBall);
    ASSERT_NE(ball, nullptr);
    w.until([&] { return w.man->m_State != 3; });
    ASSERT_EQ(ball->m_State, 1);
    // The player lifts it, as his lift does: in his hands, hidden and kicked.
    w.boy().m_pHeld = ball;
    ball->m_bKicked = true;
    ball->m_State = ACTOR_STATE_HIDDEN;
    const vector3df hands(0, -3.5f, 4);
    const vector3df vel = ball->m_MoveVel;
    ball->m_Pos = hands;
    // The next attack finds no free ball; the hand still names the lifted one.
    w.emptyPools();
    w.until([&] { return w.man->m_State == 3; }, 100);
    ASSERT_EQ(w.man->m_State, 3);
    EXPECT_EQ(w.man->m_pBall, ball);
    w.until([&] { return w.man->m_State != 3; }, 100);
    EXPECT_EQ(w.man->m_State, 1);
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_TRUE(ball->m_Pos == hands);
    EXPECT_TRUE(ball->m_MoveVel == vel);
}
