// The moving platform: the factory's classes for the riding kinds, the typed
// look-up, its three path kinds, the waiting start, the fat player's fall,
// the star trails and one MSG_CARRY a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CDynamicFlexPlatform.h"
#include "CDynamicPlatform.h"
#include "CDynamicSeagull.h"
#include "CDynamicUFO.h"
#include "CDynamicWheelPlatform.h"
#include "IParticleEmitter.h"
#include "IParticleSystemSceneNode.h"
#include "ObjectActors.h"
#include "RideFixture.h"
#include "SpecialFXManager.h"

namespace
{

using irr::core::vector3df;
using ride::ExpectNear;
using ride::World;
namespace formats = velmora::formats;

// Milliseconds per frame throughout these tests. At 1 unit a second a platform covers 0.1 units in
// one frame. The frame counts and positions expected below are worked out for this step, so a
// change here means working them out anew.
const unsigned k_dt = 100;

//! Platform parameters: moving, move kind, speed in hundredths, enabled, size class.
std::vector<int16_t> PlatformParams(int moving, int kind, int size = 0)
{
    // Braces refuse to narrow an int variable, hence the casts. Tests below overwrite single
    // entries by index (0 moving, 2 speed, 3 enabled), so the order must stay as it is. The 100
    // stands for 1 unit a second.
    return {static_cast<int16_t>(moving), static_cast<int16_t>(kind), 100, 1, static_cast<int16_t>(size)};
}

// Counts matches by searching again one character after the last hit, so overlapping ones count
// too: "aa" is found twice in "aaa". Text without the part gives 0.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// ---- The factory and the look-up ----------------------------------------------------

TEST(RidingPlatform, EveryRidingKindLoadsWithItsClass)
{
    // One level holds all five riding kinds. Several of them link to the same two path points, 3
    // and 4, which is allowed: a path point belongs to no single rider.
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    e.waypoint(2, {4, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(1, 0)).link(3);
    e.waypoint(3, {4, 0, 2}).kindIs(WP_PATH_POINT).link(4);
    e.waypoint(4, {4, 5, 2}).kindIs(WP_PATH_POINT);
    e.waypoint(5, {8, 0, 2}).kindIs(WP_FLEX_PLATFORM).withParams({3, 0, 0, 1, 0, 0}).link(4);
    e.waypoint(6, {12, 0, 2}).kindIs(WP_WHEEL_PLATFORM).link(7);
    e.waypoint(7, {12, 0, 3}).kindIs(WP_PATH_POINT).link(8);
    e.waypoint(8, {12, 8, 3}).kindIs(WP_PATH_POINT);
    e.waypoint(9, {16, 0, 2}).kindIs(WP_SEAGULL).withParams({1}).link(3);
    e.waypoint(10, {20, 0, 4}).kindIs(WP_UFO).withParams({1, 0}).link(4);
    velmora::testing::LevelContext bench(files, velmora::testing::atLevel(1));
    ASSERT_TRUE(bench.ok());
    ::testing::internal::CaptureStderr();
    // Standard error is captured around the load alone, so that a complaint about any way point of
    // this level fails the test and its text is shown.
    ASSERT_TRUE(bench.loadLevel());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Way point"), std::string::npos) << err;

    struct Want
    {
        int kind;
        int count;
        const char* what;
    };
    // One way point can make several actors: the flexing row, whose first parameter is 3, makes
    // three and the wheel four. The count is therefore taken over the actors by kind, not over the
    // way points.
    const Want wants[] = {{WP_PLATFORM, 1, "platform"},
                          {WP_FLEX_PLATFORM, 3, "flexing row"},
                          {WP_WHEEL_PLATFORM, 4, "wheel"},
                          {WP_SEAGULL, 1, "seagull"},
                          {WP_UFO, 1, "UFO"}};
    CLevel& level = bench.level();
    for (const Want& w : wants)
    {
        int n = 0;
        // The comparison yields 0 or 1, so n ends as the number of actors of the wanted kind.
        for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
            n += level.m_Actors[i]->m_Kind == w.kind;
        EXPECT_EQ(n, w.count) << w.what;
    }
    // Each kind made its class.
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
    {
        CDynamicObject* a = level.m_Actors[i];
        switch (a->m_Kind)
        {
        case WP_PLATFORM: EXPECT_EQ(a->m_TypeId, 9); EXPECT_NE(dynamic_cast<CDynamicPlatform*>(a), nullptr); break;
        case WP_FLEX_PLATFORM: EXPECT_NE(dynamic_cast<CDynamicFlexPlatform*>(a), nullptr); break;
        case WP_WHEEL_PLATFORM: EXPECT_NE(dynamic_cast<CDynamicWheelPlatform*>(a), nullptr); break;
        case WP_SEAGULL: EXPECT_NE(dynamic_cast<CDynamicSeagull*>(a), nullptr); break;
        case WP_UFO:
            EXPECT_EQ(a->m_TypeId, 89);
            // An ASSERT and not an EXPECT, because the next line reads through the same cast and
            // would dereference null if the class were wrong.
            ASSERT_NE(dynamic_cast<CDynamicUFO*>(a), nullptr);
            EXPECT_EQ(dynamic_cast<CDynamicUFO*>(a)->m_UfoForm, 1);
            break;
        default: break;
        }
    }
}

TEST(RidingPlatform, CreatorsGiveNullForTooFewArgumentsAndATestCreatorStaysFirst)
{
    // The classes register theirs only where no creator is: a test's stays.
    velmora::testing::CreatorSwap noSeagull(WP_SEAGULL, [](const ActorRecipe&) -> CDynamicObject* { return nullptr; });
    RegisterObjectActors();
    struct Case
    {
        int kind;
        size_t needs;
    };
    // The second number is the smallest argument count with which the creator makes an actor. The
    // seagull is left out, as its creator is swapped for this test.
    for (const Case& c : {Case{WP_PLATFORM, 4}, Case{WP_FLEX_PLATFORM, 7}, Case{WP_WHEEL_PLATFORM, 1},
                          Case{WP_UFO, 2}})
    {
        ActorCreator make = FindActorCreator(c.kind);
        ASSERT_NE(make, nullptr) << c.kind;
        ActorRecipe r;
        r.kind = c.kind;
        r.typeId = 9;
        // Tries each count below the minimum. For the platform that is 0, 1, 2 and 3 arguments,
        // all answered with null, before exactly 4 make an actor.
        for (size_t n = 0; n < c.needs; ++n)
        {
            r.args.assign(n, 1.0f);
            EXPECT_EQ(make(r), nullptr) << "kind " << c.kind << ", " << n << " arguments";
        }
        r.args.assign(c.needs, 1.0f);
        CDynamicObject* made = make(r);
        EXPECT_NE(made, nullptr) << c.kind;
        // The actor was made outside any level, so the test has to delete it. Deleting null does
        // nothing, so a failed expectation above does no harm here.
        delete made;
    }
    ActorRecipe seagull;
    seagull.kind = WP_SEAGULL;
    seagull.args = {1.0f};
    EXPECT_EQ(FindActorCreator(WP_SEAGULL)(seagull), nullptr);
}

TEST(RidingPlatform, TypedLookUpGivesNullForAnotherClassOrNoActor)
{
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {4, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(1, 0));
    e.waypoint(2, {8, 0, 4}).kindIs(WP_UFO).withParams({0, 0});
    World w(files);
    ASSERT_NE(w.boy, nullptr);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    CDynamicUFO* u = w.add<CDynamicUFO>(2);
    ASSERT_TRUE(p && u);
    CLevel& level = w.level();
    EXPECT_EQ(level.FindObjAs<CDynamicPlatform>(static_cast<int>(p->m_ActorUid)), p);
    EXPECT_EQ(level.FindObjAs<CDynamicUFO>(static_cast<int>(u->m_ActorUid)), u);
    // Here the uid does belong to an actor, but to one of another class. The look-up has to answer
    // null and not a wrongly typed pointer; the next line does the same with the player.
    EXPECT_EQ(level.FindObjAs<CDynamicUFO>(static_cast<int>(p->m_ActorUid)), nullptr);
    EXPECT_EQ(level.FindObjAs<CDynamicPlatform>(static_cast<int>(w.boy->m_ActorUid)), nullptr);
    // Uids that no actor of this level has, a negative one among them. These must give null as
    // well, without an out-of-range access.
    for (int uid : {-1, 1000, level.m_Uid, 999})
        EXPECT_EQ(level.FindObjAs<CDynamicPlatform>(uid), nullptr) << uid;
}

// ---- Paths ----------------------------------------------------------------------------

//! A platform (way point 1) of move kind `kind` on the chain (0,0,2),
//! (0,4,2), (4,4,2), closed back to the first or not; the player far away.
formats::LevelFiles PathFiles(int kind, bool closed)
{
    // The chain has two sides of 4 units, 40 steps each at 1 unit a second. Closing it adds a
    // diagonal from (4, 4) back to (0, 0). The player stands at (40, 40), so he neither rides the
    // platform nor starts it unless a test moves him.
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {40, 40, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {0, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(1, kind)).link(2);
    e.waypoint(2, {0, 0, 2}).kindIs(WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 4, 2}).kindIs(WP_PATH_POINT).link(4);
    auto& last = e.waypoint(4, {4, 4, 2}).kindIs(WP_PATH_POINT);
    if (closed)
        last.link(2);
    return files;
}

TEST(RidingPlatform, ClosedChainLoopsDeadEndGoesBackAndOnceStopsOnItsEnd)
{
    struct Case
    {
        const char* what;
        int kind;
        bool closed;
        //! Where it is 10.1 s on at 1 u/s: 100 steps of 0.1, of which each of
        //! the two segments behind it takes 42 (its 40, the frame at its end
        //! and the frame at the next start), so 1.5 past the far corner.
        vector3df at10;
    };
    // From the far corner the closed chain runs down the diagonal, so 1.5 units make 1.5 / sqrt(2)
    // = 1.0607 on each axis. The dead end turns round and walks back along y = 4, to x = 4 - 1.5 =
    // 2.5. The platform that travels once is still at the corner.
    const Case cases[] = {
        {"closed loop", PLATFORM_MOVE_PATH, true, vector3df(4 - 1.0607f, 4 - 1.0607f, 2)},
        {"dead end", PLATFORM_MOVE_PATH, false, vector3df(2.5f, 4, 2)},
        {"once", PLATFORM_MOVE_ONCE, false, vector3df(4, 4, 2)},
    };
    for (const Case& c : cases)
    {
        World w(PathFiles(c.kind, c.closed));
        ASSERT_NE(w.boy, nullptr);
        CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
        ASSERT_NE(p, nullptr) << c.what;
        // The first frame does not move the platform, so 101 frames give 100 steps. The tolerance
        // of 0.05 is half a step: being one frame early or late fails for the two that are still
        // moving.
        w.bench.frames(101, k_dt);
        ExpectNear(p->m_Pos, c.at10, 0.05f, c.what);
    }

    World w(PathFiles(PLATFORM_MOVE_ONCE, false));
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    // Well past the 84 frames that the two sides take, so the platform has settled: state 3 is the
    // stop at the end of a path travelled once.
    w.bench.frames(150, k_dt);
    EXPECT_EQ(p->m_State, 3);
    ExpectNear(p->m_Pos, vector3df(4, 4, 2), 1e-6f, "once end");
    // Still carrying, without moving.
    w.standOn(p);
    // Reading the messages also empties the record. Without this call, messages from earlier
    // frames could be counted with those of the next one.
    w.sent();
    w.bench.frame(k_dt);
    const std::vector<MsgObject> carry = w.sent(MSG_CARRY);
    // Has to stop the test when it fails, as the next line reads the first element. A resting
    // platform still sends its rider a carry, with a zero vector.
    ASSERT_EQ(carry.size(), 1u);
    ExpectNear(carry[0].m_Extra.m_Vec, vector3df(0, 0, 0), 0.0f, "carry");
    ExpectNear(p->m_Pos, vector3df(4, 4, 2), 1e-6f, "once end after");
}

// A once-travelled chain whose last way point repeats the one before: the
// last segment has no length, and the platform stops on its end all the same.
TEST(RidingPlatform, OnceChainEndingInARepeatedPointStopsOnIt)
{
    // The first segment is 3 units long and the second has length zero. Getting a direction or a
    // travelled fraction from the second would mean dividing by zero, which is what this chain
    // provokes.
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {40, 40, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {0, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(1, PLATFORM_MOVE_ONCE)).link(2);
    e.waypoint(2, {0, 0, 2}).kindIs(WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 3, 2}).kindIs(WP_PATH_POINT).link(4);
    e.waypoint(4, {0, 3, 2}).kindIs(WP_PATH_POINT);
    World w(files);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    // 3 units at 1 u/s: there after about 32 frames of 0.1 s.
    w.bench.frames(40, k_dt);
    EXPECT_EQ(p->m_State, 3);
    ExpectNear(p->m_Pos, vector3df(0, 3, 2), 1e-6f, "at the end");
    int moved = 0;
    for (int f = 0; f < 20; ++f)
    {
        w.bench.frame(k_dt);
        // The conditional binds looser than the ||, so a frame adds 1 if either the state or the
        // position differs. The sum is checked once, after 20 more frames at rest.
        moved += p->m_State != 3 || p->m_Pos != vector3df(0, 3, 2) ? 1 : 0;
    }
    EXPECT_EQ(moved, 0);
}

TEST(RidingPlatform, CircleTurnsAboutItsCentreAndWithoutOneStaysStill)
{
    // A circle is described by two way points: the linked one is the centre, and the direction
    // from it to its own link is the axis. Here (0, 0, 3) - (0, 0, 2) gives (0, 0, 1).
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {40, 40, 0}).kindIs(WP_PLAYER);
    // Centre (0, 0, 2), axis up; the platform 2 units away.
    e.waypoint(1, {2, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(1, PLATFORM_MOVE_CIRCLE)).link(2);
    e.waypoint(2, {0, 0, 2}).kindIs(WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 0, 3}).kindIs(WP_PATH_POINT);
    // Its centre's way point has no link: no centre, no axis.
    e.waypoint(4, {6, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(1, PLATFORM_MOVE_CIRCLE)).link(5);
    e.waypoint(5, {9, 0, 2}).kindIs(WP_PATH_POINT);
    World w(files);
    CDynamicPlatform* turning = w.add<CDynamicPlatform>(1);
    CDynamicPlatform* lone = w.add<CDynamicPlatform>(4);
    ASSERT_TRUE(turning && lone);
    ExpectNear(turning->m_CircleCenter, vector3df(0, 0, 2), 0.0f);
    ExpectNear(turning->m_CircleAxis, vector3df(0, 0, 1), 0.0f);
    // The turning speed is the path speed divided by the radius: 1 unit a second at 2 units gives
    // 0.5 rad a second, or 0.05 rad a frame.
    EXPECT_FLOAT_EQ(turning->m_CircleSpeed, 0.5f);
    // The link still serves for the facing although it gives no centre: from x = 6 to x = 9 the
    // direction is (1, 0, 0).
    ExpectNear(lone->m_FaceDir, vector3df(1, 0, 0), 1e-6f, "facing its link");
    // Its dotted line would run from the origin: none.
    EXPECT_NE(turning->m_pCircleLine, nullptr);
    EXPECT_EQ(lone->m_pCircleLine, nullptr);
    w.bench.frames(11, k_dt); // ten steps of 0.05 rad
    // After 0.5 rad clockwise the offset is about (1.755, -0.959). Its length must still be the
    // radius, and Y is negated below so that the clockwise angle comes out positive.
    const vector3df off = turning->m_Pos - vector3df(0, 0, 2);
    EXPECT_NEAR(off.getLength(), 2.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(-off.Y, off.X), 0.5f, 1e-4f); // clockwise seen from above
    ExpectNear(lone->m_Pos, vector3df(6, 0, 2), 0.0f, "no orbit of the origin");
}

// ---- The waiting start ---------------------------------------------------------------

TEST(RidingPlatform, WaitingPlatformStartsWhenThePlayerRestsOnIt)
{
    World w(PathFiles(PLATFORM_MOVE_PATH, false));
    ASSERT_NE(w.boy, nullptr);
    // Clears the moving parameter, so the platform begins in state 1, waiting. This has to happen
    // before add, which builds the actor from the way point.
    w.bench.resource().m_pWaypoints[1].params[0] = 0;
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    w.bench.frame(k_dt);
    ASSERT_EQ(p->m_State, 1);
    const vector3df start = p->m_Pos;

    // A landing frame, still falling.
    w.standOn(p);
    // Contact alone is not enough. While the player still has a downward speed the platform
    // neither starts nor carries him.
    w.boy->m_Speed = vector3df(0, 0, -3);
    w.sent();
    w.bench.frame(k_dt);
    EXPECT_EQ(p->m_State, 1);
    EXPECT_TRUE(w.sent(MSG_CARRY).empty());
    ExpectNear(p->m_Pos, start, 0.0f);

    w.boy->m_Speed = vector3df(0, 0, 0);
    // The platform has not moved, so the player is still in place on it. With his speed at zero
    // this one frame both starts the platform and sends the first carry.
    w.bench.frame(k_dt);
    EXPECT_EQ(p->m_State, 2);
    EXPECT_TRUE(p->m_bMoving);
    EXPECT_EQ(w.sent(MSG_CARRY).size(), 1u);
}

TEST(RidingPlatform, CameraPathPointInsideTheMarkersRadiusStartsIt)
{
    formats::LevelFiles files = PathFiles(PLATFORM_MOVE_PATH, false);
    auto& e = files.level.entry;
    // Link 1 sets the facing, the marker among the later links the trigger.
    e.waypoints[1].link(3).link(5);
    e.waypoint(5, {10, 0, 0}).kindIs(WP_MARKER).area(1, {3, 0, 0});
    World w(files);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_bHasTrigger);
    EXPECT_FLOAT_EQ(p->m_TriggerRadius, 3.0f);
    CCameraControl& cam = w.level().m_Camera;
    cam.m_nMode = CAM_PATH;
    // Only the horizontal distance to the marker counts. Here it is 3.5, outside the radius of 3.
    // At 2.5 the platform starts, although with the height of 7 the distance in space would be
    // about 7.4.
    cam.m_vPathPos = vector3df(10, 3.5f, 7);
    w.bench.frames(3, k_dt);
    EXPECT_EQ(p->m_State, 1);
    cam.m_vPathPos = vector3df(10, 2.5f, 7);
    w.bench.frame(k_dt);
    EXPECT_EQ(p->m_State, 2);
}

// ---- The fat player's fall --------------------------------------------------------------

//! The platform of PathFiles at 0.1 u/s after its first frame; null
//! without it or the player.
CDynamicPlatform* AddSlowPlatform(World& w)
{
    if (!w.boy)
        return nullptr;
    // Speed 10 is 0.1 units a second, so the platform hardly shifts while a test counts standing
    // time. It must be set before add. The frame run afterwards brings the platform into state 2
    // with no standing time counted yet.
    w.bench.resource().m_pWaypoints[1].params[2] = 10;
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    if (p)
        w.bench.frame(k_dt);
    return p;
}

TEST(RidingPlatform, StoodOnOnceItFallsWhenThePlayerIsFatAndHidesOnLanding)
{
    World w(PathFiles(PLATFORM_MOVE_PATH, false));
    CDynamicPlatform* p = AddSlowPlatform(w);
    ASSERT_NE(p, nullptr);
    // The hook runs ahead of each frame and puts the player back on the platform. Six frames of
    // 100 ms count 600 ms, past the 500 ms limit, but a player who is not fat does not make it
    // fall.
    w.before = [&] { w.standOn(p); };
    w.bench.frames(6, k_dt);
    EXPECT_EQ(p->m_StandTime, 600);
    EXPECT_EQ(p->m_State, 2);

    // The hook has to go first, or it would put the player back on the platform in the next frame.
    w.before = nullptr;
    w.place(vector3df(30, 30, 0));
    w.bench.frames(20, k_dt);
    EXPECT_EQ(p->m_State, 2);
    // The standing time is kept after the player leaves. He is far away when he turns fat, and the
    // platform falls in the very next frame.
    w.boy->m_SubType = CBoy::SUB_TYPE_FAT;
    w.bench.frame(k_dt);
    EXPECT_EQ(p->m_State, 4);

    // 1.8 u/s from z 2: the floor at z 0 is met in the 12th frame.
    int frames = 0;
    // At 0.18 units a frame the platform is at 0.02 after 11 frames and meets the floor in the
    // 12th. The limit of 30 ends the loop if it does not land.
    while (p->m_State == 4 && frames < 30)
    {
        EXPECT_TRUE(p->m_pNode->isVisible());
        w.bench.frame(k_dt);
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(p->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(p->m_pNode->isVisible());
    // Half the cylinder radius (half the box's width) above the floor.
    EXPECT_NEAR(p->m_BoxSize.X, 2.16f, 1e-5f);
    // The width of 2.16 gives a radius of 1.08, and half of that is 0.54.
    EXPECT_NEAR(p->m_Pos.Z, 0.54f, 1e-5f);
}

// A fat player standing on it from the start: 500 ms counted still moves
// it, the frame that passes 500 drops it.
TEST(RidingPlatform, FatPlayerSinksItInTheFramePast500Ms)
{
    World w(PathFiles(PLATFORM_MOVE_PATH, false));
    CDynamicPlatform* p = AddSlowPlatform(w);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_State, 2);
    w.boy->m_SubType = CBoy::SUB_TYPE_FAT;
    w.before = [&] { w.standOn(p); };
    w.bench.frames(5, k_dt);
    // The limit itself does not count as passed: at exactly 500 the platform keeps moving, and the
    // sixth frame, at 600, drops it.
    EXPECT_EQ(p->m_StandTime, 500);
    EXPECT_EQ(p->m_State, 2);
    w.bench.frame(k_dt);
    EXPECT_EQ(p->m_State, 4);
    EXPECT_FALSE(p->m_bStoodOn);
}

// ---- Star trails -------------------------------------------------------------------------

TEST(RidingPlatform, SixPlatformsOfAGroupTakeTheTrailsAndTheSeventhNone)
{
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    // Seven platforms of size class 1 compete for the six slots of one group. They do not move, so
    // their positions stay fixed for the comparison with the trail nodes.
    for (int i = 1; i <= 7; ++i)
        e.waypoint(static_cast<int16_t>(i), {static_cast<float>(i), 0, 2}).kindIs(WP_PLATFORM)
            .withParams(PlatformParams(0, 0, 1));
    World w(files);
    ASSERT_NE(w.boy, nullptr);
    std::vector<CDynamicPlatform*> ps;
    for (int i = 1; i <= 7; ++i)
        ps.push_back(w.add<CDynamicPlatform>(i));
    w.bench.frames(2, k_dt);
    SpecialFXManager& fx = w.bench.effects();
    for (int i = 0; i < 6; ++i)
    {
        // Slots are handed out in the order in which the platforms were added. A trail hangs 0.3
        // units below its platform.
        ASSERT_EQ(ps[i]->m_ParticleSlot, i);
        EXPECT_TRUE(fx.m_platformSlotUsed[i]);
        irr::scene::IParticleSystemSceneNode* node = fx.getParticle(PARTICLE_PLATFORM + i)->node;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getEmitter()->getMinParticlesPerSecond(), 20u);
        EXPECT_EQ(node->getEmitter()->getMaxParticlesPerSecond(), 20u);
        EXPECT_TRUE(node->isVisible());
        ExpectNear(node->getPosition(), ps[i]->m_Pos + vector3df(0, 0, -0.3f), 1e-6f);
    }
    EXPECT_EQ(ps[6]->m_ParticleSlot, -1);
    // Slots 6 to 23 belong to the other groups. They stay free, so the seventh platform goes
    // without a trail and does not borrow one.
    for (int i = 6; i < 24; ++i)
        EXPECT_FALSE(fx.m_platformSlotUsed[i]) << i;

    // The player leaves: the slots come back.
    w.place(vector3df(0, 30, 0));
    // A single frame with the player 30 units away is enough to give the slot back. The emitter's
    // rate drops to 0 and its node is hidden, so no stars stay behind.
    w.bench.frame(k_dt);
    EXPECT_EQ(ps[0]->m_ParticleSlot, -1);
    EXPECT_FALSE(fx.m_platformSlotUsed[0]);
    EXPECT_EQ(fx.getParticle(PARTICLE_PLATFORM)->node->getEmitter()->getMaxParticlesPerSecond(), 0u);
    EXPECT_FALSE(fx.getParticle(PARTICLE_PLATFORM)->node->isVisible());
}

// Each size class takes the first slot of its group (size class mod 4: 1 ->
// 0-5, 0 -> 6-11, 2 -> 12-17, 3 -> 18-23) at its group's rate.
TEST(RidingPlatform, EachSizeClassTakesItsGroupsSlotAndRate)
{
    struct Case
    {
        int size;
        int slot;
        unsigned rate;
    };
    // Classes 4 to 7 repeat the results of 0 to 3. Class 5, for example, leaves remainder 1 and so
    // takes slot 0 at rate 20, just as class 1 does.
    const Case cases[] = {{0, 6, 30}, {1, 0, 20}, {2, 12, 50}, {3, 18, 80},
                          {4, 6, 30}, {5, 0, 20}, {6, 12, 50}, {7, 18, 80}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        formats::LevelFiles files = ride::Files();
        auto& e = files.level.entry;
        e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
        e.waypoint(1, {1, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(0, 0, c.size));
        // A new world for each case, so that all slots are free at the start and the platform gets
        // the first one of its group.
        World w(files);
        ASSERT_NE(w.boy, nullptr);
        CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
        ASSERT_NE(p, nullptr);
        w.bench.frame(k_dt);
        SpecialFXManager& fx = w.bench.effects();
        ASSERT_EQ(p->m_ParticleSlot, c.slot);
        // Compares each of the 24 flags with whether it is the expected slot, so a second slot
        // taken by mistake fails too.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(fx.m_platformSlotUsed[i], i == c.slot) << i;
        irr::scene::IParticleSystemSceneNode* node = fx.getParticle(PARTICLE_PLATFORM + c.slot)->node;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getEmitter()->getMinParticlesPerSecond(), c.rate);
        EXPECT_EQ(node->getEmitter()->getMaxParticlesPerSecond(), c.rate);
        EXPECT_TRUE(node->isVisible());
    }
}

// A platform that starts disabled, restarted while it holds a trail slot,
// gives the slot back: nothing stays lit where the hidden platform was.
TEST(RidingPlatform, RestartReleasesTheTrailOfAPlatformThatStartsDisabled)
{
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    std::vector<int16_t> params = PlatformParams(0, 0, 1);
    // Entry 3 is the enabled flag. A disabled platform takes no slot until MSG_APPEAR enables it.
    params[3] = 0;
    e.waypoint(1, {1, 0, 2}).kindIs(WP_PLATFORM).withParams(params);
    World w(files);
    ASSERT_NE(w.boy, nullptr);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    w.bench.frame(k_dt);
    EXPECT_EQ(p->m_ParticleSlot, -1);
    MsgObject appear = {};
    appear.m_MsgId = MSG_APPEAR;
    p->ReciveMsg(&appear);
    w.bench.frames(2, k_dt);
    ASSERT_EQ(p->m_ParticleSlot, 0);
    SpecialFXManager& fx = w.bench.effects();
    // The node is fetched while the slot is held, as the platform's own slot number is -1 after
    // the restart. The checks at the end look at this same node.
    irr::scene::IParticleSystemSceneNode* node = fx.getParticle(PARTICLE_PLATFORM)->node;
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->isVisible());

    // ReInit returns the platform to its way point's settings, which here means disabled and
    // hidden. The slot has to be released along with that.
    p->ReInit();
    w.bench.frames(3, k_dt);
    EXPECT_FALSE(p->m_bEnable);
    EXPECT_FALSE(p->m_pNode->isVisible());
    EXPECT_EQ(p->m_ParticleSlot, -1);
    EXPECT_FALSE(fx.m_platformSlotUsed[0]);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getEmitter()->getMaxParticlesPerSecond(), 0u);
}

TEST(RidingPlatform, SizeClassOutsideTheTableHasNoTrailAndOneLine)
{
    formats::LevelFiles files = ride::Files();
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
    // In C++ the remainder keeps the sign of the dividend, so -3 % 4 is -3 and names no group. A
    // negative class has to be turned away before it serves as an index.
    e.waypoint(1, {1, 0, 2}).kindIs(WP_PLATFORM).withParams(PlatformParams(0, 0, -3));
    World w(files);
    ASSERT_NE(w.boy, nullptr);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    ::testing::internal::CaptureStderr();
    w.bench.frames(5, k_dt);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(p->m_ParticleSlot, -1);
    for (bool used : w.bench.effects().m_platformSlotUsed)
        EXPECT_FALSE(used);
    // Five frames ran, but the message may appear only once: it must not be repeated each frame.
    EXPECT_EQ(Count(err, "Way point 1: platform size class -3 has no star trail\n"), 1u) << err;
}

// ---- One MSG_CARRY a frame -------------------------------------------------------------------

TEST(RidingPlatform, TouchAndStateMachineInOneFrameCarryOnce)
{
    World w(PathFiles(PLATFORM_MOVE_PATH, false));
    ASSERT_NE(w.boy, nullptr);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(1);
    ASSERT_NE(p, nullptr);
    w.bench.frames(3, k_dt);
    // Gives the platform two reasons to carry in the same frame: the player stands on it, and a
    // touch message from him arrives before the frame runs.
    w.standOn(p);
    w.sent();
    MsgObject touch = {};
    touch.m_MsgId = MSG_TOUCH;
    touch.m_SenderUid = w.boy->m_ActorUid;
    touch.m_ReceiverUid = p->m_ActorUid;
    touch.m_bHasExtra = true;
    touch.m_Extra.m_Int = -5;
    p->ReciveMsg(&touch);
    const vector3df before = p->m_Pos;
    w.bench.frame(k_dt);
    const std::vector<MsgObject> carry = w.sent(MSG_CARRY);
    ASSERT_EQ(carry.size(), 1u);
    EXPECT_EQ(carry[0].m_SenderUid, p->m_ActorUid);
    // The carry must equal the platform's own movement in that frame, about 0.1 units along y on
    // the first side of the path. The check of Y below makes sure that two zero vectors do not
    // pass as a match.
    ExpectNear(carry[0].m_Extra.m_Vec, p->m_Pos - before, 1e-6f);
    EXPECT_GT(carry[0].m_Extra.m_Vec.Y, 0.05f);
    EXPECT_EQ(carry[0].m_Extra.GetIntFloat(), 0.1f);

    // A touch alone, off the platform, still carries once.
    w.place(vector3df(30, 30, 0));
    p->ReciveMsg(&touch);
    w.bench.frame(k_dt);
    EXPECT_EQ(w.sent(MSG_CARRY).size(), 1u);
}

} // namespace
