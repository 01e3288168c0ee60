/*
 * Rolls a pooled ball until something ends its flight, then clears it away. UpdatePos moves the
 * ball and looks for obstacles, but Impact only marks the end. Update tests the player and the
 * distance, keeps the smoke tail in place, and finally handles the hidden state, where the tail is
 * released, the puff shown and the ball returned to the pool.
 */
#include "CCannonBall.h"

#include <cmath>

#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "IParticleSystemSceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"
#include "triangle3d.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

namespace
{

const int k_sfxShell = 7;
const float k_reach = 30.0f;
const irr::u32 k_tailRate = 12;

// Equal minimum and maximum give a steady rate, and 0 stops new smoke. A null slot or a slot
// without a node or emitter is passed over.
void SetRate(SFX_PARTICLE* slot, irr::u32 rate)
{
    if (slot && slot->node)
        if (irr::scene::IParticleEmitter* emitter = slot->node->getEmitter())
        {
            emitter->setMinParticlesPerSecond(rate);
            emitter->setMaxParticlesPerSecond(rate);
        }
}

//! Stones and the huge rocks stop a ball.
bool StopsBall(const CDynamicObject& a)
{
    return a.m_TypeId == 23 || a.m_TypeId == 77 || a.m_TypeId == 78;
}

} // namespace

CCannonBall::CCannonBall(int typeId) : CBullet(typeId), m_pTailSfx(nullptr), m_bImpact(false)
{
    m_ActiveRange = 4;
    // The player standing on it rides along.
    m_bCarrier = true;
    objects::Preload(k_sfxShell);
}

void CCannonBall::Update(long dt)
{
    if (m_State == 0)
    {
        // Something to stand on from above only, ridden like a platform.
        m_bActive = true;
        m_bOneWay = true;
        m_State = 1;
        m_Kind = WP_PLATFORM;
        // The facing is read for the scale only in state 0, so it has to be set before the first
        // update; a later turn would keep the old scale.
        const float s = 0.95f * objects::TurnedBoxScale(m_FaceDir);
        m_Scale = vector3df(s, s, 1.0f);
    }
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (m_State == 1)
    {
        UpdateBBox();
        aabbox3df swept = m_Box;
        UpdatePos(dt);
        UpdateBBox();
        // The box now covers the places before and after the move, so a long step cannot carry the
        // ball past the player without touching him.
        swept.addInternalBox(m_Box);
        // A player riding on top is not swept into.
        swept.MaxEdge.Z -= 0.05f;
        if (player && swept.intersectsWithBox(player->GetBox()))
            mobs::HurtPlayer(*this);
        // Each horizontal axis is tested alone and height is ignored: 31 units along x is enough.
        // m_bImpact is left as it is, so this end shows no puff by itself.
        if (player && (std::fabs(m_Pos.X - player->m_Pos.X) > k_reach || std::fabs(m_Pos.Y - player->m_Pos.Y) > k_reach))
            m_State = ACTOR_STATE_HIDDEN;
        // Asked for again on later updates as long as no slot was given.
        if (!m_pTailSfx)
        {
            SpecialFXManager* fx = getGame()->m_pSpecialFX;
            m_pTailSfx = fx ? fx->getCannonBallTailSFX(true) : nullptr;
            SetRate(m_pTailSfx, k_tailRate);
        }
        if (m_pTailSfx)
            m_pTailSfx->setPosition(m_Pos + vector3df(0.0f, 0.0f, 0.35f), 0.0f);
        // Balls share this sound: one that comes near while it is playing does not start it again.
        if (player && InPlayerArea(m_Pos - player->m_Pos, 3.0f, 1.5f) &&
            !CSfxPlayer::m_instance.IsSfxPlaying(k_sfxShell))
            objects::Play(k_sfxShell);
    }
    // Tested separately rather than as an else, so a ball that ended its flight above is cleared
    // away in the same update.
    if (m_State == ACTOR_STATE_HIDDEN)
    {
        ReleaseTail();
        if (m_bImpact)
        {
            SpecialFXManager* fx = getGame()->m_pSpecialFX;
            const vector3df at = m_Pos + vector3df(0.0f, 0.0f, 0.3f);
            if (SFX_PARTICLE* smoke = fx ? fx->getParticle(PARTICLE_CANNON_BALL_SMOKE) : nullptr)
            {
                smoke->timer = SFX_TIMER_START;
                smoke->setPosition(at, 0.5f);
            }
            if (SFX_PARTICLE* piece = fx ? fx->getParticle(PARTICLE_CANNON_BALL_PIECE) : nullptr)
                piece->setPosition(at, 0.5f);
            // Cleared so that the same ball, reused from the pool, does not puff after a quiet
            // end.
            m_bImpact = false;
        }
        ReturnToPool();
    }
    CBullet::Update(dt);
}

void CCannonBall::UpdatePos(long dt)
{
    m_LastPos = m_Pos;
    CBullet::UpdatePos(dt);
    vector3df hit;
    irr::core::triangle3df tri;
    // The probe covers the whole step, so a wall between the two positions is not jumped over.
    if (mobs::Probe(m_LastPos, m_Pos, hit, tri) & (COL_WALL | COL_STEEP))
    {
        Impact();
        return;
    }
    if (mobs::FirstOverlapping(*this, GetBox(), &StopsBall))
        Impact();
}

void CCannonBall::Impact()
{
    m_State = ACTOR_STATE_HIDDEN;
    m_bImpact = true;
}

void CCannonBall::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_TOUCH)
        return;
    // Contact with the bottom face means that the player is standing on the ball: he is carried,
    // and only while it rolls. Other faces hurt him.
    if (msg->m_Extra.m_Int != CUBE_FACE_BOTTOM)
        mobs::HurtPlayer(*this);
    else if (m_State == 1)
        riding::SendCarry(*this);
}

void CCannonBall::ReleaseTail()
{
    // The rate must drop before the pointer is forgotten, or the slot would go on smoking with
    // nothing here left to stop it.
    SetRate(m_pTailSfx, 0);
    m_pTailSfx = nullptr;
}

void CCannonBall::ReInit()
{
    CBullet::ReInit();
    ReleaseTail();
}

void CCannonBall::ReUpdate()
{
    CDynamicObject::ReUpdate();
    // With the pointer null, the next flight asks for a slot of its own.
    ReleaseTail();
}
