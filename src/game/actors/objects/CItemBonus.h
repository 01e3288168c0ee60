#ifndef VELMORA_C_ITEM_BONUS_H
#define VELMORA_C_ITEM_BONUS_H

// The two form bonuses: pick-ups that give the player a form when he
// touches them, move along their own path, disappear when taken and come
// back 6000 ms later. The fish gives the fish form and lies in water; the
// fire ball gives the fire form, is shown by a switch and flies back to its
// path from its return point.

#include <cstdint>

#include "CDynamicObject.h"

class CItemFishBonus : public CDynamicObject
{
public:
    enum
    {
        FISH_START = 0,
        FISH_MOVING = 1,
        FISH_WAITING = 2,
        FISH_GONE = 3
    };

    //! Path speed 0.9; enabled sets it shown from the start.
    CItemFishBonus(int typeId, bool enabled);
    ~CItemFishBonus() override;

    void Update(long dt) override;
    //! The path from the chain of its first link (one way); with a second
    //! link it faces that one.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_APPEAR enables it.
    void OnMessage(MsgObject* msg) override;

    //! The fish form.
    void AdjustPlayerAttributes();

    //! ms since it was taken.
    int32_t m_RespawnTimer;
};

class CItemPowerUpBonus : public CDynamicObject
{
public:
    enum
    {
        FIRE_START = 0,
        FIRE_MOVING = 1,
        FIRE_FLYING_BACK = 2,
        FIRE_TAKEN = 3,
        FIRE_GONE = 4
    };

    //! Hidden until a switch shows it unless enabled.
    CItemPowerUpBonus(int typeId, bool enabled);
    ~CItemPowerUpBonus() override;

    void Update(long dt) override;
    //! The path from the chain of its first link; a later path point with
    //! flag bit 1 is its return point, any other its facing.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_APPEAR enables it, sets the path speed and lights its star
    //! trail (every time, also when it is shown already).
    void OnMessage(MsgObject* msg) override;

    //! The fire form.
    void AdjustPlayerAttributes();

    //! ms since it was taken, then the flight clock.
    int32_t m_RespawnTimer;
    //! Where it comes back; (0, 0, 0) it does not.
    irr::core::vector3df m_RespawnPos;
    //! ms of the flight from m_RespawnPos to the start of its path.
    float m_FlightTime;

private:
    //! Taken: the form, hidden, its trail off.
    void Take();
};

#endif
