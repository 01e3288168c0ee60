#ifndef VELMORA_C_AUTO_TRACK_CANNON_BALL_H
#define VELMORA_C_AUTO_TRACK_CANNON_BALL_H

// The auto-track cannon's homing ball (bullet kind 211): one second straight
// at its launch speed, then toward the player at 0.9 units per second. It
// explodes on the ground, on stones and huge rocks, on the player (hurt),
// on the UFO boss (which it hurts: the boss's only damage) and when hit.

#include <cstdint>

#include "CBullet.h"

struct SFX_SPRITE3D;

class CAutoTrackCannonBall : public CBullet
{
public:
    enum
    {
        STATE_START = 0,
        STATE_STRAIGHT = 1,
        STATE_HOMING = 2,
        STATE_EXPLODED = 3
    };
    //! Homing speed, units per second.
    static constexpr float k_homingSpeed = 0.9f;
    //! Straight flight before homing, ms.
    static const int k_straightMs = 1000;

    explicit CAutoTrackCannonBall(int typeId);

    void Update(long dt) override;
    //! The homing step: toward the player, exploding on the ground and on
    //! the actors it meets.
    void UpdatePos(long dt) override;
    //! MSG_ATTACKED: explodes.
    void OnMessage(MsgObject* msg) override;

    //! Sets m_State; entering 3 starts the explosion, unless it is in 3
    //! already (one explosion however many things it meets at once).
    void SetState(int state);

    int32_t m_FlightTime;
    SFX_SPRITE3D* m_pBombSfx;

private:
    void Explode();
    //! m_Rotation from the facing, and the picture's angle toward the
    //! player on the screen.
    void Orient();
};

#endif
