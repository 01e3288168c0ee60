#ifndef VELMORA_MENU_PAGE_ABOUT_H
#define VELMORA_MENU_PAGE_ABOUT_H

// The credits page. Stand-in: only its scroll-drag flag.

#include "zqMenu.h"

class MenuPage_About : public zqMenu
{
public:
    MenuPage_About();

    bool m_isTouching; //!< a finger drags the text
};

#endif
