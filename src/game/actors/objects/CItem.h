#ifndef VELMORA_C_ITEM_H
#define VELMORA_C_ITEM_H

// Every collectible the player takes by touching it: small and big
// diamonds, the one-up hat, the level's stars, the diamond bundle, the
// fat-form extension and the three form items. An item stands still, rides
// a platform, follows a path or turns on a vertical circle; it may start
// hidden and appear on MSG_APPEAR.

#include <cstdint>

#include "CDynamicObject.h"

class CItem : public CDynamicObject
{
public:
    //! States of the item.
    enum
    {
        ITEM_START = 0,
        ITEM_DROPPING = 1,
        ITEM_WAITING = 2,
        ITEM_TAKEN = 3,
        ITEM_DRAWN_IN = 4,
        ITEM_DONE = 5
    };

    //! Item type 0-10; enabled sets the item shown and takeable from the
    //! start. Preloads the pick-up sounds.
    CItem(int typeId, int itemType, bool enabled);
    //! A level star: saveBit is its bit of the level's collected-star mask.
    CItem(int typeId, int itemType, bool enabled, int saveBit);
    ~CItem() override;

    void Update(long dt) override;
    //! The root node shown as enabled at the start; flag bit 0 makes a
    //! moving item (bit 1: on a vertical circle); a still item takes a
    //! platform or saucer link as its host and a path point as its facing.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! A star taken while the player holds a check point stays taken;
    //! anything else goes back to its start.
    void ReInit() override;
    void OnMessage(MsgObject* msg) override;

    //! What taking the item gives: diamonds, a life, a star bit, fat time
    //! or a form, with its sound.
    void AdjustPlayerAttributes();

    int32_t m_ItemType;
    int32_t m_SaveBit;
    bool m_bOnPath;
    bool m_bOnCircle;
    bool m_bDropIn;
    //! Game clock (ms) of the next sparkle; 0xFFFFFFFF none yet.
    uint32_t m_NextSparkle;

private:
    //! The still item's reaction to the player in the waiting state.
    void TakeIfTouched();
    //! A diamond's shine, every 2-10 s of the game clock.
    void Sparkle();
    //! The host the item's host way point made (a platform or a saucer),
    //! or null.
    CDynamicObject* FindHost() const;
};

#endif
