// The enemy base and the stone, in a bench level over writer-made collision
// meshes: the stone spawned by an enemy, kicked, stopped, broken, crushing
// and carried; the enemies' path walk and their start in the last level.

#include "ActorFactory.h"
#include "ActorKit.h"
#include "CEnemy.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CStone.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "Scene3d.h"
#include "SoundRecorder.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::RecordingActor;
using velmora::testing::SoundRecorder;
namespace shape = formats::shape;

const int k_kickRange = MSG_IN_KICK_RANGE;

class TestEnemy : public CEnemy
{
public:
    explicit TestEnemy(int typeId) : CEnemy(typeId) {}
};

//! Gives an actor without a model a box of size (sx, sy, sz) on its position.
template <class T>
T* boxed(T* a, const vector3df& size)
{
    a->m_ModelBox = aabbox3df(-size.X / 2, -size.Y / 2, 0, size.X / 2, size.Y / 2, size.Z);
    a->m_BoxMode = 2;
    a->UpdateBBox();
    return a;
}

//! A bench level: floor from y -10 to 60, a wall at y 10 (z 0-3), both 40
//! wide, two
//! stones in the pool, a player standing at y 0 facing +y, and the frame
//! loop over the level's active list.
struct StoneWorld
{
    explicit StoneWorld(int levelIndex = 1) : bench(files(), options(levelIndex))
    {
        EXPECT_TRUE(bench.ok());
        formats::LevelSpec spec;
        const shape::Lane wide{-20.0f, 20.0f};
        formats::Shape solid = shape::floor(-10, 60, 0, wide);
        solid.add(shape::wall(10, 0, 3, shape::Facing::MinusY, wide));
        spec.collide(formats::ColKind::Solid, solid);
        EXPECT_NE(bench.buildWorld(spec), nullptr);
        // No camera: nothing counts as out of view.
        bench.scene().m_pSceneManager->setActiveCamera(nullptr);

        player = boxed(velmora::testing::makeActor<RecordingActor>(bench, 20, WP_PLAYER, {0, 0, 0}),
                       vector3df(0.8f, 0.8f, 1.6f));
        level().m_pPlayer = player;
        CDynamicObject* a = CDynamicObject::CreateBulletObj(BULLET_STONE, nullptr, &bench.scene());
        CDynamicObject* b = CDynamicObject::CreateBulletObj(BULLET_STONE, nullptr, &bench.scene());
        velmora::testing::fillBulletPool(level(), {{BULLET_STONE, a}, {BULLET_STONE, b}});
        bench.onUpdate = [this](unsigned int dt) {
            for (irr::u32 i = 0; i < level().m_ActiveList.size(); ++i)
            {
                CDynamicObject* actor = level().m_ActiveList[i];
                actor->m_Step = dt / 1000.0f;
                actor->Update(dt);
            }
            player->Update(dt);
        };
        SoundRecorder::clear();
    }

    static formats::LevelFiles files()
    {
        formats::LevelFiles f(1);
        formats::ModelSpec stone(velmora::testing::gameModelNames()(23));
        stone.boxLo = {-0.4f, -0.4f, 0.0f};
        stone.boxHi = {0.4f, 0.4f, 0.8f};
        stone.clip("stone_good", 300).clip("stone_bad", 300).clip("stone_crash", 200);
        f.models.push_back(stone);
        return f;
    }
    static LevelContext::Options options(int levelIndex)
    {
        LevelContext::Options o;
        o.level = levelIndex;
        return o;
    }

    CLevel& level() { return bench.level(); }

    //! An enemy standing at pos, taking part in the frames.
    TestEnemy* enemy(const vector3df& pos)
    {
        TestEnemy* e = boxed(velmora::testing::makeActor<TestEnemy>(bench, 17, WP_MOB, pos), vector3df(1, 1, 1));
        return e;
    }
    //! An enemy at pos turned into a stone on the floor; the stone runs in
    //! the frames.
    CStone* stoneAt(const vector3df& pos)
    {
        TestEnemy* e = enemy(pos);
        EXPECT_TRUE(e->SpawnStone(true, true));
        CStone* s = dynamic_cast<CStone*>(e->m_pStone);
        EXPECT_NE(s, nullptr);
        level().m_ActiveList.push_back(s);
        // In the scene, so that the frames run its clips.
        velmora::testing::showActor(bench.scene(), s);
        return s;
    }
    //! Any other actor taking part in the frames.
    RecordingActor* other(int kind, const vector3df& pos, const vector3df& size)
    {
        RecordingActor* a = boxed(velmora::testing::makeActor<RecordingActor>(bench, 19, kind, pos), size);
        level().m_ActiveList.push_back(a);
        return a;
    }

    static void attack(CDynamicObject* target, int kind)
    {
        MsgObject m = {};
        m.m_MsgId = MSG_ATTACKED;
        m.m_bHasExtra = true;
        m.m_Extra.m_Int = kind;
        target->ReciveMsg(&m);
    }

    //! Frames until the stone reaches the state (at most max); the count.
    int until(CStone* s, int state, int max = 120)
    {
        int n = 0;
        while (s->m_State != state && n < max)
            bench.frame(), ++n;
        return n;
    }

    LevelContext bench;
    RecordingActor* player = nullptr;
};

int countOf(const RecordingActor* a, int id)
{
    const std::vector<int> ids = a->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// Made on the floor under the enemy, the stone rests; a kick sends it along
// the player's facing at 12 units per second with the slide sound; the
// wall stops it (state 3) and the next flat-ground contact rests it for
// good (state 4), just in front of the wall.
TEST(Stone, KickedItSlidesToTheWallAndComesToRest)
{
    StoneWorld w;
    w.player->m_FaceDir = vector3df(0.6f, 0.8f, 0.0f);
    CStone* s = w.stoneAt({0, 2, 0.05f});
    EXPECT_EQ(s->m_State, CStone::STONE_RESTING);
    EXPECT_NEAR(s->m_Pos.Z, 0.01f, 1e-5f);
    EXPECT_EQ(s->m_Pos.Y, 2.0f);
    EXPECT_TRUE(s->m_pNode->isVisible());

    StoneWorld::attack(s, ATTACK_KICK);
    w.bench.frames(2);
    EXPECT_EQ(s->m_State, CStone::STONE_MOVING);
    EXPECT_NEAR(s->m_ExtSpeed.X, 7.2f, 1e-5f);
    EXPECT_NEAR(s->m_ExtSpeed.Y, 9.6f, 1e-5f);
    EXPECT_EQ(s->m_ExtSpeed.Z, 0.0f);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{32});
    EXPECT_EQ(std::string(s->GetCurAnimName()), "stone_bad");

    w.until(s, CStone::STONE_STOPPED);
    EXPECT_EQ(s->m_State, CStone::STONE_STOPPED);
    EXPECT_EQ(s->m_ExtSpeed, vector3df());
    // Against the wall: its half depth (0.5 at scale 1.25) in front of it.
    EXPECT_NEAR(s->m_Pos.Y, 9.5f, 0.02f);
    EXPECT_NEAR(s->m_Pos.Z, 0.0f, 0.02f);
    const float y = s->m_Pos.Y;
    w.bench.frames(10);
    EXPECT_NEAR(s->m_Pos.Y, y, 1e-4f);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{32});
}

// An attack that is no kick stops the stone where it is (state 4); the next
// attack breaks it with the crash sound, and after its clip it goes back to
// the pool, hidden.
TEST(Stone, OtherAttacksStopItAndASecondBreaksIt)
{
    StoneWorld w;
    CStone* s = w.stoneAt({0, 2, 0});
    StoneWorld::attack(s, ATTACK_HIP_DROP);
    w.bench.frames(2);
    EXPECT_EQ(s->m_State, CStone::STONE_STOPPED);
    EXPECT_EQ(s->m_PhysicsMode, 0);
    EXPECT_TRUE(SoundRecorder::played().empty());
    StoneWorld::attack(s, ATTACK_HIP_DROP);
    w.bench.frames(2);
    EXPECT_EQ(s->m_State, CStone::STONE_BREAKING);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{29});
    EXPECT_EQ(std::string(s->GetCurAnimName()), "stone_crash");

    w.until(s, CStone::STONE_GONE, 30);
    w.bench.frame();
    EXPECT_FALSE(s->m_pNode->isVisible());
    EXPECT_EQ(s->m_Pos, k_magic);
    EXPECT_FALSE(w.level().m_pBulletUsed[0]);
}

// The player within 1.1 x 1.2 of a resting stone hears of it every frame.
TEST(Stone, KickRangeMessageEveryFrame)
{
    StoneWorld w;
    CStone* s = w.stoneAt({0, 2, 0});
    w.player->m_Pos = vector3df(0, 2 - 1.31f, 0);
    w.bench.frames(5);
    EXPECT_EQ(countOf(w.player, k_kickRange), 5);
    w.player->m_Pos = vector3df(0, 2 - 1.33f, 0);
    w.bench.frames(5);
    EXPECT_EQ(countOf(w.player, k_kickRange), 5);
    (void)s;
}

// Two stones that meet destroy each other; an enemy body in the way is
// crushed (with its sound) and the stone goes on.
TEST(Stone, StonesDestroyEachOtherAndEnemiesAreCrushed)
{
    StoneWorld w;
    RecordingActor* mob = w.other(WP_MOB, {0, 4, 0}, {1, 1, 1});
    mob->m_bEnemyBody = true;
    CStone* a = w.stoneAt({0, 1.5f, 0});
    CStone* b = w.stoneAt({0, 7, 0});
    StoneWorld::attack(a, ATTACK_NORMAL);
    w.bench.frames(2);
    ASSERT_EQ(a->m_State, CStone::STONE_MOVING);

    w.until(a, CStone::STONE_BREAKING, 60);
    EXPECT_GE(countOf(mob, MSG_CRUSHED), 1);
    EXPECT_GE(SoundRecorder::count(velmora::testing::SoundCall::Play, 31), 1);
    EXPECT_EQ(a->m_State, CStone::STONE_BREAKING);
    w.bench.frame();
    EXPECT_EQ(b->m_State, CStone::STONE_BREAKING);
    // It passed the mob and stopped at the other stone.
    EXPECT_GT(a->m_Pos.Y, 5.0f);
    EXPECT_LT(a->m_Pos.Y, 7.0f - 0.9f);
}

// Dropped onto a platform, the stone breaks there and rides the platform
// while it breaks.
TEST(Stone, LandingOnAPlatformBreaksItAndItRides)
{
    StoneWorld w;
    RecordingActor* platform = w.other(WP_PLATFORM, {0, 3, 1}, {2, 2, 0.5f});
    CStone* s = w.stoneAt({0, 3, 2});
    // Made in the air above the platform, then released.
    s->m_Pos = vector3df(0, 3, 2.5f);
    s->m_SpawnParam = 1;
    w.until(s, CStone::STONE_BREAKING, 60);
    ASSERT_EQ(s->m_State, CStone::STONE_BREAKING);
    EXPECT_EQ(s->m_pPlatform, platform);
    EXPECT_NEAR(s->m_Pos.Z, 1.25f, 1e-4f);
    platform->m_Pos += vector3df(1, 0, 0);
    w.bench.frame();
    EXPECT_NEAR(s->m_Pos.X, 1.0f, 1e-5f);
    EXPECT_NEAR(s->m_Pos.Z, 1.25f, 1e-4f);
}

// A stone out of the camera's view goes back to the pool at its next
// update, whatever its state.
TEST(Stone, OutOfViewItIsGone)
{
    StoneWorld w;
    CStone* s = w.stoneAt({0, 2, 0});
    irr::scene::ISceneManager* smgr = w.bench.scene().m_pSceneManager;
    irr::scene::ICameraSceneNode* cam = smgr->addCameraSceneNode(nullptr, {0, 30, 1}, {0, 31, 1});
    ASSERT_NE(cam, nullptr);
    cam->OnAnimate(0);
    w.bench.frame();
    EXPECT_EQ(s->m_State, CStone::STONE_GONE);
    w.bench.frame();
    EXPECT_EQ(s->m_Pos, k_magic);
    EXPECT_FALSE(w.level().m_pBulletUsed[0]);
}

// The player standing on the stone is carried by its displacement.
TEST(Stone, CarriesThePlayerStandingOnIt)
{
    StoneWorld w;
    CStone* s = w.stoneAt({0, 2, 0});
    s->m_Pos += vector3df(0, 0.25f, 0);
    s->m_Step = 0.05f;
    MsgObject touch = {};
    touch.m_MsgId = MSG_TOUCH;
    touch.m_bHasExtra = true;
    touch.m_Extra.m_Int = -5;
    s->ReciveMsg(&touch);
    s->ProcessMessage();
    w.level().SendDelayedMessages();
    w.player->ProcessMessage();
    ASSERT_EQ(countOf(w.player, MSG_CARRY), 1);
    const MsgObject& carry = w.player->received.back();
    EXPECT_NEAR(carry.m_Extra.m_Vec.Y, 0.25f, 1e-6f);
    EXPECT_EQ(carry.m_Extra.GetIntFloat(), 0.05f);
}

// In the last level every enemy starts hidden after a restart, and a
// moving stone that overlaps the dragon crushes it.
TEST(Stone, LastLevelHidesEnemiesAndTheStoneCrushesTheDragon)
{
    StoneWorld w(25);
    TestEnemy* e = w.enemy({0, 5, 0});
    e->ReInit();
    EXPECT_EQ(e->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(e->m_bEnable);
    EXPECT_FALSE(e->m_bVisible);

    RecordingActor* dragon = w.other(WP_BOSS_DRAGON, {0, 4, 0}, {1, 1, 2});
    CStone* s = w.stoneAt({0, 2, 0});
    StoneWorld::attack(s, ATTACK_KICK);
    w.bench.frames(10);
    EXPECT_GE(countOf(dragon, MSG_CRUSHED), 1);
}

// Re-initialised, an enemy hands its stone back (state 6) and stands at its
// start again.
TEST(Enemy, ReInitHandsItsStoneBack)
{
    StoneWorld w;
    TestEnemy* e = w.enemy({0, 2, 0});
    ASSERT_TRUE(e->SpawnStone(false, false));
    CDynamicObject* stone = e->m_pStone;
    EXPECT_EQ(stone->m_Pos, vector3df(0, 2, 0));
    e->m_Pos = vector3df(3, 3, 3);
    e->ReInit();
    EXPECT_EQ(stone->m_State, CStone::STONE_GONE);
    EXPECT_EQ(e->m_StoneUid, -1);
    EXPECT_EQ(e->m_State, 0);
    EXPECT_EQ(e->m_Pos, vector3df(0, 2, 0));
    EXPECT_TRUE(e->m_bVisible);

    // The first stone goes back to the pool at its own next update: until
    // then only the second is free.
    ASSERT_TRUE(w.enemy({0, 3, 0})->SpawnStone(false, false));
    TestEnemy* late = w.enemy({0, 5, 0});
    EXPECT_FALSE(late->SpawnStone(false, false));
    EXPECT_EQ(late->m_StoneUid, -1);
}

// The enemies' walk: along a segment at its speed, on to the next one
// (facing it on the next frame), back to the first after the last; going
// backward, to the end of the previous one.
TEST(Enemy, PathWalk)
{
    formats::LevelFiles files(1);
    auto& e = files.level.entry;
    e.waypoint(0, {0, 0, 0}).kindIs(WP_MOB).link(1);
    e.waypoint(1, {0, 2, 0}).kindIs(WP_PATH_POINT).link(2);
    e.waypoint(2, {2, 2, 0}).kindIs(WP_PATH_POINT);
    LevelContext::Options options;
    options.level = 1;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    ASSERT_EQ(bench.loadResource(), 0);
    TestEnemy enemy(17);
    enemy.m_Pos = vector3df(5, 5, 5);
    enemy.InitializePathList(&bench.resource().m_pWaypoints[0], &bench.resource(), true);
    ASSERT_EQ(enemy.m_PathList.size(), 2u);
    EXPECT_EQ(enemy.m_Pos, vector3df(0, 0, 0));
    EXPECT_EQ(enemy.m_SpawnPos, vector3df(0, 0, 0));
    EXPECT_EQ(enemy.m_FaceDir, vector3df(0, 1, 0));
    EXPECT_EQ(enemy.m_StartFaceDir, vector3df(0, 1, 0));

    enemy.m_fSpeed = 10.0f;
    enemy.m_Step = 0.1f;
    std::vector<vector3df> at;
    for (int i = 0; i < 8; ++i)
    {
        enemy.UpdatePos(100);
        at.push_back(enemy.m_Pos);
    }
    // 0, 1 (clamped at the end) ... the turn frame, then along x.
    EXPECT_EQ(at[0], vector3df(0, 0, 0));
    EXPECT_EQ(at[1], vector3df(0, 1, 0));
    EXPECT_EQ(at[2], vector3df(0, 2, 0));
    EXPECT_EQ(at[3], vector3df(0, 2, 0)); // the segment changes
    EXPECT_TRUE(enemy.m_bTurned);
    EXPECT_EQ(at[4], vector3df(0, 2, 0));
    EXPECT_EQ(enemy.m_FaceDir, vector3df(1, 0, 0));
    EXPECT_EQ(at[5], vector3df(1, 2, 0));
    EXPECT_EQ(at[6], vector3df(2, 2, 0));
    EXPECT_EQ(at[7], vector3df(0, 0, 0)); // wrapped to the first start
    EXPECT_TRUE(enemy.m_bPathWrapped);

    // Backward from the first segment's start: the end of the last one.
    enemy.m_bPathForward = false;
    enemy.m_CurPath = enemy.m_PathList.begin();
    enemy.m_Pos = vector3df(0, 0, 0);
    enemy.UpdatePos(100);
    EXPECT_EQ(enemy.m_Pos, vector3df(2, 2, 0));
    EXPECT_EQ(enemy.m_PathPos, 2.0f);

    // Without looping it stays at the end of its segment.
    enemy.m_bLoopPath = false;
    enemy.m_Pos = vector3df(0, 2, 0);
    enemy.UpdatePos(100);
    enemy.UpdatePos(100);
    EXPECT_EQ(enemy.m_Pos, vector3df(0, 2, 0));
}

} // namespace
