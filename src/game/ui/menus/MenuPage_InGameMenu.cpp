#include "MenuPage_InGameMenu.h"

#include "CMainGame.h"
#include "MenuManager.h"

MenuPage_InGameMenu::MenuPage_InGameMenu() : zqMenu(MENU_PAGE_IN_GAME_MENU, true), m_leaveConfirmed(false) {}

void MenuPage_InGameMenu::OnPageEnter()
{
    getGame()->m_bPaused = true;
}

void MenuPage_InGameMenu::OnPageExit()
{
    getGame()->m_bPaused = false;
}

bool MenuPage_InGameMenu::InGameMenuIsActive() const
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    return menus && menus->IsOnStack(this);
}
