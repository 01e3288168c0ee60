#ifndef VELMORA_MENU_PAGE_IN_GAME_MENU_H
#define VELMORA_MENU_PAGE_IN_GAME_MENU_H

// The pause menu of a running level: five entries shown three at a time
// (restart, help, options, quit to the level selection, quit to the main
// menu), two scroll arrows and a resume button, on the in-level state's
// rectangles. While it is open the level stands still, the HUD's buttons
// are off and the sounds are paused. Restart and the quits ask first in the
// confirmation dialogue. A hidden sequence of ten touches opens the test
// page.

#include <cstdint>

#include "irrArray.h"
#include "zqMenu.h"

//! The hidden touch sequence that opens the test page.
extern const int32_t cheatKeyInGame[10];

class MenuPage_InGameMenu : public zqMenu
{
public:
    MenuPage_InGameMenu();
    ~MenuPage_InGameMenu() override;

    //! The title, the five entries, the two arrows and resume; scroll 0,
    //! not active.
    void Init() override;
    void Reset() override;
    //! The buttons step; a due choice opens the dialogue or starts the
    //! exit; the dialogue's answer; the arrival; the end of the exit slide.
    void Update(unsigned int dt) override;
    //! The title, the three shown entries, the arrows that can scroll and,
    //! unless the dialogue is open, resume.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Remembers the last ten rectangles; the hidden sequence opens the test
    //! page; otherwise scrolls, chooses an entry or resume.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The buttons slide in; opening over the level, the HUD's buttons go
    //! off, the game pauses and (unless the shell did) the sounds pause.
    void OnPageEnter() override;
    //! No choice pending; once the pause is over the game and the HUD run
    //! again.
    void OnPageExit() override;

    //! The page is open for the current pause (also under a sub-page).
    bool InGameMenuIsActive() const;
    //! Rectangles off; the buttons bounce and slide out.
    void RequestToNextPage();

    bool m_isInGameMenuActive = false;
    //! Rectangle ids released on this page, oldest first, at most ten.
    irr::core::array<int32_t> m_touchHistory;
    //! The first entry shown (0-2).
    int32_t m_scroll = 0;
    //! The player answered yes to restart or quit.
    bool m_leaveConfirmed;

private:
    //! The hidden sequence is complete.
    bool CheatKeyEntered() const;
    //! The exit slide has ended: push the sub-page or carry out the choice.
    void FinishTransition();
};

#endif
