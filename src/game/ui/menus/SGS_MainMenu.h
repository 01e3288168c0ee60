#ifndef VELMORA_SGS_MAIN_MENU_H
#define VELMORA_SGS_MAIN_MENU_H

// The front-end game state: it hands its update and drawing to the menu
// manager. Stand-in: no touch rectangles yet.

#include "zqGameState.h"

class SGS_MainMenu : public zqGameState
{
public:
    SGS_MainMenu() {}

    void Init() override {}
    void Update(unsigned int dt) override;
    void Render() override;
};

#endif
