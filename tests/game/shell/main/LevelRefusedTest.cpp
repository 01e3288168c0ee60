// The whole game on the sample data asked to start a level that the data
// cannot give: the level says why in one line, and the shell goes back to
// the menus instead of playing it, loads them and runs on in them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "CLevel.h"
#include "CMainGame.h"
#include "FirstRunChoice.h"
#include "Folders.h"
#include "GameShell.h"
#include "MenuManager.h"
#include "MergedOutput.h"
#include "TouchDriver.h"
#include "zqMenu.h"
#include "PackedFile.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "ShellRunGuard.h"

namespace sd = velmora::sampledata;

TEST(LevelRefused, TheShellReturnsToTheMenus)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    // Level 24 loses its entry: "scripts.bar" holding level 0's alone.
    ASSERT_TRUE(formats::writePackedFile(dir.file("scripts.bar"), sd::levelZeroScripts()));
    std::vector<int> states;
    bool asked = false;
    int frame = 0;
    bool quitSent = false;
    bool loading = false;
    // Frames after the menus' loading that follows the refusal: that loading
    // makes the effects again over the scene the refusal cleared.
    bool menusLoading = false;
    int menuFrames = 0;
    // No save yet: the first start asks for the language (English is tapped).
    velmora::testing::FirstRunChoice choice;
    velmora::testing::ShellRunGuard shell;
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
        if (loading && game->m_nGameState == GAME_STATE_MENU_LOADING)
            menusLoading = true;
        else if (menusLoading && game->m_nGameState != GAME_STATE_LEVEL_LOADING)
            ++menuFrames;
        if (!quitSent && (menuFrames > 10 || ++frame > 3000))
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
    EXPECT_GT(menuFrames, 10) << "the menus' loading ends and the menus run on: "
                              << ::testing::PrintToString(states);
    EXPECT_EQ(std::find(states.begin(), states.end(), GAME_STATE_IN_LEVEL), states.end());
}

// A new game on sample data whose opening level lost its scene: the
// refusal is a line of its own, and the menus come back to their main page,
// not to the level room that a player returning from a level sees.
TEST(LevelRefused, ANewGameWithoutItsLevelReturnsToTheMainPage)
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    std::ostringstream log;
    ASSERT_EQ(sd::generate(dir.path(), log), sd::Result::Written) << log.str();
    {
        // The opening's scene renamed in the archive's local header and its
        // directory alike.
        std::ifstream in(dir.file("data.bar"), std::ios::binary);
        std::string bar((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = "level_1_0.bdae";
        int renamed = 0;
        for (size_t at = bar.find(name); at != std::string::npos; at = bar.find(name, at + 1), ++renamed)
            bar[at + 8] = '9';
        ASSERT_EQ(renamed, 2);
        std::ofstream(dir.file("data.bar"), std::ios::binary | std::ios::trunc) << bar;
    }
    velmora::testing::FirstRunChoice choice;
    bool toMenus = false, playTapped = false, newGameTapped = false, refused = false, quitSent = false;
    int frame = 0, pageAfter = -2;
    std::vector<int> pagesAfter;
    velmora::testing::MergedOutput output;
    velmora::testing::ShellRunGuard shell;
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        choice.frame();
        CMainGame* game = getGame();
        MenuManager* menus = game->m_pMenuManager;
        const zqMenu* top = menus ? menus->TopPage() : nullptr;
        if (!toMenus && game->m_nGameState == GAME_STATE_SPLASH)
        {
            toMenus = true;
            game->SetNextGameState(GAME_STATE_MAIN_MENU, false);
        }
        if (game->m_nGameState == GAME_STATE_MAIN_MENU && top && top->m_isReady)
        {
            if (refused && pageAfter == -2)
            {
                pageAfter = top->m_id;
                pagesAfter.clear();
                for (int n = 0; n <= menus->m_stackTop; ++n)
                    pagesAfter.push_back(menus->m_pageStack[n] ? menus->m_pageStack[n]->m_id : -1);
            }
            else if (!playTapped && top->m_id == MENU_PAGE_MAIN_MENU)
            {
                playTapped = true;
                velmora::testing::pushTap(game->m_pDriver, 240, 70);
            }
            else if (!newGameTapped && top->m_id == MENU_PAGE_PLAY)
            {
                newGameTapped = true;
                velmora::testing::pushTap(game->m_pDriver, 280, 160);
            }
        }
        if (newGameTapped && game->m_nGameState == GAME_STATE_LEVEL_LOADING)
            refused = true;
        if (!quitSent && (pageAfter != -2 || ++frame > 3000))
        {
            quitSent = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const std::string out = output.finish();
    EXPECT_EQ(rc, 0) << out;
    ASSERT_TRUE(newGameTapped) << out;
    EXPECT_EQ(pageAfter, MENU_PAGE_MAIN_MENU);
    EXPECT_EQ(std::count(pagesAfter.begin(), pagesAfter.end(), (int)MENU_PAGE_PLAY), 0)
        << "no level room under it: " << ::testing::PrintToString(pagesAfter);
    ASSERT_NE(out.find("Level 27 not loaded: "), std::string::npos) << out;
    EXPECT_TRUE(velmora::testing::startsALine(out, "Level 27 not loaded: "))
        << out.substr(0, out.find("Level 27 not loaded: ") + 40);
}
