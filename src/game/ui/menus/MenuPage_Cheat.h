#ifndef VELMORA_MENU_PAGE_CHEAT_H
#define VELMORA_MENU_PAGE_CHEAT_H

// The hidden test page over the pause menu: nine buttons on a dark panel
// that finish the level, kill the boss, switch the two invincibility flags
// and force the player's form, and a back button. Every effect applies to
// the running level at once; the buttons do not slide.

#include <cstdint>

#include "zqMenu.h"

class MenuPage_Cheat : public zqMenu
{
public:
    MenuPage_Cheat();
    ~MenuPage_Cheat() override;

    //! The title, the nine grid buttons and back.
    void Init() override;
    void Reset() override;
    //! The buttons step; a due choice goes back or acts on the level.
    void Update(unsigned int dt) override;
    //! The title, the dark panel, the buttons.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Grid rectangles 24-32 and back (5) become the command item.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! Grid and back rectangles on; the pause menu's entries and the HUD's
    //! buttons off.
    void OnPageEnter() override;
    //! Grid and back rectangles off.
    void OnPageExit() override;

    //! The grid rectangle released last (24-32), -1 for none.
    int32_t m_chosenRect = -1;

private:
    //! The action of the chosen grid rectangle.
    void Act();
    //! Puts the boss of the current world into its death; false when the
    //! level has no such boss.
    bool KillBoss();
};

#endif
