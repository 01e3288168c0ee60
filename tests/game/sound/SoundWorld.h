#ifndef VELMORA_TESTS_GAME_SOUND_SOUND_WORLD_H
#define VELMORA_TESTS_GAME_SOUND_SOUND_WORLD_H

// What the sound player's tests share: a temporary working folder with a
// "sound/" folder, the loopback mixer with its context current, the game
// clock on the frame stepper, and the player initialised with the whole
// table, both switches on and both gains at 100.

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "CSfx.h"
#include "CSfxPlayer.h"
#include "CTrackStereo.h"
#include "Folders.h"
#include "FrameStepper.h"
#include "GameUtils.h"
#include "LoopbackMixer.h"
#include "SoundFiles.h"

struct SoundFolder
{
    velmora::testing::TempFolder dir;
    velmora::testing::WorkingFolderGuard guard;
    bool ready; // the working folder is the temporary one, with "sound/"
    SoundFolder()
    {
        ready = mkdir(dir.file("sound").c_str(), 0755) == 0 && chdir(dir.path().c_str()) == 0;
    }

    static std::string fileOf(int id) { return std::string("sound/") + k_strMpcFiles[id] + ".mpc"; }

    //! A 44.1 kHz Musepack file for sound id: a tone at amplitudes per channel.
    bool tone(int id, int channels, long frames, double frequency = 441.0, std::vector<double> amplitudes = {0.5, 0.0})
    {
        return formats::writeMusepack(fileOf(id), channels, 44100,
                                      formats::sineTone(44100, channels, frames, frequency, amplitudes));
    }

    //! Keeps only the first `bytes` bytes of sound id's file (a damaged file).
    static bool cut(int id, size_t bytes)
    {
        FILE* f = std::fopen(fileOf(id).c_str(), "rb");
        if (!f)
            return false;
        formats::Bytes kept(bytes);
        const bool read = std::fread(kept.data(), 1, kept.size(), f) == kept.size();
        std::fclose(f);
        return read && formats::saveBytes(fileOf(id), kept);
    }

    //! A burst: 50 ms of silence, 100 ms of 441 Hz at 0.5, 50 ms of silence.
    bool burst(int id)
    {
        std::vector<int16_t> s(2205, 0);
        const std::vector<int16_t> t = formats::sineTone(44100, 1, 4410, 441.0, {0.5});
        s.insert(s.end(), t.begin(), t.end());
        s.insert(s.end(), 2205, 0);
        return formats::writeMusepack(fileOf(id), 1, 44100, s);
    }
};

struct SoundWorld : SoundFolder
{
    velmora::testing::LoopbackMixer mixer;
    velmora::testing::FrameStepper stepper;
    CSfxPlayer& player = CSfxPlayer::m_instance;

    SoundWorld() : stepper(mixer, [] { CSfxPlayer::m_instance.Update(0); })
    {
        SetGameClockSource(velmora::testing::FrameStepper::now);
        player.Init(CSfxPlayer::SOUND_COUNT);
        player.SetSFXGlobalVolumeGain(100);
        player.SetBGMGlobalVolumeGain(100);
        player.SetIsMusicEnalbe(true);
        player.SetIsSFXEnalbe(true);
    }
    ~SoundWorld()
    {
        player.Cleanup();
        SetGameClockSource(nullptr);
    }

    CTrackStereo* track(int id) { return player.GetSound(id) ? player.GetSound(id)->GetTrack() : nullptr; }
    ALuint source(int id) { return track(id) ? track(id)->GetSource() : 0; }
    ALint sourceInt(int id, ALenum what)
    {
        ALint v = -1;
        alGetSourcei(source(id), what, &v);
        return v;
    }
    ALint bufferInt(int id, int slot, ALenum what)
    {
        ALint v = -1;
        alGetBufferi(track(id) ? track(id)->GetBuffer(slot) : 0, what, &v);
        return v;
    }
};

//! Loud 10 ms windows (peak above 3000) that follow a quiet one: the bursts heard.
inline int burstsHeard(const std::vector<int16_t>& s)
{
    int bursts = 0;
    bool loud = false;
    for (size_t at = 0; at + 110 <= s.size(); at += 110)
    {
        const bool now = velmora::testing::tonePeak(std::vector<int16_t>(s.begin() + at, s.begin() + at + 110)) > 3000;
        bursts += now && !loud;
        loud = now;
    }
    return bursts;
}

#endif
