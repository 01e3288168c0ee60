// Until the game-state machine arrives: the frame does nothing, and
// suspending and resuming only keep the flag.
#include <SDL/SDL.h>

#include "CMainGame.h"

SDL_Joystick* g_joystick = nullptr;

void CMainGame::Loop()
{
}

void CMainGame::Suspend()
{
    m_bSuspended = true;
}

void CMainGame::Resume()
{
    m_bSuspended = false;
}
