/*
 * Runs a stone that rests until it is attacked, slides off when kicked, falls, crushes enemies in
 * its way and finally breaks. Update steps the state machine and then calls the base step;
 * OnMessage only notes an attack for it. UpdatePhysics moves the stone in two passes, first by the
 * push in m_ExtSpeed, then by the fall in m_Speed, and a wall met in the first pass cancels the
 * second. In each pass Move asks the level, then the other actors; their answers arrive in the
 * shared _out_ values, and the collision handlers correct m_Move before it is added to m_Pos.
 */
#include "CStone.h"

#include <algorithm>
#include <cmath>

#include "ActorPhysics.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "CollisionState.h"
#include "GameUtils.h"
#include "ISceneManager.h"
#include "Scene3d.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{

const int k_sfxSlide = 32;
const int k_sfxCrushed = 29;
const int k_sfxHitMob = 31;

const int k_wallBits = COL_WALL | COL_GLUE_OTHER | 0x800 | COL_LIGHT_WALL | COL_NAIL_WALL;
const int k_groundBits =
    COL_GROUND | COL_GLUE_GROUND | COL_NAIL_GROUND | COL_LEFT_ROLL | COL_RIGHT_ROLL | COL_ICE_GROUND | COL_LIGHT_GROUND;
//! Below this |cos| of the surface's angle with the vertical the stone slides.
const float k_steepCos = 0.62f;

void PlayOnce(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}

bool IsZero(const vector3df& v)
{
    return v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f;
}

// Moves shorter than this on each axis are skipped by Move, which then makes no collision query at
// all.
bool Moves(const vector3df& v)
{
    return std::fabs(v.X) > 1e-6f || std::fabs(v.Y) > 1e-6f || std::fabs(v.Z) > 1e-6f;
}

vector3df Normalised(vector3df v)
{
    return IsZero(v) ? v : v.normalize();
}

// Rounding can take the dot product of two unit vectors slightly past 1, where acos returns NaN.
float Clamp1(float v)
{
    return std::max(-1.0f, std::min(1.0f, v));
}

aabbox3df Moved(aabbox3df box, const vector3df& d)
{
    box.MinEdge += d;
    box.MaxEdge += d;
    return box;
}

CLevel* Level()
{
    return CDynamicObject::g_pLevel;
}

CDynamicObject* Player()
{
    return Level() ? Level()->m_pPlayer : nullptr;
}

//! The actors the level runs this frame.
const irr::core::array<CDynamicObject*>* ActiveActors()
{
    return Level() ? &Level()->m_ActiveList : nullptr;
}

} // namespace

CStone::CStone(int typeId)
    : CBullet(typeId), m_bAttacked(false), m_bFallToGround(false), m_pPlatform(nullptr), m_PlatformOffset(),
      m_MoveDir(), m_PhysPass(0), m_bSliding(false)
{
    m_ActiveRange = 1;
    m_Accel = vector3df(0.0f, 0.0f, -10.0f);
    m_bCarrier = true;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxSlide);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxCrushed);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxHitMob);
}

// Update waits in STONE_BREAKING for the clip to finish and then moves on to STONE_GONE.
void CStone::Break()
{
    m_State = STONE_BREAKING;
    PlayOnce(k_sfxCrushed);
    StartAnim("stone_crash", false);
    m_PhysicsMode = 0;
}

void CStone::Update(long dt)
{
    CLevel* level = Level();
    // A stone that leaves the view is given up at once: STONE_GONE is set before the switch, so
    // this same call returns it to the pool.
    if (m_State <= STONE_BREAKING && level && level->m_pScene && level->m_pScene->m_pSceneManager)
    {
        aabbox3df box = GetBox();
        if (level->m_pScene->m_pSceneManager->isCulled(box, static_cast<irr::scene::E_CULLING_TYPE>(2)))
            m_State = STONE_GONE;
    }
    m_LastPos = m_Pos;

    switch (m_State)
    {
    // The full reset for a stone taken into use. The facing must be set before this runs, because
    // the scale is worked out from it only here.
    case STONE_PLACED:
    {
        m_bAttacked = false;
        m_State = STONE_RESTING;
        m_MoveVel = vector3df();
        StartAnim("stone_good", true);
        m_pPlatform = nullptr;
        m_PhysicsMode = 0;
        m_PlatformOffset = vector3df();
        // A turned box keeps the width of the unturned one.
        const float d = m_FaceDir.dotProduct(k_right_vec);
        // The divisor is |sin| + |cos| of the facing's angle to k_right_vec, which is how much
        // wider a turned square's bounding box gets. Facing along k_right_vec gives 1; at 45
        // degrees it is 1 / 1.414 = 0.707. The max guards the root against d * d rounding past 1.
        const float s = 1.0f / (std::sqrt(std::max(0.0f, 1.0f - d * d)) + std::fabs(d));
        m_Scale = vector3df(s, s, 1.0f);
        if (m_bFallToGround)
            m_PhysicsMode = 3;
        break;
    }
    case STONE_RESTING:
    {
        CDynamicObject* player = Player();
        if (player && CollideWithPlayer(1.1f))
            SendMsg(MSG_IN_KICK_RANGE, player->m_ActorUid, nullptr);
        // A stone spawned with 1 starts to fall without any push. OnCollisionLevel puts it back to
        // STONE_RESTING and clears the parameter when it meets flat ground.
        if (m_SpawnParam == 1)
        {
            m_MoveVel = m_ExtSpeed = m_Speed = vector3df();
            m_State = STONE_MOVING;
            m_PhysicsMode = 3;
        }
        if (m_bAttacked)
        {
            if (m_AttackSfxKind == ATTACK_NORMAL || m_AttackSfxKind == ATTACK_KICK)
            {
                // Kicked: off along the player's facing, flattened.
                const vector3df f = player ? player->m_FaceDir : m_FaceDir;
                const vector3df d = Normalised(vector3df(f.X, f.Y, 0.0f));
                m_MoveVel = m_ExtSpeed = d * 12.0f;
                m_State = STONE_MOVING;
                PlayOnce(k_sfxSlide);
                m_AttackSfxKind = -1;
                m_PhysicsMode = 3;
            }
            else
            {
                // Any other attack leaves the stone in place but counts as a first blow: from
                // STONE_STOPPED the next attack breaks it.
                m_PhysicsMode = 0;
                m_State = STONE_STOPPED;
            }
            StartAnim("stone_bad", true);
        }
        if (m_bFallToGround)
            m_PhysicsMode = 3;
        break;
    }
    case STONE_MOVING:
    case STONE_STOPPING:
        // GetCollisionableList skips the dragon, so the stone hits it from here. The search goes
        // through all the level's actors, not just the active list, and the message is repeated on
        // each update while the boxes overlap.
        if (level && level->m_nLevel == 25)
        {
            const aabbox3df box = GetBox();
            for (irr::u32 i = 0; i < level->m_Actors.size(); ++i)
            {
                CDynamicObject* a = level->m_Actors[i];
                if (a && a->m_bActive && a->m_Kind == WP_BOSS_DRAGON && a->GetBox().intersectsWithBox(box))
                    SendMsg(MSG_CRUSHED, a->m_ActorUid, nullptr);
            }
        }
        break;
    case STONE_STOPPED:
        if (m_bAttacked)
            Break();
        if (m_pPlatform)
            m_Pos = m_pPlatform->m_Pos + m_PlatformOffset;
        break;
    case STONE_BREAKING:
        // A stone that broke on a platform rides it while it breaks.
        if (m_pPlatform)
            m_Pos = m_pPlatform->m_Pos + m_PlatformOffset;
        m_bActive = false;
        if (IsCurAnimFinished())
            m_State = STONE_GONE;
        break;
    case STONE_GONE:
        m_PhysicsMode = 0;
        ReturnToPool();
        break;
    default:
        break;
    }

    // An attack counts for a single update; one that arrives in a state that ignores it is
    // dropped, not saved.
    m_bAttacked = false;
    CBullet::Update(dt);
}

// Leaves the stone in STONE_PLACED, so a second call returns early and does not hand it back
// twice.
void CStone::ReUpdate()
{
    if (m_State == STONE_PLACED)
        return;
    m_State = STONE_PLACED;
    ReturnToPool();
}

void CStone::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        m_bAttacked = true;
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(m_Pos);
        break;
    // A touch marked -5 is answered with the distance the stone has covered since m_LastPos and
    // the step time, so the player can be carried along.
    case MSG_TOUCH:
        if (msg->m_bHasExtra && msg->m_Extra.m_Int == -5)
        {
            if (CDynamicObject* player = Player())
            {
                ExtraMsg carry = {};
                carry.m_Vec = m_Pos - m_LastPos;
                carry.SetIntFloat(m_Step);
                SendMsg(MSG_CARRY, player->m_ActorUid, &carry);
            }
        }
        break;
    // Ignored once the stone is breaking or gone; otherwise the sound and the clip would start
    // again.
    case MSG_DESTROY:
        if (m_State <= STONE_STOPPED)
            Break();
        break;
    default:
        break;
    }
}

void CStone::PreUpdateSpeed()
{
    if (m_State == STONE_RESTING || m_State == STONE_STOPPED)
    {
        // A standing stone gets a fixed downward speed instead of a growing one, so each step
        // still tests the ground below it but no fall speed builds up.
        m_Speed = vector3df(0.0f, 0.0f, -8.0f);
        m_ExtSpeed = vector3df();
        return;
    }
    // Falls at 1.5 times its 10 units/s².
    m_Speed += m_Accel * (1.5f * m_Step);
}

void CStone::SetCheckFlag()
{
    m_bCheckLevel = true;
    m_bCheckDynamic = true;
    m_bCheckGround = false;
    m_bCheckValidPos = false;
}

void CStone::PostUpdateSpeed() {}

// A biscuit gets 0 here but still reaches OnCollisionDynamic, because GetCollisionableList does
// not ask this method.
int CStone::GetCheckDynamicFlag(CDynamicObject* other)
{
    if (!other || other->m_Kind == WP_BISCUIT || (other->m_bOneWay && other->m_Kind != WP_BOUNCE))
        return 0;
    return other->m_bNoStoneCollision ? 0 : 1;
}

int CStone::QueryLevel(float& dist)
{
    dist = m_BoxSize.Z + m_Move.getLength();
    Scene3d* scene = Level() ? Level()->m_pScene : nullptr;
    // A wall-like answer stops the stone instead of going on the ignore list.
    if (scene)
        scene->m_nNoRecord = 2;
    const int bits = checkCollision(m_Pos, m_Move);
    // The scene is shared, so the setting must go back to 0 before anyone else queries it.
    if (scene)
        scene->m_nNoRecord = 0;
    if (bits)
    {
        _out_new_pos = _out_col_pt;
        dist = m_BoxSize.Z + (m_Pos - _out_col_pt).getLength();
        // The move ends at the contact.
        m_Move = _out_new_pos - m_Pos;
    }
    return bits;
}

// The order matters. The level query cuts m_Move at the contact, so the actors are tested only
// along what is left. The actor response runs before the level response, which may therefore
// replace m_Move and is skipped if the stone has just broken. Returns 1 only for a wall met in the
// push pass.
int CStone::Move(const vector3df& speed)
{
    m_Move = speed * m_Step;
    if (!Moves(m_Move))
        return 0;
    float dist = 0.0f;
    const int bits = QueryLevel(dist);
    if (const int code = checkDynamicWithAABBox(m_Move, dist))
        OnCollisionDynamic(code);
    // Level contacts count until the stone breaks; a wall in the horizontal
    // move ends the step.
    const int result = bits && m_State <= STONE_STOPPED ? OnCollisionLevel(bits) : 0;
    m_Pos += m_Move;
    return result;
}

int CStone::UpdatePhysics()
{
    PreUpdateSpeed();
    m_LastPos = m_Pos;
    // Direction and length of the push are saved before the passes, because a collision may clear
    // m_ExtSpeed while the slope code still needs them. m_fSpeed is a distance per step here, not
    // a speed: 12 units/s at a step of 0.02 gives 0.24.
    m_MoveDir = Normalised(m_ExtSpeed);
    m_PhysPass = 0;
    m_fSpeed = m_Step * m_ExtSpeed.getLength();
    s_collision_data.ignoredTriangles.set_used(0);
    if (Move(m_ExtSpeed) == 0)
    {
        m_PhysPass = 1;
        // Emptied again, so a triangle ignored during the push can still stop the fall.
        s_collision_data.ignoredTriangles.set_used(0);
        Move(m_Speed);
    }
    PostUpdateSpeed();
    return 1;
}

// Collects what can stop the stone, and on the way sends MSG_CRUSHED to the enemies it overlaps.
// Calling it therefore has effects beyond filling the list.
int CStone::GetCollisionableList(CDynamicObject** out, float, vector3df move, int)
{
    const irr::core::array<CDynamicObject*>* active = ActiveActors();
    if (!active)
        return 0;
    const aabbox3df box = GetBox();
    aabbox3df swept = box;
    swept.addInternalBox(Moved(box, move));
    int n = 0;
    for (irr::u32 i = 0; i < active->size(); ++i)
    {
        CDynamicObject* a = (*active)[i];
        if (!a || a == this || a->m_Kind == BULLET_DANDELION_SEED || a->m_Kind == WP_BOSS_DRAGON ||
            a->m_Kind == WP_PLAYER_OBSTACLE)
            continue;
        if (a->m_bEnemyBody || a->m_TypeId == 51)
        {
            // Enemies it runs into are crushed, not stopped at.
            if (a->m_bActive && a->GetBox().intersectsWithBox(box))
            {
                SendMsg(MSG_CRUSHED, a->m_ActorUid, nullptr);
                PlayOnce(k_sfxHitMob);
            }
            continue;
        }
        // Goes on instead of leaving the loop, so enemies later in the list are still crushed when
        // the output is full.
        if (n == TOUCHABLE_LIST_SIZE)
            continue;
        // One-way actors other than type 4116 are added without a test for activity or distance;
        // the later steps have to sort them out.
        if ((a->m_bOneWay && a->m_TypeId != 4116) || (a->m_bActive && a->GetBox().intersectsWithBox(swept)))
            out[n++] = a;
    }
    return n;
}

// Walks the box along the move in steps of at most 0.01 and reports the actor met first. A move of
// 0.235 makes 24 steps of about 0.0098, so a thin actor is not jumped over.
int CStone::checkDynamicWithAABBox(const vector3df& move, float&)
{
    _touchable_list_size =
        std::max(0, std::min(GetCollisionableList(_touchable_list, 0.0f, move, 0), (int)TOUCHABLE_LIST_SIZE));
    const float length = move.getLength();
    // Written as a negation so that a NaN length is rejected too.
    if (_touchable_list_size == 0 || !(length >= 1e-6f))
        return 0;
    const int k = std::max(1, static_cast<int>(std::ceil(length / 0.01f)));
    const vector3df d = move / static_cast<float>(k);
    const aabbox3df box = GetBox();

    int nearest = k + 1;
    CDynamicObject* hit = nullptr;
    for (int j = 0; j < _touchable_list_size; ++j)
    {
        CDynamicObject* c = _touchable_list[j];
        if (!c || c->m_bMeshCollision)
            continue;
        const aabbox3df other = c->GetBox();
        // Each later actor is tried only up to the step before the best hit so far. The earliest
        // contact wins, and on a tie the actor listed first.
        for (int i = 1; i < nearest; ++i)
        {
            if (Moved(box, d * static_cast<float>(i)).intersectsWithBox(other))
            {
                nearest = i;
                hit = c;
                break;
            }
        }
    }
    if (!hit)
        return 0;
    const int face = BoxesApproximateIntersects(Moved(box, d * static_cast<float>(nearest)), hit->GetBox(), -0.01f);
    _out_normal = GetBoxFaceNormal(static_cast<CUBE_FACE>(-1 - face));
    _out_col_pt = m_Pos + d * static_cast<float>(nearest);
    // One step short of the contact, the last place where the boxes were still apart.
    _out_new_pos = _out_col_pt - d;
    _out_new_speed = _out_new_pos - m_Pos;
    _out_touched = hit;
    return COL_ACTOR_BOX;
}

// Decides by the kind of actor touched whether the stone stops, breaks or carries on, by changing
// m_Move, the speeds and the state. The special kinds come first; the general rule for solid
// actors is at the end.
int CStone::OnCollisionDynamic(int bits)
{
    if (!(bits & COL_ACTOR_BOX) || !_out_touched)
        return 0;
    CDynamicObject* t = _out_touched;
    const vector3df n = _out_normal;
    const bool side = n.Z == 0.0f;
    const bool top = n.Z == 1.0f;
    const vector3df stop = _out_new_pos - m_Pos;

    if (t->m_Kind == BULLET_STONE)
    {
        m_Move = stop;
        if (side)
            m_ExtSpeed = vector3df();
        else
            m_Speed.Z = 0.0f;
        // Both stones break, this one too through its own message, so the check in OnMessage
        // applies to each.
        SendMsg(MSG_DESTROY, t->m_ActorUid, nullptr);
        SendMsg(MSG_DESTROY, m_ActorUid, nullptr);
        return 0;
    }
    if (t->m_Kind == WP_PLATFORM || t->m_Kind == WP_FALL_GROUND || t->m_TypeId == 4131)
    {
        if (top)
        {
            const aabbox3df tb = t->GetBox();
            // Stands the stone's origin on the platform's top: a platform centred at height 2 with
            // a box 1 high gives 2.5.
            m_Pos.Z = t->m_Pos.Z + 0.5f * (tb.MaxEdge.Z - tb.MinEdge.Z);
            m_Move.Z = 0.0f;
            if (t->m_TypeId != 4131)
            {
                m_pPlatform = t;
                // Kept for Update, which adds it to the platform's position while the stone
                // breaks.
                m_PlatformOffset = m_Pos - t->m_Pos;
            }
            Break();
        }
        else if (IsZero(m_ExtSpeed))
        {
            // A stone with no push is held by the platform's side or underside; one with a push
            // keeps its move.
            m_Move = vector3df();
        }
        return 0;
    }
    if (t->m_Kind == WP_BISCUIT)
    {
        // Only a biscuit met from above in the fall pass carries the stone. In the push pass the
        // stone runs through it and knocks it.
        if (top && m_PhysPass == 1)
        {
            if (m_State == STONE_RESTING || m_State == STONE_STOPPED)
            {
                m_Speed.Z = 0.0f;
                m_Move = stop;
            }
            else if (m_State == STONE_MOVING || m_State == STONE_STOPPING)
            {
                m_Speed.Z = 0.0f;
                m_Move = stop;
                if (IsZero(m_ExtSpeed))
                    m_State = STONE_STOPPED, m_PhysicsMode = 3;
            }
            return 0;
        }
        // Any other contact breaks the biscuit, and the resting ones on it.
        auto knock = [](CDynamicObject* b) {
            // Only a biscuit in state 1 reacts, so a second knock does nothing. Update(0) makes
            // the change take effect at once, with no time passing.
            if (b->m_State == 1)
            {
                b->m_State = 2;
                b->Update(0);
            }
        };
        knock(t);
        if (const irr::core::array<CDynamicObject*>* active = ActiveActors())
        {
            const aabbox3df box = GetBox();
            for (irr::u32 i = 0; i < active->size(); ++i)
            {
                CDynamicObject* b = (*active)[i];
                if (b && b != t && b->m_Kind == WP_BISCUIT && b->m_Pos.Z > m_Pos.Z &&
                    b->GetBox().intersectsWithBox(box))
                    knock(b);
            }
        }
        return 0;
    }
    // One-way actors enter the list without an activity test, so the inactive ones are dropped
    // here.
    if (!t->m_bActive)
        return 0;
    if (side && m_State <= STONE_MOVING)
    {
        // The push ends but the fall goes on; flat ground later turns STONE_STOPPING into
        // STONE_STOPPED.
        m_State = STONE_STOPPING;
        m_ExtSpeed = vector3df();
        m_Move = stop;
    }
    else if (m_State == STONE_RESTING || m_State == STONE_STOPPED)
    {
        m_Speed.Z = 0.0f;
        m_Move = stop;
    }
    else if (m_State == STONE_MOVING || m_State == STONE_STOPPING)
    {
        m_Speed.Z = 0.0f;
        // In the push pass a contact from above or below does not shorten the move; only the fall
        // is cut.
        if (m_PhysPass == 1)
            m_Move = stop;
        if (IsZero(m_ExtSpeed))
            m_State = STONE_STOPPED, m_PhysicsMode = 3;
    }
    return 0;
}

// Gives a direction to a stone on a slope that has no push of its own, when m_MoveDir is the zero
// vector.
vector3df CStone::FallbackSlideDir()
{
    // The player's path query at the stone's place (it moves the player's
    // cached segment, as the stone always did).
    if (CBoy* boy = dynamic_cast<CBoy*>(Player()))
    {
        // A copy, so the query cannot move the stone through its argument.
        vector3df at = m_Pos;
        return Normalised(boy->m_PathGraph.GetMoveDirThoughWayPoint(at, false, false));
    }
    return Normalised(vector3df(m_FaceDir.X, m_FaceDir.Y, 0.0f));
}

// Corrects m_Move after a contact with the level and picks the next state. Standing stones are set
// on the surface and slip if it is steep. Moving ones lose their push at a wall, come to rest on
// flat ground, and climb or slide on a slope. Returns 1 only for a wall in the push pass.
int CStone::OnCollisionLevel(int bits)
{
    const irr::core::triangle3df& tri = _out_tri;
    // The corner order sets the side: A (0, 0, 0), B (0, 1, 0), C (1, 0, 0) gives (0, 0, 1). With
    // c and s as cosine and sine of the slope, flat ground has c = 1 and a vertical wall c = 0.
    const vector3df n = Normalised((tri.pointC - tri.pointA).crossProduct(tri.pointB - tri.pointA));
    const float offset = -n.dotProduct(tri.pointA);
    const float c = std::fabs(n.dotProduct(k_up_vec));
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    const bool ground = (bits & k_groundBits) != 0;
    const bool wall = (bits & k_wallBits) != 0;
    // More than 0.2 radians, about 11.5 degrees, from straight up. The sign of n counts here,
    // unlike in c.
    const bool sloped = ground && std::acos(Clamp1(n.dotProduct(k_up_vec))) > 0.2f;
    const float h = 0.5f * m_BoxSize.Z;
    const vector3df raise(0.0f, 0.0f, h);
    const vector3df centre = _out_col_pt + raise;
    const float distance = n.dotProduct(centre) + offset;

    if (m_State == STONE_RESTING || m_State == STONE_STOPPED)
    {
        if (ground)
        {
            if (distance < h + 0.001f)
                m_Move = centre + n * (h + 0.001f - distance) - raise - m_Pos;
            if (c < k_steepCos)
            {
                vector3df dir = m_MoveDir;
                float v = s * m_Step * m_Accel.getLength();
                // A stone that began the step standing has no push, since PreUpdateSpeed cleared
                // it, so it slips at a fixed 3 units/s along the fallback direction.
                if (m_fSpeed == 0.0f)
                    dir = FallbackSlideDir(), v = 3.0f * m_Step;
                // A direction that agrees with the normal of an upward-facing slope leads
                // downhill.
                if (dir.dotProduct(n) <= 0.0f)
                    dir = -dir;
                // Splits the slip into a level and a downward part that follow the slope. At 60
                // degrees with v = 0.06 that is 0.026 forward and 0.045 down.
                m_Move += dir * (c * s * v);
                m_Move.Z -= v * s * s;
            }
            if (m_bFallToGround)
                m_PhysicsMode = 0;
        }
        return 0;
    }

    int result = 0;
    if (wall && m_PhysPass == 0)
    {
        m_State = STONE_STOPPING;
        m_ExtSpeed = vector3df();
        result = 1;
    }
    if (ground && !sloped)
    {
        m_Speed.Z = 0.0f;
        // The end of the fall begun in Update for a spawn parameter of 1: the stone rests and can
        // be kicked.
        if (m_SpawnParam == 1)
        {
            m_State = STONE_RESTING;
            m_SpawnParam = 0;
            m_PhysicsMode = 0;
        }
        else if (m_State == STONE_STOPPING)
        {
            m_State = STONE_STOPPED;
            m_PhysicsMode = 0;
        }
        else if (!m_bSliding)
        {
            // Without a push the stone needs two flat contacts to stop: this one sets
            // STONE_STOPPING, the next STONE_STOPPED.
            if (IsZero(m_ExtSpeed))
                m_State = STONE_STOPPING;
        }
        else
        {
            // The first flat contact after a steep slide only clears the flag and leaves the state
            // alone.
            m_bSliding = false;
        }
    }
    if (bits & COL_DEAD)
        m_State = STONE_GONE;

    // Out of the surface's plane, to the limit along the push direction.
    const bool steep = c < k_steepCos || bits == COL_STEEP || bits == COL_ICE_STEEP;
    // How far a square box with half side h reaches along the normal, plus a gap of 0.001. With h
    // = 0.5 that is 0.501 for flat ground or a vertical wall and 0.708 at 45 degrees.
    const float limit = h * (s + c) + 0.001f;
    vector3df push = n;
    // Walls push sideways only, so a leaning wall does not lift the stone.
    if (wall)
        push = Normalised(vector3df(n.X, n.Y, 0.0f));
    // The part of the push that counts along the normal. For n = (0.8, 0, 0.6) it is 0.8, so a gap
    // of 0.4 needs a push of 0.5. A wall triangle lying flat gives 0 and is skipped, which avoids
    // the division.
    const float along = push.dotProduct(n);
    float pushed = 0.0f;
    if (distance < limit && along > 1e-6f)
    {
        pushed = (limit - distance) / along;
        // Replaces the move instead of adding to it: the stone ends at the contact point plus the
        // push.
        m_Move = centre + push * pushed - raise - m_Pos;
    }

    if (sloped && m_PhysPass == 0)
    {
        // The push points into the slope, so the stone climbs. At 30 degrees a step of 0.24 adds
        // 0.18 forward and about 0.104 up.
        if (m_MoveDir.dotProduct(n) <= 0.0f)
        {
            m_Move += m_MoveDir * (c * c * m_fSpeed);
            m_Move.Z += s * m_fSpeed * c;
        }
        return 0;
    }
    if (sloped && m_PhysPass == 1)
    {
        if (!IsZero(m_ExtSpeed) && c > 0.0f)
        {
            // For a stone with a push the correction is turned upright: c is |n.Z|, so the height
            // changes by exactly pushed while X and Y stay at the contact.
            const vector3df at(_out_col_pt.X, _out_col_pt.Y, _out_col_pt.Z + pushed * n.Z / c);
            m_Move = at - m_Pos;
        }
        vector3df dir = m_fSpeed == 0.0f ? FallbackSlideDir() : m_MoveDir;
        // Speed gained in one step: at 60 degrees and a step of 0.02 it is 0.866 * 10 * 0.02 =
        // 0.173.
        const float g = s * m_Accel.getLength() * m_Step;
        if (steep)
        {
            // Only a steep surface changes the push; on a gentler slope the stone keeps its speed.
            m_bSliding = true;
            if (dir.dotProduct(n) > 0.0f)
            {
                m_Move += dir * (c * s * m_fSpeed);
                m_Move.Z -= m_fSpeed * s * s;
                // This also starts a slide from rest: with m_fSpeed 0 the move terms vanish, but
                // the push grows from here and moves the stone in the next step.
                m_ExtSpeed += dir * g;
            }
            else
            {
                // Up the slope: the move turns back and the speed falls.
                m_Move -= dir * (c * s * m_fSpeed);
                m_Move.Z -= m_fSpeed * s * s;
                // Repeated each step, this wears the push down until it reverses, and from then on
                // the downhill branch applies.
                m_ExtSpeed -= dir * g;
            }
        }
    }
    return result;
}
