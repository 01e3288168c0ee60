/*
 * Watches a set of linked enemies and orders a delayed respawn at its own position for those that
 * are hidden. Links are stored as way-point ids and turned into enemy pointers in EDDY_INIT, after
 * which Update alternates between EDDY_WATCH and EDDY_WAIT.
 */
#include "CEddy.h"

#include "CEnemy.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "ObjectFx.h"
#include "WaypointKinds.h"

namespace
{
const long k_respawnDelayMs = 3000;
const int k_waitMs = 3500;
} // namespace

CEddy::CEddy(int typeId) : CDynamicObject(typeId)
{
    m_State = EDDY_INIT;
    m_Mobs.reallocate(3);
}

void CEddy::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    objects::ReadLinks(*this, wp, res, WP_MOB, [this](const WAYPOINT& mob) { m_MobIds.push_back(mob.id); });
}

void CEddy::OnMessage(MsgObject*) {}

void CEddy::Update(long dt)
{
    switch (m_State)
    {
    case EDDY_INIT:
    {
        m_State = EDDY_WATCH;
        m_EddyTimer = 0;
        // Never a collision candidate.
        m_bActive = false;
        SetVisible(true);
        StartAnim("idle", true);
        // Emptied first, so that a second initialisation does not list an enemy twice and order
        // two respawns for it.
        m_Mobs.set_used(0);
        if (CLevel* level = g_pLevel)
            for (irr::u32 i = 0; i < m_MobIds.size(); ++i)
                if (CEnemy* mob = level->FindObjAs<CEnemy>(level->GetObjUidOnWaypiont(m_MobIds[i])))
                    m_Mobs.push_back(mob);
        break;
    }
    case EDDY_WATCH:
    {
        bool sent = false;
        for (irr::u32 i = 0; i < m_Mobs.size(); ++i)
        {
            CEnemy* mob = m_Mobs[i];
            // An enemy turned to stone is hidden too, but its m_StoneUid is set, which leaves it
            // out.
            if (mob->m_State != ACTOR_STATE_HIDDEN || mob->m_StoneUid != -1)
                continue;
            ExtraMsg extra = {};
            extra.m_Vec = m_Pos;
            SendDelayedMsg(MSG_RESPAWN, k_respawnDelayMs, mob->m_ActorUid, &extra);
            sent = true;
        }
        if (sent)
        {
            m_EddyTimer = 0;
            m_State = EDDY_WAIT;
        }
        break;
    }
    case EDDY_WAIT:
        m_EddyTimer += static_cast<int32_t>(dt);
        // The wait outlasts the 3000 ms message delay, so an enemy already ordered back is not
        // found hidden and ordered again. One beaten 100 ms after the orders is noticed when the
        // 3500 ms are over.
        if (m_EddyTimer > k_waitMs)
            m_State = EDDY_WATCH;
        break;
    case EDDY_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}
