/*
 * Runs a floor piece through a cycle of states: wait, fall, land, stay hidden, start again. Two
 * routes set the flag that starts the count: the wait state's own test of the player, and a
 * MSG_TOUCH with CUBE_FACE_BOTTOM. The fall ends in UpdatePos or on the player's head, both by
 * changing m_State, which the next Update acts on.
 */
#include "CDynamicFallGround.h"

#include "ActorFlags.h"
#include "CBoy.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "Scene3d.h"

using irr::core::vector3df;

namespace
{
const int k_sound_fall = 11;
const int32_t k_fall_delay = 1400;
const float k_return_distance = 15.0f;

//! The player walks (or runs, slides) or stands idle: the moves that count
//! as standing on the piece.
bool PlayerSettled()
{
    const CBoy* boy = dynamic_cast<const CBoy*>(riding::Player());
    return _is_move || (boy && boy->m_Motion == MOTION_IDLE);
}
} // namespace

CDynamicFallGround::CDynamicFallGround(int typeId) : CDynamicObject(typeId), m_FallTimer(0), m_bStoodOn(false)
{
    m_State = FALL_GROUND_STATE_INIT;
    // The collision box is narrower than the model.
    m_Scale = vector3df(0.16f, 0.8f, 1.0f);
    objects::Preload(k_sound_fall);
}

void CDynamicFallGround::Update(long dt)
{
    switch (m_State)
    {
    case FALL_GROUND_STATE_INIT:
        SetVisible(true);
        m_bActive = true;
        m_bStoodOn = false;
        m_State = FALL_GROUND_STATE_WAIT;
        m_FallTimer = 0;
        m_MoveVel = vector3df(0.0f, 0.0f, 0.0f);
        m_bOneWay = true;
        m_ActiveRange = 2;
        break;
    case FALL_GROUND_STATE_WAIT:
        if (m_bStoodOn)
        {
            // The count runs before this frame's test of the player, so the frame whose test sets
            // m_bStoodOn adds nothing. The limit must be passed, not met: at 16 ms a frame the
            // fall starts on the 88th counted frame, at 1408 ms.
            m_FallTimer += static_cast<int32_t>(dt);
            if (m_FallTimer > k_fall_delay)
            {
                m_State = FALL_GROUND_STATE_FALL;
                m_ActiveRange = 8;
                objects::Play(k_sound_fall);
            }
        }
        m_MoveVel = vector3df(0.0f, 0.0f, 0.0f);
        if (PlayerCollideFromTop(-0.05f, k_zero_vec) && PlayerSettled())
            m_bStoodOn = true;
        break;
    case FALL_GROUND_STATE_FALL:
        UpdatePos(dt);
        break;
    case FALL_GROUND_STATE_LANDED:
        m_bActive = false;
        SetAppear(false);
        m_State = FALL_GROUND_STATE_GONE;
        break;
    case FALL_GROUND_STATE_GONE:
    {
        CSfxPlayer::m_instance.Stop(k_sound_fall);
        m_Pos = m_SpawnPos;
        CDynamicObject* player = riding::Player();
        // The distance is taken from the spawn point, not from where the piece landed; without a
        // player it stays gone.
        if (player && (player->m_Pos - m_SpawnPos).getLength() > k_return_distance)
            m_State = FALL_GROUND_STATE_INIT;
        break;
    }
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CDynamicFallGround::UpdatePos(long dt)
{
    const float t = static_cast<float>(dt) / 1000.0f;
    m_LastPos = m_Pos;
    // The speed from before the step is kept for the distance vz * t + a * t * t / 2. From rest,
    // an acceleration of -10 over 0.1 s moves the piece by -0.05 and leaves a speed of -1.
    const float vz = m_MoveVel.Z;
    m_MoveVel += m_Accel * t;
    m_Pos.Z += vz * t + m_Accel.Z * t * t / 2.0f;

    vector3df hit;
    const int bits = riding::GroundOnStep(m_LastPos, m_Pos, hit);
    if (bits & (COL_GROUND | COL_WALL | COL_STEEP))
    {
        m_Pos = hit - vector3df(m_MoveVel).normalize() * riding::CylinderRadius(*this) * 0.5f;
        m_State = FALL_GROUND_STATE_LANDED;
    }
    else if (bits & COL_DEAD)
    {
        SetAppear(false);
        m_State = FALL_GROUND_STATE_GONE;
    }
}

void CDynamicFallGround::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_TOUCH)
        return;
    if (msg->m_Extra.m_Int == CUBE_FACE_BOTTOM)
    {
        if (PlayerSettled())
            m_bStoodOn = true;
    }
    else if (msg->m_Extra.m_Int == CUBE_FACE_TOP && m_State == FALL_GROUND_STATE_FALL)
    {
        objects::HurtPlayer(*this);
        // Leaving the fall state also keeps a second touch from hurting him again in the same
        // fall.
        m_State = FALL_GROUND_STATE_LANDED;
    }
}
