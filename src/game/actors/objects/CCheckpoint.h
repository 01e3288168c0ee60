#ifndef VELMORA_C_CHECKPOINT_H
#define VELMORA_C_CHECKPOINT_H

// A check point: invisible until the player first comes within its reach,
// then it saves the game (position, path, magnetic mode; in the snowman's
// level also the boss's stage), pops up, spins for two seconds and is gone
// until the level restarts.

#include "CDynamicObject.h"

class CCheckpoint : public CDynamicObject
{
public:
    //! State 1; every level start runs ReInit first, so play begins in 0.
    explicit CCheckpoint(int typeId);
    ~CCheckpoint() override;

    //! 0 hidden and waiting, 1 waiting for the player, 2 reached and
    //! spinning, 3 hidden for good; then the base update.
    void Update(long dt) override;

    //! ms since the player reached it.
    float m_CheckTimer = 0.0f;

private:
    //! The saving steps, in their order, when the player reaches it.
    void Reach();
};

#endif
