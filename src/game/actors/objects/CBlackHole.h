#ifndef VELMORA_C_BLACK_HOLE_H
#define VELMORA_C_BLACK_HOLE_H

// A vortex that catches the player who comes within 1.2 of it in a swirl
// (MSG_TOUCH). A count-down sprite shows the turns he still has to make;
// each turn (MSG_SPRING) counts it down, and once it is 0 while he swirls
// the hole swallows him (MSG_DESTROY). Escaping (MSG_RESPAWN) restores it.

#include <cstdint>

#include "CDynamicObject.h"

class CSpriteSceneNode;

class CBlackHole : public CDynamicObject
{
public:
    enum
    {
        HOLE_INIT = 0,
        HOLE_ACTIVE = 1,
        HOLE_HIDDEN = 2
    };

    //! turns before the player is swallowed; reverse turns the swirl the
    //! other way; a disabled hole waits for MSG_APPEAR.
    CBlackHole(int typeId, int turns, bool reverse, bool enable);

    //! The state step (below), then the base update.
    void Update(long dt) override;
    //! MSG_APPEAR, MSG_SPRING and MSG_RESPAWN.
    void OnMessage(MsgObject* msg) override;

    //! The count-down sprite: the root node's first billboard child that is
    //! a sprite node; null without one.
    CSpriteSceneNode* CountdownSprite() const;

    int32_t m_TurnsInit;
    //! Turns still to go, shown by the count-down sprite.
    int32_t m_Turns;
    //! Selects the clip "idle" (true) or "idle1".
    bool m_bReverse;

private:
    //! The count-down sprite shown with animation n (restarted only when n
    //! changes, so the animation runs); -1 hides it.
    void ShowCountdown(int n);

    //! The animation the count-down sprite plays; -1 while it is hidden.
    int32_t m_ShownTurns = -1;
};

#endif
