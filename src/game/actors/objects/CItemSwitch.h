#ifndef VELMORA_C_ITEM_SWITCH_H
#define VELMORA_C_ITEM_SWITCH_H

// Makes hidden level objects appear. The spinning question ball (type id
// 4107) fires when the player touches it; the block (type id 44) fires when
// he hits it or bumps it from below, and shows only its bonus. Firing sends
// MSG_APPEAR to the actors of the way points the switch links to; bonus
// items appear one after another, 100 ms apart.

#include <cstdint>

#include "CDynamicObject.h"
#include "irrArray.h"

class CItemSwitch : public CDynamicObject
{
public:
    enum
    {
        SWITCH_START = 0,
        SWITCH_SPINNING = 1,
        SWITCH_FIRED = 2,
        SWITCH_GONE = 3
    };
    //! The block's type id; every other is the question ball.
    static const int BLOCK_TYPE = 44;

    //! No targets; preloads its two sounds.
    explicit CItemSwitch(int typeId);
    ~CItemSwitch() override;

    void Update(long dt) override;
    //! The targets, by the kinds of the way point's links; a fire-ball
    //! bonus way point handed in (the block's first link) is the only target.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The block fires on a hit or a bump from below; the ball ignores
    //! messages.
    void OnMessage(MsgObject* msg) override;

    bool IsBlock() const { return m_TypeId == BLOCK_TYPE; }

    irr::core::array<int32_t> m_BonusIds;
    irr::core::array<int32_t> m_BonusCounts;
    int32_t m_GateId;
    int32_t m_StatueId;
    irr::core::array<int32_t> m_PlatformIds;
    int32_t m_BoxId;
    irr::core::array<int32_t> m_ItemIds;
    int32_t m_RockId;
    irr::core::array<int32_t> m_FlexIds;
    irr::core::array<int32_t> m_FlexCounts;
    irr::core::array<int32_t> m_BlackHoleIds;
    int32_t m_MobId;
    int32_t m_SeagullId;
    int32_t m_BounceId;
    int32_t m_SpinTime;

private:
    //! The question ball's firing: every target, the sound, state 2.
    void FireBall();
    //! The block's firing, when it has a bonus whose actor exists.
    void FireBlock();
    //! MSG_APPEAR after delay ms to the UIDs uid .. uid + count - 1 of way
    //! point wpId that are that way point's actors.
    void AppearRow(int32_t wpId, int count, long delay, long step);
    //! MSG_APPEAR now to the first actor of way point wpId (none for -1).
    void Appear(int32_t wpId);
};

#endif
