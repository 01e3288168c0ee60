// The mobs with companions in whole writer-made levels loaded through the
// level's own loading: every mob way point gives the mob and its companion
// at the next UID, the level row of cannon balls fills its pool, a missing
// companion leaves the mob alone, the shared suffocation texture survives
// two removals, and the player rides a cannon ball to a wall.

#include <string>

#include "ActorFactory.h"
#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoomerang.h"
#include "CBoy.h"
#include "CCannonBall.h"
#include "CMainGame.h"
#include "CMob.h"
#include "CMobBoomerang.h"
#include "CMobCannonPirate.h"
#include "CMobSatellite.h"
#include "CMobTongue.h"
#include "CPirateCannon.h"
#include "CSatellite.h"
#include "CTongue.h"
#include "CompanionWorld.h"
#include "GamePad.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "SpecialFXManager.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;
namespace wpk = formats::wp;

//! The files of level `level` with the kit's player running along +y from
//! the origin and a floor.
formats::LevelFiles levelWithPlayer(int level)
{
    formats::LevelFiles files = velmora::testing::companionFiles(level);
    files.level.collide(formats::ColKind::Solid, shape::floor(-20, 60, 0, shape::Lane{-20.0f, 20.0f}));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 40, 0}).kindIs(wpk::WP_PLAYER);
    return files;
}

//! The sprite banks and "NO_4.tga" in the bench's folder.
bool WriteExtras(LevelContext& bench, int16_t spriteSize = 4)
{
    if (!velmora::testing::writeSpriteBanks(bench.folder(), spriteSize, spriteSize != 4))
        return false;
    const formats::Bytes tga = formats::writeTga32(2, 2, std::vector<uint32_t>(4, 0xFF2040C0u));
    std::ofstream out(bench.folder() + "/NO_4.tga", std::ios::binary);
    out.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    return static_cast<bool>(out);
}

template <class T>
T* At(CLevel& level, int uid)
{
    return level.FindObjAs<T>(uid);
}

// One way point each of kinds 52, 39, 46 and 19 gives the mob at UID n and
// its companion at n + 1, without a "no class" line; level 4's row fills
// the pool with its 10 cannon balls.
TEST(CompanionLevel, EveryMobWayPointMakesItsPairAndThePoolIsFilled)
{
    formats::LevelFiles files = levelWithPlayer(4);
    auto& e = files.level.entry;
    e.waypoint(2, {-6, 10, 0}).kindIs(wpk::WP_MOB_BOOMERANG).link(6);
    e.waypoint(3, {-2, 10, 0}).kindIs(wpk::WP_MOB_CANNON_PIRATE).link(6);
    e.waypoint(4, {2, 10, 4}).kindIs(wpk::WP_MOB_SATELLITE).link(6);
    e.waypoint(5, {6, 10, 0}).kindIs(wpk::WP_MOB_TONGUE).link(6);
    e.waypoint(6, {0, 14, 0}).kindIs(wpk::WP_PATH_POINT);
    LevelContext bench(files, velmora::testing::atLevel(4));
    ASSERT_TRUE(bench.ok());
    ASSERT_TRUE(WriteExtras(bench));
    testing::internal::CaptureStderr();
    const bool loaded = bench.loadLevel();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << err;
    // Other kinds may still lack their classes; these have them.
    for (int kind : {52, 105, 39, 103, 46, 104, 19, 102, 210})
        EXPECT_EQ(err.find("for kind " + std::to_string(kind) + "\n"), std::string::npos) << kind;
    CLevel& level = bench.level();

    const int boomerang = level.GetObjUidOnWaypiont(2);
    EXPECT_NE(At<CMobBoomerang>(level, boomerang), nullptr);
    EXPECT_NE(At<CBoomerang>(level, boomerang + 1), nullptr);
    const int pirate = level.GetObjUidOnWaypiont(3);
    EXPECT_NE(At<CMobCannonPirate>(level, pirate), nullptr);
    EXPECT_NE(At<CPirateCannon>(level, pirate + 1), nullptr);
    const int satellite = level.GetObjUidOnWaypiont(4);
    EXPECT_NE(At<CMobSatellite>(level, satellite), nullptr);
    EXPECT_NE(At<CSatellite>(level, satellite + 1), nullptr);
    const int tongue = level.GetObjUidOnWaypiont(5);
    EXPECT_NE(At<CMobTongue>(level, tongue), nullptr);
    ASSERT_NE(At<CTongue>(level, tongue + 1), nullptr);
    EXPECT_TRUE(At<CTongue>(level, tongue + 1)->m_bCarrier);

    int balls = 0;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (dynamic_cast<CCannonBall*>(level.m_Actors[i]) && level.m_Actors[i]->m_Kind == BULLET_CANNON_BALL)
            balls += level.m_Actors[i]->m_bCarrier;
    EXPECT_EQ(balls, 10);
    EXPECT_NE(level.GetFreeBullet(BULLET_CANNON_BALL), -1);
}

// A boomerang whose creator gives nothing takes no UID: the next way
// point's mob sits at the boomerang mob's UID + 1. The boomerang mob runs
// and dies alone and leaves that mob as it was.
TEST(CompanionLevel, AMobWithoutItsCompanionRunsAlone)
{
    formats::LevelFiles files = levelWithPlayer(4);
    auto& e = files.level.entry;
    e.waypoint(2, {-3, 10, 0}).kindIs(wpk::WP_MOB_BOOMERANG).link(4);
    e.waypoint(3, {3, 12, 0}).kindIs(wpk::WP_MOB).withParams({1});
    e.waypoint(4, {-3, 14, 0}).kindIs(wpk::WP_PATH_POINT);
    LevelContext bench(files, velmora::testing::atLevel(4));
    ASSERT_TRUE(bench.ok());
    ASSERT_TRUE(WriteExtras(bench));
    velmora::testing::CreatorSwap noBoomerang(WP_BOOMERANG, [](const ActorRecipe&) -> CDynamicObject* { return nullptr; });
    ASSERT_TRUE(bench.loadLevel());
    CLevel& level = bench.level();
    level.Restart(false);
    const int uid = level.GetObjUidOnWaypiont(2);
    CMobBoomerang* mob = At<CMobBoomerang>(level, uid);
    ASSERT_NE(mob, nullptr);
    CMob* next = At<CMob>(level, uid + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_WaypointId, 3);

    bench.onUpdate = [&](unsigned int dt) { level.Update(static_cast<long>(dt)); };
    bench.frames(110, 30);
    EXPECT_EQ(mob->m_pBoomerang, nullptr);
    EXPECT_EQ(mob->m_State, 2);
    MsgObject hit = {};
    hit.m_MsgId = MSG_ATTACKED;
    hit.m_bHasExtra = true;
    hit.m_Extra.m_Int = ATTACK_FIRE_BALL;
    mob->ReciveMsg(&hit);
    bench.frames(20, 30);
    EXPECT_EQ(mob->m_State, ACTOR_STATE_HIDDEN);
    velmora::testing::ExpectAt(next->m_Pos, vector3df(3, 12, 0), 1e-3f);
    EXPECT_NE(next->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_TRUE(next->m_pNode->isVisible());
}

// Two tongue mobs share "NO_4.tga"; clearing the level deletes both and
// each removes the texture from the driver: the first removal takes it out
// of the cache, the second finds nothing to remove.
TEST(CompanionLevel, TwoTongueMobsClearedWithTheirLevelRemoveTheTextureTwice)
{
    formats::LevelFiles files = levelWithPlayer(4);
    auto& e = files.level.entry;
    e.waypoint(2, {-3, 10, 0}).kindIs(wpk::WP_MOB_TONGUE).link(4);
    e.waypoint(3, {3, 10, 0}).kindIs(wpk::WP_MOB_TONGUE).link(4);
    e.waypoint(4, {0, 14, 0}).kindIs(wpk::WP_PATH_POINT);
    LevelContext bench(files, velmora::testing::atLevel(4));
    ASSERT_TRUE(bench.ok());
    ASSERT_TRUE(WriteExtras(bench));
    ASSERT_TRUE(bench.loadLevel());
    CLevel& level = bench.level();
    CMobTongue* a = At<CMobTongue>(level, level.GetObjUidOnWaypiont(2));
    CMobTongue* b = At<CMobTongue>(level, level.GetObjUidOnWaypiont(3));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->m_pSuffocateTexture, nullptr);
    EXPECT_EQ(a->m_pSuffocateTexture, b->m_pSuffocateTexture);
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    ASSERT_EQ(driver->findTexture("NO_4.tga"), a->m_pSuffocateTexture);
    level.ClearLevel();
    EXPECT_EQ(driver->findTexture("NO_4.tga"), nullptr);
    // Fetched again it is a new load.
    EXPECT_NE(driver->getTexture("NO_4.tga"), nullptr);
}

} // namespace

namespace
{

// A whole level: the kit's player stands at (0, 10) on his path, which
// runs on behind him, in front of a cannon pirate whose cannon faces him,
// a wall behind him. The pirate fires (CLevel::Update at 30 ms), the ball
// rolls at him, the pad script makes him jump, and he lands on the ball: it
// becomes his carrier, he stands on its top unhurt and it carries him
// 1.3 x 0.03 units a frame toward the wall, where it ends with its impact
// smoke.
TEST(CompanionLevel, ThePlayerJumpsOntoABallAndRidesItToAWall)
{
    formats::LevelFiles files = velmora::testing::companionFiles(4);
    files.level.collide(formats::ColKind::Solid, shape::floor(-20, 60, 0, shape::Lane{-20.0f, 20.0f}));
    files.level.collide(formats::ColKind::Solid, shape::box({-3, 4, 0}, {3, 5, 3}));
    auto& e = files.level.entry;
    // The path from y 0 to 40; his second link is where he starts.
    e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_PLAYER).withParams({0, 1}).link(1).link(3);
    e.waypoint(1, {0, 40, 0}).kindIs(wpk::WP_PLAYER);
    e.waypoint(2, {0, 16, 0}).kindIs(wpk::WP_MOB_CANNON_PIRATE).link(3);
    e.waypoint(3, {0, 10, 0}).kindIs(wpk::WP_PATH_POINT);
    LevelContext bench(files, velmora::testing::atLevel(4));
    ASSERT_TRUE(bench.ok());
    // Balls of 40 pixels (0.76 units), their middle at their position.
    ASSERT_TRUE(WriteExtras(bench, 40));
    ASSERT_TRUE(bench.loadLevel());
    CLevel& level = bench.level();
    level.Restart(false);
    CBoy* boy = dynamic_cast<CBoy*>(level.m_pPlayer);
    ASSERT_NE(boy, nullptr);
    CCannonBall* ball = nullptr;
    int launched = -1, carried = 0, hurtOnIt = 0, ridden = 0;
    vector3df boyBefore, ballBefore;
    bool onBefore = false;
    bench.onUpdate = [&](unsigned int dt) {
        level.Update(static_cast<long>(dt));
        if (!ball)
            for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
                if (CCannonBall* b = dynamic_cast<CCannonBall*>(level.m_Actors[i]))
                    if (b->m_State == 1)
                        ball = b, launched = bench.frameIndex();
        const bool on = ball && ball->m_State == 1 && boy->m_pCarrier == ball;
        if (on)
        {
            ++carried;
            EXPECT_NEAR(boy->GetBox().MinEdge.Z, ball->GetBox().MaxEdge.Z, 0.02f);
            hurtOnIt += boy->m_HurtTime > 0;
        }
        if (on && onBefore)
        {
            // Carried the ball's whole move of the frame, and the ball's
            // move is its speed's.
            ++ridden;
            velmora::testing::ExpectAt(boy->m_Pos - boyBefore, vector3df(0, -1.3f * 0.03f, 0), 1e-4f);
            velmora::testing::ExpectAt(ball->m_Pos - ballBefore, vector3df(0, -1.3f * 0.03f, 0), 1e-4f);
        }
        onBefore = on;
        boyBefore = boy->m_Pos;
        if (ball)
            ballBefore = ball->m_Pos;
    };
    bench.pads.hold(240, 246, GAMEPAD_KEY_JUMP);
    bench.frames(290, 30);
    ASSERT_NE(ball, nullptr);
    // 5000 ms and both clips (300 and 900 ms) after the start.
    EXPECT_EQ(launched, (5010 + 330 + 930) / 30 - 1);
    // From y 12.96 toward the player at 1.3 units/s.
    EXPECT_NEAR(ball->m_Pos.Y, 16.0f - 1.44f - 1.6f - 1.3f * 0.03f * (289 - launched), 1e-3f);
    EXPECT_EQ(ball->m_State, 1);
    EXPECT_EQ(boy->m_pCarrier, ball);
    EXPECT_EQ(hurtOnIt, 0);
    EXPECT_GT(ridden, 0);
    const float boyOnBall = boy->m_Pos.Y - ball->m_Pos.Y;

    float lastY = ball->m_Pos.Y;
    int frames = 0;
    while (ball->m_State == 1 && frames < 300)
        lastY = ball->m_Pos.Y, bench.frame(30), ++frames;
    EXPECT_EQ(ball->m_State, ACTOR_STATE_HIDDEN);
    // Its last step crossed the wall's face at y 5.
    EXPECT_GT(lastY, 5.0f);
    EXPECT_LT(lastY - 1.3f * 0.03f, 5.0f);
    EXPECT_EQ(getGame()->m_pSpecialFX->getParticle(PARTICLE_CANNON_BALL_SMOKE)->timer, SFX_TIMER_START);
    // He rode it all the way: from the landing to its last frame, on the
    // same spot of its top.
    EXPECT_EQ(hurtOnIt, 0);
    EXPECT_EQ(ridden, carried - 1);
    EXPECT_GT(ridden, 100);
    EXPECT_NEAR(boyBefore.Y - lastY, boyOnBall, 1e-3f);
}

} // namespace
