// The reverse-gravity pad and the guide post, and the registration of the
// hazards and devices: each kind loads with its class.

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBlackHole.h"
#include "CEddy.h"
#include "CFire.h"
#include "CGuidePost.h"
#include "CReverseGravityDevice.h"
#include "ISceneNode.h"
#include "InboxWaiting.h"
#include "ObjectLevel.h"
#include "ObjectModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::ObjectLevel;
using velmora::testing::objectFiles;
using velmora::testing::waiting;

const int k_level = 1;

// Fire, eddy, black hole, reverse-gravity pad and guide post way points
// load with their classes and no "no class" line.
TEST(DeviceRegistration, HazardsAndDevicesLoadWithTheirClasses)
{
    formats::LevelFiles files = objectFiles(k_level);
    formats::LevelSpec& s = files.level;
    s.waypoint(WP_FIRE, {0, 2, 0}).withParams({500, 1000, 102});
    s.waypoint(WP_EDDY, {0, 4, 0});
    s.waypoint(WP_BLACK_HOLE, {0, 6, 0}).withParams({3, 1, 0});
    s.waypoint(WP_REVERSE_GRAVITY_DEVICE, {0, 8, 0});
    s.waypoint(WP_GUIDE_POST, {0, 10, 0});
    ::testing::internal::CaptureStderr();
    ObjectLevel run(files, k_level);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.ready());
    EXPECT_EQ(err.find("Way point"), std::string::npos) << err;

    CFire* fire = run.actor<CFire>(2);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->m_TypeId, 50);
    EXPECT_EQ(fire->m_OffTime, 500);
    EXPECT_EQ(fire->m_BurnTime, 1000);
    EXPECT_EQ(fire->m_FireStyle, 102);
    EXPECT_EQ(fire->m_FlameHeight, 1.5f);
    ASSERT_NE(run.actor<CEddy>(3), nullptr);
    CBlackHole* hole = run.actor<CBlackHole>(4);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->m_TurnsInit, 3);
    EXPECT_TRUE(hole->m_bReverse);
    EXPECT_FALSE(hole->m_bEnableInit);
    EXPECT_EQ(run.actor<CReverseGravityDevice>(5)->m_TypeId, 87);
    CGuidePost* post = run.actor<CGuidePost>(6);
    ASSERT_NE(post, nullptr);
    EXPECT_FALSE(post->m_bActive);

    // The creators that read arguments give null for a short recipe.
    for (int kind : {WP_FIRE, WP_BLACK_HOLE})
    {
        ActorRecipe r;
        r.kind = kind;
        r.args = {1.0f, 1.0f};
        EXPECT_EQ(FindActorCreator(kind)(r), nullptr) << kind;
    }
}

// ---- Reverse-gravity pad -------------------------------------------------------------------

//! The kit's level with a pad (way point 2) at (0, 6, 0), its clips 300 ms
//! long; the pad alone updated by the bench's frames, in the scene.
struct PadLevel
{
    PadLevel() : run(Files(), k_level)
    {
        if (!run.ready())
            return;
        pad = run.actor<CReverseGravityDevice>(2);
        if (!pad)
            return;
        velmora::testing::showActor(run.bench.scene(), pad);
        CReverseGravityDevice* p = pad;
        run.bench.onUpdate = [p](unsigned int dt) {
            p->m_Step = dt / 1000.0f;
            p->Update(static_cast<long>(dt));
        };
        run.boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    }
    static formats::LevelFiles Files()
    {
        formats::LevelFiles files = objectFiles(k_level);
        files.models.push_back(velmora::testing::modelOfType(87, {-0.8f, -0.8f, 0}, {0.8f, 0.8f, 0.1f},
                                                             {"idle1", "idle", "activate", "llight_work", "reset"}));
        files.level.waypoint(WP_REVERSE_GRAVITY_DEVICE, {0, 6, 0});
        return files;
    }
    //! The player at the pad plus d, on the ground or not.
    void put(const vector3df& d, bool onGround)
    {
        run.boy->m_Pos = pad->m_Pos + d;
        run.boy->UpdateBBox();
        _is_on_ground = onGround;
    }
    int stops() const { return waiting(run.boy, MSG_STOP_PLAYER); }
    int toggles() const { return waiting(run.boy, MSG_TOGGLE_MAGNETIC); }
    std::string clip() const { return pad->GetCurAnimName(); }

    ObjectLevel run;
    CReverseGravityDevice* pad = nullptr;
};

// Standing on the pad through the whole activation: stopped and centred
// once, "activate", "llight_work", then one toggle; staying on afterwards
// changes nothing.
TEST(ReverseGravityDevice, StandingThroughTheActivationTogglesOnce)
{
    PadLevel l;
    ASSERT_NE(l.pad, nullptr);
    l.run.bench.frame(100);
    ASSERT_EQ(l.pad->m_State, CReverseGravityDevice::PAD_WAIT);
    EXPECT_FALSE(l.pad->m_bActive);
    EXPECT_FALSE(l.pad->m_bVisible);
    EXPECT_EQ(l.clip(), "idle1");

    l.put({0.3f, -0.4f, 0}, true);
    l.run.bench.frame(100);
    EXPECT_EQ(l.pad->m_State, CReverseGravityDevice::PAD_ACTIVATE);
    EXPECT_TRUE(l.pad->m_bPressed);
    EXPECT_EQ(l.clip(), "activate");
    EXPECT_EQ(l.stops(), 1);
    EXPECT_EQ(l.run.boy->m_Pos, vector3df(l.pad->m_Pos.X, l.pad->m_Pos.Y, l.pad->m_Pos.Z));
    int frames = 0;
    while (l.pad->m_State != CReverseGravityDevice::PAD_WORK && frames < 20)
        l.run.bench.frame(100), ++frames;
    EXPECT_EQ(l.clip(), "llight_work");
    EXPECT_EQ(l.toggles(), 0);
    while (l.pad->m_State != CReverseGravityDevice::PAD_WAIT && frames < 40)
        l.run.bench.frame(100), ++frames;
    EXPECT_EQ(l.toggles(), 1);
    l.run.bench.frames(20, 100);
    EXPECT_EQ(l.stops(), 1);
    EXPECT_EQ(l.toggles(), 1);
    EXPECT_EQ(l.pad->m_State, CReverseGravityDevice::PAD_WAIT);
    EXPECT_EQ(l.clip(), "idle") << "at rest, pressed";
}

// In the air or in the FAT form nothing happens, and a pressed pad resets;
// leaving the pad and coming back sets it off again.
TEST(ReverseGravityDevice, AirAndOtherFormsDoNothingAndLeavingResets)
{
    PadLevel l;
    ASSERT_NE(l.pad, nullptr);
    l.run.bench.frame(100);
    l.put({0, 0, 0.05f}, false);
    l.run.bench.frames(3, 100);
    l.run.boy->m_SubType = CBoy::SUB_TYPE_FAT;
    l.put({0, 0, 0}, true);
    l.run.bench.frames(3, 100);
    EXPECT_EQ(l.stops(), 0);
    EXPECT_EQ(l.pad->m_State, CReverseGravityDevice::PAD_WAIT);

    l.run.boy->m_SubType = CBoy::SUB_TYPE_FIRE;
    l.run.bench.frame(100);
    EXPECT_EQ(l.stops(), 1);
    l.run.bench.frames(12, 100);
    ASSERT_EQ(l.toggles(), 1);
    ASSERT_EQ(l.pad->m_State, CReverseGravityDevice::PAD_WAIT);
    // A jump: the pressed pad resets.
    l.put({0, 0, 0.05f}, false);
    l.run.bench.frame(100);
    EXPECT_FALSE(l.pad->m_bPressed);
    EXPECT_EQ(l.clip(), "reset");
    // Back on it: set off again.
    l.put({0, 0, 0}, true);
    l.run.bench.frame(100);
    EXPECT_EQ(l.stops(), 2);
    EXPECT_EQ(l.pad->m_State, CReverseGravityDevice::PAD_ACTIVATE);
    // Off the pad while it works: nothing until it is back in state 1,
    // which then resets.
    l.put({0, 3, 0}, true);
    int frames = 0;
    while (l.pad->m_State != CReverseGravityDevice::PAD_WAIT && frames < 20)
        l.run.bench.frame(100), ++frames;
    EXPECT_EQ(l.toggles(), 2);
    EXPECT_TRUE(l.pad->m_bPressed);
    l.run.bench.frame(100);
    EXPECT_EQ(l.stops(), 2);
    EXPECT_FALSE(l.pad->m_bPressed);
    EXPECT_EQ(l.clip(), "reset");
}

// ---- Guide post ----------------------------------------------------------------------------

// Flags 0, 1, 2, 3 give tilts 0, 1, -1, 1; the post faces its first link
// (here +x) and its root turns to yaw + pi, then by tilt x pi / 2 about x,
// in every update. A post without links keeps tilt 0 whatever its flags.
TEST(GuidePost, TiltByFlagBitsAndTheTurnedRotation)
{
    formats::LevelFiles files = objectFiles(k_level);
    formats::LevelSpec& s = files.level;
    files.models.push_back(velmora::testing::modelOfType(39, {-0.2f, -0.2f, 0}, {0.2f, 0.2f, 2}));
    // Way points 2-5: posts linked to the point 6; 7: a post without links.
    for (int16_t flags : {0, 1, 2, 3})
        s.waypoint(WP_GUIDE_POST, {0, 4.0f + flags, 0}).flagsAre(flags).link(6);
    s.waypoint(WP_PATH_POINT, {10, 5, 0});
    s.waypoint(WP_GUIDE_POST, {0, 12, 0}).flagsAre(1);
    ObjectLevel run(files, k_level);
    ASSERT_TRUE(run.ready());
    const int expected[] = {0, 1, -1, 1};
    for (int i = 0; i < 5; ++i)
    {
        CGuidePost* post = run.actor<CGuidePost>(i == 4 ? 7 : 2 + i);
        ASSERT_NE(post, nullptr) << i;
        const int tilt = i == 4 ? 0 : expected[i];
        EXPECT_EQ(post->m_Tilt, tilt) << i;
        post->m_pNode->setRotation(irr::core::quaternion());
        post->Update(30);
        EXPECT_EQ(post->m_State, CGuidePost::POST_STAND);
        EXPECT_FALSE(post->m_bActive);
        const vector3df f = post->m_FaceDir;
        float yaw = std::acos(f.Y);
        if (f.X < 0.0f)
            yaw = -yaw;
        const irr::core::quaternion want = irr::core::quaternion(0.0f, 0.0f, yaw + irr::core::PI) *
                                           irr::core::quaternion(tilt * irr::core::PI / 2.0f, 0.0f, 0.0f);
        const irr::core::quaternion got = post->m_pNode->getRotation();
        EXPECT_NEAR(got.X, want.X, 1e-6f) << i;
        EXPECT_NEAR(got.Y, want.Y, 1e-6f) << i;
        EXPECT_NEAR(got.Z, want.Z, 1e-6f) << i;
        EXPECT_NEAR(got.W, want.W, 1e-6f) << i;
        if (i < 4)
        {
            EXPECT_GT(f.X, 0.5f) << "faces its link";
        }
    }
}

} // namespace
