// ZIP archives: indexed by the reader over memory, every entry opened and
// read whole; then the same bytes mounted through the file system from a
// file and every entry opened by name.
//
// Loader: src/engine/core/CZipReader.cpp

#include <unistd.h>

#include <cstdio>
#include <string>

#include "CFileSystem.h"
#include "CZipReader.h"
#include "FuzzInput.h"

using namespace irr;

namespace
{
std::string archivePath()
{
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/velmora_fuzz_zip_" + std::to_string(getpid()) + ".zip";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    io::IReadFile* file = input.file("fuzz.zip");
    io::CZipReader* zip = new io::CZipReader(file, true, true);
    file->drop();
    for (u32 i = 0; i < zip->getFileCount(); ++i)
        if (io::IReadFile* entry = zip->openFile(static_cast<int>(i)))
        {
            fuzz::readAll(entry);
            entry->drop();
        }

    static const std::string path = archivePath();
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        io::CFileSystem* fs = new io::CFileSystem();
        if (fs->addZipFileArchive(path.c_str()))
            for (u32 i = 0; i < zip->getFileCount(); ++i)
                if (io::IReadFile* entry = fs->createAndOpenFile(zip->getFileInfo(i)->zipFileName.c_str()))
                {
                    fuzz::readAll(entry);
                    entry->drop();
                }
        fs->drop();
        std::remove(path.c_str());
    }
    zip->drop();
    return 0;
}
