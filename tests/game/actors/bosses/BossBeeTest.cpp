// The bee boss in a writer-made level 11 run by the level's own frame: its
// registration, arena points, hits and death, volleys and shots, dives,
// cut-scenes, and the fight end to end; and the shared flash rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BeeLevel.h"
#include "BossRules.h"
#include "CMainGame.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "SaveFile.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using velmora::testing::BeeLevel;
using velmora::testing::k_beeHome;
using velmora::testing::k_beePoints;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

// Compares component by component, so tol bounds each axis on its own and not the distance between
// the points.
void expectNear(const vector3df& a, const vector3df& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

// The arena is the static CBossBee::fixPos: the home at index 0 and the way-point chain at 1 to 4.
// Taking the points as a reference to an array of exactly four makes the compiler refuse a shorter
// table.
void expectArena(const vector3df& p0, const vector3df (&rest)[4])
{
    expectNear(CBossBee::fixPos[0], p0);
    for (int i = 0; i < 4; ++i)
        expectNear(CBossBee::fixPos[i + 1], rest[i]);
}

// Reads the diffuse colour of the mesh node's first material, which is where the hurt flash shows.
irr::video::SColor meshColour(const CDynamicObject* a)
{
    return a->m_pMeshNode->getMaterial(0).Diffuse;
}

// Reads the counter out of the save file on disk, or gives -1 when no file can be read. Tests take
// it before and after an event: a difference of 1 means exactly one save.
int saveCounter(BeeLevel& w)
{
    const auto file = formats::readSaveFile(w.bench().folder() + "/velmora.sav");
    return file ? static_cast<int>(file->counter) : -1;
}

} // namespace

// The level climbs in a straight line from 0 to 255 over half a period and falls back over the
// other half, with the time wrapped by the period. For period 200, time 230 wraps to 30, and 255 *
// 30 / 100 = 76.5 is rounded to 77. Periods of 1 and 0 give full white.
TEST(BossRulesTest, FlashIsRedAtThePeriodsStartAndWhiteAtItsMiddle)
{
    const struct
    {
        int period, t, v;
    } cases[] = {{200, 0, 0},    {200, 50, 128},  {200, 100, 255}, {200, 150, 128}, {200, 230, 77},
                 {400, 100, 128}, {400, 200, 255}, {400, 0, 0},     {1, 7, 255},     {0, 7, 255}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "P " << c.period << " T " << c.t);
        EXPECT_EQ(boss::FlashLevel(c.t, c.period), c.v);
        const irr::video::SColor col = boss::FlashColour(c.t, c.period);
        EXPECT_EQ(col.getAlpha(), 255u);
        EXPECT_EQ(col.getRed(), 255u);
        EXPECT_EQ(col.getGreen(), static_cast<irr::u32>(c.v));
        EXPECT_EQ(col.getBlue(), static_cast<irr::u32>(c.v));
    }
}

TEST(BossBeeTest, LevelElevenMakesTheBeeAndItsShotsWithoutAMissingClass)
{
    // The level is loaded inside the BeeLevel constructor, so the capture has to surround it. It
    // is closed before the first ASSERT, which could otherwise leave the test with stderr still
    // captured.
    testing::internal::CaptureStderr();
    BeeLevel w;
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready());
    // The name of the shots' class begins with the same letters, so this one search covers both
    // classes.
    EXPECT_EQ(err.find("CBossBee"), std::string::npos) << err;
    EXPECT_EQ(w.bee->m_TypeId, 67);
    EXPECT_EQ(w.bee->m_ActiveRange, 8);
    for (int kind : {BULLET_BEE, BULLET_BEE_ALT})
    {
        const std::vector<CDynamicObject*> shots = w.pool(kind);
        ASSERT_EQ(shots.size(), 1u) << kind;
        CBossBeeBullet* shot = dynamic_cast<CBossBeeBullet*>(shots[0]);
        ASSERT_NE(shot, nullptr) << kind;
        EXPECT_EQ(shot->m_TypeId, kind == BULLET_BEE ? 68 : 69);
        EXPECT_EQ(shot->m_PhysicsMode, 3);
        expectNear(shot->m_Scale, vector3df(10, 1, 1));
    }
}

// fixPos is static and so outlives a restart and is shared by all bees. A zero point 0 is what
// makes a bee's next frame fill the arena.
TEST(BossBeeTest, ArenaPointsFillOnceAndSurviveARestart)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    expectArena(k_beeHome, k_beePoints);
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_HOME);
    EXPECT_EQ(w.bee->m_Lives, 4);

    // The restart puts the bee back at its way point: the points stay.
    w.bench().frames(40, 30);
    // The bee now stands at its way point and no longer at its home. If the next frame filled the
    // arena again, point 0 would become (0, 2, 1) and the check below would fail.
    w.level().Restart(false);
    expectNear(w.bee->m_Pos, k_beePoints[0]);
    w.bench().frame(30);
    expectArena(k_beeHome, k_beePoints);

    // A new bee (a new level's) clears point 0: its first frame fills anew.
    CBossBee other(67);
    // Constructing the second bee is enough to clear the point that the first one uses too.
    EXPECT_EQ(CBossBee::fixPos[0], vector3df(0, 0, 0));
    w.bee->ReInit();
    // Point 0 is taken from where the bee stands at the filling frame, so a position unlike the
    // home proves that the fill ran again. Points 1 to 4 come from the chain and stay as they
    // were.
    w.bee->m_Pos = vector3df(1, 3, 4);
    w.bee->UpdateBBox();
    w.bench().frame(30);
    expectArena(vector3df(1, 3, 4), k_beePoints);
}

// The chain runs over way points 2, 3, 4 and 5, which give arena points 1 to 4. Cut after way
// point 4, it gives points 1 to 3; with the home that makes 4 of 5, and point 4 repeats point 3.
TEST(BossBeeTest, AShortChainFillsWhatItHasAndRepeatsTheLastPoint)
{
    const struct
    {
        const char* name;
        bool linkOutside; //!< else the chain's third way point has no link
    } cases[] = {{"link missing", false}, {"link outside the way points", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        formats::LevelFiles files = velmora::testing::beeFiles();
        if (!c.linkOutside)
            files.level.entry.waypoints[4].links.clear();
        BeeLevel w(files);
        ASSERT_TRUE(w.ready());
        // The bad index is put into the loaded resource, while the missing link is already cut in
        // the files before loading.
        if (c.linkOutside)
            w.level().m_Resource.m_pWaypoints[4].links[0] = 999;
        // Makes the next frame fill the arena, so that the warning falls inside the capture.
        CBossBee::fixPos[0] = vector3df(0, 0, 0);
        testing::internal::CaptureStderr();
        w.bench().frame(30);
        const std::string err = testing::internal::GetCapturedStderr();
        // Comparing the whole text also proves that the warning is printed once and that nothing
        // else is reported.
        EXPECT_EQ(err, "Boss of way point 2: its chain of way points gives 4 of 5 arena points\n");
        const vector3df points[4] = {k_beePoints[0], k_beePoints[1], k_beePoints[2], k_beePoints[2]};
        expectArena(k_beeHome, points);
    }
}

TEST(BossBeeTest, HitsHurtDropADiamondFlashAndAreIgnoredWhileHurtOrDying)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    SoundRecorder::clear();

    // Ignored in the hurt state and through the whole death.
    for (int state : {CBossBee::STATE_HURT, CBossBee::STATE_DYING, CBossBee::STATE_DEAD})
    {
        SCOPED_TRACE(state);
        w.bee->m_State = state;
        // With no lives left a hit that was accepted would kill, so a failure to ignore it would
        // show in the state, the sounds and _is_boss_dead.
        w.bee->m_Lives = 0;
        w.attack();
        // The inbox is handled directly, without a frame, so that the state under test cannot move
        // on by itself.
        w.bee->ProcessMessage();
        EXPECT_EQ(w.bee->m_State, state);
        EXPECT_EQ(w.bee->m_Lives, 0);
    }
    EXPECT_TRUE(SoundRecorder::calls().empty());
    EXPECT_FALSE(_is_boss_dead);

    w.bee->m_Lives = 4;
    w.bee->SetState(CBossBee::STATE_HOME);
    SpecialFXManager& fx = w.bench().effects();
    // The payload position differs from the bee's own, which shows that the effect is placed where
    // the hit landed.
    w.attack(vector3df(0, 9, 5.5f));
    w.bench().frame(30);
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_HURT);
    EXPECT_EQ(w.bee->m_Lives, 3);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 151), 1);
    expectNear(fx.m_bossDieSFX.m_Position, vector3df(0, 9, 5.5f));
    EXPECT_EQ(fx.m_bossDieSFX.m_nCount, 1);
    // One big diamond thrown up from the bee.
    const vector3df at = w.bee->m_Pos;
    int thrown = 0;
    for (CDynamicObject* d : w.pool(BULLET_THROWN_BIG_DIAMOND))
    {
        // A thrown diamond is told from those still resting in the pool by its active range of 8.
        if (d->m_ActiveRange != 8)
            continue;
        ++thrown;
        EXPECT_EQ(d->m_SpawnParam, 2);
        expectNear(d->m_MoveVel, vector3df(0, 0, 8));
        expectNear(d->m_SpawnPos, at);
        EXPECT_TRUE(d->m_pNode->isVisible());
    }
    EXPECT_EQ(thrown, 1);

    // The flash: red at 0, then the formula, white and regrouping at 2000 ms.
    w.bench().frame(30);
    EXPECT_EQ(meshColour(w.bee), irr::video::SColor(255, 255, 0, 0));
    w.bench().frame(30);
    // This frame draws time 30 of a 200 ms flash period: 255 * 30 / 100 = 76.5, rounded to 77.
    EXPECT_EQ(meshColour(w.bee), irr::video::SColor(255, 255, 77, 77));
    const int frames = w.until([&] { return w.bee->m_State != CBossBee::STATE_HURT; });
    // The frames at 60, 90 and so on up to 2010 are (2010 - 60) / 30 + 1 = 66; 2010 is the first
    // step of 30 that reaches 2000.
    EXPECT_EQ(frames, 66); // T = 60 .. 2010 in 30 ms steps
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_REGROUP);
    EXPECT_EQ(meshColour(w.bee), irr::video::SColor(255, 255, 255, 255));

    // With the diamonds all out a hit drops none.
    w.takePool(BULLET_THROWN_BIG_DIAMOND);
    // Clears the mark left by the first throw, so that a range of 8 afterwards could only come
    // from a new one.
    for (CDynamicObject* d : w.pool(BULLET_THROWN_BIG_DIAMOND))
        d->m_ActiveRange = 0;
    w.attack();
    w.bench().frame(30);
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_HURT);
    for (CDynamicObject* d : w.pool(BULLET_THROWN_BIG_DIAMOND))
        EXPECT_EQ(d->m_ActiveRange, 0);
}

// Four lives take four hits down to 0; the hit that finds none left starts the death.
TEST(BossBeeTest, TheFifthHitKillsOnceAndTheResultIsSavedOnce)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    for (int i = 0; i < 4; ++i)
    {
        w.attack();
        w.bench().frame(30);
        ASSERT_EQ(w.bee->m_State, CBossBee::STATE_HURT);
        // Hits during the hurt are ignored, so each one has to wait until the state is over or it
        // would not count.
        w.until([&] { return w.bee->m_State != CBossBee::STATE_HURT; });
    }
    EXPECT_EQ(w.bee->m_Lives, 0);
    SoundRecorder::clear();
    const int saves = saveCounter(w);
    w.attack();
    w.bench().frame(30);
    ASSERT_EQ(w.bee->m_State, CBossBee::STATE_DYING);
    EXPECT_TRUE(_is_boss_dead);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    EXPECT_EQ(w.bench().effects().m_bossDieSFX.m_nCount, 5);
    const vector3df dying = w.bee->m_Pos;
    expectNear(w.bench().effects().m_bossDieSFX.m_Position, dying + vector3df(0, 0, 1));

    // Sinks 3 units per second to point 3's height, blinks, then the result.
    w.bench().frame(30);
    // 3 units per second over a 30 ms frame is 0.09, and the fall is cut off at 0.5, the height of
    // arena point 3.
    EXPECT_NEAR(w.bee->m_Pos.Z, std::max(0.5f, dying.Z - 0.09f), 1e-4f);
    w.until([&] { return w.bee->m_Pos.Z <= 0.5f; });
    EXPECT_NEAR(w.bee->m_Pos.Z, 0.5f, 1e-5f);
    bool shown = false, hidden = false;
    // The time limit ends this loop during the death, so that the check for no result stays apart
    // from the wait for the result below.
    while (w.bee->m_State == CBossBee::STATE_DYING && w.bee->m_StateTime < 3000)
    {
        // Taken before the frame, because the frame sets the visibility from the time it starts
        // with.
        const int t = w.bee->m_StateTime;
        w.bench().frame(30);
        if (t >= 700) // the die clip is over
        {
            // The blink has a 200 ms cycle, hidden in its first half: at 720 the rest is 120 and
            // the bee shows, at 810 it is 10 and the bee is hidden.
            EXPECT_EQ(w.bee->m_pNode->isVisible(), t % 200 >= 100) << t;
            (t % 200 >= 100 ? shown : hidden) = true;
        }
        EXPECT_FALSE(w.bench().hud().m_showResult) << t;
    }
    // Proves that the loop met both halves of the blink and did not pass by never checking one.
    EXPECT_TRUE(shown && hidden);
    w.until([&] { return w.bee->m_State != CBossBee::STATE_DYING; });
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_DEAD);
    EXPECT_GT(w.bee->m_StateTime, 0);
    EXPECT_FALSE(w.bee->m_pNode->isVisible());
    EXPECT_TRUE(w.bench().hud().m_showResult);
    EXPECT_EQ(saveCounter(w), saves + 1);

    // More hits and frames change nothing.
    for (int i = 0; i < 3; ++i)
    {
        w.attack();
        w.bench().frames(10, 30);
    }
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_DEAD);
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
}

// The player moves on every frame, so each moment has its own position and the aim tells when it
// was taken. With 30 ms frames the times seen are multiples of 30: 500 is first reached at 510,
// and the last frame not past 650 is 630, with the player at y -2.1.
TEST(BossBeeTest, AVolleyThrowsAt500And900AimedWhereThePlayerWasAt650)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    _is_muteki = true;
    w.until([&] { return w.bee->m_State == CBossBee::STATE_THROW; });
    std::vector<vector3df> seen; // the player after each frame
    int firstAt = -1, secondAt = -1;
    vector3df aimAt650;
    while (secondAt < 0 && w.bee->m_StateTime < 2000)
    {
        const int t = w.bee->m_StateTime;
        // Moves the player 0.1 back for each 30 ms of the throw.
        w.boy().m_Pos.Y = -0.1f * static_cast<float>(t / 30);
        if (t <= 650)
            aimAt650 = w.boy().m_Pos;
        w.bench().frame(30);
        if (firstAt < 0 && w.bee->m_pFirstShot)
            firstAt = t;
        if (w.bee->m_pSecondShot)
            secondAt = t;
    }
    EXPECT_EQ(firstAt, 510);
    EXPECT_EQ(secondAt, 900);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 153), 2);
    expectNear(w.bee->m_AimPos, aimAt650);
    // Both shots fly at 3 units per second toward their aim.
    for (CDynamicObject* shot : {w.bee->m_pFirstShot, w.bee->m_pSecondShot})
    {
        // A shot's velocity is split over two fields: x and y are in m_ExtSpeed, z is in m_Speed.
        const vector3df v(shot->m_ExtSpeed.X, shot->m_ExtSpeed.Y, shot->m_Speed.Z);
        EXPECT_NEAR(v.getLength(), 3.0f, 1e-4f);
        EXPECT_EQ(shot->m_State, CBossBeeBullet::STATE_FLYING);
        EXPECT_EQ(shot->m_ActiveRange, 8);
    }
    EXPECT_EQ(w.bee->m_pFirstShot->m_Kind, BULLET_BEE_ALT);
    EXPECT_EQ(w.bee->m_pSecondShot->m_Kind, BULLET_BEE);
    const vector3df v2(w.bee->m_pSecondShot->m_ExtSpeed.X, w.bee->m_pSecondShot->m_ExtSpeed.Y,
                       w.bee->m_pSecondShot->m_Speed.Z);
    const vector3df toAim = w.bee->m_AimPos - w.bee->m_pSecondShot->m_Pos;
    // Parallel vectors have a zero cross product. The shot has stayed on its line since it was
    // thrown, so its present position serves as well as its start. Only the second shot is held
    // against m_AimPos, which was set after the first one had left.
    EXPECT_NEAR(v2.crossProduct(toAim).getLength(), 0.0f, 1e-3f);

    // The bee waits in the throw until both shots are back in the pool (it
    // sees them there in the frame after).
    CDynamicObject* a = w.bee->m_pFirstShot;
    CDynamicObject* b = w.bee->m_pSecondShot;
    int waited = 0, bothBack = 0;
    while (w.bee->m_State == CBossBee::STATE_THROW && waited < 1000)
    {
        // Counted before the frame, so this is the number of frames that begin with both shots
        // free. Exactly one means that the bee leaves the throw in the very next frame.
        bothBack += a->m_State == 0 && b->m_State == 0;
        w.bench().frame(30), ++waited;
    }
    EXPECT_EQ(bothBack, 1);
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_HOME);
    EXPECT_EQ(a->m_State, 0);
    EXPECT_EQ(b->m_State, 0);
    EXPECT_GT(waited * 30, 2000);
    EXPECT_EQ(w.bee->m_ShotCount, 2);
}

TEST(BossBeeTest, WithoutAFreeShotTheVolleysStillEndInThePierce)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    _is_muteki = true;
    // Only the second shot of a volley is of this kind. The first still flies, which is why three
    // volleys give three throw sounds and m_pSecondShot stays null.
    w.takePool(BULLET_BEE);
    int volleys = 0, state = -1;
    w.until(
        [&] {
            // Counts entries into the throw and not frames spent in it, by comparing with the
            // state of the frame before; -1 matches no state at the start.
            if (w.bee->m_State == CBossBee::STATE_THROW && state != CBossBee::STATE_THROW)
                ++volleys;
            state = w.bee->m_State;
            return state == CBossBee::STATE_TO_PIERCE;
        },
        3000);
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_TO_PIERCE);
    EXPECT_EQ(volleys, 3);
    EXPECT_EQ(w.bee->m_pSecondShot, nullptr);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 153), 3);
}

TEST(BossBeeTest, AShotStuckInAWallBlinksIsFreedAndNeverHurts)
{
    formats::LevelFiles files = velmora::testing::beeFiles();
    // A wall across the shot's way at y 5.
    files.level.collide(formats::ColKind::Solid, formats::shape::box({-3, 5, 0}, {3, 5.2f, 8}));
    BeeLevel w(files);
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    // Level with its aim on the far side of the wall, the bee throws straight along -y, so the
    // shot has to meet the wall at y 5 to 5.2.
    w.bee->m_Pos = vector3df(0, 8, 1);
    w.bee->m_AimPos = vector3df(0, 0, 1);
    w.bee->SetState(CBossBee::STATE_THROW);
    w.bee->m_Phase = 1; // only the second shot
    // The moment of the second shot, so the next frame throws it without playing through the rest
    // of the volley.
    w.bee->m_StateTime = 900;
    w.bench().frame(30);
    CDynamicObject* shot = w.bee->m_pSecondShot;
    ASSERT_NE(shot, nullptr);
    w.bee->m_Pos = vector3df(5, 30, 6); // out of the way
    w.until([&] { return shot->m_State != CBossBeeBullet::STATE_FLYING; }, 200);
    ASSERT_EQ(shot->m_State, CBossBeeBullet::STATE_STUCK);
    // The shot was held at the wall and did not pass through it.
    EXPECT_GT(shot->m_Pos.Y, 4.9f);
    const int stuck = getGame()->m_nGameClock;
    EXPECT_EQ(static_cast<CBossBeeBullet*>(shot)->m_StuckTime, stuck);
    // The player stands in the stuck shot: no hurt.
    w.boy().m_Pos = shot->m_Pos - vector3df(0, 0, 0.5f);
    _is_muteki = false;
    while (shot->m_State == CBossBeeBullet::STATE_STUCK)
    {
        // Put back every frame, so that the player stays in the shot for as long as it is stuck.
        w.boy().m_Pos = shot->m_Pos - vector3df(0, 0, 0.5f);
        w.bench().frame(30);
        const unsigned e = static_cast<unsigned>(getGame()->m_nGameClock - stuck);
        // The frame that ends the stuck state no longer follows the blink rule.
        if (shot->m_State == CBossBeeBullet::STATE_STUCK)
        {
            // Steadily visible for 500 ms, then a 400 ms cycle counted from the moment of
            // sticking, hidden in its first 200 ms: at 510 the rest is 110 and it is hidden, at
            // 600 it is 200 and it shows, at 810 it is 10 and it is hidden again.
            EXPECT_EQ(shot->m_pNode->isVisible(), e <= 500 || e % 400 > 199) << e;
        }
    }
    EXPECT_GT(getGame()->m_nGameClock - stuck, 1000);
    // With the line before, this says that the state ends on the first 30 ms frame past 1000 ms.
    EXPECT_LE(getGame()->m_nGameClock - stuck, 1030);
    w.bench().frame(30);
    EXPECT_EQ(shot->m_State, CBossBeeBullet::STATE_FREE);
    EXPECT_FALSE(shot->m_pNode->isVisible());
    // A hurt of the player plays one of these two sounds; the end-to-end fight counts one for its
    // single hurt.
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 105) + SoundRecorder::count(SoundCall::Play, 106), 0);
}

// A dive goes down to the lower of the player's height, here 0, and arena point 3's.
TEST(BossBeeTest, DivesReachThePlayerOrPointThreeAndRiseToTheirHeights)
{
    const struct
    {
        const char* name;
        float floorZ; //!< point 3's z
        float bottom;
    } cases[] = {{"player below point 3", 0.5f, 0.0f}, {"point 3 below the player", -0.5f, -0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BeeLevel w;
        ASSERT_TRUE(w.ready());
        _is_muteki = true;
        w.bench().frame(30);
        // Must come after the first frame, which fills the arena and would overwrite the value.
        CBossBee::fixPos[3].Z = c.floorZ;
        w.bee->m_Phase = 0;
        w.bee->SetState(CBossBee::STATE_HOVER);
        std::vector<float> bottoms, tops;
        for (int i = 0; i < 3000 && w.bee->m_State != CBossBee::STATE_HOME; ++i)
        {
            const int before = w.bee->m_State;
            w.bench().frame(30);
            // The heights are read at the change of state: the bottom as a dive turns into a rise,
            // the top as the rise ends.
            if (before == CBossBee::STATE_DIVE && w.bee->m_State == CBossBee::STATE_RISE)
                bottoms.push_back(w.bee->m_Pos.Z);
            if (before == CBossBee::STATE_RISE && w.bee->m_State != CBossBee::STATE_RISE)
                tops.push_back(w.bee->m_Pos.Z);
        }
        ASSERT_EQ(bottoms.size(), 3u);
        ASSERT_EQ(tops.size(), 3u);
        for (float b : bottoms)
            EXPECT_NEAR(b, c.bottom, 0.1f); // arrived: within 0.1
        // The first rise ends halfway between the home height 6 and point 3, the later ones at
        // nine tenths of the way up. With point 3 at 0.5 that is 3.25 and then 5.45; at -0.5 it is
        // 2.75 and then 5.35.
        EXPECT_NEAR(tops[0], (6.0f + c.floorZ) / 2.0f, 0.1f);
        EXPECT_NEAR(tops[1], 0.9f * 6.0f + 0.1f * c.floorZ, 0.1f);
        EXPECT_NEAR(tops[2], 0.9f * 6.0f + 0.1f * c.floorZ, 0.1f);
        EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 152), 3);
    }
}

TEST(BossBeeTest, InACutSceneOnlyTheManualMoveRuns)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    w.bee->m_Pos = w.boy().m_Pos; // touching the player
    w.bee->UpdateBBox();
    w.level().m_bInCutScene = true;
    w.bee->SetManualMoveState(vector3df(0, 0, 0), vector3df(0, 3, 0), 300, 0, -1, false);
    const int t = w.bee->m_StateTime;
    const int state = w.bee->m_State;
    // Set by hand because Update is called directly here and not through the level's frame.
    w.bee->m_Step = 0.03f;
    for (int i = 0; i < 5; ++i)
        w.bee->Update(30);
    // Five updates of 30 ms are 150 of the move's 300 ms, so the bee is halfway to y 3.
    expectNear(w.bee->m_Pos, vector3df(0, 1.5f, 0));
    EXPECT_EQ(w.bee->m_StateTime, t);
    EXPECT_EQ(w.bee->m_State, state);
    w.bee->m_Pos = w.boy().m_Pos;
    w.bee->UpdateBBox();
    // Makes sure that the boxes do overlap; without it the absence of a hurt would prove nothing.
    EXPECT_TRUE(w.bee->FastCollideWithPlayerBox());
    for (int i = 0; i < 3; ++i)
        w.bee->Update(30);
    int hurts = 0;
    // Walks the ring buffer from the read to the write index, wrapping at its size, without taking
    // messages out. No frame of the level runs in between, so what was sent to the player is still
    // there.
    for (int i = w.boy().m_InboxRead; i != w.boy().m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        hurts += w.boy().m_Inbox[i].m_MsgId == MSG_HURT_PLAYER;
    EXPECT_EQ(hurts, 0);

    // Out of the cut-scene the same touch hurts.
    w.level().m_bInCutScene = false;
    w.bee->m_Pos = w.boy().m_Pos;
    w.bee->UpdateBBox();
    w.bee->Update(30);
    EXPECT_EQ(w.bee->m_StateTime, t + 30);
    for (int i = w.boy().m_InboxRead; i != w.boy().m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
        hurts += w.boy().m_Inbox[i].m_MsgId == MSG_HURT_PLAYER;
    EXPECT_EQ(hurts, 1);
}

TEST(BossBeeTest, TheFightEndToEnd)
{
    BeeLevel w;
    ASSERT_TRUE(w.ready());
    // The first volley: a shot reaches the player and hurts him once.
    // The hurt costs him 20 of his 30 diamonds; those he throws land as
    // pick-ups that he may take back later, so the lowest count tells.
    int fewest = w.level().m_nDiamonds;
    // Waits for the home state with both shots counted, which is the end of the first volley. The
    // diamonds are sampled on every frame on the way.
    w.until(
        [&] {
            fewest = std::min(fewest, w.level().m_nDiamonds);
            return w.bee->m_State == CBossBee::STATE_HOME && w.bee->m_ShotCount == 2;
        },
        1000);
    ASSERT_EQ(w.bee->m_ShotCount, 2);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 105) + SoundRecorder::count(SoundCall::Play, 106), 1);
    // 30 at the start less the 20 lost to the hurt.
    EXPECT_EQ(fewest, 10);

    // Five attacks, each past the hurt before it.
    for (int i = 0; i < 5; ++i)
    {
        w.attack();
        w.bench().frame(30);
        // After the fifth attack the bee is already dying, so this wait is over at once.
        w.until([&] { return w.bee->m_State != CBossBee::STATE_HURT; });
    }
    EXPECT_EQ(w.bee->m_State, CBossBee::STATE_DYING);
    w.until([&] { return w.bee->m_State == CBossBee::STATE_DEAD; });
    ASSERT_EQ(w.bee->m_State, CBossBee::STATE_DEAD);
    EXPECT_TRUE(w.bench().hud().m_showResult);
    const auto file = formats::readSaveFile(w.bench().folder() + "/velmora.sav");
    ASSERT_TRUE(file);
    // Beating the boss marks both its level, 11, and the world at index 2 as done.
    EXPECT_EQ(file->levelStates[11], LEVEL_STATE_DONE);
    EXPECT_EQ(file->worldStates[2], LEVEL_STATE_DONE);
    const int saves = static_cast<int>(file->counter);
    // Frames after the result must not write the save again.
    w.bench().frames(30, 30);
    EXPECT_EQ(saveCounter(w), saves);
}
