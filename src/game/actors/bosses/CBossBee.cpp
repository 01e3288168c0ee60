/*
 * Runs the boss as a state machine: SetState does the one-off work of entering a state, and Update
 * runs the step of the current one, tests contact and then adds the frame's time. m_Phase is
 * shared and changes meaning with the states: throws made in Throw, the pass in Pierce, dives done
 * in Hover, Dive and Rise. It must therefore be 0 when each group begins. m_ShotCount spans the
 * volleys and tells the home state whether a cycle starts or goes on.
 */
#include "CBossBee.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ActorFlags.h"
#include "BossRules.h"
#include "CBossBeeBullet.h"
#include "CLevel.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sfxStinger = 152;
const int k_sfxThrow = 153;
const int k_sfxHurt = 151;
//! Flight speeds, units per second.
const float k_flySpeed = 3.0f;
const float k_dashSpeed = 9.0f;
const float k_regroupSpeed = 10.5f;
const float k_shotSpeed = 3.0f;
const float k_sinkSpeed = 3.0f;
const int k_hurtMs = 2000;
//! The hover height is reached within this distance.
const float k_hoverTolerance = 0.1f;
} // namespace

vector3df CBossBee::fixPos[CBossBee::k_fixPosCount];

CBossBee::CBossBee(int typeId)
    : CEnemy(typeId), m_pFirstShot(nullptr), m_pSecondShot(nullptr), m_StateTime(0), m_Lives(0), m_Phase(0),
      m_ShotCount(0), m_AimPos(), m_HoverPos(), m_bFirstThrown(false), m_bSecondThrown(false), m_bDashing(false)
{
    m_State = STATE_START;
    m_ActiveRange = boss::k_bossRange;
    fixPos[0] = vector3df(0.0f, 0.0f, 0.0f);
    for (int id : {k_sfxStinger, k_sfxThrow, k_sfxHurt})
        objects::Preload(id);
}

void CBossBee::ReInit()
{
    // m_State is written directly, so the next Update that is no cut scene frame runs STATE_START
    // and sets lives, counters and shot pointers anew.
    CEnemy::ReInit();
    m_FaceDir = k_left_vec;
    m_State = STATE_START;
    _is_boss_dead = false;
}

bool CBossBee::ClipDone() const
{
    return !m_pTimeline || IsCurAnimFinished();
}

void CBossBee::IdleFly()
{
    if (std::strcmp(GetCurAnimName(), "idle_fly") == 0 && GetCurAnimLoop())
        return;
    StartAnim("idle_fly", true);
}

vector3df CBossBee::PlayerPos() const
{
    return g_pLevel && g_pLevel->m_pPlayer ? g_pLevel->m_pPlayer->m_Pos : m_PlayerPos;
}

void CBossBee::SetState(int state)
{
    // STATE_NEW_CYCLE never reaches m_State: it clears the shot count and turns into STATE_THROW,
    // so Update needs no case for it.
    if (state == STATE_NEW_CYCLE)
    {
        m_ShotCount = 0;
        state = STATE_THROW;
    }
    m_State = state;
    m_StateTime = 0;
    // Left set, this flag would make the next pierce or dive skip its preparation clip.
    m_bDashing = false;
    switch (state)
    {
    case STATE_HOME:
    case STATE_TO_PIERCE:
    case STATE_HOVER:
        IdleFly();
        break;
    case STATE_THROW:
        m_Phase = 0;
        StartAnim("fly_knife", false);
        // Forgets the shots of a volley that a hit cut short, so they cannot hold up this one.
        m_pFirstShot = m_pSecondShot = nullptr;
        m_bFirstThrown = m_bSecondThrown = false;
        break;
    case STATE_PIERCE:
        StartAnim(m_Phase == 0 ? "pierce_pre_r" : "pierce_pre_l", false);
        break;
    case STATE_DIVE:
        StartAnim("pierce_pre_ver", false);
        // Pinning x and y to the bee makes the dive and the rise vertical even if the player moves
        // on; m_AimPos.Z keeps the depth Hover chose.
        m_AimPos.X = m_HoverPos.X = m_Pos.X;
        m_AimPos.Y = m_HoverPos.Y = m_Pos.Y;
        break;
    case STATE_RISE:
        // Dive raises m_Phase only after this call, so 0 means the first dive, and the bee rises
        // just halfway: with fixPos[0] at z 10 and fixPos[3] at z 2, to 6. Later rises keep the
        // height Hover set.
        if (m_Phase == 0)
            m_HoverPos.Z = (fixPos[0].Z + fixPos[3].Z) / 2.0f;
        IdleFly();
        break;
    case STATE_HURT:
        StartAnim("hurt", true);
        break;
    case STATE_REGROUP:
        IdleFly();
        m_AimPos = PlayerPos().Y < m_Pos.Y ? fixPos[2] : fixPos[1];
        m_AimPos.Z = m_Pos.Z;
        break;
    case STATE_DYING:
        StartAnim("die", false);
        boss::BeginDeath();
        break;
    default:
        break;
    }
}

void CBossBee::Update(long dt)
{
    // A frame taken by the cut scene leaves m_StateTime alone, so the waits go on where they
    // stopped.
    if (boss::CutSceneFrame(*this, dt, true))
        return;
    switch (m_State)
    {
    case STATE_START:
        boss::BeginFight(*this, fixPos, k_fixPosCount);
        m_pFirstShot = m_pSecondShot = nullptr;
        // Hits take this to 3, 2, 1 and 0; the fifth makes it negative, which is the death.
        m_Lives = 4;
        m_StateTime = m_ShotCount = m_Phase = 0;
        SetState(STATE_HOME);
        break;
    case STATE_HOME:
        // FlyTo stands first so that the bee also moves during the 500 ms wait. The count is 0 for
        // a new cycle, 2 or 4 between volleys.
        if (boss::FlyTo(*this, fixPos[0], k_flySpeed) && m_StateTime >= 500)
            SetState(m_ShotCount == 0 ? STATE_NEW_CYCLE : STATE_THROW);
        break;
    case STATE_THROW:
        Throw();
        break;
    case STATE_TO_PIERCE:
        if (boss::FlyTo(*this, fixPos[m_Phase == 0 ? 1 : 2], k_flySpeed))
            SetState(STATE_PIERCE);
        break;
    case STATE_PIERCE:
        Pierce();
        break;
    case STATE_HOVER:
        Hover();
        break;
    case STATE_DIVE:
        Dive();
        break;
    case STATE_RISE:
        Rise();
        break;
    case STATE_HURT:
        SetMeshColor(boss::FlashColour(m_StateTime, boss::k_flashPeriod));
        if (m_StateTime >= k_hurtMs)
        {
            SetMeshColor(boss::White());
            SetState(STATE_REGROUP);
        }
        break;
    case STATE_REGROUP:
        if (boss::FlyTo(*this, m_AimPos, k_regroupSpeed))
        {
            m_Phase = 0;
            m_ShotCount = 0;
            SetState(STATE_HOVER);
        }
        break;
    case STATE_DYING:
        Dying();
        break;
    default:
        break;
    }
    if (m_State != STATE_HURT && m_State != STATE_DYING && m_State != STATE_DEAD)
        boss::ContactDamage(*this, m_Pos);
    m_StateTime += static_cast<int32_t>(dt);
    CEnemy::Update(dt);
}

bool CBossBee::VolleyBack() const
{
    for (CDynamicObject* shot : {m_pFirstShot, m_pSecondShot})
        if (shot && shot->m_State != CBossBeeBullet::STATE_FREE)
            return false;
    return m_bFirstThrown && m_bSecondThrown;
}

void CBossBee::Throw()
{
    if (std::strcmp(GetCurAnimName(), "fly_knife") == 0 && IsCurAnimFinished())
        StartAnim("idle_1", true);
    // The first shot leaves at 500 ms, the aim follows the player until 650, and the second shot
    // leaves at 900 toward the last aim taken, so it lags a moving player by 250 ms or more.
    // m_Phase lets each throw happen once.
    if (m_StateTime >= 500 && m_Phase == 0)
    {
        m_AimPos = PlayerPos();
        DoAttack(false);
        m_Phase = 1;
        ++m_ShotCount;
    }
    else if (m_StateTime >= 500 && m_StateTime <= 650)
    {
        m_AimPos = PlayerPos();
    }
    else if (m_StateTime >= 900 && m_Phase == 1)
    {
        DoAttack(true);
        m_Phase = 2;
        ++m_ShotCount;
    }
    else if (VolleyBack())
    {
        // Each volley adds 2, skipped throws included: after 2 and 4 the bee goes home for
        // another, after 6 it turns to the pierces.
        if (m_ShotCount <= 4)
            SetState(STATE_HOME);
        else
        {
            m_Phase = 0;
            SetState(STATE_TO_PIERCE);
        }
    }
}

// The thrown flag is set before the pool is asked, so a throw that finds no shot cannot stall
// VolleyBack. Without the bone the shot starts at the bee's own position.
bool CBossBee::DoAttack(bool second)
{
    (second ? m_bSecondThrown : m_bFirstThrown) = true;
    irr::scene::ISceneNode* bone = m_pNode ? m_pNode->getSceneNodeFromName(second ? "Bone12" : "Bone15") : nullptr;
    const vector3df launch = bone ? bone->getAbsolutePosition() : m_Pos;
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(second ? BULLET_BEE : BULLET_BEE_ALT) : -1;
    CDynamicObject* shot = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
    if (!shot)
        return false;
    (second ? m_pSecondShot : m_pFirstShot) = shot;
    shot->m_Pos = shot->m_LastPos = launch;
    shot->m_State = CBossBeeBullet::STATE_FLYING;
    shot->m_ActiveRange = boss::k_bossRange;
    shot->SetAppear(false);
    shot->SetVisible(true);
    vector3df d = m_AimPos - launch;
    if (!mobs::IsZero(d))
        d.normalize();
    // The launch velocity is split: x and y go to m_ExtSpeed, z to m_Speed.
    shot->m_ExtSpeed = vector3df(k_shotSpeed * d.X, k_shotSpeed * d.Y, 0.0f);
    shot->m_Speed = vector3df(0.0f, 0.0f, k_shotSpeed * d.Z);
    // Pitches the model along its flight in the y-z plane: straight toward minus y, atan2 gives pi
    // and the angle is 0; toward plus y it gives 0 and the angle is pi.
    if (CBossBeeBullet* bee = dynamic_cast<CBossBeeBullet*>(shot))
        bee->m_Angle = irr::core::PI - std::atan2(d.Z, d.Y);
    mobs::PlayOnce(k_sfxThrow);
    return true;
}

void CBossBee::Pierce()
{
    if (!m_bDashing)
    {
        if (!ClipDone())
            return;
        StartAnim(m_Phase == 0 ? "pierce_attack_r" : "pierce_attack_l", true);
        m_bDashing = true;
    }
    // The first pass runs from fixPos[1] to fixPos[4], the second from fixPos[2] to fixPos[3]. The
    // second puts m_Phase back to 0 because Hover reads it as the number of dives done.
    if (m_Phase == 0)
    {
        if (boss::FlyTo(*this, fixPos[4], k_dashSpeed))
        {
            m_Phase = 1;
            SetState(STATE_TO_PIERCE);
        }
    }
    else if (boss::FlyTo(*this, fixPos[3], k_dashSpeed))
    {
        m_ShotCount = 0;
        m_Phase = 0;
        SetState(STATE_HOVER);
    }
}

void CBossBee::Hover()
{
    const vector3df player = PlayerPos();
    m_AimPos = player;
    // The dive goes down to the player or to fixPos[3], whichever is lower, so a player high up
    // does not shorten it.
    m_AimPos.Z = std::min(player.Z, fixPos[3].Z);
    // Later dives start a tenth of the way lower: with fixPos[0] at z 10 and fixPos[3] at z 2,
    // from 9.2.
    const float h = m_Phase == 0 ? fixPos[0].Z : 0.9f * fixPos[0].Z + 0.1f * fixPos[3].Z;
    m_HoverPos = vector3df(player.X, player.Y, h);
    if (std::fabs(m_Pos.Z - h) < k_hoverTolerance)
    {
        if (m_StateTime < 1000)
            boss::FlyTo(*this, m_HoverPos, k_flySpeed);
        else
            SetState(STATE_DIVE);
        return;
    }
    boss::FlyTo(*this, m_HoverPos, k_flySpeed);
    // Arriving restarts the clock, so the second spent following the player counts from here. A
    // bee that has not arrived by 1500 ms dives from where it is.
    if (std::fabs(m_Pos.Z - h) < k_hoverTolerance)
        m_StateTime = 0;
    else if (m_StateTime >= 1500)
        SetState(STATE_DIVE);
}

void CBossBee::Dive()
{
    if (!m_bDashing)
    {
        if (!ClipDone())
            return;
        StartAnim("pierce_attack_ver", true);
        mobs::PlayOnce(k_sfxStinger);
        m_bDashing = true;
    }
    if (boss::FlyTo(*this, m_AimPos, k_dashSpeed))
    {
        SetState(STATE_RISE);
        ++m_Phase;
    }
}

void CBossBee::Rise()
{
    if (!boss::FlyTo(*this, m_HoverPos, k_flySpeed))
        return;
    if (m_Phase > 2)
    {
        m_Phase = 0;
        m_ShotCount = 0;
        SetState(STATE_HOME);
    }
    else
        SetState(STATE_HOVER);
}

void CBossBee::Dying()
{
    const float floor = fixPos[3].Z;
    // The clamp keeps a long frame from carrying the bee below the floor; a bee already lower
    // stays there.
    if (m_Pos.Z > floor)
        m_Pos.Z = std::max(floor, m_Pos.Z - k_sinkSpeed * m_Step);
    if (m_Pos.Z > floor)
        return;
    if (ClipDone())
        SetVisible(boss::DeathBlinkVisible(m_StateTime));
    // The time runs from the start of the death, not from the landing. STATE_DEAD has no step in
    // Update, so EndFight is called once per death.
    if (m_StateTime > boss::k_deathHideMs)
    {
        SetAppear(false);
        boss::EndFight();
        SetState(STATE_DEAD);
    }
}

void CBossBee::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_ATTACKED)
        return;
    // The hurt and the whole death, the final state included, ignore hits:
    // a hit once dead would start the death (and the result) again.
    if (m_State == STATE_HURT || m_State == STATE_DYING || m_State == STATE_DEAD)
        return;
    --m_Lives;
    if (m_Lives < 0)
    {
        boss::ShowEffect(boss::k_deathEffect, vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 1.0f));
        SetState(STATE_DYING);
        return;
    }
    boss::ShowEffect(boss::k_hitEffect, msg->m_Extra.m_Vec);
    SetState(STATE_HURT);
    mobs::PlayOnce(k_sfxHurt);
    DropDiamond();
}

void CBossBee::DropDiamond()
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_THROWN_BIG_DIAMOND) : -1;
    CDynamicObject* diamond = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
    if (!diamond)
        return;
    diamond->m_Pos = vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 1.0f);
    diamond->SetVisible(true);
    diamond->m_SpawnPos = m_Pos;
    diamond->m_MoveVel = vector3df(0.0f, 0.0f, 8.0f);
    diamond->m_State = 0;
    diamond->m_SpawnParam = 2;
    diamond->m_ActiveRange = boss::k_bossRange;
}

bool CBossBee::IsPlayerRightSide() const
{
    return PlayerPos().Y - m_Pos.Y < 0.0f;
}

void CBossBee::SetRight(bool right)
{
    m_FaceDir = right ? vector3df(-1.0f, -1.0f, 0.0f) : vector3df(1.0f, 1.0f, 0.0f);
}

void CBossBee::CheckPosSetRight(vector3df p)
{
    if (p.Y > m_Pos.Y)
        SetRight(true);
    else if (p.Y < m_Pos.Y)
        SetRight(false);
}
