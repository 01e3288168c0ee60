/*
 * Follows a path as a platform until the player settles on it, then takes him straight to a
 * landing point, drops and starts over. InitializePathList gathers the path, landing point and
 * facing from the links; Update then sets up in state 0, follows the path in 1, heads for the
 * landing point in 2 and falls in 3, after which ReInit brings back 0. m_StandTime is zeroed on
 * entering 2 and 3, so it times both.
 */
#include "CDynamicSeagull.h"

#include <cstdio>

#include "CGameResource.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_sfxSeagull = 67;
//! Landing links have this bit in their flags.
const int k_landingFlag = 0x2;

} // namespace

CDynamicSeagull::CDynamicSeagull(int typeId, bool enable)
    : CDynamicPlatform(typeId, true, PLATFORM_MOVE_PATH, true, 0), m_LandPos(), m_FlightTime(0.0f)
{
    m_State = 0;
    m_bCarrier = true;
    m_bEnable = m_bEnableInit = enable;
    m_fSpeed = 0.9f;
    m_bOneWay = true;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxSeagull);
}

CDynamicSeagull::~CDynamicSeagull() {}

void CDynamicSeagull::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp)
        return;
    m_bLinksRead = true;
    m_Pos = wp->pos;
    if (WAYPOINT* first = riding::Linked(wp, res, 0))
        CDynamicObject::InitializePathList(first, res, once);
    bool landing = false;
    vector3df facing;
    // Link 0 has gone into the path, so the scan starts at 1. A link with the landing bit sets
    // m_LandPos, another sets the facing; if several qualify, the last one read wins.
    for (int k = 1; k < wp->linkCount; ++k)
    {
        WAYPOINT* other = riding::Linked(wp, res, k);
        if (!other)
            continue;
        if (other->flags & k_landingFlag)
            m_LandPos = other->pos, landing = true;
        else
            facing = other->pos - wp->pos;
    }
    m_FaceDir = riding::FlatFacing(facing, vector3df(0.0f, -1.0f, 0.0f));
    if (!landing)
        m_LandPos = m_Pos;
    m_SpawnPos = m_Pos;
}

void CDynamicSeagull::Update(long dt)
{
    m_bCarried = false;
    m_LastPos = m_Pos;
    bool ride = false;
    switch (m_State)
    {
    case 0:
        if (!m_bLinksRead)
        {
            m_LandPos = m_SpawnPos;
            if (!m_bNoLinksReported)
            {
                m_bNoLinksReported = true;
                std::fprintf(stderr, "Way point %d: seagull without links stays and lands where it was made\n",
                             m_WaypointId);
            }
        }
        StartFlying();
        m_bOneWay = true;
        m_ActiveRange = 2;
        m_FlightTime = 0.0f;
        break;
    case 1:
        CDynamicObject::UpdatePos(dt);
        // Requiring a vertical speed of exactly zero keeps a player who is still rising or falling
        // from starting the flight.
        if (PlayerStandsOn() && riding::PlayerVerticalSpeed() == 0.0f)
        {
            m_State = 2;
            StartAnim("fly_hard", true);
            const vector3df toLand = m_LandPos - m_Pos;
            m_MoveVel = vector3df(toLand).normalize();
            // m_MoveVel has length 1, so the flight covers one unit a second: 3.5 units take 3500
            // ms, and with the extra 1000 ms below the drop begins after 4500 ms.
            m_FlightTime = toLand.getLength() * 1000.0f;
            m_StandTime = 0;
            ride = true;
        }
        break;
    case 2:
        m_StandTime += dt;
        m_Pos += m_MoveVel * (static_cast<float>(dt) * 0.001f);
        // Pinning the position drops the overshoot of the last step and holds the gull at
        // m_LandPos during the extra second.
        if (static_cast<float>(m_StandTime) > m_FlightTime)
            m_Pos = m_LandPos;
        if (static_cast<float>(m_StandTime) > m_FlightTime + 1000.0f)
        {
            m_State = 3;
            StartAnim("prefall", false);
            m_StandTime = 0;
        }
        ride = PlayerStandsOn();
        break;
    case 3:
        m_ActiveRange = 8;
        if (IsCurAnimFinished())
            StartAnim("fall", true);
        UpdateFallPos(dt, 10.0f);
        m_StandTime += dt;
        if (m_StandTime > 4000)
        {
            m_StandTime = 0;
            ReInit();
            // Must follow ReInit, which puts back m_bEnableInit: a gull made disabled would
            // otherwise be disabled again after its first flight and wait for another MSG_APPEAR.
            m_bEnable = true;
        }
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    if (ride)
    {
        riding::PlayOnce(k_sfxSeagull);
        SendCarryOnce();
    }
    CDynamicObject::Update(dt);
}

int CDynamicSeagull::UpdateFallPos(long dt, float speed)
{
    m_LastPos = m_Pos;
    // Z alone is replaced, so the sideways drift of the flight goes on. At speed 10 a 20 ms step
    // drops it by 0.2.
    m_MoveVel.Z = -speed;
    m_Pos += m_MoveVel * (static_cast<float>(dt) / 1000.0f);
    vector3df hit;
    return riding::GroundOnStep(m_LastPos, m_Pos, hit);
}

void CDynamicSeagull::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_TOUCH && msg->m_Extra.m_Int == -5)
        SendCarryOnce();
    else if (msg->m_MsgId == MSG_APPEAR && !m_bEnable)
        Appear(0.1f);
}

void CDynamicSeagull::ReInit()
{
    CDynamicObject::ReInit();
    m_State = 0;
    m_PathPos = 0.0f;
    m_bEnable = m_bEnableInit;
    m_AttackSfxKind = -1;
    if (!m_PathList.empty())
        m_CurPath = m_PathList.begin();
}
