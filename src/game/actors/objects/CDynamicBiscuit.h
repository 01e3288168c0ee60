#ifndef VELMORA_C_DYNAMIC_BISCUIT_H
#define VELMORA_C_DYNAMIC_BISCUIT_H

// A breakable block (wood, cookie or ice). So far it holds what a gate
// standing on it needs: it stands whole in state 1, an attack or a stone's
// crush in that state breaks it (state 2), and the next update hides it
// for good (state 3, until the level restarts). The type's start scale, the
// bump from below, the crash sprite and the break sound grow here with the
// breakable blocks.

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

    //! State 0, range class 7.
    explicit CDynamicBiscuit(int typeId);
    ~CDynamicBiscuit() override;

    //! MSG_ATTACKED (keeping its attack kind) and MSG_CRUSHED break a whole
    //! block; anything else is ignored.
    void OnMessage(MsgObject* msg) override;
    //! Messages first; state 0 shows it as a breakable box that does not
    //! turn (state 1), state 2 hides it (state 3); then the box follows.
    void Update(long dt) override;
};

#endif
