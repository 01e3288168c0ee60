// The flower boss and its head in a writer-made level 3 run by the level's
// own frame: registration, the volley plan, seeds, the tired spell, hits
// through the head, death, the head's carrying and the linked fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDandelionSeed.h"
#include "CFire.h"
#include "FlowerLevel.h"
#include "SaveFile.h"
#include "WaypointKinds.h"

using irr::core::vector3df;
using velmora::testing::FlowerLevel;
using velmora::testing::k_flowerFireWp;
using velmora::testing::k_flowerPos;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

int saveCounter(FlowerLevel& w)
{
    const auto file = formats::readSaveFile(w.bench().folder() + "/velmora.sav");
    return file ? static_cast<int>(file->counter) : -1;
}

int plays(int id)
{
    return SoundRecorder::count(SoundCall::Play, id);
}

//! Runs from the flower's start to its tired state: the seeds spat in each
//! volley and the frames of rest before each.
struct VolleyRun
{
    std::vector<int> seeds;
    std::vector<int> restFrames;
};

VolleyRun runVolleys(FlowerLevel& w)
{
    VolleyRun run;
    int rest = 0;
    int seedsBefore = plays(52);
    int last = w.flower->m_State;
    for (int n = 0; n < 2000 && w.flower->m_State != CBossFlower::STATE_TIRED; ++n)
    {
        w.bench().frame(30);
        const int s = w.flower->m_State;
        if (s == CBossFlower::STATE_IDLE)
            ++rest;
        if (last == CBossFlower::STATE_IDLE && s == CBossFlower::STATE_VOLLEY)
        {
            run.restFrames.push_back(rest);
            rest = 0;
            seedsBefore = plays(52);
        }
        if (last == CBossFlower::STATE_VOLLEY && s != CBossFlower::STATE_VOLLEY)
            run.seeds.push_back(plays(52) - seedsBefore);
        last = s;
    }
    return run;
}

} // namespace

TEST(BossFlowerTest, LevelThreeMakesTheFlowerItsHeadAndFifteenSeeds)
{
    testing::internal::CaptureStderr();
    FlowerLevel w;
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(w.ready());
    EXPECT_EQ(err.find("no class"), std::string::npos) << err;
    EXPECT_EQ(w.flower->m_Kind, WP_BOSS_FLOWER);
    EXPECT_EQ(w.flower->m_TypeId, 46);
    EXPECT_EQ(w.head->m_ActorUid, w.flower->m_ActorUid + 1);
    EXPECT_EQ(w.head->m_Kind, WP_PLATFORM);
    EXPECT_TRUE(w.head->m_bCarrier);
    const auto seeds = w.pool(BULLET_DANDELION_SEED);
    ASSERT_EQ(seeds.size(), 15u);
    for (CDynamicObject* s : seeds)
        EXPECT_NE(dynamic_cast<CDandelionSeed*>(s), nullptr);
    w.bench().frame(30);
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_IDLE);
    EXPECT_EQ(w.flower->m_pHead, w.head);
    EXPECT_EQ(w.flower->m_Lives, 4);
}

TEST(BossFlowerTest, VolleysFollowTheHitsTakenThenTheFlowerTires)
{
    const struct
    {
        int hits;
        std::vector<int> seeds;
    } cases[] = {{0, {2}}, {1, {1, 2}}, {2, {1, 2, 3}}, {3, {1, 3, 5}}, {4, {3, 4, 5}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "hits " << c.hits);
        FlowerLevel w;
        ASSERT_TRUE(w.ready());
        w.bench().frame(30);
        ASSERT_EQ(w.flower->m_State, CBossFlower::STATE_IDLE);
        w.flower->m_Lives = 4 - c.hits;
        const VolleyRun run = runVolleys(w);
        EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_TIRED);
        EXPECT_EQ(run.seeds, c.seeds);
        // Frames that end at rest: the volley starts in the frame that
        // passes 3000 ms (3030), later ones past 1000 (1020), counted from
        // the volley's last frame, which ends at rest with 0 ms.
        ASSERT_EQ(run.restFrames.size(), c.seeds.size());
        EXPECT_EQ(run.restFrames[0], 100);
        for (size_t i = 1; i < run.restFrames.size(); ++i)
            EXPECT_EQ(run.restFrames[i], 34);
        EXPECT_EQ(w.flower->m_Volley, 0);
    }
}

TEST(BossFlowerTest, ASeedLeavesAboveTheFlowerTowardThePlayer)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return plays(52) > 0; });
    ASSERT_EQ(plays(52), 1);
    CDynamicObject* seed = nullptr;
    for (CDynamicObject* s : w.pool(BULLET_DANDELION_SEED))
        if (s->m_bVisible)
            seed = s;
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->m_SpawnParam, 1);
    EXPECT_EQ(seed->m_ActiveRange, 8);
    // Leaves 1.5 along the facing and 6.5 up; at most one frame of travel.
    const vector3df f = w.flower->m_FaceDir;
    EXPECT_NEAR(f.getLength(), 1.0f, 1e-5f);
    const vector3df start = k_flowerPos + f * 1.5f + vector3df(0, 0, 6.5f);
    EXPECT_NEAR(seed->m_Pos.X, start.X, 0.2f);
    EXPECT_NEAR(seed->m_Pos.Y, start.Y, 0.2f);
    EXPECT_NEAR(seed->m_Pos.Z, start.Z, 0.2f);
}

TEST(BossFlowerTest, WithTheSeedPoolTakenTheVolleyEndsWithoutSeeds)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.takePool(BULLET_DANDELION_SEED);
    w.bench().frame(30);
    const VolleyRun run = runVolleys(w);
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_TIRED);
    EXPECT_EQ(run.seeds, std::vector<int>{0});
    EXPECT_EQ(plays(52), 0);
}

TEST(BossFlowerTest, OnlyATiredFlowerIsHurtAndTheHeadPassesTheHitDown)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frame(30);
    FlowerLevel::attack(w.flower);
    FlowerLevel::attack(w.head);
    w.bench().frames(2, 30);
    EXPECT_EQ(w.flower->m_Lives, 4);
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_IDLE);

    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    w.bench().frame(30);
    EXPECT_FALSE(w.flower->m_bContactHurts);
    EXPECT_EQ(w.head->m_State, CBossFlower::STATE_TIRED);
    EXPECT_TRUE(w.head->m_bVisible);
    EXPECT_TRUE(SoundRecorder::isPlaying(163));
    FlowerLevel::attack(w.head);
    w.until([&] { return w.flower->m_State != CBossFlower::STATE_TIRED; }, 3);
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_HURT);
    EXPECT_EQ(w.flower->m_Lives, 3);
    EXPECT_EQ(plays(161), 1);
    EXPECT_FALSE(SoundRecorder::isPlaying(163));
    w.bench().frame(30);
    EXPECT_EQ(w.head->m_State, CBossFlower::STATE_HURT);
    EXPECT_FALSE(w.head->m_bActive);
    // The flash: period 400, red at the clip's start, white once it ends.
    const irr::video::SColor c = w.flower->m_pMeshNode->getMaterial(0).Diffuse;
    EXPECT_EQ(c.getRed(), 255u);
    EXPECT_LT(c.getGreen(), 255u);
    w.until([&] { return w.flower->m_State != CBossFlower::STATE_HURT; });
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_IDLE);
    EXPECT_EQ(std::string(w.flower->GetCurAnimName()), "resume");
    EXPECT_EQ(w.flower->m_pMeshNode->getMaterial(0).Diffuse.color, 0xFFFFFFFFu);
    EXPECT_TRUE(w.flower->m_bActive);
    // The next cycle has two volleys (one hit taken).
    const VolleyRun run = runVolleys(w);
    EXPECT_EQ(run.seeds, (std::vector<int>{1, 2}));
}

TEST(BossFlowerTest, TheFifthHitKillsAndTheResultIsSavedOnce)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    const int saves = saveCounter(w);
    // A hit that leaves no life is still a hurt.
    w.flower->m_Lives = 1;
    FlowerLevel::attack(w.head);
    w.bench().frames(2, 30);
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_HURT);
    EXPECT_EQ(w.flower->m_Lives, 0);
    EXPECT_FALSE(_is_boss_dead);
    w.flower->m_State = CBossFlower::STATE_TIRED;
    FlowerLevel::attack(w.flower);
    w.bench().frame(30);
    EXPECT_EQ(w.flower->m_State, CBossFlower::STATE_DYING);
    EXPECT_EQ(std::string(w.flower->GetCurAnimName()), "die");
    EXPECT_TRUE(_is_boss_dead);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    EXPECT_EQ(saveCounter(w), saves);
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_DEAD; });
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_EQ(plays(162), 1);
    w.bench().frames(20, 30);
    EXPECT_EQ(saveCounter(w), saves + 1);
    EXPECT_EQ(plays(162), 1);
    EXPECT_FALSE(w.flower->m_bVisible);
    EXPECT_FALSE(w.head->m_bActive);
}

TEST(BossFlowerTest, TiredTenSecondsFromTheEndOfTirePreThenContactHurtsAgainAfterResume)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    w.until([&] { return std::string(w.flower->GetCurAnimName()) == "tire"; });
    EXPECT_FALSE(w.flower->m_bContactHurts);
    const int frames = w.until([&] { return w.flower->m_State != CBossFlower::STATE_TIRED; }, 1000);
    EXPECT_EQ(frames, 334);
    EXPECT_EQ(std::string(w.flower->GetCurAnimName()), "resume");
    EXPECT_FALSE(w.flower->m_bContactHurts);
    EXPECT_FALSE(SoundRecorder::isPlaying(163));
    w.until([&] { return w.flower->m_bContactHurts; }, 20);
    EXPECT_TRUE(w.flower->m_bContactHurts);
    EXPECT_EQ(std::string(w.flower->GetCurAnimName()), "idle");
}

TEST(BossFlowerTest, InGameOverTheTiredSoundStopsAndStaysOff)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    w.bench().frame(30);
    EXPECT_TRUE(SoundRecorder::isPlaying(163));
    const int before = plays(163);
    _is_gameover = true;
    w.bench().frames(5, 30);
    EXPECT_FALSE(SoundRecorder::isPlaying(163));
    EXPECT_EQ(plays(163), before);
    _is_gameover = false;
}

TEST(BossFlowerTest, TheHeadSitsOnItsBoneAndTheBodyBoxOnItsOwn)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.bench().frames(3, 30);
    // The model is drawn at scale 1.2: the head bone (0, 0, 3) sits at
    // z 3.6 and the head's box (-1, -1, 0)-(1, 1, 0.8) grows with it.
    const vector3df p = w.head->m_Pos;
    EXPECT_NEAR(p.X, 0.0f, 1e-4f);
    EXPECT_NEAR(p.Y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.Z, 3.6f, 1e-4f);
    const irr::core::aabbox3df b = w.head->GetBox();
    EXPECT_NEAR(b.MinEdge.X, -1.2f, 1e-4f);
    EXPECT_NEAR(b.MinEdge.Y, 8.8f, 1e-4f);
    EXPECT_NEAR(b.MinEdge.Z, 3.6f, 1e-4f);
    EXPECT_NEAR(b.MaxEdge.X, 1.2f, 1e-4f);
    EXPECT_NEAR(b.MaxEdge.Y, 11.2f, 1e-4f);
    EXPECT_NEAR(b.MaxEdge.Z, 4.56f, 1e-4f);
    // The flower's own box: the unit box at "Bone11" (z 1.2), unscaled.
    const irr::core::aabbox3df fb = w.flower->GetBox();
    EXPECT_NEAR(fb.MinEdge.Z, 0.2f, 1e-4f);
    EXPECT_NEAR(fb.MaxEdge.Z, 2.2f, 1e-4f);
    EXPECT_NEAR(fb.MinEdge.Y, 9.0f, 1e-4f);
    EXPECT_NEAR(fb.MaxEdge.Y, 11.0f, 1e-4f);
    // Both answer their boxes their own way, so the actors' sweep asks them
    // rather than read the box they keep.
    EXPECT_EQ(w.flower->CachedBox(), nullptr);
    EXPECT_EQ(w.head->CachedBox(), nullptr);
}

TEST(BossFlowerTest, TheLinkedFireBurnsWhileTheFlowerHurtsAndIsOutWhileItIsTired)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    CFire* fire = w.world.actor<CFire>(k_flowerFireWp);
    ASSERT_NE(fire, nullptr);
    w.bench().frames(20, 30);
    EXPECT_EQ(fire->m_pBossLink, w.flower);
    EXPECT_EQ(fire->m_State, CFire::FIRE_BURN);
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    w.bench().frames(60, 30);
    EXPECT_EQ(fire->m_State, CFire::FIRE_OUT);
    w.until([&] { return w.flower->m_bContactHurts; });
    w.bench().frames(3, 30);
    EXPECT_NE(fire->m_State, CFire::FIRE_OUT);
    EXPECT_NE(fire->m_State, CFire::FIRE_DIE_DOWN);
}

namespace
{

// The tired flower's head carries the player who lands on it: each frame
// it tells him it carries him, and he moves by its own move along his path
// (the head bone is swayed by hand: the test model's clips hold it still).
TEST(BossFlowerTest, TheTiredHeadCarriesThePlayerStandingOnIt)
{
    FlowerLevel w;
    ASSERT_TRUE(w.ready());
    w.until([&] { return w.flower->m_State == CBossFlower::STATE_TIRED; });
    w.bench().frame(30);
    ASSERT_EQ(w.head->m_State, CBossFlower::STATE_TIRED);
    CBoy& boy = w.boy();
    const irr::core::aabbox3df top = w.head->GetBox();
    boy.m_Pos = boy.m_LastPos = vector3df(0, 10, top.MaxEdge.Z + 0.5f);
    boy.SetMotion(MOTION_FALL);
    w.bench().frames(30, 30);
    EXPECT_NEAR(boy.GetBox().MinEdge.Z, top.MaxEdge.Z, 0.02f);

    irr::scene::ISceneNode* bone = w.flower->m_pNode->getSceneNodeFromName("Bone12");
    ASSERT_NE(bone, nullptr);
    for (int i = 0; i < 10; ++i)
    {
        bone->setPosition(bone->getPosition() + vector3df(0.0f, 0.02f, 0.0f));
        const vector3df before = boy.m_Pos;
        w.bench().frame(30);
        // The model is drawn at scale 1.2 and faces the player (-y).
        const vector3df head = w.head->m_Pos - w.head->m_LastPos, moved = boy.m_Pos - before;
        EXPECT_NEAR(head.X, 0.0f, 1e-5f) << i;
        EXPECT_NEAR(head.Y, -0.024f, 1e-5f) << i;
        EXPECT_NEAR(moved.X, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(moved.Y, -0.024f, 1e-4f) << i;
        EXPECT_NEAR(boy.GetBox().MinEdge.Z, w.head->GetBox().MaxEdge.Z, 0.02f) << i;
    }
    EXPECT_NEAR(boy.m_Pos.Y, 10.0f - 0.24f, 1e-3f);
}

} // namespace
