// The main menu's frame through the whole game on the sample data and the
// headless GL ES driver: the game starts, the title is touched, and once the
// boy has landed and the main page is ready the next 300 frames of the real
// loop (update, menu scene, pages, effects, swap) are timed one by one.
// "mean_ms" and "worst_ms" are wall-clock milliseconds a frame (the loop
// paces itself, so these show the pace unless a frame runs late);
// "cpu_mean_ms" and "cpu_worst_ms" are the process's CPU time a frame (the
// GL driver's threads included), the work itself.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include <time.h>

#include <benchmark/benchmark.h>
#include <SDL/SDL.h>

#include "CMainGame.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameShell.h"
#include "MenuManager.h"
#include "SampleData.h"
#include "SaveFile.h"
#include "TouchDriver.h"
#include "zqMenu.h"

namespace
{
const int k_frames = 300;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void tap(int x, int y)
{
    velmora::testing::pushTap(getGame()->m_pDriver, x, y);
}

void BM_MainMenuFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    if (velmora::sampledata::generate(dir.path(), log) != velmora::sampledata::Result::Written)
    {
        state.SkipWithError("the sample data cannot be written");
        return;
    }
    formats::SaveFile save;
    save.firstRun = 0;
    save.language = 0;
    formats::writeSaveFile(dir.file("velmora.sav"), save);

    for (auto _ : state)
    {
        bool touched = false;
        int timed = -1, frame = 0;
        double total = 0, worst = 0, cpuTotal = 0, cpuWorst = 0, cpuLast = 0;
        std::chrono::steady_clock::time_point last;
        RunGameShell(dir.path().c_str(), [&] {
            CMainGame* game = getGame();
            const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
            const double cpu = cpuMs();
            if (timed >= 0)
            {
                const double ms = std::chrono::duration<double, std::milli>(now - last).count();
                total += ms;
                worst = std::max(worst, ms);
                cpuTotal += cpu - cpuLast;
                cpuWorst = std::max(cpuWorst, cpu - cpuLast);
            }
            last = now;
            cpuLast = cpu;
            if (!touched && game->m_nGameState == GAME_STATE_SPLASH &&
                dynamic_cast<GS_Splash*>(game->CurrentState()))
            {
                touched = true;
                tap(240, 160);
            }
            const zqMenu* top = game->m_pMenuManager ? game->m_pMenuManager->TopPage() : nullptr;
            if (timed < 0 && game->m_nGameState == GAME_STATE_MAIN_MENU && top && top->m_id == MENU_PAGE_MAIN_MENU &&
                top->m_isReady)
                timed = 0;
            else if (timed >= 0)
                ++timed;
            if (timed == k_frames || ++frame == 3000)
            {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        if (timed < k_frames)
        {
            state.SkipWithError("the main page did not come");
            return;
        }
        state.SetIterationTime(total / 1000.0);
        state.counters["mean_ms"] = total / k_frames;
        state.counters["worst_ms"] = worst;
        state.counters["cpu_mean_ms"] = cpuTotal / k_frames;
        state.counters["cpu_worst_ms"] = cpuWorst;
    }
}
BENCHMARK(BM_MainMenuFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
