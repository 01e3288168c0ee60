// Writer-made levels with the shooting mobs and the light ball, loaded
// through the level's own loading with the kit's player: what the factory
// makes of their way points and bullet pools, and a yeti's snowball kicked
// back at it through CLevel::Update.

#include "CDandelionSeed.h"
#include "CLightBall.h"
#include "CMobShell.h"
#include "CMobSnow.h"
#include "CNPCDandelion.h"
#include "CShellPearl.h"
#include "CSnowBall.h"
#include "GamePad.h"
#include "IVideoDriver.h"
#include "ObjectLevel.h"
#include "ShootingMobWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using irr::core::vector3df;
using velmora::testing::ObjectLevel;
namespace shape = formats::shape;

//! The shooters' files of a level with the kit's floor and the player's
//! path from the origin along +y (way points 0 and 1).
formats::LevelFiles levelFiles(int level)
{
    formats::LevelFiles files = velmora::testing::shooterFiles(level);
    files.level.collide(formats::ColKind::Solid, shape::box({-20, -20, -1}, {20, 40, 0}));
    files.level.waypoint(WP_PLAYER, {0, 0, 0}).withParams({0, 1}).link(1);
    files.level.waypoint(WP_PLAYER, {0, 40, 0});
    return files;
}

//! The level's pool slots per bullet kind, each checked to hold class T.
template <class T>
int poolOf(CLevel& level, int kind)
{
    int n = 0;
    for (int i = 0; i < level.m_nBulletCount; ++i)
        if (level.m_pBulletKinds[i] == kind && level.FindObjAs<T>(level.m_pBulletUids[i]))
            ++n;
    return n;
}

// Kinds 36, 4, 29 and mob 15 load without a "no class" line; the pools of
// levels 13 (seeds, snowballs), 5 (pearls) and 15 (big snowballs) fill.
TEST(ShootingMobLevel, TheFactoryMakesTheShootersAndFillsTheirPools)
{
    struct Case
    {
        int level;
        std::map<int, int> pools;
    };
    for (const Case& c : {Case{13, {{BULLET_DANDELION_SEED, 8}, {BULLET_SNOWBALL, 4}}},
                          Case{5, {{BULLET_SHELL_PEARL, 4}}}, Case{15, {{BULLET_BIG_SNOWBALL, 10}}}})
    {
        formats::LevelFiles files = levelFiles(c.level);
        files.level.waypoint(WP_MOB, {3, 5, 0}).withParams({15});
        files.level.waypoint(WP_NPC_DANDELION, {-3, 5, 0}).withParams({0, 0, 700}).area(1, {2, 4, 0});
        files.level.waypoint(WP_MOB_SHELL, {-3, 8, 0}).withParams({0, 2});
        files.level.waypoint(WP_LIGHT_BALL, {0, 10, 1}).withParams({1});
        testing::internal::CaptureStderr();
        ObjectLevel lv(files, c.level);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(lv.ready()) << c.level;
        for (const char* name : {"CMobSnow", "CNPCDandelion", "CMobShell", "CLightBall", "CDandelionSeed", "CShellPearl",
                                  "CSnowBall"})
            EXPECT_EQ(err.find(std::string("no class ") + name + " "), std::string::npos) << c.level << ": " << err;
        EXPECT_NE(lv.actor<CMobSnow>(2), nullptr);
        CNPCDandelion* flower = lv.actor<CNPCDandelion>(3);
        ASSERT_NE(flower, nullptr);
        EXPECT_EQ(flower->m_BlowInterval, 700);
        EXPECT_FLOAT_EQ(flower->m_SpreadY, 2.0f);
        CMobShell* shell = lv.actor<CMobShell>(4);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->m_PearlKind, 2);
        EXPECT_EQ(shell->m_OpenInterval, 3000);
        EXPECT_NE(lv.actor<CLightBall>(5), nullptr);
        for (const auto& pool : c.pools)
        {
            const int made = pool.first == BULLET_DANDELION_SEED ? poolOf<CDandelionSeed>(lv.level(), pool.first)
                             : pool.first == BULLET_SHELL_PEARL  ? poolOf<CShellPearl>(lv.level(), pool.first)
                                                                 : poolOf<CSnowBall>(lv.level(), pool.first);
            EXPECT_EQ(made, pool.second) << c.level << " kind " << pool.first;
        }
        if (c.level == 15)
        {
            const int uid = lv.level().GetFreeBullet(BULLET_BIG_SNOWBALL);
            CSnowBall* big = lv.level().FindObjAs<CSnowBall>(uid);
            ASSERT_NE(big, nullptr);
            EXPECT_EQ(big->m_TypeId, 4112);
            EXPECT_EQ(big->m_Scale, vector3df(5, 1, 1));
        }
    }
}

//! Whether the ball overlaps the player's box moved one box width ahead
//! (the reach of his kick).
bool inReach(CBoy& boy, CDynamicObject& ball)
{
    const vector3df at = boy.m_Pos + boy.m_FaceDir * boy.m_BoxSize.X;
    return boy.GetBox(&at).intersectsWithBox(ball.GetBox());
}

// A yeti facing the player throws; the player attacks as the ball comes
// within reach, lifts it and sends it back: the ball flies back, and the
// yeti is a snowman for 3000 ms, shakes, and is a yeti again.
TEST(ShootingMobLevel, APlayerKicksTheYetisSnowballBack)
{
    formats::LevelFiles files = levelFiles(13);
    // Facing away first: it turns to the player after 2250 ms, when he has
    // landed from the level's start.
    files.level.waypoint(WP_MOB, {0, 4, 0}).withParams({15}).link(3);
    files.level.waypoint(WP_PATH_POINT, {0, 5, 0});
    ObjectLevel lv(files, 13);
    ASSERT_TRUE(lv.ready());
    ASSERT_TRUE(velmora::testing::writeSnowmanTexture(lv.bench));
    CMobSnow* yeti = lv.actor<CMobSnow>(2);
    ASSERT_NE(yeti, nullptr);
    // The restart set the models up before the texture was written.
    ASSERT_TRUE(yeti->m_bSnowMeshReady);
    yeti->m_pSnowTexture[1] = lv.bench.scene().m_pDriver->getTexture("snow_man.tga");
    ASSERT_NE(yeti->m_pSnowTexture[1], nullptr);
    EXPECT_EQ(yeti->m_FaceDir, vector3df(0, 1, 0));

    CSnowBall* ball = nullptr;
    int kicked = -1, snowman = -1, back = -1;
    bool cast = false;
    float ballVy = 0.0f;
    lv.bench.onUpdate = [&](unsigned int dt) {
        const int f = lv.bench.frameIndex();
        lv.level().Update(static_cast<long>(dt));
        if (!ball && yeti->m_pSnowBall)
            ball = dynamic_cast<CSnowBall*>(yeti->m_pSnowBall);
        if (ball && kicked < 0 && lv.boy->m_pKickTarget == ball && inReach(*lv.boy, *ball))
        {
            kicked = f;
            lv.bench.pads.hold(f + 1, f + 2, GAMEPAD_KEY_ATTACK);
        }
        cast = cast || (kicked >= 0 && lv.boy->m_Motion == MOTION_CAST);
        if (ball && ball->m_bKicked && ball->m_State == 1 && ballVy == 0.0f)
            ballVy = ball->m_MoveVel.Y;
        if (snowman < 0 && yeti->m_State == 6)
            snowman = f;
        if (snowman >= 0 && back < 0 && yeti->m_State == 1)
            back = f;
    };
    lv.bench.frames(400, 30);
    ASSERT_NE(ball, nullptr);
    ASSERT_GE(kicked, 0);
    EXPECT_TRUE(cast);
    // Thrown at -3.5 along y, back at 1.5 times that.
    EXPECT_FLOAT_EQ(ballVy, 5.25f);
    ASSERT_GE(snowman, 0);
    ASSERT_GE(back, 0);
    // 3000 ms (101 frames of 30 ms past the one it changed in) and "shake".
    EXPECT_GE(back - snowman, 101 + 10);
    EXPECT_LE(back - snowman, 101 + 12);
    EXPECT_EQ(yeti->m_SnowMeshType, 0);
}

} // namespace
