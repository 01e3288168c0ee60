#ifndef VELMORA_MENU_PAGE_IN_GAME_MENU_H
#define VELMORA_MENU_PAGE_IN_GAME_MENU_H

// The pause menu of a running level. Stand-in: no entries; while it is the
// top page the game is paused.

#include "zqMenu.h"

class MenuPage_InGameMenu : public zqMenu
{
public:
    MenuPage_InGameMenu();

    //! Sets the game's paused flag.
    void OnPageEnter() override;
    //! Clears the game's paused flag.
    void OnPageExit() override;

    //! True while the page is on the menu manager's page stack.
    bool InGameMenuIsActive() const;

    //! The player confirmed leaving (the page is closing); never set here.
    bool m_leaveConfirmed;
};

#endif
