/*
 * Ties a floor button to its board and later lowers the floor part. InitializePathList stores only
 * the board's way-point id; the first Update looks up the object and announces the switch with
 * MSG_APPEAR, so that the board can answer with MSG_TRIGGER. Until then Press runs each update,
 * and afterwards Sink does, taking the waiting player down until he meets lower ground.
 */
#include "CSnowBoardSwitch.h"

#include "CBossSnowMan.h"
#include "CBoy.h"
#include "CBoyServices.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "RidingCommon.h"

using irr::core::vector3df;

namespace
{
const int k_fallStartMs = -4700;
const int k_sinkFromMs = 800;
const int k_doneMs = 10000;
const float k_sinkSpeed = 20.0f;
//! The waiting player: sinks from 1000 ms, drifts along the snowman's
//! facing from 1600 ms in the last stage.
const int k_playerSinkMs = 1000;
const int k_playerDriftMs = 1600;
const float k_playerSinkSpeed = 16.0f;
const float k_playerDriftSpeed = 3.0f;
//! He lands on ground this far below the switch's start.
const float k_landDrop = 4.0f;
} // namespace

CSnowBoardSwitch::CSnowBoardSwitch(int typeId) : CDynamicObject(typeId)
{
    m_State = 0;
    m_ActiveRange = 8;
}

void CSnowBoardSwitch::InitializePathList(WAYPOINT* wp, CGameResource*, bool)
{
    if (!wp)
        return;
    m_BoardWaypointId = wp->id;
    const vector3df d = wp->pos - m_Pos;
    // A way point at the switch's own position gives no direction, so the old facing stays.
    if (d.getLengthSQ() > 0.0f)
        m_FaceDir = vector3df(d).normalize();
}

void CSnowBoardSwitch::Press()
{
    if (IsCurAnimFinished())
        StartAnim(m_bPressed ? "pushed" : "idle", false);
    bool pressed = FastCollideWithPlayerBox();
    if (!pressed && m_pSnowMan)
        pressed = GetBox().intersectsWithBox(m_pSnowMan->GetBox());
    // Only a change is acted on, so holding the button neither restarts the clip nor repeats the
    // message. If the snowman replaces the player within one update, nothing is sent.
    if (pressed == m_bPressed)
        return;
    m_bPressed = pressed;
    StartAnim(pressed ? "push" : "lift", false);
    if (m_pBoard)
        SendMsg(pressed ? MSG_ACTIVATE : MSG_DEACTIVATE, m_pBoard->m_ActorUid, nullptr);
}

void CSnowBoardSwitch::Sink(long dt)
{
    const float s = static_cast<float>(dt) / 1000.0f;
    m_StateTime += static_cast<int32_t>(dt);
    // The clock starts at -4700, so the camera is let go 4.7 seconds after the trigger.
    if (m_StateTime > 0)
        if (CCameraControl* cam = boy::camera())
            cam->SetControl(CAM_TARGET, false);
    if (m_StateTime > k_sinkFromMs)
    {
        m_Pos.Z -= k_sinkSpeed * s;
        // The box has to follow the lowered position.
        UpdateBBox();
        if (m_StateTime > k_doneMs)
            m_State = 3;
    }
    CBoy* boy = boy::player();
    // Landing sets MOTION_IDLE, which ends this part for the rest of the sinking.
    if (!boy || boy->m_Motion != MOTION_WAIT || m_StateTime <= k_playerSinkMs)
        return;
    boy->m_LastPos = boy->m_Pos;
    boy->m_Pos.Z -= k_playerSinkSpeed * s;
    if (m_StateTime > k_playerDriftMs && m_pSnowMan && m_pSnowMan->m_Stage == 2)
        boy->m_Pos += m_pSnowMan->m_FaceDir * (k_playerDriftSpeed * s);
    vector3df hit;
    // The height test keeps the floor he starts from from catching him: with a start height of 50,
    // ground at 46.5 is passed over and ground at 45 stops him. m_SpawnPos is used because m_Pos
    // sinks as well.
    if (riding::GroundOnStep(boy->m_LastPos, boy->m_Pos, hit) != 0 && hit.Z < m_SpawnPos.Z - k_landDrop)
    {
        boy->m_Pos = hit + vector3df(0.0f, 0.0f, 0.1f);
        boy->SetMotion(MOTION_IDLE);
        if (m_pSnowMan)
            SendMsg(MSG_BOSS_LAND, m_pSnowMan->m_ActorUid, nullptr);
    }
}

void CSnowBoardSwitch::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        m_StateTime = 0;
        m_bActive = false;
        if (m_BoardWaypointId != -1 && g_pLevel)
        {
            m_pBoard = g_pLevel->FindObj(g_pLevel->GetObjUidOnWaypiont(m_BoardWaypointId));
            // The message carries this switch's uid to the board, which needs it for the trigger.
            if (m_pBoard)
                SendMsg(MSG_APPEAR, m_pBoard->m_ActorUid, nullptr);
        }
        m_pSnowMan = CBossSnowMan::InLevel();
        m_bPressed = false;
        m_State = 1;
        break;
    case 1:
        Press();
        break;
    case 2:
        Sink(dt);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CSnowBoardSwitch::OnMessage(MsgObject* msg)
{
    if (!msg)
        return;
    if (msg->m_MsgId == MSG_TRIGGER)
    {
        // A second trigger would set the clock back in the middle of the fall.
        if (m_State == 2 || (m_pSnowMan && m_pSnowMan->m_Stage == 3))
            return;
        m_State = 2;
        StartAnim("idle", true);
        m_StateTime = k_fallStartMs;
        return;
    }
    CDynamicObject::OnMessage(msg);
}
