#ifndef VELMORA_TESTS_SUPPORT_SDL_SUBSYSTEM_GUARD_H
#define VELMORA_TESTS_SUPPORT_SDL_SUBSYSTEM_GUARD_H

// Stops SDL subsystems that were not running when the guard was made and
// run when it goes. SDL 1.2 starts its audio itself on an open; when that
// finds no driver (SDL_AUDIODRIVER naming none) it still counts audio as
// started, without a driver, and every later open in the process fails.
//
//   SDLSubsystemGuard audio(SDL_INIT_AUDIO);

#include <SDL/SDL.h>

namespace velmora
{
namespace testing
{

class SDLSubsystemGuard
{
public:
    explicit SDLSubsystemGuard(Uint32 flags) : Flags(flags), WasUp(SDL_WasInit(flags)) {}
    ~SDLSubsystemGuard()
    {
        const Uint32 started = SDL_WasInit(Flags) & ~WasUp;
        if (started)
            SDL_QuitSubSystem(started);
    }
    SDLSubsystemGuard(const SDLSubsystemGuard&) = delete;
    SDLSubsystemGuard& operator=(const SDLSubsystemGuard&) = delete;

private:
    Uint32 Flags;
    Uint32 WasUp;
};

} // namespace testing
} // namespace velmora

#endif
