// The auto-track cannon and its homing ball in writer-made levels 17 and
// 19: registration, launch speeds and homing, the upside-down cannon, an
// empty pool, and the ball's explosions (ground, stone, attack).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSpriteSceneNode.h"
#include "ISceneNode.h"
#include "SpecialFXManager.h"
#include "UfoLevel.h"

using irr::core::vector3df;
using velmora::testing::addCannon;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::UfoLevel;
using velmora::testing::ufoFiles;

namespace
{

// Compares axis by axis, so each coordinate may be off by tol on its own. The default of 1e-4 is
// small beside the shortest flight step checked here, 0.9 * 0.03 = 0.027 a frame.
void expectNear(const vector3df& a, const vector3df& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

//! Level 17 with one cannon at p, its way point's link beside it (upright)
//! or above it (upside down).
struct CannonLevel
{
    CannonLevel(const vector3df& p, int speed, bool upsideDown = false)
        : files(make(p, speed, upsideDown)), w(files, 17)
    {
        // A level that did not load leaves cannon null, which is why the tests assert on it before
        // anything else.
        if (w.ready())
            cannon = w.world.actor<CAutoTrackCannon>(wp);
    }
    formats::LevelFiles make(const vector3df& p, int speed, bool upsideDown)
    {
        formats::LevelFiles f = ufoFiles(17, false);
        // The way point's index is kept in wp as a side effect, because the constructor's body
        // needs it to look the cannon up once the level has loaded.
        wp = addCannon(f, p, speed, upsideDown ? p + vector3df(0, 0, 2) : p + vector3df(0, 2, 0));
        return f;
    }
    //! Fires and answers the ball, after its first (start) frame.
    CAutoTrackCannonBall* fire()
    {
        cannon->FireMissile();
        // The shot's ball is not handed back, so it is looked for in the pool: a launched ball has
        // active range 8, and STATE_START tells the new one from balls already in flight.
        for (CDynamicObject* b : w.pool(BULLET_AUTO_TRACK_BALL))
            if (b->m_ActiveRange == 8 && b->m_State == CAutoTrackCannonBall::STATE_START)
            {
                // This frame takes the ball from STATE_START to STATE_STRAIGHT without moving it,
                // so callers still find it at the cannon's position.
                velmora::testing::stepActor(b, 30);
                return dynamic_cast<CAutoTrackCannonBall*>(b);
            }
        // Reached when no ball was launched, for example with the pool used up.
        return nullptr;
    }
    // The order of these members matters: make() writes wp while files is being initialised, so wp
    // must come before files or its -1 would overwrite the index. w is built from files and so
    // follows it.
    int wp = -1;
    formats::LevelFiles files;
    UfoLevel w;
    CAutoTrackCannon* cannon = nullptr;
};

} // namespace

TEST(AutoTrackCannonTest, LevelNineteenMakesTheCannonTheUfoAndTheirPoolsWithoutAMissingClass)
{
    formats::LevelFiles files = ufoFiles();
    const int wp = addCannon(files, {0, 3, 4}, 0, {0, 5, 4});
    // The capture has to span the level's construction, where a missing class would be reported,
    // and it ends before the first assertion that can leave the test.
    testing::internal::CaptureStderr();
    UfoLevel w(files);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready());
    for (const char* name : {"CAutoTrackCannon", "CBossUFO"})
        EXPECT_EQ(err.find(name), std::string::npos) << err;
    ASSERT_NE(w.ufo, nullptr);
    EXPECT_EQ(w.ufo->m_TypeId, 95);
    CAutoTrackCannon* cannon = w.world.actor<CAutoTrackCannon>(wp);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->m_TypeId, 92);
    EXPECT_EQ(cannon->m_ActiveRange, 5);
    EXPECT_FLOAT_EQ(cannon->m_BallSpeed, 0.9f);
    EXPECT_FALSE(cannon->m_bUpsideDown);

    const std::vector<CDynamicObject*> balls = w.pool(BULLET_AUTO_TRACK_BALL);
    ASSERT_EQ(balls.size(), 6u);
    for (CDynamicObject* b : balls)
    {
        ASSERT_NE(dynamic_cast<CAutoTrackCannonBall*>(b), nullptr);
        EXPECT_EQ(b->m_TypeId, 4119);
    }
    const std::vector<CDynamicObject*> blows = w.pool(BULLET_UFO_BLOW);
    ASSERT_EQ(blows.size(), 14u);
    for (CDynamicObject* b : blows)
    {
        ASSERT_NE(dynamic_cast<CBossUFOBlow*>(b), nullptr);
        EXPECT_EQ(b->m_TypeId, 4118);
        EXPECT_EQ(b->m_ActiveRange, 9);
        expectNear(b->m_Scale, vector3df(10, 1, 1));
    }
}

TEST(AutoTrackCannonTest, BallsFlyStraightAtTheLaunchSpeedForASecondThenHomeAtPointNine)
{
    // The parameter is the launch speed in hundredths, so 250 gives 2.5, while 0 falls back to
    // 0.9.
    const struct
    {
        int param;
        float launch;
    } cases[] = {{0, 0.9f}, {250, 2.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.param);
        CannonLevel l({0, 6, 8}, c.param);
        ASSERT_NE(l.cannon, nullptr);
        // The player is off the ball's vertical line, 6 away in Y, so a homing step has a Y part
        // that a straight one lacks.
        l.w.boy().m_Pos = vector3df(0, 0, 0);
        CAutoTrackCannonBall* ball = l.fire();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->m_State, CAutoTrackCannonBall::STATE_STRAIGHT);
        expectNear(ball->m_Pos, vector3df(0, 6, 8));
        expectNear(ball->m_FaceDir, vector3df(0, 0, -1));
        int frames = 0;
        // The frame limit keeps a ball that never leaves the state from hanging the test.
        while (ball->m_State == CAutoTrackCannonBall::STATE_STRAIGHT && frames < 100)
        {
            const vector3df before = ball->m_Pos;
            velmora::testing::stepActor(ball, 30);
            ++frames;
            // The state is tested before the step, so the frame that ends the straight flight is
            // checked too and must still move at launch speed: 2.5 * 0.03 = 0.075 down.
            expectNear(ball->m_Pos - before, vector3df(0, 0, -c.launch * 0.03f));
        }
        EXPECT_EQ(frames, 34); // flight time 1020 > 1000
        for (int i = 0; i < 5; ++i)
        {
            const vector3df before = ball->m_Pos;
            velmora::testing::stepActor(ball, 30);
            ASSERT_EQ(ball->m_State, CAutoTrackCannonBall::STATE_HOMING);
            // The aim is taken from where the ball stood before the step. Homing drops the launch
            // speed, so both cases now move 0.027 a frame.
            vector3df d = l.w.boy().m_Pos - before;
            d.normalize();
            expectNear(ball->m_Pos - before, d * (0.9f * 0.03f));
            expectNear(ball->m_FaceDir, d);
        }
    }
}

TEST(AutoTrackCannonTest, ACannonUnderAWayPointAboveHangsUpsideDownAndFiresUp)
{
    CannonLevel l({0, 6, 2}, 100, true);
    ASSERT_NE(l.cannon, nullptr);
    EXPECT_TRUE(l.cannon->m_bUpsideDown);
    ASSERT_NE(l.cannon->m_pNode, nullptr);
    // Only one of these two axes is mirrored. A single mirrored axis reverses the triangles'
    // winding, so the culled side must be swapped below or the model would show its inside.
    EXPECT_LT(l.cannon->m_pNode->getScale().Z, 0.0f);
    EXPECT_GT(l.cannon->m_pNode->getScale().X, 0.0f);
    ASSERT_NE(l.cannon->m_pMeshNode, nullptr);
    EXPECT_FALSE(l.cannon->m_pMeshNode->getMaterial(0).BackfaceCulling);
    EXPECT_TRUE(l.cannon->m_pMeshNode->getMaterial(0).FrontfaceCulling);
    CAutoTrackCannonBall* ball = l.fire();
    ASSERT_NE(ball, nullptr);
    // Parameter 100 gives speed 1.0, here upward, which makes the next 30 ms frame rise by 0.03.
    expectNear(ball->m_MoveVel, vector3df(0, 0, 1.0f));
    expectNear(ball->m_FaceDir, vector3df(0, 0, 1));
    const float z = ball->m_Pos.Z;
    velmora::testing::stepActor(ball, 30);
    EXPECT_NEAR(ball->m_Pos.Z - z, 0.03f, 1e-5f);
}

TEST(AutoTrackCannonTest, TheCannonFiresEveryFiveSecondsAndNothingWithThePoolTaken)
{
    for (bool taken : {false, true})
    {
        SCOPED_TRACE(taken);
        CannonLevel l({0, 3, 4}, 0);
        ASSERT_NE(l.cannon, nullptr);
        // The pool has to be emptied before the first shot. The cannon then still goes through its
        // fire state and clip with the same timing, and only the ball is absent.
        if (taken)
            l.w.takePool(BULLET_AUTO_TRACK_BALL);
        const int toFire = l.w.until([&] { return l.cannon->m_State == 2; });
        EXPECT_EQ(toFire, 168); // state 0 takes a frame; 167 × 30 > 5000
        EXPECT_STREQ(l.cannon->GetCurAnimName(), "fire");
        const int toIdle = l.w.until([&] { return l.cannon->m_State == 1; });
        // 13 frames make 390 ms, just short of the clip's end, and the 14th makes 420.
        EXPECT_EQ(toIdle, 14); // the 400 ms clip ends first
        EXPECT_STREQ(l.cannon->GetCurAnimName(), "idle");
        int flying = 0;
        for (CDynamicObject* b : l.w.pool(BULLET_AUTO_TRACK_BALL))
            flying += b->m_ActiveRange == 8 ? 1 : 0;
        EXPECT_EQ(flying, taken ? 0 : 1);
    }
}

TEST(AutoTrackCannonTest, ABallExplodesOnceAtItsFirstGroundHitEvenOnAStoneThere)
{
    for (bool stone : {false, true})
    {
        SCOPED_TRACE(stone);
        // At 0.075 a frame the 34 straight frames cover 2.55 of the 3 units. The remaining 0.45
        // takes about 17 homing frames of 0.027, well within the 200 allowed below.
        CannonLevel l({0, 0, 3}, 250);
        ASSERT_NE(l.cannon, nullptr);
        // The player below the floor: the ball homes straight down into it.
        l.w.boy().m_Pos = vector3df(0, 0, -5);
        CDynamicObject* rock = nullptr;
        if (stone)
        {
            const int uid = l.w.level().GetFreeBullet(BULLET_STONE);
            rock = l.w.level().FindObj(uid);
            ASSERT_NE(rock, nullptr);
            rock->m_Pos = vector3df(0, 0, -0.5f);
            rock->m_bActive = true;
            // The box is rebuilt after the position is set, so that it encloses the stone's new
            // place, before the stone joins the active objects.
            rock->UpdateBBox();
            l.w.level().m_ActiveList.push_back(rock);
        }
        SpecialFXManager& fx = l.w.bench().effects();
        CAutoTrackCannonBall* ball = l.fire();
        ASSERT_NE(ball, nullptr);
        // Cleared after the launch, so only sounds from the flight and the explosion are counted.
        SoundRecorder::clear();
        int frames = 0;
        while (ball->m_State != CAutoTrackCannonBall::STATE_EXPLODED && frames < 200)
            velmora::testing::stepActor(ball, 30), ++frames;
        ASSERT_EQ(ball->m_State, CAutoTrackCannonBall::STATE_EXPLODED);
        if (!stone)
        {
            // The hit is found in the frame that crosses the floor at z 0: the last position is
            // above it, the new one on or below it.
            EXPECT_GT(ball->m_LastPos.Z, 0.0f);
            EXPECT_LE(ball->m_Pos.Z, 0.0f);
        }
        EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 169), 1);
        EXPECT_EQ(ball->m_pBombSfx, fx.getSprite3d(SPRITE3D_BOMB + 1));
        if (ball->m_pBombSfx->node)
            expectNear(ball->m_pBombSfx->node->getPosition(), ball->m_Pos);
        // The next frame hands it back to the pool, hidden.
        velmora::testing::stepActor(ball, 30);
        EXPECT_FALSE(ball->m_bVisible);
        // The search for a free ball answers this one's uid, so it can be fired again.
        EXPECT_EQ(l.w.level().GetFreeBullet(BULLET_AUTO_TRACK_BALL), static_cast<int>(ball->m_ActorUid));
        EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 169), 1);
    }
}

TEST(AutoTrackCannonTest, AnAttackDestroysABallWithOneBombAndOneSound)
{
    CannonLevel l({0, 6, 8}, 0);
    ASSERT_NE(l.cannon, nullptr);
    SpecialFXManager& fx = l.w.bench().effects();
    CAutoTrackCannonBall* ball = l.fire();
    ASSERT_NE(ball, nullptr);
    SoundRecorder::clear();
    // Two attacks arrive before the ball's next frame and must together give one explosion.
    velmora::testing::sendTo(ball, MSG_ATTACKED);
    velmora::testing::sendTo(ball, MSG_ATTACKED);
    velmora::testing::stepActor(ball, 30);
    EXPECT_EQ(ball->m_State, CAutoTrackCannonBall::STATE_EXPLODED);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 169), 1);
    EXPECT_EQ(ball->m_pBombSfx, fx.getSprite3d(SPRITE3D_BOMB + 1));
    // A further attack on the exploded ball must change nothing: the sound count stays at one and
    // the ball keeps the same bomb sprite.
    velmora::testing::sendTo(ball, MSG_ATTACKED);
    velmora::testing::stepActor(ball, 30);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 169), 1);
    EXPECT_EQ(ball->m_pBombSfx, fx.getSprite3d(SPRITE3D_BOMB + 1));
}
