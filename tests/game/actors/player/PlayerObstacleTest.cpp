// The player's screen obstacles: made by the level in its path-camera
// levels, placed where the rays through the screen's bottom and top centre
// meet the "col_path" strip, pushing the player back and failing him off
// screen; without the strip they do nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CBoy.h"
#include "CCameraControl.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMySceneCollisionManager.h"
#include "CPlayerObstacle.h"
#include "GameFlags.h"
#include "ICameraSceneNode.h"
#include "IVideoDriver.h"
#include "Path.h"
#include "PlayerBench.h"
#include "Scene3d.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;

namespace
{

namespace shape = formats::shape;

//! The kit's level at index level, with (strip) a "col_path" wall standing
//! at x 5 across y -60..60, z -60..60.
formats::LevelFiles stripFiles(int level, bool strip)
{
    formats::LevelFiles files = kitFiles(level);
    if (strip)
        files.level.path = shape::quad({5, -60, -60}, {5, 60, -60}, {5, 60, 60}, {5, -60, 60}, {-1, 0, 0});
    return files;
}

//! The player on a path along +y, the camera following it from -x, and the
//! two obstacles as the level makes them.
struct ObstacleBench
{
    ObstacleBench(int level, bool strip) : p(stripFiles(level, strip), atLevel(level), true)
    {
        velmora::testing::resetGameFlags();
        if (!p.boy)
            return;
        for (int k = 0; k < 2; ++k)
        {
            CPlayerObstacle* o = new CPlayerObstacle(-1);
            o->m_ObstacleIndex = k;
            if (!level_().AddActor(o, WP_PLAYER_OBSTACLE))
                return;
            obstacles[k] = o;
        }
        p.boy->m_Motion = MOTION_IDLE;
        PlayerPathGraph& g = p.boy->m_PathGraph;
        g.m_PathListStore.push_back(PathList());
        PathList* list = &*g.m_PathListStore.getLast();
        Path* seg = new Path(vector3df(0, -40, 0), vector3df(0, 40, 0));
        seg->m_CamDirStart = seg->m_CamDirEnd = vector3df(1, 0, 0);
        list->push_back(seg);
        g.m_pCurPathList = list;
        p.boy->m_CurPath = list->begin();
        p.boy->m_PathPos = 40.0f;
        cam().m_pTarget = p.boy;
        level_().m_pPlayer = p.boy;
        ok = true;
    }

    CLevel& level_() { return p.bench.level(); }
    CCameraControl& cam() { return level_().m_Camera; }
    Scene3d& scene() { return p.bench.scene(); }

    //! The camera set for the frame, and the frame's obstacles.
    void frame()
    {
        cam().Update(33);
        cam().Apply();
        scene().Render();
        for (CPlayerObstacle* o : obstacles)
        {
            o->m_Step = 0.033f;
            o->Update(33);
        }
    }

    //! The messages waiting in the player's inbox.
    std::vector<MsgObject> inbox()
    {
        std::vector<MsgObject> out;
        for (int i = p.boy->m_InboxRead; i != p.boy->m_InboxWrite; i = (i + 1) % ACTOR_INBOX_SIZE)
            out.push_back(p.boy->m_Inbox[i]);
        return out;
    }

    //! The game-wide flags the test changed go back for the next test.
    ~ObstacleBench() { velmora::testing::resetGameFlags(); }

    PlayerBench p;
    CPlayerObstacle* obstacles[2] = {};
    bool ok = false;
};

TEST(PlayerObstacle, TheLevelMakesTwoBeforeThePlayerInPathCameraLevels)
{
    for (int index : {2, 5, 6, 22})
    {
        SCOPED_TRACE(index);
        formats::LevelFiles files(index);
        files.level.entry.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER);
        LevelContext bench(files);
        ASSERT_TRUE(bench.ok());
        CLevel& level = bench.level();
        level.m_nLoadStep = 0;
        int answer = 0;
        for (int calls = 0; answer == 0 && calls < 100; ++calls)
            answer = level.DoLoad();
        ASSERT_EQ(answer, 1);
        const bool mode2 = index != 5;
        ASSERT_NE(level.m_pPlayer, nullptr);
        EXPECT_EQ(level.m_pPlayer->m_ActorUid, mode2 ? 2u : 0u);
        if (!mode2)
            continue;
        for (int k = 0; k < 2; ++k)
        {
            CPlayerObstacle* o = dynamic_cast<CPlayerObstacle*>(level.FindObj(k));
            ASSERT_NE(o, nullptr) << k;
            EXPECT_EQ(o->m_Kind, WP_PLAYER_OBSTACLE);
            EXPECT_EQ(o->m_ObstacleIndex, k);
            EXPECT_EQ(o->m_TypeId, -1);
            EXPECT_EQ(o->m_ActiveRange, 8);
        }
    }
}

TEST(PlayerObstacle, StandsWhereTheScreensEdgeRayMeetsTheStripAndPushesBack)
{
    ObstacleBench b(6, true);
    ASSERT_TRUE(b.ok);
    CBoy* boy = b.p.boy;
    boy->m_Pos = boy->m_LastPos = vector3df(0, 0, 0);
    b.cam().SetControl(CAM_PATH, true);
    for (CPlayerObstacle* o : b.obstacles)
    {
        o->ReInit();
        ASSERT_NE(o->m_pPathSelector, nullptr);
        EXPECT_FALSE(o->m_bVisible);
        EXPECT_EQ(o->m_ModelBox, aabbox3df(-10, -1.1f, -100, 10, 0.1f, 100));
    }
    // Far behind him: the first frame only places the obstacles.
    b.frame();
    for (CPlayerObstacle* o : b.obstacles)
    {
        EXPECT_TRUE(o->m_bPlaced);
        EXPECT_TRUE(o->m_bActive);
        EXPECT_EQ(o->m_Pos, vector3df(0, 0, 0));
    }
    b.frame();
    // On the strip, where the bottom and top centres of the view show.
    irr::scene::ICameraSceneNode* cam = b.scene().GetCurCameraNode();
    ASSERT_NE(cam, nullptr);
    const irr::core::dimension2d<irr::s32> screen = b.scene().m_pDriver->getScreenSize();
    const int wantY[2] = {screen.Height, 10};
    for (int k = 0; k < 2; ++k)
    {
        CPlayerObstacle* o = b.obstacles[k];
        EXPECT_NEAR(o->m_Pos.X, 5.0f, 1e-3f) << k;
        const irr::core::position2d<irr::s32> s =
            b.scene().m_pCollisionManager->getScreenCoordinatesFrom3DPosition(o->m_Pos, cam);
        EXPECT_LE(std::abs(s.X - screen.Width / 2), 1) << k;
        EXPECT_LE(std::abs(s.Y - wantY[k]), 1) << k;
    }
    EXPECT_TRUE(b.inbox().empty());

    // The player overlapping the first obstacle is pushed out across its -y
    // side; the second pushes nobody.
    CPlayerObstacle* first = b.obstacles[0];
    boy->m_Pos = boy->m_LastPos = vector3df(0, first->m_Pos.Y - 0.5f, first->m_Pos.Z);
    boy->UpdateBBox();
    const aabbox3df his = boy->GetBox();
    b.frame();
    const float wall = first->GetBox().MinEdge.Y;
    const std::vector<MsgObject> msgs = b.inbox();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].m_MsgId, MSG_PUSH_PLAYER);
    EXPECT_EQ(msgs[0].m_SenderUid, first->m_ActorUid);
    EXPECT_EQ(msgs[0].m_Extra.m_Vec.X, 0.0f);
    EXPECT_NEAR(msgs[0].m_Extra.m_Vec.Y, wall - his.MaxEdge.Y, 1e-4f);
    EXPECT_EQ(msgs[0].m_Extra.m_Vec.Z, 0.0f);
    EXPECT_EQ(msgs[0].m_Extra.m_Int, 0);
    EXPECT_LT(msgs[0].m_Extra.m_Vec.Y, 0.0f);
}

TEST(PlayerObstacle, APlayerBeyondTheScreenLimitsFails)
{
    ObstacleBench b(6, true);
    ASSERT_TRUE(b.ok);
    CBoy* boy = b.p.boy;
    b.cam().SetControl(CAM_PATH, true);
    b.cam().m_bFollowHeight = false;
    for (CPlayerObstacle* o : b.obstacles)
        o->ReInit();
    b.frame();
    // In view, then far below the screen's bottom edge (landscape y > 400).
    boy->m_Pos = boy->m_LastPos = vector3df(0, 0, 0);
    b.frame();
    EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
    boy->m_Pos = boy->m_LastPos = vector3df(0, 0, -40);
    vector3df at = boy->m_Pos;
    const irr::core::position2d<irr::s32> s = b.scene().GetScreenPos(at, true);
    ASSERT_GT(s.Y / g_fScreenScale, 400.0f);
    b.frame();
    EXPECT_EQ(boy->m_Motion, MOTION_FAIL);
    EXPECT_EQ(b.p.clip(), "fail");
    // Flying out of a cannon he may leave the screen.
    boy->m_Motion = MOTION_FLY_OUT;
    b.frame();
    EXPECT_EQ(boy->m_Motion, MOTION_FLY_OUT);
}

TEST(PlayerObstacle, InactiveOutsideThePathCameraAndWithoutTheStrip)
{
    {
        // Another camera mode, or the player held by a script.
        ObstacleBench b(6, true);
        ASSERT_TRUE(b.ok);
        CBoy* boy = b.p.boy;
        for (CPlayerObstacle* o : b.obstacles)
            o->ReInit();
        b.cam().SetControl(CAM_TARGET, true);
        boy->m_Pos = boy->m_LastPos = vector3df(0, 0, -40);
        b.frame();
        b.frame();
        EXPECT_FALSE(b.obstacles[0]->m_bActive);
        EXPECT_FALSE(b.obstacles[0]->m_bPlaced);
        b.cam().SetControl(CAM_PATH, true);
        b.cam().m_bFollowHeight = false;
        boy->m_Motion = MOTION_WAIT;
        b.frame();
        b.frame();
        EXPECT_FALSE(b.obstacles[0]->m_bActive);
        EXPECT_EQ(boy->m_Motion, MOTION_WAIT);
        // In the frame a cut-scene was skipped.
        boy->m_Motion = MOTION_IDLE;
        b.level_().m_bSkipped = true;
        b.frame();
        b.frame();
        EXPECT_FALSE(b.obstacles[1]->m_bActive);
        EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
    }
    {
        ObstacleBench b(6, false);
        ASSERT_TRUE(b.ok);
        CBoy* boy = b.p.boy;
        b.cam().SetControl(CAM_PATH, true);
        b.cam().m_bFollowHeight = false;
        ::testing::internal::CaptureStderr();
        for (int restart = 0; restart < 2; ++restart)
            for (CPlayerObstacle* o : b.obstacles)
                o->ReInit();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err; // one per obstacle
        EXPECT_NE(err.find("col_path"), std::string::npos) << err;
        EXPECT_EQ(b.obstacles[0]->m_pPathSelector, nullptr);
        // Overlapping the origin, and off screen: nothing happens.
        boy->m_Pos = boy->m_LastPos = vector3df(0, 0, -40);
        for (int i = 0; i < 3; ++i)
            b.frame();
        EXPECT_FALSE(b.obstacles[0]->m_bActive);
        EXPECT_EQ(b.obstacles[0]->m_Pos, vector3df(0, 0, 0));
        EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
        EXPECT_TRUE(b.inbox().empty());
    }
}

} // namespace
