#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include "CMpcStream.h"
#include "Environment.h"
#include "Folders.h"
#include "LoopbackMixer.h"
#include "SDLSoundBackend.h"
#include "SDLSubsystemGuard.h"
#include "SoundFiles.h"

using velmora::testing::LoopbackMixer;
using velmora::testing::TempFolder;

namespace
{
// Opens the game's output as start-up does and stops SDL's callbacks, so the
// test alone pulls the mix through mixAudio.
bool openOutput()
{
    alc_init();
    ALCdevice* device = SDLSoundOpenDevice(nullptr);
    if (!device || !SDLSoundCreateContext(device))
        return false;
    alcMakeContextCurrent(g_sndContext);
    return true;
}

void holdCallbacks()
{
    SDL_PauseAudio(1);
    SDL_LockAudio(); // waits for a callback in flight
    SDL_UnlockAudio();
}

// A source playing samples at rate, looping when asked.
struct PlayingBuffer
{
    ALuint source = 0;
    ALuint buffer = 0;
    PlayingBuffer(const std::vector<int16_t>& samples, int rate, bool loop)
    {
        alGenSources(1, &source);
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), rate);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(source);
    }
};
} // namespace

TEST(SDLSoundBackend, FrameSizeOfEachDeviceFormat)
{
    const struct
    {
        ALenum format;
        int bytes;
    } cases[] = {
        {AL_FORMAT_MONO8, 1},        {AL_FORMAT_MONO16, 2},         {AL_FORMAT_MONO_FLOAT32, 4},
        {AL_FORMAT_STEREO8, 2},      {AL_FORMAT_STEREO16, 4},       {AL_FORMAT_STEREO_FLOAT32, 8},
        {AL_FORMAT_QUAD8, 4},        {AL_FORMAT_QUAD16, 8},         {AL_FORMAT_QUAD32, 16},
        {AL_FORMAT_QUAD8_LOKI, 4},   {AL_FORMAT_QUAD16_LOKI, 8},    {AL_FORMAT_51CHN8, 6},
        {AL_FORMAT_51CHN16, 12},     {AL_FORMAT_51CHN32, 24},       {AL_FORMAT_61CHN8, 7},
        {AL_FORMAT_61CHN16, 14},     {AL_FORMAT_61CHN32, 28},       {AL_FORMAT_71CHN8, 8},
        {AL_FORMAT_71CHN16, 16},     {AL_FORMAT_71CHN32, 32},       {0x1234, 0},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, SDLSoundFrameSize(c.format)) << std::hex << c.format;
}

TEST(SDLSoundBackend, HasNoCapture)
{
    EXPECT_FALSE(SDLSoundOpenCapture(nullptr, "capture"));
    EXPECT_EQ(0u, SDLSoundAvailableSamples(nullptr));
    std::vector<char> buffer(16, 3);
    SDLSoundCaptureSamples(nullptr, buffer.data(), 8);
    EXPECT_EQ(3, buffer[0]);
}

// A callback of 1024 bytes asks the mono 16-bit mixer for 512 frames: a ramp
// played at the device's rate continues exactly where the last call ended,
// and nothing past the 1024 bytes is written.
TEST(SDLSoundBackend, CallbackRendersLenOverFrameSizeFrames)
{
    ASSERT_TRUE(openOutput());
    EXPECT_EQ(2, sdl_al_framesize);
    holdCallbacks();
    std::vector<int16_t> ramp(4000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i);
    PlayingBuffer play(ramp, 11025, false);

    std::vector<int16_t> first(600, 0x5A5A), second(600, 0x5A5A);
    mixAudio(g_sndDevice, reinterpret_cast<Uint8*>(first.data()), 1024);
    mixAudio(g_sndDevice, reinterpret_cast<Uint8*>(second.data()), 1024);
    for (int i = 512; i < 600; ++i)
    {
        ASSERT_EQ(0x5A5A, first[i]);
        ASSERT_EQ(0x5A5A, second[i]);
    }
    // The mixer starts a source a few frames late; from then on the ramp runs on.
    int start = 0;
    while (start < 512 && first[start] == 0)
        ++start;
    ASSERT_LT(start, 64);
    for (int i = start + 1; i < 512; ++i)
        ASSERT_EQ(first[i - 1] + 1, first[i]) << i;
    EXPECT_EQ(first[511] + 1, second[0]);
    EXPECT_EQ(second[0] + 511, second[511]);
    alc_deinit();
}

TEST(SDLSoundBackend, CallbackWithoutFrameSizeGivesSilence)
{
    ASSERT_TRUE(openOutput());
    holdCallbacks();
    std::vector<int16_t> dc(4000, 10000);
    PlayingBuffer play(dc, 11025, true);
    std::vector<int16_t> out(512, 0x5A5A);
    const int saved = sdl_al_framesize;
    sdl_al_framesize = 0;
    mixAudio(g_sndDevice, reinterpret_cast<Uint8*>(out.data()), 1024);
    for (int16_t s : out)
        ASSERT_EQ(0, s);
    sdl_al_framesize = saved;
    // An odd length renders the whole frames and silences the last byte.
    std::vector<uint8_t> odd(1025, 0x5A);
    mixAudio(g_sndDevice, odd.data(), 1025);
    EXPECT_EQ(0, odd[1024]);
    alc_deinit();
}

// The game's road for a sound: a 441 Hz tone at half scale from a 44.1 kHz
// Musepack file, queued as mono 16-bit at 22050 Hz, sounds an octave low on
// the 11025 Hz output, at the level it was encoded with.
TEST(SDLSoundBackend, ToneQueuedAt22050IsHeardAt220_5Hz)
{
    TempFolder dir;
    const std::string path = dir.file("tone.mpc");
    ASSERT_TRUE(formats::writeMusepack(path, 1, 44100, formats::sineTone(44100, 1, 44100, 441.0, {0.5})));
    CMpcStream stream;
    ASSERT_TRUE(stream.Load(path.c_str(), 22050, 16));
    std::vector<irr::s16> pcm(44100);
    ASSERT_EQ(44100, stream.Decode(pcm.data(), 44100));

    LoopbackMixer mixer;
    ASSERT_TRUE(mixer.ok());
    PlayingBuffer play(std::vector<int16_t>(pcm.begin(), pcm.end()), stream.GetRate(), false);
    mixer.render(1000); // settle
    const std::vector<int16_t> heard = mixer.render(11025);
    EXPECT_NEAR(220.5, velmora::testing::toneFrequency(heard, 11025), 0.5);
    EXPECT_NEAR(16384, velmora::testing::tonePeak(heard), 150);
}

// On SDL's disk driver the callback really runs: the played samples reach the file.
TEST(SDLSoundBackend, PlayingSoundReachesTheDiskDriversFile)
{
    TempFolder dir;
    const std::string file = dir.file("out.raw");
    velmora::testing::EnvironmentGuard env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", file);
    env.set("SDL_DISKAUDIODELAY", "1");
    ASSERT_TRUE(openOutput());
    std::vector<int16_t> dc(4000, 10000);
    PlayingBuffer play(dc, 11025, true);

    // Wait (at most ten seconds) until the tone has been written for a few
    // callbacks: on a busy machine silence may come first.
    auto readFile = [&file] {
        std::vector<int16_t> samples;
        std::ifstream in(file, std::ios::binary);
        int16_t s;
        while (in.read(reinterpret_cast<char*>(&s), 2))
            samples.push_back(s);
        return samples;
    };
    auto toneCount = [](const std::vector<int16_t>& samples) {
        size_t n = 0;
        for (int16_t v : samples)
            n += v == 10000;
        return n;
    };
    for (int i = 0; i < 1000 && toneCount(readFile()) <= 2u * 512; ++i)
        SDL_Delay(10);
    alc_deinit();
    const std::vector<int16_t> written = readFile();
    ASSERT_GE(written.size(), 4u * 512);
    const size_t tone = toneCount(written);
    EXPECT_GT(tone, 2u * 512);

    // After shut-down OpenAL calls find no context and do nothing.
    EXPECT_EQ(nullptr, g_sndContext);
    EXPECT_EQ(nullptr, g_sndDevice);
    alSourcePlay(play.source);
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    EXPECT_EQ(0u, source);
}

TEST(SDLSoundBackend, WithoutSdlAudioTheGameRunsSilent)
{
    velmora::testing::EnvironmentGuard env;
    velmora::testing::SDLSubsystemGuard audio(SDL_INIT_AUDIO);
    env.set("SDL_AUDIODRIVER", "bogus");
    alc_init();
    ALCdevice* device = SDLSoundOpenDevice(nullptr);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(nullptr, SDLSoundCreateContext(device));
    EXPECT_EQ(nullptr, g_sndContext);
    EXPECT_EQ(nullptr, g_sndDevice);
    EXPECT_EQ(nullptr, alcGetCurrentContext());
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcePlay(source);
    alGetError();
    EXPECT_EQ(0u, source);
    alc_deinit();
}
