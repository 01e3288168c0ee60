#ifndef VELMORA_TESTS_SUPPORT_SHELL_RUN_GUARD_H
#define VELMORA_TESTS_SUPPORT_SHELL_RUN_GUARD_H

// Header only: it needs the game's shell, which only the game's test
// programs link.
//
// The run function ends as the program does, releasing nothing: the device
// (its window and GL context), the game singleton with its objects, states,
// sprite banks and their textures all stay. A later run in the same process
// would go on with that game, whose textures belong to the first run's GL
// context. The guard releases what a run left when it goes (the game's full
// release, which also drops the device) and puts the game singleton back as
// it was at program start, with the game-wide flags, so the next run starts
// from boot.
//
//   velmora::testing::ShellRunGuard shell; // after the install folder, so it goes first
//   RunGameShell(dir.path().c_str(), hook);

#include <new>

#include "CMainGame.h"
#include "GameFlags.h"
#include "ResizingWindow.h"

namespace velmora
{
namespace testing
{

//! Releases what the run function left and makes the game singleton anew.
inline void releaseShellRun()
{
    CMainGame* game = getGame();
    if (game->m_pDevice)
        game->FinalClean(); // drops the device g_device names
    g_device = nullptr;
    game->~CMainGame();
    new (game) CMainGame();
    resetGameFlags();
}

class ShellRunGuard
{
public:
    ShellRunGuard() = default;
    ~ShellRunGuard() { releaseShellRun(); }
    ShellRunGuard(const ShellRunGuard&) = delete;
    ShellRunGuard& operator=(const ShellRunGuard&) = delete;
};

} // namespace testing
} // namespace velmora

#endif
