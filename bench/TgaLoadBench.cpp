// Loading 256 x 256 pictures through the TGA loader: from a memory file,
// 32-bit and 24-bit, stored raw (type 2) and run-length encoded (type 10),
// with the bottom row first (the writers' default, turned by the loader) or
// the top row first; and from files, 50 raw pictures in a folder through the
// driver's createImageFromFile as the game loads its textures (the files
// stay in the page cache). Bytes of pixels per second for each, and the raw
// load's time against the RLE load's (a raw picture should cost no more).
// The picture has the runs of a game texture: stretches of one colour
// between stretches of changing ones. A GL ES device is open while it
// loads, as in the game: the device's heap settings decide what large
// blocks cost.

#include "BenchBaseline.h"
#include "ByteOutput.h"
#include "CImageLoaderTGA.h"
#include "CMemoryReadFile.h"
#include "HeadlessDevice.h"
#include "IImage.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{

const int kSide = 256;
const int kFiles = 50;

struct Form
{
    unsigned bytesPerPixel;
    bool rle;
    bool topDown;
};

std::vector<uint8_t> picture(unsigned bytesPerPixel, uint32_t seed)
{
    std::vector<uint8_t> pixels;
    const size_t size = (size_t)kSide * kSide * bytesPerPixel;
    pixels.reserve(size);
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    while (pixels.size() < size)
    {
        // A run of one colour, then a stretch of changing colours.
        const uint32_t colour = next();
        const unsigned run = 1 + (next() >> 16) % 24;
        for (unsigned i = 0; i < run; ++i)
            for (unsigned b = 0; b < bytesPerPixel; ++b)
                pixels.push_back((uint8_t)(colour >> (8 * b)));
        const unsigned changing = (next() >> 16) % 8;
        for (unsigned i = 0; i < changing; ++i)
        {
            const uint32_t c = next();
            for (unsigned b = 0; b < bytesPerPixel; ++b)
                pixels.push_back((uint8_t)(c >> (8 * b)));
        }
    }
    pixels.resize(size);
    return pixels;
}

std::vector<uint8_t> tgaFile(const Form& form, uint32_t seed = 12345)
{
    const std::vector<uint8_t> pixels = picture(form.bytesPerPixel, seed);
    velmora::formats::TgaFile f;
    f.imageType = form.rle ? 10 : 2;
    f.width = f.height = kSide;
    f.depth = (uint8_t)(8 * form.bytesPerPixel);
    f.descriptor = form.topDown ? 0x20 : 0;
    f.pixels = form.rle ? velmora::formats::encodeTgaRle(pixels.data(), (size_t)kSide * kSide, form.bytesPerPixel)
                        : pixels;
    return velmora::formats::writeTga(f);
}

IrrlichtDevice* device()
{
    static IrrlichtDevice* const d = headlessDevice();
    return d;
}

void loadRepeatedly(benchmark::State& state, Form form)
{
    if (!device())
    {
        state.SkipWithError("no GL ES device");
        return;
    }
    std::vector<uint8_t> bytes = tgaFile(form);
    IImageLoader* loader = createImageLoaderTGA();
    for (auto _ : state)
    {
        io::CMemoryReadFile* file = new io::CMemoryReadFile(bytes.data(), (long)bytes.size(), "bench.tga", false);
        IImage* image = loader->loadImage(file);
        file->drop();
        if (!image)
        {
            state.SkipWithError("the picture did not load");
            break;
        }
        benchmark::DoNotOptimize(image->lock());
        image->drop();
    }
    loader->drop();
    state.SetBytesProcessed(state.iterations() * (int64_t)kSide * kSide * form.bytesPerPixel);
    state.counters["file_bytes"] = (double)bytes.size();
}

// 50 raw pictures (each its own pixels) written once into a folder, then
// loaded through the driver by path, every one per iteration.
void loadFiles(benchmark::State& state, unsigned bytesPerPixel)
{
    if (!device())
    {
        state.SkipWithError("no GL ES device");
        return;
    }
    char folder[] = "/tmp/velmora_tga_bench_XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no folder for the pictures");
        return;
    }
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i)
    {
        paths.push_back(std::string(folder) + "/picture" + std::to_string(i) + ".tga");
        velmora::formats::saveBytes(paths.back(), tgaFile({bytesPerPixel, false, false}, 777u + (uint32_t)i));
    }
    IVideoDriver* driver = device()->getVideoDriver();
    for (auto _ : state)
        for (const std::string& path : paths)
        {
            IImage* image = driver->createImageFromFile(path.c_str());
            if (!image)
            {
                state.SkipWithError("a picture did not load");
                break;
            }
            benchmark::DoNotOptimize(image->lock());
            image->drop();
        }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.SetBytesProcessed(state.iterations() * kFiles * (int64_t)kSide * kSide * bytesPerPixel);
}

void BM_TgaLoadRle(benchmark::State& state) { loadRepeatedly(state, {4, true, false}); }
void BM_TgaLoadRaw(benchmark::State& state) { loadRepeatedly(state, {4, false, false}); }
void BM_TgaLoadRawTopDown(benchmark::State& state) { loadRepeatedly(state, {4, false, true}); }
void BM_TgaLoadRle24(benchmark::State& state) { loadRepeatedly(state, {3, true, false}); }
void BM_TgaLoadRaw24(benchmark::State& state) { loadRepeatedly(state, {3, false, false}); }
void BM_TgaLoadRaw24TopDown(benchmark::State& state) { loadRepeatedly(state, {3, false, true}); }
void BM_TgaFiles32(benchmark::State& state) { loadFiles(state, 4); }
void BM_TgaFiles24(benchmark::State& state) { loadFiles(state, 3); }

} // namespace

BENCHMARK(BM_TgaLoadRle);
BENCHMARK(BM_TgaLoadRaw);
BENCHMARK(BM_TgaLoadRawTopDown);
BENCHMARK(BM_TgaLoadRle24);
BENCHMARK(BM_TgaLoadRaw24);
BENCHMARK(BM_TgaLoadRaw24TopDown);
BENCHMARK(BM_TgaFiles32);
BENCHMARK(BM_TgaFiles24);
static const bool comparedWithRle = velmora::bench::compareWithBaseline("BM_TgaLoadRaw", "BM_TgaLoadRle");
static const bool comparedWithRle24 = velmora::bench::compareWithBaseline("BM_TgaLoadRaw24", "BM_TgaLoadRle24");
VELMORA_BENCH_MAIN_WITH_BASELINES()
