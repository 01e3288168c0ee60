// The block decoders alone. The first bytes choose the format and the size
// (sides up to 255, rounded to powers of two when byte 3 says so); the rest
// is the level's data.
//
// Loader: src/engine/video/CCompressedTextureDecoder.cpp

#include <vector>

#include "CCompressedTextureDecoder.h"
#include "FuzzInput.h"

using namespace irr;

namespace
{
u32 powerOfTwoAtLeast(u32 v)
{
    u32 p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const video::E_COMPRESSED_TEXTURE_FORMAT format = static_cast<video::E_COMPRESSED_TEXTURE_FORMAT>(data[0] % 5);
    u32 w = data[1];
    u32 h = data[2];
    if (data[3] & 1)
    {
        w = powerOfTwoAtLeast(w);
        h = powerOfTwoAtLeast(h);
    }
    fuzz::Input input(data + 4, size - 4);
    video::getCompressedLevelSize(format, w, h);
    std::vector<u8> rgba(static_cast<size_t>(w) * h * 4 + 1);
    video::decodeCompressedLevel(format, input.bytes(), input.size(), w, h, rgba.data());
    return 0;
}
