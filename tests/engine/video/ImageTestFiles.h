#ifndef VELMORA_TEST_IMAGE_TEST_FILES_H
#define VELMORA_TEST_IMAGE_TEST_FILES_H

// Fixtures of the image tests: files in memory and pixel access helpers.

#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"
#include "ImageFiles.h"
#include "LogCapture.h"

#include <cstring>
#include <string>
#include <vector>

namespace imagetest
{

//! A read file in memory holding a copy of `bytes`, named `name`.
inline irr::io::IReadFile* memoryFile(const formats::Bytes& bytes, const char* name)
{
    irr::u8* block = new irr::u8[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    return irr::io::createMemoryReadFile(block, long(bytes.size()), name, true);
}

//! What `loader` makes of `bytes` read as a file named `name` (null when it
//! refuses them). The loader is dropped.
inline irr::video::IImage* loadWith(irr::video::IImageLoader* loader, const formats::Bytes& bytes, const char* name)
{
    irr::io::IReadFile* file = memoryFile(bytes, name);
    irr::video::IImage* image = loader->loadImage(file);
    file->drop();
    loader->drop();
    return image;
}

//! The image's pixel block as bytes.
inline std::vector<irr::u8> pixelBytes(irr::video::IImage* image)
{
    const irr::u8* p = static_cast<const irr::u8*>(image->lock());
    std::vector<irr::u8> out(p, p + image->getImageDataSizeInBytes());
    image->unlock();
    return out;
}

//! Every pixel of the image read through getPixel, row after row.
inline std::vector<irr::u32> pixelColors(const irr::video::IImage* image)
{
    std::vector<irr::u32> out;
    for (irr::s32 y = 0; y < image->getDimension().Height; ++y)
        for (irr::s32 x = 0; x < image->getDimension().Width; ++x)
            out.push_back(image->getPixel(irr::u32(x), irr::u32(y)).color);
    return out;
}

//! True when the code under test logged `text` (or "text: hint") at `level`.
inline bool logged(const std::string& text, irr::ELOG_LEVEL level)
{
    for (const SCapturedLog& entry : capturedLog())
        if (entry.Text == text && entry.Level == level)
            return true;
    return false;
}

} // namespace imagetest

#endif
