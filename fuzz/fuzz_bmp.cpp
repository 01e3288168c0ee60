// BMP pictures (the built-in font's format) through the loader, every pixel
// of the result read.
//
// Loader: src/engine/video/CImageLoaderBMP.cpp

#include "CImageLoaderBMP.h"
#include "FuzzInput.h"
#include "IImage.h"

using namespace irr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::IImageLoader* loader = video::createImageLoaderBMP();
    if (video::IImage* image = fuzz::loadImage(loader, data, size, "fuzz.bmp"))
    {
        fuzz::readPixels(image);
        image->drop();
    }
    return 0;
}
