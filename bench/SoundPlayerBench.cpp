// The sound player's frame: one CSfxPlayer::Update with 4 streamed musics
// and 16 preloaded effects playing (refills included), and the loopback
// mix of those 20 sources per 512-frame block.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "CSfxPlayer.h"
#include "SoundFiles.h"

namespace
{
// A working folder with "sound/" files for ids 0-15 and 69-72, a loopback
// device with its context current, the player playing all of them endlessly.
struct PlayingMix
{
    std::string folder, saved;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set on the constructor's last line, so each early return leaves it false. The object still
    // counts as constructed then, and the destructor clears up whatever was made.
    bool ok = false;

    PlayingMix()
    {
        char name[] = "/tmp/velmora-playerbench-XXXXXX";
        char cwd[4096];
        if (!mkdtemp(name) || !getcwd(cwd, sizeof(cwd)))
            return;
        folder = name;
        // Kept so that the destructor can leave the temporary folder again; the working directory
        // belongs to the whole process and would affect later benchmarks.
        saved = cwd;
        if (mkdir((folder + "/sound").c_str(), 0755) != 0 || chdir(folder.c_str()) != 0)
            return;
        // The music is 20 s of stereo, 882,000 frames, and the effect below is 1 s of mono.
        const std::vector<int16_t> music = velmora::formats::sineTone(44100, 2, 20 * 44100, 441.0, {0.1, 0.1});
        const std::vector<int16_t> effect = velmora::formats::sineTone(44100, 1, 44100, 882.0, {0.05});
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 69, 70, 71, 72})
        {
            const bool isMusic = id >= 69;
            if (!velmora::formats::writeMusepack(std::string("sound/") + k_strMpcFiles[id] + ".mpc", isMusic ? 2 : 1,
                                                 44100, isMusic ? music : effect))
                return;
        }
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        const ALCint attributes[] = {ALC_FREQUENCY, 11025, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
        context = device ? alcCreateContext(device, attributes) : nullptr;
        if (!context)
            return;
        // OpenAL calls act on the current context, so it is set before the player is initialised.
        alcMakeContextCurrent(context);
        CSfxPlayer& p = CSfxPlayer::m_instance;
        p.Init(CSfxPlayer::SOUND_COUNT);
        p.SetIsSFXEnalbe(true);
        p.SetIsMusicEnalbe(true);
        for (int id = 0; id < 16; ++id)
        {
            // Ids 0-15 are read whole before they play. The musics below skip this step, which
            // leaves their data to be streamed during the updates.
            p.ReadWholeBuffer(id);
            p.Play(id, -1, 100);
        }
        for (int id = 69; id < 73; ++id)
            p.Play(id, -1, 100);
        ok = true;
    }
    ~PlayingMix()
    {
        // The player is cleaned up while the context is still current, before the context and
        // device go.
        CSfxPlayer::m_instance.Cleanup();
        if (context)
        {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
        // The removals below use paths that start with the folder's absolute name, so they work
        // from whichever directory this leaves current.
        if (!saved.empty() && chdir(saved.c_str()) != 0)
            std::perror("chdir");
        if (!folder.empty())
        {
            // This list must match the constructor's: a file left behind would make both rmdir
            // calls fail. Removing a file that was never written just returns an error, so a
            // partial setup needs no special case.
            for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 69, 70, 71, 72})
                std::remove((folder + "/sound/" + k_strMpcFiles[id] + ".mpc").c_str());
            rmdir((folder + "/sound").c_str());
            rmdir(folder.c_str());
        }
    }
};

// 30 ms of game frame: the mix runs (untimed), then the timed update.
void BM_PlayerUpdate(benchmark::State& state)
{
    PlayingMix mix;
    if (!mix.ok)
    {
        state.SkipWithError("no sound files or no loopback device");
        return;
    }
    // 30 ms at 11025 Hz is 330.75 frames, rounded up to 331.
    std::vector<int16_t> out(331);
    for (auto _ : state)
    {
        // A loopback device advances its sources only when it is rendered. Without this step no
        // queued sound would be used up and Update would have nothing to refill.
        state.PauseTiming();
        alcRenderSamplesSOFT(mix.device, out.data(), 331);
        state.ResumeTiming();
        CSfxPlayer::m_instance.Update(0);
    }
}
BENCHMARK(BM_PlayerUpdate);

void BM_PlayerMix512(benchmark::State& state)
{
    PlayingMix mix;
    if (!mix.ok)
    {
        state.SkipWithError("no sound files or no loopback device");
        return;
    }
    std::vector<int16_t> out(512);
    for (auto _ : state)
    {
        // The reverse of BM_PlayerUpdate: here the mix is timed and the update is not. One block
        // is 512 / 11025, about 46 ms of sound.
        alcRenderSamplesSOFT(mix.device, out.data(), 512);
        state.PauseTiming();
        // Still needed although untimed, because without refills the streamed musics would run dry
        // and the mix would shrink towards the 16 effects.
        CSfxPlayer::m_instance.Update(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayerMix512);
} // namespace
