#ifndef VELMORA_MENU_PAGE_LOAD_H
#define VELMORA_MENU_PAGE_LOAD_H

// The loading page: it covers the screen while a level or the 3D menu scene
// loads. Over the front end's background it shows a loading caption, the
// name of the level being loaded with its star coins, and the menu boy
// running along a rising path; every loading step moves him one point on
// (forwards into a level, backwards on the way back to the menus).

#include "zqMenu.h"

//! The boy's path: screen x, screen y and depth of each point.
extern const int BOY_POS_IN_LOADING_MENU[10][3];

class MenuPage_Load : public zqMenu
{
public:
    MenuPage_Load();
    ~MenuPage_Load() override;

    //! The caption (text 53 at the lower right).
    void Init() override;
    void Reset() override;
    void Update(unsigned int dt) override;
    //! Background, path picture, caption, the boy and the level's name and
    //! star coins.
    void Render() override;
    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;
    //! Starts the boy's run.
    void OnPageEnter() override;
    //! Clears the level's hand-over flag; the boy waits unless a level loads.
    void OnPageExit() override;

    //! Puts the boy at the start of his run: the last point running back
    //! when the menus load again after a level, else the first.
    void ResetLoadingBoy();
    //! One loading step: the boy is put on the point he was sent to and
    //! sent to the next.
    void SetBoyNextPos();

    int32_t m_boyStep = 0; //!< the point the boy was last placed at
};

#endif
