#ifndef VELMORA_C_DYNAMIC_FLEX_PLATFORM_H
#define VELMORA_C_DYNAMIC_FLEX_PLATFORM_H

// One platform of a row that spreads apart and closes up again, along its
// facing or up and down. The level makes the whole row from one way point;
// platform i of the row moves i times the row's step, the middle one (0)
// stays and plays the separation sound. m_SizeIndex holds the flex mode
// (0 along the facing, anything else vertical) and m_StandTime the timer.

#include "CDynamicPlatform.h"

class CDynamicFlexPlatform : public CDynamicPlatform
{
public:
    //! step is the distance per unit of row index (0 means 0.45); speed
    //! the way point's speed in hundredths (0 means 0.4 u/s).
    CDynamicFlexPlatform(int typeId, int rowCount, int flexMode, int rowIndex, float step, bool enable,
                         int startBackward, int speedPercent);
    ~CDynamicFlexPlatform() override;

    void Update(long dt) override;
    //! Moves by dt ms of its motion (backward while m_bFlexForward is clear).
    void UpdatePos(long dt) override;
    //! The facing toward the way point's first link; no path.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_APPEAR only.
    void OnMessage(MsgObject* msg) override;

    int32_t m_RowIndex;
    int32_t m_RowCount;
    bool m_bFlexForward;
    int32_t m_WaitTime;
    int32_t m_TravelTime;
    int32_t m_bStartBackward;
    float m_FlexSpeed;
    float m_FlexStep;
};

#endif
