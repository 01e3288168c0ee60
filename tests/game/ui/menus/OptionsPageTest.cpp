// The options page: its layouts and rectangles in both categories, the
// slides, the choice of a sub-page and back, the camera's turn in the front
// end, and its stillness while the dialogue is open.
#include <gtest/gtest.h>

#include <vector>

#include "MenuPage_Options.h"
#include "OptionPagesFixture.h"

using velmora::testing::currentRect;
using velmora::testing::SoundRecorder;

namespace
{

//! Rest places of the entries and the rectangles on and off once they rest.
struct Layout
{
    std::vector<int> x, y, on, off;
};

class OptionsPageTest : public velmora::testing::OptionPageTest
{
protected:
    void checkLayout(const Layout& c)
    {
        Menus->PushPage(options());
        frames(19);
        for (int i : c.on)
            EXPECT_FALSE(currentRect(i)->enabled) << "before the entries rest " << i;
        frame();
        EXPECT_EQ(restX(), c.x);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(options()->m_items[i].m_y, c.y[static_cast<size_t>(i)]);
        for (int i : c.on)
            EXPECT_TRUE(currentRect(i)->enabled) << i;
        for (int i : c.off)
            EXPECT_FALSE(currentRect(i)->enabled) << i;
    }
    zqMenu* options() const { return page(MENU_PAGE_OPTIONS); }
    std::vector<int> restX() const
    {
        std::vector<int> x;
        for (int i = 0; i < 3; ++i)
            x.push_back(options()->m_items[i].m_x + options()->m_items[i].m_offsetX);
        return x;
    }
};

TEST_F(OptionsPageTest, FrontEndEntriesRestAtTheirPlacesAndSwitchOnTheirRectangles)
{
    frontEnd();
    checkLayout({{240, 280, 280}, {70, 160, 250}, {0, 1, 2, 6}, {3, 5}});
}

TEST_F(OptionsPageTest, LevelEntriesRestAtTheirPlacesAndSwitchOnTheirRectangles)
{
    inLevel();
    checkLayout({{240, 240, 240}, {102, 167, 232}, {0, 1, 2, 3, 5}, {4, 6}});
}

TEST_F(OptionsPageTest, EntriesSlideInFromBothSides)
{
    frontEnd();
    Menus->PushPage(options());
    EXPECT_EQ(options()->m_items[0].m_offsetX, -450);
    EXPECT_EQ(options()->m_items[1].m_offsetX, 450);
    EXPECT_EQ(options()->m_items[2].m_offsetX, -450);
    EXPECT_EQ(options()->m_items[3].m_offsetX, 0);
}

TEST_F(OptionsPageTest, InTheFrontEndEachExitTurnsTheCameraAndBackReturns)
{
    frontEnd();
    Menus->PushPageWithoutEffect(page(MENU_PAGE_MAIN_MENU));
    Menus->PushPage(options());
    frames(21);
    // The main page turned the camera as it left.
    ASSERT_EQ(cameraTurns(), 1);

    // The sound entry: the entries bounce and slide out, then the sound page comes.
    Touch->tap(240, 70);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    frame();
    EXPECT_FALSE(currentRect(0)->enabled);
    EXPECT_FALSE(currentRect(6)->enabled);
    EXPECT_EQ(Menus->TopPage(), options());
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_SOUND));
    EXPECT_EQ(cameraTurns(), 2);

    // Back from the sound page: the entries slide in again, no turn.
    tapAndFrame(448, 297);
    EXPECT_EQ(Menus->TopPage(), options());
    EXPECT_EQ(options()->m_items[1].m_offsetX, 450);
    EXPECT_EQ(cameraTurns(), 2);
    frames(21);

    // Back on rectangle 6: to the main page, turning again.
    SoundRecorder::clear();
    tapAndFrame(448, 297);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{44});
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_MAIN_MENU));
    EXPECT_EQ(cameraTurns(), 3);
}

TEST_F(OptionsPageTest, InALevelBackIsRectangleFiveAndTheCameraStays)
{
    inLevel();
    Menus->PushPageWithoutEffect(page(MENU_PAGE_IN_GAME_MENU));
    Menus->PushPage(options());
    frames(21);
    // Rectangle 3 above the entries highlights back while pressed.
    Touch->press(240, 45);
    EXPECT_TRUE(options()->m_items[3].m_isSelected);
    Touch->release(240, 45);
    EXPECT_FALSE(options()->m_items[3].m_isSelected);
    frame();
    EXPECT_EQ(Menus->TopPage(), options());

    // The language entry, then back from it.
    tapAndFrame(240, 167);
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_LANGUAGE));
    frames(21);
    tapAndFrame(448, 297);
    frames(20);
    EXPECT_EQ(Menus->TopPage(), options());
    frames(21);
    tapAndFrame(448, 297);
    frames(20);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_IN_GAME_MENU));
    EXPECT_EQ(cameraTurns(), 0);
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_FALSE(currentRect(i)->enabled) << i;
}

TEST_F(OptionsPageTest, OneChoiceAtATimeAndNothingWhileTheDialogueIsOpen)
{
    frontEnd();
    Menus->PushPage(options());
    frames(21);
    // A second release before the frame acts starts nothing.
    Touch->tap(240, 70);
    Touch->tap(280, 160);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});
    EXPECT_EQ(options()->GetCommandItem(), &options()->m_items[0]);
    frames(21);
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_SOUND));

    // Back to the options; the dialogue opened over them freezes the entries.
    tapAndFrame(448, 297);
    Menus->m_confirm.m_step = 10;
    const int offset = options()->m_items[0].m_offsetX;
    frames(5);
    EXPECT_EQ(options()->m_items[0].m_offsetX, offset);
    Menus->m_confirm.m_step = -1;
    frame();
    EXPECT_EQ(options()->m_items[0].m_offsetX, offset + 50);
}

} // namespace
