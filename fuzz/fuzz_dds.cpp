// DDS pictures through the loader, every mip-map level then decoded on the
// CPU as the texture code does when the GL lacks the format.
//
// Loader: src/engine/video/CImageLoaderDDS.cpp

#include <vector>

#include "CCompressedImage.h"
#include "CCompressedTextureDecoder.h"
#include "CImageLoaderDDS.h"
#include "FuzzInput.h"

using namespace irr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::IImageLoader* loader = video::createImageLoaderDDS();
    video::IImage* image = fuzz::loadImage(loader, data, size, "fuzz.dds");
    if (!image)
        return 0;
    // Stays DXT1 for every colour format other than DXT3 and DXT5.
    video::E_COMPRESSED_TEXTURE_FORMAT format = video::ECTF_DXT1;
    switch (image->getColorFormat())
    {
    case video::ECF_DXT3:
        format = video::ECTF_DXT3;
        break;
    case video::ECF_DXT5:
        format = video::ECTF_DXT5;
        break;
    default:
        break;
    }
    // Unchecked cast: it relies on the DDS loader returning only CCompressedImage objects.
    video::CCompressedImage* blocks = static_cast<video::CCompressedImage*>(image);
    const u8* at = static_cast<const u8*>(blocks->lock());
    u64 left = blocks->getImageDataSizeInBytes();
    u32 w = static_cast<u32>(blocks->getDimension().Width);
    u32 h = static_cast<u32>(blocks->getDimension().Height);
    // A mip-map count of 0 still means one level, the picture itself.
    const u32 levels = blocks->getMipMapCount() ? blocks->getMipMapCount() : 1;
    std::vector<u8> rgba;
    for (u32 level = 0; at && level < levels && w && h; ++level)
    {
        const u64 bytes = video::getCompressedLevelSize(format, w, h);
        // Stopping here keeps the unsigned subtraction from left below from wrapping round.
        if (bytes > left)
            break;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        // The decoder is given all the bytes left, not just this level's.
        video::decodeCompressedLevel(format, at, left, w, h, rgba.data());
        at += bytes;
        left -= bytes;
        // Sides halve but stop at 1, so 8x2 goes to 4x1, 2x1, 1x1; a zero side can only come from
        // the picture itself.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // Only now, since at points into the locked data.
    blocks->unlock();
    image->drop();
    return 0;
}
