/*
 * Runs a platform as a state machine: 0 sets it up, 1 waits for a start, 2 moves, 3 rests at the
 * end of a once-path, 4 falls, and the hidden state takes it away. InitializePathList prepares the
 * facing, the path or circle, and whether the platform waits for the camera. Update records
 * m_LastPos first, moves, and only then sends the carry message, so the player gets that frame's
 * displacement. Besides this, an enabled platform near the player borrows one of the shared
 * particle slots and gives it back when it hides, restarts or is out of range.
 */
#include "CDynamicPlatform.h"

#include <cmath>
#include <cstdio>

#include "CBoy.h"
#include "CDotLineSceneNode.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "IParticleSystemSceneNode.h"
#include "RidingCommon.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const float k_circleSpeed = 0.5f;
const float k_fallSpeed = 1.8f;
//! Slot group of size class mod 4, and the group's emission rate.
const int k_trailGroup[4] = {1, 0, 2, 3};
const unsigned k_trailRate[4] = {20, 30, 50, 80};

SpecialFXManager* Effects()
{
    CMainGame* game = getGame();
    return game ? game->m_pSpecialFX : nullptr;
}

} // namespace

CDynamicPlatform::CDynamicPlatform(int typeId, bool moving, int moveKind, bool enable, int sizeIndex)
    : CDynamicObject(typeId), m_bCarried(false), m_bMoving(moving), m_bMovingInit(moving), m_MoveKind(moveKind),
      m_pCircleLine(nullptr), m_ParticleSlot(-1), m_StandTime(0), m_bStoodOn(false), m_SizeIndex(sizeIndex),
      m_bHasTrigger(false), m_TriggerPos(), m_TriggerRadius(0.0f), m_bTrailReported(false), m_bCircleSet(false)
{
    m_State = 0;
    m_ActiveRange = 8;
    m_bEnable = m_bEnableInit = enable;
    m_bNoStoneCollision = sizeIndex > 3;
}

CDynamicPlatform::~CDynamicPlatform() {}

// ---- Path set-up and steps ------------------------------------------------------

void CDynamicPlatform::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    // The direction to face; later choices replace earlier ones: the first path segment, the
    // circle's tangent or the first link itself, and then a second link over any of them.
    vector3df candidate;
    WAYPOINT* t = riding::Linked(wp, res, 0);
    // A first link that has links of its own starts a path or a circle; one without only gives a
    // direction to face.
    if (t && t->linkCount > 0)
    {
        if (m_MoveKind == PLATFORM_MOVE_PATH || m_MoveKind == PLATFORM_MOVE_ONCE)
        {
            CDynamicObject::InitializePathList(t, res, once || m_MoveKind == PLATFORM_MOVE_ONCE);
            if (!m_PathList.empty())
                candidate = (*m_PathList.begin())->m_End - (*m_PathList.begin())->m_Start;
        }
        else if (m_MoveKind == PLATFORM_MOVE_CIRCLE)
        {
            m_CircleCenter = t->pos;
            if (WAYPOINT* next = riding::Linked(t, res, 0))
            {
                const vector3df axis = next->pos - t->pos;
                if (axis.getLengthSQ() != 0.0f)
                    m_CircleAxis = vector3df(axis).normalize();
            }
            m_CircleSpeed = k_circleSpeed;
            m_bCircleSet = true;
            // Flat and at right angles to the axis: axis (1, 0, 0) gives (0, -1, 0).
            candidate = vector3df(m_CircleAxis.Y, -m_CircleAxis.X, 0.0f);
        }
    }
    else if (t)
    {
        candidate = t->pos - m_Pos;
    }

    if (WAYPOINT* l1 = riding::Linked(wp, res, 1))
        candidate = l1->pos - m_Pos;
    for (int k = 2; wp && k < wp->linkCount; ++k)
    {
        WAYPOINT* mark = riding::Linked(wp, res, k);
        if (mark && mark->kind == WP_MARKER)
        {
            // Both flags are cleared because ReInit copies m_bMovingInit back, and the platform
            // must wait for the camera again after a restart.
            m_bMoving = m_bMovingInit = false;
            m_bHasTrigger = true;
            m_TriggerPos = mark->pos;
            m_TriggerRadius = mark->areaSize.X;
            break;
        }
    }
    m_FaceDir = riding::FlatFacing(candidate, m_FaceDir);

    if (m_MoveKind == PLATFORM_MOVE_CIRCLE)
    {
        // This line is kept because its end moves with the platform; the path lines below stay as
        // drawn.
        if (m_bCircleSet)
            m_pCircleLine = riding::DotLine(m_CircleCenter, m_Pos);
    }
    else
    {
        for (Path* segment : m_PathList)
            riding::DotLine(segment->m_Start, segment->m_End);
    }
}

void CDynamicPlatform::UpdatePos(long dt)
{
    if (m_MoveKind == PLATFORM_MOVE_CIRCLE)
    {
        // Without a centre it would orbit the origin: it stays.
        if (m_bCircleSet)
            UpdateCirclePos(dt);
        return;
    }
    // Whether this step leaves the last segment at its end: the base step
    // then wraps to the start (a last segment of no length at once).
    bool leavesLast = false;
    if (m_MoveKind == PLATFORM_MOVE_ONCE && !m_PathList.empty() && m_bPathForward &&
        m_CurPath == m_PathList.getLast())
    {
        const Path* last = *m_CurPath;
        // This is asked before the step because position 0 on the first segment proves no wrap
        // afterwards: in a path of one segment, the first and the last are the same.
        leavesLast = last->GetPos(m_PathPos) == last->m_End;
    }
    CDynamicObject::UpdatePos(dt);
    // The walk wrapped from the last end back to the start: stay at the end.
    if (leavesLast && m_CurPath == m_PathList.begin() && m_PathPos == 0.0f)
    {
        m_CurPath = m_PathList.getLast();
        m_PathPos = (*m_CurPath)->m_fLength;
        m_Pos = (*m_CurPath)->m_End;
        m_State = 3;
    }
}

int CDynamicPlatform::UpdateFallPos(long, float fallSpeed)
{
    m_LastPos = m_Pos;
    m_MoveVel.Z = -fallSpeed;
    // The distance comes from m_Step, not from the unnamed time argument.
    m_Pos += m_MoveVel * m_Step;
    vector3df hit;
    const int bits = riding::GroundOnStep(m_LastPos, m_Pos, hit);
    if (bits & (COL_GROUND | COL_WALL | COL_STEEP))
    {
        m_Pos = hit - vector3df(m_MoveVel).normalize() * (riding::CylinderRadius(*this) * 0.5f);
        m_State = ACTOR_STATE_HIDDEN;
    }
    else if (bits & COL_DEAD)
    {
        m_State = ACTOR_STATE_HIDDEN;
    }
    return bits;
}

// ---- The frame ------------------------------------------------------------------------

void CDynamicPlatform::UpdateTrail()
{
    SpecialFXManager* fx = Effects();
    CDynamicObject* player = riding::Player();
    if (!fx || !player)
        return;
    SFX_PARTICLE* slot = m_ParticleSlot >= 0 ? fx->getParticle(PARTICLE_PLATFORM + m_ParticleSlot) : nullptr;
    if (slot && slot->node)
        slot->node->setPosition(m_Pos + vector3df(0.0f, 0.0f, -0.3f));

    if (!InPlayerArea(player->m_Pos - m_Pos, 144.0f, 9.0f))
    {
        // This frees the slot for another platform; a new one is looked for when the player is
        // near again.
        ReleaseTrailSlot();
        return;
    }
    if (m_ParticleSlot < 0)
    {
        if (m_SizeIndex < 0 || m_SizeIndex > 7)
        {
            // A negative class would pick slots before the platforms' own.
            if (!m_bTrailReported)
                std::fprintf(stderr, "Way point %d: platform size class %d has no star trail\n", m_WaypointId,
                             m_SizeIndex);
            m_bTrailReported = true;
            return;
        }
        // Class 0 gives group 1, slots 6 to 11 at 30 particles per second; class 5 gives 5 % 4 =
        // 1, so group 0, slots 0 to 5 at 20. If all six are taken, m_ParticleSlot stays -1 and the
        // search runs again on the next frame.
        const int group = k_trailGroup[m_SizeIndex % 4];
        for (int i = group * PLATFORM_TRAIL_GROUP; i < (group + 1) * PLATFORM_TRAIL_GROUP; ++i)
        {
            if (fx->m_platformSlotUsed[i])
                continue;
            fx->m_platformSlotUsed[i] = true;
            m_ParticleSlot = i;
            SFX_PARTICLE* taken = fx->getParticle(PARTICLE_PLATFORM + i);
            if (taken && taken->node)
            {
                if (irr::scene::IParticleEmitter* emitter = taken->node->getEmitter())
                {
                    emitter->setMinParticlesPerSecond(k_trailRate[group]);
                    emitter->setMaxParticlesPerSecond(k_trailRate[group]);
                }
                taken->node->setVisible(true);
            }
            break;
        }
    }
    else if (!m_PathList.empty() && m_CurPath != m_PathList.end() && slot && slot->node)
    {
        const Path* segment = *m_CurPath;
        const float dz = segment->m_Start.Z > segment->m_End.Z ? -0.002f : -0.001f;
        if (irr::scene::IParticleEmitter* emitter = slot->node->getEmitter())
            emitter->setDirection(vector3df(0.0f, 0.0f, dz));
    }
}

void CDynamicPlatform::ReleaseTrailSlot()
{
    if (m_ParticleSlot < 0)
        return;
    if (SpecialFXManager* fx = Effects())
    {
        fx->m_platformSlotUsed[m_ParticleSlot] = false;
        SFX_PARTICLE* slot = fx->getParticle(PARTICLE_PLATFORM + m_ParticleSlot);
        if (slot && slot->node)
        {
            if (irr::scene::IParticleEmitter* emitter = slot->node->getEmitter())
            {
                emitter->setMinParticlesPerSecond(0);
                emitter->setMaxParticlesPerSecond(0);
            }
            slot->node->setVisible(false);
        }
    }
    m_ParticleSlot = -1;
}

void CDynamicPlatform::Update(long dt)
{
    m_LastPos = m_Pos;
    // Cleared at the start of the frame, so the several callers of SendCarryOnce send at most one
    // carry between them.
    m_bCarried = false;
    if (m_bEnable)
        UpdateTrail();

    switch (m_State)
    {
    case 0:
    {
        if (m_bEnable)
        {
            m_bActive = true;
            SetVisible(true);
            m_State = m_bMoving ? 2 : 1;
            // The box of a platform turned away from the scrolling axis
            // shrinks to fit the turned model.
            float d = m_FaceDir.dotProduct(k_right_vec);
            // Rounding can push the product of two unit vectors just past 1, and the root below
            // would then be taken of a negative number.
            d = d > 1.0f ? 1.0f : d < -1.0f ? -1.0f : d;
            // Facing straight along or across the axis gives k = 1; d = 0.6 gives 1 / (0.6 + 0.8),
            // about 0.71.
            const float k = 1.0f / (std::fabs(d) + std::sqrt(1.0f - d * d));
            m_Scale = vector3df(k, k, 1.0f);
        }
        else
        {
            // m_State stays 0, so this set-up runs again each frame until Appear enables the
            // platform.
            SetAppear(false);
        }
        m_bStoodOn = false;
        m_StandTime = 0;
        m_bOneWay = true;
        break;
    }
    case 1:
        // A camera trigger replaces the start by the player: standing on such a platform does not
        // set it off.
        if (m_bHasTrigger)
        {
            if (!g_pLevel)
                break;
            const CCameraControl& camera = g_pLevel->m_Camera;
            if (camera.m_nMode == CAM_PATH &&
                GetHorizontalDistance(camera.m_vPathPos, m_TriggerPos) < m_TriggerRadius)
            {
                m_bMoving = true;
                m_State = 2;
            }
        }
        else if (PlayerStandsOn() && riding::PlayerVerticalSpeed() == 0.0f)
        {
            // The vertical speed must be 0, so a player who is still rising or dropping does not
            // start it.
            m_bMoving = true;
            m_State = 2;
            SendCarryOnce();
        }
        break;
    case 2:
    {
        // Asked before the move, against the position the player was standing on; the carry goes
        // out after the move, when the displacement is known.
        const bool on = PlayerStandsOn();
        if (on)
            m_bStoodOn = true;
        if (m_bStoodOn)
        {
            // The time runs on from the first contact, even if the player steps off, until the
            // set-up state clears it.
            m_StandTime += dt;
            CBoy* boy = dynamic_cast<CBoy*>(riding::Player());
            if (boy && boy->m_SubType == CBoy::SUB_TYPE_FAT && m_StandTime > 500)
            {
                // UpdateFallPos sets only Z, so X and Y are cleared here to make the fall
                // straight.
                m_MoveVel = vector3df(0.0f, 0.0f, 0.0f);
                m_State = 4;
                m_bStoodOn = false;
            }
        }
        UpdatePos(dt);
        if (on)
            SendCarryOnce();
        break;
    }
    case 3:
        if (PlayerStandsOn())
            SendCarryOnce();
        break;
    case 4:
        // Landing hides it in the same frame.
        UpdateFallPos(dt, k_fallSpeed);
        if (m_State != ACTOR_STATE_HIDDEN)
            break;
        // fall through
    case ACTOR_STATE_HIDDEN:
        // While m_bEnable is set, UpdateTrail may take a slot again at the top of the frame, so
        // the release is repeated here.
        SetAppear(false);
        ReleaseTrailSlot();
        break;
    default:
        break;
    }

    if (m_MoveKind == PLATFORM_MOVE_CIRCLE && m_pCircleLine && CollideWithPlayer(15.0f))
        m_pCircleLine->ResetVertics(m_CircleCenter, m_Pos);
    CDynamicObject::Update(dt);
}

// ---- Messages and restart -----------------------------------------------------------

void CDynamicPlatform::OnMessage(MsgObject* msg)
{
    // -5 is the bitwise complement of 4, the face the spring's header calls the top. Sharing
    // m_bCarried with Update keeps the player from being carried twice in one frame.
    if (msg->m_MsgId == MSG_TOUCH && msg->m_Extra.m_Int == -5)
        SendCarryOnce();
    else if (msg->m_MsgId == MSG_APPEAR && !m_bEnable)
        Appear(0.0f);
}

void CDynamicPlatform::StartFlying()
{
    m_Kind = WP_PLATFORM;
    if (!m_bEnable)
    {
        SetAppear(false);
        return;
    }
    m_bActive = true;
    SetVisible(true);
    m_State = 1;
    StartAnim("fly", true);
}

void CDynamicPlatform::Appear(float lift)
{
    m_State = 0;
    m_bEnable = true;
    riding::AppearFlash(m_Pos + vector3df(0.0f, 0.0f, lift));
}

void CDynamicPlatform::ReInit()
{
    if (!m_PathList.empty())
    {
        m_CurPath = m_PathList.begin();
        m_PathPos = 0.0f;
    }
    m_Pos = m_SpawnPos;
    // The starting values are stored apart because a start sets m_bMoving and Appear sets
    // m_bEnable during play.
    m_bMoving = m_bMovingInit;
    m_bEnable = m_bEnableInit;
    m_State = 0;
    // The slot goes back now: a platform that starts disabled runs no trail
    // code until it appears, and its trail would stay lit where it was.
    ReleaseTrailSlot();
}

void CDynamicPlatform::SetSpeed(float v)
{
    m_fSpeed = v == 0.0f ? 0.9f : v;
}

void CDynamicPlatform::SendCarryOnce()
{
    riding::SendCarryOnce(*this, m_bCarried);
}

void CDynamicPlatform::SendCarry()
{
    riding::SendCarry(*this);
}

bool CDynamicPlatform::PlayerStandsOn()
{
    return riding::PlayerStandsOn(*this);
}
