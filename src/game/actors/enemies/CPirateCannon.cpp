/*
 * Drives a cannon that fires when it is put in state 2 from outside. State 0 sets it up and passes
 * to the idle state 1; in state 2 Update times the shot sound, and when the running clip ends it
 * returns to idle, calls FireBullet and places the smoke. FireBullet takes a ball from the level's
 * pool and fills in its position, direction and speed before stepping it once.
 */
#include "CPirateCannon.h"

#include "ActorFlags.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "ObjectFx.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sfxShot = 56;
const int32_t k_shotSoundMs = 500;
const float k_ballSpeed = 1.3f;
} // namespace

CPirateCannon::CPirateCannon(int typeId) : CDynamicObject(typeId), m_ShotTime(0), m_PirateUid(-1)
{
    m_ActiveRange = 4;
}

void CPirateCannon::Update(long dt)
{
    if (m_State == 0)
    {
        m_bVisible = false;
        m_PirateUid = static_cast<int32_t>(m_ActorUid) - 1;
        if (m_pNode)
            m_pNode->setVisible(true);
        m_bActive = true;
        m_State = 1;
        StartAnim("idle", true);
        m_ShotTime = 0;
        // The box shrinks so that it fits the cannon turned off the axis.
        const float s = 0.8f * objects::TurnedBoxScale(m_FaceDir);
        m_Scale = vector3df(s, s, 0.9f);
    }
    else if (m_State == 2)
    {
        m_ShotTime += dt;
        if (m_ShotTime >= k_shotSoundMs)
        {
            // Keeps the shot from sounding again in this clip, as 10500 ms more would have to pass
            // to reach 500. The one chance is spent even when the player is too far off for the
            // sound.
            m_ShotTime = -10000;
            CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
            if (player && InPlayerArea(player->m_Pos - m_Pos, 64.0f, 6.0f) && !_is_gameover)
                objects::Play(k_sfxShot);
        }
        if (IsCurAnimFinished())
        {
            StartAnim("idle", true);
            m_State = 1;
            FireBullet();
            // The smoke comes whether a ball left or not.
            SpecialFXManager* fx = getGame()->m_pSpecialFX;
            if (SFX_PARTICLE* smoke = fx ? fx->getParticle(PARTICLE_CANNON_SMOKE) : nullptr)
            {
                smoke->timer = SFX_TIMER_START;
                vector3df f = m_FaceDir;
                if (f.getLengthSQ() != 0.0f)
                    f.normalize();
                smoke->setPosition(m_Pos + f * 1.2f + vector3df(0.0f, 0.0f, 0.8f), 0.5f);
            }
            m_ShotTime = 0;
        }
    }
    CDynamicObject::Update(dt);
}

int CPirateCannon::FireBullet()
{
    CLevel* level = g_pLevel;
    const int uid = level ? level->GetFreeBullet(BULLET_CANNON_BALL) : -1;
    CDynamicObject* ball = uid != -1 ? level->FindObj(uid) : nullptr;
    if (!ball)
        return -1;
    ball->m_Pos = m_Pos + m_FaceDir * 1.6f + vector3df(0.0f, 0.0f, 0.3f);
    ball->SetAppear(true);
    ball->m_FaceDir = m_FaceDir;
    ball->m_State = 0;
    ball->m_ActiveRange = 4;
    ball->m_MoveVel = m_FaceDir * k_ballSpeed;
    // The sprite turns the way the ball rolls on screen.
    const vector3df view = level->m_Camera.m_vDir;
    // The sign of the flat cross product picks the side: facing (1, 0) with a view of (0, 1) gives
    // 1 and animation 1, facing (-1, 0) gives -1 and animation 0.
    ball->StartAnim(m_FaceDir.X * view.Y - view.X * m_FaceDir.Y > 0.0f ? 1 : 0, false);
    // A step of zero length lets the ball act on its state 0 in this frame without any time
    // passing.
    ball->Update(0);
    return uid;
}
