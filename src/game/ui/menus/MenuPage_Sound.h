#ifndef VELMORA_MENU_PAGE_SOUND_H
#define VELMORA_MENU_PAGE_SOUND_H

// The sound page. Stand-in: only its slider-drag flags.

#include "zqMenu.h"

class MenuPage_Sound : public zqMenu
{
public:
    MenuPage_Sound();

    bool m_sfxGrabbed; //!< a touch holds the effects slider
    bool m_bgmGrabbed; //!< a touch holds the music slider
};

#endif
