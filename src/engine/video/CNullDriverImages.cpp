// Image codecs and image creation of the base driver. The codec lists are
// kept here; loading through them and making images come with the image code,
// which replaces the bodies that answer null below.
#include "CNullDriver.h"

namespace irr
{
namespace video
{

void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
    if (!loader)
        return;
    loader->grab();
    SurfaceLoader.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
    if (!writer)
        return;
    writer->grab();
    SurfaceWriter.push_back(writer);
}

IImage* CNullDriver::createImageFromFile(const c8*)
{
    return 0;
}

IImage* CNullDriver::createImageFromFile(io::IReadFile*)
{
    return 0;
}

bool CNullDriver::writeImageToFile(IImage*, const c8*, u32)
{
    return false;
}

IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT, const core::dimension2d<s32>&, void*, bool, bool)
{
    return 0;
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT, const core::dimension2d<s32>&)
{
    return 0;
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT, IImage*)
{
    return 0;
}

IImage* CNullDriver::createImage(IImage*, const core::position2d<s32>&, const core::dimension2d<s32>&)
{
    return 0;
}

IImage* CNullDriver::createScreenShot()
{
    return 0;
}

} // namespace video
} // namespace irr
