/*
 * Moves two touch pick-ups along their paths, changes the player's sub type on contact and brings
 * the pick-up back after a wait. Both are state machines driven by Update: StartShown holds them
 * in state 0 until m_bEnable is set, state 1 walks the path and tests the player's box, and a
 * taken state counts m_RespawnTimer. The fish then starts over from state 0, while the fire ball
 * is put at m_RespawnPos and flies straight to the start of its path. OnMessage raises m_bEnable
 * but does not change the state, so the bonus starts in the next Update.
 */
#include "CItemBonus.h"

#include <cmath>

#include "CBoy.h"
#include "CBoyServices.h"
#include "CGameResource.h"
#include "IParticleSystemSceneNode.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const float k_fishSpeed = 0.9f;
const float k_fireSpeed = 1.1f;
//! A taken bonus comes back after more than this many ms.
const int k_respawnTime = 6000;
const irr::u32 k_starRate = 10;

//! The horizontal unit direction from `from` to `to`, or `keep` when there
//! is none.
vector3df FlatDirection(const vector3df& from, const vector3df& to, const vector3df& keep)
{
    // Points that differ only in height leave a zero vector, which has no direction, so the
    // caller's old facing is kept. From (1, 2, 0) to (4, 6, 5) the difference is (3, 4, 0) and the
    // result (0.6, 0.8, 0).
    vector3df d = to - from;
    d.Z = 0.0f;
    return d.getLengthSQ() == 0.0f ? keep : d.normalize();
}

//! The fire-ball bonus's star trail: shown at 10 particles a second, or
//! off (no new particles, hidden).
void StarTrail(bool on)
{
    SFX_PARTICLE* star = boy::particle(PARTICLE_BONUS_STAR);
    if (!star || !star->node)
        return;
    if (irr::scene::IParticleEmitter* emitter = star->node->getEmitter())
    {
        // Minimum and maximum get the same value, so the emitter has a fixed rate instead of a
        // random one between two bounds.
        emitter->setMinParticlesPerSecond(on ? k_starRate : 0);
        emitter->setMaxParticlesPerSecond(on ? k_starRate : 0);
    }
    star->node->setVisible(on);
}

//! The start state of both bonuses: an enabled bonus plays its clip, shows
//! and moves on to state 1 (true); any other is hidden (false).
bool StartShown(CDynamicObject& bonus, int32_t& respawnTimer, const char* clip)
{
    respawnTimer = 0;
    bonus.m_bActive = false;
    bonus.SetVisible(bonus.m_bEnable);
    // The state stays 0 here, so the test is repeated on each Update until MSG_APPEAR has set
    // m_bEnable.
    if (!bonus.m_bEnable)
        return false;
    bonus.StartAnim(clip, true);
    // The plain 1 stands for both FISH_MOVING and FIRE_MOVING; the two enums must keep that value
    // in common.
    bonus.m_State = 1;
    return true;
}

} // namespace

// ---- The fish --------------------------------------------------------------------

CItemFishBonus::CItemFishBonus(int typeId, bool enabled) : CDynamicObject(typeId), m_RespawnTimer(0)
{
    m_bEnable = m_bEnableInit = enabled;
    m_fSpeed = k_fishSpeed;
}

CItemFishBonus::~CItemFishBonus() = default;

void CItemFishBonus::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (!wp || !res)
        return;
    // The first link heads the path and the second gives the facing. The base class is told true
    // whatever the caller passed as its last argument.
    if (WAYPOINT* first = res->GetLinkedWaypoint(wp, 0))
        CDynamicObject::InitializePathList(first, res, true);
    if (const WAYPOINT* second = res->GetLinkedWaypoint(wp, 1))
        m_FaceDir = FlatDirection(m_Pos, second->pos, m_FaceDir);
}

void CItemFishBonus::Update(long dt)
{
    switch (m_State)
    {
    case FISH_START:
        StartShown(*this, m_RespawnTimer, "idle");
        break;
    case FISH_MOVING:
        UpdatePos(dt);
        if (FastCollideWithPlayerBox())
        {
            // StartShown left the timer at 0, so the wait counts from this touch.
            m_State = FISH_WAITING;
            AdjustPlayerAttributes();
            SetVisible(false);
        }
        break;
    case FISH_WAITING:
        m_RespawnTimer += static_cast<int32_t>(dt);
        // The comparison is strict: with steps of 16 ms the timer reads exactly 6000 after 375
        // updates and the fish restarts on the 376th, at 6016.
        if (m_RespawnTimer > k_respawnTime)
        {
            CDynamicObject::ReInit();
            m_State = FISH_START;
        }
        break;
    case FISH_GONE:
        SetAppear(false);
        break;
    default:
        break;
    }
    // The base update runs in every state, after the state's own work, so it sees the position and
    // visibility set above.
    CDynamicObject::Update(dt);
}

void CItemFishBonus::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_APPEAR)
        m_bEnable = true;
}

void CItemFishBonus::AdjustPlayerAttributes()
{
    if (CBoy* boy = boy::player())
        boy->SetBoySubType(CBoy::SUB_TYPE_FISH, true);
}

// ---- The fire ball ---------------------------------------------------------------

CItemPowerUpBonus::CItemPowerUpBonus(int typeId, bool enabled)
    : CDynamicObject(typeId), m_RespawnTimer(0), m_RespawnPos(), m_FlightTime(0.0f)
{
    m_bEnable = m_bEnableInit = enabled;
}

CItemPowerUpBonus::~CItemPowerUpBonus() = default;

void CItemPowerUpBonus::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp || !res)
        return;
    if (WAYPOINT* first = res->GetLinkedWaypoint(wp, 0))
        CDynamicObject::InitializePathList(first, res, once);
    // Link 0 is the path and is left out here. Among the other path points the last one of each
    // sort wins, and facings are measured from m_Pos as it stands after the base call above.
    for (int k = 1; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = res->GetLinkedWaypoint(wp, k);
        if (!link || link->kind != WP_PATH_POINT)
            continue;
        if (link->flags & 2)
            m_RespawnPos = link->pos;
        else
            m_FaceDir = FlatDirection(m_Pos, link->pos, m_FaceDir);
    }
}

// Shared by the path walk and the flight back, so the ball can be taken in either.
void CItemPowerUpBonus::Take()
{
    m_State = FIRE_TAKEN;
    AdjustPlayerAttributes();
    SetVisible(false);
    StarTrail(false);
}

void CItemPowerUpBonus::Update(long dt)
{
    switch (m_State)
    {
    case FIRE_START:
        if (!StartShown(*this, m_RespawnTimer, "walk"))
            StarTrail(false);
        break;
    case FIRE_MOVING:
        UpdatePos(dt);
        if (SFX_PARTICLE* star = boy::particle(PARTICLE_BONUS_STAR))
            star->setPosition(m_Pos + vector3df(0.0f, 0.0f, -0.05f), 0.0f);
        if (FastCollideWithPlayerBox())
            Take();
        break;
    case FIRE_FLYING_BACK:
        m_RespawnTimer += static_cast<int32_t>(dt);
        // m_MoveVel is in units per second and dt in milliseconds. The ball goes straight and does
        // not use the path until the flight time is over.
        m_Pos += m_MoveVel * (static_cast<float>(dt) / 1000.0f);
        if (static_cast<float>(m_RespawnTimer) > m_FlightTime)
        {
            m_State = FIRE_MOVING;
            m_RespawnTimer = 0;
        }
        // Tested after the landing check, so a touch in the landing frame replaces FIRE_MOVING
        // with FIRE_TAKEN.
        if (FastCollideWithPlayerBox())
            Take();
        break;
    case FIRE_TAKEN:
    {
        // Without a return point, or without a path to fly back to, it
        // stays taken.
        const bool noReturn = std::fabs(m_RespawnPos.X) <= 1e-6f && std::fabs(m_RespawnPos.Y) <= 1e-6f &&
                              std::fabs(m_RespawnPos.Z) <= 1e-6f;
        if (noReturn || m_PathList.empty())
            break;
        m_RespawnTimer += static_cast<int32_t>(dt);
        if (m_RespawnTimer <= k_respawnTime)
            break;
        // The base reset comes first so that the position, state and timer assigned below have the
        // last word.
        CDynamicObject::ReInit();
        m_Pos = m_RespawnPos;
        m_State = FIRE_FLYING_BACK;
        m_RespawnTimer = 0;
        // Needs m_Pos to be the return point already. A start 2.2 units away gives 2.2 / 1.1 *
        // 1000 = 2000 ms of flight.
        const vector3df d = (*m_PathList.begin())->m_Start - m_Pos;
        m_FlightTime = d.getLength() / k_fireSpeed * 1000.0f;
        // normalize() changes the vector it is called on, hence the copy of the const d. At
        // distance 0 the velocity is zero and so is the flight time, and the ball goes over to its
        // path at the next step.
        m_MoveVel = d.getLengthSQ() == 0.0f ? vector3df() : vector3df(d).normalize() * k_fireSpeed;
        SetVisible(true);
        break;
    }
    case FIRE_GONE:
        SetAppear(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CItemPowerUpBonus::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_APPEAR)
        return;
    m_bEnable = true;
    // The path speed is set with the message; the constructor does not set it.
    SetSpeed(k_fireSpeed);
    StarTrail(true);
}

void CItemPowerUpBonus::AdjustPlayerAttributes()
{
    if (CBoy* boy = boy::player())
        boy->SetBoySubType(CBoy::SUB_TYPE_FIRE, true);
}
