// Decoding a 512 x 512 PVRTC 4-bpp texture with all its levels on the CPU,
// as the texture code does when the GL has no PVRTC support.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "CCompressedTextureDecoder.h"

namespace
{
void BM_PvrtcDecode4bppAllLevels(benchmark::State& state)
{
    const uint32_t side = 512;
    std::vector<std::vector<uint8_t>> levels;
    std::mt19937 rng(7);
    uint64_t pixels = 0;
    for (uint32_t s = side; s >= 1; s /= 2)
    {
        std::vector<uint8_t> level(irr::video::getCompressedLevelSize(irr::video::ECTF_PVRTC_4BPP, s, s));
        for (auto& b : level)
            b = static_cast<uint8_t>(rng());
        levels.push_back(level);
        pixels += (uint64_t)s * s;
    }
    std::vector<uint8_t> out(side * side * 4);
    for (auto _ : state)
    {
        uint32_t s = side;
        for (const auto& level : levels)
        {
            if (!irr::video::decodeCompressedLevel(irr::video::ECTF_PVRTC_4BPP, level.data(), level.size(), s, s,
                                                   out.data()))
                state.SkipWithError("decode failed");
            s /= 2;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter((double)pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PvrtcDecode4bppAllLevels)->Unit(benchmark::kMillisecond);
} // namespace
