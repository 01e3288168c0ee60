#ifndef VELMORA_TESTS_LEVEL_ZERO_RUN_H
#define VELMORA_TESTS_LEVEL_ZERO_RUN_H

// The whole game run on a sample-data folder into a level, as a player's
// choice would lead there, with a look at every frame in the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "GameShell.h"
#include "SampleLevel.h"
#include "ShellRunGuard.h"

namespace velmora
{
namespace testing
{

inline void pushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

//! One run of the game on folder: the hook asks for the level once the
//! menus are reached (and atMenus, called at each of their frames, agrees);
//! inLevel is called at every frame from the first in the level with the
//! count of such frames (from 1) and returns false to end the run; the run
//! ends anyway after frameLimit frames.
struct LevelRun
{
    std::vector<int> states;
    int loadSteps = 0;
    bool inLevel = false;
    bool stillRunning = false; //!< frames went on after the level was refused
    int rc = -1;
    std::string err;
};

inline LevelRun runLevel(const std::string& folder, int levelIndex,
                         const std::function<bool(int, CMainGame*)>& inLevel,
                         const std::function<bool(CMainGame*)>& atMenus = {}, int frameLimit = 3000)
{
    LevelRun run;
    velmora::testing::FirstRunChoice choice;
    bool toMenus = false, asked = false, quitSent = false, loading = false;
    int frame = 0, levelFrames = 0, afterRefusal = 0;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    run.rc = RunGameShell(folder.c_str(), [&] {
        choice.frame();
        CMainGame* game = getGame();
        if (run.states.empty() || run.states.back() != game->m_nGameState)
            run.states.push_back(game->m_nGameState);
        // From the title to the menus, and from there into the level, as a
        // player's choice would go (the menus' state hands over to the
        // level's).
        if (!toMenus && game->m_nGameState == GAME_STATE_SPLASH)
        {
            toMenus = true;
            game->SetNextGameState(GAME_STATE_MAIN_MENU, false);
        }
        if (toMenus && !asked && game->m_nGameState == GAME_STATE_MAIN_MENU && (!atMenus || atMenus(game)))
        {
            asked = true;
            game->m_pLevel->m_nLevel = levelIndex;
            game->SetNextGameState(GAME_STATE_START_LEVEL, false);
        }
        if (game->m_nGameState == GAME_STATE_LEVEL_LOADING)
        {
            loading = true;
            run.loadSteps = std::max(run.loadSteps, game->m_pLevel->m_nLoadStep);
        }
        bool done = ++frame > frameLimit;
        if (game->m_nGameState == GAME_STATE_IN_LEVEL)
        {
            run.inLevel = true;
            done = done || !inLevel(++levelFrames, game);
        }
        // A refused level: a few more frames show the game going on.
        if (loading && !run.inLevel && game->m_nGameState != GAME_STATE_LEVEL_LOADING &&
            game->m_nGameState != GAME_STATE_START_LEVEL)
        {
            run.stillRunning = ++afterRefusal > 10;
            done = done || run.stillRunning;
        }
        if (done && !quitSent)
        {
            quitSent = true;
            pushQuit();
        }
    });
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

//! The same into level 0.
inline LevelRun runLevelZero(const std::string& folder, const std::function<bool(int, CMainGame*)>& inLevel,
                             const std::function<bool(CMainGame*)>& atMenus = {})
{
    return runLevel(folder, velmora::sampledata::level0::Level, inLevel, atMenus);
}

} // namespace testing
} // namespace velmora

#endif
