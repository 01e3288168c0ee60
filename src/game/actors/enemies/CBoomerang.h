#ifndef VELMORA_C_BOOMERANG_H
#define VELMORA_C_BOOMERANG_H

// The boomerang of the boomerang mob: on a 3000 ms cycle of its own it
// flies 4 units out along its facing (1000 ms), hovers (800 ms), flies back
// (1000 ms) and rests at the mob (200 ms), hurting the player wherever it
// touches him until the mob sends it away.

#include "CDynamicObject.h"

class CBoomerang : public CDynamicObject
{
public:
    explicit CBoomerang(int typeId);

    void Update(long dt) override;
    //! Out (state 1) or back (state 3) at 4 units/s; the time past the
    //! phase's 1000 ms is taken back, so each flight covers exactly 4 units.
    void UpdatePos(long dt) override;
    //! MSG_DISAPPEAR hides it (state 100); nothing else.
    void OnMessage(MsgObject* msg) override;

    //! Time within the current flight phase.
    int32_t m_FlightTime;
};

#endif
