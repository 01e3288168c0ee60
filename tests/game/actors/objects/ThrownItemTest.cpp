// The statue and the valuable box that throw pick-ups out of the level's
// bullet pools, and the thrown items themselves: their flight, landing,
// slide and roll, blinking and timing out, and who may take them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicBiscuit.h"
#include "CDynamicBook.h"
#include "CItemStatue.h"
#include "CMainGame.h"
#include "CMob.h"
#include "CMotionSensor.h"
#include "CProvisionalItem.h"
#include "CValuableBox.h"
#include "GamePad.h"
#include "IParticleSystemSceneNode.h"
#include "ItemBench.h"
#include "MotionSensorGuard.h"
#include "StandingObjectKit.h"

using irr::core::vector3df;
using velmora::testing::deliver;
using velmora::testing::ItemLevel;
using velmora::testing::plays;
using velmora::testing::shown;

namespace
{

//! Pooled items of the kind, slot order.
std::vector<CProvisionalItem*> pool(CLevel& level, int kind)
{
    std::vector<CProvisionalItem*> out;
    for (int i = 0; i < level.m_nBulletCount; ++i)
        if (level.m_pBulletKinds[i] == kind)
            out.push_back(level.FindObjAs<CProvisionalItem>(level.m_pBulletUids[i]));
    return out;
}

//! Slots of the kind lent out.
int lent(CLevel& level, int kind)
{
    int n = 0;
    for (int i = 0; i < level.m_nBulletCount; ++i)
        n += level.m_pBulletKinds[i] == kind && level.m_pBulletUsed[i] ? 1 : 0;
    return n;
}

//! Items of the kind thrown in this frame (lent, still in their start state).
int justThrown(CLevel& level, int kind)
{
    int n = 0;
    for (int i = 0; i < level.m_nBulletCount; ++i)
        if (level.m_pBulletKinds[i] == kind && level.m_pBulletUsed[i])
            if (CDynamicObject* a = level.FindObj(level.m_pBulletUids[i]))
                n += a->m_State == CProvisionalItem::PROVISIONAL_START ? 1 : 0;
    return n;
}

const vector3df k_statueAt(0, 8, 0);

//! A level with an enabled statue at k_statueAt (way point 2), run by the
//! level's own frames of 10 ms until it waits.
struct StatueLevel
{
    StatueLevel()
    {
        l.anims = 6;
        l.waypoint(2, {k_statueAt.X, k_statueAt.Y, k_statueAt.Z}, WP_ITEM_STATUE).withParams({0, 0, 0, 1});
        if (!l.load())
            return;
        statue = l.actor<CItemStatue>(2);
        if (statue)
            l.run(2, 10);
    }

    //! Frames of 10 ms until the statue waits with nothing left to throw;
    //! the diamonds thrown meanwhile are counted into thrownAt.
    void settle()
    {
        for (int f = 0; f < 300 && !(statue->m_State == CItemStatue::STATUE_WAITING && statue->m_ThrowLeft == 0); ++f)
            frame();
    }

    //! One frame; each diamond thrown in it is noted with the frame number.
    void frame()
    {
        l.run(1, 10);
        ++frames;
        for (int k = justThrown(l.level(), BULLET_THROWN_DIAMOND); k > 0; --k)
            thrownAt.push_back(frames);
    }

    ItemLevel l;
    CItemStatue* statue = nullptr;
    int frames = 0;
    std::vector<int> thrownAt;
};

} // namespace

// Every kind of the breakables and thrown pick-ups loads without a "no
// class" line; the biscuit way point of a 2 x 1 grid gives two blocks; the
// pools of kinds 202-204 fill (40, 6 and 2 in level 0) with items of their
// kind.
TEST(ThrownItem, BreakablesAndThrownItemsHaveTheirClasses)
{
    ItemLevel l;
    l.anims = 20;
    l.addBoxModels({51, 33, 34, 49, 17, 40});
    l.waypoint(2, {0, 5, 0}, WP_ITEM_STATUE).withParams({0, 0, 0, 1});
    l.waypoint(3, {0, 6, 0}, WP_VALUABLE_BOX).withParams({1, 0, 1, 2, 1});
    l.waypoint(4, {0, 7, 0}, WP_BISCUIT).withParams({2, 1, 0, 101});
    l.waypoint(5, {0, 8, 0}, WP_BISCUIT_ALT);
    l.waypoint(6, {0, 9, 0}, WP_BOOK).withParams({3});
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(l.load());
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("no class"), std::string::npos) << out;

    EXPECT_NE(l.actor<CItemStatue>(2), nullptr);
    CValuableBox* box = l.actor<CValuableBox>(3);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_bWoodBox);
    EXPECT_EQ(box->m_ThrowKind, 202);
    EXPECT_EQ(box->m_ThrowKind2, 203);
    EXPECT_EQ(box->m_ThrowKind3, 204);
    const int firstBlock = l.level().GetObjUidOnWaypiont(4);
    for (int k = 0; k < 2; ++k)
    {
        CDynamicBiscuit* block = l.level().FindObjAs<CDynamicBiscuit>(firstBlock + k);
        ASSERT_NE(block, nullptr) << k;
        EXPECT_EQ(block->m_TypeId, 34);
    }
    ASSERT_NE(l.actor<CDynamicBiscuit>(5), nullptr);
    EXPECT_EQ(l.actor<CDynamicBiscuit>(5)->m_TypeId, 49);
    ASSERT_NE(l.actor<CDynamicBook>(6), nullptr);
    EXPECT_EQ(l.actor<CDynamicBook>(6)->m_TutorialEntry, 3);

    for (int i = 0; i < l.level().m_nBulletCount; ++i)
        EXPECT_GE(l.level().m_pBulletUids[i], 0) << "slot " << i;
    const int sizes[] = {40, 6, 2};
    const int types[] = {4096, 4097, 4105};
    for (int k = 0; k < 3; ++k)
    {
        const std::vector<CProvisionalItem*> items = pool(l.level(), 202 + k);
        EXPECT_EQ(static_cast<int>(items.size()), sizes[k]);
        for (CProvisionalItem* item : items)
        {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->m_BulletKind, 202 + k);
            EXPECT_EQ(item->m_TypeId, types[k]);
        }
    }
}

// Four hits throw 3, 5, 10 and 15 diamonds, one every 100 ms, each from 2
// above the statue with the statue's velocity; the statue breaks with its
// sound after the fourth hit's clip.
TEST(ItemStatue, FourHitsThrowTheirDiamondsAHundredMsApartAndBreakIt)
{
    StatueLevel s;
    ASSERT_NE(s.statue, nullptr);
    ASSERT_EQ(s.statue->m_State, CItemStatue::STATUE_WAITING);
    const int want[] = {3, 5, 10, 15};
    for (int hit = 0; hit < 4; ++hit)
    {
        EXPECT_EQ(plays(24), 0) << "before hit " << hit;
        s.thrownAt.clear();
        deliver(s.statue, MSG_ATTACKED, ATTACK_NORMAL);
        const int hitFrame = s.frames + 1;
        s.frame();
        s.frame();
        EXPECT_EQ(s.statue->m_State, CItemStatue::STATUE_HIT);
        s.settle();
        ASSERT_EQ(static_cast<int>(s.thrownAt.size()), want[hit]) << "hit " << hit;
        // The message lands in the hit frame, the next frame starts the
        // count; the first throw is 110 ms after that.
        EXPECT_EQ(s.thrownAt[0], hitFrame + 1 + 11) << "hit " << hit;
        for (size_t k = 1; k < s.thrownAt.size(); ++k)
            EXPECT_EQ(s.thrownAt[k] - s.thrownAt[k - 1], 10) << "hit " << hit << " throw " << k;
        if (hit == 3)
            break;
    }
    for (int f = 0; f < 50 && s.statue->m_State != CItemStatue::STATUE_GONE; ++f)
        s.frame();
    EXPECT_EQ(s.statue->m_State, CItemStatue::STATUE_GONE);
    EXPECT_EQ(plays(24), 1);
    EXPECT_FALSE(shown(s.statue));
}

// A thrown diamond starts 2 above the statue, spawn point the statue, with
// (h f.x, h f.y, 20), h in [-1.25, 2.5] and f the player's facing.
TEST(ItemStatue, DiamondLeavesFromAboveWithTheStatuesThrow)
{
    StatueLevel s;
    ASSERT_NE(s.statue, nullptr);
    s.statue->m_ThrowLeft = 1;
    s.statue->m_ThrowTimer = 5;
    s.l.run(1, 10);
    std::vector<CProvisionalItem*> items = pool(s.l.level(), BULLET_THROWN_DIAMOND);
    CProvisionalItem* d = items[0];
    ASSERT_EQ(lent(s.l.level(), BULLET_THROWN_DIAMOND), 1);
    EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_START);
    EXPECT_EQ(d->m_SpawnParam, CProvisionalItem::THROWN_BY_STATUE);
    EXPECT_EQ(d->m_ActiveRange, 8);
    EXPECT_EQ(d->m_Pos, k_statueAt + vector3df(0, 0, 2));
    EXPECT_EQ(d->m_SpawnPos, k_statueAt);
    vector3df f = s.l.boy->m_FaceDir;
    f.normalize();
    const float h = std::fabs(f.X) > std::fabs(f.Y) ? d->m_MoveVel.X / f.X : d->m_MoveVel.Y / f.Y;
    EXPECT_GE(h, -1.25f);
    EXPECT_LE(h, 2.5f);
    EXPECT_NEAR(d->m_MoveVel.X, h * f.X, 1e-5f);
    EXPECT_NEAR(d->m_MoveVel.Y, h * f.Y, 1e-5f);
    EXPECT_EQ(d->m_MoveVel.Z, 20.0f);
    EXPECT_TRUE(shown(d));
}

// A hip drop on a whole statue throws 25 diamonds and breaks it.
TEST(ItemStatue, HipDropThrowsTwentyFiveAndBreaksIt)
{
    StatueLevel s;
    ASSERT_NE(s.statue, nullptr);
    deliver(s.statue, MSG_ATTACKED, ATTACK_HIP_DROP);
    s.frame();
    EXPECT_EQ(s.statue->m_State, CItemStatue::STATUE_HIT);
    EXPECT_FALSE(s.statue->m_bActive);
    for (int f = 0; f < 400 && (s.statue->m_ThrowLeft > 0 || s.statue->m_State != CItemStatue::STATUE_GONE); ++f)
        s.frame();
    EXPECT_EQ(static_cast<int>(s.thrownAt.size()), 25);
    EXPECT_EQ(s.statue->m_State, CItemStatue::STATUE_GONE);
    EXPECT_EQ(plays(24), 1);
}

// With 10 diamonds free a hit of 15 throws 10, and its count still runs out.
TEST(ItemStatue, ThrowWithoutAFreeDiamondDoesNothingButCounts)
{
    StatueLevel s;
    ASSERT_NE(s.statue, nullptr);
    for (int k = 0; k < 30; ++k)
    {
        const int uid = s.l.level().GetFreeBullet(BULLET_THROWN_DIAMOND);
        ASSERT_GE(uid, 0);
        // Lying somewhere already, not counted as thrown by the statue.
        s.l.level().FindObj(uid)->m_State = CProvisionalItem::PROVISIONAL_ROLLING;
    }
    s.statue->m_HitsLeft = 1; // the fourth hit: 15
    deliver(s.statue, MSG_ATTACKED, ATTACK_NORMAL);
    s.frame();
    s.frame();
    s.settle();
    s.frame();
    EXPECT_EQ(static_cast<int>(s.thrownAt.size()), 10);
    EXPECT_EQ(s.statue->m_ThrowLeft, 0);
    EXPECT_EQ(lent(s.l.level(), BULLET_THROWN_DIAMOND), 40);
    EXPECT_GE(s.statue->m_State, CItemStatue::STATUE_BREAKING);
}

namespace
{

//! A level with a box (way point 2) at k_boxAt of the way point's
//! parameters, and a mob of the type given at k_boxAt + (0, 5, 0) (way point
//! 3) when type is set.
const vector3df k_boxAt(0, 6, 0);

struct BoxLevel
{
    explicit BoxLevel(std::initializer_list<int16_t> params, int mobType = -1)
    {
        l.anims = 6;
        l.addBoxModels({51, 33, 34, 49, 17, 40});
        l.waypoint(2, {k_boxAt.X, k_boxAt.Y, k_boxAt.Z}, WP_VALUABLE_BOX).withParams(params);
        if (mobType >= 0)
            l.waypoint(3, {k_boxAt.X, k_boxAt.Y + 5, k_boxAt.Z}, WP_MOB).withParams({static_cast<int16_t>(mobType)});
        if (!l.load())
            return;
        box = l.actor<CValuableBox>(2);
        if (box)
            l.run(2, 30);
    }

    //! The kinds lent by now, one count per kind 202-204.
    std::vector<int> lentKinds()
    {
        return {lent(l.level(), 202), lent(l.level(), 203), lent(l.level(), 204)};
    }

    ItemLevel l;
    CValuableBox* box = nullptr;
};

} // namespace

// The 4115 box opens on its first hit with its first kind, from 1 above
// and raised by half the item's height (a kind other than 202), with the
// box's throw; its smoke and pieces start at + 0.5 pulled 0.5.
TEST(ValuableBox, PlainBoxOpensOnOneHitWithItsFirstKind)
{
    BoxLevel b({0, 1, 0, 0, 1});
    ASSERT_NE(b.box, nullptr);
    EXPECT_FALSE(b.box->m_bWoodBox);
    EXPECT_EQ(b.box->m_TypeId, 4115);
    EXPECT_EQ(b.box->m_State, CValuableBox::BOX_WAITING);
    deliver(b.box, MSG_ATTACKED, ATTACK_NORMAL);
    b.l.run(2, 30);
    EXPECT_EQ(b.lentKinds(), (std::vector<int>{0, 1, 0}));
    CProvisionalItem* item = pool(b.l.level(), 203)[0];
    EXPECT_EQ(item->m_State, CProvisionalItem::PROVISIONAL_START);
    EXPECT_EQ(item->m_SpawnParam, CProvisionalItem::THROWN_BY_BOX);
    EXPECT_EQ(item->m_SpawnPos, k_boxAt);
    const float half = item->GetBox().getExtent().Z * 0.5f;
    EXPECT_GT(half, 0.0f);
    EXPECT_NEAR(item->m_Pos.Z, k_boxAt.Z + 1.0f + half, 1e-5f);
    vector3df f = b.l.boy->m_FaceDir;
    f.normalize();
    EXPECT_NEAR(item->m_MoveVel.X, 5 * f.X, 1e-5f);
    EXPECT_NEAR(item->m_MoveVel.Y, 5 * f.Y, 1e-5f);
    EXPECT_EQ(item->m_MoveVel.Z, 12.0f);
    b.l.run(2, 30);
    EXPECT_EQ(b.box->m_State, CValuableBox::BOX_OPEN);
    EXPECT_FALSE(shown(b.box));
    for (int slot : {PARTICLE_BOX_SMOG, PARTICLE_BOX_PIECE})
    {
        SFX_PARTICLE* p = b.l.fx().getParticle(slot);
        EXPECT_EQ(p->timer, SFX_TIMER_START) << slot;
        if (p->node)
        {
            const vector3df want = MoveToCamera(k_boxAt + vector3df(0, 0, 0.5f), 0.5f);
            EXPECT_NEAR(p->node->getPosition().Y, want.Y, 1e-4f) << slot;
            EXPECT_NEAR(p->node->getPosition().Z, want.Z, 1e-4f) << slot;
        }
    }
}

// The wooden box throws its first, second and third kind on three hits and
// opens on the third.
TEST(ValuableBox, WoodenBoxThrowsItsThreeKindsOnThreeHits)
{
    BoxLevel b({1, 0, 1, 2, 1});
    ASSERT_NE(b.box, nullptr);
    ASSERT_TRUE(b.box->m_bWoodBox);
    const std::vector<std::vector<int>> want = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    for (int hit = 0; hit < 3; ++hit)
    {
        deliver(b.box, MSG_ATTACKED, ATTACK_NORMAL);
        // A hit lands when the box waits, or when its walk clip ends.
        b.l.run(20, 30);
        EXPECT_EQ(b.lentKinds(), want[hit]) << "hit " << hit;
        EXPECT_EQ(b.box->m_HitsLeft, 2 - hit);
    }
    EXPECT_EQ(b.box->m_State, CValuableBox::BOX_OPEN);
    EXPECT_FALSE(shown(b.box));
}

// A stone's crush opens the wooden box at once with its third kind.
TEST(ValuableBox, StoneOpensTheWoodenBoxWithItsThirdKind)
{
    BoxLevel b({1, 0, 1, 2, 1});
    ASSERT_NE(b.box, nullptr);
    deliver(b.box, MSG_CRUSHED);
    b.l.run(20, 30);
    EXPECT_EQ(b.lentKinds(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(b.box->m_State, CValuableBox::BOX_OPEN);
}

// The player's touch on the wooden box: in the fat form he flattens it
// without an item; landing on it is a stomp (a hit, MSG_STOMPED unless he
// drops hip first, sound 63); another face hurts him unless he sits or
// drops hip first.
TEST(ValuableBox, PlayerTouchOnTheWoodenBox)
{
    struct Case
    {
        const char* what;
        int form, face, motion;
        bool falling;
        bool flattened, hit, stomped, hurt;
    };
    const Case cases[] = {
        {"fat", CBoy::SUB_TYPE_FAT, 1, MOTION_WALK, false, true, false, false, false},
        {"stomp", CBoy::SUB_TYPE_NORMAL, -5, MOTION_JUMP, true, false, true, true, false},
        {"hip drop", CBoy::SUB_TYPE_NORMAL, -5, MOTION_FALL_HIP, true, false, true, false, false},
        {"standing on it", CBoy::SUB_TYPE_NORMAL, -5, MOTION_WALK, false, false, false, false, true},
        {"side", CBoy::SUB_TYPE_NORMAL, 1, MOTION_WALK, false, false, false, false, true},
        {"sitting", CBoy::SUB_TYPE_NORMAL, 1, MOTION_SITDOWN, false, false, false, false, false},
        {"no face", CBoy::SUB_TYPE_NORMAL, -1, MOTION_WALK, false, false, false, false, false},
    };
    BoxLevel b({1, 0, 1, 2, 1});
    ASSERT_NE(b.box, nullptr);
    CBoy* boy = b.l.boy;
    for (const Case& c : cases)
    {
        b.box->m_State = CValuableBox::BOX_WAITING;
        b.box->m_bEnemyFlag = false;
        velmora::testing::SoundRecorder::clear();
        boy->m_InboxRead = boy->m_InboxWrite = 0;
        boy->m_SubType = c.form;
        boy->m_Motion = c.motion;
        boy->m_Speed.Z = c.falling ? -5.0f : 0.0f;
        boy->m_LastPos = boy->m_Pos;
        _is_fall = false;
        deliver(b.box, MSG_TOUCH, c.face);
        b.box->ProcessMessage();
        EXPECT_EQ(b.box->m_State == CValuableBox::BOX_OPEN, c.flattened) << c.what;
        EXPECT_EQ(b.box->m_bEnemyFlag, c.hit) << c.what;
        EXPECT_EQ(velmora::testing::waiting(boy, MSG_STOMPED), c.stomped ? 1 : 0) << c.what;
        EXPECT_EQ(velmora::testing::waiting(boy, MSG_HURT_PLAYER), c.hurt ? 1 : 0) << c.what;
        EXPECT_EQ(plays(63), c.hit ? 1 : 0) << c.what;
    }
    EXPECT_EQ(b.lentKinds(), (std::vector<int>{0, 0, 0}));
}

// The wooden box turns back at the first blocking actor it overlaps when
// that lies ahead; one behind it, or a mob that does not block, leaves it.
TEST(ValuableBox, BlockingMobAheadTurnsTheWoodenBox)
{
    struct Case
    {
        const char* what;
        int mobType;
        float offset;
        bool turns;
    };
    const Case cases[] = {
        {"blocking mob ahead", 1, 0.6f, true},
        {"blocking mob behind", 1, -0.6f, false},
        {"mob of type 5 ahead", 5, 0.6f, false},
    };
    for (const Case& c : cases)
    {
        BoxLevel b({1, 0, 1, 2, 1}, c.mobType);
        ASSERT_NE(b.box, nullptr) << c.what;
        CMob* mob = b.l.actor<CMob>(3);
        ASSERT_NE(mob, nullptr) << c.what;
        EXPECT_EQ(CValuableBox::IsBlockActorType(mob), c.mobType == 1) << c.what;
        b.box->m_MoveDir = vector3df(0, 1, 0);
        b.box->m_State = CValuableBox::BOX_WALKING;
        const bool forward = b.box->m_bPathForward;
        mob->m_Pos = b.box->m_Pos + vector3df(0, c.offset, 0);
        mob->m_bActive = true;
        b.box->CheckCollideWithOthers();
        EXPECT_EQ(b.box->m_State == CValuableBox::BOX_BOUNCED, c.turns) << c.what;
        EXPECT_EQ(b.box->m_bPathForward != forward, c.turns) << c.what;
    }
}

// A kind outside 202-204 (parameter + 202) throws nothing, not even an item
// of another pool (level 13 has dandelion seeds, kind 201), and says so in
// one line; the hit still opens the box.
TEST(ValuableBox, AKindOutsideTheThrownItemsThrowsNothing)
{
    struct Case
    {
        int level;
        int16_t param;
    };
    const Case cases[] = {{13, -1}, {0, 3}, {0, -202}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.param);
        ItemLevel l(c.level);
        l.anims = 6;
        l.addBoxModels({51});
        l.waypoint(2, {k_boxAt.X, k_boxAt.Y, k_boxAt.Z}, WP_VALUABLE_BOX).withParams({0, c.param, 0, 0, 1});
        ASSERT_TRUE(l.load());
        CValuableBox* box = l.actor<CValuableBox>(2);
        ASSERT_NE(box, nullptr);
        l.run(2, 30);
        ASSERT_EQ(box->m_State, CValuableBox::BOX_WAITING);
        if (c.level == 13)
        {
            ASSERT_GT(static_cast<int>(pool(l.level(), BULLET_DANDELION_SEED).size()), 0);
        }
        deliver(box, MSG_ATTACKED, ATTACK_NORMAL);
        testing::internal::CaptureStderr();
        l.run(3, 30);
        const std::string err = testing::internal::GetCapturedStderr();
        int used = 0;
        for (int i = 0; i < l.level().m_nBulletCount; ++i)
            used += l.level().m_pBulletUsed[i] ? 1 : 0;
        EXPECT_EQ(used, 0);
        EXPECT_EQ(err, "Way point 2: valuable box parameter 1 = " + std::to_string(c.param) +
                           " names no thrown item; nothing thrown\n");
        EXPECT_EQ(box->m_State, CValuableBox::BOX_OPEN);
    }
}

// A hit that lands as the walk clip ends, in the frame the box also meets
// a blocking mob ahead: the hit counts (state 4, one hit less) and the
// bounce waits; three hits give three items, no more.
TEST(ValuableBox, HitAndBounceInOneFrameCountTheHit)
{
    // The frame in which a hit given now lands (the walk clip ends in it),
    // found on a box alone.
    int landing = 0;
    {
        BoxLevel alone({1, 0, 1, 2, 1});
        ASSERT_NE(alone.box, nullptr);
        deliver(alone.box, MSG_ATTACKED, ATTACK_NORMAL);
        while (alone.box->m_State != CValuableBox::BOX_HIT && landing < 40)
            alone.l.run(1, 30), ++landing;
        ASSERT_EQ(alone.box->m_State, CValuableBox::BOX_HIT);
        ASSERT_GT(landing, 1);
    }
    BoxLevel b({1, 0, 1, 2, 1}, 1);
    ASSERT_NE(b.box, nullptr);
    CMob* mob = b.l.actor<CMob>(3);
    ASSERT_NE(mob, nullptr);
    deliver(b.box, MSG_ATTACKED, ATTACK_NORMAL);
    b.l.run(landing - 1, 30);
    ASSERT_EQ(b.box->m_State, CValuableBox::BOX_WALKING);
    // A blocking mob steps in ahead of the box for the landing frame.
    b.box->m_MoveDir = vector3df(0, 1, 0);
    mob->m_Pos = b.box->m_Pos + vector3df(0, 0.6f, 0);
    mob->m_bActive = true;
    mob->UpdateBBox();
    b.l.run(1, 30);
    EXPECT_EQ(b.box->m_State, CValuableBox::BOX_HIT);
    EXPECT_EQ(b.lentKinds(), (std::vector<int>{1, 0, 0}));
    b.l.run(1, 30);
    EXPECT_EQ(b.box->m_HitsLeft, 2);
    mob->m_Pos = b.box->m_Pos + vector3df(0, 5, 0);
    mob->UpdateBBox();
    for (int hit = 0; hit < 3; ++hit)
    {
        deliver(b.box, MSG_ATTACKED, ATTACK_NORMAL);
        b.l.run(20, 30);
    }
    EXPECT_EQ(b.box->m_State, CValuableBox::BOX_OPEN);
    EXPECT_EQ(b.lentKinds(), (std::vector<int>{1, 1, 1}));
}

namespace
{

const vector3df k_throwAt(0, 8, 0);

//! A level for thrown items: the player on the floor at the origin, his
//! path along +y; items are lent with CProvisionalItem::Throw.
struct ThrowLevel
{
    //! With wall, a wall leaning over the lane: from y 10.6 at height 2 to
    //! y 10 at height 4.
    explicit ThrowLevel(bool wall = false)
    {
        l.anims = 6;
        if (wall)
        {
            // In the floor's mesh: the walls of a kind's later meshes do
            // not count.
            formats::Shape ground = formats::shape::floor(-20, 60, 0);
            ground.add(formats::shape::quad({-2, 10.6f, 2}, {2, 10.6f, 2}, {2, 10.0f, 4}, {-2, 10.0f, 4},
                                            {0, -1, -0.3f}));
            l.files.level.collision.clear();
            l.files.level.collide(formats::ColKind::Solid, ground);
        }
        ok = l.load();
    }

    //! An item of the kind lent and thrown from at (spawn point at too).
    CProvisionalItem* toss(int kind, const vector3df& at, int thrower, const vector3df& velocity)
    {
        return dynamic_cast<CProvisionalItem*>(CProvisionalItem::Throw(kind, at, at, thrower, velocity));
    }
    //! A statue's diamond from 2 above k_throwAt.
    CProvisionalItem* statueDiamond(const vector3df& velocity)
    {
        return toss(BULLET_THROWN_DIAMOND, k_throwAt + vector3df(0, 0, 2), CProvisionalItem::THROWN_BY_STATUE,
                    velocity);
    }

    //! Frames of 10 ms for the item only, on the bench's clocks.
    void steps(CProvisionalItem* a, int n) { l.steps({a}, n, 10); }

    ItemLevel l;
    bool ok = false;
};

} // namespace

// A statue's diamond lands (0.1 above the floor) and slides on with its
// throw velocity for 300 ms; with the motion sensor off it then lies still.
TEST(ProvisionalItem, StatueDiamondSlidesThreeHundredMsThenStops)
{
    velmora::testing::MotionSensorGuard sensor;
    ThrowLevel t;
    ASSERT_TRUE(t.ok);
    CMainGame::g_isMotionSenorEnable = false;
    CProvisionalItem* d = t.statueDiamond(vector3df(0, 1, 20));
    ASSERT_NE(d, nullptr);
    int f = 0;
    while (f < 200 && d->m_State != CProvisionalItem::PROVISIONAL_LANDED)
        t.steps(d, 1), ++f;
    ASSERT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_LANDED);
    EXPECT_NEAR(d->m_Pos.Z, 0.1f, 1e-4f);
    EXPECT_EQ(d->m_MoveVel.Z, 0.0f);
    EXPECT_EQ(d->m_LandTime, 300.0f);
    const vector3df landed = d->m_Pos;
    int slide = 0;
    while (slide < 100 && d->m_State == CProvisionalItem::PROVISIONAL_LANDED)
        t.steps(d, 1), ++slide;
    EXPECT_EQ(slide, 31);
    EXPECT_NEAR(d->m_Pos.Y - landed.Y, 0.3f, 0.011f);
    EXPECT_NEAR(d->m_Pos.Z, 0.1f, 1e-4f);
    const vector3df rolled = d->m_Pos;
    t.steps(d, 50);
    EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_ROLLING);
    EXPECT_EQ(d->m_Pos, rolled);
}

// With the motion sensor on a resting item rolls at 2 units/s along the
// player's path direction, forward when the phone tilts one way and back
// when it tilts the other.
TEST(ProvisionalItem, SensorRollsItAlongThePlayersPath)
{
    for (float tilt : {0.5f, -0.5f})
    {
        velmora::testing::MotionSensorGuard sensor;
        ThrowLevel t;
        ASSERT_TRUE(t.ok);
        CMainGame::g_isMotionSenorEnable = true;
        CMotionSensor::Init(0.0f, tilt, 0.5f);
        CProvisionalItem* d = t.statueDiamond(vector3df(0, 0, 20));
        ASSERT_NE(d, nullptr);
        for (int f = 0; f < 300 && d->m_State != CProvisionalItem::PROVISIONAL_ROLLING; ++f)
            t.steps(d, 1);
        ASSERT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_ROLLING);
        vector3df dir = t.l.boy->m_PathGraph.m_PathCacheDir;
        ASSERT_GT(dir.getLength(), 0.5f);
        dir.normalize();
        const vector3df from = d->m_Pos;
        t.steps(d, 50);
        const vector3df moved = d->m_Pos - from;
        const float sign = tilt > 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(moved.X, sign * dir.X, 1e-3f) << tilt;
        EXPECT_NEAR(moved.Y, sign * dir.Y, 1e-3f) << tilt;
        EXPECT_NEAR(moved.Z, 0.0f, 1e-4f) << tilt;
    }
}

// A resting item blinks from age 3000 (shown when age mod 200 is above 99),
// is removed past age 4000 and goes back to its pool, hidden.
TEST(ProvisionalItem, BlinksThenGoesBackToItsPool)
{
    velmora::testing::MotionSensorGuard sensor;
    ThrowLevel t;
    ASSERT_TRUE(t.ok);
    CMainGame::g_isMotionSenorEnable = false;
    CProvisionalItem* d = t.statueDiamond(vector3df(0, 0, 20));
    ASSERT_NE(d, nullptr);
    t.steps(d, 1); // the start state
    // After each frame the age is that of the frame that ran, plus 10.
    auto runTo = [&](int age) {
        while (d->m_Age - 10 < age)
            t.steps(d, 1);
    };
    runTo(2990);
    EXPECT_TRUE(shown(d));
    runTo(3050);
    EXPECT_FALSE(shown(d));
    runTo(3150);
    EXPECT_TRUE(shown(d));
    runTo(3250);
    EXPECT_FALSE(shown(d));
    runTo(4000);
    EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_ROLLING);
    EXPECT_EQ(lent(t.l.level(), BULLET_THROWN_DIAMOND), 1);
    runTo(4010);
    EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_REMOVED);
    t.steps(d, 1);
    EXPECT_EQ(lent(t.l.level(), BULLET_THROWN_DIAMOND), 0);
    EXPECT_FALSE(shown(d));
    EXPECT_EQ(d->m_Pos, k_magic);
}

// An item that never lands is removed after 6000 ms of life.
TEST(ProvisionalItem, ItemThatNeverLandsIsRemovedAfterSixSeconds)
{
    ThrowLevel t;
    ASSERT_TRUE(t.ok);
    CProvisionalItem* d =
        t.toss(BULLET_THROWN_DIAMOND, vector3df(0, 200, 2), CProvisionalItem::THROWN_BY_STATUE, vector3df(0, 0, 20));
    ASSERT_NE(d, nullptr);
    // The start frame counts as flying: 600 frames make 6000 ms of life.
    t.steps(d, 600);
    EXPECT_EQ(d->m_LifeTime, 6000.0f);
    EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_FLYING);
    t.steps(d, 1);
    EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_REMOVED);
}

// Who takes an item flying through the player: not the player's own lost
// diamond, not a stunned player, not during game over; anyone else.
TEST(ProvisionalItem, TakingAnItemInFlight)
{
    struct Case
    {
        const char* what;
        int thrower, form;
        bool gameOver, taken;
    };
    const Case cases[] = {
        {"statue's", CProvisionalItem::THROWN_BY_STATUE, CBoy::SUB_TYPE_NORMAL, false, true},
        {"box's", CProvisionalItem::THROWN_BY_BOX, CBoy::SUB_TYPE_NORMAL, false, true},
        {"his own lost one", CProvisionalItem::THROWN_BY_PLAYER, CBoy::SUB_TYPE_NORMAL, false, false},
        {"stunned", CProvisionalItem::THROWN_BY_STATUE, CBoy::SUB_TYPE_STUN, false, false},
        {"game over", CProvisionalItem::THROWN_BY_STATUE, CBoy::SUB_TYPE_NORMAL, true, false},
    };
    for (const Case& c : cases)
    {
        ThrowLevel t;
        ASSERT_TRUE(t.ok);
        t.l.boy->m_SubType = c.form;
        _is_gameover = c.gameOver;
        t.l.level().m_nDiamonds = 0;
        const vector3df at = t.l.boy->m_Pos + vector3df(0, 0, 0.3f);
        CProvisionalItem* d = t.toss(BULLET_THROWN_DIAMOND, at, c.thrower, vector3df(0, 0, 3));
        ASSERT_NE(d, nullptr);
        t.steps(d, 2);
        EXPECT_EQ(d->m_State == CProvisionalItem::PROVISIONAL_REMOVED, c.taken) << c.what;
        EXPECT_EQ(t.l.level().m_nDiamonds, c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(plays(37), c.taken ? 1 : 0) << c.what;
        _is_gameover = false;
    }
}

// What each kind gives: 1 or 10 diamonds, or a life up to 99, with the
// kind's sound; the one-up also shows the comic word.
TEST(ProvisionalItem, EachKindGivesItsPickUp)
{
    struct Case
    {
        int kind, lives, sound;
        int diamondsAfter, livesAfter;
    };
    const Case cases[] = {
        {BULLET_THROWN_DIAMOND, 5, 37, 1, 5},
        {BULLET_THROWN_BIG_DIAMOND, 5, 36, 10, 5},
        {BULLET_THROWN_ONE_UP, 5, 39, 0, 6},
        {BULLET_THROWN_ONE_UP, 99, 39, 0, 99},
    };
    for (const Case& c : cases)
    {
        ThrowLevel t;
        ASSERT_TRUE(t.ok);
        t.l.level().m_nDiamonds = 0;
        t.l.level().m_nLives = c.lives;
        const vector3df at = t.l.boy->m_Pos + vector3df(0, 0, 0.3f);
        CProvisionalItem* d = t.toss(c.kind, at, CProvisionalItem::THROWN_BY_STATUE, vector3df(0, 0, 3));
        ASSERT_NE(d, nullptr);
        t.steps(d, 2);
        EXPECT_EQ(t.l.level().m_nDiamonds, c.diamondsAfter) << c.kind;
        EXPECT_EQ(t.l.level().m_nLives, c.livesAfter) << c.kind;
        EXPECT_EQ(plays(c.sound), 1) << c.kind;
        EXPECT_EQ(t.l.fx().m_soundWordScale, c.kind == BULLET_THROWN_ONE_UP ? 0.0f : -1.0f) << c.kind;
        t.steps(d, 1);
        EXPECT_EQ(lent(t.l.level(), c.kind), 0) << c.kind;
    }
}

// A box's item thrown straight up into a wall stays where it is: the wall's
// push-back has no horizontal direction to push along.
TEST(ProvisionalItem, ItemThrownStraightUpAgainstAWallStaysInPlace)
{
    ThrowLevel t(true);
    ASSERT_TRUE(t.ok);
    const vector3df at(0, 10.45f, 1);
    CProvisionalItem* d = t.toss(BULLET_THROWN_DIAMOND, at, CProvisionalItem::THROWN_BY_BOX, vector3df(0, 0, 12));
    ASSERT_NE(d, nullptr);
    for (int f = 0; f < 30; ++f)
    {
        t.steps(d, 1);
        ASSERT_TRUE(std::isfinite(d->m_Pos.X) && std::isfinite(d->m_Pos.Y) && std::isfinite(d->m_Pos.Z)) << f;
        EXPECT_EQ(d->m_Pos.X, 0.0f) << f;
        EXPECT_NEAR(d->m_Pos.Y, 10.45f, 1e-3f) << f;
    }
}

// End to end: the kit's player attacks a statue on the floor once through
// the pad; three diamonds fly, land and slide, and he collects them by
// walking over them. Hurt by a mob, he then loses them through the pool.
TEST(ItemStatue, PlayerAttacksItAndCollectsTheDiamonds)
{
    ItemLevel l;
    l.anims = 6;
    l.addBoxModels({17});
    l.waypoint(2, {0, 2.0f, 0}, WP_ITEM_STATUE).withParams({0, 0, 0, 1});
    l.waypoint(3, {0, 12, 0}, WP_MOB).withParams({1});
    ASSERT_TRUE(l.load());
    CLevel& level = l.level();
    CItemStatue* statue = l.actor<CItemStatue>(2);
    ASSERT_NE(statue, nullptr);
    level.m_nDiamonds = 0;
    // His entrance first.
    for (int f = 0; f < 200 && l.boy->m_Motion != MOTION_IDLE; ++f)
        l.run(1, 30);
    ASSERT_EQ(l.boy->m_Motion, MOTION_IDLE);
    const int start = l.bench->frameIndex();
    l.bench->pads.hold(start + 3, start + 4, GAMEPAD_KEY_ATTACK);
    l.run(40, 30);
    EXPECT_EQ(statue->m_HitsLeft, 3);
    EXPECT_EQ(statue->m_State, CItemStatue::STATUE_WAITING);
    std::vector<CProvisionalItem*> thrown;
    for (CProvisionalItem* d : pool(level, BULLET_THROWN_DIAMOND))
        if (d->m_Pos != k_magic)
            thrown.push_back(d);
    ASSERT_EQ(static_cast<int>(thrown.size()), 3);
    for (CProvisionalItem* d : thrown)
    {
        // On the floor, done sliding or still sliding.
        EXPECT_TRUE(d->m_State == CProvisionalItem::PROVISIONAL_ROLLING ||
                    d->m_State == CProvisionalItem::PROVISIONAL_LANDED);
        EXPECT_NEAR(d->m_Pos.Z, 0.1f, 1e-4f);
    }
    EXPECT_EQ(level.m_nDiamonds, 0);

    // He walks up to the statue, over the diamonds.
    l.bench->pads.hold(start + 40, start + 70, GAMEPAD_KEY_RUN_RIGHT);
    l.run(40, 30);
    EXPECT_EQ(level.m_nDiamonds, 3);
    EXPECT_EQ(lent(level, BULLET_THROWN_DIAMOND), 0);
    EXPECT_EQ(plays(37), 3);

    // A mob hurts him: the three diamonds fly out of the pool again, his own.
    CDynamicObject* mob = l.level().FindObj(level.GetObjUidOnWaypiont(3));
    ASSERT_NE(mob, nullptr);
    ExtraMsg extra = {};
    extra.m_Vec = mob->m_Pos;
    mob->SendMsg(MSG_HURT_PLAYER, l.boy->m_ActorUid, &extra);
    l.run(2, 30);
    EXPECT_EQ(level.m_nDiamonds, 0);
    int lost = 0;
    for (CProvisionalItem* d : pool(level, BULLET_THROWN_DIAMOND))
        if (d->m_Pos != k_magic)
        {
            ++lost;
            EXPECT_EQ(d->m_SpawnParam, CProvisionalItem::THROWN_BY_PLAYER);
            EXPECT_EQ(d->m_State, CProvisionalItem::PROVISIONAL_FLYING);
        }
    EXPECT_EQ(lost, 3);
}
