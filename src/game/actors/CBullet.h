#ifndef VELMORA_C_BULLET_H
#define VELMORA_C_BULLET_H

// The base of every pooled projectile: a straight flight by m_MoveVel, and
// back to the level's pool (hidden, parked at k_magic) when the level
// restarts.

#include "CDynamicObject.h"

class CBullet : public CDynamicObject
{
public:
    //! Range class 0, not enabled at start, no obstacle for the player.
    explicit CBullet(int typeId);

    //! m_Pos += m_MoveVel × dt / 1000, without collision.
    void UpdatePos(long dt) override;
    //! Hidden, handed back to the pool, the base start state, parked at k_magic.
    void ReInit() override;
    //! Back to the level's pool: its slot freed (parked at k_magic, range
    //! class 0) and hidden.
    void ReturnToPool();
};

#endif
