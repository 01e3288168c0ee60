// The cut-scene actor: its timed straight move ending exactly at the
// target, the clips of its poses by kind, the next pose after a one-shot
// clip, what its first update hides, and the restart that hides it.

#include <gtest/gtest.h>

#include <string>

#include "CTrailerActor.h"
#include "IBillboardSceneNode.h"
#include "ISceneManager.h"
#include "IrrlichtDevice.h"
#include "ISceneNode.h"
#include "ObjectLevel.h"

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::makeActor;

//! Type 96 with the clips the tests start (300 ms each) and the girl's
//! two parts.
formats::LevelFiles PuppetFiles(int level)
{
    formats::LevelFiles files(level);
    files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(96))
                               .clip("idle", 300)
                               .clip("imprison", 300)
                               .clip("laugh", 300)
                               .child("Cylinder01")
                               .child("Object01"));
    return files;
}

struct PuppetBench
{
    explicit PuppetBench(int level = 1) : bench(PuppetFiles(level), velmora::testing::atLevel(level)) {}

    CTrailerActor* make(int kind)
    {
        CTrailerActor* a = makeActor<CTrailerActor>(bench, 96, WP_TRAILER_ACTOR, {1, 2, 0}, -1, kind);
        if (a)
            velmora::testing::showActor(bench.scene(), a);
        return a;
    }

    LevelContext bench;
};

TEST(TrailerActor, MoveEndsAtItsTargetOnTheFramePastItsTime)
{
    PuppetBench p;
    ASSERT_TRUE(p.bench.ok());
    CTrailerActor* a = p.make(3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_ActiveRange, 0);
    CLevel& level = p.bench.level();
    a->Update(16);
    EXPECT_EQ(a->m_State, CTrailerActor::TRAILER_IDLE);

    a->SetManualMoveState({0, 0, 0}, {0, 5, 0}, 1000, 0, 4, true);
    EXPECT_EQ(a->m_State, CTrailerActor::TRAILER_MOVING);
    EXPECT_EQ(a->m_Pos, vector3df(0, 0, 0));
    EXPECT_EQ(a->m_MoveVel, vector3df(0, 5, 0));
    level.m_bActionDone = level.m_bAdvance = false;
    int frames = 0;
    while (a->m_State == CTrailerActor::TRAILER_MOVING && frames < 100)
    {
        EXPECT_FALSE(level.m_bActionDone);
        a->Update(16);
        ++frames;
    }
    EXPECT_EQ(frames, 63) << "63 x 16 ms passes 1000 ms";
    EXPECT_EQ(a->m_MoveClock, 1008);
    EXPECT_EQ(a->m_Pos.X, 0.0f);
    EXPECT_NEAR(a->m_Pos.Y, 5.0f, 1e-5f);
    EXPECT_EQ(a->m_Pos.Z, 0.0f);
    EXPECT_TRUE(level.m_bActionDone);
    EXPECT_TRUE(level.m_bAdvance);
    EXPECT_EQ(a->m_ManualMoveNextAnim, -1);
    // Idle: it stays there.
    a->Update(16);
    EXPECT_NEAR(a->m_Pos.Y, 5.0f, 1e-5f);

    // A move of no time ends where it started, in its first update.
    a->SetManualMoveState({1, 1, 0}, {4, 1, 0}, 0, 0, -1, true);
    a->Update(16);
    EXPECT_EQ(a->m_State, CTrailerActor::TRAILER_IDLE);
    EXPECT_NEAR(a->m_Pos.X, 1.0f, 1e-3f);
}

// A one-shot first clip: the next pose's clip starts, looping, in the first
// update after it ended, and the clip playing at the arrival goes on.
TEST(TrailerActor, NextPoseFollowsAOneShotClip)
{
    PuppetBench p;
    ASSERT_TRUE(p.bench.ok());
    CTrailerActor* a = p.make(3);
    ASSERT_NE(a, nullptr);
    p.bench.onUpdate = [a](unsigned int dt) { a->Update(static_cast<long>(dt)); };
    p.bench.frame(30);
    a->SetManualMoveState({0, 0, 0}, {0, 5, 0}, 1500, 5, 24, false);
    EXPECT_EQ(std::string(a->GetCurAnimName()), "imprison");
    EXPECT_FALSE(a->m_bAnimLoop);
    std::vector<std::string> clips;
    while (a->m_State == CTrailerActor::TRAILER_MOVING && clips.size() < 100)
    {
        p.bench.frame(30);
        clips.push_back(a->GetCurAnimName());
    }
    ASSERT_EQ(clips.size(), 50u);
    size_t first = 0;
    while (first < clips.size() && clips[first] == "imprison")
        ++first;
    // 300 ms of 30 ms frames: the clip ends in the 10th or 11th frame, and
    // the laugh starts in the update after.
    EXPECT_GE(first, 10u);
    EXPECT_LE(first, 12u);
    for (size_t i = first; i < clips.size(); ++i)
        EXPECT_EQ(clips[i], "laugh") << i;
    EXPECT_TRUE(a->m_bAnimLoop);
    p.bench.frames(5, 30);
    EXPECT_EQ(std::string(a->GetCurAnimName()), "laugh");
}

// Pose to clip by kind; a pose outside the table starts nothing.
TEST(TrailerActor, PoseClipsByKind)
{
    PuppetBench p;
    ASSERT_TRUE(p.bench.ok());
    struct Case
    {
        int kind, pose;
        const char* clip;
    };
    const Case cases[] = {{0, 0, "idle_air_l"},    {0, 4, "attack_fire_l"}, {0, 24, "laugh_l"},
                          {10, 0, "boy_knee"},     {10, 4, "boy_looking"},  {10, 24, "boy_lookup"},
                          {11, 0, "girl_knee"},    {11, 4, "girl_looking"}, {11, 24, "girl_lookup"},
                          {3, 0, "idle"},          {3, 4, "idle"},          {3, 24, "laugh"},
                          {12, 24, "laugh"},       {10, 5, "imprison"},     {12, 5, "imprison"},
                          {0, 10, "soak"},         {11, 10, "soak"},        {3, 10, "soak"}};
    for (const Case& c : cases)
    {
        CTrailerActor* a = p.make(c.kind);
        ASSERT_NE(a, nullptr);
        a->StartAnim("before", false);
        a->StartCurAnim(c.pose, true);
        EXPECT_EQ(std::string(a->GetCurAnimName()), c.clip) << c.kind << " " << c.pose;
        EXPECT_TRUE(a->m_bAnimLoop);
        a->StartAnim("before", false);
        for (int pose : {1, 7, 25, -1})
            a->StartCurAnim(pose, true);
        EXPECT_EQ(std::string(a->GetCurAnimName()), "before") << c.kind;
    }
}

// The first update: kind 0 hides its first billboard child, kind 11 hides
// its two parts only in the ending and opening levels; then pose 0 plays.
// A restart hides the actor.
TEST(TrailerActor, FirstUpdateHidesPartsAndARestartHidesIt)
{
    for (int level : {25, 26})
    {
        PuppetBench p(level);
        ASSERT_TRUE(p.bench.ok());
        irr::scene::ISceneManager* smgr = p.bench.device()->getSceneManager();
        CTrailerActor* wizard = p.make(0);
        CTrailerActor* girl = p.make(11);
        ASSERT_TRUE(wizard && girl);
        irr::scene::ISceneNode* bill1 = smgr->addBillboardSceneNode(wizard->m_pNode);
        irr::scene::ISceneNode* bill2 = smgr->addBillboardSceneNode(wizard->m_pNode);
        ASSERT_TRUE(bill1 && bill2);
        wizard->Update(30);
        girl->Update(30);
        EXPECT_FALSE(bill1->isVisible());
        EXPECT_TRUE(bill2->isVisible());
        for (const char* part : {"Cylinder01", "Object01"})
        {
            irr::scene::ISceneNode* n = girl->m_pNode->getSceneNodeFromName(part);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->isVisible(), level <= 25) << part << " in level " << level;
        }
        EXPECT_EQ(std::string(wizard->GetCurAnimName()), "idle_air_l");
        EXPECT_EQ(std::string(girl->GetCurAnimName()), "girl_knee");

        girl->SetAppear(true);
        girl->SetManualMoveState({0, 0, 0}, {0, 5, 0}, 1000, 0, 4, true);
        girl->Update(30);
        girl->ReInit();
        EXPECT_EQ(girl->m_State, CTrailerActor::TRAILER_INIT);
        EXPECT_FALSE(girl->m_bVisible);
        EXPECT_FALSE(girl->m_pNode->isVisible());
        EXPECT_EQ(girl->m_Pos, vector3df(1, 2, 0));
        EXPECT_EQ(girl->m_ManualMoveTime, -1);
        girl->Update(30);
        EXPECT_FALSE(girl->m_pNode->isVisible()) << "its state-0 step does not show it";
    }
}

} // namespace
