#ifndef VELMORA_MENU_PAGE_SELECT_LEVEL_H
#define VELMORA_MENU_PAGE_SELECT_LEVEL_H

// The world and level selection rooms of the 3D menu. Stand-in: only the
// flag the shell sets when it opens a room on return from a level.

#include "zqMenu.h"

class MenuPage_SelectLevel : public zqMenu
{
public:
    explicit MenuPage_SelectLevel(int id) : zqMenu(id, false), m_isOpenedFromLevel(false) {}

    //! The page's entry keeps the camera its caller placed.
    bool m_isOpenedFromLevel;
};

#endif
