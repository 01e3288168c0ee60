// Check points in writer-made levels: their reach by level, the player's
// failing motion, the saving steps with the save file they write, the spin
// and the end, a restart, and the snowman's stage in level 15. Also the
// registration of this family's kinds (check points, gates, cut-scene
// actors) and the level's own trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActorFlags.h"
#include "CBossSnowMan.h"
#include "CCheckpoint.h"
#include "CGameTrigger.h"
#include "CGate.h"
#include "CMainGame.h"
#include "CTrailerActor.h"
#include "ISceneNode.h"
#include "ObjectLevel.h"
#include "SaveFile.h"

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::ObjectLevel;
using velmora::testing::objectFiles;
using velmora::testing::RecordingActor;

const int k_cpWp = 2;

formats::LevelFiles CheckpointFiles(int level, int kind = WP_CHECKPOINT)
{
    formats::LevelFiles files = objectFiles(level);
    files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(30)));
    files.level.waypoint(static_cast<int16_t>(kind), {0, 10, 0});
    return files;
}

formats::SaveFile Saved(const ObjectLevel& run)
{
    std::optional<formats::SaveFile> s = formats::readSaveFile(run.bench.folder() + "/velmora.sav");
    EXPECT_TRUE(s.has_value());
    return s.value_or(formats::SaveFile());
}

bool Shown(const CDynamicObject* a)
{
    return a->m_pNode && a->m_pNode->isVisible();
}

TEST(ObjectRegistration, CheckPointsGatesAndCutSceneActorsLoadWithTheirClasses)
{
    formats::LevelFiles files = objectFiles(3);
    formats::LevelSpec& s = files.level;
    s.waypoint(WP_CHECKPOINT, {0, 2, 0});
    s.waypoint(WP_CHECKPOINT_ALT, {0, 4, 0});
    s.waypoint(WP_CHECKPOINT_ALT2, {0, 6, 0});
    s.waypoint(WP_GATE, {0, 8, 0}).withParams({1, 101}).scriptRow(0);
    s.waypoint(WP_TRAILER_ACTOR, {0, 10, 0}).withParams({12});
    s.waypoint(WP_TRIGGER, {0, 12, 0}).area(1, {1, 0, 0});
    s.entry.script(100);
    ::testing::internal::CaptureStderr();
    ObjectLevel run(files, 3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.ready());
    EXPECT_EQ(err.find("Way point"), std::string::npos) << err;

    for (int id : {2, 3, 4})
    {
        CCheckpoint* cp = run.actor<CCheckpoint>(id);
        ASSERT_NE(cp, nullptr) << id;
        EXPECT_EQ(cp->m_TypeId, 30);
        EXPECT_EQ(cp->m_Kind, s.entry.waypoints[id].kind);
    }
    CGate* gate = run.actor<CGate>(5);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_TypeId, 27);
    EXPECT_TRUE(gate->m_bEnableInit);
    EXPECT_EQ(gate->m_ScriptRow, 0);
    EXPECT_EQ(gate->m_ActiveRange, 8);
    CTrailerActor* puppet = run.actor<CTrailerActor>(6);
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->m_TypeId, 4115);
    EXPECT_EQ(puppet->m_ActorKind, 12);
    EXPECT_EQ(puppet->m_ActiveRange, 0);
    ASSERT_EQ(run.level().m_Triggers.size(), 1u);
    EXPECT_EQ(run.level().m_Triggers[0]->m_AreaKind, 1);
}

// The gate and the cut-scene actor read their argument; a recipe without it
// gives null and the factory's line.
TEST(ObjectRegistration, CreatorsGiveNullForRecipesWithoutTheirArguments)
{
    for (int kind : {WP_GATE, WP_TRAILER_ACTOR})
    {
        ActorRecipe r;
        r.kind = kind;
        r.typeId = 26;
        EXPECT_EQ(FindActorCreator(kind)(r), nullptr) << kind;
    }
    ActorRecipe r;
    r.kind = WP_CHECKPOINT;
    r.typeId = 30;
    CDynamicObject* cp = FindActorCreator(WP_CHECKPOINT)(r);
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->m_State, 1) << "constructed waiting";
    delete cp;
}

// Reach: 1 unit horizontally (squared 1), about 7.07 in level 15 (squared
// 50), 3 units in height in both; the player standing, not failing.
TEST(Checkpoint, ReachesByLevel)
{
    struct Case
    {
        int level;
        vector3df offset; // player minus check point
        bool reached;
    };
    const Case cases[] = {
        {3, {0.9f, 0, 0}, true},  {3, {0, -1.1f, 0}, false}, {3, {0, 0, 2.9f}, true},  {3, {0, 0, -3.1f}, false},
        {3, {0.6f, 0.6f, 0}, true}, {3, {0.75f, 0.75f, 0}, false},
        {15, {7.0f, 0, 0}, true}, {15, {0, 7.1f, 0}, false}, {15, {0, 0, 2.9f}, true}, {15, {0, 0, 3.1f}, false}};
    for (int level : {3, 15})
    {
        ObjectLevel run(CheckpointFiles(level), level);
        ASSERT_TRUE(run.ready()) << level;
        CCheckpoint* cp = run.actor<CCheckpoint>(k_cpWp);
        ASSERT_NE(cp, nullptr);
        for (const Case& c : cases)
        {
            if (c.level != level)
                continue;
            cp->m_State = 1;
            run.boy->m_Motion = MOTION_IDLE;
            run.boy->m_Pos = cp->m_Pos + c.offset;
            cp->Update(30);
            EXPECT_EQ(cp->m_State, c.reached ? 2 : 1)
                << "level " << level << " offset " << c.offset.X << " " << c.offset.Y << " " << c.offset.Z;
        }
    }
}

TEST(Checkpoint, SavesOnceThenSpinsAndHidesUntilTheRestart)
{
    ObjectLevel run(CheckpointFiles(3), 3);
    ASSERT_TRUE(run.ready());
    CCheckpoint* cp = run.actor<CCheckpoint>(k_cpWp);
    ASSERT_NE(cp, nullptr);
    CBoy* boy = run.boy;
    getGame()->m_SavedBossStage = 4;

    // The level start leaves it in state 0: hidden and no candidate.
    EXPECT_EQ(cp->m_State, 0);
    boy->m_Pos = cp->m_Pos + vector3df(0.5f, 0, 0);
    boy->m_Motion = MOTION_FAIL;
    cp->Update(30);
    EXPECT_EQ(cp->m_State, 1);
    EXPECT_FALSE(Shown(cp));
    EXPECT_FALSE(cp->m_bActive);
    EXPECT_FALSE(cp->m_bVisible);
    const uint32_t counter = Saved(run).counter;

    // Failing inside: nothing; the motion changes and the next update saves.
    cp->Update(30);
    EXPECT_EQ(cp->m_State, 1);
    EXPECT_EQ(Saved(run).counter, counter);
    boy->m_Motion = MOTION_IDLE;
    _is_magnetic = true;
    _is_saved_magnetic = false;
    cp->Update(30);
    _is_magnetic = false;
    EXPECT_EQ(cp->m_State, 2);
    EXPECT_EQ(boy->m_CheckPointPos, cp->m_Pos);
    EXPECT_TRUE(_is_saved_magnetic);
    EXPECT_TRUE(Shown(cp));
    EXPECT_FALSE(cp->m_bActive);
    formats::SaveFile saved = Saved(run);
    EXPECT_EQ(saved.counter, counter + 1);
    EXPECT_EQ(saved.checkPointLevel, 3);
    EXPECT_EQ(saved.checkPointPos[0], cp->m_Pos.X);
    EXPECT_EQ(saved.checkPointPos[1], cp->m_Pos.Y);
    EXPECT_EQ(saved.checkPointPos[2], cp->m_Pos.Z);
    EXPECT_EQ(saved.magnetic, 1);
    EXPECT_EQ(saved.pathIndex, 0);
    EXPECT_EQ(getGame()->m_SavedBossStage, 4) << "only level 15 stores the boss stage";

    // Spinning 10 radians a second: after 990 ms the facing is at 9.9.
    for (int i = 0; i < 33; ++i)
        cp->Update(30);
    EXPECT_NEAR(cp->m_FaceDir.X, std::cos(9.9f), 1e-5f);
    EXPECT_NEAR(cp->m_FaceDir.Y, std::sin(9.9f), 1e-5f);
    EXPECT_EQ(cp->m_FaceDir.Z, 0.0f);
    // At 1980 ms still spinning; past 2000 state 3, and the next update
    // hides it.
    for (int i = 0; i < 33; ++i)
        cp->Update(30);
    EXPECT_EQ(cp->m_State, 2);
    cp->Update(30);
    EXPECT_EQ(cp->m_CheckTimer, 2010.0f);
    EXPECT_EQ(cp->m_State, 3);
    EXPECT_TRUE(Shown(cp));
    cp->Update(30);
    EXPECT_FALSE(Shown(cp));
    cp->Update(30);
    EXPECT_EQ(cp->m_State, 3);
    EXPECT_EQ(Saved(run).counter, counter + 1) << "saved once";

    // A restart makes it ready again.
    run.level().Restart(true);
    EXPECT_EQ(cp->m_State, 0);
    cp->Update(30);
    boy->m_Pos = cp->m_Pos;
    boy->m_Motion = MOTION_IDLE;
    cp->Update(30);
    EXPECT_EQ(cp->m_State, 2);
    EXPECT_EQ(Saved(run).counter, counter + 2);
}

// In level 15 the snowman's stage goes with the check point: the last
// snowman in the actor list wins, an actor of the snowman's kind that is
// no snowman is passed over, and without any the stage stays as it was.
TEST(Checkpoint, SnowmanLevelStoresTheBossStage)
{
    for (bool snowmen : {true, false})
    {
        ObjectLevel run(CheckpointFiles(15), 15);
        ASSERT_TRUE(run.ready());
        CCheckpoint* cp = run.actor<CCheckpoint>(k_cpWp);
        ASSERT_NE(cp, nullptr);
        getGame()->m_SavedBossStage = 9;
        if (snowmen)
        {
            CLevel& level = run.level();
            CBossSnowMan* a = velmora::testing::makeActor<CBossSnowMan>(run.bench, 91, WP_BOSS_SNOWMAN, {5, 5, 0});
            CBossSnowMan* b = velmora::testing::makeActor<CBossSnowMan>(run.bench, 91, WP_BOSS_SNOWMAN, {6, 5, 0});
            RecordingActor* other = velmora::testing::makeActor<RecordingActor>(level, run.bench.scene(), 20,
                                                                                 WP_BOSS_SNOWMAN, {7, 5, 0});
            ASSERT_TRUE(a && b && other);
            a->m_Stage = 2;
            b->m_Stage = 1;
        }
        cp->Update(30);
        run.boy->m_Pos = cp->m_Pos + vector3df(6, 3, 0);
        cp->Update(30);
        EXPECT_EQ(cp->m_State, 2);
        EXPECT_EQ(getGame()->m_SavedBossStage, snowmen ? 1 : 9);
    }
}

} // namespace
