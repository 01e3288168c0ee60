// The game singleton's state stack and its factory of game-state objects.
#include "CMainGame.h"

#include <string>

#include "GS_Splash.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"
#include "os.h"
#include "zqGameState.h"

// Changes the game state through exit and entry actions, and keeps a bounded stack of state
// objects whose top one is current. A requested state waits in m_nNextGameState until
// DoChangeGameState applies it. Pushing calls Create on the new state; popping calls Release and
// then Resume on the state uncovered.
void CMainGame::SetNextGameState(int state, bool now)
{
    m_nNextGameState = state;
    if (now && state >= 0)
        DoChangeGameState();
}

void CMainGame::DoChangeGameState()
{
    if (m_nNextGameState < 0)
        return;
    // Both actions run before the fields change, so they can still read the old state and the
    // target.
    OnExitGameState(m_nGameState);
    OnEnterGameState(m_nNextGameState);
    m_nPrevGameState = m_nGameState;
    // An entry action may have asked for another state: that one is taken.
    m_nGameState = m_nNextGameState;
    m_nNextGameState = -1;
}

void CMainGame::PushState(zqGameState* s)
{
    if (!s)
    {
        // A null state empties the stack and falls back to the error state.
        ClearStateStack();
        s = m_pErrorState;
        if (!s)
            return; // no error state: the stack stays empty
    }
    if (m_nStateTop + 1 >= STATE_STACK_SIZE)
    {
        irr::os::Printer::log("Game state not pushed",
                              ("the state stack holds " + std::to_string(STATE_STACK_SIZE) + " states").c_str(),
                              irr::ELL_WARNING);
        return;
    }
    m_pStateStack[++m_nStateTop] = s;
    s->Create();
}

void CMainGame::PopState()
{
    if (m_nStateTop < 0)
        return;
    zqGameState* s = m_pStateStack[m_nStateTop];
    m_pStateStack[m_nStateTop--] = nullptr;
    s->Release();
    if (m_nStateTop >= 0)
        m_pStateStack[m_nStateTop]->Resume();
}

zqGameState* CMainGame::CurrentState() const
{
    return m_nStateTop >= 0 ? m_pStateStack[m_nStateTop] : nullptr;
}

void CMainGame::ClearStateStack()
{
    while (m_nStateTop >= 0)
        PopState();
}

void CMainGame::ChangeState(zqGameState* s)
{
    if (m_nStateTop >= 0)
    {
        zqGameState* old = m_pStateStack[m_nStateTop];
        m_pStateStack[m_nStateTop--] = nullptr;
        old->Release();
        // Unlike PopState, this deletes the replaced object, so pointers kept elsewhere become
        // stale. The error state is spared because it is reused, and s because it is about to be
        // pushed.
        if (old != m_pErrorState && old != s)
            delete old;
    }
    PushState(s);
}

void CMainGame::SetExitErrorMode()
{
    PushState(m_pErrorState);
}

zqGameState* CMainGame::CreateStateInstance(int id)
{
    switch (id)
    {
    case STATE_INSTANCE_GAME:
        return new SGS_Game(m_pLevel);
    case STATE_INSTANCE_MAIN_MENU:
        return new SGS_MainMenu();
    case STATE_INSTANCE_SPLASH:
        return new GS_Splash();
    default:
        return nullptr;
    }
}
