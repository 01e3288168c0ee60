#ifndef VELMORA_MENU_PAGE_SELECT_LEVEL_H
#define VELMORA_MENU_PAGE_SELECT_LEVEL_H

// The world and level selection rooms of the 3D menu. Stand-in: the flag the
// shell sets when it opens a room on return from a level, and what the
// camera controller reads and writes while it turns between the doors.

#include "zqMenu.h"

class MenuPage_SelectLevel : public zqMenu
{
public:
    explicit MenuPage_SelectLevel(int id) : zqMenu(id, false), m_isOpenedFromLevel(false) {}

    //! The camera settled on door index: it becomes the selected button.
    void SetLevelIndex(int index)
    {
        m_selected = index;
        SelectItem(index);
    }

    //! A scripted scene of the room is pending or playing.
    bool m_isCutScene = false;
    //! Touch rectangle of the last finger release.
    int32_t m_lastRect = -1;
    //! Set by every finger release, cleared by every press; the camera
    //! settles on a door after a release and clears it.
    bool m_isTouchReleased = false;
    //! An arrow turn runs; the camera settles on a door at its end and
    //! clears it.
    bool m_isArrowTurn = false;
    //! The camera may settle on doors (cleared while the boy leaves).
    bool m_canSnapToDoor = true;
    //! The page's entry keeps the camera its caller placed.
    bool m_isOpenedFromLevel;
};

#endif
