#ifndef VELMORA_TESTS_STEPPED_CLOCKS_H
#define VELMORA_TESTS_STEPPED_CLOCKS_H

// The engine's and the game's clocks moved on at each reading instead of
// with real time, so a whole-game run plays its 33 ms frames as fast as
// they can be drawn, and the same frames every time.

#include "GameUtils.h"
#include "os.h"

namespace velmora
{
namespace testing
{
//! While it lives, every reading of the engine's clock is a third of a
//! frame on (the shell's wait for its next frame reads three times instead
//! of waiting), and the game's clock reads the same time.
class SteppedClocks
{
public:
    SteppedClocks()
    {
        now() = 1000;
        irr::os::Timer::setRealTimeSource(step);
        SetGameClockSource(read);
    }
    ~SteppedClocks()
    {
        SetGameClockSource(nullptr);
        irr::os::Timer::setRealTimeSource(nullptr);
    }
    SteppedClocks(const SteppedClocks&) = delete;
    SteppedClocks& operator=(const SteppedClocks&) = delete;

private:
    static irr::u32& now()
    {
        static irr::u32 value = 1000;
        return value;
    }
    static irr::u32 step() { return now() += 11; }
    static unsigned int read() { return now(); }
};
} // namespace testing
} // namespace velmora

#endif
