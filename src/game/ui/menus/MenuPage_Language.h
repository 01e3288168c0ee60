#ifndef VELMORA_MENU_PAGE_LANGUAGE_H
#define VELMORA_MENU_PAGE_LANGUAGE_H

// The language page. Stand-in: it shows no flags; at its first update after
// each entry it does what the page does when the player picks English:
// English becomes the language, the texts are loaded, the save is written,
// and on the first run the title screen is requested.

#include "zqMenu.h"

class MenuPage_Language : public zqMenu
{
public:
    MenuPage_Language();

    void Update(unsigned int dt) override;
    void OnPageEnter() override;

    //! The English choice has been made since the page was entered.
    bool m_chosen;
};

#endif
