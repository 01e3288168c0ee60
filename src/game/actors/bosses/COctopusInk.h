#ifndef VELMORA_C_OCTOPUS_INK_H
#define VELMORA_C_OCTOPUS_INK_H

// The octopus boss's ink shot (bullet kind 214): it rises out of the water,
// jumps over to its landing point, waits, and falls. On the ground it
// splashes; on the player it hurts him and splatters the screen. Then it
// goes back to the pool.

#include <cstdint>

#include "CBullet.h"

class COctopusInk : public CBullet
{
public:
    enum
    {
        STATE_LAUNCH = 0,
        STATE_RISE = 1,
        STATE_WAIT = 2,
        STATE_FALL = 3,
        STATE_SPLASH = 4,
        STATE_DONE = 5
    };

    //! No shadow.
    explicit COctopusInk(int typeId);

    void Update(long dt) override;
    //! The position kept as m_LastPos, then up at 5 units/s (rising) or
    //! down at 4 (falling).
    void UpdatePos(long dt) override;
    //! Every message is ignored.
    void OnMessage(MsgObject* msg) override;
    //! Up by 5 units/s.
    void UpdateUpPos(long dt);

    int32_t m_StateTime;

private:
    void Fall();
    void Splash();
};

#endif
