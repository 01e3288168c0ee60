#ifndef VELMORA_C_PROVISIONAL_ITEM_H
#define VELMORA_C_PROVISIONAL_ITEM_H

// A pick-up thrown into the level by a statue, a valuable box or the hurt
// player: a diamond, a big diamond or a one-up from the level's bullet
// pools. It flies up, falls, bounces off walls, lands, slides on for a
// moment, then lies still or rolls with the phone's tilt; it blinks and
// goes back to its pool when nobody takes it.

#include <cstdint>

#include "CBullet.h"

class CProvisionalItem : public CBullet
{
public:
    enum
    {
        PROVISIONAL_START = 0,
        PROVISIONAL_FLYING = 1,
        PROVISIONAL_ROLLING = 2,
        PROVISIONAL_LANDED = 3,
        PROVISIONAL_REMOVED = 4
    };

    //! Who threw it (m_SpawnParam).
    enum
    {
        THROWN_BY_STATUE = 0,
        THROWN_BY_BOX = 1,
        THROWN_BY_PLAYER = 2
    };

    //! bulletKind 202, 203 or 204; preloads the three pick-up sounds.
    CProvisionalItem(int typeId, int bulletKind);
    ~CProvisionalItem() override;

    //! The state's work, the take test, the clocks, then the bullet base.
    void Update(long dt) override;
    //! The flight with its level contacts, or the slide and roll on the ground.
    void UpdatePos(long dt) override;
    //! Ignores every message.
    void OnMessage(MsgObject* msg) override;

    //! What taking it gives: one or ten diamonds, or a life (at most 99),
    //! with the kind's sound.
    void AdjustPlayerAttributes();
    //! The velocity on the ground: the throw velocity with the motion sensor
    //! off, else 2 units/s along the player's path, its sign by the tilt.
    irr::core::vector3df UpdateMotionSpeed();

    //! Lends a thrown item of the bullet kind from the level's pool: at at,
    //! shown, spawn point spawnPos, state 0, range class 8, thrower and
    //! velocity set. Null (nothing done) when no item of the kind is free.
    static CDynamicObject* Throw(int kind, const irr::core::vector3df& at, const irr::core::vector3df& spawnPos,
                                 int thrower, const irr::core::vector3df& velocity);

    int32_t m_BulletKind;
    float m_LandTime;
    float m_LifeTime;
    int32_t m_Age;
    bool m_bTakeable;

private:
    //! The slide after landing for this thrower (ms).
    float LandLimit() const;
    void UpdateFlight();
    void UpdateOnGround(long dt);
    //! The hurt player's own diamonds: no horizontal velocity, a small drift.
    void FlyAsLost(float s, float limit);
    //! The box's items: the level's box query, off walls and ceilings.
    void FlyAsBoxItem();
    //! The statue's diamonds: a ground query along the move.
    void FlyAsStatueItem(float limit);
    //! Taken by the player this frame: effects, the gift, removed.
    void Take();
    //! Half the box's horizontal size along the horizontal part of v (zero
    //! when v has none).
    irr::core::vector3df HalfAlong(const irr::core::vector3df& v);
    //! The player's path lookup at the item's position.
    void FollowPlayerPath();
};

#endif
