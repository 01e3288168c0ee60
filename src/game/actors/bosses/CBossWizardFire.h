#ifndef VELMORA_C_BOSS_WIZARD_FIRE_H
#define VELMORA_C_BOSS_WIZARD_FIRE_H

// The wizard's fire (bullet kind 217): it falls to the floor height, burns
// there for 2000 ms (6000 ms when the wizard dropped it himself) and goes
// back to the pool. It hurts the player its box meets, at any x.

#include <cstdint>

#include "CBullet.h"

class CBossWizardFire : public CBullet
{
public:
    enum
    {
        STATE_FREE = 0,
        STATE_FALLING = 1,
        STATE_BURNING = 2,
        STATE_DONE = 3
    };

    explicit CBossWizardFire(int typeId);

    void Update(long dt) override;

    //! Game clock when it reached the floor.
    int32_t m_StartTime;
    bool m_bLongBurn;
    //! Only its z, the floor height, is used.
    irr::core::vector3df m_LandPos;

private:
    void HurtOnContact();
};

#endif
