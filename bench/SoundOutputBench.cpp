// Musepack decoding speed as a real-time factor, and the OpenAL loopback
// mix of one 512-frame callback with 1, 8 and 32 playing sources.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "CMpcStream.h"
#include "SoundFiles.h"

namespace
{
// Ten seconds of a 44.1 kHz stereo tone from mpcenc, made once and removed at exit.
struct TenSecondFile
{
    // Both strings stay empty until their step succeeds, so the destructor can tell what exists,
    // and an empty path tells the benchmark that there is nothing to decode.
    std::string folder, path;
    TenSecondFile()
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/velmora-soundbench-XXXXXX";
        if (!mkdtemp(name))
            return;
        folder = name;
        const std::string file = folder + "/tone.mpc";
        if (velmora::formats::writeMusepack(file, 2, 44100,
                                            velmora::formats::sineTone(44100, 2, 441000, 441.0, {0.5, 0.25})))
            path = file;
    }
    ~TenSecondFile()
    {
        // The file goes first because rmdir removes a directory only when it is empty.
        if (!path.empty())
            std::remove(path.c_str());
        if (!folder.empty())
            rmdir(folder.c_str());
    }
};

const std::string& tenSecondFile()
{
    // Built on the first call and destroyed at exit. The library may call the benchmark function
    // several times while it settles on an iteration count, and the encoding must not be repeated
    // for each.
    static TenSecondFile file;
    return file.path;
}

void BM_MusepackDecode(benchmark::State& state)
{
    const std::string& path = tenSecondFile();
    if (path.empty())
    {
        state.SkipWithError("mpcenc could not make the file");
        return;
    }
    // Room for 4608 stereo frames of two samples. Decode counts in frames, not samples, so n is
    // added to frames without halving.
    std::vector<irr::s16> out(4608 * 2);
    // Summed over all iterations, then divided by the elapsed time: 4,410,000 frames are 100 s of
    // sound, and decoding them in 0.5 s reports 200.
    long frames = 0;
    for (auto _ : state)
    {
        // A new stream for each iteration starts at the beginning of the file, so opening it is
        // part of the measured time.
        CMpcStream s;
        s.Load(path.c_str(), -1, 16);
        int n;
        while ((n = s.Decode(out.data(), 4608)) > 0)
            frames += n;
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound decoded per second: the real-time factor.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusepackDecode)->Unit(benchmark::kMillisecond);

void BM_LoopbackRender512(benchmark::State& state)
{
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    // Key and value pairs ended by 0. Mono 16-bit output makes one frame one int16_t, which is why
    // 512 elements hold a 512-frame block.
    const ALCint attributes[] = {ALC_FREQUENCY, 11025, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context)
    {
        state.SkipWithError("no loopback device");
        if (device)
            alcCloseDevice(device);
        return;
    }
    alcMakeContextCurrent(context);
    const int count = static_cast<int>(state.range(0));
    std::vector<ALuint> sources(count), buffers(count);
    alGenSources(count, sources.data());
    alGenBuffers(count, buffers.data());
    const std::vector<int16_t> tone = velmora::formats::sineTone(22050, 1, 22050, 441.0, {0.1});
    for (int i = 0; i < count; ++i)
    {
        // The size is in bytes: 22050 samples make 44100. The tone lasts one second and holds 441
        // whole cycles, so it loops without a step at the seam.
        alBufferData(buffers[i], AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(tone.size() * 2), 22050);
        alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(buffers[i]));
        // Without looping each source would stop after a second of output, about 22 blocks of 512
        // frames at 11025 Hz, and later iterations would mix silence.
        alSourcei(sources[i], AL_LOOPING, AL_TRUE);
        alSourcePlay(sources[i]);
    }
    std::vector<int16_t> out(512);
    for (auto _ : state)
    {
        alcRenderSamplesSOFT(device, out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released before it is destroyed, and the device closes last.
    alDeleteSources(count, sources.data());
    alDeleteBuffers(count, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_LoopbackRender512)->Arg(1)->Arg(8)->Arg(32);
} // namespace
