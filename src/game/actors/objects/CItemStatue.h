#ifndef VELMORA_C_ITEM_STATUE_H
#define VELMORA_C_ITEM_STATUE_H

// A stone statue that throws diamonds when the player hits it: 3, 5, 10
// and 15 on four hits, one every 100 ms, or 25 at once on a hip drop;
// after its last hit it breaks.

#include <cstdint>

#include "CEnemy.h"

class CItemStatue : public CEnemy
{
public:
    enum
    {
        STATUE_START = 0,
        STATUE_WAITING = 1,
        STATUE_HIT = 2,
        STATUE_BREAKING = 3,
        STATUE_GONE = 4
    };

    //! Enabled (shown from the start) or waiting for MSG_APPEAR; not an
    //! enemy body; preloads the break sound.
    CItemStatue(int typeId, bool enabled);
    ~CItemStatue() override;

    //! The diamonds still to throw, the state's work, then the enemy base.
    void Update(long dt) override;
    //! MSG_ATTACKED (a hit, or the hip drop's 25) and MSG_APPEAR.
    void OnMessage(MsgObject* msg) override;

    //! One diamond from the level's pool, up from the statue toward the
    //! player's facing; nothing when none is free.
    void ThrowDiamond();

    //! Diamonds of the four hits and of the hip drop (owned).
    int32_t* m_pThrowCounts;
    int32_t m_ThrowLeft;
    int32_t m_ThrowTimer;
    int32_t m_HitsLeft;

private:
    CItemStatue(const CItemStatue&) = delete;
    CItemStatue& operator=(const CItemStatue&) = delete;
};

#endif
