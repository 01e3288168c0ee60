#include "MenuPage_Language.h"

#include "CMainGame.h"
#include "MenuManager.h"
#include "StringManager.h"

MenuPage_Language::MenuPage_Language() : zqMenu(MENU_PAGE_LANGUAGE, true), m_chosen(false) {}

void MenuPage_Language::OnPageEnter()
{
    m_chosen = false;
}

void MenuPage_Language::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (m_chosen)
        return;
    m_chosen = true;
    CMainGame* game = getGame();
    if (game->m_pStringManager)
        game->m_pStringManager->m_nLanguage = LANGUAGE_UK;
    // The first-run flag stays: the shell clears it as the main menu is left.
    if (game->m_pMenuManager)
        game->m_pMenuManager->LoadLanguage(false);
    game->SaveUserData();
    if (game->m_userData.firstRun)
        game->SetNextGameState(GAME_STATE_SPLASH, false);
}
