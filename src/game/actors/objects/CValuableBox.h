#ifndef VELMORA_C_VALUABLE_BOX_H
#define VELMORA_C_VALUABLE_BOX_H

// A box that throws out one pick-up per hit. The plain box (type 4115)
// opens on the first hit; the wooden box (type 51) takes three hits, one
// item each, walks along its path, hurts the player on contact and turns
// back at blocking actors.

#include <cstdint>

#include "CEnemy.h"

class CValuableBox : public CEnemy
{
public:
    enum
    {
        BOX_START = 0,
        BOX_WAITING = 1,
        BOX_WALKING = 2,
        BOX_BOUNCED = 3,
        BOX_HIT = 4,
        BOX_OPEN = 5
    };

    //! The bullet kinds thrown by the first, second and third hit; enabled
    //! (shown from the start) or waiting for MSG_APPEAR.
    CValuableBox(int typeId, int throwKind, int throwKind2, int throwKind3, bool enabled);
    ~CValuableBox() override;

    //! The state's work, the wooden box's facing, then the enemy base.
    void Update(long dt) override;
    //! The enemy base's start, the pending hit cleared, the move direction
    //! its facing.
    void ReInit() override;
    //! MSG_ATTACKED, MSG_CRUSHED, MSG_APPEAR and the player's MSG_TOUCH.
    void OnMessage(MsgObject* msg) override;
    //! The enemy base's facing along the segment, kept as the move direction.
    void SetMoveDir() override;

    //! One item of the hit's kind from the level's pool; nothing when none
    //! is free.
    void ThrowOutItem();
    //! Stones, wooden boxes, and mobs of types 0-3, 11 and 16.
    static bool IsBlockActorType(CDynamicObject* a);
    //! Turns back (state 3) when the first blocking actor it overlaps lies
    //! ahead.
    void CheckCollideWithOthers();

    int32_t m_ThrowKind;
    int32_t m_ThrowKind2;
    int32_t m_ThrowKind3;
    int32_t m_HitsLeft;
    bool m_bWoodBox;
    irr::core::vector3df m_MoveDir;

private:
    //! The wooden box turned 45 degrees off its move, toward the player's
    //! path direction's side.
    void FaceAlongMove();
    //! The wooden box's answer to the player's contact on face.
    void OnPlayerTouch(int face);
};

#endif
