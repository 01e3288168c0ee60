// Opening a 20 MB archive of mixed stored and deflated entries and reading
// every entry through the file system.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CFileSystem.h"
#include "IReadFile.h"
#include "ZipWriter.h"

using velmora::formats::ZipEntry;
using velmora::formats::ZipWriter;

namespace
{
const int kEntries = 40;
const size_t kEntrySize = 512 * 1024; // 40 x 512 KB = 20 MB of content

std::string entryName(int i) { return "data/entry" + std::to_string(i) + ".bin"; }

// Content that deflates to about half, like textures and scene data.
std::vector<unsigned char> content(unsigned seed)
{
    std::vector<unsigned char> b(kEntrySize);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i % 2 ? rng() : i / 64);
    return b;
}

void BM_ZipOpenAndReadAll(benchmark::State& state)
{
    char folder[] = "/tmp/velmora-zipbench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    ZipWriter w;
    for (int i = 0; i < kEntries; ++i)
        w.add(entryName(i), content(i), i % 2 ? ZipEntry::Deflated : ZipEntry::Stored);
    const std::string archive = std::string(folder) + "/data.bar";
    w.writeFile(archive, false);

    std::vector<unsigned char> buffer(kEntrySize);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        irr::io::CFileSystem* fs = new irr::io::CFileSystem();
        fs->changeWorkingDirectoryTo(folder);
        if (!fs->addZipFileArchive("data.bar", true, true))
        {
            state.SkipWithError("archive not mounted");
            fs->drop();
            break;
        }
        for (int i = 0; i < kEntries; ++i)
        {
            irr::io::IReadFile* f = fs->createAndOpenFile(entryName(i).c_str());
            if (!f)
            {
                state.SkipWithError("entry not opened");
                break;
            }
            bytes += f->read(buffer.data(), static_cast<unsigned>(buffer.size()));
            f->drop();
        }
        fs->drop();
    }
    state.SetBytesProcessed(bytes);
    std::remove(archive.c_str());
    rmdir(folder);
}
BENCHMARK(BM_ZipOpenAndReadAll)->Unit(benchmark::kMillisecond);
} // namespace
