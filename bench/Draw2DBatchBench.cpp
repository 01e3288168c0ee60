// The 2D batch under a HUD-like load: 1,000 textured quads per frame from
// four textures, drawn in runs of 16 quads per texture, on a headless
// 480 x 320 context.

#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <vector>

#include "COGLES1Driver.h"
#include "COGLES1Texture.h"
#include "GLESContext.h"

using namespace irr;
using namespace irr::video;

namespace
{

const int kQuads = 1000;
const int kTextures = 4;
const int kRun = 16;

//! A 64 x 64 texture of one grey level, uploaded directly.
struct BenchTexture : COpenGLESTexture
{
    BenchTexture(COpenGLESDriver* driver, unsigned char grey)
        : COpenGLESTexture(core::dimension2d<s32>(64, 64), "bench", driver, false)
    {
        IsRenderTarget = false;
        std::vector<unsigned char> pixels(64 * 64 * 4, grey);
        glGenTextures(1, &TextureName);
        glBindTexture(GL_TEXTURE_2D, TextureName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        MinFilter = GL_NEAREST_MIPMAP_LINEAR;
        MagFilter = GL_LINEAR;
    }
};

void BM_Draw2DBatch(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("SDL video did not start");
        return;
    }
    velmora::platform::GLESContext context;
    if (!context.create(320, 480, false, velmora::platform::GLESSurfaceKind::Headless))
    {
        state.SkipWithError(context.error().c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    {
        COpenGLESDriver* driver = static_cast<COpenGLESDriver*>(
            createOpenGLDriver(core::dimension2d<s32>(320, 480), 0, 32, false, 0, false, false));
        driver->setOrthoOrientation(EOO_270);
        BenchTexture* textures[kTextures];
        for (int t = 0; t < kTextures; ++t)
            textures[t] = new BenchTexture(driver, (unsigned char)(60 * t + 40));

        const core::rect<s32> source(0, 0, 16, 16);
        u32 drawCalls = 0;
        for (auto _ : state)
        {
            driver->beginScene(false, false);
            driver->beginScene2D();
            for (int i = 0; i < kQuads; ++i)
            {
                const ITexture* texture = textures[(i / kRun) % kTextures];
                driver->draw2DImage(texture, core::position2d<s32>((i * 7) % 464, (i * 13) % 304), source, 0,
                                    SColor(255, 255, 255, 255), true);
            }
            driver->endScene2D();
            glFinish();
            driver->endScene();
            drawCalls = driver->getDrawCall2DCount();
        }
        state.counters["quads_per_second"] =
            benchmark::Counter((double)kQuads * (double)state.iterations(), benchmark::Counter::kIsRate);
        state.counters["draw_calls_per_frame"] = (double)drawCalls;

        for (int t = 0; t < kTextures; ++t)
            textures[t]->drop();
        driver->drop();
    }
    context.destroy();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

BENCHMARK(BM_Draw2DBatch)->Unit(benchmark::kMillisecond);
