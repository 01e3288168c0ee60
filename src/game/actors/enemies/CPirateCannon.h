#ifndef VELMORA_C_PIRATE_CANNON_H
#define VELMORA_C_PIRATE_CANNON_H

// The pirate's ship cannon: set firing by its pirate (state 2), it sounds
// its shot 500 ms into its "fire" clip and launches a cannon ball from the
// level's pool with a puff of smoke when the clip ends.

#include "CDynamicObject.h"

class CPirateCannon : public CDynamicObject
{
public:
    explicit CPirateCannon(int typeId);

    void Update(long dt) override;
    //! One ball from the pool, 1.6 ahead along the facing and 0.3 up, rolling
    //! at 1.3 units/s: its UID, or -1 when the pool has none free.
    int FireBullet();

    //! Time within the firing clip; -10000 once the shot was heard.
    int32_t m_ShotTime;
    int32_t m_PirateUid;
};

#endif
