#ifndef VELMORA_TESTS_GAME_FLAGS_H
#define VELMORA_TESTS_GAME_FLAGS_H

// Header only: it needs the game's actor and level libraries, which only
// their test programs and those above them link.
//
// The game-wide one-byte flags back to their values at program start, for
// tests that set them or run code that does (each test runs in its own
// process; a test that goes through several cases resets between them).

#include "ActorFlags.h"
#include "LevelFlags.h"

namespace velmora
{
namespace testing
{

inline void resetGameFlags()
{
    ResetActorFlags();
    ResetLevelFlags();
}

} // namespace testing
} // namespace velmora

#endif
