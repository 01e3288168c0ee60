#ifndef VELMORA_C_BOSS_UFO_H
#define VELMORA_C_BOSS_UFO_H

// The UFO boss of level 19, fought with the gravity reversed. Its cycle: a
// laser pass whose beam turns the player into the UFO form, one or two
// patterns of fire blows (CBossUFOBlow) along the floor, a homing ball
// dropped from below it. The player's attacks do nothing to it: it loses a
// life to MSG_HURT_PLAYER, which a homing ball sends to the UFO it reaches.

#include <cstdint>

#include "CEnemy.h"

class CBossUFO : public CEnemy
{
public:
    enum
    {
        STATE_START = 0,
        STATE_TO_PASS = 1,
        STATE_LIGHT_ON = 2,
        STATE_PASS = 3,
        STATE_LIGHT_OFF = 4,
        STATE_TO_HOVER = 5,
        STATE_BLOWS = 6,
        STATE_BACK = 7,
        STATE_HOMING_BALL = 8,
        STATE_DYING = 10,
        STATE_DEAD = 11
    };
    //! Arena points: 0 the start, 1 the hover of the blow attacks, 2 and 3
    //! the ends of the laser pass, 4 the floor height of the blows (its z),
    //! 5 and 6 the ends of the blow lines.
    static const int k_fixPosCount = 7;
    static irr::core::vector3df fixPos[k_fixPosCount];
    static const int k_blowSlots = 20;

    //! Range class 6, point 0 cleared, its sounds preloaded.
    explicit CBossUFO(int typeId);

    void Update(long dt) override;
    //! The enemy's restart and the fight from its start: lives, cycle and
    //! blows cleared, "_4005_sz" hidden and the player's gravity zones off.
    void ReInit() override;
    //! MSG_HURT_PLAYER: a life lost (ignored while dying or dead);
    //! MSG_HURT_CRY: the hurt sound.
    void OnMessage(MsgObject* msg) override;
    //! Enters a state with its clip; 6 draws the next blow pattern, 10 is
    //! the death.
    void SetState(int state) override;

    //! One frame of blow pattern type (0-4); true once it has placed all
    //! its blows.
    bool DoAttack(int type);
    //! The beam ("Plane02") long and reaching 10 below, or short.
    void SetLightHeight(bool on);

    CDynamicObject* m_pBlows[k_blowSlots];
    int32_t m_StateTime;
    int32_t m_HitTime;
    int32_t m_Lives;
    int32_t m_AttackType;
    int32_t m_AttackStep;
    int32_t m_BlowVariant;
    int32_t m_CycleCount;
    irr::core::vector3df m_PassStart;
    irr::core::vector3df m_PassEnd;
    float m_LightHeight;

private:
    bool ClipIs(const char* name) const;
    //! The clip started last is over (a UFO without a model has none).
    bool ClipDone() const;
    //! "fly" looping, unless it already plays.
    void Fly();
    void ClearBlows();
    //! A blow from the pool into slot at p; the slot stays empty when the
    //! pool has none free.
    void PlaceBlow(int slot, const irr::core::vector3df& p);
    //! Every slot empty or its blow back in state 0.
    bool BlowsDone() const;
    //! Shows or hides the level scene's "_4005_sz" and sets the player's
    //! gravity zones alike.
    void SetGravityZones(bool on);
    void Pass();
    void ToHover();
    void Blows();
    void HomingBall();
    void Flash(long dt);
};

#endif
