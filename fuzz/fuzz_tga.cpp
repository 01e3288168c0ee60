// TGA pictures through the loader, every pixel of the result read.

#include "CImageLoaderTGA.h"
#include "FuzzInput.h"
#include "IImage.h"

using namespace irr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::IImageLoader* loader = video::createImageLoaderTGA();
    if (video::IImage* image = fuzz::loadImage(loader, data, size, "fuzz.tga"))
    {
        const core::dimension2d<s32> d = image->getDimension();
        volatile u32 sum = 0;
        for (s32 y = 0; y < d.Height; ++y)
            for (s32 x = 0; x < d.Width; ++x)
                sum = sum + image->getPixel(static_cast<u32>(x), static_cast<u32>(y)).color;
        image->drop();
    }
    return 0;
}
