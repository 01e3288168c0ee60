// The see-saw: the tilt a rider gets by how far out he stands, levelling out
// to exactly 0, a plank without length, and its sounds.

#include "CDynamicRotatePlatform.h"
#include "ISceneNode.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::StandInLevel;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::step;

const float k_max = 0.7479983f;

//! A plank at the origin facing +y (way point 1 marks the facing), 1 wide
//! and 4 long in its file. A second one of type 53 with a box of no size.
formats::LevelFiles SeesawFiles()
{
    formats::LevelFiles files(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, -10));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_ROTATE_PLATFORM).withParams({0}).link(1);
    e.waypoint(1, {0, 1, 0}).kindIs(WP_MARKER);
    e.waypoint(2, {10, 0, 0}).kindIs(WP_ROTATE_PLATFORM).withParams({1}).link(3);
    e.waypoint(3, {10, 1, 0}).kindIs(WP_MARKER);
    files.models = {velmora::testing::modelOfType(52, {-0.5f, -2, -0.1f}, {0.5f, 2, 0.1f}),
                    velmora::testing::modelOfType(53, {0, 0, 0}, {0, 0, 0})};
    return files;
}

//! L: the horizontal diagonal of the plank's model box.
float Length(const CDynamicRotatePlatform* p)
{
    const vector3df e = p->m_ModelBox.MaxEdge - p->m_ModelBox.MinEdge;
    return std::sqrt(e.X * e.X + e.Y * e.Y);
}

//! The plank rides for frames of dt with the player standing at `out` x L
//! along its facing (negative: the other side), his touch each frame.
//! Answers the largest |angle| seen.
float Ride(StandInLevel& l, CDynamicRotatePlatform* p, float out, int frames, long dt)
{
    const float L = Length(p);
    float most = 0.0f;
    for (int f = 0; f < frames; ++f)
    {
        l.putPlayer(p->m_Pos + vector3df(0, out * L, 0.1f));
        velmora::testing::deliver(p, MSG_TOUCH, CUBE_FACE_BOTTOM);
        step(p, dt);
        most = std::max(most, std::fabs(p->m_TiltAngle));
    }
    return most;
}

// Riders 3 %, 10 % and 50 % of L out: held at 0, at r x 3 x 0.7479983 (r
// of the tilted plank), at 0.7479983; never beyond. The tilt turns the root
// node about the cross axis; the side decides the sign and the sound.
TEST(Seesaw, TiltByHowFarOutTheRiderStands)
{
    StandInLevel l(SeesawFiles(), {0, 50, 0});
    ASSERT_TRUE(l.ready());
    CDynamicRotatePlatform* p = l.actor<CDynamicRotatePlatform>(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_TypeId, 52);
    EXPECT_EQ(p->m_FaceDir, vector3df(0, 1, 0));
    EXPECT_EQ(p->m_CircleAxis, vector3df(1, 0, 0));
    EXPECT_GT(Length(p), 4.0f);

    p->ReInit();
    EXPECT_TRUE(p->m_bMeshCollision);
    EXPECT_EQ(Ride(l, p, 0.03f, 40, 30), 0.0f);

    p->ReInit();
    const float most = Ride(l, p, 0.10f, 60, 30);
    const float a = p->m_TiltAngle;
    EXPECT_GT(a, 0.3f * k_max);
    EXPECT_NEAR(a, 0.1f / std::cos(a) * 3.0f * k_max, 1e-3f);
    EXPECT_LE(most, a + 1e-6f) << "it grows up to its limit and stays";

    SoundRecorder::clear();
    p->ReInit();
    EXPECT_LE(Ride(l, p, 0.5f, 80, 30), k_max);
    EXPECT_FLOAT_EQ(p->m_TiltAngle, k_max);
    const irr::core::quaternion want(k_max, 0, 0);
    EXPECT_TRUE(p->m_pNode->getRotation().equals(want, 1e-6f));
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{21}) << "once while it plays";

    SoundRecorder::clear();
    p->ReInit();
    Ride(l, p, -0.5f, 80, 30);
    EXPECT_FLOAT_EQ(p->m_TiltAngle, -k_max);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{20});
}

// With the player away, 0.5 rad levels out at pi/2 rad/s in 100 ms frames
// and is exactly 0 on the fourth frame, not past it.
TEST(Seesaw, LevelsOutToExactlyZero)
{
    StandInLevel l(SeesawFiles(), {0, 50, 0});
    ASSERT_TRUE(l.ready());
    CDynamicRotatePlatform* p = l.actor<CDynamicRotatePlatform>(0);
    ASSERT_NE(p, nullptr);
    step(p, 100);
    p->m_TiltAngle = 0.5f;
    const float expect[] = {0.5f - 0.15707964f, 0.5f - 2 * 0.15707964f, 0.5f - 3 * 0.15707964f};
    for (float e : expect)
    {
        step(p, 100);
        EXPECT_NEAR(p->m_TiltAngle, e, 1e-5f);
    }
    step(p, 100);
    EXPECT_EQ(p->m_TiltAngle, 0.0f);
    step(p, 100);
    EXPECT_EQ(p->m_TiltAngle, 0.0f);
    EXPECT_EQ(p->m_State, CDynamicRotatePlatform::ROTATE_STATE_LEVEL);
}

// A plank whose model box has no size takes no tilt direction and no tilt,
// and its angle stays a number.
TEST(Seesaw, APlankWithoutLengthNeverTilts)
{
    StandInLevel l(SeesawFiles(), {0, 50, 0});
    ASSERT_TRUE(l.ready());
    CDynamicRotatePlatform* p = l.actor<CDynamicRotatePlatform>(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_TypeId, 53);
    for (int f = 0; f < 20; ++f)
    {
        l.putPlayer(p->m_Pos + vector3df(0, 1, 0.1f));
        velmora::testing::deliver(p, MSG_TOUCH, CUBE_FACE_BOTTOM);
        step(p, 30);
        EXPECT_EQ(p->m_TiltDir, 0);
        EXPECT_EQ(p->m_TiltAngle, 0.0f);
        EXPECT_TRUE(std::isfinite(p->m_CircleSpeed));
    }
    p->m_TiltAngle = 0.3f;
    p->SetPlatformRotation(p->m_TiltAngle);
    EXPECT_EQ(p->m_TiltAngle, 0.0f);
}

} // namespace
