// Packed ".bar" files: the input is the file itself. Opened, its entry
// index looked up, and every entry (or the whole content) read through
// every read form, skips and seeks included.
//
// Loader: src/game/shell/files/LZMAFile.cpp src/game/shell/files/IFileReadI.cpp

#include "GameFuzz.h"
#include "IFileReadI.h"
#include "LZMAFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::saveAs("fuzz.bar", data, size);
    LZMAFile* file = LZMAFile::Open("fuzz.bar");
    if (!file)
        return 0;
    unsigned char buffer[512];
    // Unsigned: the values read are arbitrary and only keep the reads alive.
    volatile unsigned sink = 0;
    for (int entry = 0; entry < 8; ++entry)
    {
        if (!file->findEntry(entry))
            continue;
        sink = sink + static_cast<unsigned>(file->readChar()) + static_cast<unsigned>(file->readShort()) +
               static_cast<unsigned>(file->readInt()) + static_cast<unsigned>(file->readFloat() != 0);
        if (file->read(buffer, sizeof buffer) == 0)
            fuzz::touch(buffer, sizeof buffer);
        file->skip(3000);
    }
    file->fseek(0);
    while (file->ftell() < file->fileSize() && file->read(buffer, 100) == 0)
        file->skip(7);
    file->fseek(file->fileSize() / 2);
    file->fseek(1);
    sink = sink + static_cast<unsigned>(file->readInt());
    LZMAFile::Close(file);

    // The raw reader under it, with its cache and skips.
    IFileReadI* raw = IFileReadI::Open("fuzz.bar");
    if (raw)
    {
        while (raw->Read(buffer, 100) > 0)
            raw->Skip(70001);
        raw->FSeek(3);
        raw->Skip(5);
        raw->Read(buffer, sizeof buffer);
        IFileReadI::Close(raw);
    }
    return 0;
}
