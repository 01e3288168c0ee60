#ifndef VELMORA_TESTS_SUPPORT_GAME_RELEASE_H
#define VELMORA_TESTS_SUPPORT_GAME_RELEASE_H

// Header only: it needs the game's shell, which only the game's test
// programs link.
//
// The game singleton lives for the process and keeps whatever a test (or a
// run of the whole game) made in it: its objects, states, sprite banks with
// their textures, the device, and where the state machine stands, and the
// pads it was handed hold their keys; the program's event receiver may be
// left paused, with fingers down and touches queued. The guard gives all
// that back as at program start when it goes: the pads let go, the game's
// full release (without its save, as the program never saves at its end; it
// drops the device the game holds), the singleton made anew, the receiver
// running with no finger down, the touch queue empty, and the data files'
// reports (each said once a process) ready to be said again.
//
//   velmora::testing::GameReleaseGuard release; // after the install folder, so it goes first

#include <cstring>
#include <new>

#include "CMainGame.h"
#include "CTouchScreen.h"
#include "DataFiles.h"
#include "GamePad.h"
#include "MenuManager.h"
#include "ResizingWindow.h"

namespace velmora
{
namespace testing
{

//! Releases what the game holds and makes the singleton anew.
inline void releaseGame()
{
    CMainGame* game = getGame();
    if (game->m_pGamePads)
    {
        game->m_pGamePads->GetGamePad(0)->Reset();
        game->m_pGamePads->ResetKeys();
    }
    const bool runDevice = game->m_pDevice && game->m_pDevice == g_device;
    game->m_bStartupFinished = false; // no save
    game->FinalClean();
    if (runDevice)
        g_device = nullptr;
    game->~CMainGame();
    new (game) CMainGame();
    ResizingWindow::inst()->m_bPaused = false;
    std::memset(touchDown, 0, sizeof(touchDown));
    CTouchScreen::ClearEvents();
    ResetDataFileReports();
}

class GameReleaseGuard
{
public:
    GameReleaseGuard() = default;
    ~GameReleaseGuard() { releaseGame(); }
    GameReleaseGuard(const GameReleaseGuard&) = delete;
    GameReleaseGuard& operator=(const GameReleaseGuard&) = delete;
};

} // namespace testing
} // namespace velmora

#endif
