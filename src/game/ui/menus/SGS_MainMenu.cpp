#include "SGS_MainMenu.h"

#include "CMainGame.h"
#include "MenuManager.h"

namespace
{
struct RectSpec
{
    int x, y, w, h;
};

// Rectangle i has id i: 0-2 the main page's buttons, 3-5 below the screen,
// 6 the bottom-right button, 7-10 the sound page, 11-16 two rows of three,
// 17 and 18 the top corners, 19 and 20 the dialogue's yes and no, 21 the
// whole screen.
const RectSpec k_menuRects[SGS_MAIN_MENU_RECT_COUNT] = {
    {100, 33, 280, 75},  {140, 123, 280, 75}, {140, 213, 280, 75}, {100, 513, 280, 75}, {100, 513, 280, 75},
    {100, 513, 280, 75}, {423, 277, 50, 40},  {150, 215, 110, 50}, {300, 215, 110, 50}, {160, 75, 249, 40},
    {160, 135, 249, 40}, {113, 105, 115, 50}, {233, 105, 115, 50}, {353, 105, 115, 50}, {113, 165, 115, 50},
    {233, 165, 115, 50}, {353, 165, 115, 50}, {0, 0, 80, 80},      {400, 0, 80, 80},    {110, 195, 118, 50},
    {253, 195, 118, 50}, {0, 0, 480, 320}};

//! The menu manager, unless the game is loading (touches are dropped then).
MenuManager* touchedMenus()
{
    CMainGame* game = getGame();
    const int state = game->m_nGameState;
    if (state == GAME_STATE_LEVEL_LOADING || state == GAME_STATE_START_LEVEL || state == GAME_STATE_MENU_LOADING)
        return nullptr;
    return game->m_pMenuManager;
}
} // namespace

SGS_MainMenu::SGS_MainMenu()
{
    CreateRects(SGS_MAIN_MENU_RECT_COUNT);
    for (int i = 0; i < SGS_MAIN_MENU_RECT_COUNT; ++i)
    {
        const RectSpec& r = k_menuRects[i];
        AddRectangle(i, r.x, r.y, r.w, r.h);
        RectAt(i)->enabled = false;
    }
}

void SGS_MainMenu::Update(unsigned int dt)
{
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->Update(dt);
}

void SGS_MainMenu::Render()
{
    zqGameState::Render();
}

void SGS_MainMenu::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (MenuManager* menus = touchedMenus())
        menus->OnMouseEnter(x, y, id, inside);
}

void SGS_MainMenu::OnMouseLeave(int id, bool inside)
{
    if (MenuManager* menus = touchedMenus())
        menus->OnMouseLeave(id, inside);
}

void SGS_MainMenu::OnMouseAction(int x, int y, int id, bool inside)
{
    if (MenuManager* menus = touchedMenus())
        menus->OnMouseAction(x, y, id, inside);
}

void SGS_MainMenu::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    if (MenuManager* menus = touchedMenus())
        menus->OnMouseDrag(x, y, dx, dy, id, inside);
}
