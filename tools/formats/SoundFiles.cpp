/*
 * Makes audio data: tone samples, a PCM WAV image, and Musepack output by two routes.
 * writeMusepack passes samples through writeWav into a temporary file and has the external mpcenc
 * program encode it, while writeSilentSv7 needs no program and packs its stream bit by bit through
 * BitWords. Samples are 16-bit and interleaved by channel.
 */
#include "SoundFiles.h"

#include <cmath>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace velmora
{
namespace formats
{

std::vector<int16_t> sineTone(int rate, int channels, long frames, double frequency,
                              const std::vector<double>& amplitudes)
{
    const double pi = 3.14159265358979323846;
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames) * channels);
    for (long i = 0; i < frames; ++i)
    {
        const double s = std::sin(2.0 * pi * frequency * i / rate);
        for (int c = 0; c < channels; ++c)
        {
            // A channel without an amplitude is silent. Amplitudes must stay within -1 to 1 for
            // the product to fit 16 bits; 0.5 at the sine's peak gives 16383, as the cast drops
            // the fraction.
            const double a = c < static_cast<int>(amplitudes.size()) ? amplitudes[c] : 0.0;
            out.push_back(static_cast<int16_t>(32767.0 * a * s));
        }
    }
    return out;
}

Bytes writeWav(int channels, int rate, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Bytes out;
    putBytes(out, "RIFF", 4);
    // The 36 is the header after its first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's own header.
    putLE32(out, 36 + dataBytes);
    putBytes(out, "WAVE", 4);
    putBytes(out, "fmt ", 4);
    putLE32(out, 16);
    putLE16(out, 1); // PCM
    putLE16(out, channels);
    putLE32(out, rate);
    putLE32(out, rate * channels * 2);
    putLE16(out, channels * 2);
    putLE16(out, 16);
    putBytes(out, "data", 4);
    putLE32(out, dataBytes);
    for (int16_t s : samples)
        putLE16(out, static_cast<uint16_t>(s));
    return out;
}

bool encodeMusepack(const std::string& wavPath, const std::string& mpcPath)
{
    std::string prog = "mpcenc";
    std::string a1 = "--silent", a2 = "--overwrite", in = wavPath, out = mpcPath;
    // No shell is involved, so spaces in the paths need no quoting. The array wants writable
    // characters, hence the local strings.
    char* argv[] = {&prog[0], &a1[0], &a2[0], &in[0], &out[0], nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "mpcenc", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // An encoder ended by a signal has no exit code and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool writeMusepack(const std::string& mpcPath, int channels, int rate,
                   const std::vector<int16_t>& samples)
{
    const std::string wav = mpcPath + ".wav";
    const bool ok = saveBytes(wav, writeWav(channels, rate, samples)) && encodeMusepack(wav, mpcPath);
    // Runs whether or not the encoding worked, so a file already at that name is lost too.
    std::remove(wav.c_str());
    return ok;
}

namespace
{
// Bits packed highest first into 32-bit little-endian words, as SV7 stores them.
class BitWords
{
public:
    void put(uint32_t value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;)
        {
            Word = (Word << 1) | ((value >> i) & 1u);
            if (++Count == 32)
                flush();
        }
    }
    Bytes finish()
    {
        if (Count)
        {
            // Count is 1 to 31 here, which keeps the shift below the word's width. The bits 101
            // alone become 0xA0000000, stored as 00 00 00 A0.
            Word <<= 32 - Count;
            flush();
        }
        return Out;
    }

private:
    void flush()
    {
        putLE32(Out, Word);
        Word = 0;
        Count = 0;
    }
    Bytes Out;
    uint32_t Word = 0;
    unsigned Count = 0;
};
} // namespace

Bytes writeSilentSv7(uint32_t frames, unsigned rateIndex)
{
    BitWords w;
    w.put(frames, 32);
    w.put(0, 1);            // intensity stereo
    w.put(0, 1);            // mid/side
    w.put(1, 6);            // highest band
    w.put(10, 4);           // profile
    w.put(0, 2);            // link
    w.put(rateIndex & 3, 2);
    for (int i = 0; i < 5; ++i)
        w.put(0, 16);       // level, title and album gain and peak
    w.put(0, 1);            // true gapless
    w.put(0, 11);           // samples of the last frame
    w.put(0, 1);            // fast seek
    w.put(0, 19);
    w.put(0, 8);            // encoder version
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The 10 counts the bits after this field, 8 + 1 + 1, so it must change along with them.
        // Frames follow one another unaligned, 30 bits apiece.
        w.put(10, 20);      // frame length in bits
        w.put(0, 8);        // no resolution in the band
        w.put(1, 1);
        w.put(1, 1);
    }
    w.put(0, 11);
    Bytes out;
    putBytes(out, "MP+", 3);
    out.push_back(7);
    const Bytes body = w.finish();
    putBytes(out, body.data(), body.size());
    return out;
}

} // namespace formats
} // namespace velmora
