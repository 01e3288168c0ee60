/*
 * Moves a tentacle out and back along the stretch between its way point and the linked one.
 * InitializePathList supplies the reach, without which OnMessage ignores the call to strike.
 * Update then advances m_Pos and m_Travelled together, changes speed and direction by the distance
 * covered, and calls Strike after each move.
 */
#include "COctopusTentacle.h"

#include <cstdio>

#include "BossRules.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "ISceneNode.h"
#include "MobSupport.h"

using irr::core::vector3df;

namespace
{
const float k_startSpeed = 3.0f;
//! Beyond this share of its length it shoots out faster.
const float k_fastShare = 0.2f;
const float k_fastSpeed = 8.0f;
const float k_backSpeed = 7.5f;
} // namespace

COctopusTentacle::COctopusTentacle(int typeId) : CEnemy(typeId)
{
    m_ActiveRange = boss::k_bossRange;
}

void COctopusTentacle::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    const WAYPOINT* end = wp && res ? res->GetLinkedWaypoint(wp, 0) : nullptr;
    if (!end)
        return;
    m_bHasReach = true;
    // Kept as the start facing: a restart turns it back to its reach.
    m_FaceDir = m_StartFaceDir = mobs::Flat(end->pos - wp->pos);
    m_StartPos = wp->pos;
    m_EndPos = end->pos;
    // The length is the full distance, height included, while the facing is horizontal. Any height
    // difference is made up when the end of the reach sets m_Pos to m_EndPos.
    m_Length = m_StartPos.getDistanceFrom(m_EndPos);
}

void COctopusTentacle::Update(long dt)
{
    // Taken before the switch, so a speed changed below counts from the next update.
    const float step = static_cast<float>(dt) * m_fSpeed / 1000.0f;
    // Also sampled before the switch: the update that brings the tentacle home still strikes,
    // although its state is then STATE_RETRACTED.
    const bool moving = m_State == STATE_EXTENDING || m_State == STATE_RETRACTING;
    switch (m_State)
    {
    case STATE_START:
        m_State = STATE_RETRACTED;
        SetAppear(false);
        m_Scale = vector3df(4.0f, 1.0f, 1.0f);
        if (!m_bHasReach && !m_bReachReported)
        {
            m_bReachReported = true;
            std::fprintf(stderr, "Way point %d: octopus tentacle without a link to strike toward stays hidden\n",
                         m_WaypointId);
        }
        break;
    case STATE_RETRACTED:
        // Repeated while it rests, so an extension from rest begins slowly and at distance zero.
        m_fSpeed = k_startSpeed;
        m_Travelled = 0.0f;
        break;
    case STATE_EXTENDING:
        m_Pos += m_FaceDir * step;
        m_Travelled += step;
        if (m_Travelled >= m_Length)
        {
            // Snapped to the exact end, since the last step usually overshoots. m_Travelled is cut
            // to the length as well, so that the way back is measured from the same point.
            m_Pos = m_EndPos;
            m_State = STATE_RETRACTING;
            m_fSpeed = k_backSpeed;
            m_Travelled = m_Length;
        }
        else if (m_Travelled > k_fastShare * m_Length)
        {
            // With a length of 10 the first 2 units go at 3 units/s and the rest at 8.
            m_fSpeed = k_fastSpeed;
        }
        break;
    case STATE_RETRACTING:
        m_Pos -= m_FaceDir * step;
        m_Travelled -= step;
        if (m_Travelled <= 0.0f)
        {
            m_Pos = m_StartPos;
            m_State = STATE_RETRACTED;
            m_Travelled = 0.0f;
            if (m_pNode)
                m_pNode->setVisible(false);
        }
        break;
    default:
        break;
    }
    if (moving)
        Strike();
    CEnemy::Update(dt);
}

void COctopusTentacle::Strike()
{
    // The move has just changed m_Pos, so the box must be brought up to date before the overlap
    // tests.
    UpdateBBox();
    if (FastCollideWithPlayerBox())
        mobs::HurtPlayer(*this);
    if (!g_pLevel)
        return;
    const irr::core::aabbox3df box = m_Box;
    // A copy: a struck actor may change the level's list.
    const irr::core::array<CDynamicObject*> list = g_pLevel->m_ActiveList;
    for (irr::u32 i = 0; i < list.size(); ++i)
    {
        CDynamicObject* a = list[i];
        // Strike runs on each moving update, so an actor that stays in the way is sent the message
        // again each time.
        if (a && a != this && a->m_bVisible && box.intersectsWithBox(a->GetBox()))
            SendMsg(MSG_ATTACKED, a->m_ActorUid, nullptr);
    }
}

void COctopusTentacle::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_APPEAR || m_State == STATE_EXTENDING || !m_bHasReach)
        return;
    if (m_pNode)
        m_pNode->setVisible(true);
    // A call during the way back turns the tentacle around where it is: m_Travelled is kept, so
    // only the remaining distance is covered.
    m_State = STATE_EXTENDING;
}
