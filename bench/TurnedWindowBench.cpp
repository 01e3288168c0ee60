// What showing the phone's screen upright costs a frame: a frame presented
// on a window of the screen's size, straight, against one drawn off screen
// and turned into a window lying sideways at the swap, in a virtual X server
// of its own (Xvfb).
#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <cstdlib>

#include "GLESContext.h"
#include "VirtualDisplay.h"

namespace
{
void presentFrames(benchmark::State& state, bool turned)
{
    velmora::testing::VirtualDisplay x;
    if (x.name().empty())
    {
        state.SkipWithError("Xvfb cannot start");
        return;
    }
    setenv("DISPLAY", x.name().c_str(), 1);
    unsetenv("EGL_PLATFORM");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A busy machine's new X server may refuse the first clients a while.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) < 0 && ++tries < 50)
        SDL_Delay(200);
    if (tries == 50)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    if (!SDL_SetVideoMode(turned ? 480 : 320, turned ? 320 : 480, 0, 0))
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        velmora::platform::GLESContext context;
        if (!context.create(320, 480, false, velmora::platform::GLESSurfaceKind::Window, turned) ||
            context.isTurned() != turned)
        {
            state.SkipWithError("no GL ES context on the window");
        }
        else
        {
            int n = 0;
            for (auto _ : state)
            {
                // The least a frame draws: a clear of the screen.
                glClearColor((n++ & 1) ? 1.0f : 0.0f, 0.5f, 0.25f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                benchmark::DoNotOptimize(context.swapBuffers());
            }
            glFinish();
        }
    }
    SDL_Quit();
}

void BM_PresentStraight(benchmark::State& state)
{
    presentFrames(state, false);
}
BENCHMARK(BM_PresentStraight)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PresentTurned(benchmark::State& state)
{
    presentFrames(state, true);
}
BENCHMARK(BM_PresentTurned)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
} // namespace
