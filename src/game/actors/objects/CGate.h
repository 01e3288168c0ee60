#ifndef VELMORA_C_GATE_H
#define VELMORA_C_GATE_H

// A door (type 26) or a wooden arch (type 27). A gate linked to another gate
// lets the player in: it offers him the enter-door button while he stands
// close, runs its script when he has walked in, and when the script brings
// him out at the exit the gate there disappears. Gates also appear and
// disappear on messages, and one standing on a breakable block drops to the
// ground when the block breaks.

#include "CDynamicObject.h"

class CGate : public CDynamicObject
{
public:
    enum
    {
        GATE_INIT = 0,
        GATE_APPEARING = 1,
        GATE_OPEN = 2,
        GATE_DISAPPEARING = 3,
        GATE_FALLING = 4,
        GATE_GONE = 5
    };

    //! Enabled or hidden until MSG_APPEAR; range class 8; its sounds
    //! preloaded.
    CGate(int typeId, bool enable);
    ~CGate() override;

    //! From its own way point's links, later ones winning: a gate gives the
    //! exit, a path point the facing, a breakable block the block. The spawn
    //! point is where it stands.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The state step (below), then the base update.
    void Update(long dt) override;
    //! MSG_ENTER_GATE, MSG_APPEAR, MSG_DISAPPEAR, MSG_GATE_ARRIVE; others
    //! are ignored.
    void OnMessage(MsgObject* msg) override;

    //! Where the player comes out.
    irr::core::vector3df m_ExitPos;
    //! A gate link was found: only such a gate can be entered.
    bool m_bHasExit = false;
    //! Way-point id of the gate at the exit; -1 none.
    int m_ExitGateId = -1;
    //! Way-point id of the breakable block; -1 none.
    int m_BlockWpId = -1;
    //! That block's actor (null when the way point made no block).
    CDynamicObject* m_pBlockActor = nullptr;
    //! The block's breaking has started the fall already.
    bool m_bBlockBroken = false;

private:
    //! The hit flash and the comic word "boom" of an appearance, only when
    //! the flash is idle.
    void AppearEffects();
};

#endif
