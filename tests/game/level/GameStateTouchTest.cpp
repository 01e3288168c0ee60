// Touches pushed as SDL mouse presses reach the in-level state's touch
// handlers through the device, the game's receiver, the touch queue and the
// state's own dispatch over its 35 rectangles, whatever the orientation.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CMainGame.h"
#include "Folders.h"
#include "GameDevice.h"
#include "IVideoDriver.h"
#include "SGS_Game.h"
#include "SpriteFixture.h"
#include "TouchDriver.h"

using velmora::testing::currentRect;
using velmora::testing::RectView;
using velmora::testing::TouchDriver;

namespace
{
//! The in-level state, noting each handler call before its own runs.
class RecordingGameState : public SGS_Game
{
public:
    RecordingGameState() : SGS_Game(nullptr) {}

    void OnMouseEnter(int x, int y, int id, bool hit) override
    {
        note("enter", x, y, id, hit);
        SGS_Game::OnMouseEnter(x, y, id, hit);
    }
    void OnMouseAction(int x, int y, int id, bool inside) override
    {
        note("action", x, y, id, inside);
        SGS_Game::OnMouseAction(x, y, id, inside);
    }
    void OnMouseLeave(int id, bool cancelled) override
    {
        note("leave", -1, -1, id, cancelled);
        SGS_Game::OnMouseLeave(id, cancelled);
    }
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override
    {
        note("drag", x, y, id, inside);
        SGS_Game::OnMouseDrag(x, y, dx, dy, id, inside);
    }

    std::vector<std::string> Calls;

private:
    void note(const char* what, int x, int y, int id, bool flag)
    {
        std::ostringstream s;
        s << what << " " << x << "," << y << " id " << id << (flag ? " true" : " false");
        Calls.push_back(s.str());
    }
};

class GameStateTouchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(velmora::testing::GameFiles().write(Dir));
        Device.reset(new velmora::testing::GameDevice(Dir.path()));
        ASSERT_TRUE(Device->ok());
        // The game's landscape screen on the portrait window.
        Device->driver()->setOrthoOrientation(irr::video::EOO_270);
        getGame()->PushState(&State);
    }
    void TearDown() override { getGame()->ClearStateStack(); }

    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Dir;
    std::unique_ptr<velmora::testing::GameDevice> Device;
    RecordingGameState State;
};

TEST_F(GameStateTouchTest, PressOnThePadAreaReachesRectangle21)
{
    TouchDriver touch(Device->device());
    // The window of 320 x 480 is turned: logical (76, 254) is window (66, 76).
    const irr::core::position2d<int> window = touch.windowPoint(76, 254);
    EXPECT_EQ(window.X, 66);
    EXPECT_EQ(window.Y, 76);
    touch.press(76, 254);
    touch.drag(90, 250);
    touch.release(300, 250);
    const std::vector<std::string> expected = {"enter 76,254 id 21 true", "drag 90,250 id 21 true",
                                               "leave -1,-1 id 21 false", "action 300,250 id 21 false"};
    EXPECT_EQ(State.Calls, expected);
}

TEST_F(GameStateTouchTest, EveryOrientationDeliversTheLogicalPoint)
{
    TouchDriver touch(Device->device());
    const irr::video::E_ORTHO_ORIENTATION orientations[] = {irr::video::EOO_0, irr::video::EOO_90,
                                                            irr::video::EOO_180, irr::video::EOO_270};
    for (irr::video::E_ORTHO_ORIENTATION o : orientations)
    {
        SCOPED_TRACE(o);
        Device->driver()->setOrthoOrientation(o);
        State.Calls.clear();
        touch.tap(76, 254, 3);
        const std::vector<std::string> expected = {"enter 76,254 id 21 true", "action 76,254 id 21 true"};
        EXPECT_EQ(State.Calls, expected);
    }
}

// Only the HUD's 16, 17, 20 and 21 take touches at first: a point in a
// switched-off rectangle reaches the handlers as a miss (-1), until the
// rectangle is switched on the way the pages do, through the current state.
TEST_F(GameStateTouchTest, SwitchedOffRectanglesTakeNoTouch)
{
    EXPECT_EQ(currentRect(21), (RectView{true, 3, 0, 282, 316}));
    EXPECT_EQ(currentRect(0), (RectView{false, 100, 80, 379, 124}));
    EXPECT_EQ(currentRect(20), (RectView{true, 215, 277, 264, 326}));
    EXPECT_EQ(currentRect(23), (RectView{false, 400, 0, 479, 79}));
    EXPECT_EQ(currentRect(34), (RectView{false, 253, 195, 370, 244}));
    EXPECT_EQ(currentRect(35), std::nullopt);
    std::vector<int> enabled;
    for (int i = 0; i < SGS_GAME_RECT_COUNT; ++i)
    {
        const RectEntry* r = State.RectAt(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, i);
        if (r->enabled)
            enabled.push_back(i);
    }
    EXPECT_EQ(enabled, std::vector<int>({16, 17, 20, 21}));

    TouchDriver touch(Device->device());
    touch.tap(420, 20);
    EXPECT_EQ(State.Calls, std::vector<std::string>({"enter 420,20 id -1 false", "action 420,20 id -1 false"}));

    getGame()->CurrentState()->RectAt(23)->enabled = true;
    EXPECT_EQ(currentRect(23), (RectView{true, 400, 0, 479, 79}));
    State.Calls.clear();
    touch.press(420, 20);
    EXPECT_EQ(State.Calls, std::vector<std::string>({"enter 420,20 id 23 true"}));
}
} // namespace
