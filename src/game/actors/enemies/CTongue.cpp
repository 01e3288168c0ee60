#include "CTongue.h"

#include "CLevel.h"
#include "CMobTongue.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

CTongue::CTongue(int typeId) : CDynamicObject(typeId), m_MobUid(-1)
{
    // The player standing on it rides along.
    m_bCarrier = true;
}

void CTongue::Update(long dt)
{
    if (m_State == 0)
    {
        m_State = 5;
        // The player stands on it as on a platform, from above only.
        m_Kind = WP_PLATFORM;
        m_bVisible = false;
        m_MobUid = static_cast<int32_t>(m_ActorUid) - 1;
        if (m_pNode)
            m_pNode->setVisible(true);
        m_bActive = false;
        m_bOneWay = true;
    }
    switch (m_State)
    {
    case 1:
    case 4:
    case 5:
        m_bActive = false;
        break;
    case 2:
        m_bActive = true;
        break;
    case 6:
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        // State 3: still standable while the mob suffocates.
        break;
    }
    CDynamicObject::Update(dt);
}

void CTongue::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_TOUCH || msg->m_Extra.m_Int != CUBE_FACE_BOTTOM)
        return;
    if (CMobTongue* mob = g_pLevel ? g_pLevel->FindObjAs<CMobTongue>(m_MobUid) : nullptr)
        SendMsg(MSG_TONGUE_BLOCKED, mob->m_ActorUid, nullptr);
    riding::SendCarry(*this);
}
