// Musepack sound files: the input is saved as a ".mpc" file in the target's
// own folder and opened by the game's stream reader as a sound effect would
// be; everything it accepts is decoded to the end in pieces of the effect
// size and of odd sizes, then sought (start, middle, end, past the end) and
// decoded again, as music looping and restarting does.
//
// Loader: src/game/sound/CMpcStream.cpp

#include <cstdio>
#include <vector>

#include "CMpcStream.h"
#include "GameFuzz.h"

namespace
{
//! Decodes up to `limit` frames in pieces of `piece` frames; the frames got.
irr::s64 decode(CMpcStream& s, std::vector<irr::s16>& buffer, int piece, irr::s64 limit)
{
    const int channels = s.GetChannels();
    buffer.resize(static_cast<size_t>(piece) * channels);
    irr::s64 total = 0;
    int n;
    while (total < limit && (n = s.Decode(buffer.data(), piece)) > 0)
    {
        fuzz::touch(buffer.data(), static_cast<size_t>(n) * channels * sizeof(irr::s16));
        total += n;
    }
    return total;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader reports refused files on the standard output: keep the
    // fuzzer's own output readable and fast.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::saveAs("fuzz.mpc", data, size);
    // A minute of sound at most, however long a header claims.
    const irr::s64 limit = 3000000;
    std::vector<irr::s16> buffer;
    CMpcStream s;
    // At the file's own rate, then loaded again at a given rate and depth.
    if (!s.Load("fuzz.mpc", -1, 16))
        return 0;
    volatile int length = s.GetLength();
    const irr::s64 samples = s.GetPCMSize();
    decode(s, buffer, 4608, limit);
    volatile int pos = s.GetPos();
    for (irr::s64 to : {irr::s64(0), samples / 2, samples - 1, samples, samples + 1})
        if (s.GoTo(to))
            decode(s, buffer, 1000, 3000);

    if (s.Load("fuzz.mpc", 22050, 8))
    {
        length = s.GetLength();
        decode(s, buffer, 333, limit);
        pos = s.GetPos();
        if (s.GoTo(s.GetPCMSize() / 3))
            decode(s, buffer, 4608, limit);
    }
    (void)length;
    (void)pos;
    return 0;
}
