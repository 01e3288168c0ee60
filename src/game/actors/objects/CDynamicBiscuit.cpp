#include "CDynamicBiscuit.h"

CDynamicBiscuit::CDynamicBiscuit(int typeId) : CDynamicObject(typeId)
{
    m_State = BISCUIT_INIT;
    m_ActiveRange = 7;
}

CDynamicBiscuit::~CDynamicBiscuit() {}

void CDynamicBiscuit::OnMessage(MsgObject* msg)
{
    if (m_State != BISCUIT_WHOLE)
        return;
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        m_State = BISCUIT_BREAKING;
        m_AttackSfxKind = msg->GetAttackKind();
        break;
    case MSG_CRUSHED:
        m_State = BISCUIT_BREAKING;
        break;
    default:
        break;
    }
}

void CDynamicBiscuit::Update(long)
{
    ProcessMessage();
    switch (m_State)
    {
    case BISCUIT_INIT:
        SetAppear(true);
        m_bBreakable = true;
        m_BoxMode = 2;
        m_State = BISCUIT_WHOLE;
        UpdateDisplayMatrix();
        UpdateAnim();
        UpdateBBox();
        break;
    case BISCUIT_BREAKING:
        SetAppear(false);
        m_State = BISCUIT_BROKEN;
        break;
    default:
        break;
    }
}
