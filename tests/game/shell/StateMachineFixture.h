#ifndef VELMORA_TESTS_STATE_MACHINE_FIXTURE_H
#define VELMORA_TESTS_STATE_MACHINE_FIXTURE_H

// The game singleton with the recording fakes of the level, effects and
// menus in place, and the game clock under the test's control; the game is
// released and made anew at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLevel.h"
#include "CMainGame.h"
#include "FakeLog.h"
#include "GS_Splash.h"
#include "GameRelease.h"
#include "GameUtils.h"
#include "HUD.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "MenuPage_InGameMenu.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

namespace velmora
{
namespace testing
{

typedef std::vector<std::string> Calls;

class StateMachineTest : public ::testing::Test
{
protected:
    StateMachineTest() : Game(getGame())
    {
        Now = 10000;
        SetGameClockSource(&clock);
        Game->m_pScene = new Scene3d(nullptr);
        Game->m_pLevel = new CLevel();
        Game->m_pLevel->m_pScene = Game->m_pScene;
        Game->m_pMenuManager = new MenuManager();
        Game->m_pSpecialFX = new SpecialFXManager(Game->m_pLevel);
        Game->m_pGameState = static_cast<SGS_Game*>(Game->CreateStateInstance(STATE_INSTANCE_GAME));
        Game->m_pMainMenuState = static_cast<SGS_MainMenu*>(Game->CreateStateInstance(STATE_INSTANCE_MAIN_MENU));
        Game->m_pSplashState = static_cast<GS_Splash*>(Game->CreateStateInstance(STATE_INSTANCE_SPLASH));
        Game->m_userData.firstRun = 0;
        fakes::reset();
    }
    ~StateMachineTest() override { SetGameClockSource(nullptr); }

    static unsigned int clock() { return Now; }

    MenuManager* menus() { return Game->m_pMenuManager; }
    zqMenu* page(int id) { return menus()->m_pages[id]; }
    MenuPage_InGameMenu* inGameMenu()
    {
        return static_cast<MenuPage_InGameMenu*>(menus()->m_pages[MENU_PAGE_IN_GAME_MENU]);
    }
    //! The ids of the menu page stack, bottom first.
    std::vector<int> pageStack()
    {
        std::vector<int> ids;
        for (int i = 0; i <= menus()->m_stackTop; ++i)
            ids.push_back(menus()->m_pageStack[i] ? menus()->m_pageStack[i]->m_id : -100);
        return ids;
    }
    //! Current state, stack and a HUD as in a running level.
    void inLevel()
    {
        Game->m_nGameState = GAME_STATE_IN_LEVEL;
        Game->PushState(Game->m_pGameState);
        delete Game->m_pHUD;
        Game->m_pHUD = new HUD();
        Game->m_pHUD->m_isShown = true;
        fakes::reset();
    }

    static inline unsigned int Now = 0;
    GameReleaseGuard Release; // what the test made in the game goes with it
    CMainGame* Game;
};

} // namespace testing
} // namespace velmora

#endif
