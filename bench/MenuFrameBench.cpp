// Frames of the front end and of a level through the whole game on the
// sample data and the headless GL ES driver. Each benchmark drives the game
// like a player to its scene, then times the next 300 frames of the real
// loop (update, scene, pages or HUD, effects, swap) one by one:
// - the main menu: the title is touched; timed once the boy has landed and
//   the main page is ready;
// - a door room: with a record that has played world 0, play and continue
//   open the world room; timed once its camera has turned in and the boy
//   stands at his door;
// - the in-level HUD: level 0 is started; timed once the HUD is drawn.
// "mean_ms" and "worst_ms" are wall-clock milliseconds a frame (the loop
// paces itself, so these show the pace unless a frame runs late);
// "cpu_mean_ms" and "cpu_worst_ms" are the process's CPU time a frame (the
// GL driver's threads included), the work itself.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

#include <benchmark/benchmark.h>
#include <SDL/SDL.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameRunApart.h"
#include "GameShell.h"
#include "HUD.h"
#include "MenuManager.h"
#include "SampleData.h"
#include "SaveFile.h"
#include "SpecialFXManager.h"
#include "TouchDriver.h"
#include "zqMenu.h"

namespace
{
const int k_frames = 300;
//! A run that has not reached its scene by then gives up.
const int k_giveUp = 4000;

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

const zqMenu* topPage()
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    return menus ? menus->TopPage() : nullptr;
}

bool pageReady(int id)
{
    const zqMenu* top = topPage();
    return getGame()->m_nGameState == GAME_STATE_MAIN_MENU && top && top->m_id == id && top->m_isReady;
}

//! The title touched once it shows.
struct TitleTouch
{
    bool touched = false;
    void frame()
    {
        const GS_Splash* title = dynamic_cast<GS_Splash*>(getGame()->CurrentState());
        if (!touched && getGame()->m_nGameState == GAME_STATE_SPLASH && title && title->m_nFrameCounter >= 1)
        {
            touched = true;
            tap(240, 160);
        }
    }
};

//! The numbers of one timed run: reached (1 or 0), then the sums and the
//! worst frames.
enum
{
    REACHED,
    TOTAL_MS,
    WORST_MS,
    CPU_TOTAL_MS,
    CPU_WORST_MS,
    TIMING_COUNT
};

//! Runs the game on folder; drive is called every frame until it returns
//! true, and the 300 frames after that are timed.
std::vector<double> runAndTime(const std::string& folder, const std::function<bool()>& drive)
{
    std::vector<double> t(TIMING_COUNT, 0.0);
    int timed = -1, frame = 0;
    double cpuLast = 0;
    std::chrono::steady_clock::time_point last;
    RunGameShell(folder.c_str(), [&] {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        const double cpu = cpuMs();
        if (timed >= 0)
        {
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            t[TOTAL_MS] += ms;
            t[WORST_MS] = std::max(t[WORST_MS], ms);
            t[CPU_TOTAL_MS] += cpu - cpuLast;
            t[CPU_WORST_MS] = std::max(t[CPU_WORST_MS], cpu - cpuLast);
        }
        last = now;
        cpuLast = cpu;
        if (timed < 0 && drive())
            timed = 0;
        else if (timed >= 0)
            ++timed;
        if (timed == k_frames || ++frame == k_giveUp)
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    t[REACHED] = timed == k_frames ? 1.0 : 0.0;
    return t;
}

//! Times 300 frames of the scene drive leads to, on the sample data with
//! record save.
void timeFrames(benchmark::State& state, const formats::SaveFile& save, const std::function<bool()>& drive,
                const char* missing)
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
    formats::writeSaveFile(dir.file("velmora.sav"), save);

    for (auto _ : state)
    {
        // Each run in a process of its own, as the game runs on the phone.
        const std::vector<double> t = velmora::bench::runApart([&] { return runAndTime(dir.path(), drive); });
        if (t.size() != TIMING_COUNT || t[REACHED] == 0.0)
        {
            state.SkipWithError(missing);
            return;
        }
        state.SetIterationTime(t[TOTAL_MS] / 1000.0);
        state.counters["mean_ms"] = t[TOTAL_MS] / k_frames;
        state.counters["worst_ms"] = t[WORST_MS];
        state.counters["cpu_mean_ms"] = t[CPU_TOTAL_MS] / k_frames;
        state.counters["cpu_worst_ms"] = t[CPU_WORST_MS];
    }
}

//! A record of a player who chose English and has seen the first run.
formats::SaveFile englishPlayer()
{
    formats::SaveFile save;
    save.firstRun = 0;
    save.language = 0;
    return save;
}

void BM_MainMenuFrame(benchmark::State& state)
{
    TitleTouch title;
    timeFrames(
        state, englishPlayer(),
        [&] {
            title.frame();
            return pageReady(MENU_PAGE_MAIN_MENU);
        },
        "the main page did not come");
}
BENCHMARK(BM_MainMenuFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DoorRoomFrame(benchmark::State& state)
{
    // World 0 played, so the play page offers continue.
    formats::SaveFile save = englishPlayer();
    save.worldStates[0] = LEVEL_STATE_PLAYED;
    save.levelStates[0] = LEVEL_STATE_PLAYED;
    TitleTouch title;
    bool mainTapped = false, playTapped = false;
    int calm = 0;
    timeFrames(
        state, save,
        [&] {
            title.frame();
            if (!mainTapped && pageReady(MENU_PAGE_MAIN_MENU))
            {
                mainTapped = true;
                tap(240, 70);
            }
            else if (!playTapped && pageReady(MENU_PAGE_PLAY))
            {
                playTapped = true;
                tap(240, 70);
            }
            // The room at rest: the camera turned in, the boy at his door.
            const zqMenu* top = topPage();
            const CMainGame* game = getGame();
            const bool settled = top && top->m_id == MENU_PAGE_SELECT_WORLD && game->m_pLevel &&
                                 game->m_pLevel->m_Camera.m_fTurnAngle == 0.0f && !game->m_pMenuManager->m_boyRunning &&
                                 (!game->m_pSpecialFX || game->m_pSpecialFX->m_circleState == 0);
            calm = settled ? calm + 1 : 0;
            return calm >= 10;
        },
        "the world room did not come");
}
BENCHMARK(BM_DoorRoomFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InLevelHudFrame(benchmark::State& state)
{
    velmora::bench::LevelRequest request;
    timeFrames(
        state, englishPlayer(),
        [&] {
            request.frame();
            const CMainGame* game = getGame();
            return game->m_nGameState == GAME_STATE_IN_LEVEL && game->m_pHUD && game->m_pHUD->m_isShown;
        },
        "the level's HUD did not come");
}
BENCHMARK(BM_InLevelHudFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
