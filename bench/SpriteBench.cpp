// Sprite banks: painting 200 four-module frames per frame on the headless
// OpenGL ES driver, loading bank 61 of a 62-bank "spriteslib.bar", and the
// load-time check of nested frames against the size of the bank.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "ASprite.h"
#include "CMainGame.h"
#include "HeadlessDevice.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "LZMAFile.h"
#include "SpriteBankWriter.h"

using namespace irr;

namespace
{
std::string tempPath(const char* name)
{
    return "/tmp/velmora-bench-" + std::to_string(getpid()) + "-" + name;
}

//! Four 16 x 16 modules placed side by side in frame 0, plus filler frames.
formats::SpriteBank fourModuleBank(int frames)
{
    formats::SpriteBank b;
    b.modules = {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}, {48, 0, 16, 16}};
    for (int f = 0; f < frames; ++f)
    {
        std::vector<formats::SpriteFModule> placed(4);
        for (int k = 0; k < 4; ++k)
        {
            placed[k].index = static_cast<uint16_t>(k);
            placed[k].x = static_cast<int16_t>(16 * k);
        }
        b.addFrame(placed);
    }
    return b;
}

void PaintFrames(benchmark::State& state)
{
    IrrlichtDevice* device = headlessDevice();
    if (!device)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    getGame()->m_pDriver = driver;
    const std::string path = tempPath("sprites.bar");
    formats::writeSpriteLibrary(path, {formats::buildSpriteBank(fourModuleBank(1))});
    LZMAFile* file = LZMAFile::Open(path.c_str());
    ASprite* sprite = new ASprite(file, 0);
    LZMAFile::Close(file);
    sprite->m_pTexture = driver->addTexture(core::dimension2d<s32>(64, 16), "bench", video::ECF_A8R8G8B8);
    for (auto _ : state)
    {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        driver->beginScene2D(true);
        for (int i = 0; i < 200; ++i)
            sprite->PaintFrame(0, (i * 7) % 400, (i * 13) % 300, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
        driver->endScene2D();
        driver->endScene();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 800);
    delete sprite;
    getGame()->m_pDriver = nullptr;
    device->drop();
    std::remove(path.c_str());
}
BENCHMARK(PaintFrames)->Unit(benchmark::kMillisecond);

void LoadLastBank(benchmark::State& state)
{
    std::vector<formats::Bytes> banks;
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        banks.push_back(formats::buildSpriteBank(fourModuleBank(40)));
    const std::string path = tempPath("spriteslib.bar");
    formats::writeSpriteLibrary(path, banks);
    for (auto _ : state)
    {
        LZMAFile* file = LZMAFile::Open(path.c_str());
        ASprite sprite(file, SPRITE_TABLE_SIZE - 1);
        benchmark::DoNotOptimize(sprite.m_nFrames);
        LZMAFile::Close(file);
    }
    std::remove(path.c_str());
}
BENCHMARK(LoadLastBank)->Unit(benchmark::kMicrosecond);

//! Nine layers of `width` frames: layer 0 draws a module, every frame above
//! places four frames of the layer below, so each top frame expands to
//! 4^8 = 65536 modules (the limit) while the bank holds 33 x width records.
formats::SpriteBank layeredBank(int width)
{
    formats::SpriteBank b;
    b.modules = {{0, 0, 1, 1}};
    for (int f = 0; f < width; ++f)
        b.addFrame({formats::SpriteFModule{}});
    for (int layer = 1; layer <= 8; ++layer)
        for (int f = 0; f < width; ++f)
        {
            std::vector<formats::SpriteFModule> placed(4);
            for (int k = 0; k < 4; ++k)
            {
                placed[k].index = static_cast<uint16_t>((layer - 1) * width + (f + k) % width);
                placed[k].flags = 0x10;
            }
            b.addFrame(placed);
        }
    return b;
}

void LoadBank(benchmark::State& state, const formats::SpriteBank& bank)
{
    const std::string path = tempPath("nested.bar");
    formats::writeSpriteLibrary(path, {formats::buildSpriteBank(bank)});
    for (auto _ : state)
    {
        LZMAFile* file = LZMAFile::Open(path.c_str());
        ASprite sprite(file, 0);
        benchmark::DoNotOptimize(sprite.m_nFrames);
        LZMAFile::Close(file);
    }
    // Records checked per second: flat when the check is linear.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bank.fmodules.size()));
    state.counters["frame_modules"] = static_cast<double>(bank.fmodules.size());
    std::remove(path.c_str());
}

//! Time grows with the number of records, not with how often frames are
//! placed.
void LoadNestedBank(benchmark::State& state)
{
    LoadBank(state, layeredBank(static_cast<int>(state.range(0))));
}
BENCHMARK(LoadNestedBank)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(100)->Unit(benchmark::kMicrosecond);

//! Each frame places the one below 16 times, 8 deep: refused for its size
//! (16^8 modules) after a check of its 129 records.
void LoadFanOut16Bank(benchmark::State& state)
{
    LoadBank(state, formats::nestedSpriteBank(16, 8));
}
BENCHMARK(LoadFanOut16Bank)->Unit(benchmark::kMicrosecond);
} // namespace
