#ifndef VELMORA_C_BOSS_BEE_BULLET_H
#define VELMORA_C_BOSS_BEE_BULLET_H

// The bee boss's thrown shot (bullet kinds 212 and 213): it flies straight
// at its launch speed, hurts the player its swept box meets, sticks in the
// level where it hits it, blinks and goes back to the pool.

#include <cstdint>

#include "CBullet.h"

class CBossBeeBullet : public CBullet
{
public:
    enum
    {
        STATE_FREE = 0,
        STATE_FLYING = 1,
        STATE_STUCK = 2,
        STATE_DONE = 3
    };

    //! Free; physics in one pass without gravity; its box ten times the
    //! model's along x.
    explicit CBossBeeBullet(int typeId);

    void Update(long dt) override;
    //! No actor is a candidate: the shot meets only the level.
    int GetCollisionableList(CDynamicObject** out, float range, irr::core::vector3df move, int mode) override;
    //! No acceleration and no damping: the launch speed stays.
    void PreUpdateSpeed() override;
    void PostUpdateSpeed() override;
    //! Only the ground ray meets the level.
    void SetCheckFlag() override;
    //! Sticks: state 2, inactive, the game clock noted.
    int OnCollisionLevel(int bits) override;
    int OnCollisionDynamic(int bits) override;

    //! Game clock when it stuck.
    int32_t m_StuckTime;
    //! Pitch of the model about the x axis.
    float m_Angle;

private:
    void Fly();
    void Stuck();
};

#endif
