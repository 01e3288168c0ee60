// The pause menu and the hidden test page over the in-level state's
// rectangles: opening by the pause button and by deactivation, the arrival's
// rectangles, scrolling, the outcome of each choice, a sub-page and back,
// the hidden sequence, every action of the test page and its dark panel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBossBee.h"
#include "CBossFlower.h"
#include "CBossOctopus.h"
#include "CBossDragon.h"
#include "CBossSnowMan.h"
#include "CBossUFO.h"
#include "CBossWizard.h"
#include "CBoy.h"
#include "CEnemy.h"
#include "CTimelineController.h"
#include "HUD.h"
#include "MenuPage_Cheat.h"
#include "MenuPage_InGameMenu.h"
#include "OptionPagesFixture.h"
#include "WaypointKinds.h"

using velmora::testing::currentRect;
using velmora::testing::RectView;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

//! A boss of any kind: its state changes are kept, and its clock takes the
//! clips it is asked for.
class TestBoss : public CEnemy
{
public:
    TestBoss() : CEnemy(20) { m_pTimeline = &Clock; }
    ~TestBoss() override { m_pTimeline = nullptr; }
    void SetState(int state) override
    {
        States.push_back(state);
        CEnemy::SetState(state);
    }
    std::vector<int> States;
    irr::collada::CTimelineController Clock;
};

// Centres of the rectangles the pages answer.
const int SLOT_X = 240;
const int SLOT_Y[3] = {102, 167, 232};
const int UP_Y = 45;
const int DOWN_Y = 289;

class InGameMenuTest : public velmora::testing::OptionPageTest
{
protected:
    void SetUp() override
    {
        OptionPageTest::SetUp();
        if (HasFatalFailure())
            return;
        inLevel();
        Hud.reset(new HUD());
        Hud->m_isShown = true;
        Game->m_pHUD = Hud.get();
        Game->m_bLevelSelectReturn = true;
        _is_can_pause = true;
        CDynamicObject::g_pLevel = &Level;
        Level.m_nLevel = 0;
        SoundRecorder::clear();
    }
    void TearDown() override
    {
        if (Game)
        {
            Game->m_pHUD = nullptr;
            Game->m_bPaused = false;
        }
        CDynamicObject::g_pLevel = nullptr;
        Hud.reset();
        ResetActorFlags();
        OptionPageTest::TearDown();
    }

    MenuPage_InGameMenu* pauseMenu() const { return static_cast<MenuPage_InGameMenu*>(page(MENU_PAGE_IN_GAME_MENU)); }
    MenuPage_Cheat* cheat() const { return static_cast<MenuPage_Cheat*>(page(MENU_PAGE_CHEAT)); }

    //! The pause button, then the frames of the slide in.
    void pause()
    {
        Touch->tap(240, 318);
        frames(21);
    }
    static int calls(SoundCall::Op op) { return SoundRecorder::count(op, -1); }
    //! Scrolls down n times and chooses the slot.
    void choose(int downs, int slot)
    {
        for (int i = 0; i < downs; ++i)
            tapAndFrame(SLOT_X, DOWN_Y);
        tapAndFrame(SLOT_X, SLOT_Y[slot]);
    }
    //! The dialogue grows, then yes or no.
    void answer(bool yes)
    {
        frames(10);
        tapAndFrame(yes ? 169 : 312, 220);
    }
    //! The hidden sequence, injected as the state would pass it on.
    void enterCheatKey()
    {
        for (int id : cheatKeyInGame)
            Menus->OnMouseAction(0, 0, id, true);
    }
    //! Rectangle 24 + k of the test page's grid.
    void tapGrid(int k)
    {
        tapAndFrame(150 + 90 * (k % 3), 90 + 70 * (k / 3));
    }

    std::unique_ptr<HUD> Hud;
};

TEST_F(InGameMenuTest, ThePauseButtonPausesOnceAndTheArrivalSetsTheRectangles)
{
    Touch->tap(240, 318);
    EXPECT_EQ(Menus->TopPage(), pauseMenu());
    EXPECT_TRUE(Game->m_bPaused);
    EXPECT_TRUE(pauseMenu()->InGameMenuIsActive());
    for (int id : {16, 17, 18, 20, 21})
        EXPECT_FALSE(currentRect(id)->enabled) << id;
    EXPECT_EQ(calls(SoundCall::PauseAll), 1);

    frames(19);
    EXPECT_FALSE(pauseMenu()->m_isReady);
    EXPECT_FALSE(currentRect(0)->enabled);
    frame();
    EXPECT_TRUE(pauseMenu()->m_isReady);
    const struct
    {
        int id;
        RectView rect;
    } expected[] = {{0, {true, 100, 80, 379, 124}},    {1, {true, 100, 145, 379, 189}},
                    {2, {true, 100, 210, 379, 254}},   {3, {true, 210, 23, 269, 67}},
                    {4, {true, 210, 267, 269, 311}},   {5, {true, 423, 277, 472, 316}},
                    {22, {true, 0, 0, 79, 79}},        {23, {true, 400, 0, 479, 79}},
                    {16, {false, 390, 185, 469, 264}}, {17, {false, 310, 230, 389, 309}},
                    {18, {false, 350, 200, 439, 289}}, {20, {false, 215, 277, 264, 326}},
                    {21, {false, 3, 0, 282, 316}}};
    for (const auto& e : expected)
        EXPECT_EQ(*currentRect(e.id), e.rect) << e.id;
    EXPECT_EQ(calls(SoundCall::PauseAll), 1);
}

TEST_F(InGameMenuTest, PushedOnDeactivationItLeavesTheSoundsToTheShell)
{
    Game->m_nGameState = GAME_STATE_IN_LEVEL;
    Menus->m_inGameMenuFlag = true;
    Game->Suspend();
    EXPECT_EQ(Menus->TopPage(), pauseMenu());
    EXPECT_TRUE(Game->m_bPaused);
    // The shell's own pause, not a second one from the page.
    EXPECT_EQ(calls(SoundCall::PauseAll), 1);
    Game->Resume();
    EXPECT_EQ(calls(SoundCall::UnpauseAll), 0);
}

TEST_F(InGameMenuTest, ScrollingShowsThreeEntriesAndChoosesByScroll)
{
    pause();
    tapAndFrame(SLOT_X, UP_Y);
    EXPECT_EQ(pauseMenu()->m_scroll, 0);
    EXPECT_TRUE(SoundRecorder::played().empty());

    for (int i = 0; i < 3; ++i)
        tapAndFrame(SLOT_X, DOWN_Y);
    EXPECT_EQ(pauseMenu()->m_scroll, 2);
    EXPECT_EQ(SoundRecorder::played(), (std::vector<int>{46, 46}));

    // Entries 2-4 in the three slots; the down arrow hidden, the up one shown.
    beginFrame(irr::video::SColor(0xFFFFFFFF));
    Menus->Render();
    endFrame();
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(pauseMenu()->m_items[i].m_y, 102 + 65 * (i - 2)) << i;

    tapAndFrame(SLOT_X, SLOT_Y[1]);
    EXPECT_EQ(pauseMenu()->GetCommandItem(), &pauseMenu()->m_items[3]);
    EXPECT_TRUE(Menus->m_confirm.IsShown());
    EXPECT_EQ(Menus->m_confirm.m_messageId, 52);
}

TEST_F(InGameMenuTest, PressesHighlightTheButtonOfTheirSlotAndSlidingOffClearsIt)
{
    pause();
    tapAndFrame(SLOT_X, DOWN_Y);
    const struct
    {
        int x, y, item;
    } presses[] = {{SLOT_X, SLOT_Y[1], 2}, {448, 297, 7}, {SLOT_X, UP_Y, 5}, {SLOT_X, DOWN_Y, 6}};
    for (const auto& p : presses)
    {
        Touch->press(p.x, p.y);
        EXPECT_TRUE(pauseMenu()->m_items[p.item].m_isSelected) << p.item;
        Touch->drag(240, 5);
        EXPECT_FALSE(pauseMenu()->m_items[p.item].m_isSelected) << p.item;
        Touch->release(240, 5);
    }

    // The test page's back button the same way.
    Menus->PushPage(cheat());
    Touch->press(448, 297);
    EXPECT_TRUE(cheat()->m_items[9].m_isSelected);
    Touch->drag(240, 5);
    EXPECT_FALSE(cheat()->m_items[9].m_isSelected);
    Touch->release(240, 5);
}

TEST_F(InGameMenuTest, EachChoiceEndsAsItShould)
{
    struct Case
    {
        const char* name;
        int downs, slot, question;
        bool yes;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"restart", 0, 0, 48, true,
         [this] {
             EXPECT_EQ(Game->m_userData.checkPointLevel, -1);
             EXPECT_EQ(calls(SoundCall::StopAll), 1);
             EXPECT_EQ(Game->m_nRestartRequest, 0);
             EXPECT_EQ(Menus->m_stackTop, -1);
             EXPECT_FALSE(Game->m_bPaused);
         }},
        {"quit to the selection", 1, 2, 52, true,
         [this] {
             EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
             EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_LOAD));
             EXPECT_EQ(Menus->m_stackTop, 0);
             EXPECT_TRUE(Game->m_bLevelSelectReturn);
             EXPECT_EQ(calls(SoundCall::StopAll), 1);
         }},
        {"quit to the main menu", 2, 2, 50, true,
         [this] {
             EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
             EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_LOAD));
             EXPECT_FALSE(Game->m_bLevelSelectReturn);
         }},
        {"no", 0, 0, 48, false,
         [this] {
             EXPECT_EQ(Menus->TopPage(), pauseMenu());
             EXPECT_TRUE(pauseMenu()->m_isReady);
             EXPECT_EQ(pauseMenu()->GetCommandItem(), nullptr);
             EXPECT_TRUE(currentRect(0)->enabled);
             EXPECT_TRUE(Game->m_bPaused);
             EXPECT_EQ(calls(SoundCall::StopAll), 0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game->m_userData.checkPointLevel = 3;
        Game->m_nNextGameState = -1;
        Game->m_nRestartRequest = -1;
        Game->m_bLevelSelectReturn = true;
        pause();
        choose(c.downs, c.slot);
        EXPECT_EQ(Menus->m_confirm.m_messageId, c.question);
        SoundRecorder::clear();
        answer(c.yes);
        EXPECT_EQ(pauseMenu()->m_leaveConfirmed, c.yes);
        frames(25);
        c.check();
        EXPECT_EQ(pauseMenu()->InGameMenuIsActive(), !c.yes);
        EXPECT_FALSE(Menus->m_confirm.IsShown());
        // Back to the level for the next case.
        Menus->ClearMenuStack();
        pauseMenu()->m_isInGameMenuActive = false;
        Game->m_bPaused = false;
        Menus->m_inGameMenuFlag = false;
        Game->CurrentState()->RectAt(20)->enabled = true;
        Game->CurrentState()->RectAt(21)->enabled = true;
    }
}

TEST_F(InGameMenuTest, ResumeUnpausesPrintsItsLineAndGivesTheHudItsButtonsBack)
{
    pause();
    SoundRecorder::clear();
    ::testing::internal::CaptureStdout();
    tapAndFrame(448, 297);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{44});
    frames(20);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\n\nRESUME......................\n");
    EXPECT_EQ(Menus->m_stackTop, -1);
    EXPECT_FALSE(Game->m_bPaused);
    EXPECT_FALSE(pauseMenu()->InGameMenuIsActive());
    EXPECT_EQ(calls(SoundCall::UnpauseAll), 1);
    EXPECT_TRUE(Menus->m_inGameMenuFlag);
    // The pause button by the page; the HUD's own buttons by the HUD.
    for (int id : {20, 16, 17, 21})
        EXPECT_TRUE(currentRect(id)->enabled) << id;
}

TEST_F(InGameMenuTest, BackFromHelpTheMenuSlidesInAgainStillPaused)
{
    pause();
    tapAndFrame(SLOT_X, DOWN_Y);
    choose(0, 0); // entry 1 at scroll 1: help
    frames(22);
    ASSERT_EQ(Menus->TopPage(), page(MENU_PAGE_HELP));
    EXPECT_TRUE(pauseMenu()->InGameMenuIsActive());
    EXPECT_TRUE(Game->m_bPaused);

    Game->CurrentState()->RectAt(21)->enabled = true;
    Menus->PopPage();
    EXPECT_EQ(Menus->TopPage(), pauseMenu());
    EXPECT_EQ(pauseMenu()->m_scroll, 0);
    EXPECT_EQ(pauseMenu()->m_items[0].m_offsetX, -450);
    EXPECT_EQ(pauseMenu()->m_items[1].m_offsetX, 450);
    // Reopened over a sub-page: the HUD's rectangles and the sounds are left alone.
    EXPECT_TRUE(currentRect(21)->enabled);
    EXPECT_EQ(calls(SoundCall::PauseAll), 1);
    EXPECT_TRUE(pauseMenu()->InGameMenuIsActive());
}

TEST_F(InGameMenuTest, TheHiddenSequenceOpensTheTestPageOverTheMenu)
{
    pause();
    // A wrong first touch does not matter: the last ten count.
    Menus->OnMouseAction(0, 0, 22, true);
    for (int i = 0; i < 9; ++i)
        Menus->OnMouseAction(0, 0, cheatKeyInGame[i], true);
    EXPECT_EQ(Menus->TopPage(), pauseMenu());
    Menus->OnMouseAction(0, 0, cheatKeyInGame[9], true);
    ASSERT_EQ(Menus->m_stackTop, 1);
    EXPECT_EQ(Menus->TopPage(), cheat());
    EXPECT_EQ(Menus->m_pageStack[0], pauseMenu());
    EXPECT_EQ(pauseMenu()->m_touchHistory.size(), 0u);
    for (int id = 24; id <= 32; ++id)
        EXPECT_TRUE(currentRect(id)->enabled) << id;
    EXPECT_TRUE(currentRect(5)->enabled);
    for (int id : {0, 1, 2, 3, 16, 17, 18, 21})
        EXPECT_FALSE(currentRect(id)->enabled) << id;

    // Back: the menu slides in again, the grid goes off.
    tapAndFrame(448, 297);
    EXPECT_EQ(Menus->TopPage(), pauseMenu());
    EXPECT_EQ(pauseMenu()->m_items[0].m_offsetX, -450);
    for (int id = 24; id <= 32; ++id)
        EXPECT_FALSE(currentRect(id)->enabled) << id;
}

TEST_F(InGameMenuTest, KillTheBossByWorld)
{
    struct Case
    {
        const char* name;
        int level;
        int kind;          //!< of the actor, -1 none
        bool enemy;        //!< the actor has a boss's state machine
        bool firstStage;
        std::vector<int> states;
        int state;         //!< m_State afterwards
        const char* clip;
        bool finished;
    };
    const Case cases[] = {
        {"flower", 3, WP_BOSS_FLOWER, true, false, {}, 5, "die", false},
        {"octopus", 7, WP_BOSS_OCTOPUS, true, false, {}, 12, "dead", false},
        {"bee", 11, WP_BOSS_BEE, true, false, {11}, 11, "", false},
        {"snow man", 15, WP_BOSS_SNOWMAN, true, false, {17}, 17, "die", false},
        {"UFO", 19, WP_BOSS_UFO, true, false, {10}, 10, "", false},
        {"wizard, first stage", 25, WP_BOSS_WIZARD, true, true, {9}, 9, "", false},
        {"wizard, second stage", 25, WP_BOSS_WIZARD, true, false, {15}, 15, "", false},
        {"boss of another world", 11, WP_BOSS_UFO, true, false, {}, 0, "", true},
        {"bee not built", 11, WP_BOSS_BEE, false, false, {}, 0, "", true},
        {"boss gone", 3, -1, true, false, {}, 0, "", true},
        {"no boss level", 2, WP_BOSS_FLOWER, true, false, {}, 0, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level.ClearLevel();
        Level.m_nLevel = c.level;
        boss_first_stage = c.firstStage;
        Hud->m_showResult = false;
        TestBoss* boss = nullptr;
        CDynamicObject* plain = nullptr;
        // A bystander of another kind comes first.
        ASSERT_TRUE(Level.AddActor(new TestBoss(), WP_BOSS_DRAGON));
        if (c.kind != -1 && c.enemy)
        {
            ASSERT_TRUE(Level.AddActor(boss = new TestBoss(), c.kind));
        }
        else if (c.kind != -1)
        {
            ASSERT_TRUE(Level.AddActor(plain = new CDynamicObject(20), c.kind));
        }
        Menus->ClearMenuStack();
        Menus->PushPage(cheat());
        tapGrid(1);
        EXPECT_EQ(Hud->m_showResult, c.finished);
        if (boss)
        {
            EXPECT_EQ(boss->States, c.states);
            EXPECT_EQ(boss->m_State, c.state);
            EXPECT_EQ(std::string(boss->GetCurAnimName()), c.clip);
        }
        if (plain)
        {
            EXPECT_EQ(plain->m_State, 0);
        }
        EXPECT_TRUE(static_cast<TestBoss*>(Level.m_Actors[0])->States.empty());
    }
}

TEST_F(InGameMenuTest, KillTheRealBosses)
{
    // The rows above with the bosses' own classes: the death, then the
    // result once the dying time or clip is over, once. The bee and the UFO
    // enter their death through their own state machine (flag and music);
    // the page puts the flower and the octopus straight into their death
    // clip and state, which sets neither (without clips it is over at once).
    struct Case
    {
        const char* name;
        int level, kind, dying, dead;
        bool flagged;
        int frames;
        std::function<CEnemy*()> make;
    };
    const Case cases[] = {
        {"bee", 11, WP_BOSS_BEE, CBossBee::STATE_DYING, CBossBee::STATE_DEAD, true, 102, // past 3000 ms
         [] { return new CBossBee(67); }},
        {"UFO", 19, WP_BOSS_UFO, CBossUFO::STATE_DYING, CBossUFO::STATE_DEAD, true, 102,
         [] { return new CBossUFO(95); }},
        {"flower", 3, WP_BOSS_FLOWER, CBossFlower::STATE_DYING, CBossFlower::STATE_DEAD, false, 1,
         [] { return new CBossFlower(46); }},
        {"octopus", 7, WP_BOSS_OCTOPUS, CBossOctopus::STATE_DYING, CBossOctopus::STATE_DEAD, false, 1,
         [] { return new CBossOctopus(70); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level.ClearLevel();
        Level.m_nLevel = c.level;
        _is_boss_dead = false;
        Hud->m_showResult = false;
        SoundRecorder::clear();
        CEnemy* boss = c.make();
        ASSERT_TRUE(Level.AddActor(boss, c.kind));
        Menus->ClearMenuStack();
        Menus->PushPage(cheat());
        tapGrid(1);
        EXPECT_EQ(boss->m_State, c.dying);
        EXPECT_EQ(_is_boss_dead, c.flagged);
        const int music = c.flagged ? 1 : 0;
        EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), music);
        EXPECT_FALSE(Hud->m_showResult);
        int frames = 0;
        while (!Hud->m_showResult && frames < 200)
        {
            boss->m_Step = 0.03f;
            boss->Update(30);
            ++frames;
        }
        EXPECT_TRUE(Hud->m_showResult);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(boss->m_State, c.dead);
        Hud->m_showResult = false;
        for (int i = 0; i < 50; ++i)
            boss->Update(30);
        EXPECT_FALSE(Hud->m_showResult);
        EXPECT_FALSE(boss->m_bVisible);
        EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), music);
    }
}

TEST_F(InGameMenuTest, KillTheRealSnowman)
{
    // The snowman's row above with its own class: its death state and clip,
    // the music once, the result once the clip has ended, once.
    Level.ClearLevel();
    Level.m_nLevel = 15;
    _is_boss_dead = false;
    Hud->m_showResult = false;
    SoundRecorder::clear();
    CBossSnowMan* man = new CBossSnowMan(91);
    // A clock without clips, told to the snowman as the factory does: "die"
    // is a clip the model lacks, over as it starts.
    irr::collada::CTimelineController clock;
    clock.Callback = &CDynamicObject::AnimCtrlCallback;
    clock.CallbackUserData = man;
    man->m_pTimeline = &clock;
    ASSERT_TRUE(Level.AddActor(man, WP_BOSS_SNOWMAN));
    Menus->ClearMenuStack();
    Menus->PushPage(cheat());
    tapGrid(1);
    EXPECT_EQ(man->m_State, 17);
    EXPECT_STREQ(man->GetCurAnimName(), "die");
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    EXPECT_FALSE(Hud->m_showResult);
    man->Update(30);
    EXPECT_TRUE(Hud->m_showResult);
    EXPECT_FALSE(man->m_bVisible);
    Hud->m_showResult = false;
    for (int i = 0; i < 50; ++i)
        man->Update(30);
    EXPECT_FALSE(Hud->m_showResult);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
    man->m_pTimeline = nullptr;
}

TEST_F(InGameMenuTest, KillTheRealWizard)
{
    // The wizard's two rows above with the real wizard and his dragon: the
    // first stage ends (9), the second ends in the death (15) and, once its
    // 8000 ms are over, in one result. The dragon is left alone.
    for (bool firstStage : {true, false})
    {
        SCOPED_TRACE(firstStage ? "first stage" : "second stage");
        Level.ClearLevel();
        Level.m_nLevel = 25;
        Hud->m_showResult = false;
        _is_boss_dead = false;
        SoundRecorder::clear();
        CBossDragon* dragon = new CBossDragon(98);
        ASSERT_TRUE(Level.AddActor(dragon, WP_BOSS_DRAGON));
        CBossWizard* wizard = new CBossWizard(96);
        ASSERT_TRUE(Level.AddActor(wizard, WP_BOSS_WIZARD));
        boss_first_stage = firstStage;
        boss_second_stage = false;
        Menus->ClearMenuStack();
        Menus->PushPage(cheat());
        tapGrid(1);
        EXPECT_EQ(dragon->m_State, 0);
        EXPECT_FALSE(Hud->m_showResult);
        if (firstStage)
        {
            EXPECT_EQ(wizard->m_State, 9);
            EXPECT_FALSE(boss_first_stage);
            EXPECT_EQ(wizard->m_Lives, 4);
            EXPECT_FALSE(_is_boss_dead);
            continue;
        }
        EXPECT_EQ(wizard->m_State, 15);
        EXPECT_TRUE(_is_boss_dead);
        EXPECT_TRUE(boss_second_stage);
        EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 96), 1);
        int frames = 0;
        while (!Hud->m_showResult && frames < 400)
        {
            wizard->m_Step = 0.03f;
            wizard->Update(30);
            ++frames;
        }
        EXPECT_TRUE(Hud->m_showResult);
        EXPECT_EQ(frames, 8000 / 30 + 2); // the step that sees 8010 ms
        EXPECT_FALSE(boss_second_stage);
        EXPECT_EQ(wizard->m_State, 16);
        Hud->m_showResult = false;
        for (int i = 0; i < 50; ++i)
            wizard->Update(30);
        EXPECT_FALSE(Hud->m_showResult);
    }
}

TEST_F(InGameMenuTest, FinishFlagsAndForms)
{
    CBoy* boy = new CBoy(0);
    ASSERT_TRUE(Level.AddActor(boy, WP_PLAYER));
    Level.m_pPlayer = boy;
    boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
    Menus->PushPage(cheat());

    tapGrid(0);
    EXPECT_TRUE(Hud->m_showResult);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});

    const bool muteki = _is_muteki;
    tapGrid(2);
    EXPECT_NE(_is_muteki, muteki);
    tapGrid(2);
    EXPECT_EQ(_is_muteki, muteki);

    ASSERT_FALSE(_is_super_muteki);
    tapGrid(3);
    EXPECT_TRUE(_is_super_muteki);
    EXPECT_EQ(boy->m_Motion, MOTION_FREEZE);
    tapGrid(3);
    EXPECT_FALSE(_is_super_muteki);
    EXPECT_EQ(boy->m_Motion, MOTION_FALL);

    // Forms: rectangle 28 + k asks for fire, fat, shoot, cookie, fish; the
    // player takes those of his world. This player has no form models: the
    // fire form is his own model and is taken, any other form he is asked
    // for he keeps saying it has no model (a form of another world he is not
    // asked for at all).
    const bool water = _is_in_water;
    _is_in_water = true; // the fish form is asked for in the water only
    const struct
    {
        int level, k;
        const char* asked;
    } forms[] = {{0, 0, "FIRE"}, {0, 1, nullptr}, {8, 1, "FAT"}, {4, 4, "FISH"}, {12, 4, nullptr}};
    for (const auto& f : forms)
    {
        Level.m_nLevel = f.level;
        boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
        ::testing::internal::CaptureStderr();
        tapGrid(4 + f.k);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string where = "level " + std::to_string(f.level) + " button " + std::to_string(4 + f.k);
        if (!f.asked)
            EXPECT_EQ(err.find("CBoy::SetBoySubType"), std::string::npos) << where;
        else if (std::string(f.asked) == "FIRE")
            EXPECT_EQ(boy->m_SubType, CBoy::SUB_TYPE_FIRE) << where;
        else
            EXPECT_NE(err.find(std::string("the ") + f.asked + " form has no model in level " +
                               std::to_string(f.level)),
                      std::string::npos)
                << where << ": " << err;
        EXPECT_EQ(cheat()->m_chosenRect, -1);
    }
    _is_in_water = water;
}

TEST_F(InGameMenuTest, TheTestPagesPanelDarkensItsRectangle)
{
    Menus->PushPage(cheat());
    beginFrame(irr::video::SColor(0xFFFFFFFF));
    Menus->Render();
    const velmora::testing::RGBAPixels px = endFrame();
    for (auto [x, y] : {std::pair{100, 46}, {379, 46}, {100, 265}, {379, 265}, {120, 60}})
    {
        const auto p = at(px, x, y);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(p[ch], 0x4F, 1) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{99, 100}, {380, 100}, {240, 45}, {240, 266}})
    {
        const auto p = at(px, x, y);
        EXPECT_EQ(p[0], 255) << x << "," << y;
        EXPECT_EQ(p[1], 255) << x << "," << y;
        EXPECT_EQ(p[2], 255) << x << "," << y;
    }
}

} // namespace
