// The spring: who is thrown and how high, sitting on its host, the free
// spring riding, falling and put back by a dead mesh, and a host that was
// never made.

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CDynamicBounce.h"
#include "CDynamicPlatform.h"
#include "CHugeRock.h"
#include "PlayerBench.h"
#include "SpecialFXManager.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::StandInLevel;
using velmora::testing::RecordingActor;
using velmora::testing::step;
using velmora::testing::waiting;

formats::ModelSpec SpringModel()
{
    return velmora::testing::modelOfType(4, {-0.3f, -0.3f, 0}, {0.3f, 0.3f, 0.4f}, {"idle", "hurt"});
}

// Kind 1 (a model, 3.0) and kind 2 (a sprite waiting for MSG_APPEAR, 10.0):
// a falling player who lands on the top is thrown with the kind's height
// and the comic word; a walking one is not. A touch without a face has the
// spring compare the boxes itself.
TEST(Spring, ThrowsAFallingPlayerWithTheHeightOfItsKind)
{
    struct Case
    {
        int kind;
        int type;
        float height;
    };
    for (const Case& c : {Case{1, 4, 3.0f}, Case{2, 4131, 10.0f}})
    {
        SCOPED_TRACE(c.kind);
        formats::LevelFiles files = velmora::testing::kitFiles(0);
        files.models.push_back(SpringModel());
        velmora::testing::PlayerBench b(files, velmora::testing::atLevel(0));
        ASSERT_NE(b.boy, nullptr);
        b.bench.level().m_pPlayer = b.boy;
        CDynamicBounce* s = velmora::testing::makeActor<CDynamicBounce>(b.bench, c.type, WP_BOUNCE, {0, 0, -0.4f},
                                                                        -1, c.kind);
        ASSERT_NE(s, nullptr);
        step(s, 30);
        EXPECT_EQ(s->m_State, c.kind == 1 ? CDynamicBounce::BOUNCE_STATE_READY : CDynamicBounce::BOUNCE_STATE_INIT);
        if (c.kind == 2)
        {
            velmora::testing::deliver(s, MSG_APPEAR);
            step(s, 30);
            step(s, 30);
        }
        ASSERT_EQ(s->m_State, CDynamicBounce::BOUNCE_STATE_READY);

        // Walking onto it: standing still vertically, not falling.
        b.boy->m_Speed.Z = 0.0f;
        b.boy->m_LastPos = b.boy->m_Pos;
        velmora::testing::deliver(s, MSG_TOUCH, CUBE_FACE_BOTTOM);
        step(s, 30);
        EXPECT_EQ(waiting(b.boy, MSG_SPRING), 0);
        EXPECT_EQ(s->m_State, CDynamicBounce::BOUNCE_STATE_READY);

        b.bench.effects().m_soundWordScale = -1.0f;
        b.boy->m_Speed.Z = -3.0f;
        velmora::testing::deliver(s, MSG_TOUCH, CUBE_FACE_BOTTOM);
        step(s, 30);
        ASSERT_EQ(waiting(b.boy, MSG_SPRING), 1);
        EXPECT_EQ(velmora::testing::firstWaiting(b.boy, MSG_SPRING)->m_Extra.m_Vec.X, c.height);
        EXPECT_EQ(s->m_State, CDynamicBounce::BOUNCE_STATE_THROW);
        EXPECT_EQ(b.bench.effects().m_soundWordScale, 0.0f);
        if (c.kind == 1)
        {
            EXPECT_STREQ(s->GetCurAnimName(), "hurt");
        }

        // No face: the boxes say "top" while he stands on it, nothing when
        // he is away.
        b.boy->m_InboxRead = b.boy->m_InboxWrite;
        velmora::testing::deliver(s, MSG_TOUCH, ~CUBE_FACE_NONE);
        step(s, 30);
        EXPECT_EQ(waiting(b.boy, MSG_SPRING), 1);
        b.boy->m_Pos = vector3df(0, 5, 0);
        b.boy->UpdateBBox();
        velmora::testing::deliver(s, MSG_TOUCH, ~CUBE_FACE_NONE);
        step(s, 30);
        EXPECT_EQ(waiting(b.boy, MSG_SPRING), 1);
    }
}

//! A platform (way point 0) and a stone block (2), each with a spring (1
//! and 3) linked to it and standing beside and above it.
formats::LevelFiles HostFiles()
{
    formats::LevelFiles files(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, -10));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLATFORM).withParams({0, 0, 0, 1, 0});
    e.waypoint(1, {0.5f, 0.25f, 3}).kindIs(WP_BOUNCE).withParams({1}).link(0);
    e.waypoint(2, {0, 10, 0}).kindIs(WP_HUGE_ROCK).withParams({0, 0, 0, 1, 103});
    e.waypoint(3, {0, 10.5f, 3}).kindIs(WP_BOUNCE).withParams({1}).link(2);
    files.models = {velmora::testing::modelOfType(9, {-1, -1, -0.25f}, {1, 1, 0.25f}),
                    velmora::testing::modelOfType(77, {-1, -1, -1}, {1, 1, 0.5f}), SpringModel()};
    return files;
}

// On a platform the spring sits half the platform's model-box height above
// it, on a stone block the full height, beside it by the way points'
// offset; and it follows the host.
TEST(Spring, SitsOnItsHostAndFollowsIt)
{
    StandInLevel l(HostFiles(), {0, 50, 0});
    ASSERT_TRUE(l.ready());
    CDynamicPlatform* platform = l.actor<CDynamicPlatform>(0);
    CHugeRock* rock = l.actor<CHugeRock>(2);
    CDynamicBounce* onPlatform = l.actor<CDynamicBounce>(1);
    CDynamicBounce* onRock = l.actor<CDynamicBounce>(3);
    ASSERT_TRUE(platform && rock && onPlatform && onRock);
    EXPECT_EQ(onPlatform->m_HostKind, WP_PLATFORM);
    EXPECT_EQ(onRock->m_HostKind, WP_HUGE_ROCK);
    step(onPlatform, 30);
    step(onRock, 30);
    EXPECT_EQ(onPlatform->m_pHost, platform);
    EXPECT_EQ(onRock->m_pHost, rock);
    const float platformHeight = platform->m_ModelBox.MaxEdge.Z - platform->m_ModelBox.MinEdge.Z;
    const float rockHeight = rock->m_ModelBox.MaxEdge.Z - rock->m_ModelBox.MinEdge.Z;
    ASSERT_GT(platformHeight, 0.4f);
    ASSERT_GT(rockHeight, 1.4f);
    EXPECT_EQ(onPlatform->m_Pos, platform->m_Pos + vector3df(0.5f, 0.25f, platformHeight * 0.5f));
    EXPECT_EQ(onRock->m_Pos, rock->m_Pos + vector3df(0, 0.5f, rockHeight));

    rock->m_Pos += vector3df(0, 1.5f, 0);
    step(onRock, 30);
    EXPECT_EQ(onRock->m_Pos, rock->m_Pos + vector3df(0, 0.5f, rockHeight));
}

//! Registered as a creator: makes nothing.
CDynamicObject* MakeNothing(const ActorRecipe&)
{
    return nullptr;
}

//! Registered as a creator: an actor of another class.
CDynamicObject* MakeStranger(const ActorRecipe& r)
{
    return new RecordingActor(r.typeId);
}

// A spring whose host way point made no actor, or an actor of another
// class, has no host: it stands at its own way point.
TEST(Spring, AHostThatWasNotMadeIsNone)
{
    for (ActorCreator creator : {&MakeNothing, &MakeStranger})
    {
        velmora::testing::CreatorSwap host(WP_PLATFORM, creator);
        StandInLevel l(HostFiles(), {0, 50, 0});
        ASSERT_TRUE(l.ready());
        CDynamicBounce* s = l.actor<CDynamicBounce>(1);
        ASSERT_NE(s, nullptr);
        for (int f = 0; f < 5; ++f)
            step(s, 30);
        EXPECT_EQ(s->m_pHost, nullptr);
        EXPECT_EQ(s->m_Pos, vector3df(0.5f, 0.25f, 3));
        EXPECT_EQ(s->m_State, CDynamicBounce::BOUNCE_STATE_READY);
    }
}

//! A stand-in platform: kind WP_PLATFORM, a box 2 x 2 x 1 about its
//! position.
RecordingActor* StandIn(StandInLevel& l, const vector3df& at)
{
    RecordingActor* p = velmora::testing::makeActor<RecordingActor>(l.bench, 20, WP_PLATFORM, at);
    p->m_ModelBox = irr::core::aabbox3df(-1, -1, -0.5f, 1, 1, 0.5f);
    p->m_BoxMode = 2;
    p->UpdateBBox();
    return p;
}

// A free spring (flag 0x1) rides a moving platform it overlaps and does not
// fall; without one it falls at 10 units/s through the level's floor until
// a dead mesh puts it back at its start. Falling onto an active platform it
// stops on its top and rides it.
TEST(Spring, AFreeSpringRidesFallsAndIsPutBack)
{
    formats::LevelFiles files(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, 0));
    files.level.collide(formats::ColKind::Dead, formats::shape::floor(-20, 20, -5));
    // The flags are read by the path set-up, which a way point with a link
    // gets: a path point gives the facing.
    files.level.entry.waypoint(0, {0, 0, 2}).kindIs(WP_BOUNCE).withParams({1}).flagsAre(1).link(1);
    files.level.entry.waypoint(1, {0, 1, 2}).kindIs(WP_PATH_POINT);
    files.models = {SpringModel()};
    StandInLevel l(files, {0, 50, 0});
    ASSERT_TRUE(l.ready());
    CDynamicBounce* s = l.actor<CDynamicBounce>(0);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->m_bFree);
    RecordingActor* platform = StandIn(l, {0, 0, 1.5f});
    step(s, 30);
    for (int f = 0; f < 10; ++f)
    {
        platform->m_LastPos = platform->m_Pos;
        platform->m_Pos += vector3df(0, 0.1f, 0);
        platform->UpdateBBox();
        step(s, 30);
    }
    EXPECT_NEAR(s->m_Pos.Y, 1.0f, 1e-5f);
    EXPECT_EQ(s->m_Pos.Z, 2.0f);

    platform->m_Pos = platform->m_LastPos = vector3df(0, 50, 1.5f);
    platform->UpdateBBox();
    float lowest = s->m_Pos.Z;
    int frames = 0;
    while (s->m_State == CDynamicBounce::BOUNCE_STATE_READY && frames++ < 100)
    {
        step(s, 30);
        lowest = std::min(lowest, s->m_Pos.Z);
    }
    EXPECT_LT(lowest, -4.0f) << "the floor at 0 does not hold it";
    EXPECT_EQ(s->m_State, CDynamicBounce::BOUNCE_STATE_INIT);
    EXPECT_EQ(s->m_Pos, vector3df(0, 0, 2));
    EXPECT_EQ(frames, 24) << "0.3 a frame from 2 past the dead mesh at -5";

    // Onto an active platform below: on its top, then carried.
    RecordingActor* below = StandIn(l, {0, 0.2f, -1});
    l.level().m_ActiveList.push_back(below);
    for (int f = 0; f < 20; ++f)
        step(s, 30);
    EXPECT_NEAR(s->m_Pos.Z, -1.0f + 0.5f, 1e-5f);
    EXPECT_EQ(s->m_State, CDynamicBounce::BOUNCE_STATE_READY);
}

} // namespace
