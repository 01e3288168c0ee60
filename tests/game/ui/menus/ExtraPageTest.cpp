// The extra page: the web link through the platform's record (the page
// stays), the slide-out before back pops and before help opens, the slide-in
// on return with the rectangles off until the buttons rest, and the address
// built from the host.
#include <gtest/gtest.h>

#include "MenuPage_Extra.h"
#include "OptionPagesFixture.h"
#include "PDL.h"

using velmora::testing::currentRect;

namespace
{

// Drives the extra page through simulated taps and frames, then reads the outcome from the menu
// stack, the page's items, the touch rectangles and the platform's record. Each fixture test
// starts with the page at rest above the main menu, so a pop has somewhere to land. Leaving takes
// many frames, so the tests look at the page both during a slide and after it.
class ExtraPageTest : public velmora::testing::OptionPageTest
{
protected:
    void SetUp() override
    {
        OptionPageTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the menus are used.
        if (HasFatalFailure())
            return;
        velmora::platform::pdlResetRecord();
        frontEnd();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_MAIN_MENU));
        show(MENU_PAGE_EXTRA);
    }
    zqMenu* extra() const { return page(MENU_PAGE_EXTRA); }
    bool rectsOn(bool on) const
    {
        // A mixed state fails both rectsOn(true) and rectsOn(false), so neither is the negation of
        // the other.
        for (int id : {0, 1, 2, 6})
            if (currentRect(id)->enabled != on)
                return false;
        return true;
    }
};

TEST_F(ExtraPageTest, TheWebLinkOpensOnTheNextUpdateAndThePageStays)
{
    ASSERT_TRUE(extra()->m_isReady);
    Touch->tap(280, 160);
    EXPECT_EQ(velmora::platform::pdlRecord().launchBrowserCount, 0);
    frame();
    EXPECT_EQ(velmora::platform::pdlRecord().launchBrowserCount, 1);
    EXPECT_EQ(velmora::platform::pdlRecord().lastBrowserUrl,
              "http://example.com/redir/?from=QXRT&op=PALM&game=QXRT&t=twitter");
    EXPECT_EQ(extra()->m_pCommandItem, nullptr);
    EXPECT_TRUE(extra()->m_isReady);
    EXPECT_TRUE(extra()->m_isActive);
    // Longer than the slide-out: a page on its way out would be gone by now, as in the back test.
    frames(30);
    EXPECT_EQ(Menus->TopPage(), extra());
    EXPECT_EQ(extra()->m_items[1].m_x, 280);
    EXPECT_TRUE(rectsOn(true));

    // A second launch shows that the first left no pending command behind to block the button.
    tapAndFrame(280, 160);
    EXPECT_EQ(velmora::platform::pdlRecord().launchBrowserCount, 2);
}

TEST_F(ExtraPageTest, BackPopsOnlyAfterTheButtonsHaveSlidOut)
{
    tapAndFrame(448, 297);
    EXPECT_TRUE(rectsOn(false));
    // The buttons leave to alternate sides by 450: 240 - 450 = -210 and 280 + 450 = 730.
    EXPECT_EQ(extra()->m_items[0].m_x, -210);
    EXPECT_EQ(extra()->m_items[1].m_x, 730);
    EXPECT_EQ(extra()->m_items[2].m_x, -170);
    frames(5);
    EXPECT_EQ(Menus->TopPage(), extra());
    frames(30);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_MAIN_MENU));
    EXPECT_EQ(extra()->m_items[3].m_x, 448);
    EXPECT_EQ(extra()->m_pCommandItem, nullptr);
}

TEST_F(ExtraPageTest, ReturningFromHelpSlidesTheButtonsInAgainWithTheRectanglesOff)
{
    tapAndFrame(240, 70);
    frames(35);
    ASSERT_EQ(Menus->TopPage(), page(MENU_PAGE_HELP));
    Menus->PopPage();
    frame();
    EXPECT_FALSE(extra()->m_isReady);
    // The position is m_x plus the slide offset, and 240 is the button's place at rest, so any
    // other sum means it is still moving.
    EXPECT_NE(extra()->m_items[0].m_x + extra()->m_items[0].m_offsetX, 240);
    frames(20);
    EXPECT_TRUE(extra()->m_isReady);
    EXPECT_TRUE(rectsOn(true));
}

TEST(ExtraWebLinkTest, AnEmptyHostAsksNothing)
{
    // No fixture runs here, so counts left by earlier tests must be cleared by hand.
    velmora::platform::pdlResetRecord();
    MenuPage_Extra::OpenWebLink("");
    EXPECT_EQ(velmora::platform::pdlRecord().launchBrowserCount, 0);
    MenuPage_Extra::OpenWebLink("ads.test");
    EXPECT_EQ(velmora::platform::pdlRecord().lastBrowserUrl,
              "http://ads.test/redir/?from=QXRT&op=PALM&game=QXRT&t=twitter");
}

} // namespace
