/*
 * Checks CMpcStream by decoding small Musepack files that the tests write into a temporary folder.
 * The helpers build a file and return its path; the tests then Load it, pull 16-bit samples out
 * with Decode and compare them with the length, rate, channels or level the file was made with.
 * Decode counts in frames of one value per channel, so buffers are sized by frames times channels.
 * The error cases also check what is printed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CMpcStream.h"
#include "Folders.h"
#include "SoundFiles.h"

using velmora::testing::TempFolder;

namespace
{
struct Fixture
{
    const char* name;
    int channels;
    int fileRate;
};

// One second of 441 Hz at 0.5 in the left (or only) channel, silence right.
std::string toneFile(const TempFolder& dir, const std::string& name, int channels, long frames = 44100)
{
    const std::string path = dir.file(name);
    const bool ok = formats::writeMusepack(path, channels, 44100,
                                           formats::sineTone(44100, channels, frames, 441.0, {0.5, 0.0}));
    // An empty path reports failure, because ASSERT macros do not work in a function that returns
    // a value; callers check for it.
    return ok ? path : std::string();
}

// Here frames means Musepack frames of 1152 samples, not samples as in toneFile: 10 of them give
// 10 x 1152 - 481 = 11039. The name is fixed, so a second call in one folder overwrites the first
// file.
std::string sv7File(const TempFolder& dir, uint32_t frames, unsigned rateIndex = 0)
{
    const std::string path = dir.file("sv7.mpc");
    return formats::saveBytes(path, formats::writeSilentSv7(frames, rateIndex)) ? path : std::string();
}

std::string capturedStdout()
{
    // Text still in the stdio buffer has to reach the capture before it is read. Reading ends the
    // capture, so each check starts its own.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(CMpcStream, MissingFileFailsSilently)
{
    TempFolder dir;
    CMpcStream s;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s.Load(dir.file("none.mpc").c_str(), -1, 16));
    EXPECT_EQ("", capturedStdout());
    EXPECT_EQ(0, s.GetPCMSize());
    // Filled with 7 so that a write by the failed stream would show.
    std::vector<irr::s16> out(100, 7);
    EXPECT_EQ(0, s.Decode(out.data(), 100));
    EXPECT_EQ(7, out[0]);
}

TEST(CMpcStream, FileThatIsNotMusepackPrintsItsLine)
{
    TempFolder dir;
    const std::string path = dir.file("text.mpc");
    const std::string text = "This is a text file, not a sound.\n";
    ASSERT_TRUE(formats::saveBytes(path, formats::Bytes(text.begin(), text.end())));
    CMpcStream s;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s.Load(path.c_str(), -1, 16));
    EXPECT_EQ("Not a valid musepack file: \"" + path + "\"\n", capturedStdout());
    // Nothing to decode, no crash on a second load or unload.
    std::vector<irr::s16> out(64);
    EXPECT_EQ(0, s.Decode(out.data(), 64));
    s.Unload();
}

TEST(CMpcStream, RateIsTheFilesOrTheGivenOne)
{
    TempFolder dir;
    const std::string sv8 = toneFile(dir, "tone.mpc", 2);
    const std::string sv7 = sv7File(dir, 4, 1); // 48000 Hz
    ASSERT_FALSE(sv8.empty());
    ASSERT_FALSE(sv7.empty());
    // Lengths are frames x 1000 / rate, rounded down: 4127 frames last 85.98 ms at 48000 Hz and
    // 187.2 ms at 22050 Hz.
    const struct
    {
        std::string path;
        int asked;
        int rate;
        int lengthMs;
    } cases[] = {
        {sv8, -1, 44100, 1000},
        {sv8, 22050, 22050, 2000}, // nothing resampled: the length scales
        {sv7, -1, 48000, 85},      // 4 x 1152 - 481 = 4127 frames at 48 kHz
        {sv7, 22050, 22050, 187},
    };
    for (const auto& c : cases)
    {
        CMpcStream s;
        ASSERT_TRUE(s.Load(c.path.c_str(), c.asked, 16)) << c.path;
        EXPECT_EQ(c.rate, s.GetRate()) << c.path << " " << c.asked;
        EXPECT_EQ(c.lengthMs, s.GetLength()) << c.path << " " << c.asked;
        EXPECT_EQ(2, s.GetChannels());
    }
}

// Every file decodes to exactly its header's length whatever the request
// size: frames vary (671 first, then 1152, a partial last) and the rest of a
// frame carries over to the next request.
TEST(CMpcStream, RequestsOfAnySizeGiveTheWholeFileOnce)
{
    TempFolder dir;
    const struct
    {
        std::string path;
        int channels;
        long frames;
    } files[] = {
        {toneFile(dir, "stereo.mpc", 2), 2, 44100},
        {toneFile(dir, "mono.mpc", 1), 1, 44100},
        {sv7File(dir, 10), 2, 11039},
    };
    for (const auto& f : files)
    {
        ASSERT_FALSE(f.path.empty());
        CMpcStream whole;
        ASSERT_TRUE(whole.Load(f.path.c_str(), -1, 16));
        ASSERT_EQ(f.channels, whole.GetChannels());
        ASSERT_EQ(f.frames, whole.GetPCMSize());
        // Room for 100 frames more than the file has, and Decode is asked for them too: it must
        // stop at the header's length.
        std::vector<irr::s16> all(static_cast<size_t>(f.frames + 100) * f.channels);
        ASSERT_EQ(f.frames, whole.Decode(all.data(), static_cast<int>(f.frames + 100)));
        all.resize(static_cast<size_t>(f.frames) * f.channels);
        EXPECT_EQ(f.frames, whole.GetPos());

        // 4608 is four full frames of 1152, 1000 and 333 cut through frames, and 1 is the smallest
        // request.
        for (int request : {4608, 1000, 333, 1})
        {
            CMpcStream s;
            ASSERT_TRUE(s.Load(f.path.c_str(), -1, 16));
            std::vector<irr::s16> got;
            std::vector<irr::s16> chunk(static_cast<size_t>(request) * f.channels);
            int n;
            while ((n = s.Decode(chunk.data(), request)) > 0)
            {
                ASSERT_LE(n, request);
                got.insert(got.end(), chunk.begin(), chunk.begin() + static_cast<long>(n) * f.channels);
            }
            EXPECT_EQ(0, s.Decode(chunk.data(), request));
            EXPECT_EQ(all.size(), got.size()) << f.path << " request " << request;
            EXPECT_TRUE(all == got) << f.path << " request " << request;
        }

        // A seek to the start repeats the first request exactly, also after a
        // request that left part of a frame behind.
        CMpcStream s;
        ASSERT_TRUE(s.Load(f.path.c_str(), -1, 16));
        std::vector<irr::s16> first(1000 * f.channels), again(1000 * f.channels);
        ASSERT_EQ(1000, s.Decode(first.data(), 1000));
        // 1000 frames are the first 671 and 329 of the next 1152, so 823 are left over. The seek
        // has to drop them or they would come out first.
        ASSERT_TRUE(s.GoTo(0));
        ASSERT_EQ(1000, s.Decode(again.data(), 1000));
        EXPECT_TRUE(first == again) << f.path;
        EXPECT_TRUE(std::vector<irr::s16>(all.begin(), all.begin() + 1000 * f.channels) == first);
    }
}

TEST(CMpcStream, DecodedToneKeepsItsChannelsAndLevel)
{
    TempFolder dir;
    const std::string path = toneFile(dir, "tone.mpc", 2);
    ASSERT_FALSE(path.empty());
    CMpcStream s;
    ASSERT_TRUE(s.Load(path.c_str(), -1, 16));
    std::vector<irr::s16> pcm(44100 * 2);
    ASSERT_EQ(44100, s.Decode(pcm.data(), 44100));
    int left = 0, right = 0;
    // The edges of the sound are left out of the measurement. At 441 Hz a cycle takes 100 samples,
    // so the loop sees 380 of them; 0.5 of 32768 gives the expected 16384.
    for (size_t i = 2000; i < 40000; ++i)
    {
        left = std::max(left, std::abs(static_cast<int>(pcm[2 * i])));
        right = std::max(right, std::abs(static_cast<int>(pcm[2 * i + 1])));
    }
    EXPECT_NEAR(16384, left, 200);
    EXPECT_LT(right, 100);
}

// A mono stream writes one value per frame: the caller's buffer of that size
// is never overrun.
TEST(CMpcStream, MonoDecodeWritesOneValuePerFrame)
{
    TempFolder dir;
    const std::string path = toneFile(dir, "mono.mpc", 1);
    ASSERT_FALSE(path.empty());
    CMpcStream s;
    ASSERT_TRUE(s.Load(path.c_str(), -1, 16));
    // Twice the room needed, filled with a marker: a decoder that wrote two values per frame would
    // overwrite the second half.
    std::vector<irr::s16> out(2 * 4608, 0x5A5A);
    ASSERT_EQ(4608, s.Decode(out.data(), 4608));
    for (size_t i = 4608; i < out.size(); ++i)
        ASSERT_EQ(0x5A5A, out[i]) << i;
}

// The value is multiplied by 32768, rounded down and clamped: 1.0 would be 32768 and becomes
// 32767, and -1/65536 gives -0.5 and so -1. NaN has no integer value and needs its own answer, 0.
// No file has to be loaded for this.
TEST(CMpcStream, SamplesConvertRoundedDownAndClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float in;
        irr::s16 out;
    } cases[] = {
        {1.0f, 32767},   {-1.0f, -32768}, {0.5f, 16384},    {-0.5f, -16384},
        {2.0f, 32767},   {-3.0f, -32768}, {inf, 32767},     {-inf, -32768},
        {1.0f / 65536, 0}, {-1.0f / 65536, -1}, {0.0f, 0}, {nan, 0},
    };
    CMpcStream s;
    for (const auto& c : cases)
    {
        irr::s16 out = 1234;
        s.MPCToPCM(&c.in, &out, 1);
        EXPECT_EQ(c.out, out) << c.in;
    }
}

TEST(CMpcStream, CutFileStopsWithItsMessage)
{
    TempFolder dir;
    const std::string path = toneFile(dir, "tone.mpc", 2);
    ASSERT_FALSE(path.empty());
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    formats::Bytes bytes(3000);
    ASSERT_EQ(bytes.size(), std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    const std::string cut = dir.file("cut.mpc");
    ASSERT_TRUE(formats::saveBytes(cut, bytes));

    CMpcStream s;
    // Load still succeeds on the first 3000 bytes, so the damage shows up only in Decode.
    ASSERT_TRUE(s.Load(cut.c_str(), -1, 16));
    ASSERT_EQ(44100, s.GetPCMSize()); // the header still claims the whole second
    std::vector<irr::s16> out(44100 * 2);
    testing::internal::CaptureStdout();
    // The frames decoded before the error are still returned and counted in the position; after it
    // the stream gives nothing more.
    const int n = s.Decode(out.data(), 44100);
    EXPECT_EQ("Error decoding file.\n", capturedStdout());
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 44100);
    EXPECT_EQ(n, s.GetPos());
    EXPECT_EQ(0, s.Decode(out.data(), 44100));
}
