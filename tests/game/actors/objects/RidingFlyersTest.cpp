// The platforms built on the moving platform and the UFO: the flexing row,
// the wheel, the seagull and the saucer's beam; and a whole level ridden
// through the level's frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CDynamicFlexPlatform.h"
#include "CDynamicSeagull.h"
#include "CDynamicUFO.h"
#include "CDynamicWheelPlatform.h"
#include "RideFixture.h"
#include "SoundRecorder.h"

namespace
{

using irr::core::vector3df;
using ride::ExpectNear;
using ride::World;
using velmora::testing::SoundRecorder;
namespace formats = velmora::formats;

const unsigned k_dt = 100;

// ---- Flexing row -------------------------------------------------------------------------

//! A row of three at (0, 0, 2) facing +y (way point 1), mode `mode`, the
//! other parameters at their defaults; the player near the middle one.
struct FlexRow
{
    explicit FlexRow(int mode) : w(files(mode))
    {
        for (int k = -1; k <= 1; ++k)
            row[k + 1] = w.add<CDynamicFlexPlatform>(1, k, vector3df(0, 0.5f * k, 0) / 1.2f);
        SoundRecorder::clear();
    }
    static formats::LevelFiles files(int mode)
    {
        formats::LevelFiles f = ride::Files();
        auto& e = f.level.entry;
        e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
        e.waypoint(1, {0, 0, 2}).kindIs(WP_FLEX_PLATFORM).withParams({3, static_cast<int16_t>(mode), 0, 1, 0, 0})
            .link(2);
        e.waypoint(2, {0, 10, 2}).kindIs(WP_PATH_POINT);
        return f;
    }
    //! Frames until the middle platform's state is `state`; their count.
    int until(int state)
    {
        int n = 0;
        while (row[1]->m_State != state && n < 100)
            w.bench.frame(k_dt), ++n;
        return n;
    }
    World w;
    CDynamicFlexPlatform* row[3] = {};
};

TEST(RidingFlex, EachLegMovesItsRowIndexTimesTheStepAndOnlyTheMiddleSounds)
{
    FlexRow r(0);
    ASSERT_TRUE(r.row[0] && r.row[1] && r.row[2]);
    EXPECT_FLOAT_EQ(r.row[2]->m_FlexStep, 0.45f);
    EXPECT_FLOAT_EQ(r.row[2]->m_FlexSpeed, 0.4f);
    r.w.bench.frame(k_dt);
    EXPECT_EQ(r.row[1]->m_TravelTime, 1125);
    vector3df spawn[3];
    for (int i = 0; i < 3; ++i)
        spawn[i] = r.row[i]->m_Pos;
    EXPECT_EQ(r.until(2), 16); // the pause ends past 1500 ms
    EXPECT_EQ(r.until(1), 11); // 100 + 11 x 100 - 75 = 1125 ms of motion
    ExpectNear(r.row[2]->m_Pos - spawn[2], vector3df(0, 0.45f, 0), 1e-5f, "index 1");
    ExpectNear(r.row[0]->m_Pos - spawn[0], vector3df(0, -0.45f, 0), 1e-5f, "index -1");
    ExpectNear(r.row[1]->m_Pos, spawn[1], 0.0f, "index 0");
    EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 22), 1);
    // And back.
    r.until(2);
    r.until(1);
    ExpectNear(r.row[2]->m_Pos, spawn[2], 1e-5f, "index 1 back");
}

TEST(RidingFlex, VerticalRowRisesFirstThenMovesTwiceAsFar)
{
    FlexRow r(1);
    ASSERT_TRUE(r.row[0] && r.row[2]);
    r.w.bench.frame(k_dt);
    const vector3df spawn = r.row[2]->m_Pos;
    EXPECT_EQ(r.row[2]->m_TravelTime, 650);
    r.until(2);
    r.until(1);
    ExpectNear(r.row[2]->m_Pos - spawn, vector3df(0, 0, 0.975f), 1e-5f, "up");
    EXPECT_EQ(r.row[2]->m_TravelTime, 1300);
    r.until(2);
    r.until(1);
    ExpectNear(r.row[2]->m_Pos - spawn, vector3df(0, 0, -0.975f), 1e-5f, "down");
}

TEST(RidingFlex, CarriesEveryFrameThePlayerStandsOnIt)
{
    FlexRow r(0);
    ASSERT_NE(r.row[2], nullptr);
    r.w.bench.frame(k_dt);
    r.w.before = [&] { r.w.standOn(r.row[2]); };
    r.w.sent();
    r.w.bench.frames(3, k_dt);
    // One from each frame, however many touches would add.
    int fromRow = 0;
    for (const MsgObject& m : r.w.sent(MSG_CARRY))
        fromRow += m.m_SenderUid == r.row[2]->m_ActorUid;
    EXPECT_EQ(fromRow, 3);
}

// ---- Wheel ------------------------------------------------------------------------------

//! A wheel (way point 1) whose rail runs from (0, 0, 3) to (0, 6.5, 3): the
//! hub rolls from (0, 2, 3) to (0, 4.5, 3). Way point 4 is a second wheel.
formats::LevelFiles WheelFiles()
{
    formats::LevelFiles f = ride::Files();
    auto& e = f.level.entry;
    e.waypoint(0, {20, 0, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {0, 0, 3}).kindIs(WP_WHEEL_PLATFORM).link(2);
    e.waypoint(2, {0, 0, 3}).kindIs(WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 6.5f, 3}).kindIs(WP_PATH_POINT);
    e.waypoint(4, {10, 0, 3}).kindIs(WP_WHEEL_PLATFORM).link(5);
    e.waypoint(5, {10, 0, 3}).kindIs(WP_PATH_POINT).link(6);
    e.waypoint(6, {10, 6.5f, 3}).kindIs(WP_PATH_POINT);
    return f;
}

//! The wheel's pieces that were made (null where the creator gave null).
std::vector<CDynamicWheelPlatform*> MakeWheel(World& w, int wp)
{
    std::vector<CDynamicWheelPlatform*> pieces;
    for (int k = 0; k < 4; ++k)
        pieces.push_back(w.add<CDynamicWheelPlatform>(wp, k));
    return pieces;
}

//! Rides piece 1 (ahead of the hub) until the wheel stops; the frames.
int RideAhead(World& w, CDynamicWheelPlatform* ahead)
{
    _is_on_ground = true;
    w.before = [&w, ahead] { w.standOn(ahead); };
    int n = 0;
    do
        w.bench.frame(k_dt), ++n;
    while (ahead->m_State == 2 && n < 100);
    return n;
}

TEST(RidingWheel, SteppingAheadRollsAllFourToTheRailEndAndNoFurther)
{
    World w(WheelFiles());
    ASSERT_NE(w.boy, nullptr);
    std::vector<CDynamicWheelPlatform*> p = MakeWheel(w, 1);
    for (CDynamicWheelPlatform* piece : p)
        ASSERT_NE(piece, nullptr);
    ExpectNear(p[0]->m_SpawnPos, vector3df(0, 2, 5), 1e-5f, "top");
    ExpectNear(p[1]->m_SpawnPos, vector3df(0, 4, 3), 1e-5f, "ahead");
    w.bench.frame(k_dt);

    // o = 0 (the top piece, over the hub) carries without rolling.
    _is_on_ground = true;
    w.standOn(p[0]);
    w.sent();
    w.bench.frame(k_dt);
    EXPECT_EQ(p[0]->m_State, 1);
    EXPECT_EQ(w.sent(MSG_CARRY).size(), 1u);

    w.place(vector3df(20, 0, 0));
    w.bench.frame(k_dt);
    const int frames = RideAhead(w, p[1]);
    EXPECT_LT(frames, 15);
    for (CDynamicWheelPlatform* piece : p)
    {
        EXPECT_EQ(piece->m_State, 1);
        ExpectNear(piece->m_CircleCenter, vector3df(0, 4.5f, 3), 1e-5f, "hub at the rail end");
        EXPECT_NEAR((piece->m_Pos - piece->m_CircleCenter).getLength(), 2.0f, 1e-4f);
    }
    EXPECT_FALSE(p[1]->m_bRearmed);

    // Still standing: no new roll.
    const vector3df at = p[1]->m_Pos;
    w.bench.frames(5, k_dt);
    EXPECT_EQ(p[1]->m_State, 1);
    ExpectNear(p[1]->m_Pos, at, 0.0f, "no restart");
    // Off and on again: the piece ahead is now below the hub's level, the
    // rail's end reached, so only a roll back could start.
    w.before = nullptr;
    w.place(vector3df(20, 0, 0));
    w.bench.frame(k_dt);
    EXPECT_TRUE(p[1]->m_bRearmed);
}

TEST(RidingWheel, WheelMissingItsFourthPieceRollsWithoutIt)
{
    // The fourth piece is not made: the next wheel's first piece takes its UID.
    velmora::testing::CreatorSwap wheel(WP_WHEEL_PLATFORM, [](const ActorRecipe& r) -> CDynamicObject* {
        const int k = r.args.empty() ? 3 : static_cast<int>(r.args[0]);
        return k == 3 ? nullptr : new CDynamicWheelPlatform(r.typeId, k);
    });
    World w(WheelFiles());
    ASSERT_NE(w.boy, nullptr);
    std::vector<CDynamicWheelPlatform*> p = MakeWheel(w, 1);
    ASSERT_EQ(p[3], nullptr);
    std::vector<CDynamicWheelPlatform*> other = MakeWheel(w, 4);
    ASSERT_NE(other[0], nullptr);
    EXPECT_EQ(other[0]->m_ActorUid, p[2]->m_ActorUid + 1);
    w.bench.frame(k_dt);
    const vector3df otherHub = other[0]->m_CircleCenter;
    RideAhead(w, p[1]);
    for (int k = 0; k < 3; ++k)
        ExpectNear(p[k]->m_CircleCenter, vector3df(0, 4.5f, 3), 1e-5f, "rolled");
    EXPECT_EQ(other[0]->m_State, 1);
    EXPECT_EQ(other[0]->m_WheelDir, 0);
    ExpectNear(other[0]->m_CircleCenter, otherHub, 0.0f, "the other wheel");
}

// ---- Seagull ---------------------------------------------------------------------------

//! A seagull (way point 1) flying from (0, 0, 2) toward (0, 20, 2), landing
//! at (0, 0, 5) (way point 4, flag 0x2): 3 units from its start.
formats::LevelFiles SeagullFiles()
{
    formats::LevelFiles f = ride::Files();
    auto& e = f.level.entry;
    e.waypoint(0, {20, 0, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {0, 0, 2}).kindIs(WP_SEAGULL).withParams({1}).link(2).link(4);
    e.waypoint(2, {0, 0, 2}).kindIs(WP_PATH_POINT).link(3);
    e.waypoint(3, {0, 20, 2}).kindIs(WP_PATH_POINT);
    e.waypoint(4, {0, 0, 5}).kindIs(WP_PATH_POINT).flagsAre(0x2);
    return f;
}

TEST(RidingSeagull, StartsOnARestingRiderDropsASecondAfterLandingAndComesBack)
{
    World w(SeagullFiles());
    ASSERT_NE(w.boy, nullptr);
    CDynamicSeagull* s = w.add<CDynamicSeagull>(1);
    ASSERT_NE(s, nullptr);
    velmora::testing::showActor(w.bench.scene(), s);
    ExpectNear(s->m_LandPos, vector3df(0, 0, 5), 0.0f);
    w.bench.frames(3, k_dt);
    ASSERT_EQ(s->m_State, 1);

    // Rising: no start.
    w.standOn(s);
    w.boy->m_Speed = vector3df(0, 0, 2);
    w.bench.frame(k_dt);
    EXPECT_EQ(s->m_State, 1);
    w.boy->m_Speed = vector3df(0, 0, 0);
    w.standOn(s);
    w.bench.frame(k_dt);
    ASSERT_EQ(s->m_State, 2);
    const float flight = s->m_FlightTime;
    EXPECT_NEAR(flight, (vector3df(0, 0, 5) - s->m_Pos).getLength() * 1000.0f, 1e-2f);

    int t = 0;
    while (s->m_State == 2 && t < 10000)
        w.bench.frame(k_dt), t += k_dt;
    // Landed at the first frame past the flight, dropped past flight + 1000.
    EXPECT_EQ(t, (static_cast<int>(flight + 1000.0f) / 100 + 1) * 100);
    EXPECT_EQ(s->m_State, 3);
    ExpectNear(s->m_Pos, vector3df(0, 0, 5), 0.0f, "at the landing point when it drops");

    t = 0;
    while (s->m_State == 3 && t < 10000)
        w.bench.frame(k_dt), t += k_dt;
    EXPECT_EQ(t, 4100);
    EXPECT_TRUE(s->m_bEnable);
    ExpectNear(s->m_Pos, vector3df(0, 0, 2), 1e-6f, "back at its path's start");
    w.bench.frame(k_dt);
    EXPECT_EQ(s->m_State, 1);
}

TEST(RidingSeagull, WithoutLinksItStaysWhereItWasMadeCarriesInPlaceAndSaysSoOnce)
{
    formats::LevelFiles f = ride::Files();
    auto& e = f.level.entry;
    e.waypoint(0, {20, 0, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {4, 6, 2}).kindIs(WP_SEAGULL).withParams({1});
    World w(f);
    ASSERT_NE(w.boy, nullptr);
    CDynamicSeagull* s = w.add<CDynamicSeagull>(1);
    ASSERT_NE(s, nullptr);
    velmora::testing::showActor(w.bench.scene(), s);
    const vector3df made(4, 6, 2);
    testing::internal::CaptureStderr();
    w.bench.frames(3, k_dt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Way point 1: seagull without links stays and lands where it was made\n");
    ASSERT_EQ(s->m_State, 1);
    ExpectNear(s->m_Pos, made, 0.0f, "hovering");
    // A rider: it "flies" to where it is, drops there and comes back there.
    w.standOn(s);
    w.bench.frame(k_dt);
    ASSERT_EQ(s->m_State, 2);
    ExpectNear(s->m_LandPos, made, 0.0f, "its landing point");
    int t = 0;
    while (s->m_State == 2 && t < 10000)
    {
        w.bench.frame(k_dt), t += k_dt;
        ExpectNear(s->m_Pos, made, 0.0f, "carrying");
    }
    EXPECT_EQ(s->m_State, 3);
    testing::internal::CaptureStderr();
    while (s->m_State == 3 && t < 20000)
        w.bench.frame(k_dt), t += k_dt;
    w.bench.frame(k_dt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s->m_State, 1);
    ExpectNear(s->m_Pos, made, 0.0f, "back after its drop");
}

// ---- UFO -------------------------------------------------------------------------------

//! A UFO (way point 1) hovering at (0, 0, 4), its beam node at z 3.5.
formats::LevelFiles UfoFiles()
{
    formats::LevelFiles f = ride::Files();
    auto& e = f.level.entry;
    e.waypoint(0, {20, 0, 0}).kindIs(WP_PLAYER);
    e.waypoint(1, {0, 0, 4}).kindIs(WP_UFO).withParams({1, 0}).link(2);
    e.waypoint(2, {0, 5, 4}).kindIs(WP_PATH_POINT);
    e.waypoint(3, {0, 0, 0.5f}).kindIs(WP_PLATFORM).withParams({0, 0, 100, 1, 0});
    return f;
}

TEST(RidingUFO, PreFireShowsTheBeamWithoutCaptureAndFireCaptures)
{
    World w(UfoFiles());
    ASSERT_NE(w.boy, nullptr);
    CDynamicUFO* u = w.add<CDynamicUFO>(1);
    ASSERT_NE(u, nullptr);
    velmora::testing::showActor(w.bench.scene(), u);
    w.place(vector3df(0.2f, 0, 1)); // under the saucer, 3 below it
    w.bench.frames(31, k_dt);
    ASSERT_EQ(u->m_State, 1);
    w.sent();
    w.bench.frame(k_dt);
    ASSERT_EQ(u->m_State, 2);
    EXPECT_EQ(u->GetCurAnimName(), std::string("pre_fire"));
    irr::scene::ISceneNode* beam = u->m_pNode->getSceneNodeFromName("Plane02");
    ASSERT_NE(beam, nullptr);
    const float beamZ = beam->getAbsolutePosition().Z;
    EXPECT_GT(beamZ, 3.0f);
    int preFire = 0;
    while (u->GetCurAnimName() == std::string("pre_fire") && preFire < 50)
    {
        w.bench.frame(k_dt), ++preFire;
        EXPECT_FLOAT_EQ(u->m_BeamLength, beamZ); // shown down to the floor
    }
    EXPECT_GE(preFire, 6);
    EXPECT_TRUE(w.sent(MSG_UFO_FORM).empty());
    w.bench.frame(k_dt);
    const std::vector<MsgObject> form = w.sent(MSG_UFO_FORM);
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form[0].m_Extra.GetVecXInt(), 1);
}

TEST(RidingUFO, BeamStopsOnAPlatformAndReversedGravityCatchesAbove)
{
    World w(UfoFiles());
    ASSERT_NE(w.boy, nullptr);
    CDynamicUFO* u = w.add<CDynamicUFO>(1);
    CDynamicPlatform* p = w.add<CDynamicPlatform>(3);
    ASSERT_TRUE(u && p);
    velmora::testing::showActor(w.bench.scene(), u);
    w.bench.frame(k_dt);
    w.level().m_ActiveList.push_back(p);
    p->m_Kind = WP_PLATFORM;
    irr::scene::ISceneNode* beam = u->m_pNode->getSceneNodeFromName("Plane02");
    ASSERT_NE(beam, nullptr);
    // The platform 3 below the beam node: h = 3 - 0.225.
    p->m_Pos.Z = beam->getAbsolutePosition().Z - 3.0f;
    u->SetLightHeight(true);
    EXPECT_NEAR(u->m_BeamLength, 2.775f, 1e-5f);
    EXPECT_NEAR(beam->getScale().Z, 2.775f / 0.7f, 1e-4f);
    u->SetLightHeight(false);
    ExpectNear(beam->getScale(), vector3df(1.2f, 1.2f, 1.0f), 0.0f);

    // Reversed gravity: 3 above the saucer is caught while firing.
    _is_G_reverse = true;
    w.place(vector3df(0, 0.3f, 7));
    int frames = 0;
    std::vector<MsgObject> form;
    while (form.empty() && frames < 80)
        w.bench.frame(k_dt), ++frames, form = w.sent(MSG_UFO_FORM);
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(u->GetCurAnimName(), std::string("fire"));
    _is_G_reverse = false;
}

// ---- Through the level's frame ------------------------------------------------------------------

TEST(RidingEndToEnd, ThePlayerRidesAMovingPlatform)
{
    // A boss level: the player starts without his entrance.
    formats::LevelFiles files = ride::Files(3);
    auto& e = files.level.entry;
    // The player drops onto a platform running along his path (y).
    e.waypoint(0, {0, 0, 1.5f}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 40, 1.5f}).kindIs(WP_PLAYER);
    e.waypoint(2, {0, 0, 1}).kindIs(WP_PLATFORM).withParams({1, 0, 50, 1, 0}).link(3);
    e.waypoint(3, {0, 0, 1}).kindIs(WP_PATH_POINT).link(4);
    e.waypoint(4, {0, 6, 1}).kindIs(WP_PATH_POINT);
    velmora::testing::LevelContext bench(files, velmora::testing::atLevel(3));
    CDynamicPlatform* p = ride::LoadAndRun<CDynamicPlatform>(bench);
    ASSERT_NE(p, nullptr);
    CBoy* boy = dynamic_cast<CBoy*>(bench.level().m_pPlayer);
    ASSERT_NE(boy, nullptr);
    bench.frames(40, 30);
    ASSERT_TRUE(p->PlayerStandsOn());
    int rode = 0;
    for (int i = 0; i < 60; ++i)
    {
        const vector3df boyBefore = boy->m_Pos, platformBefore = p->m_Pos;
        bench.frame(30);
        const vector3df moved = boy->m_Pos - boyBefore, carried = p->m_Pos - platformBefore;
        EXPECT_NEAR(moved.X, carried.X, 0.01f) << i;
        EXPECT_NEAR(moved.Y, carried.Y, 0.01f) << i;
        EXPECT_NEAR(moved.Z, carried.Z, 0.01f) << i;
        rode += carried.getLength() > 0.01f;
    }
    EXPECT_GT(rode, 50);
}

TEST(RidingEndToEnd, ASeagullCarriesThePlayerToItsLandingPoint)
{
    formats::LevelFiles files = ride::Files(3);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 1.5f}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    e.waypoint(1, {0, 40, 1.5f}).kindIs(WP_PLAYER);
    // It hovers still (a path of one point) until he rests on it.
    e.waypoint(2, {0, 0, 1}).kindIs(WP_SEAGULL).withParams({1}).link(3).link(4);
    e.waypoint(3, {0, 0, 1}).kindIs(WP_PATH_POINT);
    e.waypoint(4, {0, 3, 2}).kindIs(WP_PATH_POINT).flagsAre(0x2);
    velmora::testing::LevelContext bench(files, velmora::testing::atLevel(3));
    CDynamicSeagull* s = ride::LoadAndRun<CDynamicSeagull>(bench);
    ASSERT_NE(s, nullptr);
    CBoy* boy = dynamic_cast<CBoy*>(bench.level().m_pPlayer);
    ASSERT_NE(boy, nullptr);
    int frames = 0;
    while (s->m_State != 2 && frames < 100)
        bench.frame(30), ++frames;
    ASSERT_EQ(s->m_State, 2);
    const vector3df offset = boy->m_Pos - s->m_Pos;
    while (s->m_State == 2 && frames < 400)
        bench.frame(30), ++frames;
    // He stands where the seagull landed, as he stood on it when it left.
    EXPECT_NEAR(boy->m_Pos.X, 0 + offset.X, 0.05f);
    EXPECT_NEAR(boy->m_Pos.Y, 3 + offset.Y, 0.05f);
    EXPECT_NEAR(boy->m_Pos.Z, 2 + offset.Z, 0.05f);
}

} // namespace
