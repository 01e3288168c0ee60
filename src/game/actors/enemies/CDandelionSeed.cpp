/*
 * Carries a seed up, opens it and lets it drift down until it touches the player, is struck or
 * gets too far from him. A spawn parameter of 1 selects the boss's variant, which rises and opens
 * by other rules. UpdateSeedPos may itself set SEED_GONE, so Update checks the state again after
 * calling it, and a seed so marked goes back to the pool on the next update.
 */
#include "CDandelionSeed.h"

#include "CLevel.h"
#include "MobSupport.h"

using irr::core::vector3df;

namespace
{

//! Distance from the player at which a seed is removed.
const float k_seedReach = 13.0f;
// Slows the rise of an ordinary seed; the drift down has its own, much weaker pull.
const vector3df k_seedAccel(0.0f, 0.0f, -20.0f);

enum
{
    SEED_START = 0,
    SEED_RISING = 1,
    SEED_OPENING = 2,
    SEED_FALLING = 3,
    SEED_GONE = 4
};

} // namespace

CDandelionSeed::CDandelionSeed(int typeId) : CBullet(typeId), m_bSeedHit(false), m_SeedTime(0)
{
    m_Accel = k_seedAccel;
}

void CDandelionSeed::ReInit()
{
    CBullet::ReInit();
    // Set again after the base reset so that a reused seed starts with its own acceleration.
    m_Accel = k_seedAccel;
}

void CDandelionSeed::Update(long dt)
{
    // Contact is tested before the state is handled, so a seed that touches the player neither
    // moves nor opens in that update.
    if (CollideWithPlayerBox())
    {
        mobs::HurtPlayer(*this);
        m_State = SEED_GONE;
        ReturnToPool();
    }
    else
    {
        switch (m_State)
        {
        case SEED_START:
            m_State = SEED_RISING;
            m_SeedTime = 0;
            break;
        case SEED_RISING:
        {
            UpdateSeedPos(dt);
            m_SeedTime += dt;
            const bool boss = m_SpawnParam == 1;
            bool open = false;
            // The boss's seed opens by time, after about half a unit at 5 units/s. An ordinary one
            // opens when its upward speed is used up, and then sinks at 0.8: launched at 10
            // units/s, it takes about 500 ms.
            if (boss)
                open = m_SeedTime > 100;
            else if (m_MoveVel.Z <= 0.0f)
                open = true, m_MoveVel.Z = -0.8f;
            // The removal above wins.
            if (open && m_State == SEED_RISING)
            {
                m_State = SEED_OPENING;
                StartAnim("open", false);
            }
            break;
        }
        case SEED_OPENING:
            UpdateSeedPos(dt);
            // Without the state test, a clip that finishes in the update of the removal would turn
            // SEED_GONE back into falling.
            if (m_State == SEED_OPENING && IsCurAnimFinished())
            {
                m_State = SEED_FALLING;
                StartAnim("fall", true);
            }
            break;
        case SEED_FALLING:
            UpdateSeedPos(dt);
            break;
        case SEED_GONE:
            ReturnToPool();
            break;
        default:
            break;
        }
    }
    CBullet::Update(dt);
}

void CDandelionSeed::UpdateSeedPos(long dt)
{
    const float s = static_cast<float>(dt) / 1000.0f;
    const bool boss = m_SpawnParam == 1;
    if (boss)
    {
        // The boss's seed climbs straight up and takes on m_MoveVel only once it starts to open.
        if (m_State == SEED_RISING)
            m_Pos.Z += 5.0f * s;
        else
            m_Pos += m_MoveVel * s;
    }
    else if (m_State == SEED_RISING)
    {
        m_MoveVel += m_Accel * s;
        m_Pos += m_Accel * (0.5f * s * s) + m_MoveVel * s;
    }
    else
    {
        m_LastPos = m_Pos;
        // The sinking quickens gently, from 0.8 to 1.0 units/s after two seconds, while the
        // sideways speed stays the same.
        m_MoveVel.Z += -0.1f * s;
        m_Pos += m_MoveVel * s;
    }
    // An ordinary seed is not removed for distance while it rises.
    if (boss || m_State != SEED_RISING)
    {
        CDynamicObject* player = mobs::Player();
        if (player && player->m_Pos.getDistanceFrom(m_Pos) > k_seedReach)
            m_State = SEED_GONE;
    }
}

void CDandelionSeed::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_ATTACKED)
        return;
    m_AttackSfxKind = msg->GetAttackKind();
    CallAttackSFX(vector3df(10000.0f, 10000.0f, 10000.0f));
    m_bSeedHit = true;
    // Only marked here; the next Update returns the seed to the pool.
    m_State = SEED_GONE;
}
