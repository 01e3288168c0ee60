#ifndef VELMORA_FUZZ_INPUT_H
#define VELMORA_FUZZ_INPUT_H

// What the fuzz targets share: the input as an engine read file, a private
// working folder for targets that open files by name, and a sink that makes
// the compiler keep every byte a target reads.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CMemoryReadFile.h"
#include "IImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"

namespace fuzz
{

//! The input copied into a block of its own (the engine's read files take
//! writable memory), 4-byte aligned for loaders that use it in place.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : Words(size / 4 + 1), Size(size)
    {
        if (size)
            std::copy(data, data + size, bytes());
    }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(Words.data()); }
    size_t size() const { return Size; }

    //! A read file over the copy; the caller drops it.
    irr::io::IReadFile* file(const char* name)
    {
        return irr::io::createMemoryReadFile(bytes(), static_cast<long>(Size), name, false);
    }

private:
    std::vector<uint32_t> Words;
    size_t Size;
};

//! Where the private folders are made, and the start of their names (the
//! process id follows).
inline const char* privateFolderBase() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }
const char* const PrivateFolderPrefix = "velmora_fuzz_game_";

//! The private folder of a process.
inline std::string privateFolder(pid_t pid)
{
    return std::string(privateFolderBase()) + "/" + PrivateFolderPrefix + std::to_string(pid);
}

//! Removes the private folders of processes that are gone (a finding ends a
//! target without running its exit handlers).
inline void removeFoldersOfEndedProcesses()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string prefix = PrivateFolderPrefix;
    for (fs::directory_iterator it(privateFolderBase(), error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || it->path() == fs::path(privateFolder(getpid())))
            continue;
        char* rest = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &rest, 10);
        if (pid <= 0 || *rest || it->status(error).type() != fs::file_type::directory)
            continue;
        struct stat info;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && stat(it->path().c_str(), &info) == 0 &&
            info.st_uid == getuid())
        {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

//! Changes once into a folder of this process's own, which goes when the
//! process ends through exit (libFuzzer's way out at the end of a run too).
inline void enterPrivateFolder()
{
    static bool entered = false;
    if (entered)
        return;
    removeFoldersOfEndedProcesses();
    static const std::string folder = privateFolder(getpid());
    if ((mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && chdir(folder.c_str()) == 0)
    {
        entered = true;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
}

//! Reads the whole file from where it stands, as a caller would use it.
inline void readAll(irr::io::IReadFile* file)
{
    uint8_t buffer[4096];
    volatile uint8_t sum = 0;
    int got;
    while ((got = file->read(buffer, sizeof buffer)) > 0)
        for (int i = 0; i < got; ++i)
            sum = sum + buffer[i];
}

//! Touches size bytes at p.
inline void touch(const void* p, size_t size)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = sum + b[i];
}

//! The input through an image loader as the driver uses it: asked whether
//! it takes the file, then given the file from its start.
inline irr::video::IImage* loadImage(irr::video::IImageLoader* loader, const uint8_t* data, size_t size,
                                     const char* name)
{
    Input input(data, size);
    irr::io::IReadFile* file = input.file(name);
    loader->isALoadableFileFormat(file);
    file->seek(0);
    irr::video::IImage* image = loader->loadImage(file);
    file->drop();
    return image;
}

//! Reads every pixel of an image.
inline void readPixels(irr::video::IImage* image)
{
    const irr::core::dimension2d<irr::s32> d = image->getDimension();
    volatile irr::u32 sum = 0;
    for (irr::s32 y = 0; y < d.Height; ++y)
        for (irr::s32 x = 0; x < d.Width; ++x)
            sum = sum + image->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y)).color;
}

} // namespace fuzz

#endif
