#ifndef VELMORA_TEST_SUPPORT_LOOPBACK_MIXER_H
#define VELMORA_TEST_SUPPORT_LOOPBACK_MIXER_H

// Sound tests listen here: an OpenAL loopback device at 11025 Hz mono 16-bit
// (the game's output format) whose context is current while the mixer lives,
// rendered on request instead of by a sound card.

#include <cstdint>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

namespace velmora
{
namespace testing
{

class LoopbackMixer
{
public:
    static const int RATE = 11025;

    LoopbackMixer();
    ~LoopbackMixer();
    LoopbackMixer(const LoopbackMixer&) = delete;
    LoopbackMixer& operator=(const LoopbackMixer&) = delete;

    bool ok() const { return Context != nullptr; }
    ALCdevice* device() const { return Device; }

    //! The next `frames` frames of the mix.
    std::vector<int16_t> render(int frames);

private:
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
};

//! Frequency of a tone in Hz from its rising zero crossings (interpolated
//! between samples); 0 with fewer than two crossings.
double toneFrequency(const std::vector<int16_t>& samples, int rate);
//! Largest absolute sample value.
int tonePeak(const std::vector<int16_t>& samples);

} // namespace testing
} // namespace velmora

#endif
