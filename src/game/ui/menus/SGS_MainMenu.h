#ifndef VELMORA_SGS_MAIN_MENU_H
#define VELMORA_SGS_MAIN_MENU_H

// The front-end game state: the 22 touch rectangles every front-end page
// and the confirmation dialogue use (all made off; the pages switch on the
// ones they show), its update handed to the menu manager, and every touch
// passed on to it unless the game is loading.

#include "zqGameState.h"

//! Touch rectangles of the front-end state.
const int SGS_MAIN_MENU_RECT_COUNT = 22;

class SGS_MainMenu : public zqGameState
{
public:
    SGS_MainMenu();

    void Init() override {}
    //! Drops the touch holds, then Init.
    void Reset() override
    {
        zqGameState::Reset();
        Init();
    }
    //! The menu manager's update.
    void Update(unsigned int dt) override;
    //! Nothing: the shell draws the menus itself, over the menu scene.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;
};

#endif
