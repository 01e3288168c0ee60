// The breakable blocks (what breaks them, their sounds, scales and crash
// sprite) and the tutorial book (opening after 800 ms near, the tutorial's
// states, the fire-ball entry, and entries the tutorial does not have).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ASprite.h"
#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicBiscuit.h"
#include "CDynamicBook.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "HUD.h"
#include "ItemBench.h"
#include "StandingObjectKit.h"
#include "Tutorial.h"

using irr::core::vector3df;
using velmora::testing::deliver;
using velmora::testing::ItemLevel;
using velmora::testing::plays;
using velmora::testing::shown;

namespace
{

const vector3df k_blockAt(0, 5, 0);

//! A level of the index with one block of the way-point kind and
//! parameter 3 at k_blockAt (way point 2), started.
struct BlockLevel
{
    BlockLevel(int kind, int16_t param3, int level = 0) : l(level)
    {
        l.addBoxModels({33, 34, 35, 36, 49});
        l.waypoint(2, {k_blockAt.X, k_blockAt.Y, k_blockAt.Z}, static_cast<int16_t>(kind))
            .withParams({0, 0, 0, param3});
        if (!l.load())
            return;
        block = l.actor<CDynamicBiscuit>(2);
        if (block)
            step();
    }

    void step(int n = 1) { l.steps({block}, n, 30); }

    ItemLevel l;
    CDynamicBiscuit* block = nullptr;
};

} // namespace

// A bump from below breaks a block unless the player swims; an attack
// breaks it in the water too, the wooden block of type 34 then with the
// water's sound 30 (29 on land).
TEST(DynamicBiscuit, WhatBreaksAWoodenBlock)
{
    struct Case
    {
        const char* what;
        int msg, value;
        bool inWater, breaks;
        int sound;
    };
    const Case cases[] = {
        {"bumped from below", MSG_TOUCH, 4, false, true, 29},
        {"bumped from below while swimming", MSG_TOUCH, 4, true, false, -1},
        {"touched on a side", MSG_TOUCH, 1, false, false, -1},
        {"attacked", MSG_ATTACKED, ATTACK_NORMAL, false, true, 29},
        {"attacked in the water", MSG_ATTACKED, ATTACK_NORMAL, true, true, 30},
        {"crushed by a stone", MSG_CRUSHED, 0, false, true, 29},
    };
    for (const Case& c : cases)
    {
        BlockLevel b(WP_BISCUIT, 101);
        ASSERT_NE(b.block, nullptr) << c.what;
        ASSERT_EQ(b.block->m_TypeId, 34);
        ASSERT_EQ(b.block->m_State, CDynamicBiscuit::BISCUIT_WHOLE);
        _is_in_water = c.inWater;
        deliver(b.block, c.msg, c.value);
        b.step(2);
        EXPECT_EQ(b.block->m_State, c.breaks ? CDynamicBiscuit::BISCUIT_BROKEN : CDynamicBiscuit::BISCUIT_WHOLE)
            << c.what;
        EXPECT_EQ(shown(b.block), !c.breaks) << c.what;
        EXPECT_EQ(plays(29), c.sound == 29 ? 1 : 0) << c.what;
        EXPECT_EQ(plays(30), c.sound == 30 ? 1 : 0) << c.what;
        _is_in_water = false;
    }
}

// A broken block stays broken: a further attack, crush or bump from below
// neither breaks it again nor plays its sound or crash sprite again.
TEST(DynamicBiscuit, BrokenBlockIgnoresFurtherBlows)
{
    BlockLevel b(WP_BISCUIT, 100);
    ASSERT_NE(b.block, nullptr);
    deliver(b.block, MSG_ATTACKED, ATTACK_NORMAL);
    b.step(2);
    ASSERT_EQ(b.block->m_State, CDynamicBiscuit::BISCUIT_BROKEN);
    const int crashRing = b.l.fx().m_biscuitCrashIndex;
    for (int msg : {MSG_ATTACKED, MSG_CRUSHED, MSG_TOUCH})
    {
        deliver(b.block, msg, msg == MSG_TOUCH ? 4 : ATTACK_NORMAL);
        b.step(2);
        EXPECT_EQ(b.block->m_State, CDynamicBiscuit::BISCUIT_BROKEN) << msg;
    }
    EXPECT_EQ(plays(29), 1);
    EXPECT_EQ(b.l.fx().m_biscuitCrashIndex, crashRing);
}

// Breaking shows the next crash sprite at the block + 0.3 pulled 0.5
// toward the camera, its animation 0 started.
TEST(DynamicBiscuit, BreakingShowsTheCrashSprite)
{
    BlockLevel b(WP_BISCUIT, 100);
    ASSERT_NE(b.block, nullptr);
    // The effects' pools with their sprites.
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        getGame()->LoadSprite(i);
    b.l.fx().Create();
    b.l.level().m_Camera.m_vDir = vector3df(-1, 0, -0.5f);
    const int ring = b.l.fx().m_biscuitCrashIndex;
    deliver(b.block, MSG_CRUSHED);
    b.step(2);
    EXPECT_EQ(b.l.fx().m_biscuitCrashIndex, ring + 1);
    SFX_SPRITE3D* crash = b.l.fx().getSprite3d(ring + 1);
    ASSERT_NE(crash, nullptr);
    ASSERT_NE(crash->node, nullptr);
    const vector3df want = MoveToCamera(b.block->m_Pos + vector3df(0, 0, 0.3f), 0.5f);
    ASSERT_NE(want, b.block->m_Pos + vector3df(0, 0, 0.3f)) << "a camera to pull toward";
    const vector3df got = crash->node->getPosition();
    EXPECT_NEAR(got.X, want.X, 1e-4f);
    EXPECT_NEAR(got.Y, want.Y, 1e-4f);
    EXPECT_NEAR(got.Z, want.Z, 1e-4f);
    EXPECT_TRUE(crash->node->isVisible());
    EXPECT_EQ(crash->node->getInstance()->GetCurAnim(), 0);
}

// Each block's type, start scale and break sound: the ice block is six
// wide in level 12 only, the cookie block in world 2 only, the wooden one
// of type 34 always two.
TEST(DynamicBiscuit, TypeScaleAndBreakSound)
{
    struct Case
    {
        int kind, param3, level;
        int type;
        float width;
        int sound;
    };
    const Case cases[] = {
        {WP_BISCUIT, 100, 0, 33, 1, 29},     {WP_BISCUIT, 101, 0, 34, 2, 29},
        {WP_BISCUIT, 103, 12, 35, 6, 6},     {WP_BISCUIT, 103, 13, 35, 1, 6},
        {WP_BISCUIT, 104, 0, 36, 1, -1},     {WP_BISCUIT_ALT, 0, 9, 49, 6, 5},
        {WP_BISCUIT_ALT, 0, 4, 49, 1, 5},
    };
    for (const Case& c : cases)
    {
        BlockLevel b(c.kind, static_cast<int16_t>(c.param3), c.level);
        ASSERT_NE(b.block, nullptr) << c.type << " in level " << c.level;
        EXPECT_EQ(b.block->m_TypeId, c.type);
        EXPECT_EQ(b.block->m_Scale, vector3df(c.width, 1, 1)) << c.type << " in level " << c.level;
        EXPECT_TRUE(b.block->m_bBreakable);
        EXPECT_EQ(b.block->m_BoxMode, 2);
        deliver(b.block, MSG_ATTACKED, ATTACK_NORMAL);
        b.step(2);
        for (int id : {5, 6, 29, 30})
            EXPECT_EQ(plays(id), id == c.sound ? 1 : 0) << c.type << " sound " << id;
    }
}

namespace
{

const vector3df k_bookAt(0, 4, 0);
const vector3df k_nearBook(0, 4, 0);
const vector3df k_awayFromBook(0, -3, 0);

//! A level with a book of the entry at k_bookAt (way point 2), run by the
//! level's frames of 10 ms, its sprite banks with `anims` animations each.
struct BookLevel
{
    explicit BookLevel(int16_t entry, int anims = 20)
    {
        l.anims = anims;
        l.waypoint(2, {k_bookAt.X, k_bookAt.Y, k_bookAt.Z}, WP_BOOK).withParams({entry});
        if (!l.load())
            return;
        book = l.actor<CDynamicBook>(2);
        getGame()->LoadSprite(11);
        if (book)
            run(1);
    }

    Tutorial& tutorial() { return l.bench->hud().m_tutorial; }
    ASprite* hints() { return getGame()->m_pSprites[11]; }
    //! Frames, noting each change of the tutorial's book state.
    void run(int n)
    {
        for (int f = 0; f < n; ++f)
        {
            l.run(1, 10);
            if (states.empty() || states.back() != tutorial().m_bookState)
                states.push_back(tutorial().m_bookState);
        }
    }
    //! Frames until the book is in the state (at most 200).
    void runUntil(int state)
    {
        for (int f = 0; f < 200 && book->m_State != state; ++f)
            run(1);
    }

    ItemLevel l;
    CDynamicBook* book = nullptr;
    std::vector<int> states;
};

} // namespace

// The book opens once the player has been near for more than 800 ms in one
// go: 700 ms, a step away and back start the count again.
TEST(DynamicBook, OpensAfterEightHundredMsNear)
{
    BookLevel b(3);
    ASSERT_NE(b.book, nullptr);
    ASSERT_EQ(b.book->m_State, DYNAMIC_BOOK_CLOSED);
    EXPECT_EQ(b.book->m_Pos, k_bookAt + vector3df(0, 0, 1));
    b.l.placePlayer(k_nearBook);
    b.run(70);
    EXPECT_EQ(b.book->m_NearTime, 700);
    b.l.placePlayer(k_awayFromBook);
    b.run(1);
    EXPECT_EQ(b.book->m_NearTime, 0);
    b.l.placePlayer(k_nearBook);
    b.run(80);
    EXPECT_EQ(b.book->m_State, DYNAMIC_BOOK_CLOSED);
    b.run(1);
    EXPECT_EQ(b.book->m_State, DYNAMIC_BOOK_OPENING);
    EXPECT_EQ(b.book->m_NearTime, 0);
    EXPECT_EQ(plays(4), 1);
}

// Opening, open, closing and closed go to the tutorial in that order; the
// tutorial shows the book's entry, and closing restarts the hint
// animations 0, then the entry's and 1, of sprite bank 11.
TEST(DynamicBook, TutorialFollowsTheBook)
{
    BookLevel b(3);
    ASSERT_NE(b.book, nullptr);
    ASSERT_NE(b.hints(), nullptr);
    ASSERT_GT(b.hints()->m_nAnims, 3);
    for (int a = 0; a < 4; ++a)
        b.hints()->m_pAnimCurrent[a] = 1;
    b.tutorial().m_curTutorial = 7;
    b.states.clear();
    b.l.placePlayer(k_nearBook);
    b.runUntil(DYNAMIC_BOOK_OPEN);
    EXPECT_EQ(b.tutorial().m_curTutorial, 3);
    b.l.placePlayer(k_awayFromBook);
    b.runUntil(DYNAMIC_BOOK_CLOSING);
    EXPECT_EQ(b.hints()->m_pAnimCurrent[0], 0);
    EXPECT_EQ(b.hints()->m_pAnimCurrent[3], 1);
    b.runUntil(DYNAMIC_BOOK_CLOSED);
    EXPECT_EQ(b.states, (std::vector<int>{DYNAMIC_BOOK_INIT, DYNAMIC_BOOK_OPENING, DYNAMIC_BOOK_OPEN,
                                          DYNAMIC_BOOK_CLOSING, DYNAMIC_BOOK_CLOSED}));
    EXPECT_EQ(b.hints()->m_pAnimCurrent[3], 0);
    EXPECT_EQ(b.hints()->m_pAnimCurrent[1], 0);
    EXPECT_EQ(b.hints()->m_pAnimCurrent[2], 1);
}

// The fire-ball entry's book stays hidden in its start state until the
// player has the fire-ball form.
TEST(DynamicBook, FireBallBookShowsOnlyInTheFireForm)
{
    BookLevel b(16);
    ASSERT_NE(b.book, nullptr);
    b.run(5);
    EXPECT_EQ(b.book->m_State, DYNAMIC_BOOK_INIT);
    EXPECT_FALSE(shown(b.book));
    EXPECT_EQ(b.book->m_Pos, k_bookAt);
    b.l.boy->m_SubType = CBoy::SUB_TYPE_FIRE;
    b.l.steps({b.book}, 1, 10);
    EXPECT_EQ(b.book->m_State, DYNAMIC_BOOK_CLOSED);
    EXPECT_TRUE(shown(b.book));
    EXPECT_EQ(b.book->m_Pos, k_bookAt + vector3df(0, 0, 1));
}

// A book whose entry the tutorial or hint bank 11 does not have still opens
// and closes, but leaves the tutorial's entry and the bank alone and says
// so once.
TEST(DynamicBook, EntryOutsideTheTutorialOpensAndClosesWithoutIt)
{
    struct Case
    {
        int16_t entry;
        int anims;
    };
    const Case cases[] = {{-1, 20}, {19, 20}, {500, 20}, {12, 10}};
    for (const Case& c : cases)
    {
        BookLevel b(c.entry, c.anims);
        ASSERT_NE(b.book, nullptr) << c.entry;
        ASSERT_NE(b.hints(), nullptr);
        for (int a = 0; a < b.hints()->m_nAnims; ++a)
            b.hints()->m_pAnimCurrent[a] = 1;
        b.tutorial().m_curTutorial = 7;
        testing::internal::CaptureStderr();
        for (int round = 0; round < 2; ++round)
        {
            b.l.placePlayer(k_nearBook);
            b.runUntil(DYNAMIC_BOOK_OPEN);
            EXPECT_EQ(b.book->m_State, DYNAMIC_BOOK_OPEN) << c.entry;
            b.l.placePlayer(k_awayFromBook);
            b.runUntil(DYNAMIC_BOOK_CLOSED);
            EXPECT_EQ(b.book->m_State, DYNAMIC_BOOK_CLOSED) << c.entry;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(b.tutorial().m_curTutorial, 7) << c.entry;
        for (int a = 0; a < b.hints()->m_nAnims; ++a)
            EXPECT_EQ(b.hints()->m_pAnimCurrent[a], 1) << c.entry << " animation " << a;
        const std::string named = "entry " + std::to_string(c.entry) + " ";
        const size_t at = err.find(named);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(named, at + 1), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}
