// Packed-file reading: sequential inflating of a 4 MB file, and locating the
// last entry of a 62-entry index from a fresh open (as the sprite loader
// does for each bank).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "LZMAFile.h"
#include "PackedFile.h"

namespace
{
std::string tempPath(const char* name)
{
    // The process id keeps benchmark processes running at the same time from overwriting or
    // removing each other's files.
    return "/tmp/velmora-bench-" + std::to_string(getpid()) + "-" + name;
}

// Gives the same bytes for the same n, since the seed is fixed. Of every three 256-byte blocks the
// first is pseudo-random and the next two are runs of 16 equal bytes: bytes 256 to 271 are all 16.
formats::Bytes content(size_t n)
{
    formats::Bytes b(n);
    uint32_t seed = 7;
    for (size_t i = 0; i < n; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits, and the seed advances for run bytes too.
        seed = seed * 1103515245u + 12345u;
        b[i] = (i / 256) % 3 ? static_cast<uint8_t>(i / 16) : static_cast<uint8_t>(seed >> 16);
    }
    return b;
}

void SequentialRead(benchmark::State& state)
{
    const size_t size = 4 << 20;
    const std::string path = tempPath("seq.bar");
    formats::writePackedFile(path, content(size));
    std::vector<unsigned char> buffer(4096);
    for (auto _ : state)
    {
        LZMAFile* f = LZMAFile::Open(path.c_str());
        // 4,194,304 bytes in steps of 4,096 make 1,024 reads; the size must stay a multiple of the
        // buffer, or the last read would ask for bytes past the end.
        for (size_t done = 0; done < size; done += buffer.size())
            f->read(buffer.data(), static_cast<unsigned int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        LZMAFile::Close(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    std::remove(path.c_str());
}
BENCHMARK(SequentialRead)->Unit(benchmark::kMillisecond);

void LocateLastOf62Entries(benchmark::State& state)
{
    std::vector<formats::Bytes> entries;
    // Sizes grow from 4,000 to 6,257 bytes, so no two entries are equally long.
    for (int i = 0; i < 62; ++i)
        entries.push_back(content(4000 + 37 * i));
    const std::string path = tempPath("index.bar");
    formats::writePackedFile(path, formats::buildEntryIndex(entries));
    for (auto _ : state)
    {
        LZMAFile* f = LZMAFile::Open(path.c_str());
        // Entry numbers start at 0, so 61 must follow the entry count if that changes.
        benchmark::DoNotOptimize(f->findEntry(61));
        LZMAFile::Close(f);
    }
    std::remove(path.c_str());
}
BENCHMARK(LocateLastOf62Entries)->Unit(benchmark::kMicrosecond);
} // namespace
