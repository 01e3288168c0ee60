// Form bonuses: the fish comes back in place after more than 6000 ms; the
// fire ball is shown by a message, gives the fire form and flies back to
// its path from its return point.

#include <gtest/gtest.h>

#include <cmath>

#include "ActorFlags.h"
#include "CItemBonus.h"
#include "ISceneNode.h"
#include "ItemBench.h"

using irr::core::vector3df;
using velmora::testing::ItemLevel;
using velmora::testing::plays;
using velmora::testing::shown;

namespace
{


} // namespace

// Taken at t = 0 in 500 ms frames: still waiting at 6000 ms, back in state
// 0 at 6500, in place.
TEST(ItemBonus, FishComesBackAfterMoreThanSixSeconds)
{
    ItemLevel l(4); // world 1: the fish form's world
    l.waypoint(2, {0, 0, 0.2f}, WP_FISH_BONUS);
    ASSERT_TRUE(l.load());
    CItemFishBonus* fish = l.actor<CItemFishBonus>(2);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->m_TypeId, 62);
    EXPECT_FLOAT_EQ(fish->m_fSpeed, 0.9f);
    _is_in_water = true;
    l.step({fish}, 500);
    ASSERT_EQ(fish->m_State, CItemFishBonus::FISH_MOVING);
    EXPECT_TRUE(shown(fish));
    l.step({fish}, 500); // taken: t = 0
    _is_in_water = false;
    EXPECT_EQ(fish->m_State, CItemFishBonus::FISH_WAITING);
    EXPECT_FALSE(shown(fish));
    EXPECT_EQ(l.boy->m_PendingSubType, CBoy::SUB_TYPE_FISH);
    l.placePlayer(velmora::testing::k_awayFromItems);
    fish->m_Pos = vector3df(5, 5, 5);
    l.steps({fish}, 12, 500);
    EXPECT_EQ(fish->m_State, CItemFishBonus::FISH_WAITING) << "6000 ms";
    l.step({fish}, 500);
    EXPECT_EQ(fish->m_State, CItemFishBonus::FISH_START) << "6500 ms";
    EXPECT_EQ(fish->m_Pos, vector3df(0, 0, 0.2f));
}

// The fire ball 2.2 from the start of its path: hidden and untouchable until
// MSG_APPEAR; taken, it gives the fire form, comes back at its return point
// 6000 ms later and flies back at 1.1 units/s, takeable on the way.
TEST(ItemBonus, FireBallFliesBackFromItsReturnPoint)
{
    ItemLevel l;
    l.waypoint(2, {0, 4, 0.2f}, WP_POWER_UP_BONUS).link(3).link(5);
    l.waypoint(3, {0, 4, 0.2f}, WP_PATH_POINT).link(4);
    l.waypoint(4, {0, 8, 0.2f}, WP_PATH_POINT);
    l.waypoint(5, {0, 4, 2.4f}, WP_PATH_POINT).flagsAre(2);
    ASSERT_TRUE(l.load());
    CItemPowerUpBonus* ball = l.actor<CItemPowerUpBonus>(2);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_RespawnPos, vector3df(0, 4, 2.4f));
    l.placePlayer(vector3df(0, 4, 0));
    l.steps({ball}, 5, 100);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_START);
    EXPECT_FALSE(shown(ball));
    EXPECT_EQ(l.boy->m_PendingSubType, CBoy::SUB_TYPE_NONE);

    l.placePlayer(velmora::testing::k_awayFromItems);
    ball->SendMsg(MSG_APPEAR, ball->m_ActorUid, nullptr);
    l.steps({ball}, 2, 100);
    EXPECT_FLOAT_EQ(ball->m_fSpeed, 1.1f);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_MOVING);
    EXPECT_TRUE(shown(ball));
    // Every MSG_APPEAR sets the speed again.
    ball->m_fSpeed = 3.0f;
    ball->SendMsg(MSG_APPEAR, ball->m_ActorUid, nullptr);
    l.step({ball}, 100);
    EXPECT_FLOAT_EQ(ball->m_fSpeed, 1.1f);

    l.placePlayer(ball->m_Pos);
    l.step({ball}, 100);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_TAKEN);
    EXPECT_FALSE(shown(ball));
    EXPECT_EQ(l.boy->m_PendingSubType, CBoy::SUB_TYPE_FIRE);
    l.boy->m_PendingSubType = CBoy::SUB_TYPE_NONE;
    l.placePlayer(velmora::testing::k_awayFromItems);

    l.steps({ball}, 60, 100);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_TAKEN) << "6000 ms";
    l.step({ball}, 100);
    ASSERT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_FLYING_BACK);
    EXPECT_TRUE(shown(ball));
    EXPECT_FLOAT_EQ(ball->m_FlightTime, 2000.0f);
    EXPECT_EQ(ball->m_Pos, vector3df(0, 4, 2.4f)) << "at its return point";
    l.steps({ball}, 20, 100);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_FLYING_BACK) << "2000 ms";
    EXPECT_NEAR(ball->m_Pos.Z, 0.2f, 1e-5f);
    l.step({ball}, 100);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_MOVING);
    l.step({ball}, 100);
    EXPECT_NEAR(ball->m_Pos.Z, 0.2f, 1e-5f) << "on its path";
    EXPECT_NEAR(ball->m_Pos.Y, 4.0f, 0.12f);

    // Taken half way back.
    ball->m_State = CItemPowerUpBonus::FIRE_TAKEN;
    ball->m_RespawnTimer = 6000;
    l.step({ball}, 100);
    ASSERT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_FLYING_BACK);
    l.steps({ball}, 9, 100);
    l.placePlayer(ball->m_Pos - vector3df(0, 0, 0.5f));
    l.step({ball}, 100);
    EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_TAKEN);
    EXPECT_EQ(l.boy->m_PendingSubType, CBoy::SUB_TYPE_FIRE);
}

// Without a return point (a path point whose flag bit 1 is clear), or
// without a path to fly back to, a taken fire ball stays taken.
TEST(ItemBonus, FireBallWithoutReturnNeverComesBack)
{
    for (bool path : {true, false})
    {
        SCOPED_TRACE(path);
        ItemLevel l;
        auto& wp = l.waypoint(2, {0, 4, 0.2f}, WP_POWER_UP_BONUS);
        if (path)
        {
            wp.link(3).link(5);
            l.waypoint(3, {0, 4, 0.2f}, WP_PATH_POINT).link(4);
            l.waypoint(4, {0, 8, 0.2f}, WP_PATH_POINT);
            l.waypoint(5, {0, 9, 2}, WP_PATH_POINT);
        }
        ASSERT_TRUE(l.load());
        CItemPowerUpBonus* ball = l.actor<CItemPowerUpBonus>(2);
        if (!path)
            ball->m_RespawnPos = vector3df(0, 4, 2.4f);
        else
            EXPECT_EQ(ball->m_FaceDir, vector3df(0, 1, 0)) << "the other path point is its facing";
        ball->SendMsg(MSG_APPEAR, ball->m_ActorUid, nullptr);
        l.placePlayer(ball->m_Pos);
        l.steps({ball}, 3, 100);
        ASSERT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_TAKEN);
        l.placePlayer(velmora::testing::k_awayFromItems);
        l.steps({ball}, 200, 100);
        EXPECT_EQ(ball->m_State, CItemPowerUpBonus::FIRE_TAKEN);
        EXPECT_FALSE(shown(ball));
    }
}
