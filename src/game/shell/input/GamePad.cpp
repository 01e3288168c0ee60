/*
 * Collects key requests as pending bits and folds them once per frame into held, pressed and
 * released masks. GamePadManager::Update delivers the queued touches first, whose handlers may
 * request keys, then updates pad 0 and copies its masks, so a touch counts in the frame that
 * delivers it.
 */
#include "GamePad.h"

#include "CTouchScreen.h"

GamePad::GamePad()
    : m_nKeysPressed(0), m_nKeysReleased(0), m_nKeys(0), m_nPendingPress(0), m_nPendingRelease(0),
      m_nKeysPressed2(0), m_nKeysReleased2(0), m_nKeys2(0)
{
}

void GamePad::KeyboardKeyPressed(int bits)
{
    m_nPendingPress |= static_cast<unsigned int>(bits);
}

void GamePad::KeyboardKeyReleased(int bits)
{
    m_nPendingRelease |= static_cast<unsigned int>(bits);
}

void GamePad::KeyboardUpdateKeys()
{
    const unsigned int p = m_nPendingPress;
    const unsigned int r = m_nPendingRelease;
    const unsigned int held = m_nKeys;
    const unsigned int pressed = m_nKeysPressed;
    const unsigned int released = m_nKeysReleased;
    // For a press and a release of 0x200 in one frame with nothing held, the bit is held, pressed
    // and released at once; the carried release clears the held bit in the next frame, and
    // ~released keeps it from being reported again.
    m_nKeys = ((p | held) & ~r) | (p & r);
    // A bit already held, or reported as pressed last frame, is not reported again, so a repeated
    // request gives one press.
    m_nKeysPressed = p & ~(pressed | held);
    m_nKeysReleased = r & ~released;
    // A press and a release in one frame carry the release into the next.
    m_nPendingRelease = p & r;
    m_nPendingPress = 0;
}

void GamePad::Update(unsigned int)
{
    UpdateKeys();
}

void GamePad::UpdateKeys()
{
    m_nKeysReleased2 = m_nKeys2;
    m_nKeysPressed2 = 0;
    m_nKeys2 = 0;
}

void GamePad::Reset()
{
    m_nKeysPressed = m_nKeysReleased = m_nKeys = 0;
    m_nPendingPress = m_nPendingRelease = 0;
    m_nKeysPressed2 = m_nKeysReleased2 = m_nKeys2 = 0;
}

GamePadManager::GamePadManager() : m_pGamePad(new GamePad()), m_nKeysPressed(0), m_nKeysReleased(0), m_nKeys(0)
{
    CTouchScreen::ClearEvents();
}

GamePadManager::~GamePadManager()
{
    delete m_pGamePad;
}

GamePad* GamePadManager::GetGamePad(int i)
{
    return i == 0 ? m_pGamePad : nullptr;
}

void GamePadManager::Update(unsigned int dt)
{
    CTouchScreen::UpdateEvents();
    m_pGamePad->KeyboardUpdateKeys();
    m_pGamePad->Update(dt);
    UpdateKeys();
}

void GamePadManager::ResetKeys()
{
    m_nKeysPressed = m_nKeysReleased = m_nKeys = 0;
    CTouchScreen::ClearEvents();
}

void GamePadManager::UpdateKeys()
{
    UpdateKeysState(0);
}

void GamePadManager::UpdateKeysState(int i)
{
    const GamePad* pad = GetGamePad(i);
    if (!pad)
        return;
    m_nKeysPressed = pad->GetKeysPressed();
    m_nKeysReleased = pad->GetKeysReleased();
    m_nKeys = pad->GetKeys();
}

void GamePadManager::ResetKeysState(int i)
{
    if (GetGamePad(i))
        m_nKeysPressed = m_nKeysReleased = m_nKeys = 0;
}
