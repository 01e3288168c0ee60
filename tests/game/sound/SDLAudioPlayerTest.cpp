/*
 * Takes SDLAudioPlayer from WAV files on disk to mixed samples and checks the exact values that
 * come out. Tests write short sounds of constant samples, load them into numbered slots, start
 * them with a volume and a loop flag, and pull the output one buffer at a time. Since the input is
 * constant, the length and level of the leading run show which sound was heard, for how long and
 * how loud. SDL's own callback has to be held first, or it would use up samples between two
 * checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Environment.h"
#include "Folders.h"
#include "SDLSubsystemGuard.h"
#include "SDLAudioPlayer.h"
#include "SoundFiles.h"

using velmora::testing::TempFolder;

namespace
{
// A player on SDL's dummy driver whose callbacks are held: the test calls the
// mixer itself on a zeroed buffer.
struct HeldPlayer
{
    TempFolder dir;
    SDLAudioPlayer player;
    HeldPlayer()
    {
        // The player member is built before this body runs, so the pause acts on the device it
        // opened.
        SDL_PauseAudio(1);
        SDL_LockAudio(); // waits for a callback in flight
        SDL_UnlockAudio();
    }

    // A WAV of `frames` frames of a constant value per channel.
    std::string wav(const std::string& name, int channels, int rate, int frames, std::vector<int16_t> values)
    {
        std::vector<int16_t> samples;
        // Frames are interleaved; values must hold at least `channels` entries.
        for (int i = 0; i < frames; ++i)
            samples.insert(samples.end(), values.begin(), values.begin() + channels);
        const std::string path = dir.file(name);
        return formats::saveBytes(path, formats::writeWav(channels, rate, samples)) ? path : std::string();
    }

    std::vector<int16_t> mix(int samples = 512)
    {
        std::vector<int16_t> out(samples, 0);
        // The callback's length is in bytes: 512 samples are 1024.
        SDLAudioPlayer::mixAudio(&player, reinterpret_cast<Uint8*>(out.data()), samples * 2);
        return out;
    }
};

// The number of leading samples equal to value, and whether all after are 0.
int runOf(const std::vector<int16_t>& s, int16_t value)
{
    size_t n = 0;
    while (n < s.size() && s[n] == value)
        ++n;
    // A non-zero sample after the run gives -1. With value 0 a silent buffer therefore returns its
    // full size.
    for (size_t i = n; i < s.size(); ++i)
        if (s[i] != 0)
            return -1;
    return static_cast<int>(n);
}
} // namespace

TEST(SDLAudioPlayer, ReloadedSlotReplacesTheFirstSound)
{
    HeldPlayer p;
    ASSERT_EQ(3, p.player.load(p.wav("a.wav", 1, 11025, 100, {1000}).c_str(), 3));
    ASSERT_EQ(3, p.player.load(p.wav("b.wav", 1, 11025, 50, {2000}).c_str(), 3));
    EXPECT_EQ(1, p.player.play(3, 128, 0));
    EXPECT_TRUE(p.player.isPlaying(3));
    EXPECT_EQ(50, runOf(p.mix(), 2000));
    // A sound that ended frees its channel.
    EXPECT_FALSE(p.player.isPlaying(3));
    EXPECT_EQ(512, runOf(p.mix(), 0));
}

TEST(SDLAudioPlayer, SixChannelsMixAndASeventhPlayIsDropped)
{
    HeldPlayer p;
    // Powers of two give each combination of sounds its own sum: the first six make 63, and a
    // seventh would make 127.
    const int16_t values[] = {1, 2, 4, 8, 16, 32, 64};
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(i, p.player.load(p.wav("s" + std::to_string(i) + ".wav", 1, 11025, 100, {values[i]}).c_str(), i));
    // play returns 1 for the dropped seventh sound too; isPlaying tells the difference.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(1, p.player.play(i, 128, 0)) << i;
    EXPECT_FALSE(p.player.isPlaying(6));
    EXPECT_EQ(100, runOf(p.mix(), 63));
    // Still 6 after a mix that ran past the end of the 100-frame sounds.
    EXPECT_EQ(6, p.player.getNumberPlayingFiles());
}

TEST(SDLAudioPlayer, LoopShorterThanTheBufferIsHeardOncePerCallback)
{
    HeldPlayer p;
    // This 0 is the slot number, but a refused load also returns 0; the run of 500 below proves
    // the sound is there.
    ASSERT_EQ(0, p.player.load(p.wav("loop.wav", 1, 11025, 100, {500}).c_str(), 0));
    p.player.play(0, 128, 1);
    EXPECT_EQ(100, runOf(p.mix(), 500));
    EXPECT_EQ(100, runOf(p.mix(), 500));
    EXPECT_TRUE(p.player.isPlaying(0));
}

TEST(SDLAudioPlayer, VolumePauseResumeAndStop)
{
    HeldPlayer p;
    // Long enough that the six 512-sample mixes below, 3072 in all, never reach the end.
    ASSERT_EQ(1, p.player.load(p.wav("a.wav", 1, 11025, 4096, {1000}).c_str(), 1));
    // 64 of 128 halves 1000 to 500; the later gain of 0.25 replaces this volume, giving 250 and
    // not 125.
    p.player.play(1, 64, 1);
    EXPECT_EQ(512, runOf(p.mix(), 500));
    p.player.setVolume(1, 0.25f);
    EXPECT_EQ(512, runOf(p.mix(), 250));
    p.player.pause(1);
    EXPECT_FALSE(p.player.isPlaying(1));
    EXPECT_EQ(512, runOf(p.mix(), 0));
    p.player.resume(1);
    EXPECT_EQ(512, runOf(p.mix(), 250));
    p.player.setVolumeAll(2.0f); // SDL's mixing volume stops at 128
    EXPECT_EQ(512, runOf(p.mix(), 1000));
    p.player.stop(1);
    EXPECT_FALSE(p.player.isPlaying(1));
    EXPECT_EQ(512, runOf(p.mix(), 0));
}

// Loading converts once to the output format: 22050 Hz stereo becomes
// 11025 Hz mono (every second frame, channels averaged).
TEST(SDLAudioPlayer, WavIsConvertedTo11025HzMono)
{
    HeldPlayer p;
    // 200 stereo frames become 100 mono samples of (1000 + 3000) / 2 = 2000.
    ASSERT_EQ(2, p.player.load(p.wav("st.wav", 2, 22050, 200, {1000, 3000}).c_str(), 2));
    p.player.play(2, 128, 0);
    EXPECT_EQ(100, runOf(p.mix(), 2000));
}

TEST(SDLAudioPlayer, BadSlotsAndFilesAreHarmless)
{
    HeldPlayer p;
    const std::string path = p.wav("a.wav", 1, 11025, 100, {1000});
    EXPECT_EQ(0, p.player.load(path.c_str(), -1));
    EXPECT_EQ(0, p.player.load(path.c_str(), 1024));
    testing::internal::CaptureStderr();
    const std::string missing = p.dir.file("none.wav");
    EXPECT_EQ(0, p.player.load(missing.c_str(), 5));
    // Position 0 means the message comes first in the output; the reason after the colon is not
    // compared.
    EXPECT_EQ(0u, testing::internal::GetCapturedStderr().find("Can't open file " + missing + ": "));
    // Slot 5 is in range but empty, since its load just failed; the others are out of range.
    for (int slot : {-1, 1024, 5, 100000})
    {
        EXPECT_EQ(0, p.player.play(slot, 128, 0)) << slot;
        EXPECT_EQ(1, p.player.stop(slot));
        EXPECT_EQ(1, p.player.pause(slot));
        EXPECT_EQ(1, p.player.resume(slot));
        EXPECT_EQ(1, p.player.setVolume(slot, 1.0f));
        EXPECT_FALSE(p.player.isPlaying(slot));
        p.player.freeSound(slot);
    }
    EXPECT_EQ(512, runOf(p.mix(), 0));
    // freeAll stops and frees what plays.
    ASSERT_EQ(7, p.player.load(path.c_str(), 7));
    p.player.play(7, 128, 1);
    p.player.freeAll();
    EXPECT_FALSE(p.player.isPlaying(7));
    EXPECT_EQ(0, p.player.play(7, 128, 1));
    EXPECT_EQ(512, runOf(p.mix(), 0));
}

TEST(SDLAudioPlayer, WithoutDeviceStaysEmpty)
{
    velmora::testing::EnvironmentGuard env;
    velmora::testing::SDLSubsystemGuard audio(SDL_INIT_AUDIO);
    // SDL reads this when its audio starts, so it must be set before the player is built.
    env.set("SDL_AUDIODRIVER", "bogus");
    TempFolder dir;
    const std::string path = dir.file("a.wav");
    // The file is valid, so the refused load below comes from the absent device.
    ASSERT_TRUE(formats::saveBytes(path, formats::writeWav(1, 11025, std::vector<int16_t>(100, 1000))));
    testing::internal::CaptureStdout();
    {
        SDLAudioPlayer player;
        std::fflush(stdout);
        EXPECT_EQ("Can't open audio device\n", testing::internal::GetCapturedStdout());
        EXPECT_EQ(0, player.load(path.c_str(), 1));
        EXPECT_EQ(0, player.play(1, 128, 1));
        EXPECT_FALSE(player.isPlaying(1));
        player.stopAll();
        player.freeAll();
    }
}
