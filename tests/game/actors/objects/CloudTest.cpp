// The cloud: vanishing after a landing, coming back, waiting for
// MSG_APPEAR, and the linked clouds it makes appear (eight at most).

#include "ASprite.h"
#include "CCloud.h"
#include "CSpriteSceneNode.h"
#include "SpecialFXManager.h"
#include "StandingObjectKit.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::StandInLevel;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::step;
using velmora::testing::waiting;

//! Cloud 0 (parameters p0, p1) linked to `linked` disabled clouds 1, 2, ...
formats::LevelFiles CloudFiles(int16_t p0, int16_t p1, int linked = 0)
{
    formats::LevelFiles files(0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 20, -10));
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_CLOUD).withParams({p0, p1});
    for (int k = 1; k <= linked; ++k)
        e.waypoint(static_cast<int16_t>(k), {0, 3.0f * k, 0}).kindIs(WP_CLOUD).withParams({0, 0});
    // Linked once all are made: the list may move while it grows.
    for (int k = 1; k <= linked; ++k)
        e.waypoints[0].link(static_cast<int16_t>(k));
    return files;
}

//! Frames of 100 ms through the bench (the sprite animates on the engine
//! clock) until the cloud's state is `state`; the frames it took, or -1.
int FramesUntil(StandInLevel& l, CCloud* c, int state, int most = 100)
{
    for (int f = 1; f <= most; ++f)
    {
        l.bench.frame(100);
        if (c->m_State == state)
            return f;
    }
    return -1;
}

// A landing of one frame: the cloud vanishes in the frame its count passes
// 1500 ms (sound 10), is gone when the vanishing ends, and comes back in
// the frame its gone-count passes 3000 ms (sound 9 again).
TEST(Cloud, VanishesAfterOneLandingAndComesBack)
{
    StandInLevel l(CloudFiles(1, 0), {0, 50, 0}, true);
    ASSERT_TRUE(l.ready());
    CCloud* c = l.actor<CCloud>(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_VanishDelay, 1500);
    velmora::testing::showActor(l.bench.scene(), c);
    l.bench.onUpdate = [c](unsigned int dt) { step(c, static_cast<long>(dt)); };
    l.bench.frame(100);
    EXPECT_EQ(c->m_State, CCloud::CLOUD_STATE_SOLID);
    EXPECT_TRUE(c->m_bActive);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{9});

    velmora::testing::deliver(c, MSG_TOUCH, CUBE_FACE_BOTTOM);
    l.bench.frame(100);
    EXPECT_TRUE(c->m_bCloudStoodOn);
    EXPECT_EQ(FramesUntil(l, c, CCloud::CLOUD_STATE_VANISH), 16) << "1600 ms counted: past 1500";
    EXPECT_FALSE(c->m_bActive);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{9, 10}));

    ASSERT_GT(FramesUntil(l, c, CCloud::CLOUD_STATE_GONE), 0);
    EXPECT_FALSE(c->m_bEnable);
    EXPECT_FALSE(c->m_bActive);
    EXPECT_TRUE(c->m_pNode->isVisible()) << "the outline shows";
    EXPECT_EQ(FramesUntil(l, c, CCloud::CLOUD_STATE_INIT), 31) << "3100 ms counted: past 3000";
    l.bench.frame(100);
    EXPECT_EQ(c->m_State, CCloud::CLOUD_STATE_SOLID);
    EXPECT_TRUE(c->m_bActive);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{9, 10, 9}));
}

// A cloud disabled at the start stays gone until MSG_APPEAR, which brings
// it with the hit flash.
TEST(Cloud, ADisabledOneWaitsForAppear)
{
    StandInLevel l(CloudFiles(0, 700), {0, 50, 0}, true);
    ASSERT_TRUE(l.ready());
    CCloud* c = l.actor<CCloud>(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_VanishDelay, 700);
    l.bench.onUpdate = [c](unsigned int dt) { step(c, static_cast<long>(dt)); };
    l.bench.frames(60, 100);
    EXPECT_EQ(c->m_State, CCloud::CLOUD_STATE_GONE);
    EXPECT_FALSE(c->m_bActive);
    SFX_PARTICLE* flash = l.bench.effects().getParticle(PARTICLE_HIT);
    ASSERT_NE(flash, nullptr);
    ASSERT_EQ(flash->timer, SFX_TIMER_IDLE);
    velmora::testing::deliver(c, MSG_APPEAR);
    l.bench.frames(2, 100);
    EXPECT_EQ(c->m_State, CCloud::CLOUD_STATE_SOLID);
    EXPECT_TRUE(c->m_bActive);
    EXPECT_EQ(flash->timer, SFX_TIMER_START);
}

// The gone cloud's outline (animation 4, two pictures of one tick each)
// plays on: started once when the cloud is gone, not held on its first
// picture by a restart every frame. Its first shown frame starts the
// sprite's clock; then each 100 ms frame moves one tick on.
TEST(Cloud, TheGoneCloudsOutlinePlaysOn)
{
    StandInLevel l(CloudFiles(0, 0), {0, 50, 0}, true);
    ASSERT_TRUE(l.ready());
    CCloud* c = l.actor<CCloud>(0);
    ASSERT_NE(c, nullptr);
    velmora::testing::showActor(l.bench.scene(), c);
    l.bench.onUpdate = [c](unsigned int dt) { step(c, static_cast<long>(dt)); };
    l.bench.frame(100);
    ASSERT_EQ(c->m_State, CCloud::CLOUD_STATE_GONE);
    CSpriteSceneNode* sprite = dynamic_cast<CSpriteSceneNode*>(c->m_pNode);
    ASSERT_NE(sprite, nullptr);
    std::vector<int> pictures;
    for (int f = 0; f < 6; ++f)
    {
        l.bench.frame(100);
        EXPECT_EQ(c->m_State, CCloud::CLOUD_STATE_GONE);
        EXPECT_TRUE(sprite->isVisible());
        EXPECT_EQ(sprite->getInstance()->GetCurAnim(), 4);
        pictures.push_back(sprite->getInstance()->GetCurAnimFrame());
    }
    EXPECT_EQ(pictures, (std::vector<int>{0, 0, 1, 0, 1, 0}));
}

// Landing twice on a cloud with two linked clouds: each gets one
// MSG_APPEAR. With nine links the first eight do and the ninth does not,
// and the set-up says so in one line.
TEST(Cloud, LinkedCloudsAppearOnceAndEightAtMost)
{
    for (int linked : {2, 9})
    {
        SCOPED_TRACE(linked);
        ::testing::internal::CaptureStderr();
        StandInLevel l(CloudFiles(1, 0, linked), {0, 50, 0}, true);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(l.ready());
        const std::string line = "Way point 0: 9 cloud links, room for 8; the rest are left out\n";
        EXPECT_EQ(err.find(line) != std::string::npos, linked == 9);
        EXPECT_EQ(err.find(line), err.rfind(line));

        CCloud* c = l.actor<CCloud>(0);
        ASSERT_NE(c, nullptr);
        step(c, 100);
        for (int k = 0; k < 2; ++k)
        {
            velmora::testing::deliver(c, MSG_TOUCH, CUBE_FACE_BOTTOM);
            step(c, 100);
        }
        for (int k = 1; k <= linked; ++k)
        {
            CCloud* other = l.actor<CCloud>(k);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(waiting(other, MSG_APPEAR), k <= CCloud::CLOUD_LINKS ? 1 : 0) << k;
        }
        CCloud* second = l.actor<CCloud>(2);
        step(second, 100);
        step(second, 100);
        EXPECT_EQ(second->m_State, CCloud::CLOUD_STATE_SOLID);
    }
}

} // namespace
