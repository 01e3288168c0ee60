#ifndef VELMORA_C_DYNAMIC_WHEEL_PLATFORM_H
#define VELMORA_C_DYNAMIC_WHEEL_PLATFORM_H

// One of four platforms on a wheel that rolls along a rail while the player
// stands on a platform ahead of or behind the hub. The level makes the four
// from one way point with consecutive UIDs; the rail is the path list (out
// and back), the hub the circle centre.

#include "CDynamicPlatform.h"

class CDynamicWheelPlatform : public CDynamicPlatform
{
public:
    //! wheelIndex: 0 top, 1 ahead, 2 bottom, 3 behind (along the rail).
    CDynamicWheelPlatform(int typeId, int wheelIndex);
    ~CDynamicWheelPlatform() override;

    void Update(long dt) override;
    //! Turns about the hub and slides the hub along the rail.
    void UpdatePos(long dt) override;
    //! Rail, hub, facing and this piece's place on the wheel.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void ReInit() override;
    //! Ignores every message.
    void OnMessage(MsgObject* msg) override;

    //! Every piece of this wheel that the level holds: the rolling
    //! direction, the turning speed and the state.
    void SetPlatformsState(int state, int dir);
    //! Piece k of this wheel, or null when the level does not hold it.
    CDynamicWheelPlatform* Piece(int k);

    int32_t m_WheelIndex;
    int32_t m_WheelDir;
    int32_t m_LeaderIndex;
    bool m_bArrived;
    bool m_bRearmed;
};

#endif
