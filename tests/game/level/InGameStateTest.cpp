// The in-game state's touches and frame with the HUD, pad 0 and a menu page
// that notes what reaches it: the action buttons' keys by the HUD's state,
// loading swallowing touches, the pause keeping the HUD and the level out,
// the result screen keeping the keys out.

#include "CLevel.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "HUD.h"
#include "LevelContext.h"
#include "MenuManager.h"
#include "SGS_Game.h"
#include "zqMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using velmora::testing::LevelContext;

//! A menu page that notes the calls reaching it ("enter 16", "update").
class NotingPage : public zqMenu
{
public:
    // The overrides below replace the base handlers without calling them, so the page only
    // records. Coordinates and flags are dropped: the tests compare the order of the calls and the
    // touch id, as in "enter 16", "action 16".
    NotingPage() : zqMenu(0, false) {}

    void Update(unsigned int) override { calls.push_back("update"); }
    void OnMouseEnter(int, int, int id, bool) override { calls.push_back("enter " + std::to_string(id)); }
    void OnMouseAction(int, int, int id, bool) override { calls.push_back("action " + std::to_string(id)); }
    void OnMouseLeave(int id, bool) override { calls.push_back("leave " + std::to_string(id)); }
    void OnMouseDrag(int, int, int, int, int id, bool) override { calls.push_back("drag " + std::to_string(id)); }

    std::vector<std::string> calls;
};

// Puts a real in-game state on the game's stack, over a level bench with a HUD and pad and a menu
// manager whose one page is the noting page. A test calls the state's handlers directly, then
// reads the pad's pending key masks, the HUD's button flags and the page's list.
class InGameStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LevelContext::Options options;
        options.level = 2;
        Bench.reset(new LevelContext(options));
        ASSERT_TRUE(Bench->ok());
        Game = getGame();
        // Touches pass only outside the loading states, so a test that expects keys or page calls
        // needs this value; the loading test overwrites it.
        Game->m_nGameState = GAME_STATE_IN_LEVEL;
        Game->PushState(&State);
        Menus.reset(new MenuManager());
        Menus->PushPageWithoutEffect(&Page);
        Game->m_pMenuManager = Menus.get();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, and Game is still null if
        // the bench was not ok.
        if (!Game)
            return;
        if (Menus)
            Menus->ClearMenuStack();
        // The game holds plain pointers to the manager and the state, both members of this
        // fixture, so they are taken back before the members are destroyed.
        Game->m_pMenuManager = nullptr;
        Game->ClearStateStack();
        Game->m_bPaused = false;
    }

    HUD& hud() { return Bench->hud(); }
    GamePad& pad() { return Bench->pad(); }
    // Presses and releases gather in separate masks; both go back to 0 so that a following check
    // sees only its own touches.
    void clearPending()
    {
        pad().m_nPendingPress = 0;
        pad().m_nPendingRelease = 0;
    }
    bool anyButtonDown() const
    {
        for (bool down : Bench->hud().m_isButtonDown)
            if (down)
                return true;
        return false;
    }

    // Members are destroyed in reverse order: the manager goes before the page it was given, and
    // the bench goes last.
    std::unique_ptr<LevelContext> Bench;
    CMainGame* Game = nullptr;
    SGS_Game State{nullptr};
    NotingPage Page;
    std::unique_ptr<MenuManager> Menus;
};

TEST_F(InGameStateTest, FishJumpButtonPressesAndReleasesBothKeys)
{
    hud().m_state = HUD_STATE_FISH;
    State.OnMouseEnter(430, 225, 16, true);
    // Two key bits at once, 0x200 | 0x100; button 16 gives 0x200 alone in the paused test, where
    // the fish state is not set, and button 17 gives 0x100.
    EXPECT_EQ(pad().m_nPendingPress, 0x300u);
    EXPECT_TRUE(hud().m_isButtonDown[0]);
    State.OnMouseAction(430, 225, 16, true);
    EXPECT_EQ(pad().m_nPendingRelease, 0x300u);
    EXPECT_EQ(Page.calls, (std::vector<std::string>{"enter 16", "action 16"}));
}

TEST_F(InGameStateTest, SlidingOffTheAttackButtonReleasesIt)
{
    State.OnMouseEnter(350, 270, 17, true);
    EXPECT_EQ(pad().m_nPendingPress, 0x100u);
    // Left but not cancelled: still held.
    State.OnMouseLeave(17, false);
    EXPECT_EQ(pad().m_nPendingRelease, 0u);
    // Only the flag differs from the leave before it: true releases the key, while the page is
    // told of both.
    State.OnMouseLeave(17, true);
    EXPECT_EQ(pad().m_nPendingRelease, 0x100u);
    EXPECT_EQ(Page.calls, (std::vector<std::string>{"enter 17", "leave 17", "leave 17"}));
}

TEST_F(InGameStateTest, LoadingSwallowsEveryTouch)
{
    for (int state : {GAME_STATE_LEVEL_LOADING, GAME_STATE_START_LEVEL, GAME_STATE_MENU_LOADING})
    {
        SCOPED_TRACE(state);
        Game->m_nGameState = state;
        clearPending();
        State.OnMouseEnter(430, 225, 16, true);
        State.OnMouseDrag(431, 226, 1, 1, 16, true);
        State.OnMouseLeave(16, true);
        State.OnMouseAction(430, 225, 16, true);
        EXPECT_EQ(pad().m_nPendingPress, 0u);
        EXPECT_EQ(pad().m_nPendingRelease, 0u);
        EXPECT_FALSE(anyButtonDown());
        // The list is not cleared between rounds, so it must stay empty through all three states.
        EXPECT_TRUE(Page.calls.empty());
    }
}

TEST_F(InGameStateTest, PausedKeysStillGoTheHudGetsNothing)
{
    Game->m_bPaused = true;
    State.OnMouseEnter(430, 225, 16, true);
    EXPECT_EQ(pad().m_nPendingPress, 0x200u);
    EXPECT_FALSE(anyButtonDown());
    EXPECT_EQ(Page.calls, (std::vector<std::string>{"enter 16"}));
}

TEST_F(InGameStateTest, ResultScreenKeepsTheKeysOnly)
{
    hud().SetShowResult(true);
    State.OnMouseEnter(420, 120, 19, true);
    State.OnMouseAction(420, 120, 19, true);
    // Both masks are checked after the full enter and action, so neither half of the touch got a
    // key through.
    EXPECT_EQ(pad().m_nPendingPress, 0u);
    EXPECT_EQ(pad().m_nPendingRelease, 0u);
    // The HUD took the lift: the result screen ends.
    EXPECT_TRUE(hud().m_isResultDone);
    EXPECT_EQ(Page.calls, (std::vector<std::string>{"enter 19", "action 19"}));
}

TEST_F(InGameStateTest, PausedFrameStillUpdatesTheMenus)
{
    Game->m_bPaused = true;
    State.Update(33);
    Game->m_bPaused = false;
    State.Update(33);
    // One entry for each of the two frames, paused first: a pause that skipped the menus would
    // leave a single "update".
    EXPECT_EQ(Page.calls, (std::vector<std::string>{"update", "update"}));
}

} // namespace
