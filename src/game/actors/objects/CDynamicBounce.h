#ifndef VELMORA_C_DYNAMIC_BOUNCE_H
#define VELMORA_C_DYNAMIC_BOUNCE_H

// The spring: it throws the player up when he drops onto it. It may sit on
// a moving platform or a stone block (its host) and ride along, or stand
// free: then it rides a platform it overlaps, rests on a held biscuit, and
// otherwise falls until something holds it.

#include <cstdint>

#include "CDynamicObject.h"
#include "GameUtils.h"

class CDynamicBounce : public CDynamicObject
{
public:
    //! springKind (the way point's parameter 0): 1 a model enabled at start,
    //! 3 a model waiting for MSG_APPEAR, 2 a sprite waiting, any other a
    //! sprite enabled. The models throw 3.0 high, the sprites 10.0.
    CDynamicBounce(int typeId, int springKind);

    void Update(long dt) override;
    //! Free or not (flag 0x1), the host (the last platform or stone-block
    //! link) with the offset from it, the facing toward a path-point link.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_TOUCH (with the player's face complemented), MSG_APPEAR.
    void OnMessage(MsgObject* msg) override;

    //! A falling player who came onto the top (face 4; for 0 the boxes are
    //! asked) is thrown: the throw clip, MSG_SPRING, the comic word.
    void CheckCollideWithPlayer(CUBE_FACE face);
    //! A free spring: held by a biscuit, carried by a platform it overlaps,
    //! else it falls onto biscuits and platforms; a dead mesh resets it.
    void CheckCollideWithOthers(long dt);

    enum
    {
        BOUNCE_STATE_INIT = 0,
        BOUNCE_STATE_READY = 1,
        BOUNCE_STATE_THROW = 2
    };

    //! The way point's parameter 0.
    int32_t m_SpringKind;
    //! Way-point kind of the host: WP_PLATFORM or WP_HUGE_ROCK; 0 none.
    int32_t m_HostKind;
    //! Stands free (rides what it overlaps, else falls).
    bool m_bFree;

private:
    //! Height sent with MSG_SPRING.
    float JumpHeight() const;
    void StartIdle();
    void StartThrow();
    //! The spring kind has clips (all but kind 3).
    bool HasClips() const;
};

#endif
