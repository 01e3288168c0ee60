#ifndef VELMORA_C_SNOW_BOARD_SWITCH_H
#define VELMORA_C_SNOW_BOARD_SWITCH_H

// The floor button of a snow board (its first link). Pressed by the player
// or the snowman, it opens the board; triggered by the board's drop, the
// floor part sinks and carries the waiting player to the next stage.

#include <cstdint>

#include "CDynamicObject.h"

class CBossSnowMan;

class CSnowBoardSwitch : public CDynamicObject
{
public:
    //! State 0, range class 8.
    explicit CSnowBoardSwitch(int typeId);

    void Update(long dt) override;
    //! Given the first link: the board's way-point id and the facing toward it.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void OnMessage(MsgObject* msg) override;

    int32_t m_BoardWaypointId = -1;
    bool m_bPressed = false;
    int32_t m_StateTime = 0;
    CDynamicObject* m_pBoard = nullptr;
    CBossSnowMan* m_pSnowMan = nullptr;

private:
    void Press();
    void Sink(long dt);
};

#endif
