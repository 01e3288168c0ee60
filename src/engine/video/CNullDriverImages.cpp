// Image loaders, writers and image creation of the base driver.

#include "CNullDriver.h"

#include "CImage.h"
#include "CImageLoaderDDS.h"
#include "CImageLoaderTGA.h"
#include "IFileSystem.h"
#include "IImageLoader.h"
#include "IImageWriter.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "irrMemHint.h"
#include "os.h"

namespace irr
{
namespace video
{

// The list keeps its own reference, so the caller may drop the loader afterwards. Loaders are
// tried in the order they were added, which decides the winner when two accept the same file.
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

// A missing FileSystem is treated like a file that will not open: it is logged and gives null. A
// file that opens but that no loader can read gives null without a log entry here. The file is
// dropped on both outcomes of the load, and a returned image is the caller's to drop.
IImage* CNullDriver::createImageFromFile(const c8* filename)
{
    if (!filename)
        return 0;
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file)
    {
        os::Printer::log("Could not open file of image", filename, ELL_WARNING);
        return 0;
    }
    IImage* image = createImageFromFile(file);
    file->drop();
    return image;
}

// A misleading extension is not fatal: for TGA data named .dds, the loader chosen by name fails
// and the second pass can still find one by content. The file stays open and remains the caller's,
// with its read position left wherever the last loader stopped.
IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
    if (!file)
        return 0;
    // First the loaders that know the name, then those that know the content.
    for (u32 i = 0; i < SurfaceLoader.size(); ++i)
        if (SurfaceLoader[i]->isALoadableFileExtension(file->getFileName()))
        {
            file->seek(0);
            if (IImage* image = SurfaceLoader[i]->loadImage(file))
                return image;
        }
    for (u32 i = 0; i < SurfaceLoader.size(); ++i)
    {
        file->seek(0);
        if (SurfaceLoader[i]->isALoadableFileFormat(file))
        {
            // The format check may have read part of the header, so the loader needs the file
            // rewound again.
            file->seek(0);
            if (IImage* image = SurfaceLoader[i]->loadImage(file))
                return image;
        }
    }
    return 0;
}

// Writers matching the extension are tried in order until one succeeds. The file is opened anew,
// without appending, for each attempt, so a later writer does not continue after the output of a
// failed one. False means that no writer matched, no file opened or each attempt failed.
bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
    for (u32 i = 0; i < SurfaceWriter.size(); ++i)
        if (SurfaceWriter[i]->isAWriteableFileExtension(filename))
        {
            io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(filename, false) : 0;
            if (!file)
                continue;
            const bool written = SurfaceWriter[i]->writeImage(file, image, param);
            file->drop();
            if (written)
                return true;
        }
    return false;
}

// Nothing is checked here, so data must already hold enough pixels of this format for the given
// size.
IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
    return new (MEMHINT_NONE) CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return new (MEMHINT_NONE) CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
    return new (MEMHINT_NONE) CImage(format, imageToCopy);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
    return new (MEMHINT_NONE) CImage(imageToCopy, pos, size);
}

// The base has no picture to capture, so callers must be ready for null.
IImage* CNullDriver::createScreenShot()
{
    return 0;
}

} // namespace video
} // namespace irr
