// The stone block: rests alternating B, A, B between its legs, carries the
// player only while it moves, the triggered one moves one leg and stays,
// and a triggered one without a path ignores the trigger.

#include "CHugeRock.h"
#include "SpecialFXManager.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::StandInLevel;
using velmora::testing::step;

//! A block at way point 0 with the parameters given; with a path it runs
//! from (0, 0, 0) to (0, 2, 0) (way points 1 and 2) and back.
formats::LevelFiles RockFiles(std::vector<int16_t> params, bool path = true)
{
    formats::LevelFiles files(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, -10));
    auto& e = files.level.entry;
    auto& rock = e.waypoint(0, {0, 0, 0}).kindIs(WP_HUGE_ROCK).withParams(params);
    if (path)
    {
        rock.link(1);
        e.waypoint(1, {0, 0, 0}).kindIs(WP_PATH_POINT).link(2);
        e.waypoint(2, {0, 2, 0}).kindIs(WP_PATH_POINT);
    }
    files.models = {velmora::testing::modelOfType(77, {-1, -1, -1}, {1, 1, 0}),
                    velmora::testing::modelOfType(78, {-1, -1, -1}, {1, 1, 0})};
    return files;
}

// Speed 2 units/s in 100 ms frames: each leg takes ten frames. The stops
// rest 300 (B), 700 (A), 300 (B): the frame that reaches the end and the
// frames of the rest are in state 1, three, seven and three of them. The
// player standing on top gets one MSG_CARRY in every frame the block
// starts moving, and none while it rests.
TEST(HugeRock, RestsBThenAThenBAndCarriesOnlyWhileMoving)
{
    StandInLevel l(RockFiles({200, 700, 300, 1, 103}), {0, 0, 0});
    ASSERT_TRUE(l.ready());
    CHugeRock* rock = l.actor<CHugeRock>(0);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->m_TypeId, 77);
    EXPECT_FLOAT_EQ(rock->m_fSpeed, 2.0f);

    std::vector<int> states;
    int carriesMoving = 0;
    for (int f = 0; f < 60; ++f)
    {
        const int before = rock->m_State;
        l.putPlayer(rock->m_Pos);
        const size_t got = l.player->received.size();
        step(rock, 100);
        l.player->ProcessMessage();
        const int carries = static_cast<int>(l.player->received.size() - got);
        EXPECT_EQ(carries, before == CHugeRock::ROCK_STATE_MOVE ? 1 : 0) << f;
        carriesMoving += carries;
        states.push_back(rock->m_State);
    }
    EXPECT_EQ(states[0], CHugeRock::ROCK_STATE_MOVE) << "with a path it moves first";
    std::vector<int> rests;
    for (size_t f = 0; f < states.size(); ++f)
        if (states[f] == CHugeRock::ROCK_STATE_REST && (f == 0 || states[f - 1] != CHugeRock::ROCK_STATE_REST))
            rests.push_back(1);
        else if (states[f] == CHugeRock::ROCK_STATE_REST)
            ++rests.back();
    ASSERT_GE(rests.size(), 3u);
    EXPECT_EQ(rests[0], 3);
    EXPECT_EQ(rests[1], 7);
    EXPECT_EQ(rests[2], 3);
    EXPECT_GT(carriesMoving, 20);
    // The carry's payload: the frame's displacement and the step's bits.
    const MsgObject& last = l.player->received.back();
    EXPECT_EQ(last.m_MsgId, MSG_CARRY);
    EXPECT_FLOAT_EQ(last.m_Extra.GetIntFloat(), 0.1f);
    // The moving sound once while he is near (it is still playing).
    EXPECT_EQ(velmora::testing::SoundRecorder::count(velmora::testing::SoundCall::Play, 23), 1);
}

// The triggered one (parameter 4 = 105) waits, travels its first leg after
// MSG_TRIGGER, stops exactly at its end in state 3, and a second trigger
// changes nothing.
TEST(HugeRock, TriggeredMovesOneLegAndStays)
{
    StandInLevel l(RockFiles({200, 0, 0, 1, 105}), {0, 20, 0});
    ASSERT_TRUE(l.ready());
    CHugeRock* rock = l.actor<CHugeRock>(0);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->m_TypeId, 78);
    EXPECT_TRUE(rock->m_bTriggered);
    for (int f = 0; f < 5; ++f)
        step(rock, 100);
    EXPECT_EQ(rock->m_State, CHugeRock::ROCK_STATE_REST);
    EXPECT_EQ(rock->m_Pos, vector3df(0, 0, 0));

    velmora::testing::deliver(rock, MSG_TRIGGER);
    for (int f = 0; f < 30; ++f)
        step(rock, 100);
    EXPECT_EQ(rock->m_State, CHugeRock::ROCK_STATE_STOPPED);
    EXPECT_NEAR(rock->m_Pos.Y, 2.0f, 1e-6f);
    EXPECT_NEAR(rock->m_Pos.X, 0.0f, 1e-6f);

    velmora::testing::deliver(rock, MSG_TRIGGER);
    for (int f = 0; f < 10; ++f)
        step(rock, 100);
    EXPECT_EQ(rock->m_State, CHugeRock::ROCK_STATE_STOPPED);
    EXPECT_NEAR(rock->m_Pos.Y, 2.0f, 1e-6f);
}

// A triggered block without a path has nothing to travel: the trigger is
// ignored (one line, however often it comes) and the block rests. A
// disabled block appears on MSG_APPEAR with the large hit flash.
TEST(HugeRock, TriggerWithoutAPathIsIgnoredAndAppearFlashesLarge)
{
    formats::LevelFiles files = RockFiles({0, 0, 0, 1, 105}, false);
    files.level.entry.waypoint(1, {5, 0, 0}).kindIs(WP_HUGE_ROCK).withParams({0, 0, 0, 0, 103});
    StandInLevel l(files, {0, 20, 0});
    ASSERT_TRUE(l.ready());
    CHugeRock* rock = l.actor<CHugeRock>(0);
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->m_fSpeed, 5.5f);
    step(rock, 100);
    ::testing::internal::CaptureStderr();
    for (int k = 0; k < 3; ++k)
    {
        velmora::testing::deliver(rock, MSG_TRIGGER);
        step(rock, 100);
        EXPECT_EQ(rock->m_State, CHugeRock::ROCK_STATE_REST);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Way point 0: stone block triggered without a path stays\n");
    EXPECT_EQ(rock->m_Pos, vector3df(0, 0, 0));

    CHugeRock* hidden = l.actor<CHugeRock>(1);
    ASSERT_NE(hidden, nullptr);
    step(hidden, 100);
    EXPECT_FALSE(hidden->m_bActive);
    SFX_PARTICLE* flash = l.bench.effects().getParticle(PARTICLE_HIT);
    ASSERT_NE(flash, nullptr);
    ASSERT_EQ(flash->timer, SFX_TIMER_IDLE);
    velmora::testing::deliver(hidden, MSG_APPEAR);
    step(hidden, 100);
    EXPECT_EQ(flash->timer, SFX_TIMER_START);
    EXPECT_TRUE(l.bench.effects().m_bigHit);
    step(hidden, 100);
    EXPECT_TRUE(hidden->m_bActive);
    EXPECT_EQ(hidden->m_State, CHugeRock::ROCK_STATE_REST);
    EXPECT_EQ(hidden->m_Kind, WP_PLATFORM);
}

} // namespace
