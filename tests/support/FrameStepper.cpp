/*
 * Steps sound and test time together; the clock is static and runs on from one stepper to the
 * next, while the frame totals start anew with each.
 */
#include "FrameStepper.h"

namespace velmora
{
namespace testing
{

unsigned int FrameStepper::Clock = 1000;

FrameStepper::FrameStepper(LoopbackMixer& mixer, std::function<void()> update)
    : Mixer(mixer), UpdateFrame(std::move(update))
{
}

unsigned int FrameStepper::now()
{
    return Clock;
}

std::vector<int16_t> FrameStepper::run(int frames)
{
    std::vector<int16_t> heard;
    for (int i = 0; i < frames; ++i)
    {
        // 30 ms is 330.75 frames at 11025 Hz: whole frames that keep in step.
        Elapsed += FRAME_MS;
        // Subtracting running totals keeps rounding from adding up: the first frames render 330,
        // 331 and 331.
        const uint64_t due = Elapsed * LoopbackMixer::RATE / 1000;
        const std::vector<int16_t> part = Mixer.render(static_cast<int>(due - Rendered));
        Rendered = due;
        heard.insert(heard.end(), part.begin(), part.end());
        // Moved before the update, which thus sees the frame's end time.
        Clock += FRAME_MS;
        if (UpdateFrame)
            UpdateFrame();
    }
    return heard;
}

} // namespace testing
} // namespace velmora
