#ifndef VELMORA_GAME_PAD_H
#define VELMORA_GAME_PAD_H

// Key bits requested by the touch handlers, turned once per frame into the
// pressed, released and held masks that the player control reads.

#include "CSingleton.h"

enum
{
    GAMEPAD_KEY_LEFT = 0x1,
    GAMEPAD_KEY_RIGHT = 0x2,
    GAMEPAD_KEY_DOWN = 0x4,
    GAMEPAD_KEY_UP = 0x8,
    GAMEPAD_KEY_WALK_UP = 0x10,
    GAMEPAD_KEY_WALK_DOWN = 0x20,
    GAMEPAD_KEY_WALK_LEFT = 0x40,
    GAMEPAD_KEY_WALK_RIGHT = 0x80,
    GAMEPAD_KEY_ATTACK = 0x100,
    GAMEPAD_KEY_JUMP = 0x200,
    GAMEPAD_KEY_STEP_MODE = 0x2000,
    GAMEPAD_KEY_STEP = 0x4000,
    GAMEPAD_KEY_ACTION = 0x8000,
    GAMEPAD_KEY_RUN_UP = 0x10000,
    GAMEPAD_KEY_RUN_DOWN = 0x20000,
    GAMEPAD_KEY_RUN_LEFT = 0x40000,
    GAMEPAD_KEY_RUN_RIGHT = 0x80000
};

class GamePad
{
public:
    GamePad();

    //! pending press |= bits.
    void KeyboardKeyPressed(int bits);
    //! pending release |= bits.
    void KeyboardKeyReleased(int bits);
    //! The frame's key update from the pending requests.
    void KeyboardUpdateKeys();
    //! Moves the second set along (it stays 0).
    void Update(unsigned int dt);
    void UpdateKeys();
    //! Every mask 0.
    void Reset();

    unsigned int GetKeysPressed() const { return m_nKeysPressed | m_nKeysPressed2; }
    unsigned int GetKeysReleased() const { return m_nKeysReleased | m_nKeysReleased2; }
    unsigned int GetKeys() const { return m_nKeys | m_nKeys2; }

    unsigned int m_nKeysPressed;  //!< went down in this frame
    unsigned int m_nKeysReleased; //!< went up in this frame
    unsigned int m_nKeys;         //!< down in this frame
    unsigned int m_nPendingPress;
    unsigned int m_nPendingRelease;
    // A second set that nothing fills.
    unsigned int m_nKeysPressed2;
    unsigned int m_nKeysReleased2;
    unsigned int m_nKeys2;
};

class GamePadManager
{
public:
    //! Creates pad 0 and empties the touch queue.
    GamePadManager();
    virtual ~GamePadManager();

    //! Pad i; only pad 0 exists (null otherwise).
    GamePad* GetGamePad(int i);
    //! The frame's input step: the queued touches are delivered, pad 0's
    //! keys updated and its masks copied.
    void Update(unsigned int dt);
    //! The copies become 0 and the touch queue is emptied.
    void ResetKeys();

    // Without a caller.
    void Init() {}
    void UpdateKeys();
    void UpdateKeysState(int i);
    void ResetKeysState(int i);

    GamePad* m_pGamePad;
    unsigned int m_nKeysPressed;
    unsigned int m_nKeysReleased;
    unsigned int m_nKeys;

private:
    GamePadManager(const GamePadManager&) = delete;
    GamePadManager& operator=(const GamePadManager&) = delete;
};

#endif
