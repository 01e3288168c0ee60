// A level of the sample data (level 0 also grown by the generator's level
// scale) run through the whole game on the headless driver: once it is in
// play, the level is cleared and loaded again step by step under the clock,
// then its frames (CLevel::Update and Render at 33 ms) are timed. Each case
// runs in a process of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GameRunApart.h"
#include "GameShell.h"
#include "IVideoDriver.h"
#include "LevelResource.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "SampleWorlds.h"
#include "SpecialFXManager.h"

namespace sd = velmora::sampledata;

namespace
{
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Timings
{
    std::vector<double> steps; //!< ms of each DoLoad call, in order
    double frameMs = 0;        //!< mean ms of Update + Render
    double updateMs = 0;       //!< mean ms of Update alone
    bool ok = false;
};

Timings measure(const std::string& folder, int levelIndex, int frames)
{
    Timings out;
    velmora::testing::FirstRunChoice choice;
    velmora::bench::LevelRequest request;
    request.level = levelIndex;
    bool done = false;
    int frame = 0;
    RunGameShell(folder.c_str(), [&] {
        choice.frame();
        request.frame();
        CMainGame* game = getGame();
        if (!done && game->m_nGameState == GAME_STATE_IN_LEVEL)
        {
            done = true;
            CLevel* level = game->m_pLevel;
            // As the shell leaves a level: the effects first.
            if (game->m_pSpecialFX)
                game->m_pSpecialFX->Clear();
            level->ClearLevel();
            level->m_nLoadStep = 0;
            int r = 0;
            while (r == 0)
            {
                const Clock::time_point t = Clock::now();
                r = level->DoLoad();
                out.steps.push_back(msSince(t));
            }
            if (r == 1)
            {
                // As the shell does once a level is loaded.
                if (game->m_pSpecialFX)
                    game->m_pSpecialFX->Create();
                level->Restart(false);
                irr::video::IVideoDriver* driver = game->m_pDriver;
                const Clock::time_point t = Clock::now();
                double updates = 0;
                for (int i = 0; i < frames; ++i)
                {
                    const Clock::time_point u = Clock::now();
                    level->Update(33);
                    updates += msSince(u);
                    driver->beginScene(true, true, irr::video::SColor(0xff000000));
                    level->Render();
                    driver->endScene();
                }
                out.frameMs = msSince(t) / frames;
                out.updateMs = updates / frames;
                out.ok = true;
            }
        }
        if (done || ++frame > 3000)
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    return out;
}

//! measure() in a child process of its own.
Timings measureApart(const std::string& folder, int levelIndex, int frames)
{
    Timings out;
    const std::vector<double> values = velmora::bench::runApart([&] {
        const Timings t = measure(folder, levelIndex, frames);
        std::vector<double> v = {t.ok ? 1.0 : 0.0, t.frameMs, t.updateMs};
        v.insert(v.end(), t.steps.begin(), t.steps.end());
        return v;
    });
    if (values.size() >= 3)
    {
        out.ok = values[0] != 0;
        out.frameMs = values[1];
        out.updateMs = values[2];
        out.steps.assign(values.begin() + 3, values.end());
    }
    return out;
}

void BM_SampleLevel(benchmark::State& state)
{
    const int levelIndex = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    sd::Options options;
    options.levelScale = scale;
    if (sd::generate(dir.path(), log, options) != sd::Result::Written)
    {
        state.SkipWithError("the sample data could not be made");
        return;
    }
    const formats::LevelFiles files = sd::sampleLevels(scale)[static_cast<size_t>(levelIndex)];
    const double scriptsMB = files.level.entry.bytes().size() / 1e6;
    const double sceneMB = files.sceneFiles().front().second.size() / 1e6;
    const int waypoints = static_cast<int>(files.level.entry.waypoints.size());

    Timings t;
    for (auto _ : state)
        t = measureApart(dir.path(), levelIndex, 100);
    if (!t.ok || static_cast<int>(t.steps.size()) != waypoints + 4)
    {
        state.SkipWithError("the level did not load");
        return;
    }
    // Step 1 the resources, 2 the scene, one per way point, the bullet
    // pools, the finishing.
    double wpSum = 0, wpMax = 0;
    for (int i = 2; i < 2 + waypoints; ++i)
    {
        wpSum += t.steps[i];
        wpMax = std::max(wpMax, t.steps[i]);
    }
    state.counters["waypoints"] = waypoints;
    state.counters["resources_ms"] = t.steps[0];
    state.counters["scripts_MBps"] = scriptsMB / (t.steps[0] / 1000.0);
    state.counters["scene_ms"] = t.steps[1];
    state.counters["bdae_MBps"] = sceneMB / (t.steps[1] / 1000.0);
    state.counters["waypoint_mean_ms"] = wpSum / waypoints;
    state.counters["waypoint_max_ms"] = wpMax;
    state.counters["pools_ms"] = t.steps[2 + waypoints];
    state.counters["finish_ms"] = t.steps[3 + waypoints];
    state.counters["frame_ms"] = t.frameMs;
    state.counters["update_ms"] = t.updateMs;
}
} // namespace

//! Every sample level as played, then level 0 grown 4 and 16 times.
void SampleLevelCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"level", "scale"});
    for (int level = 0; level <= sd::worlds::LastLevel; ++level)
        b->Args({level, 1});
    b->Args({0, 4})->Args({0, 16});
}

BENCHMARK(BM_SampleLevel)->Apply(SampleLevelCases)->Iterations(1)->Unit(benchmark::kMillisecond);
