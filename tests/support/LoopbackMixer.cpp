/*
 * Opens an OpenAL loopback device whose mix the caller pulls, and measures the samples. The
 * constructor makes the context current, so render() mixes what is played on it, and toneFrequency
 * and tonePeak judge the result. Without a device, render() returns silence of the requested
 * length.
 */
#include "LoopbackMixer.h"

#include <algorithm>
#include <cstdlib>

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace velmora
{
namespace testing
{

LoopbackMixer::LoopbackMixer()
{
    Device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!Device)
        return;
    const ALCint attributes[] = {ALC_FREQUENCY, RATE, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
    Context = alcCreateContext(Device, attributes);
    if (Context)
        alcMakeContextCurrent(Context);
}

LoopbackMixer::~LoopbackMixer()
{
    // The context is released, then destroyed, before its device closes.
    if (Context)
    {
        if (alcGetCurrentContext() == Context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(Context);
    }
    if (Device)
        alcCloseDevice(Device);
}

std::vector<int16_t> LoopbackMixer::render(int frames)
{
    std::vector<int16_t> out(frames > 0 ? frames : 0, 0);
    if (Device && frames > 0)
        alcRenderSamplesSOFT(Device, out.data(), frames);
    return out;
}

double toneFrequency(const std::vector<int16_t>& samples, int rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const int a = samples[i - 1], b = samples[i];
        if (a < 0 && b >= 0)
        {
            // b - a is positive here; samples -100 at 4 and 300 at 5 cross at 4.25.
            const double at = (i - 1) + static_cast<double>(-a) / (b - a);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2 || last <= first)
        return 0.0;
    // N crossings span N - 1 periods: three from 10 to 60 at 11025 Hz give 441.
    return (crossings - 1) * rate / (last - first);
}

int tonePeak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    // As an int, -32768 has a positive counterpart.
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace testing
} // namespace velmora
