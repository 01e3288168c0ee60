// Sprite banks: painting 200 four-module frames per frame on the headless
// OpenGL ES driver, and loading bank 61 of a 62-bank "spriteslib.bar".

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
} // namespace
