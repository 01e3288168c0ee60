// The yes/no dialogue over the menus: its growth, what it draws at each
// step, its rectangles in the front end and in a level, its answers and
// their sounds, and its box on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "PaintRecorder.h"
#include "SGS_Game.h"
#include "TouchDriver.h"

using velmora::testing::currentRect;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;
using velmora::testing::RectView;
using velmora::testing::SoundRecorder;

namespace
{

//! The front end's 22 rectangles, all off and empty.
class FrontEndState : public zqGameState
{
public:
    // The loop index serves as the rectangle's id, so ids 0 to 21 exist, among them 19 and 20,
    // which the dialogue switches on and off outside a level.
    FrontEndState()
    {
        CreateRects(22);
        for (int i = 0; i < 22; ++i)
        {
            AddRectangle(i, 0, 0, 1, 1);
            // Turned off by hand after adding, so a rectangle found enabled later was enabled by
            // the code under test.
            RectAt(i)->enabled = false;
        }
    }
    void Update(unsigned int) override {}
};

class ConfirmDialogueTest : public velmora::testing::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function; without this return the
        // lines below could use a Game or Menus that was never set up.
        if (HasFatalFailure())
            return;
        Game->PushState(&Front);
        // The menus are live (no logo); the background's pictures are not in
        // the fixture, so the manager draws only the dialogue.
        Menus->m_boyState = 2;
    }
    ConfirmDialogue& dialogue() { return Menus->m_confirm; }
    FrontEndState Front;
};

// Each turn draws first and updates last, so step n is seen after exactly n updates. The turn at
// step 10 also updates, which already tests that growth stops there.
TEST_F(ConfirmDialogueTest, GrowsThirtyByTwentyPerUpdateAndShowsItsContentAtTen)
{
    EXPECT_FALSE(dialogue().IsShown());
    {
        PaintRecorder paints;
        Menus->Render();
        EXPECT_TRUE(paints.Records.empty());
    }
    dialogue().Show(velmora::testing::k_questionId);
    EXPECT_EQ(dialogue().m_step, 0);
    for (int step = 0; step <= 10; ++step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(dialogue().m_step, step);
        PaintRecorder paints;
        Menus->Render();
        std::vector<PaintRecord> corners;
        std::vector<PaintRecord> others;
        // Frames 4 to 7 of bank 61 are the corners. The rest keep their drawing order: edges at 0
        // to 3, ornaments at 4 to 7, content from 8.
        for (const PaintRecord& r : paints.Records)
            (r.sprite == 61 && r.index >= 4 && r.index <= 7 ? corners : others).push_back(r);
        ASSERT_EQ(corners.size(), 4u);
        // The box stays centred on (240, 160) and gains 15 pixels on each side and 10 above and
        // below per step. At step 10 it spans 90 to 390 by 60 to 260.
        const int x0 = 240 - 15 * step, y0 = 160 - 10 * step, x1 = 240 + 15 * step, y1 = 160 + 10 * step;
        EXPECT_EQ(corners[0].x, x0);
        EXPECT_EQ(corners[0].y, y0);
        EXPECT_EQ(corners[3].x, x1);
        EXPECT_EQ(corners[3].y, y1);
        // Edges stretched to the box; four ornaments 10 outside the corners.
        EXPECT_EQ(paints.Records[0].index, 2);
        // The scale is ten times the box's size in pixels: at step 4 the box is 120 wide and
        // scaleX is 1200.
        EXPECT_EQ(paints.Records[0].scaleX, 300 * step);
        EXPECT_EQ(paints.Records[2].scaleY, 200 * step);
        std::vector<int> ornaments;
        for (const PaintRecord& r : others)
            if (r.sprite == 61 && (r.index == 1 || r.index == 13 || r.index == 18 || r.index == 20))
                ornaments.push_back(r.index);
        EXPECT_EQ(ornaments, std::vector<int>({1, 13, 20, 18}));
        // Unsigned: with fewer than eight records this wraps to a huge number, which fails both
        // checks below.
        const size_t content = others.size() - 4 - 4; // past edges and ornaments
        if (step < 10)
        {
            EXPECT_EQ(content, 0u);
        }
        else
        {
            // Must be fatal, since others[8] to others[12] are read next.
            ASSERT_EQ(content, 5u); // message, and each button's look and caption
            const PaintRecord& message = others[8];
            EXPECT_EQ(message.kind, PAINT_CALL_PAGE);
            EXPECT_EQ(message.font, 3);
            EXPECT_EQ(message.textId, velmora::testing::k_questionId);
            EXPECT_EQ(message.x, 240);
            EXPECT_EQ(message.y, 120);
            EXPECT_EQ(message.width, 280);
            EXPECT_EQ(message.anchor, 3);
            EXPECT_EQ(others[9].sprite, 1);
            EXPECT_EQ(others[9].index, 27);
            EXPECT_EQ(others[9].x, 170);
            EXPECT_EQ(others[10].text, L"Yes");
            EXPECT_EQ(others[10].font, 2);
            // The second button's look is 143 right of the first, the same distance as between
            // their rectangles (253 - 110).
            EXPECT_EQ(others[11].x, 313);
            EXPECT_EQ(others[12].text, L"No");
        }
        Menus->Update(16);
    }
    EXPECT_EQ(dialogue().m_step, 10);
    dialogue().Update(16);
    EXPECT_EQ(dialogue().m_step, 10);
}

TEST_F(ConfirmDialogueTest, AnswersOnlyWhenFullAndTheLastAnswerHolds)
{
    dialogue().Show(velmora::testing::k_questionId);
    // The rectangles are on from Show, before the box has grown; it is the step that holds answers
    // back.
    EXPECT_EQ(currentRect(19), (RectView{true, 110, 195, 227, 244}));
    EXPECT_EQ(currentRect(20), (RectView{true, 253, 195, 370, 244}));
    // Nine updates leave the box one step short of full, the last step at which a tap must do
    // nothing.
    for (int k = 0; k < 9; ++k)
        Menus->Update(16);
    Menus->OnMouseEnter(150, 210, 19, true);
    Menus->OnMouseAction(150, 210, 19, true);
    EXPECT_FALSE(dialogue().IsYes());
    EXPECT_FALSE(dialogue().m_buttons[0].m_isSelected);
    EXPECT_TRUE(SoundRecorder::played().empty());

    Menus->Update(16);
    Menus->OnMouseEnter(150, 210, 19, true);
    EXPECT_TRUE(dialogue().m_buttons[0].m_isSelected);
    Menus->OnMouseAction(150, 210, 19, true);
    EXPECT_TRUE(dialogue().IsYes());
    EXPECT_FALSE(dialogue().IsNo());
    // The action drops the button's selected look but keeps the answer.
    EXPECT_FALSE(dialogue().m_buttons[0].m_isSelected);
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>({46}));
    EXPECT_EQ(SoundRecorder::calls().back().loops, 1);
    EXPECT_EQ(SoundRecorder::calls().back().volume, 100);
    // An update does not use up the answer; it stays until the other answer, ResetButton or Close.
    Menus->Update(16);
    EXPECT_TRUE(dialogue().IsYes());

    // No enter comes before this action, so the action alone is enough to answer, and No replaces
    // Yes.
    Menus->OnMouseAction(300, 210, 20, true);
    EXPECT_FALSE(dialogue().IsYes());
    EXPECT_TRUE(dialogue().IsNo());
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>({46, 44}));

    dialogue().m_buttons[1].m_isSelected = true;
    dialogue().ResetButton();
    EXPECT_FALSE(dialogue().IsNo());
    EXPECT_FALSE(dialogue().m_buttons[1].m_isSelected);
    EXPECT_TRUE(dialogue().IsShown());

    // Answered again so that Close has an answer to clear.
    Menus->OnMouseAction(300, 210, 20, true);
    dialogue().Close();
    EXPECT_FALSE(dialogue().IsShown());
    EXPECT_FALSE(dialogue().IsNo());
    // Close only disables the rectangles; their coordinates stay.
    EXPECT_EQ(currentRect(19), (RectView{false, 110, 195, 227, 244}));
    EXPECT_EQ(currentRect(20), (RectView{false, 253, 195, 370, 244}));
}

TEST_F(ConfirmDialogueTest, InALevelItListensToRectanglesThirtyThreeAndThirtyFour)
{
    SGS_Game level(nullptr);
    Game->PushState(&level);
    // Copied by value before Show, so the later comparisons are against the untouched state.
    const RectView before19 = *currentRect(19);
    const RectView before20 = *currentRect(20);
    Menus->m_category = MENU_CATEGORY_IN_GAME;
    dialogue().Show(velmora::testing::k_questionId);
    EXPECT_EQ(currentRect(33), (RectView{true, 110, 195, 227, 244}));
    EXPECT_EQ(currentRect(34), (RectView{true, 253, 195, 370, 244}));
    EXPECT_EQ(*currentRect(19), before19);
    EXPECT_EQ(*currentRect(20), before20);
    for (int k = 0; k < 10; ++k)
        Menus->Update(16);
    // The points lie on the buttons and the box is full, so only the ids 19 and 20 can be why
    // these are ignored.
    Menus->OnMouseAction(150, 210, 19, true);
    Menus->OnMouseAction(300, 210, 20, true);
    EXPECT_FALSE(dialogue().IsYes());
    EXPECT_FALSE(dialogue().IsNo());
    Menus->OnMouseAction(300, 210, 34, true);
    EXPECT_TRUE(dialogue().IsNo());
    EXPECT_EQ(SoundRecorder::played(), std::vector<int>({44}));
    dialogue().Close();
    EXPECT_FALSE(currentRect(33)->enabled);
    EXPECT_FALSE(currentRect(34)->enabled);
    EXPECT_EQ(*currentRect(19), before19);
    // The state was pushed by address and is a local, so it has to leave the stack before the test
    // returns.
    Game->PopState();
}

TEST_F(ConfirmDialogueTest, FullBoxDarkensTheScreenWithBlackAtTwoHundredAndFour)
{
    dialogue().Show(velmora::testing::k_questionId);
    for (int k = 0; k < 10; ++k)
        Menus->Update(16);
    // Black at 204 leaves 51/255, one fifth, so 200, 60, 20 becomes exactly 40, 12, 4.
    const irr::video::SColor clear(255, 200, 60, 20);
    beginFrame(clear);
    Menus->Render();
    const velmora::testing::RGBAPixels px = endFrame();
    // 51/255 of the clear shows through.
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 240, 100), 40, 12, 4, 2));
    // x 80 is left of the full box's edge at 90, so the clear colour is unchanged; x 120 below is
    // inside it.
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 80, 160), 200, 60, 20, 1));
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 120, 100), 40, 12, 4, 2));
}

} // namespace
