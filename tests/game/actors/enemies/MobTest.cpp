// The generic mob in a bench level over writer-made collision: its types as
// the factory makes them, contact with the player, hits and stones, dying,
// walking, turning and blocking, the fat player's knock, biscuits, hosts,
// the bosses' patrol and throw, and the flight in on MSG_APPEAR.

#include "ActorFlags.h"
#include "ICameraSceneNode.h"
#include "CDynamicPlatform.h"
#include "CMob.h"
#include "CMobSnow.h"
#include "CSmallMobs.h"
#include "MobWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using irr::core::vector3df;
using velmora::testing::MobWorld;
using velmora::testing::SoundRecorder;
namespace shape = formats::shape;
namespace wpk = formats::wp;
using RecordingActorPtr = velmora::testing::RecordingActor*;

formats::LevelSpec flatFloor()
{
    formats::LevelSpec spec;
    spec.collide(formats::ColKind::Solid, shape::floor(-40, 60, 0, shape::Lane{-20.0f, 20.0f}));
    return spec;
}

//! A mob way point of the type at pos walking to `to` and back (no path
//! when to is null); the index of the mob's way point.
int mobOnPath(formats::LevelFiles& files, int type, const vector3df& pos, const vector3df* to, int flags = 0)
{
    auto& e = files.level.entry;
    const int i = static_cast<int>(e.waypoints.size());
    auto& w = e.waypoint(static_cast<int16_t>(i), {pos.X, pos.Y, pos.Z}).kindIs(wpk::WP_MOB);
    w.withParams({static_cast<int16_t>(type), 0, 0, 0}).flagsAre(static_cast<int16_t>(flags)).link(
        static_cast<int16_t>(i + 1));
    auto& a = e.waypoint(static_cast<int16_t>(i + 1), {pos.X, pos.Y, pos.Z}).kindIs(wpk::WP_PATH_POINT);
    if (to)
    {
        a.link(static_cast<int16_t>(i + 2));
        e.waypoint(static_cast<int16_t>(i + 2), {to->X, to->Y, to->Z}).kindIs(wpk::WP_PATH_POINT);
    }
    return i;
}

//! A world with one mob of the type at the origin (walking to `to` and back
//! when given), made by the factory.
struct OneMob
{
    explicit OneMob(int type, const vector3df* to = nullptr) : w(Files(type, to), flatFloor())
    {
        if (w.ready)
            m = w.make<CMob>(0);
    }
    static formats::LevelFiles Files(int type, const vector3df* to)
    {
        formats::LevelFiles files = velmora::testing::mobFiles(1);
        mobOnPath(files, type, {0, 0, 0}, to);
        return files;
    }

    //! Made, and run one 100 ms frame.
    bool started()
    {
        if (!w.ready || !m)
            return false;
        w.bench.frame(100);
        return true;
    }

    MobWorld w;
    CMob* m = nullptr;
};

//! A camera looking away from the origin (along +y from y 30).
void lookAway(MobWorld& w)
{
    irr::scene::ISceneManager* smgr = w.bench.scene().m_pSceneManager;
    irr::scene::ICameraSceneNode* cam = smgr->addCameraSceneNode(nullptr, {0, 30, 1}, {0, 31, 1});
    ASSERT_NE(cam, nullptr);
    cam->OnRegisterSceneNode();
}

std::string clipOf(const CDynamicObject* a)
{
    return a->GetCurAnimName();
}

// ---- Registration ----------------------------------------------------------------------

struct Made
{
    int param;
    const char* className;
    int typeId;
};

bool IsClass(CDynamicObject* a, const std::string& name)
{
    if (name == "CMob")
        return dynamic_cast<CMob*>(a) != nullptr;
    if (name == "CMobStarfish")
        return dynamic_cast<CMobStarfish*>(a) != nullptr;
    if (name == "CMobPenguin")
        return dynamic_cast<CMobPenguin*>(a) != nullptr;
    if (name == "CMobSnow")
        return dynamic_cast<CMobSnow*>(a) != nullptr;
    if (name == "CMobBalloonfish")
        return dynamic_cast<CMobBalloonfish*>(a) != nullptr;
    return false;
}

// Every mob parameter gives its class and type id without the factory's
// "no class" line; in world 4 the bee is model 101.
TEST(Mob, TheFactoryMakesEveryMobTypeAndTheBalloonFish)
{
    const std::vector<Made> table = {{1, "CMob", 17},          {2, "CMob", 18},         {3, "CMob", 19},
                                     {4, "CMob", 22},          {5, "CMob", 40},         {10, "CMob", 47},
                                     {11, "CMob", 55},         {12, "CMobStarfish", 56}, {13, "CMobStarfish", 60},
                                     {14, "CMobPenguin", 82},  {15, "CMobSnow", 83},    {16, "CMob", 86},
                                     {99, "CMob", 8}};
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    auto& e = files.level.entry;
    for (size_t i = 0; i < table.size(); ++i)
        e.waypoint(static_cast<int16_t>(i), {0, static_cast<float>(i), 0})
            .kindIs(wpk::WP_MOB)
            .withParams({static_cast<int16_t>(table[i].param)});
    const int fish = static_cast<int>(table.size());
    e.waypoint(static_cast<int16_t>(fish), {0, 0, 0}).kindIs(wpk::WP_MOB_BALLOONFISH).withParams({500, 3000});
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);

    testing::internal::CaptureStderr();
    for (size_t i = 0; i < table.size(); ++i)
    {
        CDynamicObject* a = w.make(static_cast<int>(i));
        ASSERT_NE(a, nullptr) << table[i].param;
        EXPECT_TRUE(IsClass(a, table[i].className)) << table[i].param;
        EXPECT_EQ(a->m_TypeId, table[i].typeId) << table[i].param;
        if (CMob* mob = dynamic_cast<CMob*>(a))
        {
            EXPECT_EQ(mob->m_SpawnParam, table[i].param);
        }
    }
    CMobBalloonfish* b = w.make<CMobBalloonfish>(fish);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_TypeId, 4121);
    EXPECT_EQ(b->m_DeflatedTime, 500);
    EXPECT_EQ(b->m_InflatedTime, 3000);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("no class"), std::string::npos);

    // World 4: the bee's other model.
    w.level().m_nLevel = 16;
    CMob* bee = w.make<CMob>(3);
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(bee->m_TypeId, 101);
}

// ---- Contact with the player -------------------------------------------------------------

struct StompCase
{
    int type;
    bool stomped;
    int sound;
};

// Landed on from above: type 1 and the bee are stomped (the player bounces
// on a zero payload; the bee with sound 50), the helmeted mob and the sting
// bee hurt him.
TEST(Mob, LandingOnTopStompsAllButTheHelmetedAndTheStingBee)
{
    const std::vector<StompCase> cases = {{1, true, -1}, {2, false, -1}, {4, true, 50}, {10, false, -1}};
    for (const StompCase& c : cases)
    {
        formats::LevelFiles files = velmora::testing::mobFiles(1);
        mobOnPath(files, c.type, {0, 0, 0}, nullptr);
        MobWorld w(files, flatFloor());
        ASSERT_TRUE(w.ready);
        CMob* mob = w.make<CMob>(0);
        ASSERT_NE(mob, nullptr);
        w.bench.frame();
        w.boy->m_Speed.Z = -3.0f;
        SoundRecorder::clear();
        w.toPlayer();
        mob->CheckCollideWithPlayer(CUBE_FACE_TOP);
        const std::vector<MsgObject> msgs = MobWorld::inbox(w.boy);
        ASSERT_EQ(msgs.size(), 1u) << c.type;
        if (c.stomped)
        {
            EXPECT_EQ(msgs[0].m_MsgId, MSG_STOMPED) << c.type;
            EXPECT_TRUE(msgs[0].m_bHasExtra);
            EXPECT_EQ(msgs[0].m_Extra.m_Int, 0);
            EXPECT_EQ(mob->m_State, CMob::MOB_DYING);
            EXPECT_EQ(clipOf(mob), "dead");
            EXPECT_EQ(mob->m_AttackSfxKind, 3);
            const std::vector<int> played = SoundRecorder::played();
            ASSERT_EQ(played.size(), 1u);
            if (c.sound >= 0)
                EXPECT_EQ(played[0], c.sound);
            else
                EXPECT_TRUE(played[0] >= 62 && played[0] <= 64) << played[0];
        }
        else
        {
            EXPECT_EQ(msgs[0].m_MsgId, MSG_HURT_PLAYER) << c.type;
            EXPECT_EQ(msgs[0].m_Extra.m_Vec, mob->m_Pos);
            EXPECT_NE(mob->m_State, CMob::MOB_DYING);
        }
    }
}

// The hip drop kills without the bounce; in water nothing is stomped; a
// mob under the ceiling is stomped only from below, and never bounces him.
TEST(Mob, HipDropWaterAndUpsideDownStomps)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    mobOnPath(files, 1, {0, 0, 0}, nullptr);
    mobOnPath(files, 1, {5, 0, 0}, nullptr);
    mobOnPath(files, 1, {10, 0, 3}, nullptr, 2);
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* a = w.make<CMob>(0);
    CMob* b = w.make<CMob>(2);
    CMob* up = w.make<CMob>(4);
    ASSERT_TRUE(a && b && up);
    w.bench.frame();
    w.toPlayer();
    w.boy->m_Speed.Z = -3.0f;

    w.boy->m_Motion = MOTION_FALL_HIP;
    a->CheckCollideWithPlayer(CUBE_FACE_TOP);
    EXPECT_EQ(a->m_State, CMob::MOB_DYING);
    EXPECT_TRUE(w.toPlayer().empty());

    w.boy->m_Motion = MOTION_FALL;
    _is_in_water = true;
    b->CheckCollideWithPlayer(CUBE_FACE_TOP);
    _is_in_water = false;
    EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});
    EXPECT_EQ(b->m_State, CMob::MOB_IDLE);

    EXPECT_TRUE(up->m_bUpsideDown);
    EXPECT_EQ(up->m_Scale.Z, -1.0f);
    EXPECT_LT(up->m_pNode->getScale().Z, 0.0f);
    up->CheckCollideWithPlayer(CUBE_FACE_TOP);
    EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});
    // Through the player's touch: his top face is the mob's bottom.
    MobWorld::post(up, MSG_TOUCH, ~static_cast<int>(CUBE_FACE_BOTTOM));
    w.bench.frame();
    EXPECT_EQ(up->m_State, CMob::MOB_DYING);
    EXPECT_TRUE(w.toPlayer().empty());
}

// The shield: walking toward the player hurts, walking away not; an
// ordinary hit from behind leaves a stone, from the front nothing; a fire
// ball kills it from any side.
TEST(Mob, TheShieldedMobHurtsAheadAndIsHitOnlyFromBehind)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    const vector3df to(0, 10, 0);
    mobOnPath(files, 3, {0, 0, 0}, &to);
    mobOnPath(files, 3, {5, 0, 0}, &to);
    MobWorld w(files, flatFloor(), 2, {0, 3, 0});
    ASSERT_TRUE(w.ready);
    CMob* m = w.make<CMob>(0);
    ASSERT_NE(m, nullptr);
    w.bench.frame();
    m->m_State = CMob::MOB_WALK;
    w.toPlayer();
    // Facing +y, the player at y 3 ahead.
    EXPECT_EQ(m->m_FaceDir, vector3df(0, 1, 0));
    m->CheckCollideWithPlayer(CUBE_FACE_POS_Y);
    EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});
    m->m_FaceDir = vector3df(0, -1, 0);
    m->CheckCollideWithPlayer(CUBE_FACE_POS_Y);
    EXPECT_TRUE(w.toPlayer().empty());

    // Facing each other: nothing.
    m->m_FaceDir = vector3df(0, 1, 0);
    w.boy->m_FaceDir = vector3df(0, -1, 0);
    MobWorld::post(m, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame();
    EXPECT_EQ(m->m_StoneUid, -1);
    EXPECT_TRUE(m->m_bVisible);
    // Both facing one way: a stone.
    w.boy->m_FaceDir = vector3df(0, 1, 0);
    MobWorld::post(m, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame();
    EXPECT_NE(m->m_StoneUid, -1);
    EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);

    CMob* n = w.make<CMob>(3);
    ASSERT_NE(n, nullptr);
    w.bench.frame();
    n->m_FaceDir = vector3df(0, 1, 0);
    w.boy->m_FaceDir = vector3df(0, -1, 0);
    MobWorld::post(n, MSG_ATTACKED, ATTACK_FIRE_BALL);
    w.bench.frame();
    EXPECT_EQ(n->m_State, CMob::MOB_DYING);
    EXPECT_EQ(n->m_StoneUid, -1);
}

// An ordinary hit leaves a stone where the mob stood and hides the mob; with
// the pool empty it hides all the same; a hit without payload (ATTACK_NONE)
// kills.
TEST(Mob, AnOrdinaryHitLeavesAStoneAndOthersKill)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    mobOnPath(files, 1, {0, 0, 0.05f}, nullptr);
    mobOnPath(files, 1, {4, 0, 0}, nullptr);
    mobOnPath(files, 1, {8, 0, 0}, nullptr);
    MobWorld w(files, flatFloor(), 1);
    ASSERT_TRUE(w.ready);
    CMob* a = w.make<CMob>(0);
    CMob* b = w.make<CMob>(2);
    CMob* c = w.make<CMob>(4);
    ASSERT_TRUE(a && b && c);
    w.bench.frame();
    SoundRecorder::clear();

    MobWorld::post(a, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame();
    ASSERT_NE(a->m_StoneUid, -1);
    CStone* stone = w.level().FindObjAs<CStone>(a->m_StoneUid);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->m_State, CStone::STONE_RESTING);
    // Set on the ground under the mob, facing as it did.
    EXPECT_NEAR(stone->m_Pos.Z, 0.01f, 1e-5f);
    EXPECT_EQ(stone->m_Pos.X, 0.0f);
    EXPECT_EQ(stone->m_FaceDir, a->m_FaceDir);
    EXPECT_EQ(a->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(a->m_pNode->isVisible());
    const std::vector<int> played = SoundRecorder::played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] >= 58 && played[0] <= 60);

    // The only stone is taken.
    MobWorld::post(b, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame();
    EXPECT_EQ(b->m_StoneUid, -1);
    EXPECT_EQ(b->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(b->m_bVisible);

    MobWorld::post(c, MSG_ATTACKED, 0, true);
    w.bench.frame();
    EXPECT_EQ(c->m_State, CMob::MOB_DYING);
    EXPECT_EQ(c->m_AttackSfxKind, ATTACK_NONE);
}

// A "dead" clip of 20 s in 100 ms frames: sound 57 once, 1100 ms after the
// stomp, and hidden 7200 ms after it.
TEST(Mob, ALongDeathClipStillEndsSixSecondsAfterTheSound)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1, 20000);
    mobOnPath(files, 1, {0, 0, 0}, nullptr);
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* m = w.make<CMob>(0);
    ASSERT_NE(m, nullptr);
    w.bench.frame(100);
    w.boy->m_Speed.Z = -3.0f;
    m->CheckCollideWithPlayer(CUBE_FACE_TOP);
    ASSERT_EQ(m->m_State, CMob::MOB_DYING);
    SoundRecorder::clear();
    const unsigned start = w.bench.now();
    int hiddenAt = -1;
    for (int f = 1; f <= 80 && hiddenAt < 0; ++f)
    {
        w.bench.frame(100);
        if (m->m_State == ACTOR_STATE_HIDDEN)
            hiddenAt = f * 100;
    }
    EXPECT_EQ(hiddenAt, 7200);
    ASSERT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 57), 1);
    for (const auto& call : SoundRecorder::calls())
        if (call.op == velmora::testing::SoundCall::Play && call.id == 57)
        {
            EXPECT_EQ(call.time - start, 1100u);
        }
    EXPECT_FALSE(m->m_pNode->isVisible());
}

// ---- Walking and turning -------------------------------------------------------------------

// At the end of its path the walker waits for its walk clip, then plays
// "turn", and walks back after it.
TEST(Mob, AWalkerWaitsAtTheCornerForItsClipThenTurns)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    // Clips of 600 ms, walking 1 unit at 9 units/s: the end comes first.
    for (auto& m : files.models)
        if (m.name == velmora::testing::gameModelNames()(17))
            m = velmora::testing::mobModel(17, 600);
    const vector3df to(0, 1, 0);
    const int i = mobOnPath(files, 1, {0, 0, 0}, &to);
    files.level.entry.waypoints[i].params[3] = 90;
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* m = w.make<CMob>(0);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->m_fSpeed, 9.0f);
    w.until([&] { return m->m_State == CMob::MOB_WALK; });
    ASSERT_EQ(m->m_State, CMob::MOB_WALK);
    w.until([&] { return m->m_Pos.Y >= 1.0f; }, 20);
    EXPECT_FLOAT_EQ(m->m_Pos.Y, 1.0f);
    const unsigned arrived = w.bench.now();
    w.until([&] { return m->m_State != CMob::MOB_WALK; }, 40);
    EXPECT_EQ(m->m_State, CMob::MOB_TURN);
    EXPECT_EQ(clipOf(m), "turn");
    // It waited at the corner until the walk clip's end.
    EXPECT_GT(w.bench.now() - arrived, 300u);
    EXPECT_FLOAT_EQ(m->m_Pos.Y, 1.0f);
    w.until([&] { return m->m_State == CMob::MOB_WALK; }, 40);
    EXPECT_EQ(m->m_FaceDir, vector3df(0, -1, 0));
    w.bench.frames(3);
    EXPECT_LT(m->m_Pos.Y, 1.0f);
}

// Two blockers walking into each other both turn; one walking away from an
// overlapping blocker does not; in level 25 none turns.
TEST(Mob, BlockersTurnAtEachOtherUnlessWalkingAway)
{
    for (int level : {1, 25})
    {
        formats::LevelFiles files = velmora::testing::mobFiles(level);
        const vector3df a1(0, 10, 0), b1(0, -10, 0);
        mobOnPath(files, 2, {0, 0, 0}, &a1);
        mobOnPath(files, 11, {0, 0.8f, 0}, &b1);
        mobOnPath(files, 16, {0, 0.4f, 0}, &b1);
        MobWorld w(files, flatFloor());
        ASSERT_TRUE(w.ready);
        CMob* a = w.make<CMob>(0);
        CMob* b = w.make<CMob>(3);
        ASSERT_TRUE(a && b);
        w.bench.frame();
        for (CMob* m : {a, b})
            m->m_bEnable = true, m->SetAppear(true), m->m_State = CMob::MOB_WALK, m->StartAnim("walk", false);
        w.bench.frame();
        const int turned = level == 25 ? CMob::MOB_WALK : CMob::MOB_TURN;
        EXPECT_EQ(a->m_State, turned) << level;
        EXPECT_EQ(b->m_State, turned) << level;
        if (level == 25)
            continue;
        EXPECT_FALSE(a->m_bPathForward);
        // A third walks away from b (it lies behind): it keeps walking.
        CMob* c = w.make<CMob>(6);
        ASSERT_NE(c, nullptr);
        w.bench.frame();
        c->m_State = CMob::MOB_WALK;
        c->StartAnim("walk", false);
        b->m_bActive = true;
        a->m_bActive = false;
        c->m_Pos = vector3df(0, 0.3f, 0);
        c->m_FaceDir = vector3df(0, -1, 0);
        b->m_Pos = vector3df(0, 0.9f, 0);
        c->CheckCollideWithOthers();
        EXPECT_EQ(c->m_State, CMob::MOB_WALK);
        EXPECT_TRUE(c->m_bPathForward);
    }
}

// ---- The fat player's knock, biscuits ------------------------------------------------------

// Knocked along the player's path into a wall: it stops half its radius in
// front of the wall, sinks 10 units in 2000 ms, then hides at its spawn point.
TEST(Mob, KnockedIntoAWallItSinksAndHidesAtItsSpawnPoint)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    auto& e = files.level.entry;
    mobOnPath(files, 1, {0, 0, 0}, nullptr);
    // The player's path along +y.
    const int p = static_cast<int>(e.waypoints.size());
    e.waypoint(static_cast<int16_t>(p), {0, -20, 0}).kindIs(wpk::WP_PLAYER).link(static_cast<int16_t>(p + 1));
    e.waypoint(static_cast<int16_t>(p + 1), {0, 40, 0}).kindIs(wpk::WP_PLAYER);
    formats::LevelSpec spec = flatFloor();
    spec.collide(formats::ColKind::Solid, shape::wall(3, -1, 4, shape::Facing::MinusY, shape::Lane{-20.0f, 20.0f}));
    MobWorld w(files, spec, 2, {0, -1, 0});
    ASSERT_TRUE(w.ready);
    w.boy->m_PathGraph.AddWayPoint(&w.bench.resource().m_pWaypoints[p], &w.bench.resource());
    CMob* m = w.make<CMob>(0);
    ASSERT_NE(m, nullptr);
    w.bench.frame(100);
    const vector3df spawn = m->m_SpawnPos;
    w.boy->m_SubType = CBoy::SUB_TYPE_FAT;
    SoundRecorder::clear();
    m->CheckCollideWithPlayer(CUBE_FACE_NEG_Y);
    EXPECT_EQ(m->m_State, CMob::MOB_KNOCKED);
    EXPECT_EQ(m->m_RollDir, 1.0f);
    EXPECT_NEAR(m->m_MoveVel.Y, 6.0f, 1e-5f);
    EXPECT_EQ(m->m_AttackSfxKind, 6);
    const std::vector<int> played = SoundRecorder::played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] >= 58 && played[0] <= 60);

    w.until([&] { return m->m_State != CMob::MOB_KNOCKED; }, 20, 100);
    ASSERT_EQ(m->m_State, CMob::MOB_SINKING);
    // Half its radius (half its width) in front of the wall.
    const float radius = m->m_BoxSize.X / 2.0f;
    EXPECT_GT(radius, 0.0f);
    EXPECT_NEAR(m->m_Pos.Y, 3.0f - radius / 2.0f, 1e-4f);
    const float z = m->m_Pos.Z;
    w.bench.frames(20, 100);
    EXPECT_EQ(m->m_State, CMob::MOB_SINKING);
    EXPECT_NEAR(m->m_Pos.Z, z - 10.0f, 1e-3f);
    w.bench.frame(100);
    EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_EQ(m->m_Pos, spawn);
    EXPECT_FALSE(m->m_pNode->isVisible());
}

// A mob standing on a biscuit block whose block breaks falls 8 units/s onto
// the block below, and keeps standing there.
TEST(Mob, OnBiscuitsItFallsOntoTheBlockBelow)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    mobOnPath(files, 2, {0, 0, 2}, nullptr, 4);
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    auto biscuit = [&](float z) {
        RecordingActorPtr b = velmora::testing::makeActor<velmora::testing::RecordingActor>(w.bench, 33,
                                                                                             WP_BISCUIT, {0, 0, z});
        b->m_ModelBox = irr::core::aabbox3df(-0.5f, -0.5f, 0, 0.5f, 0.5f, 1);
        b->m_BoxMode = 2;
        b->UpdateBBox();
        b->m_bActive = true;
        w.level().m_ActiveList.push_back(b);
        return b;
    };
    RecordingActorPtr lower = biscuit(0);
    RecordingActorPtr upper = biscuit(1);
    CMob* m = w.make<CMob>(0);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->m_bOnBiscuit);
    w.bench.frame(100);
    w.bench.frame(100);
    EXPECT_EQ(m->m_State, CMob::MOB_IDLE);
    EXPECT_EQ(m->m_pBiscuit, upper);
    EXPECT_EQ(m->m_Pos.Z, 2.0f);

    // The upper block breaks away.
    upper->m_bActive = false;
    w.bench.frame(100);
    EXPECT_NEAR(m->m_Pos.Z, 2.0f - 0.8f, 1e-5f);
    w.until([&] { return m->m_pBiscuit == lower; }, 20, 100);
    EXPECT_EQ(m->m_pBiscuit, lower);
    EXPECT_NEAR(m->m_Pos.Z, 1.0f, 1e-5f);
    w.bench.frames(5, 100);
    EXPECT_NEAR(m->m_Pos.Z, 1.0f, 1e-5f);
    EXPECT_FALSE(m->m_bLanded);
}

// ---- Hosts, the bosses' patrol and throw, appearing ---------------------------------------

//! A platform way point at pos and a mob of the type above it riding it (its
//! links: a path point at its own place, then the platform). The indices of
//! the platform and the mob.
std::pair<int, int> mobOnPlatform(formats::LevelFiles& files, int type, const vector3df& pos)
{
    auto& e = files.level.entry;
    const int p = static_cast<int>(e.waypoints.size());
    e.waypoint(static_cast<int16_t>(p), {pos.X, pos.Y, pos.Z}).kindIs(wpk::WP_PLATFORM).withParams({0, 0, 0, 0, 0});
    const int m = mobOnPath(files, type, pos + vector3df(0, 0, 1), nullptr);
    e.waypoints[m].link(static_cast<int16_t>(p));
    return {p, m};
}

// On a moving platform the mob keeps its offset (half the platform's
// height above it), and so does its stone while it rests.
TEST(Mob, OnAMovingPlatformTheMobAndItsStoneRide)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    const auto idx = mobOnPlatform(files, 1, {0, 0, 3});
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CDynamicPlatform* platform = w.make<CDynamicPlatform>(idx.first);
    CMob* m = w.make<CMob>(idx.second);
    ASSERT_TRUE(platform && m);
    EXPECT_EQ(m->m_HostKind, WP_PLATFORM);
    w.bench.frame();
    ASSERT_EQ(m->m_pHost, platform);
    const float h = platform->m_ModelBox.MaxEdge.Z - platform->m_ModelBox.MinEdge.Z;
    const vector3df offset(0, 0, h / 2.0f);
    for (int f = 1; f <= 5; ++f)
    {
        platform->m_Pos = vector3df(0.1f * f, 0.2f * f, 3);
        w.bench.frame();
        EXPECT_EQ(m->m_Pos, platform->m_Pos + offset) << f;
    }
    MobWorld::post(m, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame();
    CStone* stone = w.level().FindObjAs<CStone>(m->m_StoneUid);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(m->m_StoneOffset, offset);
    for (int f = 6; f <= 9; ++f)
    {
        platform->m_Pos = vector3df(0.1f * f, 0.2f * f, 3);
        w.bench.frame();
        EXPECT_EQ(stone->m_State, CStone::STONE_RESTING);
        EXPECT_EQ(stone->m_Pos, platform->m_Pos + offset) << f;
    }
}

// A host way point that made no actor is no host: the mob stays where it
// was made.
TEST(Mob, AHostWayPointWithoutAnActorLeavesTheMobWhereItIs)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    const auto idx = mobOnPlatform(files, 2, {4, 0, 3});
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* m = w.make<CMob>(idx.second);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->m_HostId, -1);
    w.bench.frames(10);
    EXPECT_EQ(m->m_pHost, nullptr);
    EXPECT_EQ(m->m_Pos, vector3df(4, 0, 4));
    MobWorld::post(m, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frames(3);
    EXPECT_NE(m->m_StoneUid, -1);
    EXPECT_EQ(m->m_StoneOffset, vector3df());
}

// On the wizard's patrol the mob walks at 4.5 units/s to its patrol end,
// and turns back at a stone ahead; it does not look again for 200 ms.
TEST(Mob, APatrolReversesAtAStoneAhead)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    mobOnPath(files, 2, {0, 0, 0}, nullptr);
    mobOnPath(files, 2, {0, 3, 0.05f}, nullptr);
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* m = w.make<CMob>(0);
    CMob* blocker = w.make<CMob>(2);
    ASSERT_TRUE(m && blocker);
    w.bench.frame();
    MobWorld::post(blocker, MSG_ATTACKED, ATTACK_NORMAL);
    w.bench.frame();
    CStone* stone = w.level().FindObjAs<CStone>(blocker->m_StoneUid);
    ASSERT_NE(stone, nullptr);

    m->m_FaceDir = vector3df(0, 1, 0);
    m->m_PatrolFrom = vector3df(0, 0, 0);
    m->m_PatrolTo = vector3df(0, 10, 0);
    m->SetState(CMob::MOB_BOSS_PATROL);
    w.bench.frame(100);
    EXPECT_NEAR(m->m_Pos.Y, 0.45f, 1e-5f);
    w.until([&] { return m->m_FaceDir.Y < 0.0f; }, 30, 100);
    EXPECT_EQ(m->m_FaceDir, vector3df(0, -1, 0));
    EXPECT_EQ(m->m_PatrolTo, vector3df(0, 0, 0));
    EXPECT_EQ(m->m_PatrolFrom, vector3df(0, 10, 0));
    EXPECT_EQ(m->m_MoveTime, 200);
    // Its box reaches the stone's within one step.
    const irr::core::aabbox3df mine = m->GetBox();
    EXPECT_LT(stone->GetBox().MinEdge.Y - mine.MaxEdge.Y, 0.45f);
    const float y = m->m_Pos.Y;
    w.bench.frames(2, 100);
    EXPECT_NEAR(m->m_Pos.Y, y - 0.9f, 1e-4f);
    EXPECT_EQ(m->m_MoveTime, 0);
}

// Thrown by the dragon: it falls along its throw, lands exactly at its
// landing height, runs off at 2 units/s along -y, and once out of the
// camera's view it is gone for good.
TEST(Mob, AThrownMobLandsRunsOffAndIsGoneOnceOutOfView)
{
    OneMob one(2);
    MobWorld& w = one.w;
    CMob* m = one.m;
    ASSERT_TRUE(w.ready && m);
    w.bench.frame();
    m->SetAppear(true);
    m->m_Pos = vector3df(0, 0, 5);
    m->m_MoveVel = vector3df(0, 1, 0);
    m->m_Speed.Z = 0.0f;
    m->m_PatrolTo = vector3df(0, 2, 1);
    m->SetState(CMob::MOB_THROWN);
    w.bench.frame(100);
    EXPECT_NEAR(m->m_Pos.Y, 0.1f, 1e-5f);
    EXPECT_LT(m->m_Pos.Z, 5.0f);
    w.until([&] { return m->m_State != CMob::MOB_THROWN; }, 40, 100);
    ASSERT_EQ(m->m_State, CMob::MOB_RUNNING_OFF);
    EXPECT_EQ(m->m_Pos.Z, 1.0f);
    EXPECT_EQ(m->m_MoveVel, vector3df(0, -2, 0));
    EXPECT_EQ(clipOf(m), "walk");
    EXPECT_TRUE(m->m_bAnimLoop);
    const float y = m->m_Pos.Y;
    w.bench.frame(100);
    EXPECT_NEAR(m->m_Pos.Y, y - 0.2f, 1e-5f);
    EXPECT_EQ(m->m_State, CMob::MOB_RUNNING_OFF);

    lookAway(w);
    w.bench.frame(100);
    EXPECT_EQ(m->m_State, CMob::MOB_GONE);
    EXPECT_FALSE(m->m_pNode->isVisible());
    const vector3df gone = m->m_Pos;
    MobWorld::post(m, MSG_APPEAR, 0);
    w.bench.frames(3, 100);
    EXPECT_EQ(m->m_State, CMob::MOB_GONE);
    EXPECT_EQ(m->m_Pos, gone);
}

// Shown by MSG_APPEAR, a mob flies in from the payload's point at 10 units/s
// toward its path's start and lands there; without a path it lands on its
// spawn point. The waiting hidden mob (flag 1) shows only then.
TEST(Mob, AppearingMobsFlyInAndLand)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    const vector3df to(0, 5, 0);
    mobOnPath(files, 1, {0, 0, 0}, &to, 1);
    mobOnPath(files, 2, {6, 0, 0}, nullptr, 1);
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* a = w.make<CMob>(0);
    CMob* b = w.make<CMob>(3);
    ASSERT_TRUE(a && b);
    w.bench.frames(3);
    for (CMob* m : {a, b})
    {
        EXPECT_EQ(m->m_State, CMob::MOB_START);
        EXPECT_FALSE(m->m_pNode->isVisible());
    }
    MobWorld::post(a, MSG_APPEAR, 0, false, vector3df(0, 0, 4));
    MobWorld::post(b, MSG_APPEAR, 0, false, vector3df(6, 3, 4));
    w.bench.frame(100);
    EXPECT_EQ(a->m_State, CMob::MOB_APPEAR_FLIGHT);
    EXPECT_NEAR(a->m_MoveVel.Z, -10.0f, 1e-5f);
    EXPECT_NEAR(b->m_MoveVel.getLength(), 10.0f, 1e-4f);
    // Landed the frame its flight reaches the ground.
    for (CMob* m : {a, b})
    {
        w.until([&] { return m->m_State != CMob::MOB_APPEAR_FLIGHT; }, 10, 100);
        EXPECT_EQ(m->m_State, CMob::MOB_WALK);
        EXPECT_EQ(m->m_Pos, m->m_SpawnPos);
        EXPECT_TRUE(m->m_pNode->isVisible());
    }
    EXPECT_EQ(b->m_SpawnPos, vector3df(6, 0, 0));
}

// Hidden, a mob comes back only once the level marked it (ReUpdate) and
// its place is in view: re-initialised at its start, still hidden that
// frame, shown by state 0 the next.
TEST(Mob, AHiddenMobComesBackOnceMarkedAndInView)
{
    const vector3df to(0, 5, 0);
    OneMob one(2, &to);
    MobWorld& w = one.w;
    CMob* m = one.m;
    ASSERT_TRUE(w.ready && m);
    w.bench.frame();
    MobWorld::post(m, MSG_DISAPPEAR, 0);
    w.bench.frame();
    ASSERT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
    m->m_Pos = vector3df(0, 3, 0);
    w.bench.frames(5);
    EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_EQ(m->m_ActiveRange, 1);

    // Marked, but its place out of view: it waits.
    lookAway(w);
    m->ReUpdate();
    EXPECT_TRUE(m->m_bWasHidden);
    w.bench.frames(3);
    EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);

    w.bench.scene().m_pSceneManager->setActiveCamera(nullptr);
    w.bench.frame();
    EXPECT_EQ(m->m_State, CMob::MOB_START);
    EXPECT_FALSE(m->m_bWasHidden);
    EXPECT_EQ(m->m_Pos, vector3df(0, 0, 0));
    EXPECT_FALSE(m->m_pNode->isVisible());
    w.bench.frame();
    EXPECT_EQ(m->m_State, CMob::MOB_IDLE);
    EXPECT_TRUE(m->m_pNode->isVisible());
}

// The electric mob charges every 1000 ms: "pre_electricity", then charged
// for 2000 ms with "Object01" shown and its sound kept playing; charged, any
// touch hurts, even from above.
TEST(Mob, TheElectricMobChargesAndHurtsOnAnyContactWhileCharged)
{
    OneMob one(16);
    MobWorld& w = one.w;
    CMob* m = one.m;
    ASSERT_TRUE(w.ready && m);
    irr::scene::ISceneNode* charge = m->m_pNode->getSceneNodeFromName("Object01");
    ASSERT_NE(charge, nullptr);
    w.bench.frame(100);
    EXPECT_FALSE(charge->isVisible());
    w.until([&] { return m->m_State == CMob::MOB_ELECTRICITY; }, 20, 100);
    EXPECT_EQ(clipOf(m), "pre_electricity");
    w.until([&] { return !m->m_bVisible; }, 20, 100);
    EXPECT_EQ(clipOf(m), "electricity");
    EXPECT_TRUE(charge->isVisible());
    EXPECT_TRUE(SoundRecorder::isPlaying(51));

    w.toPlayer();
    w.boy->m_Speed.Z = -3.0f;
    MobWorld::post(m, MSG_TOUCH, ~static_cast<int>(CUBE_FACE_TOP));
    w.bench.frame(100);
    EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_HURT_PLAYER});
    EXPECT_EQ(m->m_State, CMob::MOB_ELECTRICITY);

    // 2000 ms later: uncharged, back to idle (it has no path).
    w.until([&] { return m->m_State != CMob::MOB_ELECTRICITY; }, 30, 100);
    EXPECT_EQ(m->m_State, CMob::MOB_IDLE);
    EXPECT_TRUE(m->m_bVisible);
    EXPECT_FALSE(charge->isVisible());
}

} // namespace

namespace
{

void ExpectNearVec(const vector3df& a, const vector3df& b, float eps)
{
    EXPECT_NEAR(a.X, b.X, eps);
    EXPECT_NEAR(a.Y, b.Y, eps);
    EXPECT_NEAR(a.Z, b.Z, eps);
}

//! The player with his feet at p, as still as he lands: falling at 3 u/s.
void feetAt(MobWorld& w, const vector3df& p)
{
    w.boy->m_Pos = p;
    w.boy->m_Pos.Z += p.Z - w.boy->GetBox().MinEdge.Z;
    w.boy->m_LastPos = w.boy->m_Pos;
    w.boy->UpdateBBox();
    w.boy->m_Speed = vector3df(0, 0, -3.0f);
}

//! With the player gone far away, the dying mob hides at its clip's end.
void expectDiesAlone(MobWorld& w, CMob* m)
{
    w.boy->m_Pos = vector3df(0, -20, 0);
    w.boy->UpdateBBox();
    w.until([&] { return m->m_State != CMob::MOB_DYING; }, 20, 100);
    EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
    EXPECT_FALSE(m->m_pNode->isVisible());
}

//! The thrown mob at `at`, falling to land at z 1 in its next 100 ms frame.
void throwToLandNextFrame(CMob* m, const vector3df& at)
{
    m->SetAppear(true);
    m->m_Pos = at;
    m->m_MoveVel = vector3df(0, 0, -2.0f);
    m->m_Speed = vector3df();
    m->m_PatrolTo = vector3df(at.X, at.Y, 1.0f);
    m->SetState(CMob::MOB_THROWN);
}

} // namespace

// A thrown mob met by the player in the frame it lands keeps what the
// contact made of it: stomped it dies (and never runs off), knocked by the
// fat player it rolls away.
TEST(Mob, AThrownMobMetInItsLandingFrameKeepsTheContactsState)
{
    struct Case
    {
        const char* what;
        bool fat;
        int state;
        const char* clip;
    };
    const Case cases[] = {{"stomped", false, CMob::MOB_DYING, "dead"}, {"fat knock", true, CMob::MOB_KNOCKED, "idle"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OneMob one(1);
        ASSERT_TRUE(one.started());
        MobWorld& w = one.w;
        CMob* m = one.m;
        throwToLandNextFrame(m, vector3df(0, 0, 1.05f));
        if (c.fat)
        {
            w.boy->m_SubType = CBoy::SUB_TYPE_FAT;
            feetAt(w, vector3df(0, -0.8f, 1.05f));
        }
        else
        {
            feetAt(w, vector3df(0, 0, 2.04f));
        }
        ASSERT_NE(m->CollideWithPlayerBox2(), CUBE_FACE_NONE);
        w.toPlayer();
        w.bench.frame(100);
        EXPECT_EQ(m->m_State, c.state);
        EXPECT_EQ(clipOf(m), c.clip);
        EXPECT_EQ(w.toPlayer(), c.fat ? std::vector<int>{} : std::vector<int>{MSG_STOMPED});
        if (c.fat)
            continue;
        expectDiesAlone(w, m);
    }
}

// Running off, stomped in the frame it leaves the camera's view: it dies
// rather than being gone.
TEST(Mob, ARunningOffMobStompedAsItLeavesTheViewDies)
{
    OneMob one(1);
    ASSERT_TRUE(one.started());
    MobWorld& w = one.w;
    CMob* m = one.m;
    throwToLandNextFrame(m, vector3df(0, 0, 1.05f));
    w.bench.frame(100);
    ASSERT_EQ(m->m_State, CMob::MOB_RUNNING_OFF);
    feetAt(w, m->m_Pos + vector3df(0, 0, 0.99f));
    ASSERT_EQ(m->CollideWithPlayerBox2(), CUBE_FACE_TOP);
    w.toPlayer();
    lookAway(w);
    w.bench.frame(100);
    EXPECT_EQ(m->m_State, CMob::MOB_DYING);
    EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_STOMPED});
    expectDiesAlone(w, m);
}

// A mob whose box follows its "Bone1" node, thrown to land 5 units from the
// player at the world's origin: from its landing on, its box stands on the
// landing height around it (within the one step it has run since its bone
// was last placed), and it never touches the player.
TEST(Mob, AThrownMobsBoxLandsWithIt)
{
    formats::LevelFiles files = velmora::testing::mobFiles(1);
    for (auto& model : files.models)
        if (model.name == velmora::testing::gameModelNames()(17))
        {
            model.scopeBone = "Bone1";
            model.bonePos = {0.0f, 0.0f, 0.0f};
        }
    mobOnPath(files, 1, {0, 5, 0}, nullptr);
    MobWorld w(files, flatFloor());
    ASSERT_TRUE(w.ready);
    CMob* m = w.make<CMob>(0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_BoxMode, 1);
    w.bench.frame(100);
    feetAt(w, vector3df(0, 0, 0));
    w.toPlayer();
    throwToLandNextFrame(m, vector3df(0, 5, 2.0f));
    w.until([&] { return m->m_State != CMob::MOB_THROWN; }, 10, 100);
    ASSERT_EQ(m->m_State, CMob::MOB_RUNNING_OFF);
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        w.bench.frame(100);
        const irr::core::aabbox3df box = m->GetBox();
        EXPECT_NEAR(box.getCenter().Y, m->m_Pos.Y, 0.2f + 1e-4f);
        EXPECT_NEAR(box.MinEdge.Z, 1.0f, 1e-4f);
    }
    EXPECT_EQ(w.toPlayer(), std::vector<int>{});
}

// Idle and walk phases with clips that never end in time (10 s): it walks
// in the frame its idle count passes 3000 ms and idles again in the frame
// its walk count passes 4000 ms. With 300 ms clips it walks in the first
// frame past 1500 ms that follows a clip's end.
TEST(Mob, IdleAndWalkPhasesLastTheirTimes)
{
    struct Case
    {
        int clipMs;
        int idleFrames;
        int walkFrames;
    };
    const Case cases[] = {{10000, 31, 41}, {300, 16, 41}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clipMs);
        formats::LevelFiles files = velmora::testing::mobFiles(1);
        for (auto& model : files.models)
            if (model.name == velmora::testing::gameModelNames()(18))
                model = velmora::testing::mobModel(18, c.clipMs);
        const vector3df to(0, 30, 0);
        mobOnPath(files, 2, {0, 0, 0}, &to);
        MobWorld w(files, flatFloor());
        ASSERT_TRUE(w.ready);
        CMob* m = w.make<CMob>(0);
        ASSERT_NE(m, nullptr);
        w.bench.frame(100);
        ASSERT_EQ(m->m_State, CMob::MOB_IDLE);
        EXPECT_EQ(w.until([&] { return m->m_State != CMob::MOB_IDLE; }, 60, 100), c.idleFrames);
        ASSERT_EQ(m->m_State, CMob::MOB_WALK);
        EXPECT_EQ(w.until([&] { return m->m_State != CMob::MOB_WALK; }, 60, 100), c.walkFrames);
        EXPECT_EQ(m->m_State, CMob::MOB_IDLE);
    }
}

// The spinning node: knocked away (state 6) it turns about x by
// -(4 pi t rollDir) and about y by the facing's angle to the right; thrown
// (state 11) about x by -(4 pi t) alone; both about the middle of its box.
TEST(Mob, KnockedAndThrownMobsSpinAboutTheirMiddle)
{
    struct Case
    {
        const char* what;
        int state;
        float rollDir;
        vector3df facing;
    };
    const Case cases[] = {
        {"knocked, rolling back", CMob::MOB_KNOCKED, -1.0f, vector3df(0, 1, 0)},
        {"knocked, rolling on", CMob::MOB_KNOCKED, 1.0f, vector3df(0.6f, 0.8f, 0)},
        {"thrown", CMob::MOB_THROWN, 1.0f, vector3df(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OneMob one(1);
        ASSERT_TRUE(one.started());
        MobWorld& w = one.w;
        CMob* m = one.m;
        m->m_FaceDir = c.facing;
        m->m_Pos = vector3df(0, 0, 5);
        m->m_MoveVel = vector3df();
        m->m_Speed = vector3df();
        m->m_PatrolTo = vector3df(0, 0, -10);
        m->m_RollDir = c.rollDir;
        m->m_ActionTime = 0;
        m->m_State = c.state;
        w.bench.frames(2, 100);
        ASSERT_EQ(m->m_State, c.state);
        ASSERT_EQ(m->m_ActionTime, 200);
        const float h = m->GetBox().MaxEdge.Z - m->GetBox().MinEdge.Z;
        EXPECT_GT(h, 0.5f);
        const float pi = 3.14159265f;
        const float roll = -(4 * pi * 0.2f * (c.state == CMob::MOB_THROWN ? 1.0f : c.rollDir));
        const float yaw = c.state == CMob::MOB_THROWN ? 0.0f : std::acos(c.facing.Y);
        const irr::core::quaternion want(roll, yaw, 0);
        const irr::core::quaternion& got = m->m_pNode->getRotation();
        EXPECT_NEAR(std::fabs(got.dotProduct(want)), 1.0f, 1e-5f);
        // Turned about the middle of the box: translation(middle) x R x
        // translation(0, 0, -h/2).
        irr::core::matrix4 r;
        want.getMatrix(r);
        vector3df down(0, 0, -h / 2);
        r.rotateVect(down);
        const vector3df at = m->m_Pos + vector3df(0, 0, h / 2) + down;
        ExpectNearVec(m->m_pNode->getPosition(), at, 1e-4f);
        EXPECT_GT((m->m_pNode->getPosition() - m->m_Pos).getLength(), 0.1f);
    }
}

// An ordinary hit in the respawn jump, the appear flight or the throw
// leaves a stone that falls ("stone_good", still) and plays no kill sound;
// in the idle state the stone rests and the kill sound plays.
TEST(Mob, HitInTheAirItsStoneFalls)
{
    struct Case
    {
        const char* what;
        int state;
        bool falls;
    };
    const Case cases[] = {
        {"respawn jump", CMob::MOB_RESPAWN_JUMP, true},
        {"appear flight", CMob::MOB_APPEAR_FLIGHT, true},
        {"thrown", CMob::MOB_THROWN, true},
        {"idle", CMob::MOB_IDLE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OneMob one(1);
        ASSERT_TRUE(one.started());
        MobWorld& w = one.w;
        CMob* m = one.m;
        m->m_Pos = vector3df(0, 0, 6);
        m->m_MoveVel = vector3df(0, 0, -1);
        m->m_Speed = vector3df();
        m->m_PatrolTo = vector3df(0, 0, -10);
        m->m_State = c.state;
        if (c.state == CMob::MOB_IDLE)
            m->m_Pos = vector3df(0, 0, 0);
        SoundRecorder::clear();
        MobWorld::post(m, MSG_ATTACKED, ATTACK_NORMAL);
        w.bench.frame(100);
        EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
        CStone* stone = w.level().FindObjAs<CStone>(m->m_StoneUid);
        ASSERT_NE(stone, nullptr);
        EXPECT_EQ(stone->m_SpawnParam == 1, c.falls);
        int kills = 0;
        for (int id : {58, 59, 60})
            kills += SoundRecorder::count(velmora::testing::SoundCall::Play, id);
        EXPECT_EQ(kills, c.falls ? 0 : 1);
        if (!c.falls)
            continue;
        EXPECT_EQ(stone->m_ExtSpeed, vector3df());
        EXPECT_EQ(stone->m_Speed.Z, 0.0f);
        EXPECT_EQ(stone->m_LastPos, vector3df());
        EXPECT_EQ(clipOf(stone), "stone_good");
        EXPECT_TRUE(stone->m_bAnimLoop);
    }
}

// The fat player does not knock bees away: touching one from any side
// stomps it (sound 50, MSG_STOMPED), the sting bee too.
TEST(Mob, TheFatPlayerStompsBees)
{
    for (int type : {4, 10})
    {
        SCOPED_TRACE(type);
        OneMob one(type);
        ASSERT_TRUE(one.started());
        MobWorld& w = one.w;
        CMob* m = one.m;
        w.boy->m_SubType = CBoy::SUB_TYPE_FAT;
        w.boy->m_Speed = vector3df();
        w.toPlayer();
        SoundRecorder::clear();
        m->CheckCollideWithPlayer(CUBE_FACE_NEG_Y);
        EXPECT_EQ(m->m_State, CMob::MOB_DYING);
        EXPECT_EQ(clipOf(m), "dead");
        EXPECT_EQ(w.toPlayer(), std::vector<int>{MSG_STOMPED});
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{50});
    }
}

// A crushed mob dies while it shows (sound 50 for the bee alone, else one
// of 62-64); a hidden one stays hidden.
TEST(Mob, CrushedItDiesUnlessHidden)
{
    struct Case
    {
        int type;
        bool hidden;
        int sound;
    };
    const Case cases[] = {{1, false, -1}, {4, false, 50}, {10, false, -1}, {1, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        OneMob one(c.type);
        ASSERT_TRUE(one.started());
        MobWorld& w = one.w;
        CMob* m = one.m;
        if (c.hidden)
        {
            MobWorld::post(m, MSG_DISAPPEAR, 0);
            w.bench.frame(100);
            ASSERT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
        }
        m->m_ActionTime = 500;
        SoundRecorder::clear();
        MobWorld::post(m, MSG_CRUSHED, 0, true);
        w.bench.frame(100);
        const std::vector<int> played = SoundRecorder::played();
        if (c.hidden)
        {
            EXPECT_EQ(m->m_State, ACTOR_STATE_HIDDEN);
            EXPECT_TRUE(played.empty());
            continue;
        }
        EXPECT_EQ(m->m_State, CMob::MOB_DYING);
        EXPECT_EQ(clipOf(m), "dead");
        EXPECT_EQ(m->m_ActionTime, 0);
        ASSERT_EQ(played.size(), 1u);
        if (c.sound > 0)
            EXPECT_EQ(played[0], c.sound);
        else
            EXPECT_TRUE(played[0] >= 62 && played[0] <= 64) << played[0];
    }
}
