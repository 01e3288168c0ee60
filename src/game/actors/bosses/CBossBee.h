#ifndef VELMORA_C_BOSS_BEE_H
#define VELMORA_C_BOSS_BEE_H

// The bee boss of level 11. It flies between five arena points and repeats
// one cycle: three volleys of two shots (CBossBeeBullet) at the player, two
// horizontal pierces across the arena, three dives onto the player. It
// takes five hits; each of the first four drops a big diamond.

#include <cstdint>

#include "CEnemy.h"

class CBossBee : public CEnemy
{
public:
    enum
    {
        STATE_START = 0,
        STATE_HOME = 1,
        STATE_NEW_CYCLE = 2,
        STATE_THROW = 3,
        STATE_TO_PIERCE = 4,
        STATE_PIERCE = 5,
        STATE_HOVER = 6,
        STATE_DIVE = 7,
        STATE_RISE = 8,
        STATE_HURT = 9,
        STATE_REGROUP = 10,
        STATE_DYING = 11,
        STATE_DEAD = 12
    };
    //! Arena points: 0 home, 1 and 2 the pierce starts, 3 the left pierce's
    //! end and the floor of the dives, 4 the right pierce's end.
    static const int k_fixPosCount = 5;
    static irr::core::vector3df fixPos[k_fixPosCount];

    //! State 0, range class 8, point 0 cleared; its sounds preloaded.
    explicit CBossBee(int typeId);

    void Update(long dt) override;
    //! The enemy's restart, facing left, state 0, _is_boss_dead cleared.
    void ReInit() override;
    //! MSG_ATTACKED: a hurt, or the death after the fifth.
    void OnMessage(MsgObject* msg) override;
    //! Enters a state with its clip; state 11 is the death.
    void SetState(int state) override;

    //! Throws one shot: the first (bone "Bone15", kind 213) or the second
    //! (bone "Bone12", kind 212) toward m_AimPos. False when the pool had
    //! no shot free: the throw is skipped and counts as returned.
    bool DoAttack(bool second);
    //! The player's y lies below the bee's.
    bool IsPlayerRightSide() const;
    void SetRight(bool right);
    void CheckPosSetRight(irr::core::vector3df p);

    CDynamicObject* m_pFirstShot;
    CDynamicObject* m_pSecondShot;
    int32_t m_StateTime;
    int32_t m_Lives;
    int32_t m_Phase;
    int32_t m_ShotCount;
    irr::core::vector3df m_AimPos;
    irr::core::vector3df m_HoverPos;

private:
    //! Whether the clip started on entering the state is over (a bee
    //! without a model has none to wait for).
    bool ClipDone() const;
    //! "idle_fly" looping, unless it already loops.
    void IdleFly();
    irr::core::vector3df PlayerPos() const;
    //! Both shots of the volley were thrown and are back in the pool.
    bool VolleyBack() const;
    void Throw();
    void Pierce();
    void Hover();
    void Dive();
    void Rise();
    void Dying();
    //! A big diamond thrown up from the bee, when the pool has one.
    void DropDiamond();

    //! The throws of this volley done (a skipped throw counts).
    bool m_bFirstThrown;
    bool m_bSecondThrown;
    //! The pierce's or the dive's attack clip runs (its preparation is over).
    bool m_bDashing;
};

#endif
