/*
 * Steps one ink shot through launch, rise, wait, fall and splash, then frees it. Update keeps the
 * phase time, UpdatePos moves the shot, and Fall tests the stretch between m_LastPos and m_Pos for
 * ground before it tests the player. Both kinds of hit end in STATE_SPLASH, and Splash adds the
 * hurt and the ink on the screen.
 */
#include "COctopusInk.h"

#include "CBoyServices.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace
{
const float k_riseSpeed = 5.0f;
const float k_fallSpeed = 4.0f;
const int k_riseMs = 1300;
const int k_waitMs = 500;
const int k_sfxInkSpread = 177;
} // namespace

COctopusInk::COctopusInk(int typeId) : CBullet(typeId), m_StateTime(0)
{
    m_bCastShadow = false;
}

void COctopusInk::UpdateUpPos(long dt)
{
    m_Pos.Z += k_riseSpeed * static_cast<float>(dt) / 1000.0f;
}

void COctopusInk::UpdatePos(long dt)
{
    // Fall probes from here to the new position, so ground crossed within a single update is still
    // found.
    m_LastPos = m_Pos;
    if (m_State == STATE_RISE)
        UpdateUpPos(dt);
    else if (m_State == STATE_FALL)
        m_Pos.Z -= k_fallSpeed * static_cast<float>(dt) / 1000.0f;
}

void COctopusInk::OnMessage(MsgObject*) {}

void COctopusInk::Update(long dt)
{
    const int32_t ms = static_cast<int32_t>(dt);
    switch (m_State)
    {
    case STATE_LAUNCH:
        m_bActive = false;
        m_bCastShadow = false;
        m_State = STATE_RISE;
        m_StateTime = 0;
        break;
    case STATE_RISE:
        UpdatePos(dt);
        m_StateTime += ms;
        if (m_StateTime > k_riseMs)
        {
            m_StateTime = 0;
            m_State = STATE_WAIT;
            // m_MoveVel serves as one whole offset, not as a speed: the shot jumps by it in a
            // single update, after climbing about 6.5 units (5 units/s for 1300 ms).
            m_Pos += m_MoveVel;
        }
        break;
    case STATE_WAIT:
        m_StateTime += ms;
        if (m_StateTime > k_waitMs)
        {
            m_bCastShadow = true;
            m_State = STATE_FALL;
        }
        break;
    case STATE_FALL:
        UpdatePos(dt);
        Fall();
        break;
    case STATE_SPLASH:
        // A shot without a timeline has no clip to wait for and leaves the splash at once.
        if (!m_pTimeline || IsCurAnimFinished())
            m_State = STATE_DONE;
        break;
    case STATE_DONE:
        if (g_pLevel)
            g_pLevel->SetBulletFree(static_cast<int>(m_ActorUid));
        SetAppear(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
    // Set after the base update so that this placement is the one that stands. The state is read
    // after the switch: the update that enters the rise is included, the one that ends it is not.
    if (m_State == STATE_RISE && m_pNode)
    {
        // Upright, drawn a box's height above its point.
        m_pNode->setRotation(irr::core::quaternion());
        m_pNode->setPosition(m_Pos + vector3df(0.0f, 0.0f, m_Box.MaxEdge.Z - m_Box.MinEdge.Z));
    }
}

void COctopusInk::Fall()
{
    vector3df hit;
    irr::core::triangle3df tri;
    if (mobs::Probe(m_LastPos, m_Pos, hit, tri) & (COL_GROUND | COL_STEEP))
    {
        StartAnim("bounce", false);
        m_State = STATE_SPLASH;
        // Lifted slightly so that the shot does not lie exactly in the surface it hit.
        m_Pos = hit + vector3df(0.0f, 0.0f, 0.01f);
        if (SFX_PARTICLE* splash = boy::particle(PARTICLE_SPLASH))
        {
            splash->timer = SFX_TIMER_START;
            splash->setPosition(m_Pos, 0.0f);
        }
    }
    // Tested even when the ground was just hit, so a player at the landing point is still hurt.
    // Fall is not called again after a splash, so one shot hurts him once at most.
    if (FastCollideWithPlayerBox())
        Splash();
}

void COctopusInk::Splash()
{
    m_State = STATE_SPLASH;
    m_bCastShadow = false;
    StartAnim("bounce", false);
    mobs::HurtPlayer(*this);
    CDynamicObject* player = mobs::Player();
    CMainGame* game = getGame();
    Scene3d* scene = game ? game->m_pScene : nullptr;
    // Without a scene or HUD only the screen ink is left out; the hurt has already been dealt. The
    // ink is placed where the player appears on the screen at this moment.
    if (player && scene && game->m_pHUD)
    {
        vector3df at = player->m_Pos;
        const irr::core::position2d<irr::s32> p = scene->GetScreenPos(at, false);
        game->m_pHUD->m_inkX = p.X;
        game->m_pHUD->m_inkY = p.Y;
    }
    mobs::PlayOnce(k_sfxInkSpread);
}
