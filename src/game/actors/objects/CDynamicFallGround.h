#ifndef VELMORA_C_DYNAMIC_FALL_GROUND_H
#define VELMORA_C_DYNAMIC_FALL_GROUND_H

// A piece of floor that gives way: 1400 ms after the player first stood on
// it (walking or idle) it drops under gravity, hurts the player when it
// lands on his head, vanishes, and comes back at its place once the player
// is more than 15 units away.

#include <cstdint>

#include "CDynamicObject.h"

class CDynamicFallGround : public CDynamicObject
{
public:
    explicit CDynamicFallGround(int typeId);

    void Update(long dt) override;
    //! The fall step: gravity moves the height only; a ground, wall or
    //! steep hit stops it half a radius short, a dead mesh hides it.
    void UpdatePos(long dt) override;
    //! MSG_TOUCH: the player standing on it, or hit from below while it falls.
    void OnMessage(MsgObject* msg) override;

    enum
    {
        FALL_GROUND_STATE_INIT = 0,
        FALL_GROUND_STATE_WAIT = 1,
        FALL_GROUND_STATE_FALL = 2,
        FALL_GROUND_STATE_LANDED = 3,
        FALL_GROUND_STATE_GONE = 4
    };

    //! ms counted since the player first stood on it.
    int32_t m_FallTimer;
    //! The player has stood on it (the count runs).
    bool m_bStoodOn;
};

#endif
