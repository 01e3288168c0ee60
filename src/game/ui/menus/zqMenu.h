#ifndef VELMORA_ZQ_MENU_H
#define VELMORA_ZQ_MENU_H

// A menu page: a game state with a page id and the two hooks the menu
// manager calls when the page becomes, or stops being, the top of its page
// stack. Stand-in: no buttons; pages update and draw nothing.

#include "zqGameState.h"

class zqMenu : public zqGameState
{
public:
    zqMenu(int id, bool touchSelects);

    void Update(unsigned int dt) override;
    void Render() override;

    //! The page becomes the top of the page stack.
    virtual void OnPageEnter() {}
    //! The page stops being the top.
    virtual void OnPageExit() {}

    //! Highlights button n (there are no buttons yet).
    void SelectItem(int n);
    //! Clears every button's highlight (there are no buttons yet).
    void UnSelectAllItem();

    int m_id;            //!< MENU_PAGE_ id; -1 for the blank page
    bool m_touchSelects; //!< touches highlight buttons
    bool m_isReady;      //!< the enter animation has finished
    bool m_isActive;     //!< shown and not leaving
};

#endif
