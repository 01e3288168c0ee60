#ifndef VELMORA_TESTS_SUPPORT_SHELL_RUN_GUARD_H
#define VELMORA_TESTS_SUPPORT_SHELL_RUN_GUARD_H

// Header only: it needs the game's shell, actors and level, which only the
// test programs of the whole game link.
//
// The run function ends as the program does, releasing nothing: the device
// (its window and GL context) and the game singleton with its objects,
// states, sprite banks and their textures all stay. A later run in the same
// process would go on with that game, drawing with texture names of the
// first run's GL context in its own, where they name nothing: every texture
// white. The device also starts SDL and leaves it running for the process,
// on the video driver of that first start, whatever a later run asks for.
// The guard releases the game when it goes (see GameRelease.h), stops the
// SDL subsystems the run started and puts the game-wide flags a level
// changes and the shared random generator back as at program start, so the
// next run starts from boot.
//
//   velmora::testing::ShellRunGuard shell; // after the install folder, so it goes first
//   RunGameShell(dir.path().c_str(), hook);

#include "GameFlags.h"
#include "GameRelease.h"
#include "GameUtils.h"
#include "SDLSubsystemGuard.h"

namespace velmora
{
namespace testing
{

class ShellRunGuard
{
public:
    ShellRunGuard() = default;
    ~ShellRunGuard()
    {
        releaseGame(); // before SDL stops: the device's window and GL context go first
        resetGameFlags();
        setRand(0); // the shared random generator as at program start
    }
    ShellRunGuard(const ShellRunGuard&) = delete;
    ShellRunGuard& operator=(const ShellRunGuard&) = delete;

private:
    SDLSubsystemGuard SDL{SDL_INIT_EVERYTHING};
};

} // namespace testing
} // namespace velmora

#endif
