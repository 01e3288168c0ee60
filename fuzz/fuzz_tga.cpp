// TGA pictures through the loader, every pixel of the result read.
//
// Loader: src/engine/video/CImageLoaderTGA.cpp

#include "CImageLoaderTGA.h"
#include "FuzzInput.h"
#include "IImage.h"

using namespace irr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::IImageLoader* loader = video::createImageLoaderTGA();
    if (video::IImage* image = fuzz::loadImage(loader, data, size, "fuzz.tga"))
    {
        fuzz::readPixels(image);
        image->drop();
    }
    return 0;
}
