// The boomerang mob and its boomerang, the cannon pirate with its cannon
// and balls, in the mobs' bench level with the kit's player: the flight
// cycle, hurting, dying with and without a stone, firing, the shot sound,
// an empty pool, riding a ball and its end at a wall.

#include "ActorFlags.h"
#include "CBoomerang.h"
#include "CCannonBall.h"
#include "CMainGame.h"
#include "CMobBoomerang.h"
#include "CMobCannonPirate.h"
#include "CPirateCannon.h"
#include "CompanionWorld.h"
#include "SpecialFXManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::ExpectAt;
using velmora::testing::floorOnly;
using velmora::testing::Has;
using velmora::testing::MobWorld;
using velmora::testing::SoundRecorder;
namespace shape = formats::shape;
namespace wpk = formats::wp;

//! The player's feet put at p (his box then overlaps what stands there).
void PutPlayer(MobWorld& w, const vector3df& p)
{
    w.boy->m_Pos = w.boy->m_LastPos = p;
    w.boy->UpdateBBox();
}

// ---- Boomerang -------------------------------------------------------------------------

//! A boomerang mob at the origin throwing along +y, made with its boomerang.
struct Boomerang
{
    Boomerang() : w(Files(), floorOnly(), 2, vector3df(0, -20, 0), {{BULLET_CANNON_BALL, 1}})
    {
        if (!w.ready)
            return;
        std::tie(mob, b) = velmora::testing::makePair<CMobBoomerang, CBoomerang>(w, 0, WP_BOOMERANG);
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::companionFiles(1);
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_MOB_BOOMERANG).link(1);
        e.waypoint(1, {0, 5, 0}).kindIs(wpk::WP_PATH_POINT);
        return files;
    }

    MobWorld w;
    CMobBoomerang* mob = nullptr;
    CBoomerang* b = nullptr;
};

// The out flight's overshoot is taken back and carried into the hover, the
// back flight's overshoot is dropped, and the rest carries its own into the
// next out flight; the four phases last 1000, 800, 1000 and 200 ms, each
// ended by the first frame past it.
TEST(Boomerang, FliesExactlyFourUnitsOutAndBackOnItsCycle)
{
    Boomerang k;
    ASSERT_NE(k.b, nullptr);
    ASSERT_NE(k.mob, nullptr);
    EXPECT_EQ(k.b->m_ActorUid, k.mob->m_ActorUid + 1);
    ExpectAt(k.b->m_FaceDir, vector3df(0, 1, 0));
    // The mob's first frame puts the boomerang above it and starts it.
    k.w.bench.frame(50);
    const vector3df start(0, 0, 0.5f);
    ASSERT_EQ(k.b->m_State, 1);
    EXPECT_EQ(k.b->m_FlightTime, 0);
    ExpectAt(k.b->m_Pos, start);

    k.w.bench.frames(19, 50);
    EXPECT_EQ(k.b->m_FlightTime, 950);
    ExpectAt(k.b->m_Pos, start + vector3df(0, 3.8f, 0));
    k.w.bench.frame(100);
    EXPECT_EQ(k.b->m_State, 2);
    EXPECT_EQ(k.b->m_FlightTime, 50);
    ExpectAt(k.b->m_Pos, start + vector3df(0, 4, 0));

    // Hovering until past 800 ms, still.
    k.w.bench.frames(15, 50);
    EXPECT_EQ(k.b->m_State, 2);
    k.w.bench.frame(50);
    EXPECT_EQ(k.b->m_State, 3);
    EXPECT_EQ(k.b->m_FlightTime, 0);
    ExpectAt(k.b->m_Pos, start + vector3df(0, 4, 0));

    // Back: 20 frames leave 1000 ms, the 21st ends the flight at the start
    // and the rest begins at 0 ms.
    k.w.bench.frames(20, 50);
    EXPECT_EQ(k.b->m_State, 3);
    ExpectAt(k.b->m_Pos, start);
    k.w.bench.frame(50);
    EXPECT_EQ(k.b->m_State, 4);
    EXPECT_EQ(k.b->m_FlightTime, 0);
    ExpectAt(k.b->m_Pos, start);

    // Past 200 ms of rest (250): out again, carrying 50 ms of flight.
    k.w.bench.frames(4, 50);
    EXPECT_EQ(k.b->m_State, 4);
    k.w.bench.frame(50);
    EXPECT_EQ(k.b->m_State, 1);
    EXPECT_EQ(k.b->m_FlightTime, 50);
    ExpectAt(k.b->m_Pos, start + vector3df(0, 0.2f, 0));
}

// The mob throws ("fire") every 3000 ms on its own timer and goes back to
// "idle" when the clip ends.
TEST(Boomerang, TheMobThrowsEveryThreeSeconds)
{
    Boomerang k;
    ASSERT_NE(k.mob, nullptr);
    k.w.bench.frame(50);
    EXPECT_STREQ(k.mob->GetCurAnimName(), "idle");
    k.w.bench.frames(60, 50);
    EXPECT_EQ(k.mob->m_State, 1);
    k.w.bench.frame(50);
    EXPECT_EQ(k.mob->m_State, 2);
    EXPECT_STREQ(k.mob->GetCurAnimName(), "fire");
    k.w.until([&] { return k.mob->m_State == 1; });
    EXPECT_STREQ(k.mob->GetCurAnimName(), "idle");
}

// The boomerang hurts the player where it hovers and where it rests at the
// mob; hidden it hurts nobody.
TEST(Boomerang, HurtsWhileHoveringAndResting)
{
    Boomerang k;
    ASSERT_NE(k.b, nullptr);
    k.w.bench.frame(50);
    k.w.until([&] { return k.b->m_State == 2; }, 100, 50);
    PutPlayer(k.w, k.b->m_Pos - vector3df(0, 0, 0.5f));
    k.w.toPlayer();
    k.w.bench.frame(50);
    EXPECT_EQ(k.b->m_State, 2);
    EXPECT_TRUE(Has(k.w.toPlayer(), MSG_HURT_PLAYER));

    k.w.until([&] { return k.b->m_State == 4; }, 100, 50);
    PutPlayer(k.w, vector3df(0, 0, 0));
    k.w.toPlayer();
    k.w.bench.frame(50);
    EXPECT_EQ(k.b->m_State, 4);
    const std::vector<MsgObject> sent = MobWorld::inbox(k.w.boy);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_MsgId, MSG_HURT_PLAYER);
    EXPECT_EQ(sent[0].m_SenderUid, k.b->m_ActorUid);
    ExpectAt(sent[0].m_Extra.m_Vec, k.b->m_Pos);
    k.w.toPlayer();

    k.b->m_State = ACTOR_STATE_HIDDEN;
    k.w.bench.frame(50);
    EXPECT_FALSE(Has(k.w.toPlayer(), MSG_HURT_PLAYER));
}

// A fire ball kills the mob without a stone; its first dying frame sends
// the boomerang away, which is hidden the frame after. An ordinary hit
// leaves a stone and sends the boomerang away at once.
TEST(Boomerang, KillingTheMobSendsTheBoomerangAway)
{
    for (int kind : {ATTACK_FIRE_BALL, ATTACK_NORMAL})
    {
        Boomerang k;
        ASSERT_NE(k.b, nullptr);
        k.w.bench.frames(10, 50);
        MobWorld::post(k.mob, MSG_ATTACKED, kind);
        k.w.bench.frame(50);
        if (kind == ATTACK_FIRE_BALL)
        {
            EXPECT_EQ(k.mob->m_State, 3);
            EXPECT_EQ(k.mob->m_StoneUid, -1);
            EXPECT_EQ(k.w.level().GetFreeBullet(BULLET_STONE) != -1, true);
            EXPECT_NE(k.b->m_State, ACTOR_STATE_HIDDEN);
            k.w.bench.frame(50);
            // Dying, it is past another hit: no stone now either.
            MobWorld::post(k.mob, MSG_ATTACKED, ATTACK_NORMAL);
            k.w.bench.frame(50);
            EXPECT_EQ(k.mob->m_StoneUid, -1);
        }
        else
        {
            EXPECT_EQ(k.mob->m_State, ACTOR_STATE_HIDDEN);
            EXPECT_NE(k.mob->m_StoneUid, -1);
            EXPECT_FALSE(k.mob->m_pNode->isVisible());
        }
        EXPECT_EQ(k.b->m_State, ACTOR_STATE_HIDDEN) << kind;
        k.w.bench.frame(50);
        EXPECT_FALSE(k.b->m_pNode->isVisible()) << kind;
    }
}

// Stood on, the mob dies and bounces the player; upside down it dies
// without the bounce and its stone hangs below it and falls.
TEST(Boomerang, StompAndUpsideDownStone)
{
    // One bench level at a time.
    {
        Boomerang k;
        ASSERT_NE(k.mob, nullptr);
        k.w.bench.frame(50);
        k.w.toPlayer();
        MobWorld::post(k.mob, MSG_TOUCH, CUBE_FACE_BOTTOM);
        k.w.bench.frame(50);
        EXPECT_EQ(k.mob->m_State, 3);
        EXPECT_TRUE(Has(k.w.toPlayer(), MSG_STOMPED));
        EXPECT_EQ(k.b->m_State, ACTOR_STATE_HIDDEN);
    }
    {
        Boomerang up;
        ASSERT_NE(up.mob, nullptr);
        up.mob->m_bUpsideDown = true;
        up.w.bench.frame(50);
        MobWorld::post(up.mob, MSG_TOUCH, CUBE_FACE_BOTTOM);
        up.w.bench.frame(50);
        EXPECT_EQ(up.mob->m_State, 3);
        EXPECT_FALSE(Has(up.w.toPlayer(), MSG_STOMPED));
    }
    {
        Boomerang hit;
        ASSERT_NE(hit.mob, nullptr);
        hit.mob->m_bUpsideDown = true;
        hit.mob->m_Pos = vector3df(0, 0, 3);
        hit.w.bench.frame(50);
        MobWorld::post(hit.mob, MSG_ATTACKED, ATTACK_NORMAL);
        hit.w.bench.frame(50);
        CStone* stone = dynamic_cast<CStone*>(hit.mob->m_pStone);
        ASSERT_NE(stone, nullptr);
        EXPECT_EQ(stone->m_SpawnParam, 1);
        EXPECT_LT(stone->m_Pos.Z, 3.0f);
    }
}

// ---- Cannon pirate ----------------------------------------------------------------------

//! A pirate at the origin with its cannon facing +y, `balls` balls in the
//! pool, the player far away.
struct Pirate
{
    explicit Pirate(int balls = 2, const formats::LevelSpec& spec = floorOnly())
        : w(Files(), spec, 2, vector3df(20, -20, 0), {{BULLET_CANNON_BALL, balls}})
    {
        if (!w.ready)
            return;
        std::tie(pirate, cannon) = velmora::testing::makePair<CMobCannonPirate, CPirateCannon>(w, 0, WP_PIRATE_CANNON);
        for (irr::u32 i = 0; i < w.level().m_Actors.size(); ++i)
            if (CCannonBall* ball = dynamic_cast<CCannonBall*>(w.level().m_Actors[i]))
                pool.push_back(ball);
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::companionFiles(1);
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_MOB_CANNON_PIRATE).link(1);
        e.waypoint(1, {0, 5, 0}).kindIs(wpk::WP_PATH_POINT);
        return files;
    }
    //! Frames of 30 ms until the cannon has launched (at most 400).
    int untilFired()
    {
        int n = 0;
        while (n < 400 && std::none_of(pool.begin(), pool.end(), [](CCannonBall* b) { return b->m_State == 1; }))
            w.bench.frame(30), ++n;
        return n;
    }
    CCannonBall* flying()
    {
        for (CCannonBall* b : pool)
            if (b->m_State == 1)
                return b;
        return nullptr;
    }

    MobWorld w;
    CMobCannonPirate* pirate = nullptr;
    CPirateCannon* cannon = nullptr;
    std::vector<CCannonBall*> pool;
};

// The pirate fires after 5000 ms ("fire"); the cannon's own "fire" clip
// follows and the ball leaves when it ends: 1.6 ahead, 0.3 up, 1.3 units/s.
TEST(CannonPirate, FiresABallEveryFiveSecondsAfterBothClips)
{
    Pirate k;
    ASSERT_NE(k.cannon, nullptr);
    ASSERT_EQ(k.pool.size(), 2u);
    EXPECT_EQ(k.cannon->m_ActorUid, k.pirate->m_ActorUid + 1);
    const int frames = k.untilFired();
    // 5000 ms and a frame, then the pirate's 300 ms clip, then the cannon's
    // 900 ms one, each seen ended a frame after it ends.
    EXPECT_EQ(frames * 30, 5010 + 330 + 930 + 30);
    CCannonBall* ball = k.flying();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_Kind, WP_PLATFORM);
    EXPECT_TRUE(ball->m_bOneWay);
    ExpectAt(ball->m_MoveVel, vector3df(0, 1.3f, 0));
    const vector3df at = ball->m_Pos;
    ExpectAt(at, vector3df(0, 1.6f, 0.3f), 0.05f);
    k.w.bench.frame(30);
    ExpectAt(ball->m_Pos, at + vector3df(0, 1.3f * 0.03f, 0));
    EXPECT_EQ(getGame()->m_pSpecialFX->getParticle(PARTICLE_CANNON_SMOKE)->timer, SFX_TIMER_START);
    // The pirate's next shot comes 5000 ms (and a frame) after its clip ended,
    // and so the next ball as long after this one.
    int next = 1;
    while (next < 400 && std::count_if(k.pool.begin(), k.pool.end(), [](CCannonBall* b) { return b->m_State == 1; }) < 2)
        k.w.bench.frame(30), ++next;
    EXPECT_EQ(next * 30, 5010 + 330);
}

// Sound 56 comes 500 ms into the cannon's clip when the player is closer
// than 8 in x and y, and not once the game is over.
TEST(CannonPirate, TheShotIsHeardOnlyNearAndWhileTheGameGoesOn)
{
    struct Case
    {
        float dx;
        bool over;
        int heard;
    };
    for (const Case& c : {Case{7.9f, false, 1}, Case{8.0f, false, 0}, Case{7.9f, true, 0}})
    {
        Pirate k;
        ASSERT_NE(k.cannon, nullptr);
        PutPlayer(k.w, k.cannon->m_Pos + vector3df(c.dx, 0, 0));
        _is_gameover = c.over;
        k.w.bench.frame(30);
        k.cannon->m_State = 2;
        k.cannon->StartAnim("fire", false);
        k.cannon->m_ShotTime = 0;
        SoundRecorder::clear();
        k.w.bench.frames(17, 30);
        EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 56), c.heard) << c.dx << c.over;
        // The 17th frame reached 500 ms (510): the sound came then, once.
        EXPECT_EQ(k.cannon->m_ShotTime, -10000);
        _is_gameover = false;
    }
}

// With every ball in flight the cannon fires nothing and still smokes.
TEST(CannonPirate, AnEmptyPoolGivesSmokeWithoutABall)
{
    Pirate k(1);
    ASSERT_EQ(k.pool.size(), 1u);
    k.untilFired();
    CCannonBall* ball = k.flying();
    ASSERT_NE(ball, nullptr);
    getGame()->m_pSpecialFX->getParticle(PARTICLE_CANNON_SMOKE)->timer = SFX_TIMER_IDLE;
    k.cannon->m_State = 2;
    k.cannon->StartAnim("fire", false);
    const vector3df before = ball->m_Pos;
    const int frames = k.w.until([&] { return k.cannon->m_State == 1; }, 50, 30);
    EXPECT_EQ(getGame()->m_pSpecialFX->getParticle(PARTICLE_CANNON_SMOKE)->timer, SFX_TIMER_START);
    // Still the first flight, not a new launch.
    EXPECT_EQ(ball->m_State, 1);
    ExpectAt(ball->m_Pos, before + vector3df(0, 1.3f * 0.03f * frames, 0), 1e-3f);
    EXPECT_EQ(k.cannon->FireBullet(), -1);
}

// Touched from a side the pirate and a ball hurt; stood on, the pirate
// dies without bouncing the player and the ball carries him by its move.
TEST(CannonPirate, SideTouchesHurtAndTheBallCarries)
{
    Pirate k;
    ASSERT_NE(k.cannon, nullptr);
    k.w.bench.frame(30);
    MobWorld::post(k.pirate, MSG_TOUCH, CUBE_FACE_POS_X);
    k.w.bench.frame(30);
    EXPECT_TRUE(Has(k.w.toPlayer(), MSG_HURT_PLAYER));

    k.untilFired();
    CCannonBall* ball = k.flying();
    ASSERT_NE(ball, nullptr);
    k.w.toPlayer();
    MobWorld::post(ball, MSG_TOUCH, CUBE_FACE_NEG_Y);
    k.w.bench.frame(30);
    EXPECT_TRUE(Has(k.w.toPlayer(), MSG_HURT_PLAYER));
    MobWorld::post(ball, MSG_TOUCH, CUBE_FACE_BOTTOM);
    k.w.bench.frame(30);
    const std::vector<MsgObject> sent = MobWorld::inbox(k.w.boy);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_MsgId, MSG_CARRY);
    ExpectAt(sent[0].m_Extra.m_Vec, vector3df(0, 1.3f * 0.03f, 0), 1e-5f);
    EXPECT_FLOAT_EQ(sent[0].m_Extra.GetIntFloat(), 0.03f);
    k.w.toPlayer();

    MobWorld::post(k.pirate, MSG_TOUCH, CUBE_FACE_BOTTOM);
    k.w.bench.frame(30);
    EXPECT_EQ(k.pirate->m_State, 3);
    EXPECT_FALSE(Has(k.w.toPlayer(), MSG_STOMPED));
    k.w.until([&] { return k.pirate->m_State == ACTOR_STATE_HIDDEN; }, 50, 30);
    EXPECT_EQ(k.pirate->m_StoneUid, -1);
}

// A ball that reaches a wall ends there with the impact smoke and goes back
// to the pool; its tail stops.
TEST(CannonPirate, ABallEndsAtAWallWithTheImpactSmoke)
{
    formats::LevelSpec spec = floorOnly();
    spec.collide(formats::ColKind::Solid, shape::box({-3, 3, 0}, {3, 3.5f, 3}));
    Pirate k(2, spec);
    ASSERT_NE(k.cannon, nullptr);
    k.untilFired();
    CCannonBall* ball = k.flying();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->m_pTailSfx, nullptr);
    const int frames = k.w.until([&] { return ball->m_State == ACTOR_STATE_HIDDEN; }, 200, 30);
    // From y 1.6 at 1.3 units/s to the wall's face at y 3.
    EXPECT_NEAR(frames * 0.03f * 1.3f, 3.0f - 1.6f, 2 * 0.039f + 0.3f);
    EXPECT_EQ(getGame()->m_pSpecialFX->getParticle(PARTICLE_CANNON_BALL_SMOKE)->timer, SFX_TIMER_START);
    EXPECT_FALSE(ball->m_bImpact);
    EXPECT_EQ(ball->m_pTailSfx, nullptr);
    EXPECT_FALSE(ball->m_pNode->isVisible());
    EXPECT_NE(k.w.level().GetFreeBullet(BULLET_CANNON_BALL), -1);
}

} // namespace
