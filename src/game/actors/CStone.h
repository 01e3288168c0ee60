#ifndef VELMORA_C_STONE_H
#define VELMORA_C_STONE_H

// What a beaten mob turns into: a pooled stone the player can kick. It
// slides, falls, lands, crushes the enemies it runs into, carries the player
// who stands on it and breaks apart.

#include "CBullet.h"

class CStone : public CBullet
{
public:
    //! States of the stone.
    enum
    {
        STONE_PLACED = 0,
        STONE_RESTING = 1,
        STONE_MOVING = 2,
        STONE_STOPPING = 3,
        STONE_STOPPED = 4,
        STONE_BREAKING = 5,
        STONE_GONE = 6
    };

    //! Range class 1, falls at 10 units/s², carries the player; preloads its
    //! three sounds.
    explicit CStone(int typeId);

    void Update(long dt) override;
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;
    //! Its own two moves (horizontal, then vertical) with one level query and
    //! one actor sweep each; returns 1.
    int UpdatePhysics() override;
    int checkDynamicWithAABBox(const irr::core::vector3df& move, float& dist) override;
    int GetCollisionableList(CDynamicObject** out, float range, irr::core::vector3df move, int mode) override;
    int GetCheckDynamicFlag(CDynamicObject* other) override;
    void PreUpdateSpeed() override;
    void SetCheckFlag() override;
    void PostUpdateSpeed() override;
    int OnCollisionLevel(int bits) override;
    int OnCollisionDynamic(int bits) override;

    bool m_bAttacked;
    bool m_bFallToGround;
    CDynamicObject* m_pPlatform;
    irr::core::vector3df m_PlatformOffset;
    irr::core::vector3df m_MoveDir;
    int32_t m_PhysPass;
    bool m_bSliding;

private:
    //! Breaks apart: state 5, the crash sound and clip, physics off.
    void Break();
    //! The horizontal direction to slide along when the stone has no speed
    //! of its own: the player's walking direction at the stone.
    irr::core::vector3df FallbackSlideDir();
    //! The level query of one move with the scene's wall rule off; the
    //! contact bits, and dist updated for the actor sweep.
    int QueryLevel(float& dist);
    //! One move by speed x m_Step: the level query, the actor sweep and
    //! their hooks; what OnCollisionLevel answered (1: a wall ends the step).
    int Move(const irr::core::vector3df& speed);
};

#endif
