#ifndef VELMORA_TESTS_FIRST_RUN_CHOICE_H
#define VELMORA_TESTS_FIRST_RUN_CHOICE_H

// The player's choice on a first start: once the language page shows its
// flags, one tap on the English flag, pushed as SDL events for the game's
// own next frame to deliver. Called from a run's frame hook.

#include <SDL/SDL.h>

#include "CMainGame.h"
#include "MenuManager.h"
#include "TouchDriver.h"

namespace velmora
{
namespace testing
{

class FirstRunChoice
{
public:
    void frame()
    {
        CMainGame* game = getGame();
        const zqMenu* top = game->m_pMenuManager ? game->m_pMenuManager->TopPage() : nullptr;
        if (Tapped || game->m_nGameState != GAME_STATE_MAIN_MENU || !top || top->m_id != MENU_PAGE_LANGUAGE ||
            !top->m_isReady || !game->m_pDriver)
            return;
        // English, the first flag of the centred layout.
        pushTap(game->m_pDriver, 120, 130);
        Tapped = true;
    }

    bool Tapped = false;
};

} // namespace testing
} // namespace velmora

#endif
