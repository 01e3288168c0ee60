/*
 * Takes the object from standing to lying in steps that each start a clip: a trigger starts
 * "shake" and the timer, the timer starts "fall", and the end of that clip starts "lie".
 */
#include "CDynamicFallObject.h"

#include "ObjectFx.h"

CDynamicFallObject::CDynamicFallObject(int typeId, float delayMs)
    : CDynamicObject(typeId), m_FallDelay(delayMs != 0.0f ? delayMs : 2000.0f), m_FallTimer(0), m_bTriggered(false)
{
    m_State = FALL_OBJECT_STATE_INIT;
}

void CDynamicFallObject::Update(long dt)
{
    // The contact test uses the state left by the last frame and relies on the enum order: stand,
    // fall and lie are 1 to 3.
    if (m_State >= FALL_OBJECT_STATE_STAND && m_State <= FALL_OBJECT_STATE_LIE && CollideWithPlayerBox())
        objects::HurtPlayer(*this);
    switch (m_State)
    {
    case FALL_OBJECT_STATE_INIT:
        SetVisible(true);
        m_bActive = true;
        m_bHarmful = true;
        m_State = FALL_OBJECT_STATE_STAND;
        m_bTriggered = false;
        m_FallTimer = 0;
        StartAnim("idle", true);
        break;
    case FALL_OBJECT_STATE_STAND:
        if (m_bTriggered)
        {
            m_FallTimer += static_cast<int32_t>(dt);
            if (static_cast<float>(m_FallTimer) > m_FallDelay)
            {
                m_State = FALL_OBJECT_STATE_FALL;
                StartAnim("fall", false);
            }
        }
        break;
    case FALL_OBJECT_STATE_FALL:
        if (IsCurAnimFinished())
        {
            StartAnim("lie", true);
            m_State = FALL_OBJECT_STATE_LIE;
        }
        break;
    case FALL_OBJECT_STATE_INACTIVE:
        m_bActive = false;
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CDynamicFallObject::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_TRIGGER || m_bTriggered)
        return;
    // Only the init state clears the flag, so a later trigger can't restart the clip or the delay.
    m_bTriggered = true;
    StartAnim("shake", true);
}
