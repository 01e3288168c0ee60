#ifndef VELMORA_C_CANNON_BALL_H
#define VELMORA_C_CANNON_BALL_H

// The pirate cannon's ball: a pooled sprite that rolls along its facing,
// hurts the player it sweeps into from the side and carries him when he
// stands on it (the player treats it as a one-way moving platform). It
// trails smoke and ends with an impact puff at a wall, a steep slope, a
// stone or a huge rock, or quietly 30 units from the player.

#include "CBullet.h"

struct SFX_PARTICLE;

class CCannonBall : public CBullet
{
public:
    explicit CCannonBall(int typeId);

    void Update(long dt) override;
    //! The straight roll, ended by a wall, a steep slope, a stone or a huge
    //! rock.
    void UpdatePos(long dt) override;
    //! Back to the pool; the smoke tail released.
    void ReInit() override;
    //! State 0 again; the smoke tail released.
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;

    //! Its smoke tail (a slot of the effects' ring); null for none.
    SFX_PARTICLE* m_pTailSfx;
    //! It hit something: the impact puff shows when it goes.
    bool m_bImpact;

private:
    //! The tail stops emitting and is forgotten.
    void ReleaseTail();
    //! Ends the flight with the impact puff.
    void Impact();
};

#endif
