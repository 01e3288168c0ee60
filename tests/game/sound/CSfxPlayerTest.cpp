#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "CMpcStream.h"
#include "SoundWorld.h"

using velmora::testing::toneFrequency;
using velmora::testing::tonePeak;

TEST(CSfxPlayer, StartsWithGains70AndSwitchesOff)
{
    EXPECT_EQ(70.0f, CSfxPlayer::g_sfxVolumeGain);
    EXPECT_EQ(70.0f, CSfxPlayer::g_bgmVolumeGain);
    EXPECT_FALSE(CSfxPlayer::g_isSfxEnable);
    EXPECT_FALSE(CSfxPlayer::g_isMusicEnable);
    EXPECT_FALSE(CSfxPlayer::m_instance.IsMusicPlaying(-1));
    EXPECT_EQ(nullptr, CSfxPlayer::m_instance.GetSound(0));
    EXPECT_STREQ("sfx_nefestax_laugh", k_strMpcFiles[0]);
    EXPECT_STREQ("m_bgm_cake_1", k_strMpcFiles[69]);
    EXPECT_STREQ("m_underwater", k_strMpcFiles[101]);
    EXPECT_STREQ("sfx_tentacle_blade_attack", k_strMpcFiles[178]);
}

// A preloaded effect keeps the left channel of its 44.1 kHz file and plays
// it at 22050 Hz: an octave low. It is decoded once: it plays again after
// its file is gone.
TEST(CSfxPlayer, PreloadedEffectIsDecodedOnceAndPlayedAt22050Hz)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(0, 2, 44100)); // 441 Hz left, silence right
    w.player.ReadWholeBuffer(0);
    ASSERT_TRUE(w.player.GetSound(0)->IsStatic());
    EXPECT_EQ(22050, w.bufferInt(0, 0, AL_FREQUENCY));
    EXPECT_EQ(44100 * 2, w.bufferInt(0, 0, AL_SIZE));
    ASSERT_EQ(0, std::remove(SoundFolder::fileOf(0).c_str()));

    for (int round = 0; round < 2; ++round)
    {
        w.player.Play(0, 1, 100);
        EXPECT_TRUE(w.player.IsSfxPlaying(0));
        w.stepper.run(5);
        const std::vector<int16_t> full = w.stepper.run(15);
        EXPECT_NEAR(220.5, toneFrequency(full, 11025), 0.5) << round;
        EXPECT_NEAR(16384, tonePeak(full), 300) << round;
        // Volume 100 with the effects gain at 70 sounds at 0.7.
        w.player.SetSFXGlobalVolumeGain(70);
        w.stepper.run(2);
        const std::vector<int16_t> gained = w.stepper.run(15);
        EXPECT_NEAR(0.7, static_cast<double>(tonePeak(gained)) / tonePeak(full), 0.02) << round;
        w.player.SetSFXGlobalVolumeGain(100);
        w.player.Stop(0);
        EXPECT_FALSE(w.player.IsSfxPlaying(0));
        EXPECT_NE(nullptr, w.track(0)); // a static sound keeps its data
    }
}

// Loop counts on a 400 ms burst (200 ms at 44.1 kHz played at 22050 Hz),
// preloaded and streamed: n plays exactly n times, -1 never stops.
TEST(CSfxPlayer, LoopCountsPlayExactlyThatManyTimes)
{
    const struct
    {
        int loops;
        bool preload;
        int bursts;
        int status;
    } cases[] = {
        {1, true, 1, 0}, {3, true, 3, 0}, {-1, true, 6, 1},
        {1, false, 1, 0}, {3, false, 3, 0}, {-1, false, 6, 1},
    };
    for (const auto& c : cases)
    {
        SoundWorld w;
        ASSERT_TRUE(w.ready);
        ASSERT_TRUE(w.burst(1));
        if (c.preload)
            w.player.ReadWholeBuffer(1);
        w.player.Play(1, c.loops, 100);
        const std::vector<int16_t> heard = w.stepper.run(90); // 2.7 s
        if (c.loops == -1)
        {
            EXPECT_GE(burstsHeard(heard), c.bursts) << c.loops << " " << c.preload;
        }
        else
        {
            EXPECT_EQ(c.bursts, burstsHeard(heard)) << c.loops << " " << c.preload;
        }
        EXPECT_EQ(c.status, w.player.GetSound(1)->GetStatus()) << c.loops << " " << c.preload;
        // Loop count 1 of a streamed sound releases stream, track and buffers.
        if (!c.preload && c.loops != -1)
        {
            EXPECT_EQ(nullptr, w.track(1));
        }
    }
}

TEST(CSfxPlayer, PauseStopsShortLoopsAndHoldsEndlessOnes)
{
    for (int loops : {1, 2, -1})
    {
        SoundWorld w;
        ASSERT_TRUE(w.ready);
        ASSERT_TRUE(w.tone(4, 1, 88200, 441.0, {0.5}));
        w.player.ReadWholeBuffer(4);
        w.player.Play(4, loops, 100);
        w.stepper.run(3);
        w.player.PauseAll();
        w.stepper.run(2);
        const std::vector<int16_t> paused = w.stepper.run(10);
        EXPECT_LT(tonePeak(paused), 10) << loops;
        if (loops == -1)
        {
            EXPECT_EQ(1, w.player.GetSound(4)->GetStatus());
            EXPECT_EQ(3, w.track(4)->GetSourceState());
            w.player.UnpauseAll();
            w.stepper.run(2);
            EXPECT_NEAR(16384, tonePeak(w.stepper.run(10)), 300);
            // Unpausing what plays leaves it where it is; a stopped endless
            // sound stays stopped.
            const int offset = w.track(4)->GetSoundSampleOffset();
            w.player.UnpauseAll();
            EXPECT_GE(w.track(4)->GetSoundSampleOffset(), offset);
            w.player.Stop(4);
            w.player.UnpauseAll();
            w.stepper.run(2);
            EXPECT_LT(tonePeak(w.stepper.run(10)), 10);
            EXPECT_EQ(0, w.player.GetSound(4)->GetStatus());
        }
        else
        {
            EXPECT_EQ(0, w.player.GetSound(4)->GetStatus()) << loops;
            w.player.UnpauseAll();
            EXPECT_LT(tonePeak(w.stepper.run(10)), 10) << loops;
        }
    }
}

// Music keeps its file's rate when streamed.
TEST(CSfxPlayer, StreamedMusicKeepsItsRate)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(69, 2, 2 * 44100, 441.0, {0.5, 0.5}));
    EXPECT_EQ(0, w.player.PlayMusic(69, 1));
    EXPECT_EQ(1, w.player.PlayMusic(69, 1));
    EXPECT_EQ(44100, w.bufferInt(69, 0, AL_FREQUENCY));
    EXPECT_EQ(4, w.sourceInt(69, AL_BUFFERS_QUEUED));
    w.stepper.run(5);
    const std::vector<int16_t> heard = w.stepper.run(40);
    EXPECT_NEAR(441.0, toneFrequency(heard, 11025), 1.0);
    EXPECT_GT(tonePeak(heard), 8000);
    EXPECT_TRUE(w.player.IsMusicPlaying(-1));
    EXPECT_TRUE(w.player.IsMusicPlaying(69));
    EXPECT_FALSE(w.player.IsMusicPlaying(70));
    w.stepper.run(40); // past the end: the single play releases everything
    EXPECT_FALSE(w.player.IsMusicPlaying(-1));
    EXPECT_EQ(nullptr, w.track(69));
}

// The output is mono: a stereo track is heard as (left + right) / 2, at the
// level of a mono track of the same amplitude, and loud stereo music is not
// clipped. Levels within 1 dB, from 0.4 s of a 441 Hz tone.
TEST(CSfxPlayer, StereoIsHeardAsTheMeanOfItsChannels)
{
    struct Case
    {
        int channels;
        std::vector<double> amplitudes;
        double heard; //!< of full scale
    };
    const Case cases[] = {
        {2, {0.5, 0.5}, 0.5}, {1, {0.5}, 0.5}, {2, {0.5, 0.0}, 0.25}, {2, {0.9, 0.9}, 0.9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.amplitudes[0]));
        SoundWorld w;
        ASSERT_TRUE(w.ready);
        ASSERT_TRUE(w.tone(69, c.channels, 2 * 44100, 441.0, c.amplitudes));
        w.player.PlayMusic(69, 1);
        w.stepper.run(5);
        const std::vector<int16_t> heard = w.stepper.run(15);
        const double level = tonePeak(heard) / 32768.0;
        EXPECT_GT(level, c.heard * std::pow(10.0, -1.0 / 20));
        EXPECT_LT(level, c.heard * std::pow(10.0, 1.0 / 20));
        EXPECT_LT(tonePeak(heard), 32767) << "no sample at full scale";
        EXPECT_NEAR(441.0, toneFrequency(heard, 11025), 1.0);
        // The volume settings act as before, on top.
        w.player.SetBGMGlobalVolumeGain(50);
        w.stepper.run(2);
        EXPECT_NEAR(0.5, tonePeak(w.stepper.run(10)) / 32768.0 / level, 0.03);
    }
}

// A mono file streams whole buffers of 9216 frames: one value per frame.
TEST(CSfxPlayer, MonoMusicStreamsWithoutOverrun)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(70, 1, 3 * 44100, 441.0, {0.5}));
    w.player.PlayMusic(70, 1);
    EXPECT_EQ(18432, w.bufferInt(70, 0, AL_SIZE));
    EXPECT_EQ(16, w.bufferInt(70, 0, AL_BITS));
    EXPECT_EQ(1, w.bufferInt(70, 0, AL_CHANNELS));
    w.stepper.run(5);
    const std::vector<int16_t> heard = w.stepper.run(60);
    EXPECT_NEAR(441.0, toneFrequency(heard, 11025), 1.0);
    EXPECT_NEAR(16384, tonePeak(heard), 300);
}

// A stream shorter than four buffers queues only what was decoded, at the
// exact sizes; an effect streams at 22050 Hz whatever its file's rate.
TEST(CSfxPlayer, ShortStreamQueuesOnlyFilledBuffers)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(2, 2, 6000));
    w.player.Play(2, 1, 100);
    EXPECT_EQ(2, w.sourceInt(2, AL_BUFFERS_QUEUED));
    EXPECT_EQ(18432, w.bufferInt(2, 0, AL_SIZE)); // 4608 stereo frames
    EXPECT_EQ((6000 - 4608) * 4, w.bufferInt(2, 1, AL_SIZE));
    EXPECT_EQ(22050, w.bufferInt(2, 0, AL_FREQUENCY));
    w.stepper.run(30);
    EXPECT_EQ(0, w.player.GetSound(2)->GetStatus());
    EXPECT_EQ(nullptr, w.track(2));
}

// A streamed source that ran dry (no refill for a second) is started again
// by the next refill.
TEST(CSfxPlayer, DrySourceRestartsOnTheNextRefill)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(71, 2, 5 * 44100, 441.0, {0.5, 0.5}));
    w.player.PlayMusic(71, -1);
    w.mixer.render(11025);
    EXPECT_EQ(4, w.track(71)->GetSourceState());
    EXPECT_EQ(1, w.player.GetSound(71)->GetStatus());
    w.player.Update(0);
    EXPECT_EQ(2, w.track(71)->GetSourceState());
    w.stepper.run(3);
    EXPECT_GT(tonePeak(w.stepper.run(10)), 8000);
}

TEST(CSfxPlayer, SwitchesOff)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(5, 1, 44100, 441.0, {0.5}));
    ASSERT_TRUE(w.tone(72, 1, 2 * 44100, 441.0, {0.5}));
    ASSERT_TRUE(w.tone(73, 1, 2 * 44100, 441.0, {0.5}));
    w.player.SetIsSFXEnalbe(false);
    w.player.SetIsMusicEnalbe(false);

    // A single play is skipped altogether.
    w.player.Play(5, 1, 50);
    EXPECT_EQ(nullptr, w.track(5));
    EXPECT_EQ(0, w.player.GetSound(5)->GetStatus());
    // An endless one waits paused at its volume; UnpauseAll does nothing
    // while the music switch is off.
    w.player.Play(5, -1, 50);
    EXPECT_EQ(1, w.player.GetSound(5)->GetStatus());
    EXPECT_EQ(3, w.track(5)->GetSourceState());
    ALfloat gain = -1;
    alGetSourcef(w.source(5), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(0.5f, gain);
    w.player.UnpauseAll();
    EXPECT_EQ(3, w.track(5)->GetSourceState());
    EXPECT_LT(tonePeak(w.stepper.run(10)), 10);
    w.player.SetIsMusicEnalbe(true);
    w.player.UnpauseAll();
    w.stepper.run(3);
    EXPECT_NEAR(8192, tonePeak(w.stepper.run(10)), 200);
    w.player.Stop(5);

    // PlayMusic with the switch off: the id becomes the current music even
    // when nothing plays, and asking again returns 1.
    EXPECT_EQ(0, w.player.PlayMusic(72, 1));
    EXPECT_EQ(nullptr, w.track(72));
    EXPECT_EQ(1, w.player.PlayMusic(72, -1));
    EXPECT_EQ(nullptr, w.track(72));
    EXPECT_FALSE(w.player.IsMusicPlaying(-1));
    // A new music stops the old one first, also when it is not played itself.
    w.player.SetIsSFXEnalbe(true);
    EXPECT_EQ(0, w.player.PlayMusic(73, -1));
    EXPECT_TRUE(w.player.IsMusicPlaying(73));
    w.player.SetIsSFXEnalbe(false);
    EXPECT_EQ(0, w.player.PlayMusic(72, 1));
    EXPECT_EQ(0, w.player.GetSound(73)->GetStatus());
    EXPECT_FALSE(w.player.IsMusicPlaying(-1));
    w.player.StopMusic();
    EXPECT_FALSE(w.player.IsMusicPlaying(-1));
}

TEST(CSfxPlayer, GainsRoundDownToEvenAndReachTheirClass)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float in;
        float stored;
    } cases[] = {{37.0f, 36.0f}, {-5.0f, 0.0f}, {250.0f, 100.0f}, {55.9f, 54.0f},
                 {99.0f, 98.0f}, {100.0f, 100.0f}, {1.5f, 0.0f}, {nan, 0.0f}};
    for (const auto& c : cases)
    {
        w.player.SetSFXGlobalVolumeGain(c.in);
        EXPECT_EQ(c.stored, w.player.GetSFXGlobalVolumeGain()) << c.in;
        w.player.SetBGMGlobalVolumeGain(c.in);
        EXPECT_EQ(c.stored, w.player.GetBGMGlobalVolumeGain()) << c.in;
    }

    // Effects get the effects gain, music (69-101) the music gain: AL_GAIN is
    // (volume x gain / 100) / 100 in integers first.
    for (int id : {68, 69, 101, 102, 178})
        ASSERT_TRUE(w.tone(id, 1, 20000, 441.0, {0.5}));
    w.player.SetSFXGlobalVolumeGain(20);
    w.player.SetBGMGlobalVolumeGain(60);
    const struct
    {
        int id;
        float gain;
    } sounds[] = {{68, 0.15f}, {69, 0.45f}, {101, 0.45f}, {102, 0.15f}, {178, 0.15f}};
    for (const auto& s : sounds)
    {
        w.player.ReadWholeBuffer(s.id);
        w.player.Play(s.id, -1, 75);
        ALfloat gain = -1;
        alGetSourcef(w.source(s.id), AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(s.gain, gain) << s.id;
    }
    // A gain set while they play reaches them at once.
    w.player.SetBGMGlobalVolumeGain(100);
    ALfloat gain = -1;
    alGetSourcef(w.source(101), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(0.75f, gain);
    alGetSourcef(w.source(102), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(0.15f, gain);
}

TEST(CSfxPlayer, MissingFilesAndBadIdsStaySilent)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    testing::internal::CaptureStdout();
    w.player.Play(6, -1, 100);
    w.player.ReadWholeBuffer(7);
    w.player.PlayMusic(75, -1);
    std::fflush(stdout);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, w.track(6));
    EXPECT_EQ(nullptr, w.track(7));
    EXPECT_EQ(nullptr, w.track(75));
    EXPECT_FALSE(w.player.IsSfxPlaying(6));
    for (int id : {-1, 179, 100000})
    {
        EXPECT_EQ(0, w.player.Play(id, -1, 100));
        EXPECT_EQ(0, w.player.PlayMusic(id, -1));
        EXPECT_EQ(0, w.player.ReadWholeBuffer(id));
        w.player.Stop(id);
        EXPECT_FALSE(w.player.IsSfxPlaying(id));
    }
    EXPECT_FALSE(w.player.IsMusicPlaying(-1));
    EXPECT_EQ(0, tonePeak(w.stepper.run(5)));
    // A table shorter than the sound table: the gain setters stay inside it.
    w.player.Init(80);
    w.player.SetSFXGlobalVolumeGain(50);
    w.player.SetBGMGlobalVolumeGain(50);
    EXPECT_EQ(nullptr, w.player.GetSound(80));
}

TEST(CSfxPlayer, WithoutContextEveryCallIsHarmless)
{
    SoundFolder f;
    ASSERT_TRUE(f.ready);
    ASSERT_TRUE(f.tone(0, 2, 20000));
    ASSERT_TRUE(f.tone(69, 2, 20000));
    CSfxPlayer& p = CSfxPlayer::m_instance;
    p.Init(179);
    p.SetIsSFXEnalbe(true);
    p.SetIsMusicEnalbe(true);
    p.SetSFXGlobalVolumeGain(50);
    p.ReadWholeBuffer(0);
    ASSERT_NE(nullptr, p.GetSound(0)->GetTrack());
    EXPECT_EQ(0u, p.GetSound(0)->GetTrack()->GetSource()); // no source could be made
    p.Play(0, -1, 100);
    p.PlayMusic(69, -1);
    for (int i = 0; i < 5; ++i)
        p.Update(0);
    p.PauseAll();
    p.UnpauseAll();
    p.DeviceSuspend();
    p.DeviceResume();
    p.EmptyBuffer();
    p.StopAll();
    p.Cleanup();
}

// Suspending drops a static sound's source and buffers; resuming makes them
// again with the decoded sound queued.
TEST(CSfxPlayer, DeviceSuspendAndResumeKeepStaticSounds)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(8, 1, 44100, 441.0, {0.5}));
    w.player.ReadWholeBuffer(8);
    w.player.DeviceSuspend();
    EXPECT_EQ(0u, w.source(8));
    w.player.DeviceResume();
    ASSERT_NE(0u, w.source(8));
    EXPECT_EQ(88200, w.bufferInt(8, 0, AL_SIZE));
    w.player.Play(8, 1, 100);
    w.stepper.run(3);
    EXPECT_NEAR(16384, tonePeak(w.stepper.run(10)), 300);
}

// A cut file preloads what really decodes, not what its header claims.
TEST(CSfxPlayer, CutFilePreloadsWhatDecodes)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(9, 1, 44100, 441.0, {0.5}));
    ASSERT_TRUE(SoundFolder::cut(9, 3000));

    testing::internal::CaptureStdout();
    CMpcStream s;
    ASSERT_TRUE(s.Load(SoundFolder::fileOf(9).c_str(), 22050, 16));
    std::vector<irr::s16> pcm(44100);
    const int decoded = s.Decode(pcm.data(), 44100);
    w.player.ReadWholeBuffer(9);
    testing::internal::GetCapturedStdout();
    ASSERT_GT(decoded, 0);
    ASSERT_LT(decoded, 44100);
    EXPECT_EQ(decoded * 2, w.bufferInt(9, 0, AL_SIZE));
}

// A looping music whose file is cut: the decoding error is reported once
// for the file, the music plays what decoded and then stops instead of
// starting over; playing it again reports nothing more.
TEST(CSfxPlayer, DamagedMusicIsReportedOnceAndStops)
{
    SoundWorld w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.tone(69, 2, 44100, 441.0, {0.5, 0.5}));
    ASSERT_TRUE(SoundFolder::cut(69, 3000));

    testing::internal::CaptureStdout();
    w.player.PlayMusic(69, -1);
    EXPECT_GT(tonePeak(w.stepper.run(3)), 8000) << "what decoded is heard";
    w.stepper.run(170); // 5 s
    EXPECT_FALSE(w.player.IsMusicPlaying(69));
    EXPECT_EQ(0, w.player.GetSound(69)->GetStatus());
    EXPECT_EQ(nullptr, w.track(69));
    EXPECT_EQ(0, tonePeak(w.stepper.run(5)));

    w.player.StopMusic();
    w.player.PlayMusic(69, -1);
    w.stepper.run(100);
    EXPECT_FALSE(w.player.IsMusicPlaying(69));
    std::fflush(stdout);
    EXPECT_EQ("Error decoding file.\n", testing::internal::GetCapturedStdout());
}

TEST(CTrackStereo, SourceStatesMapToZeroToFour)
{
    CTrackStereo t;
    const struct
    {
        int al;
        int state;
    } cases[] = {{AL_INITIAL, 1}, {AL_PLAYING, 2}, {AL_PAUSED, 3}, {AL_STOPPED, 4},
                 {AL_INITIAL - 1, 0}, {AL_STOPPED + 1, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.state, t.TranslateWaveState(c.al)) << std::hex << c.al;
    EXPECT_EQ(0, t.GetSourceState()); // no source
    EXPECT_EQ(0, t.GetSoundPos());
    EXPECT_EQ(0, t.Stop());
}

// The refill path takes back a processed buffer and counts it in the play
// position: 250 per unqueued buffer plus the offset in the playing one.
TEST(CTrackStereo, RefillUnqueuesAProcessedBufferAndCountsIt)
{
    velmora::testing::LoopbackMixer mixer;
    ASSERT_TRUE(mixer.ok());
    CTrackStereo t;
    ASSERT_TRUE(t.Init(1, 11025, 2000));
    std::vector<irr::s16> pcm(1000, 1000);
    t.Update(0, pcm.data(), 0, -1);
    t.Update(0, pcm.data(), 1, -1);
    EXPECT_EQ(1, t.GetSourceState()); // an initial fill never starts the source
    t.Play();
    mixer.render(1500);
    ASSERT_EQ(1, t.GetProcessedBuffer());
    t.Update(0, pcm.data(), -1, -1);
    EXPECT_EQ(0, t.GetProcessedBuffer());
    ALint queued = 0;
    alGetSourcei(t.GetSource(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(2, queued);
    EXPECT_EQ(1000, t.GetSoundByteOffset()); // 500 frames into the second buffer
    EXPECT_EQ(1000 * 250 / 11025 + 250, t.GetSoundPos());
    t.Cleanup();
    EXPECT_EQ(0u, t.GetSource());
    EXPECT_EQ(0, t.GetSoundPos());
}
