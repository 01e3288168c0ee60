// The help page in both categories: paging with wrap-around, the entry's
// box and text (none for the last entry), one step for two releases in a
// frame, the first entry again on every visit, and the rectangles it
// places on entering and gives back on leaving.
#include <gtest/gtest.h>

#include "MenuPage_Help.h"
#include "OptionPagesFixture.h"
#include "PaintRecorder.h"

using velmora::testing::currentRect;
using velmora::testing::PaintRecorder;
using velmora::testing::RectView;

namespace
{

// Opens the help page over the parent that fits the category, the extra page in the front end or
// the pause menu in a level, and turns its entries by tapping the arrows. The category decides how
// many entries there are, how low the page sits and which rectangle means back. Checks read the
// current entry, the recorded paint calls, the rendered pixels and the state's rectangles, which
// the help page shares with its parent.
class HelpPageTest : public velmora::testing::OptionPageTest
{
protected:
    void addFiles(velmora::testing::GameFiles& files) override
    {
        std::map<int, std::u16string> texts{{20, u"Yes"}, {21, u"No"}, {velmora::testing::k_questionId, u"Sure?"}};
        // Entry n shows text 26 + n, so these 18 texts serve entries 0 to 17, and entry 18 has
        // none.
        for (int id = 26; id <= 43; ++id)
            texts[id] = u"Hint";
        files.texts(texts);
    }
    MenuPage_Help* help() const { return static_cast<MenuPage_Help*>(page(MENU_PAGE_HELP)); }
    int entry() const { return help()->m_tutorial.m_curTutorial; }
    void open(bool level)
    {
        if (level)
            inLevel();
        else
            frontEnd();
        Menus->PushPageWithoutEffect(page(level ? MENU_PAGE_IN_GAME_MENU : MENU_PAGE_EXTRA));
        Menus->PushPage(help());
        frame();
    }
    // Arrows: previous at (35, 64), next at (444, 64), 20 lower in a level.
    void tapArrow(bool next, bool level) { tapAndFrame(next ? 444 : 35, level ? 84 : 64); }
};

TEST_F(HelpPageTest, TheArrowsWrapAroundTheEntriesOfTheCategory)
{
    for (bool level : {false, true})
    {
        SCOPED_TRACE(level ? "in a level" : "front end");
        open(level);
        ASSERT_EQ(entry(), 0);
        tapArrow(false, level);
        // Stepping back from entry 0 lands on the last one, so a level has 9 entries and the front
        // end 19.
        EXPECT_EQ(entry(), level ? 8 : 18);
        tapArrow(true, level);
        EXPECT_EQ(entry(), 0);
        tapArrow(true, level);
        EXPECT_EQ(entry(), 1);
        // Both stacks are emptied so that the next round opens on its own state and parent page
        // instead of on top of this round's.
        Game->ClearStateStack();
        Menus->ClearMenuStack();
    }
}

TEST_F(HelpPageTest, TwoReleasesInOneFrameTurnOnePage)
{
    open(false);
    // Both taps are queued before any update runs; the extra frames further down show that the
    // second is dropped, not merely delayed.
    Touch->tap(444, 64);
    Touch->tap(444, 64);
    frame();
    EXPECT_EQ(entry(), 1);
    frames(2);
    EXPECT_EQ(entry(), 1);
}

TEST_F(HelpPageTest, EveryVisitStartsAtTheFirstEntry)
{
    open(false);
    tapArrow(true, false);
    tapArrow(true, false);
    ASSERT_EQ(entry(), 2);
    tapAndFrame(448, 297);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_EXTRA));
    Menus->PushPage(help());
    // No frame has run since the push, so the reset belongs to entering the page and not to its
    // update.
    EXPECT_EQ(entry(), 0);
}

TEST_F(HelpPageTest, TheEntryTextAndBoxMoveInALevelAndTheLastEntryHasNone)
{
    open(true);
    tapArrow(true, true);
    {
        // The block ends this recorder before the second one below is created, keeping the two
        // renders apart.
        PaintRecorder paints;
        beginFrame(irr::video::SColor(0xFFC0C0C0));
        help()->Render();
        const auto px = endFrame();
        const auto pages = paints.of(PAINT_CALL_PAGE);
        ASSERT_EQ(pages.size(), 1u);
        // Entry 1, so 26 + 1.
        EXPECT_EQ(pages[0].textId, 27);
        EXPECT_EQ(pages[0].font, 3);
        EXPECT_EQ(pages[0].x, 239);
        EXPECT_EQ(pages[0].y, 233);
        EXPECT_EQ(pages[0].width, 300);
        EXPECT_EQ(pages[0].anchor, 3);
        // The box: (79, 178) to (399, 282), darkened; left of it untouched.
        EXPECT_LT(at(px, 90, 270)[0], 0x60);
        EXPECT_EQ(at(px, 60, 270)[0], 0xC0);
    }
    // Set directly because the arrows wrap after entry 8 in a level and can't reach 18.
    help()->m_tutorial.m_curTutorial = 18;
    PaintRecorder paints;
    beginFrame(irr::video::SColor(0xFFC0C0C0));
    help()->Render();
    const auto px = endFrame();
    EXPECT_TRUE(paints.of(PAINT_CALL_PAGE).empty());
    // The same pixel that was dark inside the box for entry 1 now keeps the background colour, so
    // the box is missing along with the text.
    EXPECT_EQ(at(px, 90, 270)[0], 0xC0);
}

TEST_F(HelpPageTest, TheRectanglesArePlacedOnEnteringAndGivenBackOnLeaving)
{
    open(false);
    // Each rectangle surrounds its arrow: x from 11 to 60 is centred on 35, and y from 35 to 92 on
    // about 64.
    EXPECT_EQ(currentRect(0), (RectView{true, 11, 35, 60, 92}));
    EXPECT_EQ(currentRect(1), (RectView{true, 420, 35, 469, 92}));
    EXPECT_TRUE(currentRect(6)->enabled);
    Menus->PopPageWithoutEffect();
    help()->OnPageExit();
    // These are the extra page's own button bounds, centred near (240, 70) and (280, 160), where
    // its tests tap. They come back switched off. If help kept its arrow bounds, the parent's
    // buttons would answer in the wrong places.
    EXPECT_EQ(currentRect(0), (RectView{false, 100, 33, 379, 107}));
    EXPECT_EQ(currentRect(1), (RectView{false, 140, 123, 419, 197}));
    EXPECT_FALSE(currentRect(6)->enabled);
    Game->ClearStateStack();
    Menus->ClearMenuStack();

    open(true);
    // The same arrow rectangle moved down by 20, from 35-92 to 55-112.
    EXPECT_EQ(currentRect(0), (RectView{true, 11, 55, 60, 112}));
    // Rectangle 2 is a slot of the pause menu underneath and must not answer while help covers it.
    EXPECT_FALSE(currentRect(2)->enabled);
    EXPECT_TRUE(currentRect(5)->enabled);
    tapAndFrame(448, 297); // back is the level state's rectangle 5
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_IN_GAME_MENU));
}

} // namespace
