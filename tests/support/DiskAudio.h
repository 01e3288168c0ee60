#ifndef VELMORA_TESTS_DISK_AUDIO_H
#define VELMORA_TESTS_DISK_AUDIO_H

// What the game plays, captured by SDL's "disk" audio driver into a file of
// 16-bit samples while a run lasts: the driver is chosen for the lifetime of
// the capture and the previous choice given back after it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Environment.h"

namespace velmora
{
namespace testing
{

class DiskAudioCapture
{
public:
    explicit DiskAudioCapture(const std::string& file) : File(file)
    {
        Env.set("SDL_AUDIODRIVER", "disk");
        Env.set("SDL_DISKAUDIOFILE", File);
        Env.set("SDL_DISKAUDIODELAY", "40");
    }
    DiskAudioCapture(const DiskAudioCapture&) = delete;
    DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

    //! Bytes written so far.
    long size() const
    {
        struct stat st;
        return stat(File.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    }

    //! The loudest sample (absolute value) between the byte offsets from and
    //! to (the end of the file when negative).
    int peak(long from = 0, long to = -1) const
    {
        std::ifstream in(File, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = to < 0 ? bytes.size() : std::min(bytes.size(), static_cast<size_t>(to));
        int loudest = 0;
        for (size_t i = static_cast<size_t>(std::max(from, 0L)) & ~size_t(1); i + 1 < end; i += 2)
        {
            const int16_t v =
                static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        }
        return loudest;
    }

private:
    std::string File;
    EnvironmentGuard Env;
};

} // namespace testing
} // namespace velmora

#endif
