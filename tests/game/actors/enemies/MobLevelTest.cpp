// A whole writer-made level with a mob, loaded through the level's own
// loading and run frame by frame through CLevel::Update with the kit's
// player under the pad script.

#include "CBoy.h"
#include "CLevel.h"
#include "CMob.h"
#include "GamePad.h"
#include "MobWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::LevelContext;
namespace shape = formats::shape;
namespace wpk = formats::wp;

// The player runs along his path and jumps onto a mob walking its two-point
// path: the mob dies (state 5, then hidden in state 100) and the player
// bounces off it at the stomp's speed, sqrt(2 x 22.8 x 2.42).
TEST(MobLevel, JumpingOnAWalkingMobKillsItAndBouncesThePlayer)
{
    formats::LevelFiles files = velmora::testing::mobFiles(3);
    files.level.collide(formats::ColKind::Solid, shape::floor(-10, 60, 0, shape::Lane{-20.0f, 20.0f}));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(wpk::WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 40, 0}).kindIs(wpk::WP_PLAYER);
    e.waypoint(2, {0, 4.2f, 0}).kindIs(wpk::WP_MOB).withParams({1}).link(3);
    e.waypoint(3, {0, 4.2f, 0}).kindIs(wpk::WP_PATH_POINT).link(4);
    e.waypoint(4, {0, 6, 0}).kindIs(wpk::WP_PATH_POINT);
    LevelContext bench(files, velmora::testing::atLevel(3));
    ASSERT_TRUE(bench.ok());
    ASSERT_TRUE(bench.loadLevel());
    CLevel& level = bench.level();
    level.Restart(false);
    CBoy* boy = dynamic_cast<CBoy*>(level.m_pPlayer);
    ASSERT_NE(boy, nullptr);
    CMob* mob = nullptr;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (CMob* m = dynamic_cast<CMob*>(level.m_Actors[i]))
            mob = m;
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->m_Kind, WP_MOB);

    std::vector<int> states;
    std::vector<float> vz;
    bench.onUpdate = [&](unsigned int dt) {
        level.Update(static_cast<long>(dt));
        states.push_back(mob->m_State);
        vz.push_back(boy->m_Speed.Z);
    };
    // The mob starts walking after its idle time (about 1.6 s); the player
    // sets off when it has.
    bench.pads.hold(55, 73, GAMEPAD_KEY_RUN_RIGHT).hold(58, 63, GAMEPAD_KEY_JUMP);
    bench.frames(130, 30);
    const auto dying = std::find(states.begin(), states.end(), static_cast<int>(CMob::MOB_DYING));
    ASSERT_NE(dying, states.end());
    const size_t stomp = static_cast<size_t>(dying - states.begin());
    EXPECT_EQ(states[stomp - 1], CMob::MOB_WALK);
    // The stomp's speed, less one frame's gravity already taken.
    EXPECT_NEAR(vz[stomp] + 22.8f * 0.03f, std::sqrt(2.0f * 22.8f * 2.42f), 1e-3f);
    EXPECT_NEAR(std::sqrt(2.0f * 22.8f * 2.42f), 10.505f, 1e-3f);
    EXPECT_EQ(states.back(), ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(mob->m_pNode->isVisible());
}

} // namespace
