// The mobs that shoot from the level's pools, in a bench level over
// writer-made collision with the kit's player: the shell and its pearls,
// the yeti and its snowballs, the dandelion and its seeds.

#include "CBoy.h"
#include "CDandelionSeed.h"
#include "CMobShell.h"
#include "CMobSnow.h"
#include "CNPCDandelion.h"
#include "CShellPearl.h"
#include "CSnowBall.h"
#include "CStone.h"
#include "IVideoDriver.h"
#include "ShootingMobWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::MobWorld;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::poolSlot;
namespace shape = formats::shape;
namespace wpk = formats::wp;

formats::LevelSpec flatFloor()
{
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, shape::floor(-40, 60, 0, shape::Lane{-20.0f, 20.0f}));
    return spec;
}

std::string clipOf(const CDynamicObject* a)
{
    return a->GetCurAnimName();
}

void expectVec(const vector3df& got, const vector3df& want, float tol = 1e-4f)
{
    EXPECT_NEAR(got.X, want.X, tol);
    EXPECT_NEAR(got.Y, want.Y, tol);
    EXPECT_NEAR(got.Z, want.Z, tol);
}

bool Lent(CLevel& level, int slot)
{
    return level.m_pBulletUsed[slot];
}

// ---- Shell and pearls -------------------------------------------------------------------

//! A shell at the origin facing +y (interval 500 ms, the pearl kind given),
//! `pearls` pearls in the pool (slots 0..), one stone after them.
struct ShellBench
{
    ShellBench(int kind, int pearls, const vector3df& player = vector3df(0, -20, 0))
        : w(Files(kind), flatFloor(), 0, player, {{BULLET_SHELL_PEARL, pearls}, {BULLET_STONE, 1}}), pearls(pearls)
    {
        if (!w.ready)
            return;
        shell = w.make<CMobShell>(0);
        if (shell)
            shell->m_FaceDir = shell->m_StartFaceDir = vector3df(0, 1, 0);
    }
    static formats::LevelFiles Files(int kind)
    {
        formats::LevelFiles files = velmora::testing::shooterFiles(5);
        files.level.entry.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_MOB_SHELL).withParams(
            {500, static_cast<int16_t>(kind)});
        return files;
    }
    //! Frames until the shell closes (spits); false when it never does.
    bool untilSpit()
    {
        bool closed = false;
        w.until([&] { return closed = clipOf(shell) == "close"; }, 60, 30);
        return closed;
    }

    MobWorld w;
    int pearls;
    CMobShell* shell = nullptr;
};

TEST(ShootingMob, TheShellTakesItsParametersWithTheirDefaults)
{
    struct Case
    {
        int interval, kind, wantInterval, wantKind;
    };
    for (const Case& c : {Case{0, 0, 3000, 1}, Case{700, 2, 700, 2}})
    {
        CMobShell s(65, c.interval, c.kind);
        EXPECT_EQ(s.m_OpenInterval, c.wantInterval);
        EXPECT_EQ(s.m_PearlKind, c.wantKind);
    }
}

// Kind 2 with one free pearl: the backward one only ((0, 0, 3) - 2 x facing);
// kind 1: one pearl straight up, the second left in the pool. Spat when
// "open" ends, after the interval.
TEST(ShootingMob, TheShellSpitsItsKindsPearlsWhileThePoolLendsThem)
{
    struct Case
    {
        int kind, pearls;
        std::vector<vector3df> vel;
    };
    for (const Case& c : {Case{2, 1, {{0, -2, 3}}}, Case{2, 2, {{0, -2, 3}, {0, 2, 3}}}, Case{1, 2, {{0, 0, 3}}}})
    {
        ShellBench b(c.kind, c.pearls);
        ASSERT_NE(b.shell, nullptr);
        ASSERT_TRUE(b.untilSpit()) << c.kind;
        // 30 ms frames: "open" after 510 ms, spat in the frame that sees its
        // 300 ms end.
        EXPECT_EQ(b.w.bench.frameIndex(), 1 + 17 + 11) << c.kind;
        for (int i = 0; i < c.pearls; ++i)
        {
            const bool spat = i < static_cast<int>(c.vel.size());
            EXPECT_EQ(Lent(b.w.level(), i), spat) << c.kind << " " << i;
            CDynamicObject* p = poolSlot(b.w.level(), i);
            if (!spat)
                continue;
            expectVec(p->m_MoveVel, c.vel[i]);
            expectVec(p->m_Pos, b.shell->m_Pos);
            EXPECT_EQ(p->m_State, 0);
            EXPECT_EQ(p->m_ActiveRange, 8);
        }
    }
}

// A kind the table does not hold spits nothing and says so once, however
// often the shell opens.
TEST(ShootingMob, AShellOfAnotherKindSpitsNothingAndSaysSoOnce)
{
    ShellBench b(5, 2);
    ASSERT_NE(b.shell, nullptr);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(b.untilSpit());
    b.w.bench.frames(30, 30);
    ASSERT_TRUE(b.untilSpit());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Shell 0: no pearls of kind 5\n");
    EXPECT_FALSE(Lent(b.w.level(), 0));
    EXPECT_FALSE(Lent(b.w.level(), 1));
}

// A pearl spat 9.6 or more from the player ends in its first moving frame
// and is back in the pool (parked) the frame after; one spat nearer flies on.
TEST(ShootingMob, APearlFarFromThePlayerGoesBackToThePool)
{
    struct Case
    {
        float playerY;
        bool ends;
    };
    for (const Case& c : {Case{-10.0f, true}, Case{-5.0f, false}})
    {
        ShellBench b(1, 1, vector3df(0, c.playerY, 0));
        ASSERT_NE(b.shell, nullptr);
        ASSERT_TRUE(b.untilSpit());
        CShellPearl* p = dynamic_cast<CShellPearl*>(poolSlot(b.w.level(), 0));
        ASSERT_NE(p, nullptr);
        b.w.bench.frame(30); // state 0: "bullet"
        EXPECT_EQ(p->m_State, 1);
        EXPECT_EQ(clipOf(p), "bullet");
        b.w.bench.frame(30); // the first move
        EXPECT_NEAR(p->m_Pos.Z, 0.09f, 1e-5f);
        EXPECT_EQ(p->m_State, c.ends ? 2 : 1) << c.playerY;
        b.w.bench.frame(30);
        EXPECT_EQ(Lent(b.w.level(), 0), !c.ends) << c.playerY;
        if (c.ends)
        {
            EXPECT_EQ(p->m_Pos, k_magic);
            EXPECT_FALSE(p->m_pNode->isVisible());
        }
    }
}

// A pearl that reaches the player hurts him and is handed back at once.
TEST(ShootingMob, APearlThatTouchesThePlayerHurtsAndIsFreed)
{
    ShellBench b(1, 1, vector3df(0, 0, 0.4f));
    ASSERT_NE(b.shell, nullptr);
    ASSERT_TRUE(b.untilSpit());
    b.w.toPlayer();
    b.w.bench.frame(30);
    const std::vector<MsgObject> msgs = MobWorld::inbox(b.w.boy);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().m_MsgId, MSG_HURT_PLAYER);
    EXPECT_FALSE(Lent(b.w.level(), 0));
}

// Any attack hides the shell without a stone until the level restarts;
// touching it hurts.
TEST(ShootingMob, AnAttackedShellHidesUntilARestartAndLeavesNoStone)
{
    ShellBench b(1, 1);
    ASSERT_NE(b.shell, nullptr);
    b.w.bench.frame(30);
    MobWorld::post(b.shell, MSG_TOUCH, CUBE_FACE_POS_Y);
    b.w.bench.frame(30);
    EXPECT_EQ(b.w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});
    MobWorld::post(b.shell, MSG_ATTACKED, ATTACK_NORMAL);
    b.w.bench.frames(2, 30);
    EXPECT_EQ(b.shell->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(b.shell->m_pNode->isVisible());
    EXPECT_FALSE(Lent(b.w.level(), 1));
    b.w.bench.frames(40, 30);
    EXPECT_EQ(b.shell->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(Lent(b.w.level(), 0));
    b.shell->ReInit();
    b.w.bench.frame(30);
    EXPECT_EQ(b.shell->m_State, 1);
    EXPECT_TRUE(b.shell->m_pNode->isVisible());
}

// ---- Yeti and snowballs ----------------------------------------------------------------

//! A yeti at the origin facing +y, restarted (its two models set up);
//! `balls` snowballs in the pool (slots 0..), two stones after them.
struct YetiBench
{
    YetiBench(int balls, const vector3df& player = vector3df(0, -20, 0))
        : w(Files(), flatFloor(), 0, player, {{BULLET_SNOWBALL, balls}, {BULLET_STONE, 2}})
    {
        if (!w.ready || !velmora::testing::writeSnowmanTexture(w.bench))
            return;
        yeti = w.make<CMobSnow>(0);
        if (!yeti)
            return;
        yetiRoot = yeti->m_pNode;
        yeti->m_FaceDir = yeti->m_StartFaceDir = vector3df(0, 1, 0);
        yeti->ReInit();
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::shooterFiles(13);
        files.level.entry.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_MOB).withParams({15});
        return files;
    }
    CSnowBall* ball(int i) { return dynamic_cast<CSnowBall*>(poolSlot(w.level(), i)); }
    //! A kicked ball of slot i, in flight where the yeti stands.
    void kickAt(int i)
    {
        CSnowBall* b = ball(i);
        w.level().m_pBulletUsed[i] = true;
        b->SetAppear(true);
        b->m_Pos = b->m_LastPos = yeti->m_Pos + vector3df(0, 0, 0.5f);
        b->m_MoveVel = vector3df();
        b->m_State = 1;
        b->m_bKicked = true;
    }

    MobWorld w;
    CMobSnow* yeti = nullptr;
    irr::scene::ISceneNode* yetiRoot = nullptr;
};

// Restarted, the yeti holds both models: its own and the snowman (model 85)
// with "snow_man.tga", and shows its own.
TEST(ShootingMob, TheYetiSetsUpItsTwoModelsOnce)
{
    YetiBench b(1);
    ASSERT_NE(b.yeti, nullptr);
    EXPECT_TRUE(b.yeti->m_bSnowMeshReady);
    EXPECT_EQ(b.yeti->m_pSnowRootNode[0], b.yetiRoot);
    ASSERT_NE(b.yeti->m_pSnowRootNode[1], nullptr);
    EXPECT_NE(b.yeti->m_pSnowRootNode[1], b.yetiRoot);
    ASSERT_NE(b.yeti->m_pSnowTexture[1], nullptr);
    EXPECT_EQ(b.yeti->m_pSnowTexture[1], b.w.bench.scene().m_pDriver->findTexture("snow_man.tga"));
    // The snowman's model is half as tall again as the yeti's.
    EXPECT_NEAR(b.yeti->m_SnowModelBox[1].MaxEdge.Z, 1.5f * b.yeti->m_SnowModelBox[0].MaxEdge.Z, 1e-5f);
    EXPECT_GT(b.yeti->m_SnowModelBox[0].MaxEdge.Z, 0.9f);
    EXPECT_EQ(b.yeti->m_pNode, b.yetiRoot);
    irr::scene::ISceneNode* snowman = b.yeti->m_pSnowRootNode[1];
    b.yeti->ReInit();
    EXPECT_EQ(b.yeti->m_pSnowRootNode[1], snowman);
}

// With the player behind, it turns after 2250 ms and the "turn" clip; then
// he is ahead at its height and it takes aim.
TEST(ShootingMob, TheYetiTurnsEvery2250MsAndAimsAtAPlayerAhead)
{
    {
        YetiBench b(1);
        ASSERT_NE(b.yeti, nullptr);
        b.w.bench.frame(30);
        EXPECT_EQ(b.yeti->m_State, 1);
        b.w.bench.frames(75, 30); // 2250 ms
        EXPECT_EQ(b.yeti->m_State, 1);
        b.w.bench.frame(30);
        EXPECT_EQ(b.yeti->m_State, 2);
        EXPECT_EQ(clipOf(b.yeti), "turn");
        b.w.until([&] { return b.yeti->m_State != 2; }, 20, 30);
        expectVec(b.yeti->m_FaceDir, vector3df(0, -1, 0));
        EXPECT_EQ(b.yeti->m_State, 1);
        b.w.bench.frame(30);
        EXPECT_EQ(b.yeti->m_State, 3);
    }
    // Ahead but 2 higher: no aim (one bench level at a time).
    YetiBench high(1, vector3df(0, 3, 2.0f));
    ASSERT_NE(high.yeti, nullptr);
    high.w.bench.frames(10, 30);
    EXPECT_EQ(high.yeti->m_State, 1);
}

// A player ahead: 1000 ms, "toss" with the ball in its hands (between the
// two hand bones), sound 53 once at the first frame past 350 ms, then
// "toss_1" and the throw from facing + (0, 0, 0.6) at 3.5 units/s; the
// thrown ball is no longer its own.
TEST(ShootingMob, TheYetiTossesAndThrowsASnowballAtAPlayerAhead)
{
    YetiBench b(1, vector3df(0, 4, 0));
    ASSERT_NE(b.yeti, nullptr);
    CSnowBall* ball = b.ball(0);
    ASSERT_NE(ball, nullptr);
    b.w.bench.frames(2, 30);
    EXPECT_EQ(b.yeti->m_State, 3);
    b.w.bench.frames(33, 30); // 990 ms
    EXPECT_EQ(b.yeti->m_State, 3);
    b.w.bench.frame(30);
    EXPECT_EQ(b.yeti->m_State, 4);
    EXPECT_EQ(clipOf(b.yeti), "toss");
    EXPECT_EQ(b.yeti->m_pSnowBall, ball);
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_TRUE(Lent(b.w.level(), 0));
    SoundRecorder::clear();
    b.w.bench.frames(11, 30); // 330 ms
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 53), 0);
    // The hands at 0.8 of the box's height.
    expectVec(ball->m_Pos, vector3df(0, 0, 0.8f * b.yeti->m_SnowModelBox[0].MaxEdge.Z));
    b.w.bench.frame(30); // 360 ms
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 53), 1);
    EXPECT_EQ(b.yeti->m_ThrowTime, -5000);
    b.w.until([&] { return b.yeti->m_State != 4; }, 30, 30);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 53), 1);
    EXPECT_EQ(b.yeti->m_State, 5);
    EXPECT_EQ(clipOf(b.yeti), "toss_1");
    EXPECT_EQ(b.yeti->m_pSnowBall, nullptr);
    expectVec(ball->m_Pos, vector3df(0, 1, 0.6f));
    expectVec(ball->m_MoveVel, vector3df(0, 3.5f, 0));
    EXPECT_EQ(ball->m_State, 0);
    b.w.bench.frames(2, 30);
    EXPECT_EQ(ball->m_State, 1);
    EXPECT_NEAR(ball->m_Pos.Y, 1.0f + 3.5f * 0.03f, 1e-4f);
}

// No free snowball: it tosses empty-handed and throws nothing.
TEST(ShootingMob, AYetiWithoutAFreeSnowballThrowsNothing)
{
    YetiBench b(0, vector3df(0, 4, 0));
    ASSERT_NE(b.yeti, nullptr);
    b.w.until([&] { return b.yeti->m_State == 4; }, 60, 30);
    EXPECT_EQ(b.yeti->m_pSnowBall, nullptr);
    b.w.until([&] { return b.yeti->m_State == 5; }, 40, 30);
    EXPECT_EQ(b.yeti->m_State, 5);
    b.w.until([&] { return b.yeti->m_State == 1; }, 40, 30);
    EXPECT_EQ(b.yeti->m_State, 1);
    EXPECT_FALSE(Lent(b.w.level(), 0)); // the first stone
}

// A kicked ball turns the yeti into a snowman (model 85 with its texture)
// and is hidden; 3000 ms later "shake", then the yeti again. A second
// kicked ball kills the snowman (back to the yeti's model, "dead").
TEST(ShootingMob, KickedSnowballsMakeASnowmanAndThenKillIt)
{
    YetiBench b(2);
    ASSERT_NE(b.yeti, nullptr);
    b.w.bench.frame(30);
    b.kickAt(0);
    b.w.bench.frame(30);
    EXPECT_EQ(b.yeti->m_SnowMeshType, 1);
    EXPECT_EQ(b.yeti->m_State, 6);
    EXPECT_EQ(b.yeti->m_pNode, b.yeti->m_pSnowRootNode[1]);
    EXPECT_EQ(b.yeti->m_pNode->getParent(), b.w.bench.scene().m_pLevelRoot);
    EXPECT_EQ(b.yetiRoot->getParent(), nullptr);
    EXPECT_EQ(b.yeti->m_pMeshNode->getMaterial(0).TextureLayer[0].Texture, b.yeti->m_pSnowTexture[1]);
    EXPECT_EQ(b.yeti->m_ModelBox.MaxEdge.Z, b.yeti->m_SnowModelBox[1].MaxEdge.Z);
    b.w.bench.frame(30);
    EXPECT_FALSE(Lent(b.w.level(), 0));
    EXPECT_FALSE(b.ball(0)->m_bVisible);
    // The phase: 3000 ms, then "shake" and the yeti.
    b.w.bench.frames(99, 30);
    EXPECT_EQ(b.yeti->m_State, 6);
    b.w.bench.frame(30);
    EXPECT_EQ(b.yeti->m_State, 7);
    EXPECT_EQ(clipOf(b.yeti), "shake");
    b.w.until([&] { return b.yeti->m_State != 7; }, 20, 30);
    EXPECT_EQ(b.yeti->m_State, 1);
    EXPECT_EQ(b.yeti->m_pNode, b.yetiRoot);
    EXPECT_EQ(b.yetiRoot->getParent(), b.w.bench.scene().m_pLevelRoot);

    // Snowman again, then a second kicked ball.
    b.kickAt(0);
    b.w.bench.frames(2, 30);
    ASSERT_EQ(b.yeti->m_State, 6);
    b.kickAt(1);
    b.w.bench.frame(30);
    EXPECT_EQ(b.yeti->m_State, 8);
    EXPECT_EQ(b.yeti->m_SnowMeshType, 0);
    EXPECT_EQ(b.yeti->m_pNode, b.yetiRoot);
    EXPECT_EQ(clipOf(b.yeti), "dead");
    b.w.until([&] { return b.yeti->m_State != 8; }, 20, 30);
    EXPECT_EQ(b.yeti->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(b.yetiRoot->isVisible());
}

// An ordinary hit on the snowman leaves a stone and hides it.
TEST(ShootingMob, AnOrdinaryHitOnTheSnowmanLeavesAStone)
{
    YetiBench b(1);
    ASSERT_NE(b.yeti, nullptr);
    b.w.bench.frame(30);
    b.kickAt(0);
    b.w.bench.frames(2, 30);
    ASSERT_EQ(b.yeti->m_State, 6);
    MobWorld::post(b.yeti, MSG_ATTACKED, ATTACK_NORMAL);
    b.w.bench.frame(30);
    EXPECT_EQ(b.yeti->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(b.yeti->m_pNode->isVisible());
    CStone* stone = b.w.level().FindObjAs<CStone>(b.yeti->m_StoneUid);
    ASSERT_NE(stone, nullptr);
    expectVec(stone->m_FaceDir, vector3df(0, 1, 0));
}

// Stomped, it dies and bounces the player; touched from a side it hurts.
TEST(ShootingMob, TheYetiIsStompedFromAboveAndHurtsFromTheSide)
{
    YetiBench b(1);
    ASSERT_NE(b.yeti, nullptr);
    b.w.bench.frame(30);
    MobWorld::post(b.yeti, MSG_TOUCH, CUBE_FACE_POS_Y);
    b.w.bench.frame(30);
    EXPECT_EQ(b.w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});
    MobWorld::post(b.yeti, MSG_TOUCH, CUBE_FACE_BOTTOM);
    b.w.bench.frame(30);
    EXPECT_EQ(b.w.toPlayer(), std::vector<int>{MSG_STOMPED});
    EXPECT_EQ(b.yeti->m_State, 8);
}

// Killed while holding a ball (in the toss), it hides that ball.
TEST(ShootingMob, AYetiKilledHoldingABallHidesIt)
{
    YetiBench b(1, vector3df(0, 4, 0));
    ASSERT_NE(b.yeti, nullptr);
    b.w.until([&] { return b.yeti->m_State == 4; }, 60, 30);
    CSnowBall* ball = b.ball(0);
    ASSERT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    MobWorld::post(b.yeti, MSG_ATTACKED, ATTACK_FIRE_BALL);
    // Dies, tells the ball, the ball ends, the ball is freed.
    b.w.bench.frames(4, 30);
    EXPECT_EQ(b.yeti->m_State, 8);
    EXPECT_FALSE(Lent(b.w.level(), 0));
    EXPECT_FALSE(ball->m_bVisible);
    EXPECT_EQ(ball->m_Pos, k_magic);
}

// A yeti that threw its ball and died later leaves the ball alone, even
// when another yeti holds it by then.
TEST(ShootingMob, AYetisDeathDoesNotCancelABallItThrewEarlier)
{
    YetiBench b(1, vector3df(0, 4, 0));
    ASSERT_NE(b.yeti, nullptr);
    b.w.until([&] { return b.yeti->m_State == 5; }, 80, 30);
    CSnowBall* ball = b.ball(0);
    // The ball is back in the pool and held by another thrower.
    b.w.level().SetBulletFree(static_cast<int>(ball->m_ActorUid));
    ASSERT_EQ(b.w.level().GetFreeBullet(BULLET_SNOWBALL), static_cast<int>(ball->m_ActorUid));
    ball->m_Pos = vector3df(5, 5, 0);
    ball->m_State = ACTOR_STATE_HIDDEN;
    MobWorld::post(b.yeti, MSG_ATTACKED, ATTACK_FIRE_BALL);
    b.w.bench.frames(3, 30);
    EXPECT_EQ(b.yeti->m_State, 8);
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_TRUE(Lent(b.w.level(), 0));
}

// A flying ball offers the kick within 3 and traps the player on contact;
// while he waits (MOTION_WAIT) it does neither.
TEST(ShootingMob, ASnowballOffersTheKickAndTrapsUnlessThePlayerWaits)
{
    struct Case
    {
        int motion;
        std::vector<int> msgs;
        int state;
    };
    for (const Case& c : {Case{MOTION_IDLE, {MSG_IN_KICK_RANGE}, 1}, Case{MOTION_WAIT, {}, 1}})
    {
        YetiBench b(1, vector3df(0, 4, 0));
        ASSERT_NE(b.yeti, nullptr);
        b.yeti->m_FaceDir = vector3df(0, -1, 0);
        b.w.boy->m_Motion = c.motion;
        CSnowBall* ball = b.ball(0);
        b.w.level().m_pBulletUsed[0] = true;
        ball->SetAppear(true);
        ball->m_Pos = ball->m_LastPos = vector3df(0, 2, 0.6f);
        ball->m_MoveVel = vector3df(0, 0.1f, 0);
        ball->m_State = 0;
        b.w.bench.frames(2, 30);
        EXPECT_EQ(b.w.toPlayer(), c.msgs) << c.motion;
        EXPECT_EQ(ball->m_State, c.state);
        // On the player.
        ball->m_Pos = ball->m_LastPos = vector3df(0, 4, 0.6f);
        b.w.bench.frame(30);
        const std::vector<int> trapped =
            c.motion == MOTION_WAIT ? std::vector<int>{} : std::vector<int>{MSG_IN_KICK_RANGE, MSG_SNOWBALL_TRAP};
        EXPECT_EQ(b.w.toPlayer(), trapped) << c.motion;
        EXPECT_EQ(ball->m_State, c.motion == MOTION_WAIT ? 1 : 2);
    }
}

// A ball 9.6 from the player ends; one that hits the level stops short of
// the wall by half the cylinder's radius and ends.
TEST(ShootingMob, ASnowballEndsFarFromThePlayerAndAtTheLevel)
{
    YetiBench b(1, vector3df(0, 0, 0));
    ASSERT_NE(b.yeti, nullptr);
    b.yeti->m_Pos = vector3df(0, 30, 0);
    CSnowBall* ball = b.ball(0);
    b.w.level().m_pBulletUsed[0] = true;
    ball->SetAppear(true);
    ball->m_Pos = ball->m_LastPos = vector3df(0, 9.7f, 0.6f);
    ball->m_State = 0;
    b.w.bench.frames(2, 30);
    EXPECT_EQ(ball->m_State, 2);
    b.w.bench.frame(30);
    EXPECT_FALSE(Lent(b.w.level(), 0));
    // Into the floor.
    b.w.level().m_pBulletUsed[0] = true;
    ball->SetAppear(true);
    ball->m_Pos = ball->m_LastPos = vector3df(0, 2, 0.05f);
    ball->m_MoveVel = vector3df(0, 0, -3.0f);
    ball->m_State = 0;
    b.w.bench.frames(2, 30);
    EXPECT_EQ(ball->m_State, 2);
    EXPECT_NEAR(ball->m_Pos.Z, 0.5f * ball->m_BoxSize.X * 0.5f, 1e-4f);
    expectVec(ball->m_MoveVel, vector3df(0, 0, -1));
}

// The player lifting a ball in reach marks it kicked.
TEST(ShootingMob, ThePlayersCastMarksTheBallHeLiftsKicked)
{
    YetiBench b(1, vector3df(0, 4, 0));
    ASSERT_NE(b.yeti, nullptr);
    CSnowBall* ball = b.ball(0);
    b.w.level().m_pBulletUsed[0] = true;
    ball->SetAppear(true);
    ball->m_Pos = ball->m_LastPos = vector3df(0, 3, 0.6f);
    ball->m_State = 1;
    b.w.boy->m_pKickTarget = ball;
    b.w.boy->SetMotion(MOTION_CAST);
    EXPECT_EQ(b.w.boy->m_Motion, MOTION_CAST);
    EXPECT_EQ(b.w.boy->m_pHeld, ball);
    EXPECT_TRUE(ball->m_bKicked);
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
}

// The snowman's texture is shared by every yeti and removed by each
// destructor: the driver finds it the first time only. Two yetis, one a
// snowman, cleared with their level.
TEST(ShootingMob, TwoYetisAreClearedWithTheirLevel)
{
    formats::LevelFiles files = YetiBench::Files();
    files.level.entry.waypoint(1, {3, 0, 0}).kindIs(wpk::WP_MOB).withParams({15});
    MobWorld w(files, flatFloor(), 0, vector3df(0, -20, 0), {{BULLET_SNOWBALL, 1}});
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(velmora::testing::writeSnowmanTexture(w.bench));
    CMobSnow* a = w.make<CMobSnow>(0);
    CMobSnow* c = w.make<CMobSnow>(1);
    ASSERT_TRUE(a && c);
    a->ReInit();
    c->ReInit();
    irr::video::IVideoDriver* driver = w.bench.scene().m_pDriver;
    ASSERT_EQ(a->m_pSnowTexture[1], c->m_pSnowTexture[1]);
    ASSERT_NE(a->m_pSnowTexture[1], nullptr);
    a->SetSnowMeshType(1);
    w.bench.frames(2, 30);
    w.level().ClearLevel();
    EXPECT_EQ(driver->findTexture("snow_man.tga"), nullptr);
}

// One after the other: the first yeti's destructor takes the texture from
// the driver's cache, the second's removal of the same pointer changes
// nothing.
TEST(ShootingMob, TheSecondRemovalOfTheSnowmanTextureChangesNothing)
{
    YetiBench b(0);
    ASSERT_NE(b.yeti, nullptr);
    irr::video::IVideoDriver* driver = b.w.bench.scene().m_pDriver;
    CMobSnow* a = new CMobSnow(83);
    CMobSnow* c = new CMobSnow(83);
    for (CMobSnow* y : {a, c})
    {
        LoadActorModel(*y, b.w.bench.scene());
        y->ReInit();
    }
    a->SetSnowMeshType(1);
    ASSERT_NE(driver->findTexture("snow_man.tga"), nullptr);
    const irr::u32 textures = driver->getTextureCount();
    delete a;
    EXPECT_EQ(driver->findTexture("snow_man.tga"), nullptr);
    EXPECT_EQ(driver->getTextureCount(), textures - 1);
    delete c;
    EXPECT_EQ(driver->getTextureCount(), textures - 1);
}

// ---- Dandelion and seeds ---------------------------------------------------------------

//! A dandelion at the origin (area and interval given), `seeds` seeds.
struct FlowerBench
{
    FlowerBench(int seeds, const vector3df& player, int interval = 0, std::array<float, 3> area = {2.0f, 2.0f, 0})
        : w(Files(interval, area), flatFloor(), 0, player, {{BULLET_DANDELION_SEED, seeds}})
    {
        if (w.ready)
            flower = w.make<CNPCDandelion>(0);
    }
    static formats::LevelFiles Files(int interval, std::array<float, 3> area)
    {
        formats::LevelFiles files = velmora::testing::shooterFiles(13);
        files.level.entry.waypoint(0, {0, 0, 0})
            .kindIs(wpk::WP_NPC_DANDELION)
            .withParams({0, 0, static_cast<int16_t>(interval)})
            .area(1, area);
        return files;
    }
    CDandelionSeed* seed(int i) { return dynamic_cast<CDandelionSeed*>(poolSlot(w.level(), i)); }
    //! The flower out of the frames (made last): it blows no more seeds.
    void stillFlower()
    {
        irr::core::array<CDynamicObject*>& list = w.level().m_ActiveList;
        list.erase(list.size() - 1);
    }

    MobWorld w;
    CNPCDandelion* flower = nullptr;
};

TEST(ShootingMob, TheDandelionTakesHalfTheAreaAndTheThirdParameter)
{
    FlowerBench b(1, vector3df(0, -20, 0), 800, {3.0f, -4.0f, 0});
    ASSERT_NE(b.flower, nullptr);
    EXPECT_EQ(b.flower->m_BlowInterval, 800);
    EXPECT_FLOAT_EQ(b.flower->m_SpreadX, 1.5f);
    EXPECT_FLOAT_EQ(b.flower->m_SpreadY, -2.0f);
    EXPECT_EQ(CNPCDandelion(24, 0, 0, 0).m_BlowInterval, 500);
}

// Within 15 it blows at once, then every 500 ms plus the "blow" clip (300
// ms here); at 15 and beyond it waits.
TEST(ShootingMob, TheDandelionBlowsEveryIntervalOnlyWithin15)
{
    {
        FlowerBench b(8, vector3df(0, -14.9f, 0));
        ASSERT_NE(b.flower, nullptr);
        std::vector<int> spawned;
        b.w.bench.onUpdate = [&, inner = b.w.bench.onUpdate](unsigned int dt) {
            const int before = b.flower->m_State;
            inner(dt);
            if (before == 2 && b.flower->m_State == 1)
                spawned.push_back(b.w.bench.frameIndex());
        };
        b.w.bench.frames(90, 30);
        // Frame 0 waits, frame 1 blows (timer full) for its 300 ms clip; then
        // 510 ms idle and the clip again.
        ASSERT_EQ(spawned.size(), 3u);
        EXPECT_EQ(spawned[0], 1 + 11);
        EXPECT_EQ(spawned[1] - spawned[0], 17 + 11);
        EXPECT_EQ(spawned[2] - spawned[1], 17 + 11);
        int lent = 0;
        for (int i = 0; i < 8; ++i)
            lent += Lent(b.w.level(), i);
        EXPECT_GE(lent, 1);
    }

    // One bench level at a time.
    FlowerBench far(8, vector3df(0, -15.0f, 0));
    ASSERT_NE(far.flower, nullptr);
    far.w.bench.frames(60, 30);
    EXPECT_EQ(far.flower->m_State, 0);
}

// A seed from the dandelion: 1 above it, up at 16 with a drift within
// +-|spread| / 2.7017543 (x drawn first), "jet"; sound 52 near the player.
// An area of (-4, -2) spreads within +-|a| too.
TEST(ShootingMob, ASeedLeavesUpwardWithADriftWithinTheSpread)
{
    for (std::array<float, 3> area : {std::array<float, 3>{4.0f, 2.0f, 0}, std::array<float, 3>{-4.0f, -2.0f, 0}})
    {
        FlowerBench b(1, vector3df(0, -3, 0), 0, area);
        ASSERT_NE(b.flower, nullptr);
        setRand(777);
        const float a = 2.0f / 2.7017543f, c = 1.0f / 2.7017543f;
        const float x = getRand(-a, a), y = getRand(-c, c);
        setRand(777);
        SoundRecorder::clear();
        b.flower->SpawnSeed();
        CDandelionSeed* s = b.seed(0);
        EXPECT_TRUE(Lent(b.w.level(), 0));
        expectVec(s->m_Pos, vector3df(0, 0, 1));
        EXPECT_NEAR(s->m_MoveVel.X, x, 1e-6f) << area[0];
        EXPECT_NEAR(s->m_MoveVel.Y, y, 1e-6f) << area[0];
        EXPECT_LE(std::fabs(s->m_MoveVel.X), a);
        EXPECT_EQ(s->m_MoveVel.Z, 16.0f);
        EXPECT_EQ(s->m_SpawnParam, 0);
        EXPECT_EQ(clipOf(s), "jet");
        EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 52), 1);
    }
}

// With every seed in use it blows without a seed and without a sound.
TEST(ShootingMob, ADandelionWithAnEmptyPoolBlowsNothingSilently)
{
    FlowerBench b(0, vector3df(0, -3, 0));
    ASSERT_NE(b.flower, nullptr);
    SoundRecorder::clear();
    b.w.bench.frames(30, 30);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 52), 0);
    EXPECT_EQ(b.flower->m_State == 1 || b.flower->m_State == 2, true);
}

// Standing on it while it blows hurts (from its top); a wilted one not.
// Beaten, it lies just over 6000 ms and starts again.
TEST(ShootingMob, ADandelionHurtsWhenStoodOnAndLiesOver6000MsWhenBeaten)
{
    FlowerBench b(8, vector3df(0, -3, 0));
    ASSERT_NE(b.flower, nullptr);
    b.w.bench.frames(2, 30);
    ASSERT_EQ(b.flower->m_State, 2);
    MobWorld::post(b.flower, MSG_TOUCH, CUBE_FACE_BOTTOM);
    MobWorld::post(b.flower, MSG_TOUCH, CUBE_FACE_POS_Y);
    b.w.bench.frame(30);
    const std::vector<MsgObject> msgs = MobWorld::inbox(b.w.boy);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].m_MsgId, MSG_HURT_PLAYER);
    // Raised by its box's height.
    EXPECT_NEAR(msgs[0].m_Extra.m_Vec.Z, b.flower->GetBox().getExtent().Z, 1e-5f);
    EXPECT_GT(msgs[0].m_Extra.m_Vec.Z, 0.9f);
    b.w.toPlayer();
    MobWorld::post(b.flower, MSG_ATTACKED, ATTACK_NORMAL);
    b.w.bench.frames(2, 30);
    EXPECT_EQ(b.flower->m_State, 3);
    EXPECT_EQ(clipOf(b.flower), "dead");
    b.w.until([&] { return b.flower->m_State != 3; }, 20, 30);
    EXPECT_EQ(b.flower->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_EQ(clipOf(b.flower), "lie");
    MobWorld::post(b.flower, MSG_TOUCH, CUBE_FACE_BOTTOM);
    b.w.bench.frame(30);
    EXPECT_TRUE(b.w.toPlayer().empty());
    b.w.bench.frames(199, 30); // 6000 ms lying
    EXPECT_EQ(b.flower->m_State, ACTOR_STATE_HIDDEN);
    b.w.bench.frame(30);
    EXPECT_EQ(b.flower->m_State, 0);
}

// A dandelion seed rises on its arc until it stops rising, opens there and
// falls from 0.8 units/s, 0.1 units/s^2 faster; 13 units from the player it
// is gone.
TEST(ShootingMob, ADandelionSeedOpensAsItsRiseEndsAndFallsSlowly)
{
    FlowerBench b(1, vector3df(0, -3, 0));
    ASSERT_NE(b.flower, nullptr);
    b.stillFlower();
    b.flower->SpawnSeed();
    CDandelionSeed* s = b.seed(0);
    s->m_MoveVel.X = s->m_MoveVel.Y = 0.0f;
    b.w.bench.frame(40); // state 1
    int frames = 0;
    while (s->m_State == 1 && frames < 40)
        b.w.bench.frame(40), ++frames;
    // 16 / 20 = 0.8 s of rise: 20 frames of 40 ms.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(s->m_State, 2);
    EXPECT_EQ(clipOf(s), "open");
    EXPECT_FLOAT_EQ(s->m_MoveVel.Z, -0.8f);
    // Per 40 ms step z rises by s v - 30 s^2 with v the velocity before it.
    EXPECT_NEAR(s->m_Pos.Z, 1.0f + 0.04f * (320.0f - 0.8f * 190.0f) - 30.0f * 0.0016f * 20.0f, 1e-4f);
    const float z = s->m_Pos.Z;
    b.w.bench.frame(40);
    EXPECT_NEAR(s->m_MoveVel.Z, -0.8f - 0.004f, 1e-6f);
    EXPECT_NEAR(s->m_Pos.Z, z + 0.04f * (-0.804f), 1e-5f);
    b.w.until([&] { return s->m_State == 3; }, 20, 40);
    EXPECT_EQ(clipOf(s), "fall");
    // The player steps away: gone, then freed.
    b.w.boy->m_Pos = vector3df(0, -20, 0);
    b.w.bench.frame(40);
    EXPECT_EQ(s->m_State, 4);
    b.w.bench.frame(40);
    EXPECT_FALSE(Lent(b.w.level(), 0));
}

// The flower boss's seed rises at 5 units/s and opens after 100 ms.
TEST(ShootingMob, ABossSeedRisesAndOpensAfter100Ms)
{
    FlowerBench b(1, vector3df(0, -3, 0));
    ASSERT_NE(b.flower, nullptr);
    b.stillFlower();
    b.flower->SpawnSeed();
    CDandelionSeed* s = b.seed(0);
    s->m_SpawnParam = 1;
    b.w.bench.frame(40);
    b.w.bench.frames(3, 40);
    EXPECT_EQ(s->m_State, 2);
    EXPECT_NEAR(s->m_Pos.Z, 1.0f + 5.0f * 0.12f, 1e-5f);
}

// A hit seed is gone; the restart keeps its pull.
TEST(ShootingMob, AHitSeedIsGoneAndARestartKeepsItsPull)
{
    FlowerBench b(1, vector3df(0, -3, 0));
    ASSERT_NE(b.flower, nullptr);
    b.stillFlower();
    b.flower->SpawnSeed();
    CDandelionSeed* s = b.seed(0);
    b.w.bench.frame(30);
    MobWorld::post(s, MSG_ATTACKED, ATTACK_NORMAL);
    b.w.bench.frame(30);
    EXPECT_TRUE(s->m_bSeedHit);
    EXPECT_EQ(s->m_State, 4);
    b.w.bench.frame(30);
    EXPECT_FALSE(Lent(b.w.level(), 0));
    s->ReInit();
    expectVec(s->m_Accel, vector3df(0, 0, -20));
}

} // namespace
