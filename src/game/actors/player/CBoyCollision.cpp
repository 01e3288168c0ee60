// The player's answers to the physics step: his velocities before and after
// it, how he meets each kind of level surface, how he finds and leaves
// ledges, how he meets other actors, and what happens when a step leaves him
// inside one.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ActorFlags.h"
#include "ActorPhysics.h"
#include "CBoy.h"
#include "CBoyServices.h"
#include "CollisionState.h"
#include "GameUtils.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{
// Contact classes of a level answer, as the player sees them. The physics
// step's own ground set (COL_GROUND_BITS) also counts steep faces; these
// keep the player's classes apart.
const int k_groundLike =
    COL_GROUND | COL_GLUE_GROUND | COL_NAIL_GROUND | COL_LEFT_ROLL | COL_RIGHT_ROLL | COL_ICE_GROUND | COL_LIGHT_GROUND;
const int k_steep = COL_STEEP | COL_ICE_STEEP;
const int k_wallLike = COL_WALL | COL_GLUE_OTHER | COL_LIGHT_WALL | COL_NAIL_WALL;
const int k_ceilingLike = COL_CEILING | COL_NAIL_SIDE | COL_LIGHT_CEILING;
//! Wall bits that end the eight-probe search of a falling player.
const int k_probeWall = COL_WALL | COL_GLUE_OTHER | COL_LIGHT_WALL;
//! The bits of the step's actor contacts.
const int k_actorBits = COL_ACTOR_BOX | COL_ACTOR_MESH | PLAYER_ON_ACTOR_BOX;

//! cos 55 and cos 65 degrees: ground, wall and ceiling of an actor's mesh.
const float k_meshGroundDot = 0.57357643f;
const float k_meshWallDot = 0.42261826f;

//! The huge rock's type ids.
const int k_hugeRockA = 77;
const int k_hugeRockB = 78;
//! The level where ledges and the secondary-mesh rules do not apply.
const int k_noLedgeLevel = 15;
//! How far below the ground level a run may drop before it becomes a fall.
const float k_dropToFall = 0.31428573f;

float Sign(float v)
{
    return _is_G_reverse ? -v : v;
}

vector3df Up()
{
    return vector3df(0.0f, 0.0f, _is_G_reverse ? -1.0f : 1.0f);
}

//! Height measured along the player's up.
float Height(float z)
{
    return _is_G_reverse ? -z : z;
}

int LevelIndex()
{
    return CDynamicObject::g_pLevel ? CDynamicObject::g_pLevel->m_nLevel : -1;
}

//! The position of a player obstacle among the level's obstacles (they are
//! made in order, index 0 first); -1 for any other actor.
int ObstacleIndex(const CDynamicObject* t)
{
    if (!t || t->m_Kind != WP_PLAYER_OBSTACLE || !CDynamicObject::g_pLevel)
        return -1;
    const irr::core::array<CDynamicObject*>& actors = CDynamicObject::g_pLevel->m_Actors;
    int index = 0;
    for (irr::u32 i = 0; i < actors.size(); ++i)
    {
        if (actors[i] == t)
            return index;
        if (actors[i] && actors[i]->m_Kind == WP_PLAYER_OBSTACLE)
            ++index;
    }
    return -1;
}

//! The face, as the player sees it: top and bottom exchanged under reversed
//! gravity, other faces kept (or read as none when keepSides is clear).
int GravityFace(int face, bool keepSides)
{
    if (!_is_G_reverse)
        return face;
    if (face == CUBE_FACE_BOTTOM)
        return CUBE_FACE_TOP;
    if (face == CUBE_FACE_TOP)
        return CUBE_FACE_BOTTOM;
    return keepSides ? face : CUBE_FACE_NONE;
}

//! How far the player's box foot lies below t's standing face (its top, its
//! bottom under reversed gravity); negative when above it.
float DepthBelowStandingFace(const aabbox3df& player, const aabbox3df& t)
{
    return _is_G_reverse ? player.MaxEdge.Z - t.MinEdge.Z : t.MaxEdge.Z - player.MinEdge.Z;
}

bool IsCarrierActor(const CDynamicObject* t)
{
    return t->m_Kind == WP_PLATFORM || t->m_Kind == WP_FALL_GROUND || t->m_Kind == BULLET_PLAYER_SHOT ||
           t->m_bCarrier;
}

//! The camera shake and the wide burst of a hip drop meeting solid ground.
void HipDropImpact(int groundFlags)
{
    if (!(groundFlags & (COL_GROUND | COL_STEEP)) || (groundFlags & (COL_ACTOR_BOX | COL_ACTOR_MESH)))
        return;
    if (CCameraControl* cam = boy::camera())
        cam->ShakeScreen(0, true, 0.5f, 2);
    if (SpecialFXManager* fx = boy::effects())
        if (fx->m_bigMirageRequest == SFX_TIMER_IDLE)
            fx->m_bigMirageRequest = SFX_TIMER_START;
}

//! The reference height of a contact: the corner touched, the lower corner
//! of the edge touched, the lowest corner of the face (highest ones under
//! reversed gravity).
float LedgeHeight(const irr::core::triangle3df& tri, int kind)
{
    const float a = tri.pointA.Z, b = tri.pointB.Z, c = tri.pointC.Z;
    const auto low = [](float x, float y) { return _is_G_reverse ? std::max(x, y) : std::min(x, y); };
    switch (kind)
    {
    case 1: return a;
    case 2: return b;
    case 3: return c;
    case 4: return low(a, b);
    case 5: return low(b, c);
    case 6: return low(c, a);
    default: return low(low(a, b), c);
    }
}

void IgnoreTriangle(irr::s32 id)
{
    s_collision_data.ignoredTriangles.push_back(id);
}

//! A probe record: the shared ignore list, plus the triangle of the current
//! contact when asked.
CMySceneCollisionManager::SCollisionData ProbeRecord(bool ignoreCurrent)
{
    CMySceneCollisionManager::SCollisionData data = s_collision_data;
    if (ignoreCurrent)
        data.ignoredTriangles.push_back(s_collision_data.triangleId);
    return data;
}
} // namespace

// ---- Speeds ---------------------------------------------------------------------

void CBoy::PreUpdateSpeed()
{
    if (m_SubType == SUB_TYPE_STUN)
        return;
    const vector3df D = m_PathGraph.GetMoveDirThoughWayPoint(m_Pos, true, false);

    // 1-2. The acceleration along the path.
    bool projectAccel = true;
    if (m_MoveAccel.getLengthSQ() > 1e-8f)
        m_ExtAccel = m_MoveAccel;
    else if (m_ExtAccel.getLengthSQ() <= 1e-8f)
    {
        m_ExtAccel = vector3df(0, 0, 0);
        projectAccel = false;
    }
    else if (m_Step > 0.0f && m_Step * m_ExtAccel.getLength() >= m_ExtSpeed.getLength())
    {
        // The braking would reverse the motion within the step.
        m_ExtAccel.setLength(m_ExtSpeed.getLength() / m_Step);
    }
    if (projectAccel)
    {
        const float a = m_ExtAccel.getLength();
        if (a <= 1e-4f)
            m_ExtAccel = vector3df(0, 0, 0);
        else
            m_ExtAccel = m_ExtAccel.dotProduct(D) > 0.0f ? D * a : D * -a;
    }

    // 3. The running velocity along the path.
    float u = m_ExtSpeed.getLength();
    vector3df R(0, 0, 0);
    if (u <= 0.01f)
    {
        m_ExtSpeed = vector3df(0, 0, 0);
        u = 0.0f;
    }
    else
    {
        R = m_ExtSpeed.dotProduct(D) > 0.0f ? D : -D;
        m_ExtSpeed = R * u;
    }

    // 4. Integration; a jump's step ends exactly at its top.
    const bool attacking =
        _is_attack && m_Motion != MOTION_ATTACK && m_Motion != MOTION_ATTACK_READY && m_Motion != MOTION_CAST;
    if (!attacking)
    {
        if (!_is_hang)
        {
            const float vz = m_Speed.Z, g = m_Accel.Z;
            if (((_is_jump && vz > 0.0f && g < 0.0f) || (vz < 0.0f && g > 0.0f)) && std::fabs(m_Step * g) > std::fabs(vz))
            {
                m_Speed.Z = 0.0f;
                m_Step = std::fabs(vz / g);
            }
            else
                m_Speed += m_Accel * m_Step;
        }
        m_ExtSpeed += m_ExtAccel * m_Step;
    }

    // 5. Limits and physics mode.
    if (_is_in_water)
    {
        m_PhysicsMode = 2;
        if (m_SubType == SUB_TYPE_FISH)
            LimitSpeed(m_ExtSpeed, _is_attack ? 11.8f : 5.9f);
        else if (m_ExtSpeed.getLengthSQ() > 2.89f)
            m_ExtSpeed.setLength(1.7f);
    }
    if (_is_on_ground)
        LimitGroundSpeed(u, R);
    else if (_is_in_air)
    {
        LimitSpeed(m_ExtSpeed, m_AirMaxSpeed);
        m_pCarrier = nullptr;
        m_PhysicsMode = 1;
        m_CarrierSpeed = vector3df(0, 0, 0);
        m_CarrierRise = vector3df(0, 0, 0);
    }

    // 6. Terminal vertical speed.
    float terminal = -7.2f;
    if (m_SubType == SUB_TYPE_FAT || m_SubType == SUB_TYPE_UFO_ALT || m_Motion == MOTION_FALL_HIP)
        terminal = -25.0f;
    else if (m_Motion == MOTION_CAP_OPEN || m_Motion == MOTION_CAP_FLOATING || m_Motion == MOTION_CAP_CLOSE)
        terminal = -2.0f;
    if (_is_in_water)
        terminal = -2.5f;
    if (VerticalSpeedUp() < terminal)
        m_Speed.Z = Sign(terminal);

    // 7.
    m_GroundFlags = 0;
    _is_invalid_process = false;

    // 8. The actors this step's queries look at.
    FindCandidates();
}

// On the ground: the speed limit of the ground, the press onto a slope, the
// carrier's motion carried over.
void CBoy::LimitGroundSpeed(float u, const vector3df& R)
{
    float limit = m_GroundMaxSpeed;
    if (m_ColFlags == COL_GLUE_GROUND && m_SubType != SUB_TYPE_FAT)
        limit = 0.5f;
    if (m_SubType == SUB_TYPE_UFO_ALT)
        limit = 1.5f;
    LimitSpeed(m_ExtSpeed, limit);
    m_PhysicsMode = 2;
    if (m_SubType == SUB_TYPE_FAT && !(m_GroundFlags & COL_ACTOR_BOX) && !m_pCarrier)
        m_PhysicsMode = 3;
    const bool ice = (m_GroundFlags & (COL_ICE_GROUND | COL_ICE_STEEP)) && m_SubType != SUB_TYPE_COOKIE;
    if ((m_GroundFlags & (COL_GROUND | COL_STEEP | COL_ICE_GROUND | COL_ICE_STEEP)) &&
        !(m_GroundFlags & COL_ACTOR_BOX) && !_is_in_water)
    {
        // Pressed onto the slope.
        m_PhysicsMode = 3;
        if (u > 0.0f)
        {
            float vz = R.dotProduct(m_GroundNormal) < -0.35f ? 0.76f : -1.2f * u;
            if (m_GroundFlags & COL_ACTOR_MESH)
                vz = -1.5f;
            if (ice)
                vz = -2.28f;
            m_Speed.Z = Sign(vz);
        }
        else if (ice)
            m_Speed.Z = Sign(-2.28f);
    }

    if (!m_pCarrier || !m_pCarrier->m_bActive)
    {
        m_bOnCarrier = false;
        m_pCarrier = nullptr;
    }
    else if (m_pCarrier->m_Kind == WP_PLATFORM && m_Step > 0.0f)
    {
        const CDynamicObject* c = m_pCarrier;
        m_Speed.Z = 0.0f;
        m_CarrierSpeed.Z = 0.0f;
        m_CarrierSpeed.X += (c->m_Pos.X - c->m_LastPos.X) / m_Step;
        m_CarrierSpeed.Y += (c->m_Pos.Y - c->m_LastPos.Y) / m_Step;
        const aabbox3df box = m_pCarrier->GetBox();
        const float face = _is_G_reverse ? box.MinEdge.Z + 0.1f : box.MaxEdge.Z - 0.1f;
        m_CarrierRise.Z += (face - m_Pos.Z) / m_Step;
    }
}

// The actors near enough for this step's queries (m_Candidates).
void CBoy::FindCandidates()
{
    m_Reach = m_BoxSize.Z + (m_ExtSpeed + m_Speed + m_CarrierSpeed + m_CarrierRise).getLength() * m_Step;
    m_CandidateCount = 0;
    if (!g_pLevel)
        return;
    const irr::core::array<CDynamicObject*>& actors = g_pLevel->m_Actors;
    for (irr::u32 i = 0; i < actors.size() && m_CandidateCount < TOUCHABLE_LIST_SIZE; ++i)
    {
        CDynamicObject* a = actors[i];
        if (!a || a == this || !a->m_bActive)
            continue;
        const vector3df at = a->m_Kind == WP_BOSS_FLOWER ? a->GetBox().getCenter() : a->m_Pos;
        const float size = std::max(a->m_BoxSize.X, std::max(a->m_BoxSize.Y, a->m_BoxSize.Z));
        if ((at - m_Pos).getLength() <= size + m_Reach)
            m_Candidates[m_CandidateCount++] = a;
    }
}

void CBoy::PostUpdateSpeed()
{
    if (m_SubType == SUB_TYPE_STUN)
        return;
    if (_is_in_water)
    {
        if (m_SubType == SUB_TYPE_FISH)
        {
            m_Accel.Z = -1.5f * m_Speed.Z;
            m_ExtAccel = m_ExtSpeed * -1.5f;
        }
        else
            m_ExtAccel = m_ExtSpeed * ((m_ColFlags & COL_GROUND) ? -0.8f : -0.2f);
    }
    else if (_is_on_ground)
    {
        if (m_Motion == MOTION_WALK || m_Motion == MOTION_SNOWBALL)
        {
            const bool ice = (m_ColFlags & (COL_ICE_GROUND | COL_ICE_STEEP)) && m_SubType != SUB_TYPE_COOKIE;
            m_ExtAccel = m_ExtSpeed * (ice ? -2.0f : -28.0f);
        }
        else
            m_ExtAccel = vector3df(0, 0, 0);
    }
    else
        m_ExtAccel = m_ExtSpeed * ((m_Motion == MOTION_FAST_FALL || m_Motion == MOTION_FALL) ? -3.0f : -0.5f);

    if (m_ExtAccel.getLengthSQ() <= 1e-8f)
        m_ExtAccel = vector3df(0, 0, 0);
    if (m_ExtSpeed.getLengthSQ() <= 1e-4f)
        m_ExtSpeed = vector3df(0, 0, 0);
    if (m_Speed.getLengthSQ() <= 1e-4f)
        m_Speed = vector3df(0, 0, 0);
    m_MoveAccel = m_CarrierSpeed = m_CarrierRise = vector3df(0, 0, 0);
    // Newest first.
    for (int i = 29; i > 0; --i)
        m_PosHistory[i] = m_PosHistory[i - 1];
    m_PosHistory[0] = m_Pos;
}

// ---- Level contacts ---------------------------------------------------------------

int CBoy::OnCollisionLevel(int bits)
{
    return _is_gameover ? 0 : NormalCollisionLevel(bits);
}

int CBoy::NormalCollisionLevel(int bits)
{
    // 1. The deadly mesh.
    if (bits & COL_DEAD)
    {
        SetMotion(MOTION_FAIL, "fall");
        return 0;
    }
    // 2.
    vector3df at = _out_new_pos;
    const vector3df D = m_PathGraph.GetMoveDirThoughWayPoint(at, true, false);
    const vector3df startPos = m_Pos;
    const vector3df startMove = m_Move;

    // 3. Ledges and secondary meshes.
    if ((bits & k_groundLike) && m_SubType != SUB_TYPE_FISH)
    {
        const int answer = LevelLedgeContact();
        if (answer >= 0)
            return answer;
    }

    // 4. Out of a triangle the player is stuck in.
    if (LeaveEmbeddedTriangle())
        return 1;

    // 5. The normal response, by what was hit.
    const vector3df n = _out_normal;
    m_ColFlags |= bits;
    if (!(bits & (k_wallLike | k_ceilingLike)))
        m_GroundFlags = bits;
    m_GroundNormal = n;
    m_Pos = _out_new_pos;
    if (bits & (k_groundLike | k_ceilingLike))
        OnLevelGroundOrCeiling(bits, D);
    else if (bits & k_steep)
    {
        m_Pos += n * 0.0015f;
        if (_is_on_ground)
        {
            m_ExtSpeed *= 0.9f;
            m_Speed.Z *= 0.8f;
        }
    }
    else if (bits & k_wallLike)
        OnLevelWall(bits);
    // The rest of the move slides along the surface.
    const vector3df T = m_TargetPos + n * (_out_new_pos - m_TargetPos).dotProduct(n);
    m_Move = T - _out_new_pos;

    // 6.
    if (!_is_invalid_process && LevelSlideRule(bits, startPos, startMove))
        return 1;
    return LevelContactMotion(bits, n);
}

// A ground contact near a ledge or on a secondary mesh: -1 when the normal
// response follows, else the answer.
int CBoy::LevelLedgeContact()
{
    const int level = LevelIndex();
    const float h = LedgeHeight(_out_tri, s_collision_data.contactKind);
    const bool below = Height(_out_new_pos.Z) < Height(h);
    if (_is_on_ground)
    {
        if (below)
        {
            const bool edge = !(m_ColFlags & COL_ACTOR_MESH) && level != k_noLedgeLevel && TestOnEdge(m_Pos);
            if (_phy_col_index != 0)
            {
                const float d = std::fabs((m_Pos - _out_tri.pointA).dotProduct(_out_normal));
                const float bound = (m_ColFlags & COL_ACTOR_BOX) ? 0.7f : 0.2f;
                if (d > bound)
                {
                    IgnoreTriangle(s_collision_data.triangleId);
                    return 1;
                }
                if (d > 0.0f)
                {
                    m_Pos += _out_normal * (1.1f * d);
                    return 1;
                }
            }
            if (edge)
            {
                SetPosOnEdge(m_Pos);
                return 1;
            }
        }
    }
    else if (_phy_col_index != 0)
    {
        if (below)
        {
            IgnoreTriangle(s_collision_data.triangleId);
            return 1;
        }
    }
    else if (below || s_collision_data.embedded || !(s_collision_data.contactTime > 0.0f))
    {
        if (m_ColFlags & COL_ACTOR_MESH)
        {
            if (m_SubType == SUB_TYPE_COOKIE && _is_hang)
                SetNextMotion(MOTION_IDLE);
            removePossibleObj(_out_touched);
            return 0;
        }
        if (s_collision_data.triangleHits > 1 && level != k_noLedgeLevel)
        {
            IgnoreTriangle(s_collision_data.triangleId);
            return 1;
        }
        if (_is_fall && level != k_noLedgeLevel && ProbePastEdge())
            return 1;
    }
    return -1;
}

// Eight small probes around the move of a falling player find a way past the
// edge; true when one is taken.
bool CBoy::ProbePastEdge()
{
    const vector3df up = Up();
    CMySceneCollisionManager::SCollisionData probe = ProbeRecord(true);
    irr::core::array<irr::s32> own = probe.ignoredTriangles;
    const vector3df f = m_FaceDir;
    const vector3df dirs[8] = {up, up + f, f, -up + f, -up, -up - f, -f, up - f};
    float best = FLT_MAX;
    bool taken = false;
    for (const vector3df& e : dirs)
    {
        const vector3df move = m_Move + e * 0.015f;
        probe = s_collision_data;
        probe.ignoredTriangles = own;
        const int hit = testCollision(m_Pos, move, probe);
        if (!hit || !(probe.contactTime < best))
            continue;
        if (hit & k_probeWall)
        {
            m_Move = move;
            taken = true;
            if (probe.contactTime <= 0.0f)
            {
                s_collision_data.ignoredTriangles = own;
                return true;
            }
        }
        else if (probe.contactTime > 0.0f)
        {
            m_Move = move;
            best = probe.contactTime;
            taken = true;
        }
        else
            own.push_back(probe.triangleId);
    }
    if (taken)
        s_collision_data.ignoredTriangles = own;
    return taken;
}

// Out of a level triangle the player is stuck in, worked in the space where
// his box's half sizes are 1; true when he was moved.
bool CBoy::LeaveEmbeddedTriangle()
{
    if (_phy_col_index != 0 || !(s_collision_data.embedded || s_collision_data.contactTime <= 0.0f))
        return false;
    const vector3df half = m_BoxSize * 0.5f;
    if (!(half.X > 0.0f && half.Y > 0.0f && half.Z > 0.0f))
        return false;
    const vector3df centre = _out_col_pt + Up() * half.Z;
    const vector3df P = (_out_tri.pointA - centre) / half;
    const vector3df Q = (_out_tri.pointB - centre) / half;
    const vector3df R = (_out_tri.pointC - centre) / half;
    vector3df n = (R - P).crossProduct(Q - P);
    if (!(n.getLengthSQ() > 0.0f))
        return false;
    n.normalize();
    const float s = -P.dotProduct(n);
    if (s >= -1.0f && s < 1.0f)
    {
        m_Pos += n * (1.001f - s) * half;
        return true;
    }
    return false;
}

// Ground or a ceiling: the fall or rise stops, and the surface's own effects
// (nails and lights hurt, rollers push along the path D).
void CBoy::OnLevelGroundOrCeiling(int bits, const vector3df& D)
{
    const bool ground = (bits & k_groundLike) != 0;
    const bool ceiling = (bits & k_ceilingLike) != 0;
    m_Pos += _out_normal * 0.0015f;
    const bool vertical = _phy_update_flag == 1;
    if ((_is_on_ground && m_Motion != MOTION_JUMP_START) || (ground && _is_fall && vertical) ||
        (ceiling && _is_jump && vertical))
    {
        m_Speed.Z = 0.0f;
        if (!ceiling)
        {
            m_pCarrier = nullptr;
            m_bSecondJump = false;
        }
    }
    ExtraMsg extra = {};
    extra.m_Vec = m_TargetPos;
    if (bits & (COL_NAIL_GROUND | COL_NAIL_SIDE))
    {
        extra.m_Int = 0;
        TestSendMessage(MSG_HURT_PLAYER, m_ActorUid, &extra);
    }
    if (bits & (COL_LIGHT_GROUND | COL_LIGHT_CEILING))
    {
        extra.m_Int = MSG_EXTRA_STRONG;
        TestSendMessage(MSG_HURT_PLAYER, m_ActorUid, &extra);
    }
    if (bits & (COL_LEFT_ROLL | COL_RIGHT_ROLL))
    {
        ExtraMsg push = {};
        push.m_Vec = D * ((bits & COL_LEFT_ROLL) ? -m_Step : m_Step);
        TestSendMessage(MSG_PUSH_PLAYER, m_ActorUid, &push);
    }
}

// A wall brakes him on the ground, bounces the swimming dash, and hurts when
// it has nails or lights.
void CBoy::OnLevelWall(int bits)
{
    const vector3df n = _out_normal;
    m_Pos += n * 0.0015f;
    if (_is_on_ground)
    {
        if (m_Motion == MOTION_SLOWDOWN || m_Motion == MOTION_STOP_SNOW)
            m_ExtSpeed = m_MoveAccel = m_ExtAccel = vector3df(0, 0, 0);
        else
            m_ExtSpeed *= 0.9f;
    }
    else if (_is_in_water && m_Motion == MOTION_ATTACK_READY)
    {
        // The swimming dash bounces off.
        m_ExtSpeed = -m_ExtSpeed;
        if (m_ExtSpeed.getLength() < 11.8f)
            m_ExtSpeed.setLength(11.8f);
        m_MotionTime = std::max(m_MotionTime, 1400);
    }
    if (bits & (COL_LIGHT_WALL | COL_NAIL_WALL))
    {
        ExtraMsg extra = {};
        extra.m_Vec = m_TargetPos;
        extra.m_Int = (bits & COL_LIGHT_WALL) ? MSG_EXTRA_STRONG : 0;
        TestSendMessage(MSG_HURT_PLAYER, m_ActorUid, &extra);
        m_Pos += n * 0.05f;
    }
}

// What is left of the move after a contact, by what was hit: no slide on a
// gentle slope standing still or in a hip drop, a low step climbed. True when
// the step was climbed (the contact is answered).
bool CBoy::LevelSlideRule(int bits, const vector3df& startPos, const vector3df& startMove)
{
    if (bits & k_groundLike)
    {
        // Standing still on a gentle slope does not slide.
        if (_is_on_ground && m_ExtSpeed.getLengthSQ() + m_CarrierSpeed.getLengthSQ() < 0.01f &&
            _out_normal_dot > 0.707f && !(m_ColFlags & COL_ACTOR_MESH))
        {
            m_Pos = startPos;
            m_Move = vector3df(0, 0, 0);
        }
        if (m_Motion == MOTION_FALL_HIP)
            m_Move = vector3df(0, 0, 0);
    }
    else if (bits & k_steep)
    {
        if (m_Motion == MOTION_FALL_HIP)
            m_Move = vector3df(0, 0, 0);
    }
    else if (bits & k_wallLike)
    {
        const bool vertical = _phy_update_flag == 1;
        if (!(vertical && _is_in_air) && m_SubType != SUB_TYPE_FISH && !(m_ColFlags & COL_ACTOR_MESH))
        {
            if (!_is_move || vertical)
            {
                if (_is_on_ground && Height(m_Move.Z) > 0.0f)
                    m_Move.Z = -m_Move.Z;
            }
            else
            {
                // A low step is climbed.
                const vector3df p = m_Pos + m_FaceDir * 0.05f + Up() * 0.1f;
                if (TestCanStandEdge(p))
                {
                    m_Pos = p;
                    m_Move = startMove;
                    return true;
                }
            }
        }
        else
            m_Move = vector3df(0, 0, 0);
    }
    else if ((bits & k_ceilingLike) && m_SubType != SUB_TYPE_FISH && !_is_jump)
        m_Move = vector3df(0, 0, 0);
    return false;
}

// The motion a contact with normal n leads to: wall hangs, a ceiling ends a
// jump, ground is landed on.
int CBoy::LevelContactMotion(int bits, const vector3df& n)
{
    const bool ground = (bits & k_groundLike) != 0;
    const bool steep = (bits & k_steep) != 0;
    // 7. Wall hangs.
    if (bits & k_wallLike)
    {
        if (_is_fall)
        {
            bool hang = false;
            if (m_SubType == SUB_TYPE_COOKIE)
            {
                if (m_Motion != MOTION_FALL_HIP && VerticalSpeedUp() < -3.0f)
                {
                    SetNextMotion(MOTION_NOMOVE_VER_ALT);
                    hang = true;
                }
            }
            else if ((bits & COL_GLUE_OTHER) && m_Motion != MOTION_NOMOVE_VER)
            {
                SetNextMotion(MOTION_NOMOVE_VER);
                hang = true;
            }
            if (hang)
                m_bSavedForward = m_PathGraph.m_PathCacheDir.dotProduct(n) >= 0.0f;
        }
        return 1;
    }

    // 8. Ceilings end a jump; ground remembers its height.
    if ((bits & k_ceilingLike) && _is_jump)
    {
        SetNextMotion(MOTION_FAST_FALL);
        return 1;
    }
    if (ground || steep)
        m_SwimTopZ = _out_new_pos.Z;

    // 9. Landing.
    if (!_is_on_ground && !_is_jump && (ground || steep))
    {
        if (m_Motion == MOTION_FALL_HIP)
            HipDropImpact(m_GroundFlags);
        SetNextMotion(MOTION_LANDING);
        if (_is_hang)
        {
            m_ExtSpeed = m_MoveAccel = m_ExtAccel = vector3df(0, 0, 0);
            SetNextMotion(MOTION_LANDING, nullptr, false, true);
        }
    }
    return 1;
}

void CBoy::OnNotCollisionGround(int)
{
    if ((m_pCarrier && m_bOnCarrier) || _is_gameover || m_SubType == SUB_TYPE_UFO || m_Motion == MOTION_ALT_MODEL)
        return;
    if (!_is_in_air && !_is_attack)
    {
        const float drop = Height(m_SwimTopZ) - Height(m_Pos.Z);
        const auto atLeastDown = [this](float v) {
            if (VerticalSpeedUp() > -v)
                m_Speed.Z = Sign(-v);
        };
        if (_is_in_water)
        {
            if (m_SubType != SUB_TYPE_FISH && m_Motion == MOTION_SWIM_WALK && drop > k_dropToFall)
                SetMotion(MOTION_SWIM);
        }
        else if (!_is_fall)
        {
            if (_is_move || m_Motion == MOTION_IDLE || m_Motion == MOTION_NOMOVE_IDLE)
                atLeastDown(0.5f);
            if (drop > k_dropToFall)
            {
                m_AirMaxSpeed = std::max(m_ExtSpeed.getLength(), 3.5f);
                SetMotion(MOTION_FALL);
                atLeastDown(0.5f);
            }
        }
    }
    if (!m_bOnCarrier)
        m_pCarrier = nullptr;
}

// ---- Ledges -------------------------------------------------------------------------

bool CBoy::TestOnEdge(const vector3df& p)
{
    if (m_pCarrier && m_CandidateCount < TOUCHABLE_LIST_SIZE &&
        std::find(m_Candidates, m_Candidates + m_CandidateCount, m_pCarrier) == m_Candidates + m_CandidateCount)
        m_Candidates[m_CandidateCount++] = m_pCarrier;

    const vector3df down = Up() * -0.65f;
    const auto open = [&](const vector3df& move) {
        CMySceneCollisionManager::SCollisionData data = ProbeRecord(false);
        if (testCollision(p, move, data))
            return false;
        const vector3df end = p + move;
        data = ProbeRecord(false);
        data.triangleHits = 0;
        if (testCollision(end, down, data) || data.triangleHits > 0)
            return false;
        float dist = m_BoxSize.Z + 0.65f;
        return testDynamicWithAABBox(end, down, dist) == 0;
    };
    for (float u : {0.1f, 0.2f, 0.4f, 0.8f})
    {
        const bool forward = open(m_FaceDir * u);
        const bool backward = open(m_FaceDir * -u);
        if (forward != backward)
        {
            _is_edge_forward = forward;
            m_SavedVz = u;
            return true;
        }
    }
    return false;
}

void CBoy::SetPosOnEdge(vector3df& p)
{
    const vector3df dir = _is_edge_forward ? m_FaceDir : -m_FaceDir;
    const vector3df down = Up() * -0.65f;
    for (int i = 1; 0.1f * i <= m_SavedVz + 1e-4f; ++i)
    {
        const vector3df q = p + dir * (0.1f * i);
        CMySceneCollisionManager::SCollisionData data = ProbeRecord(true);
        if (testCollision(q, down, data) == 0)
        {
            p = q;
            return;
        }
    }
}

bool CBoy::TestCanStandEdge(const vector3df& p)
{
    CMySceneCollisionManager::SCollisionData data = ProbeRecord(true);
    return (testCollision(p, Up() * -0.1f, data) & k_groundLike) != 0;
}

// ---- Other actors -------------------------------------------------------------------

int CBoy::GetCollisionableList(CDynamicObject** out, float range, vector3df move, int mode)
{
    const aabbox3df own = GetBox();
    aabbox3df swept = own;
    const bool moving = mode == 0 && (std::fabs(move.X) > 1e-6f || std::fabs(move.Y) > 1e-6f || std::fabs(move.Z) > 1e-6f);
    if (moving)
    {
        const vector3df to = m_Pos + move;
        swept.addInternalBox(GetBox(&to));
    }
    const vector3df centre = own.getCenter();
    int n = 0;
    for (int i = 0; i < m_CandidateCount && n < TOUCHABLE_LIST_SIZE; ++i)
    {
        CDynamicObject* c = m_Candidates[i];
        if (!c || !c->m_bActive)
            continue;
        if (mode == 1)
        {
            if (c->m_bHarmful && m_HurtTime > 0)
                continue;
            if (c->m_bOneWay && c != m_pCarrier &&
                (c->m_Kind == BULLET_PLAYER_SHOT || DepthBelowStandingFace(own, c->GetBox()) > 0.1f))
                continue;
            if (c->m_bBreakable && (m_Motion == MOTION_FALL_HIP || m_HipLandFrames >= 1))
                continue;
            if (c->m_Kind == BULLET_STONE && (c->GetBox().getCenter() - centre).getLengthSQ() <= 0.5f)
                continue;
            if (c->m_bEnemyBody && c->m_Kind != WP_BOSS_DRAGON)
                continue;
            if ((c->m_Kind == WP_BOUNCE || ObstacleIndex(c) == 1) && !c->m_bEnemyBody)
                continue;
            if (c->m_bProjectile && c->m_Kind != BULLET_PLAYER_SHOT && c->m_Kind != BULLET_STONE)
                continue;
        }
        const float size = std::max(c->m_BoxSize.X, std::max(c->m_BoxSize.Y, c->m_BoxSize.Z));
        if ((c->m_Pos - m_Pos).getLength() > range + m_BoxSize.Z + size)
            continue;
        if (moving && !c->GetBox().intersectsWithBox(swept))
            continue;
        out[n++] = c;
    }
    if (mode == 1 && m_pCarrier && n < TOUCHABLE_LIST_SIZE && std::find(out, out + n, m_pCarrier) == out + n)
        out[n++] = m_pCarrier;
    return n;
}

int CBoy::GetCheckDynamicFlag(CDynamicObject* other)
{
    if (!other || m_SubType == SUB_TYPE_FISH)
        return 0;
    if (other->m_TypeId == k_hugeRockA || other->m_TypeId == k_hugeRockB || other->m_Kind == WP_PLAYER_OBSTACLE ||
        other->m_bBreakable || other->m_bProjectile || other->m_Kind == WP_BOUNCE)
        return 0;
    return 1;
}

void CBoy::removePossibleObj(CDynamicObject* actor)
{
    if (!actor)
        return;
    for (int i = 0; i < m_CandidateCount; ++i)
        if (m_Candidates[i] == actor)
            m_Candidates[i] = nullptr;
}

int CBoy::OnCollisionDynamic(int bits)
{
    if (_is_gameover)
        return 0;
    m_ColFlags |= bits;
    CDynamicObject* t = _out_touched;
    if (!t)
        return 1;
    vector3df at = _out_new_pos;
    const vector3df D = m_PathGraph.GetMoveDirThoughWayPoint(at, true, false);

    // 1. An actor's mesh: classed by its slope, then met like the level.
    if (bits & COL_ACTOR_MESH)
        return OnActorMeshContact(t);

    // 2. A one-way box counts only from its standing side.
    if (t->m_bOneWay && !OneWayBoxHolds(t))
        return 1;

    // 3. Every box contact, by the face that was met.
    const vector3df n = _out_normal;
    const vector3df T = m_TargetPos + n * (_out_new_pos - m_TargetPos).dotProduct(n);
    const vector3df oldPos = m_Pos;
    const vector3df oldMove = m_Move;
    m_Pos = _out_new_pos;
    m_Move = m_Motion == MOTION_FALL_HIP ? vector3df(0, 0, 0) : T - _out_new_pos;
    const aabbox3df other = t->GetBox();
    const int f = GravityFace(BoxesApproximateIntersects(GetBox(&m_Pos), other, -0.03f), true);
    BoxAnswer answer;
    if (f == CUBE_FACE_BOTTOM)
        answer = OnBoxTopFace(t);
    else if (f == CUBE_FACE_TOP)
        answer = OnBoxUnderside(t);
    else if (f == CUBE_FACE_NONE)
    {
        UndoBoxContact(t, oldPos, oldMove);
        if (ObstacleIndex(t) == 1)
            m_Pos -= D * 0.4f;
        return 1;
    }
    else
        answer = OnBoxSide(t, other);
    if (answer == BOX_DONE)
        return 1;
    if (answer == BOX_UNDO)
        return UndoBoxContact(t, oldPos, oldMove);

    // The touch rule.
    ExtraMsg extra = {};
    extra.m_Vec = _out_col_pt;
    extra.m_Int = f;
    TestSendMessage(MSG_TOUCH, t->m_ActorUid, &extra);
    bool stands = t != m_pCarrier && ObstacleIndex(t) != 1;
    if (stands && (_phy_col_flag & ~k_actorBits))
        stands = t->m_bBreakable || t->m_Kind == BULLET_STONE;
    if (!stands)
    {
        // Again from the old position, without t.
        m_Move = m_Pos - oldPos;
        m_Pos = oldPos;
        removePossibleObj(t);
    }
    return 1;
}

// An actor's mesh: the contact is classed by its slope and answered as a
// level contact; the actor is told where it was touched.
int CBoy::OnActorMeshContact(CDynamicObject* t)
{
    const vector3df up = Up();
    _phy_col_index = 0;
    const float c = _out_normal.dotProduct(up);
    _out_normal_dot = c;
    int cls = COL_STEEP, face = CUBE_FACE_BOTTOM;
    if (c > k_meshGroundDot)
        cls = COL_GROUND, face = CUBE_FACE_BOTTOM;
    else if (std::fabs(c) < k_meshWallDot)
        cls = COL_WALL, face = CUBE_FACE_NONE;
    else if (c < -k_meshWallDot)
        cls = COL_CEILING, face = CUBE_FACE_TOP;
    if (t->m_bOneWay && cls != COL_GROUND)
    {
        removePossibleObj(t);
        return 1;
    }
    if (NormalCollisionLevel(cls))
    {
        m_pCarrier = nullptr;
        m_Speed.Z = Sign(c > 0.642f && c < 0.866f ? -3.0f : -1.5f);
        if (s_collision_data.contactTime <= 0.0f)
            m_Pos += up * 0.05f;
        m_GroundFlags |= COL_ACTOR_MESH;
        ExtraMsg extra = {};
        extra.m_Vec = _out_col_pt;
        extra.m_Int = face;
        TestSendMessage(MSG_TOUCH, t->m_ActorUid, &extra);
    }
    return 1;
}

// A one-way box met from any side but its standing face is let through
// (false); stood on, it may carry him.
bool CBoy::OneWayBoxHolds(CDynamicObject* t)
{
    m_GroundFlags |= PLAYER_ON_ACTOR_BOX;
    const aabbox3df mine = GetBox(&_out_new_pos);
    const aabbox3df other = t->GetBox();
    const int f = GravityFace(BoxesApproximateIntersects(mine, other, -0.03f), false);
    if (f != CUBE_FACE_BOTTOM || DepthBelowStandingFace(mine, other) > 0.1f)
    {
        removePossibleObj(t);
        m_bOnCarrier = false;
        m_pCarrier = nullptr;
        m_GroundFlags &= ~PLAYER_ON_ACTOR_BOX;
        return false;
    }
    if ((_is_fall || _is_on_ground || _is_hang) && IsCarrierActor(t))
    {
        if (t == m_pCarrier)
            m_bOnCarrier = true;
        if (t->m_bNoStoneCollision)
            m_ColFlags |= COL_GLUE_GROUND;
    }
    return true;
}

// The box contact is taken back: t leaves this frame's candidates and the
// position and move are those before it.
int CBoy::UndoBoxContact(CDynamicObject* t, const vector3df& oldPos, const vector3df& oldMove)
{
    removePossibleObj(t);
    m_Pos = oldPos;
    m_Move = oldMove;
    return 1;
}

// Standing on a box: the fall ends in a landing (a breakable box takes the
// hip drop's blow, or lets it through).
CBoy::BoxAnswer CBoy::OnBoxTopFace(CDynamicObject* t)
{
    m_bSecondJump = false;
    m_Speed.Z = 0.0f;
    m_SwimTopZ = m_Pos.Z;
    if (_is_fall)
    {
        if (m_Motion == MOTION_FALL_HIP)
            HipDropImpact(m_GroundFlags);
        if (t->m_bBreakable)
        {
            if (!m_bStandUp)
                return BOX_UNDO; // the hip drop goes through
            m_bStandUp = false;
            DoAttack(ATTACK_HIP_LANDING);
        }
        SetNextMotion(MOTION_LANDING);
    }
    if (m_Motion == MOTION_NOMOVE_VER_ALT)
    {
        m_ExtSpeed = m_MoveAccel = m_ExtAccel = vector3df(0, 0, 0);
        SetNextMotion(MOTION_LANDING, nullptr, false, true);
    }
    if (_is_in_water && !t->m_bEnemyBody)
        m_ExtSpeed *= 0.8f;
    return BOX_TOUCH;
}

// A box's underside stops the rise; the roll breaks through a breakable one,
// a harmful one lets a hurt player through.
CBoy::BoxAnswer CBoy::OnBoxUnderside(CDynamicObject* t)
{
    if (!t->m_bBreakable || m_SubType == SUB_TYPE_FISH)
    {
        if (t->m_bHarmful && m_HurtTime > 0)
            return BOX_UNDO;
        m_Speed.Z = 0.0f;
        return BOX_TOUCH;
    }
    if (!_is_in_water)
        DoAttack(ATTACK_ROLL);
    if (m_Motion == MOTION_JUMP && boy::same(GetCurAnimName(), "jump_roll"))
        return BOX_UNDO; // the roll breaks through
    m_Speed.Z = 0.0f;
    return BOX_TOUCH;
}

// A box's side: a breakable one is hit by the fat form's walk or stepped
// onto when low; any side brakes him (the dash goes through).
CBoy::BoxAnswer CBoy::OnBoxSide(CDynamicObject* t, const aabbox3df& other)
{
    if (t->m_bBreakable)
    {
        if (m_SubType == SUB_TYPE_FAT && m_Motion == MOTION_WALK)
        {
            StartAnim(_is_forward ? "hit_cookie" : "hit_cookie_1", false);
            DoAttack(ATTACK_NORMAL);
            return BOX_UNDO;
        }
        if (m_Motion == MOTION_FALL_HIP)
            return BOX_UNDO;
        if (_is_move)
        {
            if (DepthBelowStandingFace(GetBox(), other) <= 0.5f)
            {
                // A low side is stepped onto.
                const vector3df before = m_Pos;
                m_Pos.Z = _is_G_reverse ? other.MinEdge.Z - 0.1f : other.MaxEdge.Z + 0.1f;
                m_Pos += m_FaceDir * 0.05f;
                if (checkValidPosition(m_Pos, 0.0f) == 0)
                    return BOX_DONE;
                m_Pos = before;
                m_Move = vector3df(0, 0, 0);
            }
        }
        else
            m_Move = vector3df(0, 0, 0);
    }
    else if ((t->m_bHarmful && m_HurtTime > 0) || (t->m_bEnemyBody && m_SubType == SUB_TYPE_FAT))
        return BOX_UNDO;
    // The side brakes him; the dash is not stopped by it.
    if (m_Motion == MOTION_ATTACK_READY)
        return BOX_UNDO;
    if (!_is_on_ground)
        m_ExtSpeed = vector3df(0, 0, 0);
    else if (m_Motion == MOTION_SLOWDOWN || m_Motion == MOTION_STOP_SNOW)
        m_ExtSpeed = m_MoveAccel = m_ExtAccel = vector3df(0, 0, 0);
    else
        m_ExtSpeed *= 0.9f;
    return BOX_TOUCH;
}

// ---- End positions inside another actor ------------------------------------------------

int CBoy::OnInvalidPosition(int code)
{
    if (_is_gameover)
        return 0;
    _is_invalid_process = true;
    if (code == INVALID_POS_FIRST)
    {
        m_bHistoryValid = true;
        vector3df p = _out_col_pt;
        aabbox3df box = GetBox(&p);
        int pushes[TOUCHABLE_LIST_SIZE] = {};
        const int count = std::min(std::max(_touchable_list_size, 0), (int)TOUCHABLE_LIST_SIZE);
        for (bool moved = true; moved;)
        {
            moved = false;
            for (int j = 0; j < count; ++j)
            {
                CDynamicObject* c = _touchable_list[j];
                if (!c)
                    continue;
                if (!c->m_bBreakable)
                    m_bHistoryValid = false;
                aabbox3df other = c->GetBox();
                if (pushes[j] >= 2 || !box.intersectsWithBox(other))
                    continue;
                const vector3df before = box.getCenter();
                if (c->m_bOneWay)
                    AdjustIntersectsBoxes(other, box, CUBE_FACE_TOP, -0.002f);
                else
                    AdjustIntersectsBoxes(box, other, -0.002f);
                ++pushes[j];
                const vector3df shift = box.getCenter() - before;
                if (shift.getLengthSQ() > 0.0f)
                {
                    p += shift;
                    moved = true;
                }
            }
        }
        if (m_bHistoryValid)
            m_PathGraph.GetMoveDirThoughWayPoint(p, true, false);
        const vector3df d = p - m_Pos;
        const float len = d.getLength();
        // Nothing to move by: no direction to overshoot in.
        m_Move = len > 0.0f ? d * ((len + 0.001f) / len) : vector3df(0, 0, 0);
        return 1;
    }
    if (code == INVALID_POS_STUCK)
    {
        if (m_HitCount <= 2)
        {
            ++m_HitCount;
            m_HitFrame = std::max(m_HitFrame - 1, 0);
            for (int i = 0; i < m_CandidateCount; ++i)
            {
                const CDynamicObject* c = m_Candidates[i];
                if (c && (c->m_TypeId == k_hugeRockA || c->m_TypeId == k_hugeRockB || ObstacleIndex(c) == 0))
                {
                    SetMotion(MOTION_FAIL, "fail"); // crushed
                    break;
                }
            }
            return 0;
        }
        SetMotion(MOTION_FAIL, "fail");
        return 0;
    }
    if (code == INVALID_POS_MOVED)
    {
        m_Pos = m_TargetPos;
        m_Move = vector3df(0, 0, 0);
        if (_phy_update_flag != 0)
        {
            m_Speed = vector3df(0, 0, 0);
            if (_is_fall)
                SetNextMotion(MOTION_LANDING);
        }
        else
            m_ExtSpeed = m_MoveAccel = m_ExtAccel = vector3df(0, 0, 0);
        return 1;
    }
    return 0;
}

int CBoy::GetLastValidPos(vector3df* out)
{
    if (!m_bHistoryValid)
    {
        out[0] = m_LastPos;
        return 1;
    }
    int n = 0;
    for (const vector3df& h : m_PosHistory)
        if ((h - m_Pos).getLengthSQ() > 0.001f)
            out[n++] = h;
    return n;
}
