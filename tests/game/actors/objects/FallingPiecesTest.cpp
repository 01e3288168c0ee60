// The falling ground and the falling object with the kit's player: what
// starts the count, the drop and its landing, the hurt from above, the
// return; the object's hurt, trigger and clips.

#include "ActorFlags.h"
#include "CDynamicFallGround.h"
#include "CDynamicFallObject.h"
#include "ISceneNode.h"
#include "PlayerBench.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::PlayerBench;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::step;
using velmora::testing::waiting;

//! The kit's player at the origin on a level whose floor lies at z -3, with
//! the models of the falling ground (28) and the falling tree (37).
struct FallBench : PlayerBench
{
    FallBench() : PlayerBench(Files(), velmora::testing::atLevel(0), true)
    {
        if (boy)
            bench.level().m_pPlayer = boy;
    }

    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = velmora::testing::kitFiles(0);
        files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, -3));
        files.models.push_back(velmora::testing::modelOfType(28, {-1, -1, -0.2f}, {1, 1, 0}));
        files.models.push_back(
            velmora::testing::modelOfType(37, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2}, {"idle", "shake", "fall", "lie"}));
        return files;
    }

    template <class T, class... Args>
    T* make(int type, int kind, const vector3df& at, Args... args)
    {
        return velmora::testing::makeActor<T>(bench, type, kind, at, -1, args...);
    }
};

// Standing on it in his landing motion does not start the count; idle does.
// He jumps off after 100 ms and the piece still drops: in the frame its
// count passes 1400 ms, with sound 11. It lands half its radius above the
// floor and hides in the next frame.
TEST(FallGround, CountStartsWhenSettledAndRunsOnAfterHeLeaves)
{
    FallBench b;
    ASSERT_NE(b.boy, nullptr);
    CDynamicFallGround* g = b.make<CDynamicFallGround>(28, WP_FALL_GROUND, {0, 0, 0});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_Scale, vector3df(0.16f, 0.8f, 1.0f));
    _is_move = false;
    b.boy->m_Motion = MOTION_LANDING;
    for (int f = 0; f < 4; ++f)
        step(g, 100);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_WAIT);
    EXPECT_FALSE(g->m_bStoodOn);

    b.boy->m_Motion = MOTION_IDLE;
    step(g, 100);
    EXPECT_TRUE(g->m_bStoodOn);
    b.boy->m_Pos = vector3df(0, 0, 3);
    b.boy->UpdateBBox();
    for (int f = 0; f < 14; ++f)
        step(g, 100);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_WAIT);
    EXPECT_EQ(g->m_FallTimer, 1400);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 11), 0);
    step(g, 100);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_FALL);
    EXPECT_EQ(g->m_ActiveRange, 8);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 11), 1);

    int frames = 0;
    while (g->m_State == CDynamicFallGround::FALL_GROUND_STATE_FALL && frames++ < 100)
        step(g, 30);
    ASSERT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_LANDED);
    const float radius = 0.5f * std::max(g->m_BoxSize.X, g->m_BoxSize.Y);
    EXPECT_NEAR(g->m_Pos.Z, -3.0f + 0.5f * radius, 1e-4f);
    EXPECT_EQ(g->m_Pos.Y, 0.0f);
    step(g, 30);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_GONE);
    EXPECT_FALSE(g->m_bActive);
    EXPECT_FALSE(g->m_pNode->isVisible());
}

// Touched from below while it falls (his top face, 4), the piece hurts him
// once, with its position, and lands at once; a second touch does nothing.
// Gone, it comes back only once he is more than 15 units from its start.
TEST(FallGround, HurtsOnceFromAboveAndReturnsBeyondFifteen)
{
    FallBench b;
    ASSERT_NE(b.boy, nullptr);
    CDynamicFallGround* g = b.make<CDynamicFallGround>(28, WP_FALL_GROUND, {0, 0, 4});
    ASSERT_NE(g, nullptr);
    step(g, 30);
    g->m_State = CDynamicFallGround::FALL_GROUND_STATE_FALL;
    step(g, 30);
    velmora::testing::deliver(g, MSG_TOUCH, CUBE_FACE_TOP);
    velmora::testing::deliver(g, MSG_TOUCH, CUBE_FACE_TOP);
    step(g, 30);
    EXPECT_EQ(waiting(b.boy, MSG_HURT_PLAYER), 1);
    const MsgObject* hurt = velmora::testing::firstWaiting(b.boy, MSG_HURT_PLAYER);
    ASSERT_NE(hurt, nullptr);
    EXPECT_EQ(hurt->m_Extra.m_Vec, g->m_Pos);
    EXPECT_EQ(hurt->m_Extra.m_Int, 0);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_LANDED);
    step(g, 30);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_GONE);

    b.boy->m_Pos = g->m_SpawnPos + vector3df(0, 14.9f, 0);
    step(g, 30);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_GONE);
    EXPECT_EQ(g->m_Pos, g->m_SpawnPos);
    EXPECT_GE(SoundRecorder::count(SoundCall::Stop, 11), 1);
    b.boy->m_Pos = g->m_SpawnPos + vector3df(0, 15.1f, 0);
    step(g, 30);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_INIT);
    step(g, 30);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_WAIT);
    EXPECT_TRUE(g->m_bActive);
}

// Falling into a dead mesh the piece hides at once.
TEST(FallGround, ADeadMeshHidesItAtOnce)
{
    formats::LevelFiles files = FallBench::Files();
    files.level.collide(formats::ColKind::Dead, formats::shape::floor(-20, 20, 2));
    PlayerBench b(files, velmora::testing::atLevel(0), true);
    ASSERT_NE(b.boy, nullptr);
    b.bench.level().m_pPlayer = b.boy;
    CDynamicFallGround* g = velmora::testing::makeActor<CDynamicFallGround>(b.bench, 28, WP_FALL_GROUND, {0, 0, 3});
    ASSERT_NE(g, nullptr);
    step(g, 30);
    g->m_State = CDynamicFallGround::FALL_GROUND_STATE_FALL;
    int frames = 0;
    while (g->m_State == CDynamicFallGround::FALL_GROUND_STATE_FALL && frames++ < 100)
        step(g, 30);
    EXPECT_EQ(g->m_State, CDynamicFallGround::FALL_GROUND_STATE_GONE);
    EXPECT_FALSE(g->m_bActive);
}

// The object hurts on contact before any trigger; the trigger shakes it and
// it falls in the frame its count passes the delay (1000 ms), a second
// trigger 500 ms later changing nothing; "fall" then "lie".
TEST(FallObject, HurtsBeforeTheTriggerAndASecondTriggerDoesNotDelay)
{
    FallBench b;
    ASSERT_NE(b.boy, nullptr);
    CDynamicFallObject* o = b.make<CDynamicFallObject>(37, WP_FALL_OBJECT, {0, 0, 0}, 1000.0f);
    ASSERT_NE(o, nullptr);
    velmora::testing::showActor(b.bench.scene(), o);
    int frame = 0;
    std::vector<int> states;
    b.bench.onUpdate = [&](unsigned int dt) {
        if (frame == 2 || frame == 7)
            velmora::testing::deliver(o, MSG_TRIGGER);
        step(o, static_cast<long>(dt));
        states.push_back(o->m_State);
        ++frame;
    };
    b.bench.frames(2, 100);
    EXPECT_EQ(o->m_State, CDynamicFallObject::FALL_OBJECT_STATE_STAND);
    EXPECT_TRUE(o->m_bHarmful);
    EXPECT_EQ(waiting(b.boy, MSG_HURT_PLAYER), 1) << "one a frame from state 1 on";
    EXPECT_STREQ(o->GetCurAnimName(), "idle");
    b.bench.frames(1, 100);
    EXPECT_STREQ(o->GetCurAnimName(), "shake");
    b.bench.frames(10, 100);
    EXPECT_EQ(states[12], CDynamicFallObject::FALL_OBJECT_STATE_STAND);
    b.bench.frames(1, 100);
    EXPECT_EQ(states[13], CDynamicFallObject::FALL_OBJECT_STATE_FALL) << "1100 ms after the first trigger";
    EXPECT_STREQ(o->GetCurAnimName(), "fall");
    b.bench.frames(6, 100);
    EXPECT_EQ(o->m_State, CDynamicFallObject::FALL_OBJECT_STATE_LIE);
    EXPECT_STREQ(o->GetCurAnimName(), "lie");
    EXPECT_TRUE(o->m_bAnimLoop);
}

} // namespace
