// Items: what taking each type gives, hidden items shown by message, the
// falling one-up, small diamonds drawn in, moving and circling items, items
// riding a platform, the diamonds' sparkle and the restart of stars.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorFactory.h"
#include "ActorFlags.h"
#include "ActorKit.h"
#include "CDynamicPlatform.h"
#include "CDynamicUFO.h"
#include "CItem.h"
#include "CItemBonus.h"
#include "CItemSwitch.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "ISceneNode.h"
#include "ItemBench.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::ItemLevel;
using velmora::testing::plays;
using velmora::testing::shown;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

const unsigned k_dt = 30;

void expectNear(const vector3df& want, const vector3df& got, float eps, const std::string& what)
{
    EXPECT_NEAR(want.X, got.X, eps) << what;
    EXPECT_NEAR(want.Y, got.Y, eps) << what;
    EXPECT_NEAR(want.Z, got.Z, eps) << what;
}

//! A half-unit cube standing on the item's position.
void smallBox(CDynamicObject* a)
{
    a->m_ModelBox = aabbox3df(-0.25f, -0.25f, 0.0f, 0.25f, 0.25f, 0.5f);
    a->UpdateBBox();
}

} // namespace

// One way point of each kind the pick-ups bring loads without a "no class"
// line; the 2 x 2 bonus grid gives four items.
TEST(Item, EveryPickUpKindHasItsClass)
{
    ItemLevel l;
    l.waypoint(2, {0, 3, 0}, WP_ITEM).withParams({1, 1});
    l.waypoint(3, {0, 4, 0}, WP_BONUS_ITEM).withParams({0, 1, 2, 2});
    l.waypoint(4, {0, 5, 0}, WP_FISH_BONUS);
    l.waypoint(5, {0, 6, 0}, WP_POWER_UP_BONUS);
    l.waypoint(6, {0, 7, 0}, WP_ITEM_SWITCH);
    l.waypoint(7, {0, 8, 0}, WP_SWITCH).link(5);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(l.load());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Way point"), std::string::npos) << err;

    std::vector<int> kinds;
    int items = 0;
    for (irr::u32 i = 0; i < l.level().m_Actors.size(); ++i)
    {
        CDynamicObject* a = l.level().m_Actors[i];
        if (a->m_WaypointId < 0)
            continue; // the bullet pools
        if (a->m_WaypointId == 3)
            items += dynamic_cast<CItem*>(a) && a->m_TypeId == 4096 ? 1 : 0;
        kinds.push_back(a->m_Kind);
    }
    EXPECT_EQ(items, 4);
    EXPECT_EQ(kinds, (std::vector<int>{WP_PLAYER, WP_ITEM, WP_ITEM, WP_ITEM, WP_ITEM, WP_ITEM, WP_FISH_BONUS,
                                       WP_POWER_UP_BONUS, WP_ITEM_SWITCH, WP_SWITCH}));
    EXPECT_NE(l.actor<CItem>(2), nullptr);
    EXPECT_NE(l.actor<CItemFishBonus>(4), nullptr);
    EXPECT_NE(l.actor<CItemPowerUpBonus>(5), nullptr);
    ASSERT_NE(l.actor<CItemSwitch>(6), nullptr);
    ASSERT_NE(l.actor<CItemSwitch>(7), nullptr);
    EXPECT_EQ(l.actor<CItemSwitch>(7)->m_BonusIds.size(), 1u) << "the block's fire-ball bonus";

    // A creator handed too few arguments gives null and the factory's line.
    ActorRecipe r;
    r.kind = WP_ITEM;
    r.typeId = 4096;
    r.args = {0.0f};
    EXPECT_EQ(FindActorCreator(WP_ITEM)(r), nullptr);
    r.kind = WP_POWER_UP_BONUS;
    r.args.clear();
    EXPECT_EQ(FindActorCreator(WP_POWER_UP_BONUS)(r), nullptr);
}

// Each item type taken where the player stands: the counters, the form, the
// sound and the start code of the get-gem ring.
TEST(Item, TakingEachTypeGivesItsEffect)
{
    struct Row
    {
        const char* what;
        int type;
        int level;
        int saveBit;
        int diamonds, lives, fat;     // before
        int wantDiamonds, wantLives, wantMask, wantFat, wantForm, sound, gem;
    };
    const int none = -1;
    const Row rows[] = {
        {"small diamond", 0, 0, -1, 5, 3, 0, 6, 3, 0, 0, CBoy::SUB_TYPE_NONE, 37, SFX_TIMER_START},
        {"100th diamond", 0, 0, -1, 99, 2, 0, 0, 3, 0, 0, CBoy::SUB_TYPE_NONE, 37, SFX_TIMER_START},
        {"big diamond", 1, 0, -1, 5, 3, 0, 15, 3, 0, 0, CBoy::SUB_TYPE_NONE, 36, SFX_TIMER_START_B},
        {"one-up", 2, 0, -1, 5, 3, 0, 5, 4, 0, 0, CBoy::SUB_TYPE_NONE, 39, SFX_TIMER_START_C},
        {"one-up at 99", 2, 0, -1, 5, 99, 0, 5, 99, 0, 0, CBoy::SUB_TYPE_NONE, 39, SFX_TIMER_START_C},
        {"star bit 31", 3, 0, 31, 5, 3, 0, 5, 3, static_cast<int>(0x80000000u), 0, CBoy::SUB_TYPE_NONE, 33,
         SFX_TIMER_START_C},
        {"star bit 32", 3, 0, 32, 5, 3, 0, 5, 3, 0, 0, CBoy::SUB_TYPE_NONE, 33, SFX_TIMER_START_C},
        {"type 4", 4, 0, -1, 5, 3, 0, 5, 3, 0, 0, CBoy::SUB_TYPE_NONE, none, none},
        {"type 5", 5, 0, -1, 5, 3, 0, 5, 3, 0, 0, CBoy::SUB_TYPE_NONE, none, none},
        {"shooting form", 6, 0, -1, 5, 3, 0, 5, 3, 0, 0, CBoy::SUB_TYPE_SHOOT, none, none},
        {"bundle", 7, 0, -1, 60, 3, 0, 10, 4, 0, 0, CBoy::SUB_TYPE_NONE, 36, none},
        {"fat time", 8, 0, -1, 5, 3, 1000, 5, 3, 0, 6000, CBoy::SUB_TYPE_NONE, 41, none},
        {"fat time capped", 8, 0, -1, 5, 3, 18000, 5, 3, 0, 20000, CBoy::SUB_TYPE_NONE, 41, none},
        {"fat form", 9, 8, -1, 5, 3, 0, 5, 3, 0, 0, CBoy::SUB_TYPE_FAT, none, none},
        {"cookie form", 10, 12, -1, 5, 3, 0, 5, 3, 0, 0, CBoy::SUB_TYPE_COOKIE, none, none},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ItemLevel l(row.level);
        l.waypoint(2, {0, 0, 0}, WP_ITEM).withParams({static_cast<int16_t>(row.type), 1});
        ASSERT_TRUE(l.load());
        CItem* item = l.actor<CItem>(2);
        ASSERT_NE(item, nullptr);
        if (row.saveBit >= 0)
            item->m_SaveBit = row.saveBit;
        l.level().m_nDiamonds = row.diamonds;
        l.level().m_nLives = row.lives;
        l.level().m_nLevelMask = 0;
        l.boy->m_FatTime = row.fat;
        SoundRecorder::clear();
        l.steps({item}, 5, k_dt);

        EXPECT_EQ(item->m_State, CItem::ITEM_DONE);
        EXPECT_FALSE(shown(item));
        EXPECT_EQ(l.level().m_nDiamonds, row.wantDiamonds);
        EXPECT_EQ(l.level().m_nLives, row.wantLives);
        EXPECT_EQ(l.level().m_nLevelMask, row.wantMask);
        EXPECT_EQ(l.boy->m_FatTime, row.wantFat);
        EXPECT_EQ(l.boy->m_PendingSubType, row.wantForm);
        for (int id : {37, 36, 39, 33, 41})
            EXPECT_EQ(plays(id), id == row.sound ? 1 : 0) << "sound " << id;
        if (row.gem == none)
        {
            EXPECT_EQ(l.fx().m_getGemIndex, PARTICLE_GET_GEM);
            for (int s = PARTICLE_GET_GEM; s < PARTICLE_GET_GEM + 5; ++s)
                EXPECT_EQ(l.fx().m_particles[s].timer, SFX_TIMER_IDLE) << s;
        }
        else
        {
            ASSERT_EQ(l.fx().m_getGemIndex, PARTICLE_GET_GEM + 1);
            EXPECT_EQ(l.fx().m_particles[PARTICLE_GET_GEM + 1].timer, row.gem);
        }
    }
}

// A hidden diamond is not taken; MSG_APPEAR shows it (with the gem-appear
// burst) and then it is; a second MSG_APPEAR changes nothing.
TEST(Item, HiddenUntilItAppears)
{
    // One bench level at a time.
    {
        ItemLevel l;
        l.waypoint(2, {0, 0, 0}, WP_ITEM).withParams({1, 0});
        ASSERT_TRUE(l.load());
        CItem* item = l.actor<CItem>(2);
        ASSERT_NE(item, nullptr);
        l.level().m_nDiamonds = 0;
        l.steps({item}, 5, k_dt);
        EXPECT_EQ(item->m_State, CItem::ITEM_START);
        EXPECT_FALSE(shown(item));
        EXPECT_EQ(l.level().m_nDiamonds, 0);

        item->SendMsg(MSG_APPEAR, item->m_ActorUid, nullptr);
        l.step({item}, k_dt);
        EXPECT_TRUE(item->m_bEnable);
        EXPECT_EQ(l.fx().m_gemAppearIndex, PARTICLE_GEM_APPEAR + 1);
        EXPECT_EQ(l.fx().m_particles[PARTICLE_GEM_APPEAR + 1].timer, SFX_TIMER_START);
        l.steps({item}, 3, k_dt);
        EXPECT_EQ(item->m_State, CItem::ITEM_DONE);
        EXPECT_EQ(l.level().m_nDiamonds, 10);
    }
    // Shown from the start: a MSG_APPEAR starts no burst and changes no state.
    ItemLevel m;
    m.waypoint(2, {0, 5, 0}, WP_ITEM).withParams({1, 1});
    ASSERT_TRUE(m.load());
    CItem* shownItem = m.actor<CItem>(2);
    m.step({shownItem}, k_dt);
    shownItem->SendMsg(MSG_APPEAR, shownItem->m_ActorUid, nullptr);
    m.step({shownItem}, k_dt);
    EXPECT_EQ(m.fx().m_gemAppearIndex, PARTICLE_GEM_APPEAR);
    EXPECT_EQ(shownItem->m_State, CItem::ITEM_WAITING);
    EXPECT_FALSE(shownItem->m_bDropIn);
}

// A one-up shown by message falls at 10 units/s through the player and
// can be taken only once it rests 0.5 above the floor.
TEST(Item, OneUpShownByMessageDropsBeforeItCanBeTaken)
{
    ItemLevel l;
    l.waypoint(2, {0, 0, 3}, WP_ITEM).withParams({2, 0});
    ASSERT_TRUE(l.load());
    CItem* item = l.actor<CItem>(2);
    ASSERT_NE(item, nullptr);
    smallBox(item);
    const int lives = l.level().m_nLives;
    item->SendMsg(MSG_APPEAR, item->m_ActorUid, nullptr);
    l.step({item}, k_dt); // the message
    l.step({item}, k_dt); // state 1
    ASSERT_TRUE(item->m_bDropIn);
    ASSERT_EQ(item->m_State, CItem::ITEM_DROPPING);
    float z = item->m_Pos.Z;
    bool passedThrough = false;
    for (int f = 0; f < 20 && item->m_State == CItem::ITEM_DROPPING; ++f)
    {
        l.step({item}, k_dt);
        if (item->m_State == CItem::ITEM_DROPPING)
        {
            EXPECT_NEAR(item->m_Pos.Z, z - 0.3f, 1e-5f) << f;
            passedThrough = passedThrough || item->FastCollideWithPlayerBox();
        }
        z = item->m_Pos.Z;
        EXPECT_EQ(l.level().m_nLives, lives) << f;
    }
    EXPECT_TRUE(passedThrough) << "it fell through the player untaken";
    ASSERT_EQ(item->m_State, CItem::ITEM_WAITING);
    EXPECT_NEAR(item->m_Pos.Z, 0.5f, 1e-5f);
    l.steps({item}, 2, k_dt);
    EXPECT_EQ(l.level().m_nLives, lives + 1);
}

// A small diamond within 0.5 of the player's box is drawn in at 8 units/s
// and counted when it touches him; at 0.6 it stays.
TEST(Item, SmallDiamondIsDrawnInAndCountedOnContact)
{
    for (float gap : {0.4f, 0.6f})
    {
        SCOPED_TRACE(gap);
        ItemLevel l;
        l.waypoint(2, {0, 5, 0.2f}, WP_ITEM).withParams({0, 1});
        ASSERT_TRUE(l.load());
        CItem* item = l.actor<CItem>(2);
        smallBox(item);
        const aabbox3df him = l.boy->GetBox();
        const vector3df start(0, him.MaxEdge.Y + gap + 0.25f, 0.2f);
        item->m_SpawnPos = start;
        item->ReInit();
        l.level().m_nDiamonds = 0;
        l.step({item}, k_dt); // shown
        l.step({item}, k_dt);
        if (gap > 0.5f)
        {
            l.steps({item}, 10, k_dt);
            EXPECT_EQ(item->m_State, CItem::ITEM_WAITING);
            expectNear(start, item->m_Pos, 1e-6f, "left alone");
            continue;
        }
        ASSERT_EQ(item->m_State, CItem::ITEM_DRAWN_IN);
        int frames = 0;
        while (item->m_State == CItem::ITEM_DRAWN_IN && frames < 10)
        {
            const vector3df before = item->m_Pos;
            const vector3df toward = vector3df(l.boy->m_Pos - before).normalize();
            l.step({item}, k_dt);
            ++frames;
            expectNear(before + toward * (8.0f * 0.03f), item->m_Pos, 1e-5f, "8 units/s toward him");
            if (item->m_State == CItem::ITEM_DRAWN_IN)
            {
                EXPECT_EQ(l.level().m_nDiamonds, 0);
            }
        }
        EXPECT_EQ(frames, 2) << "0.4 closes within the second frame's 0.24";
        EXPECT_EQ(item->m_State, CItem::ITEM_TAKEN);
        l.step({item}, k_dt);
        EXPECT_EQ(l.level().m_nDiamonds, 1);
    }
}

// A small diamond on a path is not drawn in: it moves at 2 units/s and is
// taken the frame it touches the player; none is taken at game over or
// while he celebrates the level's end.
TEST(Item, MovingDiamondIsTakenOnContact)
{
    struct Case
    {
        const char* what;
        bool gameOver;
        int motion;
        int want;
    };
    const Case cases[] = {{"playing", false, MOTION_IDLE, 1},
                          {"game over", true, MOTION_IDLE, 0},
                          {"level clear", false, MOTION_LEVEL_CLEAR, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ItemLevel l;
        l.waypoint(2, {0, 4, 0.2f}, WP_ITEM).withParams({0, 1}).flagsAre(1).link(3);
        l.waypoint(3, {0, 4, 0.2f}, WP_PATH_POINT).link(4);
        l.waypoint(4, {0, -4, 0.2f}, WP_PATH_POINT);
        ASSERT_TRUE(l.load());
        CItem* item = l.actor<CItem>(2);
        smallBox(item);
        EXPECT_TRUE(item->m_bOnPath);
        EXPECT_FLOAT_EQ(item->m_fSpeed, 2.0f);
        l.level().m_nDiamonds = 0;
        l.boy->m_Motion = c.motion;
        _is_gameover = c.gameOver;
        const aabbox3df him = l.boy->GetBox();
        int takenAt = -1;
        for (int f = 0; f < 120 && takenAt < 0; ++f)
        {
            l.step({item}, k_dt);
            if (item->m_State != CItem::ITEM_WAITING)
            {
                takenAt = f;
                continue;
            }
            if (c.want == 1)
            {
                EXPECT_GT(item->GetBox().MinEdge.Y - him.MaxEdge.Y, -0.06f) << "not before it touches";
            }
        }
        _is_gameover = false;
        EXPECT_EQ(takenAt >= 0 ? 1 : 0, c.want);
        if (takenAt >= 0)
        {
            EXPECT_EQ(item->m_State, CItem::ITEM_TAKEN) << "no drawing in";
            EXPECT_LE(item->GetBox().MinEdge.Y, him.MaxEdge.Y);
            l.step({item}, k_dt);
            EXPECT_EQ(l.level().m_nDiamonds, 1);
        }
    }
}

// A still item linked to a moving platform's way point rides it at its
// offset (the platform updated first, as the level's order has it); one
// linked to a saucer keeps its offset wherever the saucer is put.
TEST(Item, ItemOnAMovingPlatformKeepsItsOffset)
{
    // One bench level at a time.
    {
        ItemLevel l;
        l.waypoint(2, {3, 10, 1}, WP_PLATFORM).withParams({1, 0, 100, 1, 0}).link(3);
        l.waypoint(3, {3, 10, 1}, WP_PATH_POINT).link(4);
        l.waypoint(4, {3, 14, 2}, WP_PATH_POINT);
        l.waypoint(5, {3, 10.5f, 1.5f}, WP_ITEM).withParams({1, 1}).link(2);
        ASSERT_TRUE(l.load());
        CItem* item = l.actor<CItem>(5);
        CDynamicPlatform* platform = l.actor<CDynamicPlatform>(2);
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(item->m_HostId, 2);
        const vector3df offset(0, 0.5f, 0.5f);
        expectNear(offset, item->m_HostOffset, 1e-6f, "offset");
        l.step({platform, item}, k_dt);
        EXPECT_EQ(item->m_pHost, platform);
        const vector3df start = platform->m_Pos;
        for (int f = 0; f < 40; ++f)
        {
            l.step({platform, item}, k_dt);
            expectNear(platform->m_Pos + offset, item->m_Pos, 1e-6f, "rides");
        }
        EXPECT_GT((platform->m_Pos - start).getLength(), 1.0f) << "the platform moved";
    }
    ItemLevel u;
    u.waypoint(2, {3, 10, 1.5f}, WP_ITEM).withParams({1, 1}).link(3);
    u.waypoint(3, {3, 10, 1}, WP_UFO);
    ASSERT_TRUE(u.load());
    CItem* onSaucer = u.actor<CItem>(2);
    CDynamicUFO* saucer = u.actor<CDynamicUFO>(3);
    ASSERT_NE(saucer, nullptr);
    u.step({onSaucer}, k_dt);
    EXPECT_EQ(onSaucer->m_pHost, saucer);
    for (int f = 1; f <= 5; ++f)
    {
        saucer->m_Pos = vector3df(3.0f + 0.1f * f, 10.0f - 0.2f * f, 1.0f + 0.05f * f);
        u.step({onSaucer}, k_dt);
        expectNear(saucer->m_Pos + vector3df(0, 0, 0.5f), onSaucer->m_Pos, 1e-6f, "rides");
    }
}

CDynamicObject* MakeNoPlatform(const ActorRecipe&)
{
    return nullptr;
}

TEST(Item, ItemLinkedToAPlatformThatWasNotMadeStaysPut)
{
    velmora::testing::CreatorSwap noPlatform(WP_PLATFORM, &MakeNoPlatform);
    ItemLevel l;
    l.waypoint(2, {3, 10, 1.5f}, WP_ITEM).withParams({1, 1}).link(3);
    l.waypoint(3, {3, 12, 1}, WP_PLATFORM);
    l.waypoint(4, {3, 14, 1}, WP_ITEM).withParams({1, 1});
    ASSERT_TRUE(l.load());
    CItem* item = l.actor<CItem>(2);
    EXPECT_EQ(item->m_HostId, 3);
    l.steps({item}, 5, k_dt);
    EXPECT_EQ(item->m_pHost, nullptr);
    expectNear(vector3df(3, 10, 1.5f), item->m_Pos, 1e-6f, "where it was made");
}

// A circling item turns about (d.y, -d.x, 0) through the first link at 2
// rad/s; without the link or a direction to start from it stands still.
TEST(Item, CircleItemTurnsTwoRadiansASecond)
{
    ItemLevel l;
    l.waypoint(2, {0, 6, 2}, WP_ITEM).withParams({0, 1}).flagsAre(3).link(3);
    l.waypoint(3, {0, 5, 2}, WP_PATH_POINT);
    ASSERT_TRUE(l.load());
    CItem* item = l.actor<CItem>(2);
    ASSERT_TRUE(item->m_bOnCircle);
    expectNear(vector3df(1, 0, 0), item->m_CircleAxis, 1e-6f, "axis from d = (0, 1, 0)");
    l.step({item}, 100); // shown: it moves from the next frame on
    expectNear(vector3df(0, 6, 2), item->m_Pos, 0.0f, "start");
    l.steps({item}, 10, 100);
    // Clockwise seen from the axis tip: (0, 1, 0) turns to (0, cos 2, -sin 2).
    expectNear(vector3df(0, 5 + std::cos(2.0f), 2 - std::sin(2.0f)), item->m_Pos, 1e-4f, "after 1 s");

    // Straight from the way point: no first link, or the second one straight
    // above it (no horizontal direction).
    for (int links : {0, 2})
    {
        SCOPED_TRACE(links);
        CItem still(4096, 0, true);
        still.m_Pos = still.m_SpawnPos = vector3df(0, 6, 2);
        std::vector<short> ids = {0, 1};
        WAYPOINT wp = l.level().m_Resource.m_pWaypoints[2];
        wp.linkCount = static_cast<short>(links);
        if (links == 2)
        {
            l.level().m_Resource.m_pWaypoints[3].pos = vector3df(0, 6, 2);
            ids = {3, 3};
            wp.links = ids.data();
        }
        still.InitializePathList(&wp, &l.level().m_Resource, false);
        EXPECT_FALSE(still.m_bOnCircle);
        still.m_Step = 0.1f;
        for (int f = 0; f < 10; ++f)
            still.Update(100);
        expectNear(vector3df(0, 6, 2), still.m_Pos, 0.0f, "still");
    }
}

// The diamond's shine: at once, then again when the game clock reaches the
// time drawn (2-10 s); the first child placed by the random draw.
TEST(Item, DiamondSparklesOnTheGameClock)
{
    ItemLevel l;
    l.waypoint(2, {0, 20, 0}, WP_ITEM).withParams({1, 1});
    ASSERT_TRUE(l.load());
    CItem* item = l.actor<CItem>(2);
    ASSERT_NE(item->m_pNode, nullptr);
    ASSERT_FALSE(item->m_pNode->getChildren().empty());
    CSpriteSceneNode* shine = dynamic_cast<CSpriteSceneNode*>(*item->m_pNode->getChildren().begin());
    ASSERT_NE(shine, nullptr);
    l.step({item}, k_dt); // state 2 next

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        const unsigned seed = g_nRandomSeed;
        l.step({item}, k_dt);
        const unsigned now = static_cast<unsigned>(getGame()->m_nGameClock);
        setRand(seed);
        const bool large = getRand(1, 100) > 50;
        const int wait = getRand(2000, 10000);
        EXPECT_EQ(item->m_NextSparkle, now + static_cast<unsigned>(wait));
        expectNear(large ? vector3df(-0.5f, 0.1f, 0.5f) : vector3df(0, 0.1f, 0), shine->getPosition(), 0.0f, "place");
        const float s = large ? 1.0f : 0.5f;
        expectNear(vector3df(s, s, s), shine->getScale(), 0.0f, "scale");
        // Nothing new until the time comes.
        shine->setPosition(vector3df(7, 7, 7));
        while (static_cast<unsigned>(getGame()->m_nGameClock) + k_dt < item->m_NextSparkle)
            l.step({item}, k_dt);
        expectNear(vector3df(7, 7, 7), shine->getPosition(), 0.0f, "waiting");
    }
}

// At a restart a star taken before the player's check point stays taken;
// with no check point every item starts again at its spawn point.
TEST(Item, StarTakenBeforeACheckPointStaysTaken)
{
    ItemLevel l;
    l.waypoint(2, {0, 0, 0}, WP_ITEM).withParams({3, 1});
    l.waypoint(3, {0, 0, 0}, WP_ITEM).withParams({1, 1});
    ASSERT_TRUE(l.load());
    CItem* star = l.actor<CItem>(2);
    CItem* diamond = l.actor<CItem>(3);
    EXPECT_EQ(star->m_SaveBit, 0);
    l.steps({star, diamond}, 4, k_dt);
    ASSERT_EQ(star->m_State, CItem::ITEM_DONE);
    ASSERT_EQ(diamond->m_State, CItem::ITEM_DONE);

    l.boy->m_CheckPointPos = vector3df(0, 3, 0);
    star->ReInit();
    diamond->m_Accel.Z = 1.0f;
    diamond->m_Pos = vector3df(9, 9, 9);
    diamond->ReInit();
    EXPECT_EQ(star->m_State, CItem::ITEM_DONE);
    EXPECT_EQ(diamond->m_State, CItem::ITEM_START);
    expectNear(vector3df(0, 0, 0), diamond->m_Pos, 0.0f, "spawn");
    EXPECT_FLOAT_EQ(diamond->m_Accel.Z, -22.8f);

    l.boy->m_CheckPointPos = vector3df(0, 0, 0);
    star->ReInit();
    EXPECT_EQ(star->m_State, CItem::ITEM_START);
    EXPECT_TRUE(star->m_bEnable);
}
