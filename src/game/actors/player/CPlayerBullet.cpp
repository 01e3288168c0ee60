/*
 * Runs one player shot as a small state machine: Update hands each step to Fly, Stick or Return by
 * m_State. Fly moves the shot, strikes the actors its path covers and ends the flight;
 * OnCollisionLevel turns a flying shot into a stuck one, or finishes a fire ball. A finished shot
 * goes back to its pool in a later Update. m_FlyTime changes meaning on the way, so code that sets
 * STATE_STUCK must also store the game clock in it.
 */
#include "CPlayerBullet.h"
#include "CBoyServices.h"

#include <algorithm>
#include <cmath>

#include "ActorPhysics.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{
const float k_speed = 12.0f;
const float k_range = 10.0f;
const int k_sfxFireBallHit = 139;
const int k_sfxShotHit = 135;

//! Actors that stop a shot without being hit: the invisible blockers and
//! the huge rock.
bool Blocks(const CDynamicObject* a)
{
    // Fly asks this about invisible actors only; a visible actor of the same kinds is attacked
    // instead of stopping the shot.
    return a->m_Kind == WP_STATIC_OBJECT || a->m_Kind == WP_CANNON || a->m_Kind == WP_PIRATE_CANNON ||
           boy::isHugeRock(a);
}

irr::u32 GameClock()
{
    return static_cast<irr::u32>(getGame()->m_nGameClock);
}
} // namespace

CPlayerBullet::CPlayerBullet(int typeId) : CBullet(typeId), m_FlyTime(0), m_TrailSlot(0), m_ShotScale(1.0f)
{
    m_State = STATE_FREE;
    m_PhysicsMode = 4;
    m_ActiveRange = 0;
    m_bOneWay = true;
    m_Scale = vector3df(3.5f, 1.0f, 1.0f);
    m_bVisible = false;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxFireBallHit);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxShotHit);
}

// f must have length 1 and lie level, since the x part is rebuilt from y alone: for y = 0.6 it is
// 0.8, and the scale is 1 / 1.4 = 0.714.
float CPlayerBullet::ShotScale(const vector3df& f)
{
    // A rounding error may put |f.y| a hair above 1.
    return 1.0f / (std::fabs(f.Y) + std::sqrt(std::max(0.0f, 1.0f - f.Y * f.Y)));
}

bool CPlayerBullet::IsFireBall() const
{
    return m_Kind == BULLET_PLAYER_FIRE_BALL;
}

SFX_PARTICLE* CPlayerBullet::Trail() const
{
    return boy::particle((IsFireBall() ? PARTICLE_FIRE_BALL : PARTICLE_ARROW) + m_TrailSlot);
}

void CPlayerBullet::StopTrail()
{
    boy::silence(Trail());
}

void CPlayerBullet::Update(long dt)
{
    m_InboxRead = m_InboxWrite;
    switch (m_State)
    {
    case STATE_FLYING:
        Fly(dt);
        break;
    case STATE_STUCK:
        Stick(dt);
        break;
    default:
        Return();
        break;
    }
}

void CPlayerBullet::Fly(long dt)
{
    const bool fireBall = IsFireBall();
    m_FlyTime += static_cast<irr::s32>(dt);
    // With steps of 33 ms the shot can hit from the second step (66), has its full size from the
    // fourth (132) and shows from the seventh (231).
    if (m_FlyTime < 100)
        m_Scale = vector3df(0.1f, 0.1f, 1.0f);
    else
    {
        m_Scale = fireBall ? vector3df(3.5f, 1.0f, 1.0f) : vector3df(m_ShotScale, m_ShotScale, 1.0f);
        if (m_FlyTime >= 200)
            SetVisible(true);
    }
    UpdateBBox();
    m_BoxSize.Z = 0.1f;

    // The box before the move, padded, is joined with the box after it, so a fast shot cannot jump
    // over a thin actor: at 12 units per second a 50 ms step covers 0.6 units.
    aabbox3df swept = m_Box;
    if (fireBall)
    {
        swept.MinEdge.Z -= 0.5f;
        swept.MaxEdge.Z += 0.7857143f;
        swept.MinEdge.X -= 0.3f;
        swept.MaxEdge.X += 0.3f;
    }
    else
    {
        swept.MinEdge.Z -= 0.36666667f;
        swept.MaxEdge.Z += 0.39285716f;
    }
    UpdatePhysics();
    swept.addInternalBox(GetBox());

    CLevel* level = g_pLevel;
    if (m_FlyTime >= 50 && level)
    {
        ExtraMsg extra = {};
        extra.m_Vec = m_Pos;
        extra.m_Int = fireBall ? ATTACK_FIRE_BALL : ATTACK_SHOT;
        int hits = 0;
        for (irr::u32 i = 0; i < level->m_ActiveList.size(); ++i)
        {
            CDynamicObject* a = level->m_ActiveList[i];
            if (!a || a == this || !a->GetBox().intersectsWithBox(swept))
                continue;
            if (a->m_bVisible)
            {
                // The loop goes on after a hit, so one step can strike several actors, and no list
                // of struck actors is kept.
                SendMsg(MSG_ATTACKED, a->m_ActorUid, &extra);
                ++hits;
            }
            else if (Blocks(a))
            {
                m_State = STATE_FINISHED;
                if (fireBall)
                    StopTrail();
                break;
            }
        }
        if (hits > 0)
        {
            if (fireBall)
                boy::play(k_sfxFireBallHit);
            else if (!CSfxPlayer::m_instance.IsSfxPlaying(k_sfxShotHit))
                boy::play(k_sfxShotHit);
        }
    }
    // A shot that has stuck must keep its state here, or one that met a wall just past 10 units
    // would vanish.
    if (m_State == STATE_FLYING && (m_Pos - m_SpawnPos).getLength() >= k_range)
    {
        m_State = STATE_FINISHED;
        StopTrail();
    }
    UpdateDisplayMatrix();
    if (SFX_PARTICLE* trail = Trail())
        trail->setPosition(m_Pos + m_FaceDir * 0.2f, 0.0f);
    UpdateAnim();
}

void CPlayerBullet::Stick(long)
{
    UpdateBBox();
    // The clock may wrap: the age is the unsigned difference.
    const irr::u32 age = GameClock() - static_cast<irr::u32>(m_FlyTime);
    // Past 5000 ms the shot shows while age % 400 is 200 to 399: at 5100 (300) it is seen, at 5300
    // (100) it is hidden.
    SetVisible(age <= 5000 || age % 400 > 199);
    if (age > 7000)
        m_State = STATE_FINISHED;
    UpdateAnim();
}

void CPlayerBullet::Return()
{
    // Tested before the state is overwritten: a shot that was just finished keeps its range in
    // this call.
    if (m_State == STATE_FREE)
        m_ActiveRange = 0;
    ReturnToPool();
    m_State = STATE_FREE;
    m_bActive = false;
    UpdateAnim();
}

int CPlayerBullet::OnCollisionLevel(int)
{
    if (IsFireBall())
    {
        m_State = STATE_FINISHED;
        StopTrail();
        return 0;
    }
    if (m_State != STATE_FLYING)
        return 0;
    // Into the wall by 0.1: the rest of the move follows from here.
    m_State = STATE_STUCK;
    m_FlyTime = static_cast<irr::s32>(GameClock());
    // Fly still has the scale at 0.1 in the first 100 ms, and a shot may stick that early.
    m_Scale = vector3df(m_ShotScale, m_ShotScale, 1.0f);
    m_bActive = true;
    m_Pos = _out_new_pos - m_FaceDir * (m_MoveLen - 0.1f);
    StopTrail();
    return 0;
}

int CPlayerBullet::OnCollisionDynamic(int)
{
    return 0;
}

void CPlayerBullet::PreUpdateSpeed()
{
    m_ExtSpeed = m_FaceDir * k_speed;
}

void CPlayerBullet::PostUpdateSpeed()
{
}

void CPlayerBullet::SetCheckFlag()
{
    m_bCheckLevel = false;
    m_bCheckGround = true;
    m_bCheckDynamic = false;
    m_bCheckValidPos = false;
}

int CPlayerBullet::GetCollisionableList(CDynamicObject**, float, vector3df, int)
{
    return 0;
}
