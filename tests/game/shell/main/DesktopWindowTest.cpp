// The game as a desktop shows it: in a virtual X server (Xvfb) the window is
// 480 x 320 and shows the game's own 320 x 480 picture turned upright, and a
// click at a window point lands on what is drawn there. Skipped only when
// Xvfb cannot start.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <dlfcn.h>

#include "CMainGame.h"
#include "Environment.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GLESContext.h"
#include "GameShell.h"
#include "HeadlessGL.h"
#include "MenuManager.h"
#include "SampleData.h"
#include "ShellRunGuard.h"
#include "TouchDriver.h"
#include "VirtualDisplay.h"
#include "zqMenu.h"

namespace sd = velmora::sampledata;

namespace
{
struct WindowPicture
{
    int width = 0, height = 0;
    velmora::testing::RGBAPixels pixels;
};

//! What SDL's window shows now, read from the X server.
WindowPicture readWindow()
{
    WindowPicture picture;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1)
        return picture;
    Display* display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes))
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.pixels.width = attributes.width;
    picture.pixels.height = attributes.height;
    picture.pixels.bytes.resize(static_cast<size_t>(attributes.width) * attributes.height * 4);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            unsigned char* out = &picture.pixels.bytes[(static_cast<size_t>(y) * attributes.width + x) * 4];
            out[0] = static_cast<unsigned char>((p & image->red_mask) >> 16);
            out[1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
            out[2] = static_cast<unsigned char>(p & image->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(image);
    return picture;
}
} // namespace

// The X library keeps a few strings of its own for the life of the process
// (its display and locale names), and the software GL driver a few records;
// the leak checker of the sanitizer build is told so, as they are not ours
// to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:swrast_dri.so\n";
}

TEST(DesktopWindow, ShowsTheTitleUprightAndAClickLandsWhereItsItemIsDrawn)
{
    // The GL driver that the window's context loads is let go when SDL's
    // video stops at the end of the run; kept loaded, what it still holds at
    // exit is reported under its name, which the leak checker is told of.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    velmora::testing::VirtualDisplay x;
    if (x.name().empty())
        GTEST_SKIP() << "Xvfb cannot start here";
    // A busy machine's new X server may refuse the first clients a while.
    Display* probe = nullptr;
    for (int tries = 0; !probe && tries < 50; ++tries)
        if (!(probe = XOpenDisplay(x.name().c_str())))
            usleep(200000);
    if (!probe)
        GTEST_SKIP() << "Xvfb started but takes no client";
    XCloseDisplay(probe);
    velmora::testing::EnvironmentGuard env;
    env.set("DISPLAY", x.name());
    env.set("SDL_VIDEODRIVER", "x11");
    env.unset("EGL_PLATFORM");

    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();

    velmora::testing::FirstRunChoice choice;
    bool turned = false, compared = false, clicked = false, quitSent = false;
    int splashFrames = 0, frame = 0, topAfterClick = -1;
    int mismatches = -1, colours = 0;
    int windowWidth = 0, windowHeight = 0;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        choice.frame();
        CMainGame* game = getGame();
        const velmora::platform::GLESContext* context = velmora::platform::GLESContext::current();
        turned = context && context->isTurned();
        // Before the game's frame: the window shows the last frame, which
        // the game's own buffer still holds.
        if (game->m_nGameState == GAME_STATE_SPLASH && ++splashFrames == 40)
        {
            const velmora::testing::RGBAPixels own = velmora::testing::readPixelsRGBA();
            const WindowPicture shown = readWindow();
            windowWidth = shown.width;
            windowHeight = shown.height;
            if (own.width == 320 && own.height == 480 && shown.width == 480 && shown.height == 320)
            {
                compared = true;
                mismatches = 0;
                std::array<unsigned char, 4> last{};
                for (int y = 0; y < 320; ++y)
                    for (int wx = 0; wx < 480; ++wx)
                    {
                        // The landscape point (wx, y) is the screen's (319 - y, wx).
                        const auto a = shown.pixels.at(wx, y);
                        const auto b = own.at(319 - y, wx);
                        if (!velmora::testing::nearColour(a, b[0], b[1], b[2], 2))
                            ++mismatches;
                        if (a != last)
                            ++colours;
                        last = a;
                    }
            }
            game->SetNextGameState(GAME_STATE_MAIN_MENU, false);
        }
        MenuManager* menus = game->m_pMenuManager;
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        if (!clicked && game->m_nGameState == GAME_STATE_MAIN_MENU && top && top->m_isReady &&
            top->m_id == MENU_PAGE_MAIN_MENU)
        {
            // The play button, at the window point where the title page
            // draws it (the middle of the screen's top).
            clicked = true;
            for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            {
                SDL_Event e = velmora::testing::mouseButtonEvent(type, irr::core::position2d<int>(240, 70), 0);
                SDL_PushEvent(&e);
            }
        }
        if (clicked && top && top->m_isReady && top->m_id != MENU_PAGE_MAIN_MENU)
            topAfterClick = top->m_id;
        if (!quitSent && (topAfterClick != -1 || ++frame > 2500))
        {
            quitSent = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    // SDL's connection to the display closes before the display goes.
    SDL_Quit();
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(turned);
    EXPECT_EQ(windowWidth, 480);
    EXPECT_EQ(windowHeight, 320);
    ASSERT_TRUE(compared);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(colours, 100) << "the title, not an empty picture";
    EXPECT_TRUE(clicked);
    EXPECT_EQ(topAfterClick, MENU_PAGE_PLAY);
}
