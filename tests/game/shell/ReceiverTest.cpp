// The program's event receiver: touches into the queue by the finger-down
// marks, focus changes into suspend and resume, and the orientation hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CMainGame.h"
#include "CTouchScreen.h"
#include "PDL.h"
#include "ResizingWindow.h"

using namespace irr;

namespace
{
// The event is zeroed first, so a field that is not set here reaches the receiver as 0 and not as
// stack garbage. The finger index sits on the event itself, outside MouseInput.
SEvent mouse(EMOUSE_INPUT_EVENT action, int finger, int x, int y)
{
    SEvent e{};
    e.EventType = EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = action;
    e.MouseInput.X = x;
    e.MouseInput.Y = y;
    e.FingerIndex = finger;
    return e;
}

SEvent focus(bool active)
{
    SEvent e{};
    e.EventType = EET_WINDOW_ACTIVE_EVENT;
    e.WindowActiveEvent.Active = active ? 1 : 0;
    return e;
}

//! The queue as "kind x,y,touch" entries.
std::vector<std::string> queued()
{
    // Indexed by the item's kind, so the order of these words has to match the numeric values of
    // the kinds: kind 1 prints as "up". A new kind needs a word here, or the lookup reads past the
    // array.
    static const char* const kinds[] = {"down", "up", "move", "cancel"};
    std::vector<std::string> out;
    for (int i = 0; i < CTouchScreen::s_mouseCount; ++i)
    {
        const MouseItem& m = CTouchScreen::s_mouseItems[i];
        out.push_back(std::string(kinds[m.kind]) + " " + std::to_string(m.x) + "," + std::to_string(m.y) + "," +
                      std::to_string(m.touch));
    }
    return out;
}

class ReceiverTest : public ::testing::Test
{
protected:
    // The queue is static and outlives each test, so it is emptied on both sides: before, against
    // leftovers of other suites, and after, for those that follow.
    ReceiverTest() { CTouchScreen::ClearEvents(); }
    ~ReceiverTest() override
    {
        CTouchScreen::ClearEvents();
        std::memset(touchDown, 0, sizeof(touchDown)); // no finger left down
    }

    //! Delivers the event and checks that it is not absorbed.
    void send(const SEvent& e)
    {
        EXPECT_FALSE(ResizingWindow::inst()->OnEvent(e));
    }
};

TEST_F(ReceiverTest, OneReceiver)
{
    EXPECT_EQ(ResizingWindow::inst(), ResizingWindow::inst());
    EXPECT_FALSE(ResizingWindow::inst()->m_bPaused);
}

TEST_F(ReceiverTest, TouchesFollowTheFingerDownMarks)
{
    // Finger 2 has no mark at this point. A move needs one and vanishes, while an up passes
    // without it, which is why the expected queue starts with "up 7,8,2".
    send(mouse(EMIE_MOUSE_MOVED, 2, 5, 6)); // no down seen: dropped
    send(mouse(EMIE_LMOUSE_LEFT_UP, 2, 7, 8)); // its up still queued
    EXPECT_EQ(touchDown[2], 0);
    send(mouse(EMIE_LMOUSE_PRESSED_DOWN, 3, 100, 200));
    EXPECT_EQ(touchDown[3], 1);
    send(mouse(EMIE_MOUSE_MOVED, 3, 110, 210));
    send(mouse(EMIE_RMOUSE_PRESSED_DOWN, 3, 1, 1)); // other actions: ignored
    send(mouse(EMIE_MOUSE_WHEEL, 3, 1, 1));
    send(mouse(EMIE_LMOUSE_LEFT_UP, 3, 120, 220));
    EXPECT_EQ(touchDown[3], 0);
    send(mouse(EMIE_MOUSE_MOVED, 3, 130, 230)); // after the up: dropped
    // Finger 29 is the highest index with a mark; the next test takes 30 as the first one outside.
    // Its down is not followed by an up, so the fixture's destructor clears the mark.
    send(mouse(EMIE_LMOUSE_PRESSED_DOWN, 29, 9, 9)); // the last finger there is
    EXPECT_EQ(touchDown[29], 1);
    EXPECT_EQ(queued(), (std::vector<std::string>{"up 7,8,2", "down 100,200,3", "move 110,210,3", "up 120,220,3",
                                                  "down 9,9,29"}));
}

TEST_F(ReceiverTest, FingersOutsideTheMarksAreIgnored)
{
    // One past the last mark, a negative index and a far one.
    for (int finger : {30, -1, 1000})
    {
        SCOPED_TRACE(finger);
        send(mouse(EMIE_LMOUSE_PRESSED_DOWN, finger, 1, 2));
        send(mouse(EMIE_MOUSE_MOVED, finger, 3, 4));
        // The up matters most here: for a finger in range it is queued even without a mark, so an
        // empty queue shows that the range is checked before the kind of action.
        send(mouse(EMIE_LMOUSE_LEFT_UP, finger, 5, 6));
    }
    EXPECT_TRUE(queued().empty());
    for (int i = 0; i < TOUCH_FINGERS; ++i)
        EXPECT_EQ(touchDown[i], 0) << i;
}

TEST_F(ReceiverTest, FocusLossSuspendsAndActivationResumes)
{
    CMainGame* game = getGame();
    // The record is shared, so it is reset for the counts below to start from 0.
    velmora::platform::pdlResetRecord();
    // Two fingers that are not neighbours are held, so clearing just the first mark, or stopping
    // at a gap, would show.
    send(mouse(EMIE_LMOUSE_PRESSED_DOWN, 0, 10, 10));
    send(mouse(EMIE_LMOUSE_PRESSED_DOWN, 4, 20, 20));

    send(focus(false));
    EXPECT_TRUE(ResizingWindow::inst()->m_bPaused);
    EXPECT_TRUE(game->m_bSuspended);
    EXPECT_EQ(touchDown[0], 0);
    EXPECT_EQ(touchDown[4], 0);
    EXPECT_EQ(velmora::platform::pdlRecord().notifyMusicPlaying.count, 0);

    // The fingers' moves no longer count; their ups still do.
    CTouchScreen::ClearEvents();
    send(mouse(EMIE_MOUSE_MOVED, 0, 11, 11));
    send(mouse(EMIE_LMOUSE_LEFT_UP, 4, 21, 21));
    EXPECT_EQ(queued(), (std::vector<std::string>{"up 21,21,4"}));

    send(focus(true));
    EXPECT_FALSE(ResizingWindow::inst()->m_bPaused);
    EXPECT_FALSE(game->m_bSuspended);
    EXPECT_EQ(velmora::platform::pdlRecord().notifyMusicPlaying.count, 1);
    EXPECT_EQ(velmora::platform::pdlRecord().notifyMusicPlaying.last, 1);
    send(mouse(EMIE_MOUSE_MOVED, 0, 12, 12)); // down cleared while away
    // The queue was not cleared after the resume, so the same single entry means that the late
    // move added nothing.
    EXPECT_EQ(queued(), (std::vector<std::string>{"up 21,21,4"}));
}

TEST_F(ReceiverTest, OtherEventsAreIgnored)
{
    SEvent log{};
    log.EventType = EET_LOG_TEXT_EVENT;
    SEvent key{};
    key.EventType = EET_KEY_INPUT_EVENT;
    SEvent gui{};
    gui.EventType = EET_GUI_EVENT;
    for (const SEvent& e : {log, key, gui})
        send(e);
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(ResizingWindow::inst()->m_bPaused);
}

TEST(PhoneHooks, AnswerTheGamesOrientationAndNoRotation)
{
    // Starts at a value no expectation below uses, so the 3 has to come from the call.
    int out = -1;
    EXPECT_EQ(UpdatePhoneOrientation(7, &out), 0);
    EXPECT_EQ(out, 3);
    // The answer follows the game's field at the time of the call: 3 before this line, 1 after it.
    // The first argument goes from 7 to 0 without showing in either result.
    getGame()->m_nOrientation = 1;
    EXPECT_EQ(UpdatePhoneOrientation(0, &out), 0);
    EXPECT_EQ(out, 1);
    // The game object is shared by the tests, so the orientation goes back to the 3 it was found
    // with.
    getGame()->m_nOrientation = 3;
    EXPECT_EQ(GetPhoneRotLeftRight(), 0);
    EXPECT_EQ(GetPhoneRotSpeedLeftRight(), 0);
    EXPECT_EQ(GetPhoneRotFwdBack(), 0);
    EXPECT_EQ(GetPhoneRotSpeedFwdBack(), 0);
}
} // namespace
