#include "GameShell.h"

#include <cstdio>
#include <cstring>

#include <SDL/SDL.h>

#include "Accelerometer.h"
#include "CMainGame.h"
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
} // namespace

int RunGameShell(const char* installFolder, const FrameHook& frameHook)
{
    alc_init();
    g_device = irr::createDevice(irr::video::EDT_OGLES1, irr::core::dimension2d<irr::s32>(320, 480), 32, false,
                                 false, false, nullptr);
    if (!g_device)
    {
        // No window system and no EGL display to draw on: nothing can run.
        const char* reason = SDL_GetError();
        std::fprintf(stderr, "Velmora cannot start: no OpenGL ES window could be opened (%s)\n",
                     reason && *reason ? reason : "no driver");
        alc_deinit();
        return 1;
    }
    g_joystick = SDL_JoystickOpen(0);
    PDL_NotifyMusicPlaying(1);
    PDL_SetOrientation(3);
    PDL_ScreenTimeoutEnable(0);
    // Without the install folder no data file is found; the game still runs.
    if (!g_device->getFileSystem()->changeWorkingDirectoryTo(installFolder))
        std::printf("Velmora: cannot change to the install folder %s\n", installFolder);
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
