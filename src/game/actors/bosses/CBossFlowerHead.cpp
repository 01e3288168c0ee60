#include "CBossFlowerHead.h"

#include "CBossFlower.h"
#include "CLevel.h"
#include "ISceneNode.h"
#include "RidingCommon.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

CBossFlowerHead::CBossFlowerHead(int typeId) : CDynamicObject(typeId)
{
    // The flower places the box; GetBox() answers it as it stands.
    m_bCachedGetBox = false;
}

void CBossFlowerHead::Update(long dt)
{
    if (m_State <= CBossFlower::STATE_VOLLEY)
        m_bVisible = false;
    else if (m_State == CBossFlower::STATE_TIRED)
        m_bVisible = true;
    else
        m_bActive = m_bVisible = false;
    if (m_pNode)
        m_pNode->setVisible(false);
    if (riding::PlayerStandsOn(*this))
        riding::SendCarry(*this);
    CDynamicObject::Update(dt);
}

aabbox3df CBossFlowerHead::GetBox(const vector3df*)
{
    return m_Box;
}

aabbox3df CBossFlowerHead::GetBox()
{
    return m_Box;
}

void CBossFlowerHead::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_ATTACKED || !g_pLevel)
        return;
    // Only the flower below gets the hit; anything else at that UID is not
    // its body.
    if (CBossFlower* flower = g_pLevel->FindObjAs<CBossFlower>(m_ActorUid - 1))
        SendMsg(MSG_ATTACKED, flower->m_ActorUid, msg->m_bHasExtra ? &msg->m_Extra : nullptr);
}
