// Loading one 256 x 256, 32-bit picture through the TGA loader from a memory
// file, stored raw (type 2) and run-length encoded (type 10): bytes of
// pixels per second for each, and the raw load's time against the RLE
// load's (a raw picture should cost no more). The picture has the runs of a
// game texture: stretches of one colour between stretches of changing ones.
// A GL ES device is open while it loads, as in the game: the device's heap
// settings decide what large blocks cost.

#include "BenchBaseline.h"
#include "CImageLoaderTGA.h"
#include "CMemoryReadFile.h"
#include "HeadlessDevice.h"
#include "IImage.h"
#include "ImageFiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace irr;
using namespace irr::video;

namespace
{

const int kSide = 256;
const unsigned kBytesPerPixel = 4;

std::vector<uint8_t> picture()
{
    std::vector<uint8_t> pixels;
    pixels.reserve((size_t)kSide * kSide * kBytesPerPixel);
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    while (pixels.size() < (size_t)kSide * kSide * kBytesPerPixel)
    {
        // A run of one colour, then a stretch of changing colours.
        const uint32_t colour = next();
        const unsigned run = 1 + (next() >> 16) % 24;
        for (unsigned i = 0; i < run; ++i)
            for (unsigned b = 0; b < kBytesPerPixel; ++b)
                pixels.push_back((uint8_t)(colour >> (8 * b)));
        const unsigned changing = (next() >> 16) % 8;
        for (unsigned i = 0; i < changing; ++i)
        {
            const uint32_t c = next();
            for (unsigned b = 0; b < kBytesPerPixel; ++b)
                pixels.push_back((uint8_t)(c >> (8 * b)));
        }
    }
    pixels.resize((size_t)kSide * kSide * kBytesPerPixel);
    return pixels;
}

std::vector<uint8_t> tgaFile(bool rle)
{
    const std::vector<uint8_t> pixels = picture();
    velmora::formats::TgaFile f;
    f.imageType = rle ? 10 : 2;
    f.width = f.height = kSide;
    f.depth = 8 * kBytesPerPixel;
    f.pixels = rle ? velmora::formats::encodeTgaRle(pixels.data(), (size_t)kSide * kSide, kBytesPerPixel) : pixels;
    return velmora::formats::writeTga(f);
}

void loadRepeatedly(benchmark::State& state, bool rle)
{
    static IrrlichtDevice* const device = headlessDevice();
    if (!device)
    {
        state.SkipWithError("no GL ES device");
        return;
    }
    std::vector<uint8_t> bytes = tgaFile(rle);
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
    state.SetBytesProcessed(state.iterations() * (int64_t)kSide * kSide * kBytesPerPixel);
    state.counters["file_bytes"] = (double)bytes.size();
}

void BM_TgaLoadRle(benchmark::State& state) { loadRepeatedly(state, true); }
void BM_TgaLoadRaw(benchmark::State& state) { loadRepeatedly(state, false); }

} // namespace

BENCHMARK(BM_TgaLoadRle);
BENCHMARK(BM_TgaLoadRaw);
static const bool comparedWithRle = velmora::bench::compareWithBaseline("BM_TgaLoadRaw", "BM_TgaLoadRle");
VELMORA_BENCH_MAIN_WITH_BASELINES()
