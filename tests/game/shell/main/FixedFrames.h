#ifndef VELMORA_TESTS_FIXED_FRAMES_H
#define VELMORA_TESTS_FIXED_FRAMES_H

// Frames of a fixed length for whole-game runs: the game's clock moves on
// 33 ms at each call of frame() (one a frame, from the test's frame hook),
// so that every frame of the game is the same step whatever the machine's
// load; the engine's clock, which paces the shell's frames, moves on 20 ms
// at every reading, so that no frame waits for real time.

#include "GameUtils.h"
#include "os.h"

namespace velmora
{
namespace testing
{
class FixedFrames
{
public:
    static constexpr unsigned int FrameMs = 33;

    FixedFrames()
    {
        game() = engine() = 1000;
        SetGameClockSource(read);
        irr::os::Timer::setRealTimeSource(hurried);
    }
    ~FixedFrames()
    {
        SetGameClockSource(nullptr);
        irr::os::Timer::setRealTimeSource(nullptr);
    }
    FixedFrames(const FixedFrames&) = delete;
    FixedFrames& operator=(const FixedFrames&) = delete;

    //! The game's next frame is FrameMs later.
    void frame() { game() += FrameMs; }

private:
    static unsigned int& game()
    {
        static unsigned int value = 1000;
        return value;
    }
    static irr::u32& engine()
    {
        static irr::u32 value = 1000;
        return value;
    }
    static unsigned int read() { return game(); }
    static irr::u32 hurried() { return engine() += 20; }
};
} // namespace testing
} // namespace velmora

#endif
