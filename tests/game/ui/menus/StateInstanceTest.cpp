// The in-level and front-end game states made by the game's factory.

#include "CLevel.h"
#include "CMainGame.h"
#include "MenuManager.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"

#include <gtest/gtest.h>

namespace
{

TEST(StateInstance, InLevelAndFrontEndStatesAreHarmless)
{
    CMainGame* game = getGame();
    CLevel level;
    game->m_pLevel = &level;

    zqGameState* inLevel = game->CreateStateInstance(STATE_INSTANCE_GAME);
    ASSERT_NE(nullptr, dynamic_cast<SGS_Game*>(inLevel));
    EXPECT_EQ(&level, static_cast<SGS_Game*>(inLevel)->m_pLevel);
    inLevel->Init();
    inLevel->Update(16);
    inLevel->Render();

    zqGameState* front = game->CreateStateInstance(STATE_INSTANCE_MAIN_MENU);
    ASSERT_NE(nullptr, dynamic_cast<SGS_MainMenu*>(front));
    // Without a menu manager nothing happens.
    front->Init();
    front->Update(16);
    front->Render();
    // With one, the update reaches it: the background scrolls.
    MenuManager menus;
    game->m_pMenuManager = &menus;
    menus.m_bgScroll = 295.0f;
    front->Update(28);
    front->Render();
    EXPECT_NEAR(menus.m_bgScroll, 292.05f, 1e-3f);

    game->m_pMenuManager = nullptr;
    game->m_pLevel = nullptr;
    delete inLevel;
    delete front;
}

} // namespace
