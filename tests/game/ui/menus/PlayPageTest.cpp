// The play page: continue hidden without progress, new game straight away
// or after the dialogue (no: nothing; yes: the progress reset before the
// slide-out), the opening level through the loading page, continue to the
// world page or to the level page of a freshly opened level, back, and one
// command for two releases in one frame.
#include <gtest/gtest.h>

#include <vector>

#include "MenuPage_Play.h"
#include "MenuPage_SelectLevel.h"
#include "OptionPagesFixture.h"
#include "PaintRecorder.h"

using velmora::testing::currentRect;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

// Rectangles of the dialogue's answers in the front end.
const int k_yesX = 160, k_yesY = 220;
const int k_noX = 300, k_noY = 220;

class PlayPageTest : public velmora::testing::OptionPageTest
{
protected:
    void SetUp() override
    {
        OptionPageTest::SetUp();
        if (HasFatalFailure())
            return;
        frontEnd();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_MAIN_MENU));
    }
    //! Progress (world 0 played) or none (as after a reset), then the page.
    void open(bool progress)
    {
        ASSERT_TRUE(Game->InitUserData(false));
        ASSERT_EQ(Game->m_userData.worldStates[0], LEVEL_STATE_OPEN);
        Game->m_userData.firstRun = 0;
        Game->m_nNextGameState = GAME_STATE_MAIN_MENU;
        if (progress)
            Game->m_userData.worldStates[0] = LEVEL_STATE_PLAYED;
        Baseline = saves();
        SoundRecorder::clear();
        show(MENU_PAGE_PLAY);
        ASSERT_TRUE(play()->m_isReady);
    }
    zqMenu* play() const { return page(MENU_PAGE_PLAY); }
    int savesSinceOpen() const { return saves() - Baseline; }
    //! The opening level was started through the loading page.
    void expectOpeningLevel()
    {
        EXPECT_EQ(Level.m_nLevel, LEVEL_INDEX_INTRO);
        EXPECT_EQ(Game->m_userData.continueLevel, LEVEL_INDEX_INTRO);
        EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_START_LEVEL);
        EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_LOAD));
    }

    int Baseline = 0;
};

TEST_F(PlayPageTest, EnteringPlaysTheTitleMusicAndSlidesTheButtonsIn)
{
    open(true);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 99), 1);
    const SoundCall& music = SoundRecorder::calls().front();
    EXPECT_EQ(music.op, SoundCall::PlayMusic);
    EXPECT_EQ(music.loops, -1);
    EXPECT_TRUE(play()->m_items[0].m_isVisible);
    for (int i : {0, 1, 6})
        EXPECT_TRUE(currentRect(i)->enabled) << i;
    EXPECT_FALSE(currentRect(2)->enabled);
    EXPECT_EQ(play()->m_items[0].m_x, 240);
    EXPECT_EQ(play()->m_items[1].m_x, 280);
    EXPECT_EQ(play()->m_items[2].m_x, 448);
}

TEST_F(PlayPageTest, WithoutProgressContinueIsHiddenAndNewGameStartsAtOnce)
{
    open(false);
    EXPECT_FALSE(play()->m_items[0].m_isVisible);
    tapAndFrame(240, 70);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{});
    EXPECT_EQ(play()->m_pCommandItem, nullptr);
    EXPECT_TRUE(play()->m_isActive);

    tapAndFrame(280, 160);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_FALSE(Menus->m_confirm.IsShown());
    EXPECT_EQ(play()->m_items[0].m_x, -210);
    EXPECT_EQ(play()->m_items[1].m_x, 730);
    EXPECT_EQ(framesUntilTopChanges(), 20);
    expectOpeningLevel();
    EXPECT_EQ(savesSinceOpen(), 0);
}

TEST_F(PlayPageTest, NewGameWithProgressAsksAndNoLeavesThePageReady)
{
    open(true);
    tapAndFrame(280, 160);
    ASSERT_TRUE(Menus->m_confirm.IsShown());
    EXPECT_EQ(Menus->m_confirm.m_messageId, 6);
    EXPECT_EQ(play()->m_items[1].m_x, 280);
    frames(10);
    tapAndFrame(k_noX, k_noY);
    EXPECT_FALSE(Menus->m_confirm.IsShown());
    EXPECT_EQ(play()->m_pCommandItem, nullptr);
    EXPECT_TRUE(play()->m_isReady);
    EXPECT_TRUE(play()->m_isActive);
    frames(30);
    EXPECT_EQ(Menus->TopPage(), play());
    EXPECT_EQ(savesSinceOpen(), 0);
    EXPECT_EQ(Game->m_userData.worldStates[0], LEVEL_STATE_PLAYED);
}

TEST_F(PlayPageTest, NewGameWithProgressAndYesResetsBeforeTheSlideOut)
{
    open(true);
    tapAndFrame(280, 160);
    frames(10);
    tapAndFrame(k_yesX, k_yesY);
    EXPECT_FALSE(Menus->m_confirm.IsShown());
    EXPECT_EQ(savesSinceOpen(), 1);
    EXPECT_EQ(Game->m_userData.worldStates[0], LEVEL_STATE_OPEN);
    EXPECT_EQ(play()->m_items[0].m_x, -210);
    EXPECT_EQ(Menus->TopPage(), play());
    EXPECT_EQ(framesUntilTopChanges(), 20);
    expectOpeningLevel();
}

TEST_F(PlayPageTest, ContinueOpensTheLevelPageOfAFreshlyOpenedLevelElseTheWorldPage)
{
    const struct
    {
        int level;
        int top; // the page on top afterwards
        bool fromLevel;
    } cases[] = {{4, MENU_PAGE_SELECT_LEVEL + 1, true},
                 {3, MENU_PAGE_SELECT_WORLD, false},
                 // Past the last level's state nothing waits: the world page.
                 {25, MENU_PAGE_SELECT_WORLD, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        Menus->ClearMenuStack();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_MAIN_MENU));
        open(true);
        Level.m_nLevel = c.level;
        Game->m_userData.levelStates[4] = LEVEL_STATE_PLAYED;
        Game->m_userData.levelStates[5] = LEVEL_STATE_OPEN;
        // What lies just past the level states (level 0's special items)
        // looks open: it must not be read as the state of a level 26.
        Game->m_userData.specialItems[0] = LEVEL_STATE_OPEN;
        static_cast<MenuPage_SelectLevel*>(page(c.top))->m_isOpenedFromLevel = false;
        tapAndFrame(240, 70);
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
        EXPECT_EQ(framesUntilTopChanges(), 20);
        EXPECT_EQ(Menus->TopPage(), page(c.top));
        EXPECT_EQ(static_cast<MenuPage_SelectLevel*>(page(c.top))->m_isOpenedFromLevel, c.fromLevel);
        EXPECT_EQ(play()->m_pRequestedPage, nullptr);
        EXPECT_EQ(play()->m_pCommandItem, nullptr);
        EXPECT_EQ(Game->m_nNextGameState, Game->m_nGameState);
    }
}

TEST_F(PlayPageTest, BackPopsOnlyAfterTheButtonsHaveSlidOut)
{
    open(true);
    tapAndFrame(448, 297);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{44});
    EXPECT_FALSE(currentRect(6)->enabled);
    EXPECT_EQ(framesUntilTopChanges(), 20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_MAIN_MENU));
    EXPECT_EQ(play()->m_items[2].m_x, 448);
}

TEST_F(PlayPageTest, TwoReleasesInOneFrameMakeOneCommand)
{
    open(false);
    Touch->tap(280, 160);
    Touch->tap(448, 297);
    frame();
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_EQ(framesUntilTopChanges(), 20);
    expectOpeningLevel();
}

TEST_F(PlayPageTest, BackIsNotDrawnWhileTheDialogueIsOpen)
{
    open(true);
    auto framesDrawn = [&] {
        velmora::testing::PaintRecorder paints;
        play()->Render();
        std::vector<int> frames;
        for (const auto& p : paints.of(PAINT_CALL_FRAME))
            frames.push_back(p.index);
        return frames;
    };
    EXPECT_EQ(framesDrawn(), (std::vector<int>{12, 12, 26}));
    Menus->m_confirm.Show(6);
    EXPECT_EQ(framesDrawn(), (std::vector<int>{12, 12}));
}

} // namespace
