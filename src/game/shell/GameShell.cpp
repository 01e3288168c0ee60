#include "GameShell.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL/SDL.h>

#include "Accelerometer.h"
#include "CMainGame.h"
#include "DesktopPhone.h"
#include "HUD.h"
#include "IFileSystem.h"
#include "ITimer.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "PDL.h"
#include "ResizingWindow.h"
#include "SDLSoundBackend.h"

namespace
{
//! A frame starts only when more than this many milliseconds have passed.
const irr::u32 FRAME_WAIT_MS = 29;

//! The SDL video drivers an OpenGL ES context can be made on: X11 (on its
//! window) and dummy (off-screen, without a display).
bool carriesOpenGLES(const char* driver)
{
    return strcasecmp(driver, "x11") == 0 || strcasecmp(driver, "dummy") == 0;
}

const char* const k_noWindow = "Velmora cannot start: no OpenGL ES window could be opened";

//! Whether a level is being played: its own screen, neither its result
//! screen, its game-over box nor the pause menu over it. Only then do the
//! platform's keys hold the HUD's controls.
bool playingALevel(CMainGame* game)
{
    return game->m_nGameState == GAME_STATE_IN_LEVEL && game->m_pHUD && !game->m_pHUD->m_showResult &&
           !game->m_pHUD->m_isFrozen && !game->IsIngamePause();
}
} // namespace

int RunGameShell(const char* installFolder, const FrameHook& frameHook)
{
    // SDL 1.2 falls back from a display it cannot open to its text-mode
    // drivers (libcaca, aalib), which write into the terminal and carry no
    // OpenGL ES: unless a driver is asked for, X11 is the only one tried, and
    // one that cannot carry the game is refused before SDL starts it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked)
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        asked = "x11";
    }
    const std::string driver = asked;
    if (!carriesOpenGLES(driver.c_str()))
    {
        std::fprintf(stderr, "%s (SDL video driver %s cannot carry one; x11 can, or dummy without a display)\n",
                     k_noWindow, driver.c_str());
        return 1;
    }
    alc_init();
    g_device = irr::createDevice(irr::video::EDT_OGLES1, irr::core::dimension2d<irr::s32>(320, 480), 32, false,
                                 false, false, nullptr);
    if (!g_device)
    {
        // No window system and no EGL display to draw on: nothing can run.
        const char* reason = SDL_GetError();
        std::string where = driver;
        if (strcasecmp(driver.c_str(), "x11") == 0)
        {
            const char* display = std::getenv("DISPLAY");
            where += display && *display ? std::string(" on display ") + display : " with no DISPLAY set";
        }
        std::fprintf(stderr, "%s (SDL video driver %s: %s)\n", k_noWindow, where.c_str(),
                     reason && *reason ? reason : "no window");
        alc_deinit();
        return 1;
    }
    g_joystick = SDL_JoystickOpen(0);
    PDL_NotifyMusicPlaying(1);
    PDL_SetOrientation(3);
    PDL_ScreenTimeoutEnable(0);
    // Every data file and the save are opened by bare name: without the
    // install folder the game would write its save wherever it was started.
    errno = 0;
    if (!g_device->getFileSystem()->changeWorkingDirectoryTo(installFolder))
    {
        std::fprintf(stderr, "Velmora cannot start: cannot enter the install folder %s (%s)\n", installFolder,
                     std::strerror(errno ? errno : ENAMETOOLONG));
        g_device->drop();
        g_device = nullptr;
        alc_deinit();
        return 1;
    }
    g_device->setEventReceiver(ResizingWindow::inst());
    g_device->getVideoDriver()->setOrthoOrientation(irr::video::EOO_270);

    CMainGame* game = CSingleton<CMainGame>::GetInstance();
    game->m_pDevice = g_device;
    game->m_pDriver = g_device->getVideoDriver();
    game->SetOrientation(3);

    std::memset(touchDown, 0, sizeof(touchDown));
    irr::ITimer* timer = g_device->getTimer();
    irr::u32 t0 = timer->getRealTime();
    for (;;)
    {
        const irr::u32 t = timer->getRealTime();
        if (t - t0 <= FRAME_WAIT_MS)
        {
            g_device->yield();
            continue;
        }
        velmora::platform::keyFingers().setEnabled(playingALevel(game));
        if (!g_device->run())
        {
            alc_deinit();
            return 0;
        }
        timer->tick();
        if (frameHook)
            frameHook();
        if (!ResizingWindow::inst()->m_bPaused)
            game->Loop();
        t0 = t;
    }
}
