// Putting the player into play: diamonds, gravity zones, the level start
// with its appearance, the restart at a check point (the saved game's too),
// and setting him onto the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "UserData.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;

namespace
{

//! The kit's level at that index with a floor at z 0 and a ceiling at z
//! 4.4 over y -5..60, and one path of the player along +y from (0, 1, 0).
formats::LevelFiles roomFiles(int level)
{
    formats::LevelFiles files = kitFiles(level);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-5, 60, 0));
    files.level.collide(formats::ColKind::Solid, formats::shape::ceiling(-5, 60, 4.4f));
    // Carries the path's number, 1, and its only link, so the path has to be added from this way
    // point.
    files.level.entry.waypoint(0, {0, 1, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
    files.level.entry.waypoint(1, {0, 50, 0}).kindIs(WP_PLAYER);
    return files;
}

//! The player with his path, in a level of files (scene loaded).
struct RoomBench
{
    // A constructor cannot use ASSERT, so a failed load is passed on by clearing p.boy. Tests have
    // to check it for null before they go on.
    RoomBench(const formats::LevelFiles& files, int level) : p(files, atLevel(level), true)
    {
        const int loaded = p.boy ? p.bench.loadResource() : -1;
        EXPECT_EQ(loaded, 0);
        if (loaded != 0)
        {
            p.boy = nullptr;
            return;
        }
        CGameResource& res = p.bench.resource();
        // Needs the loaded resource, since the way points live there. The first path added becomes
        // the current one, so a test starts with exactly one list in the store.
        p.boy->m_PathGraph.AddWayPoint(&res.m_pWaypoints[0], &res);
    }

    USER_DATA& record() { return p.bench.game().m_userData; }
    // Fills the record that ReInit reads when the player has no check point of his own. The path
    // index is a position in the graph's store, so with the bench's single path 0 is the valid
    // one.
    void saveCheckPoint(const vector3df& pos, bool magnetic, int pathIndex)
    {
        record().checkPointPos[0] = pos.X;
        record().checkPointPos[1] = pos.Y;
        record().checkPointPos[2] = pos.Z;
        record().magnetic = magnetic ? 1 : 0;
        record().pathIndex = pathIndex;
    }

    PlayerBench p;
};

TEST(PlayerReInit, RestartsWithAtLeastTenDiamonds)
{
    const struct
    {
        // Ten is a lower limit and not a bonus: 4 becomes 10, while 37 stays 37.
        int diamonds, want;
    } cases[] = {{4, 10}, {0, 10}, {9, 10}, {10, 10}, {37, 37}};
    for (const auto& c : cases)
    {
        PlayerBench p(atLevel(16));
        ASSERT_NE(p.boy, nullptr);
        p.bench.level().m_nDiamonds = c.diamonds;
        // Lives are set only to show that the restart leaves them alone.
        p.bench.level().m_nLives = 3;
        p.boy->ReInit();
        EXPECT_EQ(p.bench.level().m_nDiamonds, c.want) << c.diamonds;
        EXPECT_EQ(p.bench.level().m_nLives, 3) << c.diamonds;
    }
}

TEST(PlayerReInit, TenGravityZoneNodesGiveTenWorldBoxes)
{
    formats::LevelFiles files = kitFiles(16);
    // The zones differ in Y and in height, so a box in the wrong slot would show. For k 3 the box
    // runs from (-2, 30, 0.5) to (2, 35, 9).
    for (int k = 0; k < 10; ++k)
        files.level.gravityZone({-2, 10.0f * k, 0.5f}, {2, 10.0f * k + 5, 6.0f + k});
    PlayerBench p(files, atLevel(16), true);
    ASSERT_NE(p.boy, nullptr);
    p.boy->ReInit();
    ASSERT_EQ(p.boy->m_GravityBoxCount, 10);
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ(p.boy->m_GravityBox[k].MinEdge, vector3df(-2, 10.0f * k, 0.5f)) << k;
        EXPECT_EQ(p.boy->m_GravityBox[k].MaxEdge, vector3df(2, 10.0f * k + 5, 6.0f + k)) << k;
        // Names count from 1 and boxes from 0, so the last box belongs to "gravity10", a number of
        // two digits.
        irr::scene::ISceneNode* node =
            p.bench.scene().m_pLevelRoot->getSceneNodeFromName(("gravity" + std::to_string(k + 1)).c_str());
        ASSERT_NE(node, nullptr);
        // ReInit hides a zone's node once its box is taken, so the volume is not drawn.
        EXPECT_FALSE(node->isVisible()) << k;
    }
}

TEST(PlayerReInit, GravityZonesOnlyInWorldFourAndEndAtAZoneWithoutMesh)
{
    formats::LevelFiles files = kitFiles(16);
    for (int k = 0; k < 4; ++k)
        files.level.gravityZone({-2, 10.0f * k, 0}, {2, 10.0f * k + 5, 6});
    {
        PlayerBench p(files, atLevel(16), true);
        ASSERT_NE(p.boy, nullptr);
        // "gravity3" becomes a node without a mesh.
        irr::scene::ISceneNode* root = p.bench.scene().m_pLevelRoot;
        // The zone's real node has to give up the name first, or the lookup could find it instead
        // of the node without a mesh.
        root->getSceneNodeFromName("gravity3")->setName("renamed");
        irr::scene::ISceneNode* empty = p.bench.scene().m_pSceneManager->addEmptySceneNode(root, -1);
        ASSERT_NE(empty, nullptr);
        empty->setName("gravity3");
        ::testing::internal::CaptureStderr();
        p.boy->ReInit();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // "gravity4" still has its mesh but is not counted: the scan ends at the first zone it
        // cannot use and does not skip over it.
        EXPECT_EQ(p.boy->m_GravityBoxCount, 2);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("gravity3"), std::string::npos) << err;
    }
    // The level number in the files is changed together with the one given to the bench. The zones
    // stay in the files, so the count of 0 below comes from the level and not from a lack of
    // zones.
    files.level.level = 8;
    PlayerBench other(files, atLevel(8), true);
    ASSERT_NE(other.boy, nullptr);
    other.boy->ReInit();
    EXPECT_EQ(other.boy->m_GravityBoxCount, 0);
}

TEST(PlayerReInit, LevelStartAppearanceAndIntro)
{
    const struct
    {
        int level;
        int motion;
        float rise;
        bool intro;
        int introTime;
        bool shown;
    } cases[] = {
        {16, MOTION_ALT_MODEL, 1.2f, true, 2000, true},
        {19, MOTION_IDLE, 0.0f, false, 0, true},   // boss level
        {25, MOTION_IDLE, 0.0f, false, 0, true},   // the final boss
        {26, MOTION_INTRO_SCRIPT, 1.2f, true, 0, false},
    };
    for (const auto& c : cases)
    {
        PlayerBench p(atLevel(c.level));
        ASSERT_NE(p.boy, nullptr);
        CBoy* boy = p.boy;
        // The rise is added to the current height but not to the last one: level 16 starts with
        // m_Pos.Z at 1.7 and m_LastPos.Z at 0.5.
        boy->m_SpawnPos = vector3df(0, 2, 0.5f);
        // Both flags are globals that outlive a player, so they are set here to show that ReInit
        // clears them.
        _is_G_reverse = true;
        _is_magnetic = true;
        boy->ReInit();
        EXPECT_EQ(boy->m_Motion, c.motion) << c.level;
        EXPECT_FLOAT_EQ(boy->m_Pos.Z, 0.5f + c.rise) << c.level;
        EXPECT_FLOAT_EQ(boy->m_LastPos.Z, 0.5f) << c.level;
        EXPECT_EQ(boy->m_bIntro, c.intro) << c.level;
        EXPECT_EQ(boy->m_IntroTime, c.introTime) << c.level;
        EXPECT_EQ(boy->m_pNode->isVisible(), c.shown) << c.level;
        EXPECT_FALSE(_is_G_reverse);
        EXPECT_FALSE(_is_magnetic);
        EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_NORMAL);
        EXPECT_EQ(boy->m_BoxMode, 2);
        // The ground height follows the raised position, not the spawn height.
        EXPECT_FLOAT_EQ(boy->m_GroundZ, boy->m_Pos.Z);
        // The history is filled with the new position, so what reads it later does not meet places
        // from before the restart.
        EXPECT_EQ(boy->m_PosHistory[0], boy->m_Pos);
        EXPECT_EQ(boy->m_PosHistory[29], boy->m_Pos);
        EXPECT_EQ(boy->m_FaceDir, vector3df(0, 1, 0));
        EXPECT_EQ(boy->m_SfxImageTime, -1);
    }
}

TEST(PlayerReInit, LevelStartTakesTheFirstPathsStart)
{
    RoomBench r(roomFiles(3), 3);
    ASSERT_NE(r.p.boy, nullptr);
    CBoy* boy = r.p.boy;
    // A zero vector counts as having no check point, which sends ReInit to the level start.
    boy->m_CheckPointPos = vector3df(0, 0, 0);
    // Away from the path, so the position checked below must come from ReInit.
    boy->m_Pos = vector3df(7, 7, 7);
    boy->ReInit();
    EXPECT_EQ(boy->m_Pos, vector3df(0, 1, 0));
    EXPECT_EQ(boy->m_PathGraph.m_pCurPathList, &*boy->m_PathGraph.m_PathListStore.begin());
    // The level start also remembers its path as the saved one.
    EXPECT_EQ(boy->m_PathGraph.m_pSavedPathList, boy->m_PathGraph.m_pCurPathList);
    EXPECT_EQ(boy->m_FaceDir, vector3df(0, 1, 0));
}

TEST(PlayerReInit, ACheckPointInAZoneOfAMagneticSaveRestartsUpsideDown)
{
    formats::LevelFiles files = roomFiles(16);
    // Encloses the check point (0, 5, 3) used below. The zone is the same in both rounds, so the
    // difference between them comes from the saved flag.
    files.level.gravityZone({-2, 0, 0.5f}, {2, 10, 4.5f});
    for (bool magnetic : {true, false})
    {
        RoomBench r(files, 16);
        ASSERT_NE(r.p.boy, nullptr);
        CBoy* boy = r.p.boy;
        r.saveCheckPoint(vector3df(0, 5, 3), magnetic, 0);
        boy->ReInit();
        EXPECT_EQ(boy->m_CheckPointPos, vector3df(0, 5, 3));
        EXPECT_EQ(_is_saved_magnetic, magnetic);
        EXPECT_EQ(_is_magnetic, magnetic);
        EXPECT_EQ(r.p.bench.effects().m_reverseGravitySFX.IsActive(), magnetic);
        // Level 16 plays an intro at its start, but a restart at a check point goes without it.
        EXPECT_FALSE(boy->m_bIntro);
        EXPECT_EQ(boy->m_PathGraph.m_pCurPathList, &*boy->m_PathGraph.m_PathListStore.begin());
        EXPECT_EQ(_is_G_reverse, magnetic);
        EXPECT_EQ(boy->m_Motion, magnetic ? MOTION_IDLE : MOTION_IDLE);
        if (magnetic)
        {
            // Snapped under the ceiling at 4.4, the model hanging from it.
            EXPECT_NEAR(boy->m_Pos.Z, 4.35f, 1e-4f);
            // The negative Z scale turns the model over at an unchanged size of 1.2, and the
            // positive acceleration pulls him up towards the ceiling.
            EXPECT_EQ(boy->m_pNode->getScale(), vector3df(1.2f, 1.2f, -1.2f));
            EXPECT_FLOAT_EQ(boy->m_Accel.Z, 22.8f);
        }
        else
            EXPECT_FLOAT_EQ(boy->m_Pos.Z, 3.0f) << "the floor is beyond the probe";
        EXPECT_EQ(boy->m_PosHistory[10], boy->m_Pos);
    }
}

TEST(PlayerReInit, OwnCheckPointWinsOverTheSavedOne)
{
    RoomBench r(roomFiles(16), 16);
    ASSERT_NE(r.p.boy, nullptr);
    CBoy* boy = r.p.boy;
    // The two check points differ in Y and Z, so the final position tells which one was used.
    r.saveCheckPoint(vector3df(0, 5, 3), false, 0);
    boy->m_CheckPointPos = vector3df(0, 8, 0.5f);
    // Sets by hand the pointer that SavePathList would set, without writing the record, which has
    // to keep the other check point.
    boy->m_PathGraph.m_pSavedPathList = &*boy->m_PathGraph.m_PathListStore.begin();
    boy->ReInit();
    EXPECT_EQ(boy->m_CheckPointPos, vector3df(0, 8, 0.5f));
    // From 0.5 he is set down on the floor at 0 and ends 0.05 above it.
    EXPECT_NEAR(boy->m_Pos.Z, 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(boy->m_Pos.Y, 8.0f);
}

TEST(PlayerReInit, DamagedSavedCheckPoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        vector3df pos;
        // With one path stored, 7 and -2 both name none. The position is still taken then, and the
        // first path is used in place of the missing one.
        int pathIndex;
        bool taken;
        // Text that the single printed line must contain; null means that nothing may be printed.
        const char* line;
    } cases[] = {
        {{0, 5, nan}, 0, false, "not a position"},
        {{inf, 5, 1}, 0, false, "not a position"},
        {{0, 5, 1}, 7, true, "path index 7"},
        {{0, 5, 1}, -2, true, "path index -2"},
        {{0, 5, 1}, 0, true, nullptr},
    };
    for (const auto& c : cases)
    {
        RoomBench r(roomFiles(16), 16);
        ASSERT_NE(r.p.boy, nullptr);
        CBoy* boy = r.p.boy;
        r.saveCheckPoint(c.pos, false, c.pathIndex);
        ::testing::internal::CaptureStderr();
        boy->ReInit();
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.line)
        {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(c.line), std::string::npos) << err;
        }
        else
            EXPECT_EQ(err, "");
        if (c.taken)
        {
            EXPECT_EQ(boy->m_CheckPointPos, c.pos);
            EXPECT_EQ(boy->m_PathGraph.m_pSavedPathList, &*boy->m_PathGraph.m_PathListStore.begin());
            EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
        }
        else
        {
            // A refused position is not copied, so he is left without a check point and the level
            // start follows.
            EXPECT_EQ(boy->m_CheckPointPos, vector3df(0, 0, 0));
            EXPECT_EQ(boy->m_Motion, MOTION_ALT_MODEL) << "the level start";
            // A NaN carried over from the record would spread through the height, so this checks
            // that none got through.
            EXPECT_TRUE(std::isfinite(boy->m_Pos.Z));
        }
    }
}

TEST(PlayerReInit, CheckSetPosZPutsHimOnTheFloorOrUnderTheCeiling)
{
    formats::LevelFiles files = roomFiles(16);
    // Lies beyond the room's floor, which ends at Y 60, so no solid mesh is under the player at Y
    // 75.
    files.level.collide(formats::ColKind::Dead, formats::shape::floor(70, 80, 0));
    RoomBench r(files, 16);
    ASSERT_NE(r.p.boy, nullptr);
    CBoy* boy = r.p.boy;
    // Level 16 starts in its intro motion, so he is made idle and his box rebuilt before the
    // probes, which start from his middle.
    boy->ReInit();
    boy->SetMotion(MOTION_IDLE);
    boy->UpdateBBox();
    const struct
    {
        // Under normal gravity the probe goes down to the floor at 0, reversed it goes up to the
        // ceiling at 4.4, and he ends 0.05 short of either. From 3.9 that gives 4.35, while from
        // 1.0 the ceiling is out of reach and the height stays.
        vector3df pos;
        bool reversed;
        float want;
    } cases[] = {
        {{0, 2, 0.8f}, false, 0.05f},
        {{0, 2, -0.3f}, false, 0.05f}, // sunk a little: the probe starts at his middle
        {{0, 2, 3.0f}, false, 3.0f},   // the floor is beyond 2 below the middle
        {{0, 75, 0.8f}, false, 0.8f},  // the deadly mesh does not count
        {{0, 2, 3.9f}, true, 4.35f},
        {{0, 2, 1.0f}, true, 1.0f},
    };
    for (const auto& c : cases)
    {
        _is_G_reverse = c.reversed;
        // The box is rebuilt after the flag changes, so that the probe does not work from the
        // previous case's box.
        boy->UpdateBBox();
        boy->m_Pos = c.pos;
        boy->CheckSetPosZ();
        EXPECT_NEAR(boy->m_Pos.Z, c.want, 1e-5f) << c.pos.Y << " " << c.pos.Z << " " << c.reversed;
        EXPECT_FLOAT_EQ(boy->m_Pos.Y, c.pos.Y);
    }
    // The flag is global and the last cases leave it set, so it is cleared for the tests that run
    // afterwards.
    _is_G_reverse = false;
}

} // namespace
