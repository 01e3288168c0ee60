#ifndef VELMORA_C_HUGE_ROCK_H
#define VELMORA_C_HUGE_ROCK_H

// The large stone block the player rides: it travels its path from way
// point to way point and rests at each stop, alternating two resting times;
// the triggered variant waits for a level script's MSG_TRIGGER, travels one
// segment and stays there. Springs and enemies use it as their host.

#include <cstdint>

#include "CDynamicObject.h"

class CHugeRock : public CDynamicObject
{
public:
    //! speedPercent / 100 units per second (5.5 for 0); resting times restA
    //! and restB ms (1500 for 0); enable: shown from the start; triggered:
    //! moves only after MSG_TRIGGER, for one segment.
    CHugeRock(int typeId, int speedPercent, int restA, int restB, bool enable, bool triggered);

    //! Path from the chain that starts at the first link's way point; the
    //! facing along its first segment, toward link 1 when there are two
    //! links or more.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    void Update(long dt) override;
    //! One step along the current segment; at its end a rest begins (or the
    //! triggered block stops for good).
    void UpdatePos(long dt) override;
    //! MSG_APPEAR while disabled, MSG_TRIGGER for the triggered variant.
    void OnMessage(MsgObject* msg) override;

    enum
    {
        ROCK_STATE_INIT = 0,
        ROCK_STATE_REST = 1,
        ROCK_STATE_MOVE = 2,
        ROCK_STATE_STOPPED = 3,
        ROCK_STATE_NODE_HIDDEN = 4
    };

    //! ms rested at the current stop.
    int32_t m_RockTimer;
    //! Resting time of every second stop.
    int32_t m_RestTimeA;
    //! Resting time of the first stop and every second one after it.
    int32_t m_RestTimeB;
    //! Resting time of the current stop.
    int32_t m_RestTime;
    //! The next stop rests m_RestTimeB (true) or m_RestTimeA.
    bool m_bRestToggle;
    //! Moves only after MSG_TRIGGER, for one segment.
    bool m_bTriggered;

private:
    //! The line about a trigger that has no path to start was printed.
    bool m_bNoPathReported;
};

#endif
