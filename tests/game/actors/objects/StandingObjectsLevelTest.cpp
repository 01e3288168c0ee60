// The standing objects in whole levels: the factory makes each of their
// kinds, and a played level where the kit's player rides a stone block and
// drops onto the spring it carries.

#include "ActorFactory.h"
#include "CBoy.h"
#include "CDynamicBounce.h"
#include "CHugeRock.h"
#include "GamePad.h"
#include "PlayerBench.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;

// One way point of each kind (the falling ground as three tiles) loads with
// no "no class" line and an actor of each.
TEST(StandingObjectsLevel, TheFactoryMakesEveryKind)
{
    formats::LevelFiles files = velmora::testing::kitFiles(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 60, 0));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {0, 5, 0}).kindIs(WP_ROTATE_PLATFORM).withParams({0}).link(2);
    e.waypoint(2, {0, 6, 0}).kindIs(WP_MARKER);
    e.waypoint(3, {0, 10, 0}).kindIs(WP_FALL_GROUND).withParams({3}).link(2);
    e.waypoint(4, {0, 15, 0}).kindIs(WP_FALL_OBJECT).withParams({1, 500});
    e.waypoint(5, {0, 20, 0}).kindIs(WP_HUGE_ROCK).withParams({100, 0, 0, 1, 104});
    e.waypoint(6, {0, 25, 0}).kindIs(WP_BOUNCE).withParams({1});
    e.waypoint(7, {0, 30, 0}).kindIs(WP_CLOUD).withParams({1, 0});
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(bench.loadLevel());
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const char* c : {"CDynamicRotatePlatform", "CDynamicFallGround", "CDynamicFallObject", "CHugeRock",
                          "CDynamicBounce", "CCloud"})
        EXPECT_EQ(err.find(std::string("no class ") + c), std::string::npos) << c;
    std::map<int, int> kinds;
    for (irr::u32 i = 0; i < bench.level().m_Actors.size(); ++i)
        ++kinds[bench.level().m_Actors[i]->m_Kind];
    EXPECT_EQ(kinds[WP_ROTATE_PLATFORM], 1);
    EXPECT_EQ(kinds[WP_FALL_GROUND], 3);
    EXPECT_EQ(kinds[WP_FALL_OBJECT], 1);
    EXPECT_EQ(kinds[WP_HUGE_ROCK], 1);
    EXPECT_EQ(kinds[WP_BOUNCE], 1);
    EXPECT_EQ(kinds[WP_CLOUD], 1);

    // A recipe with fewer arguments than the class reads makes nothing.
    for (int kind : {WP_FALL_OBJECT, WP_HUGE_ROCK, WP_BOUNCE, WP_CLOUD})
    {
        ActorRecipe r;
        r.kind = kind;
        r.typeId = 4;
        EXPECT_EQ(FindActorCreator(kind)(r), nullptr) << kind;
    }
}

//! A level whose player starts in his own model, ready to move.
const int k_rideLevel = 3;

//! The played level: a floor far below; a stone block (way point 0) that
//! travels from (0, 0, 0) to (0, 8, 0) at 2 units/s and back, with a spring
//! of kind 1 (way point 3) on it 1.2 behind the player, who stands on the
//! block (his path along y).
formats::LevelFiles RideFiles()
{
    formats::LevelFiles files = velmora::testing::kitFiles(k_rideLevel);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 60, -20));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_HUGE_ROCK).withParams({200, 5000, 5000, 1, 103}).link(1);
    e.waypoint(1, {0, 0, 0}).kindIs(WP_PATH_POINT).link(2);
    e.waypoint(2, {0, 8, 0}).kindIs(WP_PATH_POINT);
    e.waypoint(3, {0, -1.3f, 0}).kindIs(WP_BOUNCE).withParams({1}).link(0);
    e.waypoint(4, {0, 0.7f, 1.3f}).kindIs(WP_PLAYER).withParams({0, 1}).link(5);
    e.waypoint(5, {0, 40, 1.3f}).kindIs(WP_PLAYER);
    files.models.push_back(velmora::testing::modelOfType(77, {-1.5f, -1.5f, 0}, {1.5f, 1.5f, 1}));
    files.models.push_back(
        velmora::testing::modelOfType(4, {-0.4f, -0.4f, 0}, {0.4f, 0.4f, 0.3f}, {"idle", "hurt"}));
    return files;
}

// CLevel::Update at 30 ms: the player rides the block (each frame within
// 0.01 of its displacement), jumps, comes down onto the spring the block
// carries under him and leaves it at sqrt(3 x 1.1 x 2 x 22.8) up.
TEST(StandingObjectsLevel, ThePlayerRidesTheBlockAndDropsOntoTheSpring)
{
    LevelContext bench(RideFiles(), velmora::testing::atLevel(k_rideLevel));
    ASSERT_TRUE(bench.ok());
    ASSERT_TRUE(bench.loadLevel());
    CLevel& level = bench.level();
    CBoy* boy = dynamic_cast<CBoy*>(level.m_pPlayer);
    ASSERT_NE(boy, nullptr);
    level.Restart(false);
    CHugeRock* rock = level.FindObjAs<CHugeRock>(level.GetObjUidOnWaypiont(0));
    CDynamicBounce* spring = level.FindObjAs<CDynamicBounce>(level.GetObjUidOnWaypiont(3));
    ASSERT_TRUE(rock && spring);

    struct Sample
    {
        vector3df boy, rock, spring, speed;
        int motion;
    };
    std::vector<Sample> trace;
    bench.onUpdate = [&](unsigned int dt) {
        level.Update(static_cast<long>(dt));
        trace.push_back({boy->m_Pos, rock->m_Pos, spring->m_Pos, boy->m_Speed, boy->m_Motion});
    };
    bench.pads.hold(40, 40, GAMEPAD_KEY_JUMP);
    bench.frames(90, 30);
    ASSERT_EQ(trace.size(), 90u);
    // Riding: once he has settled on the block (his first frames come down
    // from his way point) until the jump, he moves as it does.
    for (size_t f = 4; f < 40; ++f)
    {
        const vector3df boyMove = trace[f].boy - trace[f - 1].boy;
        const vector3df rockMove = trace[f].rock - trace[f - 1].rock;
        EXPECT_NEAR(boyMove.Y, rockMove.Y, 0.01f) << f;
        EXPECT_NEAR(boyMove.Z, rockMove.Z, 0.01f) << f;
    }
    EXPECT_GT(trace[39].rock.Y, 2.0f);
    // The spring sits on the block throughout, 1.3 behind its centre.
    const float rockHeight = rock->m_ModelBox.MaxEdge.Z - rock->m_ModelBox.MinEdge.Z;
    for (const Sample& s : trace)
    {
        EXPECT_NEAR(s.spring.Y, s.rock.Y - 1.3f, 1e-5f);
        EXPECT_NEAR(s.spring.Z, s.rock.Z + rockHeight, 1e-5f);
    }
    // The jump rises and comes down; the first frame that rises again after
    // coming down is the throw: the spring's speed less one frame of gravity.
    size_t down = 41;
    while (down < trace.size() && trace[down].speed.Z >= 0.0f)
        ++down;
    size_t thrown = down;
    while (thrown < trace.size() && trace[thrown].speed.Z <= 0.0f)
        ++thrown;
    ASSERT_LT(thrown, trace.size());
    const float thrownSpeed = std::sqrt(3.0f * 1.1f * 2.0f * 22.8f);
    EXPECT_NEAR(thrownSpeed, 12.267f, 1e-3f);
    EXPECT_NEAR(trace[thrown].speed.Z + 22.8f * 0.03f, thrownSpeed, 1e-3f);
    EXPECT_NEAR(trace[thrown - 1].boy.Y, trace[thrown - 1].spring.Y, 0.8f) << "over the spring";
    EXPECT_GT(trace[thrown - 1].boy.Z, trace[thrown - 1].rock.Z + rockHeight + 0.1f) << "on the spring's top";
    EXPECT_GT(trace[thrown + 1].boy.Z, trace[thrown].boy.Z);
    EXPECT_EQ(boy->m_Motion, MOTION_JUMP);
}

} // namespace
