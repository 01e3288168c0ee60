#ifndef VELMORA_MSG_OBJECT_H
#define VELMORA_MSG_OBJECT_H

// Messages between actors: the record an actor sends through the level to
// another actor's inbox, its ids and the meanings of its payload words.

#include <cstdint>
#include <cstring>

#include "vector3d.h"

//! Message ids; 7 and 15 are never sent.
enum MsgName
{
    MSG_ATTACKED = 1,
    MSG_HURT_PLAYER = 2,
    MSG_STOMPED = 3,
    MSG_SPRING = 4,
    MSG_ENTER_CANNON = 5,
    MSG_CANNON_FIRE = 6,
    MSG_CARRY = 8,
    MSG_CRUSHED = 9,
    MSG_IN_KICK_RANGE = 10,
    MSG_ACTIVATE = 11,
    MSG_ENTER_GATE = 12,
    MSG_DEACTIVATE = 13,
    MSG_TOUCH = 14,
    MSG_APPEAR = 16,
    MSG_DISAPPEAR = 17,
    MSG_TRIGGER = 18,
    MSG_TONGUE_BLOCKED = 19,
    MSG_GATE_ARRIVE = 20,
    MSG_PUSH_PLAYER = 21,
    MSG_DESTROY = 22,
    MSG_PLAYER_SCRIPT = 23,
    MSG_SNOWBALL_TRAP = 24,
    MSG_STOP_PLAYER = 25,
    MSG_TOGGLE_MAGNETIC = 26,
    MSG_UFO_FORM = 27,
    MSG_SNOWBALL_OVER = 28,
    MSG_BOSS_LAND = 29,
    MSG_RESPAWN = 30,
    MSG_HURT_CRY = 31
};

//! Values of the integer of a MSG_HURT_PLAYER (and MSG_STOMPED) payload.
enum
{
    MSG_EXTRA_STRONG = 1234567,
    MSG_EXTRA_FORCE = 55555555
};

//! Kinds of attack carried by MSG_ATTACKED. 3 and 6 are hit-effect kinds
//! that mobs set for themselves; a MSG_ATTACKED without payload is
//! ATTACK_NONE.
enum ATTACK_KIND
{
    ATTACK_NONE = -1,
    ATTACK_NORMAL = 0,
    ATTACK_HIP_LANDING = 1,
    ATTACK_HIP_DROP = 2,
    ATTACK_FIRE_BALL = 4,
    ATTACK_SHOT = 5,
    ATTACK_SNOWBALL = 7,
    ATTACK_KICK = 8,
    ATTACK_DASH = 9,
    ATTACK_ROLL = 10
};

//! The payload of a message: three floats and one 32-bit word. Some
//! messages carry an integer in the place of the first float or a float in
//! the word; those go through the bit accessors, never through casts.
struct ExtraMsg
{
    irr::core::vector3df m_Vec;
    int32_t m_Int;

    //! An integer in the place of m_Vec.X (MSG_PLAYER_SCRIPT, MSG_UFO_FORM,
    //! MSG_GATE_ARRIVE).
    void SetVecXInt(int32_t v) { std::memcpy(&m_Vec.X, &v, sizeof v); }
    int32_t GetVecXInt() const
    {
        int32_t v;
        std::memcpy(&v, &m_Vec.X, sizeof v);
        return v;
    }
    //! A float in the place of m_Int (MSG_CARRY: the sender's frame step).
    void SetIntFloat(float v) { std::memcpy(&m_Int, &v, sizeof v); }
    float GetIntFloat() const
    {
        float v;
        std::memcpy(&v, &m_Int, sizeof v);
        return v;
    }
};

static_assert(sizeof(float) == sizeof(int32_t), "payload words are 32 bits");

//! A message, copied by value wherever it goes.
struct MsgObject
{
    int32_t m_MsgId;        //!< a MsgName
    uint32_t m_SenderUid;
    uint32_t m_ReceiverUid;
    int32_t m_Time;         //!< due time in ms on the frame time stamp
    bool m_bHasExtra;       //!< m_Extra was given (it is all zero otherwise)
    ExtraMsg m_Extra;

    //! The attack kind of a MSG_ATTACKED: the payload's integer, or
    //! ATTACK_NONE when the message has no payload.
    int GetAttackKind() const { return m_bHasExtra ? m_Extra.m_Int : ATTACK_NONE; }
};

#endif
