/*
 * Tilts a plank according to the side the player stands on and levels it again when he leaves.
 * OnMessage turns a MSG_TOUCH with the bottom face into a direction and a speed, Update makes one
 * tilting step from them and drops back to the level state, and SetPlatformRotation limits the
 * angle and turns the node. A tilt therefore goes on only while touches keep coming. Update does
 * not call the base one; it handles messages and animation itself.
 */
#include "CDynamicRotatePlatform.h"

#include <algorithm>
#include <cmath>

#include "GameUtils.h"
#include "ISceneNode.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "quaternion.h"

using irr::core::vector3df;

namespace
{
const float k_half_pi = 1.57079632679f;
//! The steepest tilt, about 42.9 degrees.
const float k_max_tilt = 0.7479983f;
//! 20 degrees per second.
const float k_start_speed = 0.34906587f;
const int k_sound_left = 20;
const int k_sound_right = 21;
} // namespace

CDynamicRotatePlatform::CDynamicRotatePlatform(int typeId)
    : CDynamicObject(typeId), m_bTouched(false), m_TiltAngle(0.0f), m_TiltDir(0)
{
    m_State = ROTATE_STATE_INIT;
    m_FaceDir = vector3df(0.0f, 1.0f, 0.0f);
    m_CircleAxis = vector3df(1.0f, 0.0f, 0.0f);
    m_bActive = true;
    objects::Preload(k_sound_left);
    objects::Preload(k_sound_right);
}

void CDynamicRotatePlatform::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CDynamicObject::InitializePathList(wp, res, once);
    // A quarter turn of the facing in the ground plane: (0, 1, 0) gives (1, 0, 0), the pair the
    // constructor starts with.
    m_CircleAxis = vector3df(m_FaceDir.Y, -m_FaceDir.X, 0.0f);
    if (m_pNode)
        m_pNode->setPosition(m_Pos);
}

void CDynamicRotatePlatform::ReInit()
{
    CDynamicObject::ReInit();
    SetMeshCollision(true);
}

float CDynamicRotatePlatform::PlankLength() const
{
    // The length is the flat diagonal of the model box: 3 by 4 gives 5.
    const vector3df e = m_ModelBox.MaxEdge - m_ModelBox.MinEdge;
    return std::sqrt(e.X * e.X + e.Y * e.Y);
}

void CDynamicRotatePlatform::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_TOUCH || msg->m_Extra.m_Int != CUBE_FACE_BOTTOM)
        return;
    if (m_State == ROTATE_STATE_LEVEL)
        m_State = ROTATE_STATE_TILT;
    CDynamicObject* player = riding::Player();
    vector3df v = player ? player->m_Pos - m_Pos : vector3df();
    v.normalize();
    const float a = GetVectorRadius(m_FaceDir, v);
    const float P = PlankLength() * std::cos(m_TiltAngle);
    // The speed only for a plank long enough to divide by.
    if (P < 0.1f)
        m_TiltDir = 0;
    else
    {
        // v has unit length, so the root is the flat share of the direction, at most 1, and not a
        // distance. For a player level with m_Pos and an untilted plank of length 5, the speed is
        // 1.571 / 5, about 0.314 rad/s.
        m_CircleSpeed = k_half_pi * std::sqrt(v.X * v.X + v.Y * v.Y) / P;
        m_TiltDir = a * 180.0f / 3.14159265358979f < 90.0f ? 1 : -1;
    }
    m_bTouched = true;
}

void CDynamicRotatePlatform::SetPlatformRotation(float& angle)
{
    CDynamicObject* player = riding::Player();
    const float along = PlankLength() * std::cos(angle);
    float limit = 0.0f;
    // A plank without length takes no tilt (nothing to divide by).
    if (along >= 1e-6f)
    {
        // r is the player's flat distance from m_Pos in plank lengths. Below 0.05, or without a
        // player, the limit is 0; r = 0.1 allows 0.3 of the steepest tilt, and 0.2 or more allows
        // all of it.
        const float r = player ? GetHorizontalDistance(m_Pos, player->m_Pos) / along : 0.0f;
        if (r >= 0.2f)
            limit = k_max_tilt;
        else if (r >= 0.05f)
            limit = r * 3.0f * k_max_tilt;
    }
    // angle refers to the caller's m_TiltAngle, so the limit changes the stored tilt too.
    if (std::fabs(angle) > limit)
        angle = angle > 0.0f ? limit : -limit;

    if (m_pNode)
        m_pNode->setRotation(irr::core::quaternion(0.0f, 0.0f, objects::FacingYaw(m_FaceDir)) *
                             irr::core::quaternion(angle, 0.0f, 0.0f));
}

void CDynamicRotatePlatform::Update(long dt)
{
    switch (m_State)
    {
    case ROTATE_STATE_INIT:
        m_TiltDir = 0;
        m_State = ROTATE_STATE_LEVEL;
        m_CircleSpeed = k_start_speed;
        m_TiltAngle = 0.0f;
        SetPlatformRotation(m_TiltAngle);
        m_bOneWay = true;
        break;
    case ROTATE_STATE_LEVEL:
        if (m_TiltAngle != 0.0f)
        {
            m_CircleSpeed = k_half_pi;
            m_TiltDir = m_TiltAngle > 0.0f ? -1 : 1;
            const bool positive = m_TiltAngle > 0.0f;
            m_TiltAngle += static_cast<float>(dt) * k_half_pi / 1000.0f * static_cast<float>(m_TiltDir);
            // Levelling stops at 0, never past it.
            if (positive ? m_TiltAngle < 0.0f : m_TiltAngle > 0.0f)
                m_TiltAngle = 0.0f;
            SetPlatformRotation(m_TiltAngle);
        }
        break;
    case ROTATE_STATE_TILT:
        if (m_TiltDir != 0)
        {
            m_TiltAngle += static_cast<float>(dt) * m_CircleSpeed / 1000.0f * static_cast<float>(m_TiltDir);
            SetPlatformRotation(m_TiltAngle);
            riding::PlayOnce(m_TiltDir < 0 ? k_sound_left : k_sound_right);
        }
        m_State = ROTATE_STATE_LEVEL;
        break;
    default:
        break;
    }
    // Messages are handled after the step, so a touch read here sets the tilt of the next frame.
    ProcessMessage();
    if (m_InboxRead == m_InboxWrite)
        m_bTouched = false;
    UpdateAnim();
}
