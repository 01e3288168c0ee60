/*
 * Runs a spring that throws a falling player upward when he lands on its top. It may ride on a
 * platform or huge rock, whose way point is noted at load and resolved to an actor in the init
 * state, or be free and fall until a block or platform holds it. A touch starts the throw clip and
 * sends the player MSG_SPRING with the jump height; the clip's end makes the spring ready again.
 * The spring kind selects the height, the clips and whether it starts enabled.
 */
#include "CDynamicBounce.h"

#include "CBoy.h"
#include "CDynamicPlatform.h"
#include "CGameResource.h"
#include "CHugeRock.h"
#include "CLevel.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{
const int k_biscuit_type_flat = 49;
//! Falling speed of a free spring, units per second.
const float k_fall_speed = 10.0f;
} // namespace

CDynamicBounce::CDynamicBounce(int typeId, int springKind)
    : CDynamicObject(typeId), m_SpringKind(springKind), m_HostKind(0), m_bFree(false)
{
    m_State = BOUNCE_STATE_INIT;
    // Kinds 2 and 3 start disabled and wait in the init state for MSG_APPEAR.
    m_bEnable = m_bEnableInit = springKind != 3 && springKind != 2;
}

float CDynamicBounce::JumpHeight() const
{
    // Kinds 1 and 3 throw 3 high, the others 10; the value travels in m_Vec.X of MSG_SPRING.
    return m_SpringKind == 1 || m_SpringKind == 3 ? 3.0f : 10.0f;
}

bool CDynamicBounce::HasClips() const
{
    return m_SpringKind != 3;
}

void CDynamicBounce::StartIdle()
{
    if (m_SpringKind == 1)
        StartAnim("idle", true);
    else if (m_SpringKind != 3)
        StartAnim(0, true);
}

void CDynamicBounce::StartThrow()
{
    if (m_SpringKind == 1)
        StartAnim("hurt", false);
    else if (m_SpringKind != 3)
        StartAnim(1, false);
}

void CDynamicBounce::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    // Read before the resource check, so the free flag is set even when no links can be followed.
    m_bFree = (wp->flags & 0x1) != 0;
    if (!res)
        return;
    for (int k = 0; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = riding::Linked(wp, res, k);
        if (!link)
            continue;
        if (link->kind == WP_PLATFORM || link->kind == WP_HUGE_ROCK)
        {
            m_HostId = link->id;
            // Taken between the two way points; the init state replaces its Z once the host is
            // found. With several host links the last one wins.
            m_HostOffset = m_Pos - link->pos;
            m_HostKind = link->kind;
        }
        else if (link->kind == WP_PATH_POINT)
        {
            m_FaceDir = riding::FlatFacing(link->pos - m_Pos, m_FaceDir);
        }
    }
}

void CDynamicBounce::Update(long dt)
{
    switch (m_State)
    {
    case BOUNCE_STATE_INIT:
        if (!m_bEnable)
        {
            SetAppear(false);
            break;
        }
        if (m_HostId != -1 && g_pLevel)
        {
            // A host whose way point made no actor of its class is none:
            // the spring then stands at its own way point.
            const int uid = g_pLevel->GetObjUidOnWaypiont(m_HostId);
            m_pHost = nullptr;
            float height = 0.0f;
            if (m_HostKind == WP_PLATFORM)
            {
                // A platform lifts the spring by half its box height, a rock by the whole: for a
                // box 2 high that is 1 and 2. The box is taken as centred on a platform's position
                // but standing on a rock's.
                if (CDynamicPlatform* p = g_pLevel->FindObjAs<CDynamicPlatform>(uid))
                    m_pHost = p, height = (p->m_ModelBox.MaxEdge.Z - p->m_ModelBox.MinEdge.Z) * 0.5f;
            }
            else if (CHugeRock* r = g_pLevel->FindObjAs<CHugeRock>(uid))
                m_pHost = r, height = r->m_ModelBox.MaxEdge.Z - r->m_ModelBox.MinEdge.Z;
            if (m_pHost)
                m_HostOffset.Z = height;
        }
        StartIdle();
        m_State = BOUNCE_STATE_READY;
        m_bOneWay = true;
        m_bActive = true;
        SetVisible(true);
        {
            const float k = objects::TurnedBoxScale(m_FaceDir);
            m_Scale = vector3df(k, k, 1.0f);
        }
        break;
    case BOUNCE_STATE_READY:
        if (m_bFree)
            CheckCollideWithOthers(dt);
        break;
    case BOUNCE_STATE_THROW:
        // Kind 3 has no clip to wait for, so it is ready again on the next update.
        if (!HasClips() || IsCurAnimFinished())
        {
            StartIdle();
            m_State = BOUNCE_STATE_READY;
        }
        break;
    default:
        break;
    }
    // Runs after the state step and before the base update, so the host's position overrides
    // whatever the step did to m_Pos and the base works with the final place.
    if (m_pHost)
        m_Pos = m_pHost->m_Pos + m_HostOffset;
    CDynamicObject::Update(dt);
}

void CDynamicBounce::CheckCollideWithPlayer(CUBE_FACE face)
{
    if (face == CUBE_FACE_NONE)
        face = static_cast<CUBE_FACE>(CollideWithPlayerBox2());
    CBoy* boy = dynamic_cast<CBoy*>(riding::Player());
    // The player must be coming down onto the top; walking into the side or rising through the
    // spring does nothing.
    if (face != CUBE_FACE_TOP || !boy || !boy->IsFalling())
        return;
    StartThrow();
    m_State = BOUNCE_STATE_THROW;
    ExtraMsg extra = {};
    extra.m_Vec.X = JumpHeight();
    SendMsg(MSG_SPRING, boy->m_ActorUid, &extra);
    objects::ShowSoundWord("word_boing.tga", m_Pos + vector3df(0.0f, 0.0f, 2.0f));
}

void CDynamicBounce::CheckCollideWithOthers(long dt)
{
    if (!g_pLevel)
        return;
    // First pass, before any fall: a spring touching an active biscuit stays put, and one touching
    // a platform moves by that platform's last step. The first match in the actor list ends the
    // call.
    const aabbox3df own = GetBox();
    for (irr::u32 i = 0; i < g_pLevel->m_Actors.size(); ++i)
    {
        CDynamicObject* a = g_pLevel->m_Actors[i];
        if (!a || a == this)
            continue;
        if (a->m_Kind == WP_BISCUIT && a->m_bActive && own.intersectsWithBox(a->GetBox()))
            return;
        if (a->m_Kind == WP_PLATFORM && own.intersectsWithBox(a->GetBox()))
        {
            m_Pos += a->m_Pos - a->m_LastPos;
            return;
        }
    }

    // The height before the fall is kept for the ground test, which needs both ends of the step.
    // At dt = 20 the fall is 0.2.
    const vector3df from = m_Pos;
    m_Pos.Z -= k_fall_speed * static_cast<float>(dt) / 1000.0f;
    bool held = false;
    for (irr::u32 i = 0; i < g_pLevel->m_ActiveList.size(); ++i)
    {
        CDynamicObject* a = g_pLevel->m_ActiveList[i];
        if (!a || a == this || !a->m_bActive || (a->m_Kind != WP_BISCUIT && a->m_Kind != WP_PLATFORM))
            continue;
        const aabbox3df box = a->GetBox();
        if (BoxesApproximateIntersects(GetBox(), box, -0.03f) != CUBE_FACE_BOTTOM)
            continue;
        // Second pass, after the fall: the spring is set on top of what its bottom meets. With the
        // other actor at Z 5 and a box 1 high, a biscuit gives 6, while a platform or type 49
        // gives 5.5, since their position counts as the middle of the box.
        const float height = box.MaxEdge.Z - box.MinEdge.Z;
        if (a->m_Kind == WP_BISCUIT && a->m_TypeId != k_biscuit_type_flat)
        {
            m_Pos.Z = a->m_Pos.Z + height;
            held = true;
        }
        else
            m_Pos.Z = a->m_Pos.Z + height * 0.5f;
    }
    // A spring on an ordinary biscuit skips the ground test; one on a platform or type 49 still
    // goes through it.
    if (held)
        return;
    // Level ground does not stop it; a dead mesh puts it back.
    vector3df hit;
    if (riding::GroundOnStep(from, m_Pos, hit) & COL_DEAD)
        ReInit();
}

void CDynamicBounce::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_TOUCH:
        // The message holds the face with its bits inverted; when the result is CUBE_FACE_NONE,
        // the callee works out the face from the boxes.
        CheckCollideWithPlayer(static_cast<CUBE_FACE>(~msg->m_Extra.m_Int));
        break;
    case MSG_APPEAR:
        if (m_bEnable)
            break;
        // Back to init, so the next state step finds the host anew and shows the spring; an
        // enabled spring ignores the message and is not restarted.
        m_State = BOUNCE_STATE_INIT;
        m_bEnable = true;
        riding::AppearFlash(m_Pos + vector3df(0.0f, 0.0f, 0.3f));
        break;
    default:
        break;
    }
}
