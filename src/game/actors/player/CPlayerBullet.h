#ifndef VELMORA_C_PLAYER_BULLET_H
#define VELMORA_C_PLAYER_BULLET_H

// The shots of the player's two shooting forms: the fire ball and the shot
// (an arrow). Both fly straight along the player's facing and hit the
// actors they sweep over; invisible blockers, the level and 10 units of
// flight end them. A shot that meets the level sticks in it for 7 seconds
// (blinking for the last two), as a one-way actor the player can stand on.

#include "CBullet.h"

struct SFX_PARTICLE;

class CPlayerBullet : public CBullet
{
public:
    //! Free, hidden, one-way, stretched (3.5, 1, 1); its hit sounds preloaded.
    explicit CPlayerBullet(int typeId);

    void Update(long dt) override;
    //! A fire ball ends; a flying shot sticks where it met the level.
    int OnCollisionLevel(int bits) override;
    int OnCollisionDynamic(int bits) override;
    //! 12 units per second along the facing.
    void PreUpdateSpeed() override;
    void PostUpdateSpeed() override;
    //! Only the ground ray meets the level; no actors, no position check.
    void SetCheckFlag() override;
    int GetCollisionableList(CDynamicObject** out, float range, irr::core::vector3df move, int mode) override;

    //! The horizontal scale of a shot flying along f: 1 along an axis,
    //! 1/sqrt(2) at 45 degrees.
    static float ShotScale(const irr::core::vector3df& f);

    enum
    {
        STATE_FREE = 0,
        STATE_FLYING = 1,
        STATE_STUCK = 2,
        STATE_FINISHED = 3
    };

    //! ms since the throw while flying; the game clock when it stuck.
    irr::s32 m_FlyTime;
    //! 0 or 1: its trail's slot in the fire-ball or arrow ring.
    irr::s32 m_TrailSlot;
    float m_ShotScale;

private:
    bool IsFireBall() const;
    //! The particle slot of its trail (null without effects).
    SFX_PARTICLE* Trail() const;
    //! The trail emits no more.
    void StopTrail();
    void Fly(long dt);
    void Stick(long dt);
    void Return();
};

#endif
