#ifndef VELMORA_C_EDDY_H
#define VELMORA_C_EDDY_H

// A whirlpool that brings its linked enemies back: each one beaten and
// hidden (and not turned to stone) is sent a MSG_RESPAWN due 3000 ms later,
// which makes it reappear at the eddy.

#include <cstdint>

#include "CDynamicObject.h"
#include "irrArray.h"

class CEnemy;

class CEddy : public CDynamicObject
{
public:
    enum
    {
        EDDY_INIT = 0,
        EDDY_WATCH = 1,
        EDDY_WAIT = 2,
        EDDY_HIDDEN = 3
    };

    explicit CEddy(int typeId);

    //! Mob links give the enemies, a path point the facing.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The state step (below), then the base update.
    void Update(long dt) override;
    //! The eddy takes no message.
    void OnMessage(MsgObject* msg) override;

    //! Way-point ids of the linked enemies.
    irr::core::array<int32_t> m_MobIds;
    //! Their enemies, looked up at every initialisation; ids whose way point
    //! made no enemy are left out.
    irr::core::array<CEnemy*> m_Mobs;
    //! ms since the last respawn orders.
    int32_t m_EddyTimer = 0;
};

#endif
