// The virtual-pad page: the highlight from the menu manager's option, every
// choice applied, saved and handed to the platform, the rectangles' corners
// and the in-level rectangles.
#include <gtest/gtest.h>

#include "MenuPage_VirtualPad.h"
#include "OptionPagesFixture.h"
#include "PDL.h"

using velmora::testing::currentRect;
using velmora::testing::RectView;

namespace
{

// Each test drives the page by taps through the real menu stack, then compares four results of a
// choice: the manager's option, the user data, the saved file and the platform's call record.
class VirtualPadPageTest : public velmora::testing::OptionPageTest
{
protected:
    void SetUp() override
    {
        // The platform record is cleared for each test, so the banner counts below start from zero
        // and hold only that test's calls.
        OptionPageTest::SetUp();
        velmora::platform::pdlResetRecord();
    }
    zqMenu* pad() const { return page(MENU_PAGE_VIRTUAL_PAD); }
    bool onLit() const { return pad()->m_items[0].m_isSelected; }
    bool offLit() const { return pad()->m_items[1].m_isSelected; }
};

TEST_F(VirtualPadPageTest, TheHighlightFollowsTheOptionFromTheFirstFrame)
{
    frontEnd();
    for (bool option : {true, false})
    {
        // Set before the push, so one frame must be enough for the highlight to show it. The pop
        // at the end of the pass lets the second value arrive through a fresh push.
        Menus->m_virtualPadOption = option;
        Menus->PushPage(pad());
        frame();
        EXPECT_EQ(onLit(), option);
        EXPECT_EQ(offLit(), !option);
        Menus->PopPageWithoutEffect();
    }
}

TEST_F(VirtualPadPageTest, EveryChoiceIsAppliedAndSavedEvenWhenUnchanged)
{
    frontEnd();
    Menus->PushPageWithoutEffect(page(MENU_PAGE_OPTIONS));
    show(MENU_PAGE_VIRTUAL_PAD);
    tapAndFrame(290, 130);
    // The same choice again: the option is already on, yet a second save and a second platform
    // call are expected.
    tapAndFrame(290, 130);
    EXPECT_EQ(saves(), 2);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.count, 2);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.last, 1);
    EXPECT_TRUE(Menus->m_virtualPadOption);
    EXPECT_EQ(Game->m_userData.virtualPadOption, 1);
    ASSERT_TRUE(saved().has_value());
    EXPECT_EQ(saved()->virtualPadOption, 1);
    EXPECT_TRUE(onLit());
    EXPECT_FALSE(offLit());

    tapAndFrame(290, 190);
    EXPECT_EQ(saves(), 3);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.last, 0);
    EXPECT_EQ(saved()->virtualPadOption, 0);
    EXPECT_FALSE(onLit());
    EXPECT_TRUE(offLit());
    EXPECT_EQ(Menus->TopPage(), pad());
}

TEST_F(VirtualPadPageTest, ArrivalAndLeavingPutTheFirstRunsMovedRectanglesBack)
{
    frontEnd();
    // Where the first-run language page left them.
    CMainGame* game = Game;
    game->CurrentState()->AdjustRectangle(12, 183, 105, 115, 50);
    game->CurrentState()->AdjustRectangle(15, 183, 165, 115, 50);
    Menus->PushPageWithoutEffect(page(MENU_PAGE_OPTIONS));
    show(MENU_PAGE_VIRTUAL_PAD);
    // The view holds inclusive corners: left 233 with width 115 ends at 347, and top 105 with
    // height 50 ends at 154. Only the left edge had moved, from 183 to 233.
    EXPECT_EQ(currentRect(12), (RectView{true, 233, 105, 347, 154}));
    EXPECT_EQ(currentRect(15), (RectView{true, 233, 165, 347, 214}));
    EXPECT_TRUE(currentRect(6)->enabled);

    // Moved once more while the page is up, so that the check after back tests the leaving itself
    // and not what the arrival had already put back.
    game->CurrentState()->AdjustRectangle(12, 183, 105, 115, 50);
    const int turns = cameraTurns();
    tapAndFrame(448, 297);
    EXPECT_EQ(currentRect(12), (RectView{false, 233, 105, 347, 154}));
    EXPECT_EQ(currentRect(15), (RectView{false, 233, 165, 347, 214}));
    EXPECT_FALSE(currentRect(6)->enabled);
    // The rectangles are back and disabled within the tap's own frame; the page below and the
    // camera turn are checked only after these further frames.
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_OPTIONS));
    EXPECT_EQ(cameraTurns(), turns + 1);
    // Arriving and going back without a choice hands nothing to the platform.
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.count, 0);
}

TEST_F(VirtualPadPageTest, InALevelRectanglesElevenAndFourteenAreOnAndOff)
{
    inLevel();
    Menus->PushPageWithoutEffect(page(MENU_PAGE_OPTIONS));
    show(MENU_PAGE_VIRTUAL_PAD);
    // Each id is one lower than in the front end, where on, off and back are 12, 15 and 6.
    for (int i : {11, 14, 5})
        EXPECT_TRUE(currentRect(i)->enabled) << i;
    EXPECT_FALSE(currentRect(12)->enabled);
    tapAndFrame(240, 130);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.last, 1);
    tapAndFrame(240, 190);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.last, 0);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.count, 2);
    EXPECT_EQ(saves(), 2);
    tapAndFrame(448, 297);
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_OPTIONS));
    // Unlike in the front end, back leaves the camera alone here.
    EXPECT_EQ(cameraTurns(), 0);
    for (int i : {11, 14, 5})
        EXPECT_FALSE(currentRect(i)->enabled) << i;
}

} // namespace
