#include "SGS_MainMenu.h"

#include "CMainGame.h"
#include "MenuManager.h"

void SGS_MainMenu::Update(unsigned int dt)
{
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->Update(dt);
}

void SGS_MainMenu::Render()
{
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->Render();
}
