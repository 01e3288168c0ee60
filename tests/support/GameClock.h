#ifndef VELMORA_TESTS_SUPPORT_GAME_CLOCK_H
#define VELMORA_TESTS_SUPPORT_GAME_CLOCK_H

// A game clock that tests move by hand: while one lives, the game's
// GetCurrentTimeMiliseconds() reads it. It starts above 0 (several timers take
// a stamp of 0 as "not started"); one at a time.

#include "GameUtils.h"

namespace velmora
{
namespace testing
{

class TestGameClock
{
public:
    explicit TestGameClock(unsigned int startMs = 1000)
    {
        Now = startMs;
        SetGameClockSource(&now);
    }
    ~TestGameClock() { SetGameClockSource(nullptr); }
    TestGameClock(const TestGameClock&) = delete;
    TestGameClock& operator=(const TestGameClock&) = delete;

    void advance(unsigned int ms) { Now += ms; }
    void set(unsigned int ms) { Now = ms; }
    unsigned int ms() const { return Now; }

    static unsigned int now() { return Now; }

private:
    static inline unsigned int Now = 1000;
};

} // namespace testing
} // namespace velmora

#endif
