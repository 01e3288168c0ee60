#ifndef VELMORA_MENU_PAGE_MAIN_MENU_H
#define VELMORA_MENU_PAGE_MAIN_MENU_H

// The main page of the front end: two big buttons leading to the play and
// options pages that slide in from both sides, a small corner button
// leading to the extra page, a caption, and a hidden ten-touch code that
// marks the whole game as completed.

#include <cstdint>

#include "irrArray.h"
#include "zqMenu.h"

//! Touch ids whose releases, in this order, complete the game.
const int MAIN_MENU_CHEAT_KEY_LENGTH = 10;
extern const int32_t cheatKey[MAIN_MENU_CHEAT_KEY_LENGTH];

class MenuPage_MainMenu : public zqMenu
{
public:
    explicit MenuPage_MainMenu(int id);
    ~MenuPage_MainMenu() override;

    //! The caption and the three buttons.
    void Init() override;
    void Reset() override;
    //! Nothing while the dialogue is open; else the buttons step, a due
    //! choice starts the exit, and the ends of the entry and exit slides
    //! switch the rectangles on or push the chosen page.
    void Update(unsigned int dt) override;
    void Render() override;

    //! The corner button's rectangle highlights nothing.
    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Every release feeds the code's history; without a pending action a
    //! button's release makes it the command item.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The menu boy beside the page; the big buttons slide in.
    void OnPageEnter() override;
    //! The menu camera snaps back to its target and turns.
    void OnPageExit() override;

    //! Rectangles off; the big buttons bounce and slide out; the command
    //! item's page is pushed once they have left. A command item without a
    //! next page is only dropped.
    void RequestToNextPage();

    //! The ids of the last releases (ten at most), oldest first.
    irr::core::array<int32_t> m_touchHistory;
};

#endif
