// The level's frame on writer-made levels loaded by DoLoad: the pad masks
// turned into the player's input records, which actors run and which are
// shown by their range class, the group wake-up, the blob shadows, the
// update order and the player running alone; the in-game state's frame.

#include "ActorFactory.h"
#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CGameTrigger.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "SGS_Game.h"
#include "Scene3d.h"
#include "Shapes.h"
#include "WaypointKinds.h"
#include "quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;

//! What the frame did, in order ("a3" = the actor of way point 3 updated).
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

//! A level actor that counts its updates and resets instead of running.
class CountingActor : public CDynamicObject
{
public:
    explicit CountingActor(int typeId) : CDynamicObject(typeId) {}

    void Update(long dt) override
    {
        ++updates;
        lastDt = dt;
        Log().push_back("a" + std::to_string(m_WaypointId));
    }
    void ReUpdate() override { ++reupdates; }

    int updates = 0;
    int reupdates = 0;
    long lastDt = -1;
};

class CountingTrigger : public CGameTrigger
{
public:
    CountingTrigger() : CGameTrigger(0, false) {}
    void Update(long) override { Log().push_back("trigger"); }
};

CDynamicObject* MakeCounting(const ActorRecipe& r)
{
    return new CountingActor(r.typeId);
}

//! A level of index `level`: the player at the origin (way point 0, his
//! path to way point 1), then one static object per position (way points
//! 2, 3, ...), with the shadow, the hidden model and the static object's
//! model; the collision ground under all of them.
formats::LevelFiles FrameFiles(int level, const std::vector<vector3df>& actors)
{
    formats::LevelFiles files(level);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    for (size_t i = 0; i < actors.size(); ++i)
        e.waypoint(static_cast<int16_t>(2 + i), {actors[i].X, actors[i].Y, actors[i].Z}).kindIs(WP_STATIC_OBJECT);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-60, 60, 0, {-60, 60}));
    for (int type : {57, 79, 20})
        files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(type)));
    return files;
}

//! The counting actor made from way point id.
CountingActor* ActorOf(CLevel& level, int id)
{
    for (irr::u32 i = 0; i < level.m_Actors.size(); ++i)
        if (level.m_Actors[i]->m_WaypointId == id)
            return dynamic_cast<CountingActor*>(level.m_Actors[i]);
    return nullptr;
}

//! Positions of the active list by way point id: the counting actors only
//! (each static object's cannon, made from the same way point with a range
//! class of its own, is left out).
std::vector<int> ActiveIds(CLevel& level)
{
    std::vector<int> out;
    for (irr::u32 i = 0; i < level.m_ActiveList.size(); ++i)
        if (dynamic_cast<CountingActor*>(level.m_ActiveList[i]))
            out.push_back(level.m_ActiveList[i]->m_WaypointId);
    return out;
}

//! A loaded frame level with its actors at the given positions.
struct FrameBench
{
    FrameBench(int levelIndex, const std::vector<vector3df>& actors, formats::LevelFiles files)
        : bench(files, Options(levelIndex)), counting(WP_STATIC_OBJECT, &MakeCounting)
    {
        Log().clear();
        if (!bench.ok() || !bench.loadLevel())
            return;
        boy = dynamic_cast<CBoy*>(bench.level().m_pPlayer);
        for (size_t i = 0; i < actors.size(); ++i)
            if (CountingActor* a = ActorOf(bench.level(), static_cast<int>(2 + i)))
                made.push_back(a);
        ready = boy && made.size() == actors.size();
    }
    FrameBench(int levelIndex, const std::vector<vector3df>& actors)
        : FrameBench(levelIndex, actors, FrameFiles(levelIndex, actors))
    {
    }

    static LevelContext::Options Options(int levelIndex)
    {
        LevelContext::Options o;
        o.level = levelIndex;
        return o;
    }

    CLevel& level() { return bench.level(); }

    LevelContext bench;
    velmora::testing::CreatorSwap counting;
    CBoy* boy = nullptr;
    std::vector<CountingActor*> made;
    bool ready = false;
};

// ---- Pad input --------------------------------------------------------------------

TEST(LevelFrame, PadMasksBecomeInputRecords)
{
    FrameBench b(0, {});
    ASSERT_TRUE(b.ready);
    GamePad& pad = b.bench.pad();
    HUD& hud = b.bench.hud();
    const int centred = (255 << 10) | 255;

    struct Case
    {
        const char* what;
        unsigned pressed, held, released;
        int jx, jy;
        std::vector<int> records;
    };
    const Case cases[] = {
        {"down and left pressed together", 0x4 | 0x1, 0x4 | 0x1, 0, 0, 0, {0, 13, 37, 1, 15, centred}},
        {"down held", 0, 0x4, 0, 0, 0, {1, 12, 255, 1, 15, centred}},
        {"walk up released", 0, 0, 0x10, 0, 0, {1, 15, centred}},
        {"walk down released", 0, 0, 0x20, 0, 0, {1, 15, centred}},
        {"walk left released", 0, 0, 0x40, 0, 0, {1, 15, centred, 2, 3, centred}},
        {"stick right", 0, 0, 0, 20, 0, {1, 15, (392 << 10) | 255}},
        {"stick beyond the ball", 0, 0, 0, 60, -80, {1, 15, (510 << 10) | 0}},
        // Integer division toward zero: 255 * -15 / 37 is -103.
        {"walk left held", 0, 0x40, 0, -15, 0, {1, 3, 255, 1, 15, (152 << 10) | 255}},
        // The run value carries into the jump record; the jump goes right.
        {"run right and jump held", 0, 0x80000 | 0x200, 0, 26, 0, {1, 2, 127, 1, 6, 127, 1, 15, (434 << 10) | 255}},
        {"jump pressed with left held", 0x200, 0x200 | 0x1, 0, 0, 0, {0, 7, 0, 1, 4, 255, 1, 15, centred}},
        // A released jump is the plain jump, whatever side key is held.
        {"jump released with left held", 0, 0x1, 0x200, 0, 0, {1, 4, 255, 1, 15, centred, 2, 5, centred}},
        {"jump and attack pressed", 0x200 | 0x100, 0x200 | 0x100, 0, 0, 0, {0, 5, 0, 0, 8, 0, 1, 15, centred}},
        {"up pressed, action pressed", 0x8 | 0x8000, 0x8 | 0x8000, 0, 0, 0, {0, 9, 0, 0, 14, 0, 1, 15, centred}},
        // A left key just pressed makes the held walk down a side move.
        {"walk down held, left pressed", 0x1, 0x20 | 0x1, 0, 0, 15, {1, 13, 255, 1, 15, (255 << 10) | 358}},
        {"run up held", 0, 0x10000, 0, 0, -37, {1, 10, 255, 1, 15, (255 << 10) | 0}},
        {"walk right and up held", 0, 0x80 | 0x10, 0, 15, -15, {1, 1, 255, 1, 9, 255, 1, 15, (358 << 10) | 152}},
        {"attack held", 0, 0x100, 0, 0, 0, {1, 8, 0, 1, 15, centred}},
        {"everything released",
         0,
         0,
         0x40 | 0x40000 | 0x80 | 0x2 | 0x200 | 0x8 | 0x4,
         0,
         0,
         {1, 15, centred, 2, 3, centred, 2, 4, centred, 2, 1, centred, 2, 2, centred, 2, 5, centred, 2, 9, centred,
          2, 11, centred}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pad.Reset();
        pad.m_nKeysPressed = c.pressed;
        pad.m_nKeys = c.held;
        pad.m_nKeysReleased = c.released;
        hud.m_padPrevX = c.jx;
        hud.m_padPrevY = c.jy;
        b.boy->m_InputQueue.clear();
        b.level().PlayerControl();
        EXPECT_EQ(b.boy->m_InputQueue, c.records);
    }
}

TEST(LevelFrame, SceneRootFollowsTheShowFlag)
{
    FrameBench b(0, {});
    ASSERT_TRUE(b.ready);
    g_bShowScene = false;
    b.level().PlayerControl();
    EXPECT_FALSE(b.level().m_pLevelRoot->isVisible());
    g_bShowScene = true;
    b.level().PlayerControl();
    EXPECT_TRUE(b.level().m_pLevelRoot->isVisible());
}

// ---- Ranges -----------------------------------------------------------------------

struct RangeProbe
{
    int rangeClass;
    vector3df pos;
};

struct RangeCase
{
    int level;
    //! Per probe: in the active list.
    std::vector<bool> active;
};

// Around the player at the origin, the boundaries of each class's range;
// the A, B and V of the levels move them.
TEST(LevelFrame, RangeClassesByLevel)
{
    const std::vector<RangeProbe> probes = {
        {5, {11, 0, 0}},      // 0: 121 is not below 100
        {5, {9, 0, 11.9f}},   // 1
        {1, {12.9f, 0, 0}},   // 2: A 169
        {1, {13, 0, 0}},      // 3
        {3, {4.9f, 0, 0}},    // 4: B 25
        {3, {5, 0, 0}},       // 5
        {2, {0, 14.9f, 0}},   // 6: F 225
        {2, {0, 15, 0}},      // 7
        {4, {34.9f, 0, 0}},   // 8: 1225
        {4, {35, 0, 0}},      // 9
        {6, {0, 0, 12}},      // 10: height 12
        {7, {0, 0, 9.5f}},    // 11: V + 1
        {2, {0, 0, 9.5f}},    // 12: V
        {8, {0, 40, 0}},      // 13: stays
        {9, {40, 0, 0}},      // 14: stays
        {0, {0, 1, 0}},       // 15: never
        {1, {14.9f, 0, 8.9f}}, // 16: A 225 in levels 3, 7, 15
        {3, {14.9f, 0, 0}},    // 17: B 225 there
        {1, {0, 0, 14.9f}},    // 18: V 15 in level 7
        {1, {0, 0, 49.9f}},    // 19: V 50 in level 15
        {1, {0, 0, 50}},       // 20
    };
    const bool T = true, F = false;
    const RangeCase cases[] = {
        {0, {F, T, T, F, T, F, T, F, T, F, F, T, F, T, T, F, F, F, F, F, F}},
        {3, {F, T, T, T, T, T, T, F, T, F, F, T, F, T, T, F, T, T, F, F, F}},
        {7, {F, T, T, T, T, T, T, F, T, F, F, T, T, T, T, F, T, T, T, F, F}},
        {15, {F, T, T, T, T, T, T, F, T, F, F, T, T, T, T, F, T, T, T, T, F}},
        {26, {T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, F, T, T, T, T, T}},
        {27, {T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, F, T, T, T, T, T}},
    };
    std::vector<vector3df> where;
    for (const RangeProbe& p : probes)
        where.push_back(p.pos);
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        FrameBench b(c.level, where);
        ASSERT_TRUE(b.ready);
        b.boy->m_Pos = vector3df(0, 0, 0);
        for (size_t i = 0; i < probes.size(); ++i)
        {
            b.made[i]->m_ActiveRange = probes[i].rangeClass;
            b.made[i]->m_Pos = probes[i].pos;
        }
        for (int frame = 1; frame <= 2; ++frame)
        {
            b.level().UpdateActiveList();
            std::vector<int> want;
            for (size_t i = 0; i < probes.size(); ++i)
            {
                SCOPED_TRACE(testing::Message() << "probe " << i << " frame " << frame);
                if (c.active[i])
                    want.push_back(static_cast<int>(2 + i));
                // Out of range, classes 1 and 3-6 are reset, every frame.
                const int cls = probes[i].rangeClass;
                const bool resets = cls == 1 || (cls >= 3 && cls <= 6);
                const bool outside = !c.active[i] || cls == 8 || cls == 9;
                const bool reallyOut = c.level != 26 && c.level != 27 && outside && cls != 0;
                EXPECT_EQ(b.made[i]->reupdates, reallyOut && resets ? frame : 0);
            }
            EXPECT_EQ(ActiveIds(b.level()), want);
        }
    }
}

// One member in range wakes its group once: members before it that were
// already taken are not taken again, members after it are not tested.
TEST(LevelFrame, OneMemberInRangeWakesItsGroup)
{
    const std::vector<vector3df> where = {
        {0, 50, 0}, // 2: group 1, class 2, far
        {0, 60, 0}, // 3: group 1, class 8, far: taken as it stays
        {0, 5, 0},  // 4: group 1, class 2, near: wakes the group
        {0, 70, 0}, // 5: group 1, class 5, far: not tested, so not reset
        {0, 80, 0}, // 6: group 0, class 5, far: reset
    };
    formats::LevelFiles files = FrameFiles(0, where);
    // Way point indices 2-5 in group 1.
    files.level.entry.script(0).action(SCRIPT_ACT_SET_GROUP, {2, 3, 4, 5});
    FrameBench b(0, where, files);
    ASSERT_TRUE(b.ready);
    ASSERT_EQ(b.level().m_nGroups, 2);
    const int classes[] = {2, 8, 2, 5, 5};
    for (size_t i = 0; i < where.size(); ++i)
        b.made[i]->m_ActiveRange = classes[i];
    b.boy->m_Pos = vector3df(0, 0, 0);

    b.level().UpdateActiveList();
    EXPECT_EQ(ActiveIds(b.level()), (std::vector<int>{3, 4, 2, 5}));
    EXPECT_EQ(b.made[3]->reupdates, 0);
    EXPECT_EQ(b.made[4]->reupdates, 1);

    // Far from the group: only the staying member.
    b.made[2]->m_Pos = vector3df(0, 90, 0);
    b.level().UpdateActiveList();
    EXPECT_EQ(ActiveIds(b.level()), (std::vector<int>{3}));
    EXPECT_EQ(b.made[3]->reupdates, 1);

    // A group count raised after the groups were made walks only those made.
    b.made[2]->m_Pos = vector3df(0, 5, 0);
    b.level().m_nGroups = 6;
    b.level().UpdateActiveList();
    EXPECT_EQ(ActiveIds(b.level()), (std::vector<int>{3, 4, 2, 5}));
}

// ---- Showing and shadows ----------------------------------------------------------

// Far from the camera's focus point a node is taken out of the scene; one
// that stays (class 9) is always in it.
TEST(LevelFrame, NodesFarFromTheFocusPointAreDetached)
{
    const std::vector<vector3df> where = {{0, 16, 0}, {0, 16, 0.5f}};
    FrameBench b(0, where);
    ASSERT_TRUE(b.ready);
    CountingActor* far = b.made[0];
    CountingActor* staying = b.made[1];
    far->m_ActiveRange = 2;
    staying->m_ActiveRange = 9;
    ASSERT_NE(far->m_pNode, nullptr);
    ASSERT_NE(staying->m_pNode, nullptr);
    Scene3d& scene = b.bench.scene();
    scene.m_pLevelRoot->addChild(far->m_pNode);
    b.boy->m_Pos = vector3df(0, 0, 0);
    // The focus point: 15.5 along +y from (0, -15.5, 0), the player.
    CCameraControl& cam = b.level().m_Camera;
    cam.m_vEye = vector3df(0, -15.5f, 0);
    cam.m_vDir = vector3df(0, 1, 0);
    cam.m_fDistance = 15.5f;

    b.level().UpdateActiveList();
    EXPECT_EQ(far->m_pNode->getParent(), nullptr);
    EXPECT_EQ(staying->m_pNode->getParent(), scene.m_pLevelRoot);
    // 16 from the player too: out of range, so not in the list either.
    EXPECT_EQ(ActiveIds(b.level()), (std::vector<int>{3}));
}

TEST(LevelFrame, ShadowsLieOnTheGroundTenAtMost)
{
    std::vector<vector3df> where;
    for (int i = 0; i < 11; ++i)
        where.push_back(vector3df(static_cast<float>(i) - 5.0f, 2, 0.5f));
    FrameBench b(0, where);
    ASSERT_TRUE(b.ready);
    b.boy->m_Pos = vector3df(0, 0, 0);
    for (CountingActor* a : b.made)
    {
        // Always shown: the shadow is placed whatever the camera sees.
        a->m_ActiveRange = 9;
        a->m_bCastShadow = true;
    }
    CLevel& level = b.level();
    for (int i = 0; i < CLevel::SHADOW_NODE_COUNT; ++i)
        ASSERT_NE(level.m_pShadowNodes[i], nullptr);

    level.UpdateActiveList();
    EXPECT_EQ(level.m_nShadows, 10);
    Scene3d& scene = b.bench.scene();
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        irr::scene::ISceneNode* s = level.m_pShadowNodes[i];
        EXPECT_EQ(s->getParent(), scene.m_pLevelRoot);
        const vector3df p = s->getPosition();
        EXPECT_NEAR(p.X, static_cast<float>(i) - 5.0f, 1e-4f);
        EXPECT_NEAR(p.Y, 2.0f, 1e-4f);
        EXPECT_NEAR(p.Z, 0.05f, 1e-4f);
        // Three times the box's width: the model's 0.8 at the actors' 1.2.
        EXPECT_NEAR(s->getScale().X, 2.88f, 1e-4f);
        EXPECT_NEAR(s->getScale().Y, 2.88f, 1e-4f);
        EXPECT_NEAR(s->getScale().Z, 3.0f, 1e-6f);
        // Lying flat.
        const irr::core::quaternion& q = s->getRotation();
        EXPECT_NEAR(q.W, 1.0f, 1e-6f);
    }

    // The next frame takes them all away first.
    level.RemoveAllShadows();
    EXPECT_EQ(level.m_nShadows, 0);
    EXPECT_EQ(level.m_pShadowNodes[0]->getParent(), nullptr);

    // An invisible node or one with no ground below casts none.
    b.made[0]->m_pNode->setVisible(false);
    level.AddShadow(b.made[0]);
    EXPECT_EQ(level.m_nShadows, 0);
    b.made[1]->m_Pos = vector3df(100, 100, 0.5f);
    level.AddShadow(b.made[1]);
    EXPECT_EQ(level.m_nShadows, 0);
}

TEST(LevelFrame, ShadowTurnsWithTheSlope)
{
    const std::vector<vector3df> where = {{0, 5, 3}};
    formats::LevelFiles files = FrameFiles(0, where);
    files.level.collision.clear();
    // Rising 30 degrees along +y from height 0 at y 0.
    files.level.collide(formats::ColKind::Solid, formats::shape::slope(0, 0, 30, 20, {-5, 5}));
    FrameBench b(0, where, files);
    ASSERT_TRUE(b.ready);
    CountingActor* a = b.made[0];
    a->m_Pos = vector3df(0, 5, 3);
    CLevel& level = b.level();
    level.AddShadow(a);
    ASSERT_EQ(level.m_nShadows, 1);
    irr::scene::ISceneNode* s = level.m_pShadowNodes[0];
    const float rise = std::tan(30.0f * irr::core::DEGTORAD) * 5.0f;
    EXPECT_NEAR(s->getPosition().Z, rise + 0.05f, 1e-3f);
    // Up turned onto the slope's normal (0, -sin 30, cos 30): 30 degrees
    // about +x.
    const irr::core::quaternion& q = s->getRotation();
    EXPECT_NEAR(q.X, 0.2588190f, 1e-5f);
    EXPECT_NEAR(q.Y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.Z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.W, 0.9659258f, 1e-5f);
}

// ---- The frame ----------------------------------------------------------------------

TEST(LevelFrame, UpdateOrderAndStep)
{
    const std::vector<vector3df> where = {{0, 2, 0}, {0, 3, 0}, {0, 4, 0}};
    FrameBench b(0, where);
    ASSERT_TRUE(b.ready);
    CLevel& level = b.level();
    for (CountingActor* a : b.made)
        a->m_ActiveRange = 2;
    // The third actor stands in for the player to show his place in the order.
    CountingActor* player = b.made[2];
    player->m_ActiveRange = 0;
    level.m_pPlayer = player;
    level.m_Triggers.push_back(new CountingTrigger());
    Log().clear();

    level.Update(33);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a2", "a3", "a4", "trigger"}));
    EXPECT_FLOAT_EQ(b.made[0]->m_Step, 0.033f);
    EXPECT_FLOAT_EQ(player->m_Step, 0.033f);
    EXPECT_EQ(player->lastDt, 33);
    level.m_pPlayer = b.boy;
}

TEST(LevelFrame, PlayerRunningAloneStopsEveryoneElse)
{
    const std::vector<vector3df> where = {{0, 2, 0}};
    FrameBench b(0, where);
    ASSERT_TRUE(b.ready);
    CLevel& level = b.level();
    b.made[0]->m_ActiveRange = 2;
    level.m_Triggers.push_back(new CountingTrigger());
    Log().clear();
    b.boy->m_Step = -1;

    b.boy->m_bExclusiveUpdate = true;
    level.Update(40);
    EXPECT_EQ(b.made[0]->updates, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(b.boy->m_Step, 0.04f);

    b.boy->m_bExclusiveUpdate = false;
    level.Update(40);
    EXPECT_EQ(b.made[0]->updates, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a2", "trigger"}));
}

TEST(LevelFrame, UpdateWithoutALevelDoesNothing)
{
    LevelContext bench(LevelContext::Options{});
    ASSERT_TRUE(bench.ok());
    CLevel& level = bench.level();
    level.Update(33);
    EXPECT_EQ(level.m_ActiveList.size(), 0u);
}

// ---- The in-game state ----------------------------------------------------------------

TEST(LevelFrame, InGameStateRunsTheLevelUnlessPaused)
{
    const std::vector<vector3df> where = {{0, 2, 0}};
    FrameBench b(0, where);
    ASSERT_TRUE(b.ready);
    b.made[0]->m_ActiveRange = 2;
    SGS_Game state(&b.level());
    CMainGame* game = getGame();

    state.Update(33);
    EXPECT_EQ(b.made[0]->updates, 1);
    EXPECT_EQ(b.made[0]->lastDt, 33);
    game->m_bPaused = true;
    state.Update(33);
    EXPECT_EQ(b.made[0]->updates, 1);
    game->m_bPaused = false;

    // Reset drops the holds.
    RectEntry* r = state.RectAt(16);
    r->touchId = 3;
    state.Reset();
    EXPECT_EQ(r->touchId, -1);
}

} // namespace
