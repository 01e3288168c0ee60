#ifndef VELMORA_C_BOSS_UFO_BLOW_H
#define VELMORA_C_BOSS_UFO_BLOW_H

// A fire blow of the UFO boss (bullet kind 216, a sprite actor): placed on
// the floor, it warns for 1500 ms of game clock, erupts once (hurting the
// player its box meets) and goes back to the pool.

#include <cstdint>

#include "CBullet.h"

class CBossUFOBlow : public CBullet
{
public:
    enum
    {
        STATE_FREE = 0,
        STATE_WARNING = 1,
        STATE_ERUPTING = 2,
        STATE_DONE = 3
    };
    //! Game-clock ms a placed blow warns before it erupts.
    static const uint32_t k_warningMs = 1500;

    explicit CBossUFOBlow(int typeId);

    void Update(long dt) override;
    //! The bullet's restart, then range class 9 and the box scale (10, 1, 1).
    void ReInit() override;

    //! Game clock when placed.
    int32_t m_StartTime;
    //! 0 or 1: which eruption clip and height.
    int32_t m_Variant;
};

#endif
