// The front-end state and the main page: the state's rectangles and its
// touch hand-over while the game loads, the main page's cycle (slide in,
// ready, choice, slide out, next page), the hidden completion code, its
// stillness while the dialogue is open, and the page as the real frame
// draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MenuPage_MainMenu.h"
#include "OptionPagesFixture.h"

using velmora::testing::currentRect;
using velmora::testing::RectView;
using velmora::testing::SoundRecorder;
using velmora::testing::readPixelsRGBA;
using velmora::testing::wordColour;

namespace
{

//! A page that counts the touches the menu manager hands it.
class CountingPage : public zqMenu
{
public:
    // Carries the main menu's id, but is pushed onto the stack directly by the test that uses it.
    CountingPage() : zqMenu(MENU_PAGE_MAIN_MENU, false) {}
    void OnMouseEnter(int, int, int, bool) override { ++touches; }
    void OnMouseLeave(int, bool) override { ++touches; }
    void OnMouseAction(int, int, int, bool) override { ++touches; }
    void OnMouseDrag(int, int, int, int, int, bool) override { ++touches; }
    int touches = 0;
};

class MainMenuPageTest : public velmora::testing::OptionPageTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base's own SetUp, so it has to be
        // tested for here. Otherwise frontEnd would run on a half-built fixture.
        OptionPageTest::SetUp();
        if (HasFatalFailure())
            return;
        frontEnd();
    }
    MenuPage_MainMenu* mainPage() const { return static_cast<MenuPage_MainMenu*>(page(MENU_PAGE_MAIN_MENU)); }
    //! The ids of the enabled rectangles of the current state.
    static std::vector<int> enabledRects()
    {
        // Goes through the ids in ascending order, so the expected lists must be sorted as well.
        std::vector<int> on;
        for (int i = 0; i < SGS_MAIN_MENU_RECT_COUNT; ++i)
            if (currentRect(i)->enabled)
                on.push_back(i);
        return on;
    }
    //! Releases of the ids straight into the page; the saves they caused.
    int feed(const std::vector<int>& ids)
    {
        // The ids go past the rectangles and the touch code, so a test can feed ids whose
        // rectangle is off, or that have no rectangle at all, such as 40.
        const int before = saves();
        for (int id : ids)
            mainPage()->OnMouseAction(0, 0, id, true);
        return saves() - before;
    }
};

TEST(FrontEndState, HoldsItsTwentyTwoRectanglesInIdOrderAllOff)
{
    SGS_MainMenu state;
    // Each row is x, y, width and height, while the state keeps inclusive corners. The first row,
    // 100, 33, 280, 75, must therefore become 100, 33 to 379, 107.
    const std::vector<std::vector<int>> rects = {
        {100, 33, 280, 75},  {140, 123, 280, 75}, {140, 213, 280, 75}, {100, 513, 280, 75}, {100, 513, 280, 75},
        {100, 513, 280, 75}, {423, 277, 50, 40},  {150, 215, 110, 50}, {300, 215, 110, 50}, {160, 75, 249, 40},
        {160, 135, 249, 40}, {113, 105, 115, 50}, {233, 105, 115, 50}, {353, 105, 115, 50}, {113, 165, 115, 50},
        {233, 165, 115, 50}, {353, 165, 115, 50}, {0, 0, 80, 80},      {400, 0, 80, 80},    {110, 195, 118, 50},
        {253, 195, 118, 50}, {0, 0, 480, 320}};
    // Fatal on a mismatch, because the loop below indexes both the state and the table up to 22.
    ASSERT_EQ(state.GetRectCount(), 22);
    for (int i = 0; i < 22; ++i)
    {
        const RectEntry* r = state.RectAt(i);
        const std::vector<int>& e = rects[static_cast<size_t>(i)];
        EXPECT_EQ(r->id, i);
        EXPECT_FALSE(r->enabled) << i;
        EXPECT_EQ((std::vector<int>{r->x0, r->y0, r->x1, r->y1}),
                  (std::vector<int>{e[0], e[1], e[0] + e[2] - 1, e[1] + e[3] - 1}))
            << i;
    }
}

TEST_F(MainMenuPageTest, TheStateDropsTouchesWhileLoadingAndHandsThemOnOtherwise)
{
    CountingPage counting;
    Menus->PushPageWithoutEffect(&counting);
    const struct
    {
        int gameState;
        bool handedOn;
    } cases[] = {{GAME_STATE_MENU_LOADING, false}, {GAME_STATE_START_LEVEL, false}, {GAME_STATE_LEVEL_LOADING, false},
                 {GAME_STATE_MAIN_MENU, true},     {GAME_STATE_SPLASH, true},       {GAME_STATE_IN_LEVEL, true}};
    // Each case sends one touch of each of the four kinds, so a state that hands them on gives a
    // count of exactly 4 and a loading state gives 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gameState);
        Game->m_nGameState = c.gameState;
        counting.touches = 0;
        FrontEnd.OnMouseEnter(240, 70, 0, true);
        FrontEnd.OnMouseDrag(240, 70, 1, 1, 0, true);
        FrontEnd.OnMouseLeave(0, true);
        FrontEnd.OnMouseAction(240, 70, 0, true);
        EXPECT_EQ(counting.touches, c.handedOn ? 4 : 0);
    }
    // The page is a local object, so the stack must let go of it before the test returns.
    Menus->ClearMenuStack();
}

// Follows one full cycle. An item shows at m_x + m_offsetX, and the slide works on the offset, so
// the checks look at both values.
TEST_F(MainMenuPageTest, EnterReadyChooseLeaveAndComeBack)
{
    Menus->PushPage(mainPage());
    // The first button starts 450 to the left of its place and the second 450 to the right, so
    // they enter from opposite sides.
    EXPECT_EQ(mainPage()->m_items[0].m_offsetX, -450);
    EXPECT_EQ(mainPage()->m_items[1].m_offsetX, 450);
    // Pins the length of the slide: after 19 frames the page is not ready and no rectangle is on,
    // and the 20th frame changes both.
    frames(19);
    EXPECT_FALSE(mainPage()->m_isReady);
    EXPECT_EQ(enabledRects(), std::vector<int>{});
    frame();
    EXPECT_TRUE(mainPage()->m_isReady);
    EXPECT_EQ(enabledRects(), (std::vector<int>{0, 1, 2, 6, 17, 18}));
    EXPECT_EQ(mainPage()->m_items[2].m_x, 453);

    // Press and release without a frame in between show what the touch does by itself: it plays
    // the sound and stores the chosen item, but does not turn the camera yet.
    Touch->press(240, 70);
    Touch->release(240, 70);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_EQ(mainPage()->m_pCommandItem, &mainPage()->m_items[0]);
    EXPECT_EQ(cameraTurns(), 0);
    frame();
    EXPECT_EQ(enabledRects(), std::vector<int>{});
    // For leaving, the resting place moves off screen and the offset is reversed. The first button
    // has 240 - 450 = -210 with offset 450, so it still shows at 240 and slides out from there.
    EXPECT_EQ(mainPage()->m_items[0].m_x, -210);
    EXPECT_EQ(mainPage()->m_items[1].m_x, 730);
    EXPECT_EQ(mainPage()->m_items[0].m_offsetX, 450);
    EXPECT_EQ(framesUntilTopChanges(), 20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_PLAY));
    // The camera turns once on the way to the next page, and no second sound is played.
    EXPECT_EQ(cameraTurns(), 1);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_EQ(mainPage()->m_pCommandItem, nullptr);

    // Coming back must undo the changes made for leaving: the old places, the entry offset and a
    // page that is not ready, so that the slide in runs again in full.
    Menus->PopPage();
    EXPECT_EQ(Menus->TopPage(), mainPage());
    EXPECT_EQ(mainPage()->m_items[0].m_x, 240);
    EXPECT_EQ(mainPage()->m_items[1].m_x, 280);
    EXPECT_EQ(mainPage()->m_items[0].m_offsetX, -450);
    EXPECT_FALSE(mainPage()->m_isReady);
    frames(20);
    EXPECT_TRUE(mainPage()->m_isReady);
}

TEST_F(MainMenuPageTest, EachButtonLeadsToItsPageAndTheCornerButtonStaysPut)
{
    const struct
    {
        int x, y;
        int next;
    } cases[] = {{240, 70, MENU_PAGE_PLAY}, {280, 160, MENU_PAGE_OPTIONS}, {448, 297, MENU_PAGE_EXTRA}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.next);
        // The previous case left the page it led to on the stack.
        Menus->ClearMenuStack();
        Menus->PushPage(mainPage());
        frames(20);
        SoundRecorder::clear();
        tapAndFrame(c.x, c.y);
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
        EXPECT_EQ(framesUntilTopChanges(), 20);
        EXPECT_EQ(Menus->TopPage(), page(c.next));
        // The corner button takes no part in the slide: its place and offset still add up to 453
        // after the page has left.
        EXPECT_EQ(mainPage()->m_items[2].m_x + mainPage()->m_items[2].m_offsetX, 453);
        EXPECT_FALSE(mainPage()->m_items[2].m_isSelected);
    }
}

TEST_F(MainMenuPageTest, TheHiddenCodeCompletesTheGame)
{
    // The code is taken from the page's own array, so the test follows if the ids change, as long
    // as there are still ten of them.
    const std::vector<int> code(cheatKey, cheatKey + MAIN_MENU_CHEAT_KEY_LENGTH);
    std::vector<int> longer = code;
    // An id in front must do no harm, since the history keeps the last ten and the extra one drops
    // out.
    longer.insert(longer.begin(), 40);
    std::vector<int> broken = code;
    // With 7 in the middle there are eleven ids, and the last ten still contain it, so they cannot
    // match.
    broken.insert(broken.begin() + 5, 7);
    const struct
    {
        const char* what;
        std::vector<int> ids;
        bool completes;
    } cases[] = {{"the ten ids", code, true},
                 {"eleven ids, the code last", longer, true},
                 {"a wrong id in between", broken, false},
                 {"nine of the ten", std::vector<int>(code.begin() + 1, code.end()), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, otherwise the completion from an earlier case would still
        // be there.
        ASSERT_TRUE(Game->InitUserData(false));
        Game->m_userData.firstRun = 0;
        // The cases that fail leave their ids behind, which could combine with those of the next
        // case.
        mainPage()->m_touchHistory.clear();
        EXPECT_EQ(feed(c.ids), c.completes ? 1 : 0);
        EXPECT_EQ(Game->m_userData.gameCompleted, c.completes ? 1 : 0);
        EXPECT_EQ(Game->m_userData.levelStates[25], c.completes ? LEVEL_STATE_DONE : LEVEL_STATE_LOCKED);
        // A match empties the history. Otherwise it holds what was fed, up to ten: the eleven ids
        // of the broken code leave 10, the nine leave 9.
        EXPECT_EQ(mainPage()->m_touchHistory.size(), c.completes ? 0u : std::min<size_t>(c.ids.size(), 10));
    }
}

TEST_F(MainMenuPageTest, ReadyEmptiesTheHistory)
{
    Menus->PushPage(mainPage());
    // Ids that arrive during the slide in must not count towards the code, so becoming ready
    // throws them away.
    mainPage()->OnMouseAction(0, 0, 31, true);
    mainPage()->OnMouseAction(0, 0, 40, true);
    frames(20);
    ASSERT_TRUE(mainPage()->m_isReady);
    EXPECT_EQ(mainPage()->m_touchHistory.size(), 0u);
}

TEST_F(MainMenuPageTest, NothingMovesWhileTheDialogueIsOpen)
{
    Menus->PushPage(mainPage());
    Menus->m_confirm.Show(velmora::testing::k_questionId);
    // Thirty frames are more than the twenty the slide needs, so a page that kept moving would be
    // ready by now.
    frames(30);
    EXPECT_FALSE(mainPage()->m_isReady);
    EXPECT_EQ(mainPage()->m_items[0].m_offsetX, -450);
    Menus->m_confirm.Close();
    // The full twenty frames run only after closing, as none of those spent under the dialogue
    // counted.
    frames(20);
    EXPECT_TRUE(mainPage()->m_isReady);
}

// Through the game's own frame: the state's update moves the page, the
// frame draws it; button 0's frame (12) rests at (240, 70) only once the
// page is ready, never where it started.
TEST_F(MainMenuPageTest, TheRealFrameDrawsTheButtonsAtTheirRestingPlaces)
{
    Game->m_pLevel = nullptr;
    Menus->PushPage(mainPage());
    // One real step of the game: the clock moves on by 30 ms, the loop updates and draws, and the
    // pixels are read back afterwards.
    auto loop = [&] {
        Clock.advance(30);
        Game->Loop();
        return readPixelsRGBA();
    };
    // Guards against a page drawn at its resting place before the slide has begun.
    const auto first = loop();
    EXPECT_FALSE(velmora::testing::nearColour(at(first, 240, 70), 0x0C, 0x00, 0x40, 4));
    velmora::testing::RGBAPixels px = first;
    // The limit keeps a page that never gets ready from hanging the test; the assertion below then
    // reports it.
    for (int i = 0; i < 30 && !mainPage()->m_isReady; ++i)
        px = loop();
    ASSERT_TRUE(mainPage()->m_isReady);
    const uint32_t button = wordColour(12);
    const uint32_t corner = wordColour(9);
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 240, 70), (button >> 16) & 0xFF, (button >> 8) & 0xFF,
                                             button & 0xFF, 4));
    // The second button is compared with the same colour as the first, while the corner button has
    // its own.
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 280, 160), (button >> 16) & 0xFF, (button >> 8) & 0xFF,
                                             button & 0xFF, 4));
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 453, 297), (corner >> 16) & 0xFF, (corner >> 8) & 0xFF,
                                             corner & 0xFF, 4));
}

} // namespace
