// The 2D batch under a HUD-like load: 1,000 textured quads per frame from
// four textures, drawn in runs of 16 quads per texture, on a headless
// 480 x 320 context; beside it the same frame drawn by plain GL calls (one
// glDrawElements per texture run, no engine code), the least the GL needs.

#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "COGLES1Driver.h"
#include "COGLES1Texture.h"
#include "BenchBaseline.h"
#include "GLESContext.h"

using namespace irr;
using namespace irr::video;

namespace
{

// Both benchmarks draw the load these values set, at the places quadPosition gives, each inside
// its own HeadlessRun. 1,000 quads in runs of 16 make 62 full runs and a last one of 8, so a frame
// has 63 texture runs, with the four textures taking turns.
const int kQuads = 1000;
const int kTextures = 4;
const int kRun = 16;

//! A 64 x 64 texture of one grey level, uploaded directly.
struct BenchTexture : COpenGLESTexture
{
    // Needs a current GL context. The grey level fills all four channels, so it is the alpha as
    // well: grey 40 is drawn at 40/255 opacity.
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
        // GL gives a new texture object these two filters, so the fields agree with the GL state
        // although no glTexParameter call was made.
        MinFilter = GL_NEAREST_MIPMAP_LINEAR;
        MagFilter = GL_LINEAR;
    }
};

// SDL's dummy video and a headless context for one benchmark run.
struct HeadlessRun
{
    // A failed step marks the benchmark as skipped and leaves Ok false. SkipWithError does not
    // leave the benchmark function, so the caller must test Ok and return.
    explicit HeadlessRun(benchmark::State& state)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            state.SkipWithError("SDL video did not start");
            return;
        }
        StartedVideo = true;
        if (!Context.create(320, 480, false, velmora::platform::GLESSurfaceKind::Headless))
        {
            state.SkipWithError(Context.error().c_str());
            return;
        }
        Ok = true;
    }
    ~HeadlessRun()
    {
        // The context goes before the SDL video it was created under. SDL video is shut down only
        // if this object started it.
        Context.destroy();
        if (StartedVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    velmora::platform::GLESContext Context;
    bool StartedVideo = false;
    bool Ok = false;
};

// The moduli are 480 - 16 and 320 - 16, so a 16 x 16 quad stays inside a 480 x 320 area. Quad 100
// lands at (700 % 464, 1300 % 304) = (236, 84).
core::position2d<s32> quadPosition(int i) { return core::position2d<s32>((i * 7) % 464, (i * 13) % 304); }

void BM_Draw2DBatch(benchmark::State& state)
{
    HeadlessRun run(state);
    if (!run.Ok)
        return;
    COpenGLESDriver* driver = static_cast<COpenGLESDriver*>(
        createOpenGLDriver(core::dimension2d<s32>(320, 480), 0, 32, false, 0, false, false));
    // The surface is 320 wide and 480 high, while the quads are laid out on 480 x 320, hence the
    // turned 2D projection.
    driver->setOrthoOrientation(EOO_270);
    BenchTexture* textures[kTextures];
    for (int t = 0; t < kTextures; ++t)
        textures[t] = new BenchTexture(driver, (unsigned char)(60 * t + 40));

    const core::rect<s32> source(0, 0, 16, 16);
    u32 drawCalls = 0, binds = 0;
    for (auto _ : state)
    {
        driver->beginScene(false, false);
        driver->beginScene2D();
        for (int i = 0; i < kQuads; ++i)
        {
            // The texture changes every 16 quads: 0-15 use texture 0, 16-31 texture 1, and quad 64
            // is back at texture 0.
            const ITexture* texture = textures[(i / kRun) % kTextures];
            driver->draw2DImage(texture, quadPosition(i), source, 0, SColor(255, 255, 255, 255), true);
        }
        driver->endScene2D();
        // Waits until GL has carried out the frame, so the time covers the drawing and not just
        // the queueing of commands.
        glFinish();
        driver->endScene();
        // Overwritten each frame, so the counters report the last one.
        drawCalls = driver->getDrawCall2DCount();
        binds = driver->getTextureBindingCount();
    }
    state.counters["quads_per_second"] =
        benchmark::Counter((double)kQuads * (double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = (double)drawCalls;
    state.counters["binds_per_frame"] = (double)binds;

    // The textures were made with this driver and need its context, so they are dropped first;
    // run, declared before them, closes the context last.
    for (int t = 0; t < kTextures; ++t)
        textures[t]->drop();
    driver->drop();
}

// The same frame in plain GL: an orthographic projection, blending and the
// alpha test on, and per texture run its quads written into a client array
// and drawn with one glDrawElements.
void BM_Draw2DRawGL(benchmark::State& state)
{
    HeadlessRun run(state);
    if (!run.Ok)
        return;
    struct Vertex
    {
        // Four floats put the colour at byte 16 and make the stride 20; the pointer offsets in the
        // draw loop rely on this layout.
        GLfloat x, y, u, v;
        GLubyte r, g, b, a;
    };
    GLuint names[kTextures];
    glGenTextures(kTextures, names);
    std::vector<unsigned char> pixels(64 * 64 * 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int t = 0; t < kTextures; ++t)
    {
        std::fill(pixels.begin(), pixels.end(), (unsigned char)(60 * t + 40));
        glBindTexture(GL_TEXTURE_2D, names[t]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave
        // the texture incomplete, which disables texturing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    std::vector<GLushort> indices(kRun * 6);
    for (int q = 0; q < kRun; ++q)
    {
        const GLushort f = (GLushort)(q * 4);
        // Corners are numbered top left, bottom left, top right, bottom right, so the triangles
        // share the edge from 1 to 2. Quad 1 gives 4, 5, 6, 6, 5, 7. The list never changes, and a
        // shorter run uses just its front part.
        const GLushort quad[6] = {f, (GLushort)(f + 1), (GLushort)(f + 2), (GLushort)(f + 2), (GLushort)(f + 1),
                                  (GLushort)(f + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glViewport(0, 0, 320, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Y runs downwards on a 480 x 320 area that is stretched onto the 320 x 480 viewport without a
    // turn. A quad becomes about 10.7 x 24 pixels, which is still 256 pixels to fill.
    glOrthof(0, 480, 320, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    std::vector<Vertex> vertices(kRun * 4);
    for (auto _ : state)
    {
        for (int first = 0; first < kQuads; first += kRun)
        {
            // The last run starts at quad 992 and has 8 quads left.
            const int count = kQuads - first < kRun ? kQuads - first : kRun;
            for (int q = 0; q < count; ++q)
            {
                const core::position2d<s32> p = quadPosition(first + q);
                const GLfloat x0 = (GLfloat)p.X, y0 = (GLfloat)p.Y, x1 = x0 + 16, y1 = y0 + 16;
                Vertex* v = &vertices[(size_t)q * 4];
                // 16 of the texture's 64 texels give the 0.25, the same part the batch benchmark
                // draws.
                v[0] = {x0, y0, 0.0f, 0.25f, 255, 255, 255, 255};
                v[1] = {x0, y1, 0.0f, 0.0f, 255, 255, 255, 255};
                v[2] = {x1, y0, 0.25f, 0.25f, 255, 255, 255, 255};
                v[3] = {x1, y1, 0.25f, 0.0f, 255, 255, 255, 255};
            }
            glBindTexture(GL_TEXTURE_2D, names[(first / kRun) % kTextures]);
            const unsigned char* base = reinterpret_cast<const unsigned char*>(vertices.data());
            // These are client arrays, which glDrawElements reads during the call, so the next run
            // may overwrite the same vertices.
            glVertexPointer(2, GL_FLOAT, sizeof(Vertex), base);
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), base + 8);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), base + 16);
            glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, indices.data());
        }
        glFinish();
    }
    state.counters["quads_per_second"] =
        benchmark::Counter((double)kQuads * (double)state.iterations(), benchmark::Counter::kIsRate);
    glDeleteTextures(kTextures, names);
}

} // namespace

BENCHMARK(BM_Draw2DBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw2DRawGL)->Unit(benchmark::kMillisecond);
// Initialising this static makes the call before main starts. The two strings must follow the
// function names above, as the compiler does not check them.
static const bool comparedWithRawGL = velmora::bench::compareWithBaseline("BM_Draw2DBatch", "BM_Draw2DRawGL");
VELMORA_BENCH_MAIN_WITH_BASELINES()
