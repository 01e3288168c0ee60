#ifndef VELMORA_TEST_SUPPORT_FRAME_STEPPER_H
#define VELMORA_TEST_SUPPORT_FRAME_STEPPER_H

// Runs game frames for sound tests: each frame renders 30 ms of the mix,
// advances a test clock by 30 ms and calls the frame's update (the sound
// player's). Install FrameStepper::now as the game clock's source.

#include <cstdint>
#include <functional>
#include <vector>

#include "LoopbackMixer.h"

namespace velmora
{
namespace testing
{

class FrameStepper
{
public:
    static const unsigned FRAME_MS = 30;

    FrameStepper(LoopbackMixer& mixer, std::function<void()> update);

    //! Runs `frames` frames and returns what was heard during them.
    std::vector<int16_t> run(int frames);

    //! The test clock in milliseconds (starts at 1000).
    static unsigned int now();

private:
    LoopbackMixer& Mixer;
    std::function<void()> UpdateFrame;
    static unsigned int Clock;
    uint64_t Rendered = 0; // frames rendered since the stepper was made
    uint64_t Elapsed = 0;  // ms stepped since the stepper was made
};

} // namespace testing
} // namespace velmora

#endif
