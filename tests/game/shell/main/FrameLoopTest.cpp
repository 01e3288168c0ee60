// The program's run function: start-up, pacing through the engine timer's
// real-time source, touches between frames, pause and quit, and the mends
// for a missing window and a missing install folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <unistd.h>

#include "CMainGame.h"
#include "CTouchScreen.h"
#include "Environment.h"
#include "Folders.h"
#include "GameShell.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "PDL.h"
#include "ResizingWindow.h"
#include "SaveFile.h"
#include "ShellRunGuard.h"
#include "os.h"

using namespace irr;

namespace
{
// A clock that moves on by 1 ms at every reading; events are pushed when it
// passes the times set below.
u32 s_clock = 1000;
struct TimedEvent
{
    u32 at;
    SDL_Event event;
};
std::vector<TimedEvent> s_timed;

u32 steppingClock()
{
    const u32 now = s_clock++;
    for (TimedEvent& t : s_timed)
        if (t.at == now)
            SDL_PushEvent(&t.event);
    return now;
}

//! The clock's last reading.
u32 lastReading()
{
    return s_clock - 1;
}

void pushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

SDL_Event buttonDown(int which, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = static_cast<Uint8>(which);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

class FrameLoopTest : public ::testing::Test
{
protected:
    FrameLoopTest() { os::Timer::setRealTimeSource(steppingClock); }
    ~FrameLoopTest() override { os::Timer::setRealTimeSource(nullptr); }

    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Dir;
};

TEST_F(FrameLoopTest, StartsUpThenPacesFramesAndEndsOnQuit)
{
    velmora::platform::pdlResetRecord();
    std::vector<u32> frames;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(Dir.path().c_str(), [&] {
        frames.push_back(lastReading());
        if (frames.size() == 12)
            pushQuit();
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(frames.size(), 12u);
    // A frame as soon as 30 ms have passed, never sooner.
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i] - frames[i - 1], 30u) << i;

    // What start-up left behind.
    ASSERT_NE(g_device, nullptr);
    CMainGame* game = getGame();
    EXPECT_EQ(game->m_pDevice, g_device);
    EXPECT_EQ(game->m_pDriver, g_device->getVideoDriver());
    EXPECT_EQ(game->m_nOrientation, 3);
    EXPECT_EQ(game->m_nScreenWidth, 480);
    EXPECT_EQ(game->m_nScreenHeight, 320);
    EXPECT_EQ(g_device->getVideoDriver()->getOrthoOrientation(), video::EOO_270);
    EXPECT_EQ(g_device->getVideoDriver()->getScreenSize(), core::dimension2d<s32>(320, 480));
    EXPECT_EQ(g_device->getEventReceiver(), ResizingWindow::inst());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    EXPECT_EQ(std::string(cwd), Dir.path());
    const velmora::platform::PDLRecord& pdl = velmora::platform::pdlRecord();
    EXPECT_EQ(pdl.notifyMusicPlaying.last, 1);
    EXPECT_EQ(pdl.setOrientation.count, 1);
    EXPECT_EQ(pdl.setOrientation.last, 3);
    EXPECT_EQ(pdl.screenTimeoutEnable.count, 1);
    EXPECT_EQ(pdl.screenTimeoutEnable.last, 0);
}

TEST_F(FrameLoopTest, TwoDownsBetweenFramesAreBothQueued)
{
    std::vector<std::vector<MouseItem>> seen;
    int frame = 0;
    u32 third = 0;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(Dir.path().c_str(), [&] {
        ++frame;
        if (frame == 3)
        {
            third = lastReading();
            // 5 and 15 ms into the wait for the next frame. The window is
            // portrait: the device turns (x, y) into the landscape (y, 320 - x).
            s_timed = {{third + 5, buttonDown(0, 100, 50)}, {third + 15, buttonDown(1, 200, 60)}};
        }
        if (frame == 4)
        {
            EXPECT_EQ(lastReading() - third, 30u);
            seen.emplace_back(CTouchScreen::s_mouseItems, CTouchScreen::s_mouseItems + CTouchScreen::s_mouseCount);
            pushQuit();
        }
    });
    s_timed.clear();
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].size(), 2u);
    EXPECT_EQ(seen[0][0].kind, TOUCH_DOWN);
    EXPECT_EQ(seen[0][0].touch, 0);
    EXPECT_EQ(seen[0][0].x, 50);
    EXPECT_EQ(seen[0][0].y, 220);
    EXPECT_EQ(seen[0][1].kind, TOUCH_DOWN);
    EXPECT_EQ(seen[0][1].touch, 1);
    EXPECT_EQ(seen[0][1].x, 60);
    EXPECT_EQ(seen[0][1].y, 120);
}

TEST_F(FrameLoopTest, QuitEndsTheLoopWhilePaused)
{
    int frame = 0;
    bool pausedAtQuit = false;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(Dir.path().c_str(), [&] {
        ++frame;
        if (frame == 2)
        {
            SDL_Event away{};
            away.type = SDL_ACTIVEEVENT;
            away.active.gain = 0;
            away.active.state = SDL_APPINPUTFOCUS;
            SDL_PushEvent(&away);
        }
        if (frame == 4)
        {
            pausedAtQuit = ResizingWindow::inst()->m_bPaused;
            pushQuit();
        }
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(frame, 4);
    EXPECT_TRUE(pausedAtQuit);
    EXPECT_TRUE(getGame()->m_bSuspended);
}

// An install folder that cannot be entered ends the start with the folder
// and the reason: the game would otherwise write its save wherever it was
// started from.
TEST_F(FrameLoopTest, InstallFolderThatCannotBeEnteredEndsTheStart)
{
    struct Case
    {
        std::string folder;
        const char* reason;
    };
    ASSERT_TRUE(formats::saveBytes(Dir.file("a-file"), {1}));
    const Case cases[] = {{Dir.file("no-such-folder"), "No such file or directory"},
                          {Dir.file("a-file"), "Not a directory"}};
    velmora::testing::TempFolder started;
    ASSERT_EQ(chdir(started.path().c_str()), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder);
        bool hooked = false;
        velmora::testing::ShellRunGuard shell;
        ::testing::internal::CaptureStderr();
        const int rc = RunGameShell(c.folder.c_str(), [&] {
            hooked = true;
            pushQuit();
        });
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1);
        EXPECT_FALSE(hooked);
        EXPECT_EQ(err, "Velmora cannot start: cannot enter the install folder " + c.folder + " (" + c.reason + ")\n");
        EXPECT_EQ(g_device, nullptr);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        EXPECT_EQ(std::string(cwd), started.path());
    }
    // Nothing was written where the game was started.
    EXPECT_NE(access(started.file("velmora.sav").c_str(), F_OK), 0);
}

// SDL video drivers that cannot carry OpenGL ES (its text-mode fallbacks
// among them) are refused before SDL starts them, and without a driver asked
// for an unreachable display is not left for one of them: the line names
// the driver and the start ends.
TEST(FrameLoopStart, DriversWithoutOpenGLESAreRefused)
{
    struct Case
    {
        const char* driver; //!< null: none asked for
        const char* display;
        const char* reason;
    };
    const Case cases[] = {
        {"caca", nullptr, "(SDL video driver caca cannot carry one; x11 can, or dummy without a display)\n"},
        {"aalib", nullptr, "(SDL video driver aalib cannot carry one; x11 can, or dummy without a display)\n"},
        {"fbcon", nullptr, "(SDL video driver fbcon cannot carry one; x11 can, or dummy without a display)\n"},
        {nullptr, ":97", "(SDL video driver x11 on display :97: "},
        {"", ":97", "(SDL video driver x11 on display :97: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.driver ? c.driver : "none");
        velmora::testing::EnvironmentGuard env;
        if (c.driver)
            env.set("SDL_VIDEODRIVER", c.driver);
        else
            env.unset("SDL_VIDEODRIVER");
        if (c.display)
            env.set("DISPLAY", c.display);
        int frames = 0;
        ::testing::internal::CaptureStdout();
        velmora::testing::ShellRunGuard shell;
        ::testing::internal::CaptureStderr();
        const int rc = RunGameShell("/", [&] {
            if (++frames == 3)
                pushQuit();
        });
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(g_device, nullptr);
        EXPECT_EQ(out, "") << "nothing written to the terminal";
        EXPECT_NE(err.find(std::string("Velmora cannot start: no OpenGL ES window could be opened ") + c.reason),
                  std::string::npos)
            << err;
    }
}

TEST(FrameLoopStart, NoWindowPrintsTheReasonAndReturnsOne)
{
    // An SDL video driver that does not exist: no window, so no device.
    velmora::testing::EnvironmentGuard env;
    env.set("SDL_VIDEODRIVER", "no-such-driver");
    bool hooked = false;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell("/", [&] { hooked = true; });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(hooked);
    EXPECT_EQ(g_device, nullptr);
    EXPECT_NE(err.find("Velmora cannot start: no OpenGL ES window could be opened"), std::string::npos) << err;
}
} // namespace
