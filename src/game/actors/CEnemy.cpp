/*
 * Walks an enemy along its list of path segments, keeps its facing in line with the segment, puts
 * it back at its start and places a stone where it stands. InitializePathList records the start
 * facing, and with links the spawn position too, for ReInitPos to restore. UpdatePos only switches
 * segments when it reaches an end and sets m_bTurned; the next call turns the enemy before it
 * moves. SpawnStone leaves the stone's UID in m_StoneUid, and ReInit uses it to give the stone up.
 */
#include "CEnemy.h"

#include <cmath>

#include "ActorPhysics.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMySceneCollisionManager.h"
#include "Scene3d.h"
#include "WaypointKinds.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace
{

bool SameWithin(const vector3df& a, const vector3df& b, float eps)
{
    return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps && std::fabs(a.Z - b.Z) <= eps;
}

bool IsZero(const vector3df& v)
{
    return v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f;
}

} // namespace

CEnemy::CEnemy(int typeId)
    : CDynamicObject(typeId), m_StoneUid(-1), m_bEnemyFlag(false), m_PlayerPos(), m_StartFaceDir(k_right_vec),
      m_bTurned(false), m_bLoopPath(true), m_bPathWrapped(false), m_StoneOffset(), m_pStone(nullptr)
{
    m_bVisible = true;
    m_bActive = true;
    m_bHarmful = true;
    m_bEnemyBody = true;
}

void CEnemy::Update(long dt)
{
    // Copied before the base step, so whatever that step runs sees the fresh position. Without a
    // player the last copy stays.
    if (g_pLevel && g_pLevel->m_pPlayer)
        m_PlayerPos = g_pLevel->m_pPlayer->m_Pos;
    CDynamicObject::Update(dt);
}

void CEnemy::OnMessage(MsgObject*) {}

void CEnemy::SetState(int state)
{
    m_State = state;
}

// A segment from (0, 0, 0) to (3, 4, 0) gives (0.6, 0.8, 0) forward and (-0.6, -0.8, 0) backward.
void CEnemy::SetMoveDir()
{
    if (m_PathList.empty() || m_CurPath == m_PathList.end())
        return;
    const Path* seg = *m_CurPath;
    vector3df d = m_bPathForward ? seg->m_End - seg->m_Start : seg->m_Start - seg->m_End;
    if (IsZero(d))
        return;
    m_FaceDir = d.normalize();
}

void CEnemy::UpdatePos(long)
{
    if (m_PathList.empty() || m_CurPath == m_PathList.end())
        return;
    if (m_bTurned)
    {
        SetMoveDir();
        m_bTurned = false;
    }
    const Path* seg = *m_CurPath;
    const vector3df& end = m_bPathForward ? seg->m_End : seg->m_Start;
    // Arrival needs m_Pos within 1e-6 of the end on each axis, so it depends on GetPos having
    // returned the end point itself.
    if (SameWithin(m_Pos, end, 1e-6f))
    {
        // Without looping the enemy stays at the end of the current segment, even if more segments
        // follow.
        if (!m_bLoopPath)
            return;
        if (m_bPathForward)
        {
            m_bTurned = true;
            m_PathPos = 0.0f;
            ++m_CurPath;
            if (m_CurPath == m_PathList.end())
            {
                // Past the last segment the enemy is set straight to the first start; m_LastPos
                // keeps the point it left.
                m_LastPos = m_Pos;
                m_bPathWrapped = true;
                m_CurPath = m_PathList.begin();
                m_Pos = (*m_CurPath)->m_Start;
            }
        }
        else
        {
            m_LastPos = m_Pos;
            m_bTurned = true;
            // The one before the first is the last.
            if (m_CurPath == m_PathList.begin())
                m_CurPath = m_PathList.getLast();
            else
                --m_CurPath;
            // Backward, m_PathPos counts down from the segment's length.
            m_PathPos = (*m_CurPath)->m_fLength;
            m_Pos = (*m_CurPath)->m_End;
        }
        return;
    }
    m_LastPos = m_Pos;
    // Reads m_PathPos before it is advanced: from 0, with speed 2 and step 0.05, successive calls
    // ask for 0, 0.1 and 0.2.
    m_Pos = seg->GetPos(m_PathPos);
    if (m_bPathForward)
        m_PathPos += m_fSpeed * m_Step;
    else
        m_PathPos -= m_fSpeed * m_Step;
}

void CEnemy::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp)
        return;
    if (wp->linkCount > 0)
    {
        CDynamicObject::InitializePathList(wp, res, once);
        if (!m_PathList.empty() && m_CurPath != m_PathList.end())
        {
            const Path* seg = *m_CurPath;
            vector3df d = m_bPathForward ? seg->m_End - seg->m_Start : seg->m_Start - seg->m_End;
            if (!IsZero(d))
                m_FaceDir = d.normalize();
        }
        m_SpawnPos = m_Pos = m_LastPos = wp->pos;
        m_StartFaceDir = m_FaceDir;
        return;
    }
    // Only the horizontal direction counts: from (1, 1) a way point at (4, 5) gives (0.6, 0.8, 0).
    vector3df d(wp->pos.X - m_Pos.X, wp->pos.Y - m_Pos.Y, 0.0f);
    if (!IsZero(d))
        d.normalize();
    m_FaceDir = d;
    m_StartFaceDir = d;
}

void CEnemy::ReInitPos()
{
    if (!m_PathList.empty())
    {
        m_CurPath = m_PathList.begin();
        SetMoveDir();
        m_PathPos = 0.0f;
        m_Pos = m_SpawnPos;
        // Written after SetMoveDir, so the saved facing wins over the segment's.
        m_FaceDir = m_StartFaceDir;
        m_bPathWrapped = false;
        m_bPathForward = true;
        return;
    }
    m_Pos = m_SpawnPos;
    m_FaceDir = m_StartFaceDir;
}

void CEnemy::ReInit()
{
    ReInitPos();
    SetAppear(true);
    m_bEnable = m_bEnableInit;
    if (m_StoneUid != -1)
    {
        if (CDynamicObject* stone = g_pLevel ? g_pLevel->FindObj(m_StoneUid) : nullptr)
            stone->m_State = 6;
        // Forgotten here, so a later restart does not touch a stone this enemy no longer owns.
        m_StoneUid = -1;
    }
    m_State = 0;
    m_AttackSfxKind = -1;
    m_bWasHidden = false;
    // Must come last: it overrides the appearance, m_bEnable and m_State set above.
    if (g_pLevel && g_pLevel->m_nLevel == 25)
    {
        SetAppear(false);
        m_State = ACTOR_STATE_HIDDEN;
        m_bEnable = false;
    }
}

void CEnemy::SetDeadAnimDir()
{
    const vector3df eye = g_pLevel ? g_pLevel->m_Camera.m_vEye : vector3df();
    vector3df d(m_Pos.X - eye.X, eye.Y - m_Pos.Y, eye.Z - m_Pos.Z);
    if (!IsZero(d))
        d.normalize();
    m_FaceDir = d;
}

// Only the stone is set up; the enemy's own visibility and state stay as they are.
bool CEnemy::SpawnStone(bool face, bool ground)
{
    if (!g_pLevel)
        return false;
    m_StoneUid = g_pLevel->GetFreeBullet(BULLET_STONE);
    if (m_StoneUid == -1)
        return false;
    m_pStone = g_pLevel->FindObj(m_StoneUid);
    if (!m_pStone)
    {
        m_StoneUid = -1;
        return false;
    }
    CDynamicObject* stone = m_pStone;
    stone->m_Pos = m_Pos;
    stone->SetAppear(true);
    stone->m_SpawnPos = m_Pos;
    stone->m_State = 0;
    if (ground && g_pLevel->m_pScene)
    {
        // For an enemy at height 2.0 the ray runs from 2.2 down to 1.9. Ground found at 1.95 puts
        // the stone at 1.96; with no ground hit it stays at the enemy's position.
        irr::core::line3df ray(vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 0.2f),
                               vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z - 0.1f));
        vector3df hit;
        irr::core::triangle3df tri;
        if (g_pLevel->m_pScene->GetCollisionGround(ray, hit, tri, false) & COL_GROUND_BITS)
            stone->m_Pos = hit + vector3df(0.0f, 0.0f, 0.01f);
    }
    if (face)
        stone->m_FaceDir = m_FaceDir;
    // m_HostId names the host's way point, not its UID: the host found at
    // start-up is the one to measure from.
    if (m_HostId != -1 && m_pHost)
        m_StoneOffset = m_Pos - m_pHost->m_Pos;
    // Comes last, so the stone's first step already sees the position, facing and state given
    // above.
    stone->Update(0);
    return true;
}
