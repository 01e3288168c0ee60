/*
 * Alternates between waiting and playing a firing clip, and launches a pooled ball along the
 * vertical axis when the clip is over. Update drives the cycle with one timer that serves both
 * phases, so it is reset at each change. InitializePathList decides whether the cannon hangs
 * upside down, and FireMissile reads that to choose the direction.
 */
#include "CAutoTrackCannon.h"

#include "CLevel.h"
#include "ISceneNode.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_fireEveryMs = 5000;
//! Longest wait for the "fire" clip before the ball leaves anyway.
const int k_fireClipMs = 833;
const float k_defaultBallSpeed = 0.9f;
} // namespace

CAutoTrackCannon::CAutoTrackCannon(int typeId, int speedParam)
    : CDynamicObject(typeId), m_FireTimer(0),
      m_BallSpeed(speedParam == 0 ? k_defaultBallSpeed : static_cast<float>(speedParam) / 100.0f),
      m_bUpsideDown(false)
{
    m_ActiveRange = 5;
}

void CAutoTrackCannon::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CDynamicObject::InitializePathList(wp, res, once);
    // A way point at the cannon's own height leaves it upright.
    if (!wp || wp->pos.Z <= m_Pos.Z)
        return;
    m_bUpsideDown = true;
    if (m_pNode)
    {
        vector3df s = m_pNode->getScale();
        s.Z = -s.Z;
        m_pNode->setScale(s);
    }
    if (m_pMeshNode && m_pMeshNode->getMaterialCount() > 0)
    {
        irr::video::SMaterial& m = m_pMeshNode->getMaterial(0);
        m.BackfaceCulling = false;
        m.FrontfaceCulling = true;
    }
}

void CAutoTrackCannon::OnMessage(MsgObject*) {}

void CAutoTrackCannon::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        m_bVisible = false;
        SetVisible(true);
        m_bActive = true;
        m_State = 1;
        StartAnim("idle", true);
        m_FireTimer = 0;
        break;
    case 1:
        m_FireTimer += static_cast<int32_t>(dt);
        if (m_FireTimer > k_fireEveryMs)
        {
            // From here the timer measures the clip, so a full cycle takes roughly 5 to 5.9
            // seconds plus frame time.
            m_FireTimer = 0;
            m_State = 2;
            StartAnim("fire", false);
        }
        break;
    case 2:
        m_FireTimer += static_cast<int32_t>(dt);
        if (IsCurAnimFinished() || m_FireTimer > k_fireClipMs)
        {
            StartAnim("idle", true);
            m_State = 1;
            FireMissile();
            m_FireTimer = 0;
        }
        break;
    case 3:
        SetAppear(false);
        break;
    default:
        break;
    }
    // Messages are dropped unread, which keeps the inbox from filling up.
    m_InboxRead = m_InboxWrite = 0;
    UpdateDisplayMatrix();
    UpdateAnim();
    UpdateBBox();
}

void CAutoTrackCannon::FireMissile()
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_AUTO_TRACK_BALL) : -1;
    CDynamicObject* ball = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
    if (!ball)
        return;
    const float d = m_bUpsideDown ? -1.0f : 1.0f;
    // The offset follows the facing: upright at height 5 with m_FaceDir.Z at -1, the ball starts
    // at 4.7. With a facing of 0 in z it starts at the cannon's own position.
    ball->m_Pos = ball->m_LastPos = vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + d * 0.3f * m_FaceDir.Z);
    ball->SetAppear(true);
    ball->m_FaceDir = vector3df(0.0f, 0.0f, -d);
    ball->m_ActiveRange = 8;
    // State 0 makes the ball reset its flight time on its next update, before it uses the velocity
    // set below.
    ball->m_State = 0;
    ball->m_MoveVel = vector3df(0.0f, 0.0f, -d * m_BallSpeed);
}
