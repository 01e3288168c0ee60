#ifndef VELMORA_MENU_PAGE_LOAD_H
#define VELMORA_MENU_PAGE_LOAD_H

// The loading page. Stand-in: it shows nothing and has no running boy; it
// only counts the loading steps it is told of.

#include "zqMenu.h"

class MenuPage_Load : public zqMenu
{
public:
    MenuPage_Load();

    //! Moves the running boy one point on (counts the call here).
    void SetBoyNextPos();

    int m_stepsShown = 0; //!< SetBoyNextPos calls
};

#endif
