#ifndef VELMORA_C_DYNAMIC_BISCUIT_H
#define VELMORA_C_DYNAMIC_BISCUIT_H

// A breakable block (wood, cookie or ice). It stands whole in state 1; an
// attack, a bump from below (not while the player swims) or a stone's crush
// breaks it (state 2), and the next update hides it with its crash sprite
// and break sound (state 3, until the level restarts).

#include <cstdint>

#include "CDynamicObject.h"

class CDynamicBiscuit : public CDynamicObject
{
public:
    enum
    {
        BISCUIT_INIT = 0,
        BISCUIT_WHOLE = 1,
        BISCUIT_BREAKING = 2,
        BISCUIT_BROKEN = 3
    };

    //! State 0, range class 7, the type's break sound preloaded.
    explicit CDynamicBiscuit(int typeId);
    ~CDynamicBiscuit() override;

    //! When the first linked way point has no links itself, the block faces
    //! it (horizontally); otherwise nothing.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_ATTACKED (keeping its attack kind), MSG_TOUCH from below and
    //! MSG_CRUSHED break a whole block; anything else is ignored.
    void OnMessage(MsgObject* msg) override;
    //! Messages first; state 0 shows it at its type's scale as a breakable
    //! box that does not turn (state 1), state 2 breaks it (state 3).
    void Update(long dt) override;

    //! The break sound of the type id now (-1 none).
    int BreakSound() const;

    int32_t m_Unused;
};

#endif
