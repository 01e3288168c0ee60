/*
 * Opens and closes a board on its switch's messages and, while it is open, tests whether the
 * snowman has been pushed onto it. His drop is reported to him and, outside stage 2, to the
 * switch, after which the board waits and sinks.
 */
#include "CSnowBoard.h"

#include "CBossSnowMan.h"
#include "CSnowBall.h"
#include "ObjectFx.h"

namespace
{
const int k_sfxOpen = 165;
const int k_sinkFromMs = 5501;
const int k_doneMs = 10000;
const float k_sinkSpeed = 20.0f;
} // namespace

CSnowBoard::CSnowBoard(int typeId) : CDynamicObject(typeId)
{
    m_State = 0;
    m_ActiveRange = 8;
}

void CSnowBoard::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        m_bActive = true;
        m_State = 1;
        m_StateTime = 0;
        m_bDropped = false;
        StartAnim("idle", true);
        m_pSnowMan = CBossSnowMan::InLevel();
        break;
    case 1:
        if (IsCurAnimFinished())
        {
            // Opening cleared this flag; a closing board gets it back only when its "close" clip
            // has ended.
            m_bActive = true;
            StartAnim("idle", true);
        }
        break;
    case 2:
        if (IsCurAnimFinished())
            StartAnim("idle2", true);
        if (m_pSnowMan && m_pSnowMan->m_PushCount >= 2 && InPlayerArea(m_Pos - m_pSnowMan->m_Pos, 1.0f, 1.5f))
        {
            m_bDropped = true;
            SendMsg(MSG_TRIGGER, m_pSnowMan->m_ActorUid, nullptr);
            if (CSnowBall* ball = dynamic_cast<CSnowBall*>(m_pSnowMan->m_pBall))
                ball->SetSnowBallOver();
            // In stage 2 the switch is not triggered and the board stays open in state 2.
            if (m_pSnowMan->m_Stage != 2)
            {
                if (m_SwitchUid != -1)
                    SendMsg(MSG_TRIGGER, m_SwitchUid, nullptr);
                m_State = 3;
            }
        }
        break;
    case 3:
        m_StateTime += static_cast<int32_t>(dt);
        // The switch counts from -4700 and sinks above 800, which is also 5501 ms after its
        // trigger, so both parts go down together.
        if (m_StateTime >= k_sinkFromMs)
            m_Pos.Z -= k_sinkSpeed * (static_cast<float>(dt) / 1000.0f);
        if (m_StateTime > k_doneMs)
            m_State = 4;
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CSnowBoard::OnMessage(MsgObject* msg)
{
    if (!msg)
        return;
    switch (msg->m_MsgId)
    {
    case MSG_ACTIVATE:
        if (m_State == 2)
            break;
        m_State = 2;
        StartAnim("crash", false);
        m_bActive = false;
        objects::Play(k_sfxOpen);
        break;
    case MSG_DEACTIVATE:
        // Once the snowman has dropped, releasing the switch no longer closes the board.
        if (m_State == 1 || m_bDropped)
            break;
        m_State = 1;
        StartAnim("close", false);
        break;
    case MSG_APPEAR:
        // The sender is the switch; its uid is kept for the trigger at the drop.
        m_SwitchUid = static_cast<int32_t>(msg->m_SenderUid);
        break;
    default:
        CDynamicObject::OnMessage(msg);
        break;
    }
}
