// Item switches: the question ball shows its targets when touched, bonus
// items 100 ms apart through the level's delayed messages; the block shows
// its bonus 700 ms after a hit or a bump from below, once.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CItem.h"
#include "CItemBonus.h"
#include "CItemSwitch.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "ISceneNode.h"
#include "ItemBench.h"

using irr::core::vector3df;
using velmora::testing::ItemLevel;
using velmora::testing::plays;
using velmora::testing::shown;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

const unsigned k_dt = 10;

//! Every actor of the level but the player.
std::vector<CDynamicObject*> actorsOf(CLevel& level)
{
    std::vector<CDynamicObject*> out;
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (level.m_Actors[i] != level.m_pPlayer && level.m_Actors[i]->m_WaypointId >= 0)
            out.push_back(level.m_Actors[i]);
    return out;
}

//! ms after `from` at which each item became enabled (-1 never), keyed by
//! UID, over `frames` frames of the actors.
std::map<int, int> enableTimes(ItemLevel& l, const std::vector<CDynamicObject*>& actors, int frames, unsigned from)
{
    std::map<int, int> times;
    for (CDynamicObject* a : actors)
        if (dynamic_cast<CItem*>(a))
            times[static_cast<int>(a->m_ActorUid)] = a->m_bEnable ? 0 : -1;
    for (int f = 0; f < frames; ++f)
    {
        l.step(actors, k_dt);
        for (CDynamicObject* a : actors)
            if (dynamic_cast<CItem*>(a) && a->m_bEnable && times[static_cast<int>(a->m_ActorUid)] < 0)
                times[static_cast<int>(a->m_ActorUid)] = static_cast<int>(getGame()->m_nFrameTimeStamp - from);
    }
    return times;
}

//! The frame time stamp of the frame in which the switch fired.
unsigned fire(ItemLevel& l, CItemSwitch* ball, const std::vector<CDynamicObject*>& actors)
{
    l.placePlayer(ball->m_Pos);
    for (int f = 0; f < 5 && ball->m_State < CItemSwitch::SWITCH_FIRED; ++f)
        l.step(actors, k_dt);
    EXPECT_EQ(ball->m_State, CItemSwitch::SWITCH_FIRED);
    return static_cast<unsigned>(getGame()->m_nFrameTimeStamp);
}

} // namespace

// Groups of 3 and 2 hidden bonus items: at 0, 100, 200, 300 and 400 ms.
TEST(ItemSwitch, BonusGroupsAppearHundredMillisecondsApart)
{
    ItemLevel l;
    l.waypoint(2, {0, 3, 0.3f}, WP_ITEM_SWITCH).link(3).link(4);
    l.waypoint(3, {5, 5, 1}, WP_BONUS_ITEM).withParams({0, 0, 3});
    l.waypoint(4, {5, 9, 1}, WP_BONUS_ITEM).withParams({1, 0, 1, 2});
    ASSERT_TRUE(l.load());
    CItemSwitch* ball = l.actor<CItemSwitch>(2);
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->m_BonusCounts.size(), 2u);
    EXPECT_EQ(ball->m_BonusCounts[0], 3);
    EXPECT_EQ(ball->m_BonusCounts[1], 2);
    const std::vector<CDynamicObject*> actors = actorsOf(l.level());
    l.placePlayer(velmora::testing::k_awayFromItems);
    l.steps(actors, 3, k_dt);
    const unsigned at = fire(l, ball, actors);
    EXPECT_EQ(plays(40), 1);
    EXPECT_EQ(l.level().m_DelayedMsgs.size(), 4u) << "the first one went at once";

    std::vector<int> times;
    for (const auto& t : enableTimes(l, actors, 50, at))
        times.push_back(t.second);
    EXPECT_EQ(times, (std::vector<int>{0, 100, 200, 300, 400}));
}

// A question ball without links: touched, it plays sound 40, starts the
// circle ray and disappears; it does not fire twice.
TEST(ItemSwitch, BallWithoutLinksPlaysItsSoundAndHides)
{
    ItemLevel l;
    l.waypoint(2, {0, 3, 0.3f}, WP_ITEM_SWITCH);
    ASSERT_TRUE(l.load());
    CItemSwitch* ball = l.actor<CItemSwitch>(2);
    l.placePlayer(velmora::testing::k_awayFromItems);
    l.steps({ball}, 3, k_dt);
    EXPECT_EQ(ball->m_State, CItemSwitch::SWITCH_SPINNING);
    fire(l, ball, {ball});
    EXPECT_EQ(plays(40), 1);
    l.step({ball}, k_dt);
    EXPECT_EQ(l.fx().m_circleRayIndex, 1);
    EXPECT_TRUE(l.fx().m_circleRaySFX[1].m_bActive);
    EXPECT_EQ(l.fx().m_circleRaySFX[1].m_Position, ball->m_Pos);
    l.steps({ball}, 5, k_dt);
    EXPECT_EQ(ball->m_State, CItemSwitch::SWITCH_GONE);
    ASSERT_NE(ball->m_pNode, nullptr);
    EXPECT_FALSE(ball->m_pNode->isVisible());
    EXPECT_EQ(plays(40), 1) << "a second touch does nothing";
}

// The block: a hit on a block without a bonus does nothing; with a fire-ball
// bonus, a bump from below (face 4) fires it once: sound 35, the bonus shown
// 700 ms later, the bonus ball rising to it.
TEST(ItemSwitch, BlockShowsItsBonusSevenHundredMillisecondsAfterTheHit)
{
    ItemLevel l;
    l.waypoint(2, {0, 3, 2}, WP_SWITCH);
    l.waypoint(3, {0, 6, 2}, WP_SWITCH).link(4);
    l.waypoint(4, {0, 6, 3.4f}, WP_POWER_UP_BONUS);
    ASSERT_TRUE(l.load());
    CItemSwitch* bare = l.actor<CItemSwitch>(2);
    CItemSwitch* block = l.actor<CItemSwitch>(3);
    CItemPowerUpBonus* bonus = l.actor<CItemPowerUpBonus>(4);
    ASSERT_NE(bonus, nullptr);
    ASSERT_EQ(block->m_BonusIds.size(), 1u);
    EXPECT_EQ(block->m_BonusIds[0], 4);
    l.placePlayer(velmora::testing::k_awayFromItems);
    const std::vector<CDynamicObject*> actors = {bare, block, bonus};
    l.steps(actors, 2, k_dt);

    ExtraMsg hit = {};
    hit.m_Int = ATTACK_NORMAL;
    bare->SendMsg(MSG_ATTACKED, bare->m_ActorUid, &hit);
    ExtraMsg side = {};
    side.m_Int = 3;
    block->SendMsg(MSG_TOUCH, block->m_ActorUid, &side);
    l.step(actors, k_dt);
    EXPECT_EQ(plays(35), 0);
    EXPECT_EQ(bare->m_State, CItemSwitch::SWITCH_SPINNING);
    EXPECT_EQ(block->m_State, CItemSwitch::SWITCH_SPINNING);
    EXPECT_EQ(bare->m_AttackSfxKind, ATTACK_NORMAL);

    ExtraMsg below = {};
    below.m_Int = 4;
    block->SendMsg(MSG_TOUCH, block->m_ActorUid, &below);
    l.step(actors, k_dt);
    const unsigned at = static_cast<unsigned>(getGame()->m_nFrameTimeStamp);
    EXPECT_EQ(plays(35), 1);
    EXPECT_EQ(block->m_State, CItemSwitch::SWITCH_FIRED);
    EXPECT_NEAR(l.fx().m_bonusBallRiseSpeed, 1.4f / 700.0f, 1e-8f);
    EXPECT_EQ(l.fx().m_particles[PARTICLE_BONUS_BALL].timer, SFX_TIMER_START);
    EXPECT_EQ(l.fx().m_billboards[BILLBOARD_BONUS_BALL].timer, SFX_TIMER_START);

    block->SendMsg(MSG_ATTACKED, block->m_ActorUid, &hit);
    while (static_cast<unsigned>(getGame()->m_nFrameTimeStamp) < at + 690)
    {
        l.step(actors, k_dt);
        ASSERT_FALSE(bonus->m_bEnable);
    }
    l.step(actors, k_dt);
    EXPECT_TRUE(bonus->m_bEnable) << "700 ms after the hit";
    EXPECT_EQ(plays(35), 1) << "once";
    ASSERT_NE(block->m_pNode, nullptr);
    EXPECT_FALSE(block->m_pNode->isVisible());
}

CDynamicObject* MakeNoBonus(const ActorRecipe&)
{
    return nullptr;
}

// A block whose fire-ball bonus was not made has no target: a hit does
// nothing.
TEST(ItemSwitch, BlockWhoseBonusWasNotMadeIgnoresHits)
{
    velmora::testing::CreatorSwap noBonus(WP_POWER_UP_BONUS, &MakeNoBonus);
    ItemLevel l;
    l.waypoint(2, {0, 6, 2}, WP_SWITCH).link(3);
    l.waypoint(3, {0, 6, 3.4f}, WP_POWER_UP_BONUS);
    ASSERT_TRUE(l.load());
    CItemSwitch* block = l.actor<CItemSwitch>(2);
    ASSERT_EQ(block->m_BonusIds.size(), 1u);
    l.placePlayer(velmora::testing::k_awayFromItems);
    l.steps({block}, 2, k_dt);
    ExtraMsg below = {};
    below.m_Int = 4;
    block->SendMsg(MSG_TOUCH, block->m_ActorUid, &below);
    l.steps({block}, 3, k_dt);
    EXPECT_EQ(block->m_State, CItemSwitch::SWITCH_SPINNING);
    EXPECT_EQ(plays(35), 0);
    EXPECT_TRUE(l.level().m_DelayedMsgs.empty());
}

// A 2 x 2 bonus grid whose script cleared its second column made two items;
// the UIDs after them belong to the next way point's item, which stays hidden.
TEST(ItemSwitch, ClearedGridCellsLeaveTheNextWaypointAlone)
{
    ItemLevel l;
    l.waypoint(2, {0, 3, 0.3f}, WP_ITEM_SWITCH).link(3);
    l.waypoint(3, {5, 5, 1}, WP_BONUS_ITEM).withParams({0, 0, 2, 2}).scriptRow(0);
    l.waypoint(4, {5, 9, 1}, WP_ITEM).withParams({1, 0});
    l.waypoint(5, {5, 10, 1}, WP_ITEM).withParams({1, 0});
    l.files.level.entry.script(5).action(SCRIPT_ACT_SET_BITS, {2});
    ASSERT_TRUE(l.load());
    CItemSwitch* ball = l.actor<CItemSwitch>(2);
    ASSERT_EQ(ball->m_BonusCounts.size(), 1u);
    EXPECT_EQ(ball->m_BonusCounts[0], 4);
    const int first = l.level().GetObjUidOnWaypiont(3);
    ASSERT_EQ(l.level().FindObj(first + 2)->m_WaypointId, 4);
    ASSERT_EQ(l.level().FindObj(first + 3)->m_WaypointId, 5);

    const std::vector<CDynamicObject*> actors = actorsOf(l.level());
    l.placePlayer(velmora::testing::k_awayFromItems);
    l.steps(actors, 2, k_dt);
    const unsigned at = fire(l, ball, actors);
    std::map<int, int> times = enableTimes(l, actors, 60, at);
    EXPECT_EQ(times[first], 0);
    EXPECT_EQ(times[first + 1], 100) << "the slots stay as counted";
    EXPECT_EQ(times[first + 2], -1);
    EXPECT_EQ(times[first + 3], -1);
}

// End to end: the player walks along his path into a question ball; its
// three hidden diamonds appear one per 100 ms and the two he reaches are
// counted.
TEST(ItemSwitch, PlayerWalksIntoTheBallAndCollectsTheDiamonds)
{
    ItemLevel l(3); // no opening appearance
    l.waypoint(2, {0, 2.5f, 0.3f}, WP_ITEM_SWITCH).link(3);
    l.waypoint(3, {0, 4.5f, 0.3f}, WP_BONUS_ITEM).withParams({0, 0, 3});
    ASSERT_TRUE(l.load());
    CItemSwitch* ball = l.actor<CItemSwitch>(2);
    const int first = l.level().GetObjUidOnWaypiont(3);
    std::vector<CItem*> diamonds;
    for (int k = 0; k < 3; ++k)
        diamonds.push_back(l.level().FindObjAs<CItem>(first + k));
    ASSERT_NE(diamonds[2], nullptr);
    l.level().m_nDiamonds = 0;

    int firedAt = -1;
    std::vector<int> shownAt(3, -1);
    l.bench->pads.hold(0, 36, GAMEPAD_KEY_RUN_RIGHT);
    for (int f = 0; f < 90; ++f)
    {
        l.run(1, 30);
        const int now = getGame()->m_nFrameTimeStamp;
        if (firedAt < 0 && ball->m_State >= CItemSwitch::SWITCH_FIRED)
            firedAt = now;
        for (int k = 0; k < 3; ++k)
            if (shownAt[k] < 0 && diamonds[k]->m_bEnable)
                shownAt[k] = now - firedAt;
    }
    ASSERT_GE(firedAt, 0) << "he reached the ball";
    // 30 ms frames: due at 0, 100 and 200 ms, each seen by the first frame
    // at or after it.
    EXPECT_EQ(shownAt, (std::vector<int>{0, 120, 210}));
    EXPECT_EQ(l.level().m_nDiamonds, 2);
    EXPECT_EQ(diamonds[2]->m_State, CItem::ITEM_WAITING);
    EXPECT_EQ(diamonds[0]->m_State, CItem::ITEM_DONE);
    EXPECT_EQ(diamonds[1]->m_State, CItem::ITEM_DONE);
}
