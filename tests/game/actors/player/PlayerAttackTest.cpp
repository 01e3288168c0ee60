// The player's attacks: the melee box of each kind and form, who it hits
// and with what, once per frame; the shots of the fire and shooting forms,
// their flight, hits, blockers, range, and the shot that sticks in a wall.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CPlayerBullet.h"
#include "GameFlags.h"
#include "ISceneNode.h"
#include "PlayerBench.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::PlayerBench;
using velmora::testing::RecordingActor;
using velmora::testing::SoundRecorder;
using velmora::testing::atLevel;
using velmora::testing::kitFiles;

namespace
{

namespace shape = formats::shape;

//! The kit's level with a floor at z 0 and, with wall, a wall facing -y at
//! y 6; the shot's model besides the player's.
formats::LevelFiles arena(int level, bool wall)
{
    formats::LevelFiles files = kitFiles(level);
    files.models.push_back(formats::ModelSpec(velmora::testing::gameModelNames()(45)));
    files.level.collide(formats::ColKind::Solid, shape::floor(-20, 40, 0));
    if (wall)
        files.level.collide(formats::ColKind::Solid, shape::wall(6, -1, 5, shape::Facing::MinusY));
    return files;
}

struct AttackBench
{
    explicit AttackBench(int level = 0, bool wall = false) : p(arena(level, wall), atLevel(level), true)
    {
        velmora::testing::resetGameFlags();
        if (!p.boy)
            return;
        p.boy->ReInit();
        p.boy->SetMotion(MOTION_IDLE);
        face(vector3df(0, 1, 0));
        SoundRecorder::clear();
    }

    CLevel& level() { return p.bench.level(); }
    CBoy* boy() { return p.boy; }

    //! The player at (0, 2, 0) facing f, his root placed and turned.
    void face(const vector3df& f)
    {
        p.boy->m_Pos = p.boy->m_LastPos = vector3df(0, 2, 0);
        p.boy->m_FaceDir = f;
        p.boy->UpdateDisplayMatrix();
        p.boy->m_pNode->updateAbsolutePosition(false);
        p.boy->UpdateBBox();
    }

    //! A visible active actor with a box of half size h around c.
    RecordingActor* probe(const vector3df& c, float h = 0.005f, int kind = WP_STATIC_OBJECT)
    {
        RecordingActor* a = velmora::testing::makeActor<RecordingActor>(p.bench, 20, kind, c);
        if (!a)
            return nullptr;
        a->m_ModelBox = aabbox3df(-h, -h, -h, h, h, h);
        a->m_BoxMode = 2;
        a->m_bVisible = true;
        a->UpdateBBox();
        level().m_ActiveList.push_back(a);
        return a;
    }

    //! Removes every probe from the active list.
    void clearProbes() { level().m_ActiveList.clear(); }

    //! The player's shots: n fire balls then n shots.
    std::vector<CPlayerBullet*> pool(int n)
    {
        std::vector<std::pair<int, CDynamicObject*>> slots;
        std::vector<CPlayerBullet*> out;
        for (int kind : {BULLET_PLAYER_FIRE_BALL, BULLET_PLAYER_SHOT})
            for (int i = 0; i < n; ++i)
            {
                CDynamicObject* b = CDynamicObject::CreateBulletObj(kind, nullptr, &p.bench.scene());
                out.push_back(dynamic_cast<CPlayerBullet*>(b));
                slots.push_back({kind, b});
            }
        velmora::testing::fillBulletPool(level(), slots);
        return out;
    }

    //! The attack kinds each probe received so far (delivered now).
    static std::vector<int> kinds(RecordingActor* a)
    {
        a->ProcessMessage();
        std::vector<int> out;
        for (const MsgObject& m : a->received)
            if (m.m_MsgId == MSG_ATTACKED)
                out.push_back(m.GetAttackKind());
        return out;
    }

    //! The game-wide flags the test changed go back for the next test.
    ~AttackBench() { velmora::testing::resetGameFlags(); }

    PlayerBench p;
};

TEST(PlayerAttack, MeleeBoxByFormAndLevel)
{
    const struct
    {
        int level;
        int form;
        vector3df s;
        float reach; //!< box widths forward
    } cases[] = {
        {0, CBoy::SUB_TYPE_NORMAL, {3.8f, 3.8f, 0.88f}, 2.0f},
        {25, CBoy::SUB_TYPE_NORMAL, {1.8f, 1.8f, 0.88f}, 2.0f},
        {8, CBoy::SUB_TYPE_FAT, {1.5f, 1.5f, 1.0f}, 1.0f},
        {12, CBoy::SUB_TYPE_COOKIE, {3.8f, 3.8f, 1.0f}, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", form " + std::to_string(c.form));
        AttackBench b(c.level);
        CBoy* boy = b.boy();
        ASSERT_NE(boy, nullptr);
        if (c.form != CBoy::SUB_TYPE_NORMAL)
            boy->CheatSetBoySubType(c.form);
        ASSERT_EQ(boy->m_SubType, c.form);
        b.face(vector3df(0, 1, 0));
        // The player's box scaled about his position, then moved forward and
        // 0.1 up.
        const aabbox3df own = boy->GetBox();
        const vector3df at = boy->m_Pos;
        const vector3df o(0, c.reach * boy->m_BoxSize.X, 0.1f);
        const float maxX = at.X + c.s.X * (own.MaxEdge.X - at.X) + o.X;
        const float maxY = at.Y + c.s.Y * (own.MaxEdge.Y - at.Y) + o.Y;
        const float maxZ = at.Z + c.s.Z * (own.MaxEdge.Z - at.Z) + o.Z;
        const float minY = at.Y + c.s.Y * (own.MinEdge.Y - at.Y) + o.Y;
        const float mid = (own.MinEdge.Z + own.MaxEdge.Z) * 0.5f;
        const float midY = (minY + maxY) * 0.5f;
        const float e = 0.02f;
        RecordingActor* in[] = {b.probe({0, maxY - e, mid}), b.probe({maxX - e, midY, mid}),
                                b.probe({0, midY, maxZ - e}), b.probe({0, minY + e, mid})};
        RecordingActor* out[] = {b.probe({0, maxY + e, mid}), b.probe({maxX + e, midY, mid}),
                                 b.probe({0, midY, maxZ + e}), b.probe({0, minY - e, mid})};
        EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 4);
        for (RecordingActor* a : in)
            EXPECT_EQ(AttackBench::kinds(a), std::vector<int>{ATTACK_NORMAL}) << a->m_Pos.X << " " << a->m_Pos.Y;
        for (RecordingActor* a : out)
            EXPECT_TRUE(AttackBench::kinds(a).empty()) << a->m_Pos.X << " " << a->m_Pos.Y << " " << a->m_Pos.Z;
    }
}

TEST(PlayerAttack, TheBoxScalesAlongTheModelsOwnAxes)
{
    // The dash stretches the box 1.3 along the model's x and 1.1 along its
    // y: facing +y the model's x lies along the world's x, facing +x along
    // the world's y.
    AttackBench b;
    CBoy* boy = b.boy();
    ASSERT_NE(boy, nullptr);
    const aabbox3df own = boy->GetBox();
    const float half = own.MaxEdge.X - boy->m_Pos.X;
    const float mid = (own.MinEdge.Z + own.MaxEdge.Z) * 0.5f;
    RecordingActor* side = b.probe({1.2f * half, 2, mid});
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(boy->DoAttack(ATTACK_DASH), 1);
    EXPECT_EQ(AttackBench::kinds(side), std::vector<int>{ATTACK_DASH});
    b.face(vector3df(1, 0, 0));
    boy->m_SentMsgs.clear();
    EXPECT_EQ(boy->DoAttack(ATTACK_DASH), 0);
    EXPECT_EQ(AttackBench::kinds(side).size(), 1u);
}

TEST(PlayerAttack, HipLandingAndRollHitOnlyBreakables)
{
    const struct
    {
        int kind;
        bool onlyBreakable;
        int sent;
    } cases[] = {{ATTACK_HIP_LANDING, true, 0}, {ATTACK_ROLL, true, ATTACK_ROLL}, {ATTACK_HIP_DROP, false, ATTACK_HIP_DROP}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        AttackBench b;
        CBoy* boy = b.boy();
        ASSERT_NE(boy, nullptr);
        const aabbox3df own = boy->GetBox();
        RecordingActor* block = b.probe(own.getCenter(), 0.2f);
        RecordingActor* mob = b.probe(own.getCenter() + vector3df(0.1f, 0, 0), 0.2f);
        RecordingActor* hidden = b.probe(own.getCenter(), 0.2f);
        ASSERT_TRUE(block && mob && hidden);
        block->m_bBreakable = true;
        hidden->m_bVisible = false;
        hidden->m_bBreakable = true;
        EXPECT_EQ(boy->DoAttack(c.kind), c.onlyBreakable ? 1 : 2);
        EXPECT_EQ(AttackBench::kinds(block), std::vector<int>{c.sent});
        EXPECT_EQ(AttackBench::kinds(mob), c.onlyBreakable ? std::vector<int>{} : std::vector<int>{c.sent});
        EXPECT_TRUE(AttackBench::kinds(hidden).empty());
    }
}

TEST(PlayerAttack, AKickSendsTheKickWhateverTheKind)
{
    AttackBench b;
    CBoy* boy = b.boy();
    ASSERT_NE(boy, nullptr);
    RecordingActor* mob = b.probe(boy->GetBox().getCenter(), 0.2f);
    ASSERT_NE(mob, nullptr);
    boy->StartAnim("kick", false);
    for (int kind : {ATTACK_NORMAL, ATTACK_DASH, ATTACK_HIP_DROP})
    {
        boy->m_SentMsgs.clear();
        EXPECT_EQ(boy->DoAttack(kind), 1);
    }
    EXPECT_EQ(AttackBench::kinds(mob), (std::vector<int>{ATTACK_KICK, ATTACK_KICK, ATTACK_KICK}));

    // In the fire form the kick at a kick target stays a melee hit.
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_FIRE);
    std::vector<CPlayerBullet*> shots = b.pool(1);
    boy->StartAnim("kick", false);
    boy->m_pKickTarget = mob;
    boy->m_MotionTime = 500;
    boy->m_SentMsgs.clear();
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 1);
    EXPECT_EQ(shots[0]->m_State, CPlayerBullet::STATE_FREE);
    EXPECT_EQ(AttackBench::kinds(mob).back(), ATTACK_KICK);
}

TEST(PlayerAttack, OneAttackMessagePerReceiverAndFrame)
{
    AttackBench b;
    CBoy* boy = b.boy();
    ASSERT_NE(boy, nullptr);
    RecordingActor* mob = b.probe(boy->GetBox().getCenter() + vector3df(0, 0.5f, 0), 0.2f);
    ASSERT_NE(mob, nullptr);
    // Two contacts in one frame: one message.
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 1);
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 1);
    EXPECT_EQ(AttackBench::kinds(mob).size(), 1u);
    // The next frame empties the record: again.
    boy->m_SentMsgs.clear();
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 1);
    EXPECT_EQ(AttackBench::kinds(mob).size(), 2u);
}

TEST(PlayerAttack, TheFireBallLeavesFrom200Ms)
{
    AttackBench b;
    CBoy* boy = b.boy();
    ASSERT_NE(boy, nullptr);
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_FIRE);
    ASSERT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FIRE);
    std::vector<CPlayerBullet*> shots = b.pool(1);
    ASSERT_NE(shots[0], nullptr);
    b.p.bench.effects().m_fireBallIndex = 1;
    boy->m_MotionTime = 150;
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 0);
    EXPECT_EQ(shots[0]->m_State, CPlayerBullet::STATE_FREE);
    boy->m_MotionTime = 200;
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 1);
    CPlayerBullet* f = shots[0];
    EXPECT_EQ(f->m_State, CPlayerBullet::STATE_FLYING);
    EXPECT_EQ(f->m_Pos, vector3df(0, 2, 0.5f));
    EXPECT_EQ(f->m_SpawnPos, vector3df(0, 2, 0.5f));
    EXPECT_EQ(f->m_FaceDir, vector3df(0, 1, 0));
    EXPECT_EQ(f->m_FlyTime, 0);
    EXPECT_EQ(f->m_ActiveRange, 8);
    EXPECT_EQ(f->m_TrailSlot, 1);
    EXPECT_FALSE(f->m_bVisible);
    // The pool holds one: the next throw has none.
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 0);
    // Forms without a shot throw nothing.
    boy->SetBoySubType(CBoy::SUB_TYPE_STUN, false);
    EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 0);
}

TEST(PlayerAttack, ShotScaleAndHeight)
{
    const float r = std::sqrt(0.5f);
    const struct
    {
        vector3df face;
        bool reversed;
        float scale;
        float z;
    } cases[] = {
        {{1, 0, 0}, false, 1.0f, 0.8f},
        {{r, r, 0}, false, r, 0.8f},
        {{0, -1, 0}, true, 1.0f, -0.8f},
        // A facing a hair longer than 1 along y.
        {{0, 1.0000001f, 0}, false, 1.0f / 1.0000001f, 0.8f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.face.X);
        AttackBench b;
        CBoy* boy = b.boy();
        ASSERT_NE(boy, nullptr);
        boy->CheatSetBoySubType(CBoy::SUB_TYPE_SHOOT);
        ASSERT_EQ(boy->m_SubType, CBoy::SUB_TYPE_SHOOT);
        _is_G_reverse = c.reversed;
        std::vector<CPlayerBullet*> shots = b.pool(1);
        boy->m_FaceDir = c.face;
        boy->m_MotionTime = 40;
        EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 0);
        boy->m_MotionTime = 50;
        EXPECT_EQ(boy->DoAttack(ATTACK_NORMAL), 1);
        CPlayerBullet* s = shots[1];
        EXPECT_EQ(s->m_State, CPlayerBullet::STATE_FLYING);
        EXPECT_NEAR(s->m_ShotScale, c.scale, 1e-6f);
        EXPECT_EQ(s->m_Pos, vector3df(0, 2, c.z));
        EXPECT_EQ(shots[0]->m_State, CPlayerBullet::STATE_FREE);
        _is_G_reverse = false;
    }
}

//! A shot thrown from (0, 2, 0) facing +y, then frames of 33 ms.
struct Flight
{
    Flight(AttackBench& b, int form, int slot) : b(b)
    {
        b.boy()->CheatSetBoySubType(form);
        shots = b.pool(1);
        b.boy()->m_MotionTime = 500;
        EXPECT_EQ(b.boy()->DoAttack(ATTACK_NORMAL), 1);
        shot = shots[slot];
        b.level().m_ActiveList.push_back(shot);
    }
    void frame()
    {
        shot->m_Step = 0.033f;
        getGame()->m_nGameClock += 33;
        shot->Update(33);
    }
    AttackBench& b;
    std::vector<CPlayerBullet*> shots;
    CPlayerBullet* shot = nullptr;
};

TEST(PlayerAttack, AShotSticksInTheWallBlinksAndEnds)
{
    AttackBench b(0, true);
    ASSERT_NE(b.boy(), nullptr);
    Flight f(b, CBoy::SUB_TYPE_SHOOT, 1);
    ASSERT_NE(f.shot, nullptr);
    int frames = 0;
    while (f.shot->m_State == CPlayerBullet::STATE_FLYING && frames < 60)
    {
        f.frame();
        ++frames;
        if (f.shot->m_FlyTime < 100 && f.shot->m_State == CPlayerBullet::STATE_FLYING)
        {
            EXPECT_EQ(f.shot->m_Scale, vector3df(0.1f, 0.1f, 1.0f));
        }
    }
    ASSERT_EQ(f.shot->m_State, CPlayerBullet::STATE_STUCK);
    // 12 units a second from y 2: the wall at 6 is reached in the 11th frame.
    EXPECT_EQ(frames, 11);
    // 0.1 into the wall, at the throw's height, still one-way and in play.
    EXPECT_NEAR(f.shot->m_Pos.Y, 6.1f, 1e-4f);
    EXPECT_NEAR(f.shot->m_Pos.Z, 0.8f, 1e-6f);
    EXPECT_TRUE(f.shot->m_bOneWay);
    EXPECT_TRUE(f.shot->m_bActive);
    EXPECT_EQ(f.shot->m_Scale, vector3df(1, 1, 1));
    const irr::u32 stuck = static_cast<irr::u32>(f.shot->m_FlyTime);
    EXPECT_EQ(stuck, static_cast<irr::u32>(getGame()->m_nGameClock));

    const struct
    {
        irr::u32 age;
        bool shown;
        int state;
    } steps[] = {{4999, true, 2}, {5000, true, 2}, {5050, true, 2},  {5250, false, 2}, {5399, false, 2},
                 {5400, true, 2},  {5600, false, 2}, {7000, true, 2}, {7001, true, 3}};
    for (const auto& s : steps)
    {
        getGame()->m_nGameClock = static_cast<int>(stuck + s.age);
        f.shot->Update(33);
        EXPECT_EQ(f.shot->m_pNode->isVisible(), s.shown) << s.age;
        EXPECT_EQ(f.shot->m_State, s.state) << s.age;
        EXPECT_NEAR(f.shot->m_Pos.Y, 6.1f, 1e-4f);
    }
    // Finished: back in the pool.
    f.shot->Update(33);
    EXPECT_EQ(f.shot->m_State, CPlayerBullet::STATE_FREE);
    EXPECT_FALSE(f.shot->m_bActive);
    EXPECT_FALSE(b.level().m_pBulletUsed[1]);
}

// A stuck shot is a one-way step: the player dropped onto it lands on its
// top and stands there through the level's frames.
TEST(PlayerAttack, APlayerStandsOnAStuckShotThroughTheFrame)
{
    AttackBench b(0, true);
    ASSERT_NE(b.boy(), nullptr);
    Flight f(b, CBoy::SUB_TYPE_SHOOT, 1);
    for (int i = 0; i < 20 && f.shot->m_State == CPlayerBullet::STATE_FLYING; ++i)
        f.frame();
    ASSERT_EQ(f.shot->m_State, CPlayerBullet::STATE_STUCK);
    const aabbox3df top = f.shot->GetBox();
    CLevel& level = b.level();
    // The level's frame runs once a level is in place.
    level.m_pLevelRoot = b.p.bench.scene().m_pLevelRoot;
    level.m_pPlayer = b.boy();
    CBoy* boy = b.boy();
    boy->CheatSetBoySubType(CBoy::SUB_TYPE_NORMAL);
    boy->m_Pos = boy->m_LastPos = vector3df(0, top.getCenter().Y, top.MaxEdge.Z + 1.0f);
    for (vector3df& p : boy->m_PosHistory)
        p = boy->m_Pos;
    boy->UpdateBBox();
    boy->SetMotion(MOTION_FALL);
    int frame = 0;
    b.p.bench.onUpdate = [&](unsigned int dt) {
        level.Update(static_cast<long>(dt));
        // Down at the terminal speed: a metre in under 20 frames.
        if (frame++ >= 20)
        {
            EXPECT_NEAR(boy->m_Pos.Z, top.MaxEdge.Z, 0.01f) << frame;
        }
    };
    b.p.bench.frames(70, 30);
    EXPECT_EQ(boy->m_Motion, MOTION_IDLE);
    EXPECT_EQ(f.shot->m_State, CPlayerBullet::STATE_STUCK);
}

TEST(PlayerAttack, AStuckShotAgesAcrossTheClocksWrap)
{
    AttackBench b(0, true);
    ASSERT_NE(b.boy(), nullptr);
    Flight f(b, CBoy::SUB_TYPE_SHOOT, 1);
    getGame()->m_nGameClock = -2000; // 0xFFFFF830
    for (int i = 0; i < 20 && f.shot->m_State == CPlayerBullet::STATE_FLYING; ++i)
        f.frame();
    ASSERT_EQ(f.shot->m_State, CPlayerBullet::STATE_STUCK);
    getGame()->m_nGameClock = f.shot->m_FlyTime + 6900;
    f.shot->Update(33);
    EXPECT_EQ(f.shot->m_State, CPlayerBullet::STATE_STUCK);
    getGame()->m_nGameClock = f.shot->m_FlyTime + 7100;
    f.shot->Update(33);
    EXPECT_EQ(f.shot->m_State, CPlayerBullet::STATE_FINISHED);
}

TEST(PlayerAttack, AFireBallHitsFrom50MsAndEndsAtABlockerOrAfter10Units)
{
    for (int blocker : {0, 1, 2})
    {
        SCOPED_TRACE(blocker);
        AttackBench b;
        ASSERT_NE(b.boy(), nullptr);
        // A mob right at the hand (passed before 50 ms) and one further on.
        RecordingActor* near = b.probe({0, 2.15f, 0.5f}, 0.1f, WP_MOB);
        RecordingActor* far = b.probe({0, 4.0f, 0.5f}, 0.2f, WP_MOB);
        RecordingActor* wall = nullptr;
        if (blocker)
        {
            wall = b.probe({0, 5.5f, 0.5f}, 0.2f, blocker == 1 ? WP_STATIC_OBJECT : WP_MOB);
            wall->m_bVisible = false;
            if (blocker == 2)
                wall->m_TypeId = 78; // the huge rock
        }
        Flight f(b, CBoy::SUB_TYPE_FIRE, 0);
        ASSERT_NE(f.shot, nullptr);
        f.frame();
        EXPECT_TRUE(AttackBench::kinds(near).empty());
        int frames = 1;
        while (f.shot->m_State == CPlayerBullet::STATE_FLYING && frames < 60)
        {
            f.frame();
            ++frames;
        }
        EXPECT_EQ(f.shot->m_State, CPlayerBullet::STATE_FINISHED);
        EXPECT_TRUE(AttackBench::kinds(near).empty());
        // Hit in every frame whose sweep overlaps it, one sound each.
        const std::vector<int> hits = AttackBench::kinds(far);
        EXPECT_FALSE(hits.empty());
        EXPECT_EQ(hits, std::vector<int>(hits.size(), ATTACK_FIRE_BALL));
        EXPECT_EQ(SoundRecorder::count(velmora::testing::SoundCall::Play, 139), static_cast<int>(hits.size()));
        if (blocker)
        {
            EXPECT_NEAR(f.shot->m_Pos.Y, 5.5f, 0.6f); // within a frame of the blocker
            EXPECT_TRUE(AttackBench::kinds(wall).empty());
        }
        else
            EXPECT_GE((f.shot->m_Pos - f.shot->m_SpawnPos).getLength(), 10.0f);
    }
}

} // namespace
