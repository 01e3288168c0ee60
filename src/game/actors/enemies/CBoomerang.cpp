/*
 * Drives the boomerang round a loop of flight out, hover, flight back and rest, with m_FlightTime
 * counting within the current phase. State 0 prepares it once and MSG_DISAPPEAR breaks the loop.
 * Update adds the elapsed time before it calls UpdatePos, which relies on that order to cut off
 * the part beyond the flight.
 */
#include "CBoomerang.h"

#include "ISceneNode.h"
#include "MobSupport.h"

namespace
{
const float k_speed = 4.0f;
const int32_t k_flightMs = 1000;
const int32_t k_hoverMs = 800;
const int32_t k_restMs = 200;
} // namespace

CBoomerang::CBoomerang(int typeId) : CDynamicObject(typeId), m_FlightTime(0) {}

void CBoomerang::Update(long dt)
{
    int32_t& t = m_FlightTime;
    switch (m_State)
    {
    case 0:
        // Not an obstacle, and not something the player can hit.
        m_bActive = false;
        if (m_pNode)
            m_pNode->setVisible(true);
        m_bVisible = false;
        t = 0;
        m_State = 1;
        break;
    case 1:
        t += dt;
        UpdatePos(dt);
        if (t > k_flightMs)
            t -= k_flightMs, m_State = 2;
        break;
    case 2:
        t += dt;
        if (t > k_hoverMs)
            t = 0, m_State = 3;
        break;
    case 3:
        t += dt;
        UpdatePos(dt);
        if (t > k_flightMs)
            t = 0, m_State = 4;
        break;
    case 4:
        t += dt;
        if (t > k_restMs)
        {
            // The excess of the rest is flown at once: 190 ms plus an update of 30 leaves 20 ms
            // for the way out. The state must already be 1 here, or UpdatePos would not move it.
            t -= k_restMs;
            m_State = 1;
            UpdatePos(t);
        }
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    if (m_State != ACTOR_STATE_HIDDEN && FastCollideWithPlayerBox())
        mobs::HurtPlayer(*this);
    CDynamicObject::Update(dt);
}

void CBoomerang::UpdatePos(long dt)
{
    float sense = 0.0f;
    if (m_State == 1)
        sense = 1.0f;
    else if (m_State == 3)
        sense = -1.0f;
    else
        return;
    long ms = dt;
    // With 990 ms flown and an update of 30, m_FlightTime is 1020 and only 10 ms of movement
    // count.
    if (m_FlightTime > k_flightMs)
        ms -= m_FlightTime - k_flightMs;
    m_Pos += m_FaceDir * (sense * k_speed * static_cast<float>(ms) / 1000.0f);
}

void CBoomerang::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_DISAPPEAR)
        m_State = ACTOR_STATE_HIDDEN;
}
