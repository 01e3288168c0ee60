/*
 * Rolls a wheel of four platforms along a rail, driven by the piece the player stands on.
 * InitializePathList builds the rail and puts the piece on the rim; state 1 waits for a rider off
 * the hub's vertical, and state 2 turns and rolls. The piece that starts the roll becomes the
 * leader and alone decides when it ends, switching its siblings through SetPlatformsState. Hub,
 * rail position and state are kept separately in each piece, so the siblings have to be switched
 * together.
 */
#include "CDynamicWheelPlatform.h"

#include <cmath>
#include <cstdio>

#include "ActorFlags.h"
#include "CDotLineSceneNode.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

//! Hub speed along the rail (u/s), turning speed (rad/s), the wheel's
//! radius and the rail's inset from each end way point.
const float k_hubSpeed = 2.5f;
const float k_turnSpeed = 1.5f;
const float k_radius = 2.0f;
const int k_spokeDots = 6;

bool Same(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= 1e-6f && std::fabs(a.Y - b.Y) <= 1e-6f && std::fabs(a.Z - b.Z) <= 1e-6f;
}

} // namespace

CDynamicWheelPlatform::CDynamicWheelPlatform(int typeId, int wheelIndex)
    : CDynamicPlatform(typeId, true, PLATFORM_MOVE_PATH, true, 0), m_WheelIndex(wheelIndex), m_WheelDir(0),
      m_LeaderIndex(-1), m_bArrived(false), m_bRearmed(true)
{
    m_State = 0;
    m_bCarrier = true;
    m_CircleSpeed = 0.0f;
    m_ActiveRange = 8;
}

CDynamicWheelPlatform::~CDynamicWheelPlatform() {}

void CDynamicWheelPlatform::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    WAYPOINT* q = riding::Linked(wp, res, 0);
    WAYPOINT* p = riding::Linked(q, res, 0);
    // Two equal points would leave the rail without a direction to normalize.
    if (!q || !p || Same(q->pos, p->pos))
    {
        // Without a rail the wheel stands where it was made.
        if (m_WheelIndex == 0 && wp)
            std::fprintf(stderr, "Way point %d: wheel platform without a rail\n", wp->id);
        return;
    }
    m_FaceDir = riding::FlatFacing(p->pos - q->pos, m_FaceDir);
    m_CircleAxis = vector3df(m_FaceDir.Y, -m_FaceDir.X, 0.0f);
    const vector3df u = vector3df(p->pos - q->pos).normalize();
    // The hub stops one radius short of both way points. With them at X 0 and X 10 the rail runs
    // from 2 to 8, and the pieces start at X 2, 4, 2 and 0 for index 0 to 3.
    const vector3df a = q->pos + u * k_radius;
    const vector3df b = p->pos - u * k_radius;
    paths::DeletePathList(m_PathList);
    // UpdatePos takes the first entry as the way out and the last as the way back, so the list
    // must hold these two in this order.
    m_PathList.push_back(new Path(a, b));
    m_PathList.push_back(new Path(b, a));
    m_CurPath = m_PathList.begin();
    m_CircleCenter = a;
    m_PathPos = 0.0f;
    const vector3df up(0.0f, 0.0f, k_radius);
    const vector3df places[4] = {a + up, a + u * k_radius, a - up, a - u * k_radius};
    m_Pos = places[m_WheelIndex >= 0 && m_WheelIndex < 4 ? m_WheelIndex : 0];
    m_SpawnPos = m_Pos;
    // Index 0 draws the rail for the whole wheel; the spoke below belongs to the single piece.
    if (m_WheelIndex == 0)
        riding::DotLine(a, b);
    m_pCircleLine = riding::DotLine(m_CircleCenter, m_Pos, k_spokeDots);
}

CDynamicWheelPlatform* CDynamicWheelPlatform::Piece(int k)
{
    if (!g_pLevel)
        return nullptr;
    // Steps back to the UID of index 0, then on to k: from piece 2 with UID 57, piece 0 is 55.
    const int uid = static_cast<int>(m_ActorUid) - m_WheelIndex + k;
    CDynamicWheelPlatform* piece = g_pLevel->FindObjAs<CDynamicWheelPlatform>(uid);
    // A piece that could not be made took no UID: the neighbour may belong
    // to another way point.
    return piece && piece->m_WaypointId == m_WaypointId && piece->m_WheelIndex == k ? piece : nullptr;
}

void CDynamicWheelPlatform::SetPlatformsState(int state, int dir)
{
    for (int k = 0; k < 4; ++k)
    {
        CDynamicWheelPlatform* piece = Piece(k);
        if (!piece)
            continue;
        piece->m_WheelDir = dir;
        piece->m_CircleSpeed = k_turnSpeed * static_cast<float>(piece->m_WheelDir);
        piece->m_State = state;
    }
}

void CDynamicWheelPlatform::UpdatePos(long dt)
{
    UpdateCirclePos(dt);
    if (m_PathList.size() < 2)
        return;
    const Path* out = *m_PathList.begin();
    const Path* back = *m_PathList.getLast();
    const float step = k_hubSpeed * static_cast<float>(dt) / 1000.0f;
    vector3df hub;
    const Path* segment = nullptr;
    if (m_WheelDir == 1)
    {
        segment = out;
        hub = out->GetPos(m_PathPos);
        m_PathPos += step;
    }
    else if (m_WheelDir == -1)
    {
        segment = back;
        // m_PathPos counts from the start of the outward path in both directions, so the way back
        // is read from its far end. On a rail of 6 with m_PathPos 4, the hub is 2 along the return
        // path.
        hub = back->GetPos(back->m_fLength - m_PathPos);
        m_PathPos -= step;
    }
    else
    {
        return;
    }
    // Shifting by the hub's own movement keeps the offset that the turn has just produced.
    m_Pos += hub - m_CircleCenter;
    m_CircleCenter = hub;
    if (Same(hub, segment->m_End))
    {
        // Drops the step added above, so m_PathPos rests exactly on an end and the start test in
        // state 1 refuses to roll further that way.
        m_PathPos = m_WheelDir == 1 ? out->m_fLength : 0.0f;
        if (m_LeaderIndex == m_WheelIndex)
            m_bArrived = true;
    }
}

void CDynamicWheelPlatform::Update(long dt)
{
    m_LastPos = m_Pos;
    // Tested before the piece moves, while the carry goes out after the move.
    const bool touched = PlayerStandsOn();
    const float railLength = m_PathList.empty() ? 0.0f : (*m_PathList.begin())->m_fLength;
    switch (m_State)
    {
    case 0:
        m_bActive = true;
        SetVisible(true);
        m_Kind = WP_PLATFORM;
        m_bRearmed = true;
        m_Pos = m_SpawnPos;
        m_bArrived = false;
        m_State = 1;
        m_bOneWay = true;
        m_PathPos = 0.0f;
        m_WheelDir = 0;
        m_LeaderIndex = -1;
        break;
    case 1:
        if (!touched)
        {
            m_bRearmed = true;
        }
        else if (_is_on_ground && m_bRearmed)
        {
            // Signed distance of the piece ahead of the hub. At 2 it rolls the wheel forward
            // unless the rail is used up; at -2 it rolls back unless the hub is at the start.
            // Directly above or below the hub it is 0 and nothing starts.
            const float o = (m_Pos - m_CircleCenter).dotProduct(m_FaceDir);
            int dir = 0;
            if (o > 0.0f && m_PathPos < railLength)
                dir = 1;
            else if (o < 0.0f && m_PathPos > 0.0f)
                dir = -1;
            if (dir != 0)
            {
                m_WheelDir = dir;
                SetPlatformsState(2, dir);
                // Set in this piece alone; the siblings keep -1 and so never pass the leader test
                // in state 2.
                m_LeaderIndex = m_WheelIndex;
            }
        }
        break;
    case 2:
        UpdatePos(dt);
        if (m_LeaderIndex == m_WheelIndex)
        {
            const float o = (m_Pos - m_CircleCenter).dotProduct(m_FaceDir);
            // The leader has swung under or over the hub to the other side, where its weight would
            // push the opposite way.
            const bool passed = (m_WheelDir == 1 && o < 0.0f) || (m_WheelDir == -1 && o > 0.0f);
            if (!touched || passed || m_bArrived)
            {
                m_bArrived = false;
                SetPlatformsState(1, 0);
                // Without this a rider who stays on would restart the wheel in the next update. He
                // has to step off this piece first, though another piece may start it at once.
                m_bRearmed = false;
                m_LeaderIndex = -1;
            }
        }
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    if (touched)
        SendCarry();
    if (m_pCircleLine)
        m_pCircleLine->ResetVertics(m_CircleCenter, m_Pos);
    CDynamicObject::Update(dt);
}

void CDynamicWheelPlatform::ReInit()
{
    if (!m_PathList.empty())
    {
        m_CurPath = m_PathList.begin();
        // State 0 restores the position but not the hub, so the hub has to return to the rail's
        // start here.
        m_CircleCenter = (*m_CurPath)->m_Start;
    }
    m_Pos = m_SpawnPos;
    m_PathPos = 0.0f;
    m_bMoving = m_bMovingInit;
    m_State = 0;
}

void CDynamicWheelPlatform::OnMessage(MsgObject*) {}
