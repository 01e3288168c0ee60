// The whole game on the sample data asked to start a level that the data
// cannot give: the level says why in one line, and the shell goes back to
// the menus instead of playing it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GameShell.h"
#include "SampleData.h"

namespace sd = velmora::sampledata;

TEST(LevelRefused, TheShellReturnsToTheMenus)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    // Level 24 of the sample data has neither its entry nor its scene.
    std::vector<int> states;
    bool asked = false;
    int frame = 0;
    bool quitSent = false;
    bool loading = false;
    // No save yet: the first start asks for the language (English is tapped).
    velmora::testing::FirstRunChoice choice;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        choice.frame();
        CMainGame* game = getGame();
        if (states.empty() || states.back() != game->m_nGameState)
            states.push_back(game->m_nGameState);
        if (!asked && game->m_nGameState == GAME_STATE_SPLASH)
        {
            asked = true;
            game->m_pLevel->m_nLevel = 24;
            game->SetNextGameState(GAME_STATE_START_LEVEL, false);
        }
        if (game->m_nGameState == GAME_STATE_LEVEL_LOADING)
            loading = true;
        if (!quitSent && ((loading && game->m_nGameState == GAME_STATE_MENU_LOADING) || ++frame > 2000))
        {
            quitSent = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    EXPECT_THAT(err, ::testing::HasSubstr("Level 24 not loaded: "));
    // The start state hands over to the loading state within its frame.
    const std::vector<int> road = {GAME_STATE_SPLASH, GAME_STATE_LEVEL_LOADING, GAME_STATE_MENU_LOADING};
    EXPECT_NE(std::search(states.begin(), states.end(), road.begin(), road.end()), states.end())
        << ::testing::PrintToString(states);
    EXPECT_EQ(std::find(states.begin(), states.end(), GAME_STATE_IN_LEVEL), states.end());
}
