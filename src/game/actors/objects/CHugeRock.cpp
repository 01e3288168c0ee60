/*
 * Moves a stone block along a list of path segments, switching between ROCK_STATE_MOVE and
 * ROCK_STATE_REST. InitializePathList builds the list and the facing, and the first enabled update
 * picks the starting state. While moving, Update carries the player standing on top and then calls
 * UpdatePos, which detects the end of a segment and chooses the next rest. For a triggered block
 * the timer starts nothing; OnMessage does.
 */
#include "CHugeRock.h"

#include <cmath>
#include <cstdio>

#include "CGameResource.h"
#include "CLevel.h"
#include "ObjectFx.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sound_moving = 23;

bool Zero(const vector3df& v)
{
    // The tolerance absorbs rounding, both when UpdatePos tests for arrival and when a facing has
    // no usable direction.
    return std::fabs(v.X) <= 1e-6f && std::fabs(v.Y) <= 1e-6f && std::fabs(v.Z) <= 1e-6f;
}
} // namespace

CHugeRock::CHugeRock(int typeId, int speedPercent, int restA, int restB, bool enable, bool triggered)
    : CDynamicObject(typeId), m_RockTimer(0), m_RestTimeA(restA != 0 ? restA : 1500),
      m_RestTimeB(restB != 0 ? restB : 1500), m_RestTime(m_RestTimeA), m_bRestToggle(true), m_bTriggered(triggered),
      m_bNoPathReported(false)
{
    m_State = ROCK_STATE_INIT;
    m_bCarrier = true;
    m_bEnable = m_bEnableInit = enable;
    // A speedPercent of 250 gives 2.5 units per second.
    m_fSpeed = speedPercent != 0 ? static_cast<float>(speedPercent) / 100.0f : 5.5f;
    objects::Preload(k_sound_moving);
}

void CHugeRock::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    WAYPOINT* start = res ? res->GetLinkedWaypoint(wp, 0) : nullptr;
    if (!start)
        return;
    vector3df candidate;
    if (start->linkCount > 0)
    {
        CDynamicObject::InitializePathList(start, res, once);
        if (!m_PathList.empty())
            candidate = (*m_PathList.begin())->m_End - (*m_PathList.begin())->m_Start;
    }
    else
        candidate = start->pos - m_Pos;
    // A second link overrides the direction found above; the path itself still comes from the
    // first link.
    if (wp->linkCount >= 2)
        if (WAYPOINT* second = res->GetLinkedWaypoint(wp, 1))
            candidate = second->pos - m_Pos;
    if (!Zero(candidate))
        m_FaceDir = vector3df(candidate.X, candidate.Y, 0.0f).normalize();
}

void CHugeRock::UpdatePos(long)
{
    if (m_PathList.empty() || m_CurPath == m_PathList.end())
        return;
    const Path* segment = *m_CurPath;
    m_LastPos = m_Pos;
    // The position is read before m_PathPos advances, so a step taken now shows in the next
    // update.
    m_Pos = segment->GetPos(m_PathPos);
    m_PathPos += m_fSpeed * m_Step;
    if (!Zero(m_Pos - segment->m_End))
        return;
    // MSG_TRIGGER is accepted only in ROCK_STATE_REST, so a block stopped here cannot be started
    // again by it.
    if (m_bTriggered)
    {
        m_State = ROCK_STATE_STOPPED;
        return;
    }
    m_State = ROCK_STATE_REST;
    m_PathPos = 0.0f;
    // After the last segment the list starts over. The block is set on the new segment's start, so
    // a path whose ends do not meet makes it jump there.
    if (++m_CurPath == m_PathList.end())
        m_CurPath = m_PathList.begin();
    m_Pos = (*m_CurPath)->m_Start;
    // With restA 1000 and restB 3000 the stops last 3000, 1000, 3000 ms and so on.
    m_RestTime = m_bRestToggle ? m_RestTimeB : m_RestTimeA;
    m_bRestToggle = !m_bRestToggle;
}

void CHugeRock::Update(long dt)
{
    switch (m_State)
    {
    case ROCK_STATE_INIT:
        m_RockTimer = 0;
        m_Kind = WP_PLATFORM;
        if (m_bEnable)
        {
            m_bActive = true;
            SetVisible(true);
            // An untriggered block with a path sets off at once, without a first rest.
            m_State = m_PathList.empty() || m_bTriggered ? ROCK_STATE_REST : ROCK_STATE_MOVE;
            const float k = 0.9f * objects::TurnedBoxScale(m_FaceDir);
            m_Scale = vector3df(k, k, 1.0f);
        }
        else
            SetAppear(false);
        break;
    case ROCK_STATE_REST:
        m_RockTimer += static_cast<int32_t>(dt);
        // A triggered block or one without a path never leaves this state by time.
        if (!m_bTriggered && !m_PathList.empty() && m_RockTimer >= m_RestTime)
        {
            m_RockTimer = 0;
            m_State = ROCK_STATE_MOVE;
        }
        break;
    case ROCK_STATE_MOVE:
    {
        // Every frame he stands on it, with no once-per-frame guard.
        if (PlayerCollideFromTop(-0.05f, k_zero_vec))
            objects::SendCarry(*this);
        // Follows the carry test, which must see the block where the player stood on it, before
        // this step moves it.
        UpdatePos(dt);
        CDynamicObject* player = objects::Player();
        if (player && InPlayerArea(player->m_Pos - m_Pos, 25.0f, 3.5f))
            objects::PlayIfQuiet(k_sound_moving);
        break;
    }
    case ROCK_STATE_NODE_HIDDEN:
        SetVisible(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CHugeRock::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_APPEAR:
        if (m_bEnable)
            break;
        // Back to the first state, so that the next update shows the block and picks its state as
        // for one enabled from the start.
        m_State = ROCK_STATE_INIT;
        m_bEnable = true;
        objects::StartHitFlash(m_Pos + vector3df(0.0f, 0.0f, 2.8f), 2.0f, true);
        break;
    case MSG_TRIGGER:
        if (!m_bTriggered || m_State != ROCK_STATE_REST)
            break;
        if (m_PathList.empty())
        {
            // Nothing to travel: the block rests as an untriggered one would.
            if (!m_bNoPathReported)
                std::fprintf(stderr, "Way point %d: stone block triggered without a path stays\n", m_WaypointId);
            m_bNoPathReported = true;
            break;
        }
        m_RockTimer = 0;
        m_State = ROCK_STATE_MOVE;
        break;
    default:
        break;
    }
}
