/*
 * Hurts the player on contact and keeps an optional dotted line stretched between the circle
 * centre and the body. InitializePathList creates the line hidden, SetDrawDash shows or deletes
 * it, and Update stretches it anew while it is shown. All three share m_pDashLine, whose null
 * value means that there is no line to touch.
 */
#include "CSatellite.h"

#include "CDotLineSceneNode.h"
#include "CLevel.h"
#include "MobSupport.h"
#include "Scene3d.h"

using irr::core::vector3df;

namespace
{
const int k_tetherDots = 10;
} // namespace

CSatellite::CSatellite(int typeId) : CDynamicObject(typeId), m_CentreUid(-1), m_bDrawDash(false), m_pDashLine(nullptr)
{
    m_bProjectile = true;
    m_Scale = vector3df(0.6f, 0.6f, 0.6f);
}

void CSatellite::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CDynamicObject::InitializePathList(wp, res, once);
    Scene3d* scene = g_pLevel ? g_pLevel->m_pScene : nullptr;
    // An existing line is kept, so a repeated path set-up does not add a second one.
    if (!scene || m_pDashLine)
        return;
    m_pDashLine = scene->AddDotLine(m_CircleCenter, m_Pos, k_tetherDots);
    if (m_pDashLine)
        m_pDashLine->setVisible(false);
}

void CSatellite::SetDrawDash(bool on)
{
    m_bDrawDash = on;
    if (!m_pDashLine)
        return;
    if (on)
    {
        m_pDashLine->setVisible(true);
        m_pDashLine->getMaterial(0).ZBuffer = false;
        m_pDashLine->ResetVertics(m_CircleCenter, m_Pos);
        return;
    }
    irr::scene::ISceneNode* node = m_pDashLine;
    DeleteSceneNode(node);
    // Nulled so that Update and later SetDrawDash calls skip the deleted node.
    m_pDashLine = nullptr;
}

void CSatellite::Update(long dt)
{
    if (m_State == 0)
    {
        m_State = 1;
        m_bVisible = false;
        m_CentreUid = static_cast<int32_t>(m_ActorUid) - 1;
        if (m_pNode)
            m_pNode->setVisible(true);
        m_bActive = false;
    }
    // A separate test, not an else: the frame that sets the body up also checks for contact.
    if (m_State == 1)
    {
        if (FastCollideWithPlayerBox())
        {
            // The knock-back leads away from the middle of the body.
            CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
            if (player)
            {
                ExtraMsg extra = {};
                extra.m_Vec = GetBox().getCenter();
                SendMsg(MSG_HURT_PLAYER, player->m_ActorUid, &extra);
            }
        }
        if (m_bDrawDash && m_pDashLine)
            m_pDashLine->ResetVertics(m_CircleCenter, m_Pos);
    }
    CDynamicObject::Update(dt);
}

void CSatellite::OnMessage(MsgObject*) {}
