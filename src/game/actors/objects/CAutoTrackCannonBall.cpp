/*
 * Flies a pooled ball in two phases, first straight at the velocity its launcher gave it, then
 * steering toward the player, until a contact or a message makes it explode. State changes go
 * through SetState, which starts the burst and sound on entering STATE_EXPLODED; the following
 * Update returns the ball to the pool. Messages, orientation, animation and box are handled after
 * the movement in each state.
 */
#include "CAutoTrackCannonBall.h"

#include <cmath>

#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CSpriteSceneNode.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace
{
const int k_sfxBomb = 169;
const int k_typeUfoBoss = 95;

//! The actors a homing ball explodes on: the UFO boss, the huge rocks and
//! the stone.
bool StopsBall(int typeId)
{
    return typeId == k_typeUfoBoss || typeId == 77 || typeId == 78 || typeId == 23;
}
} // namespace

CAutoTrackCannonBall::CAutoTrackCannonBall(int typeId) : CBullet(typeId), m_FlightTime(0), m_pBombSfx(nullptr)
{
    SetState(STATE_START);
    objects::Preload(k_sfxBomb);
}

void CAutoTrackCannonBall::SetState(int state)
{
    // The old state must be read before it is overwritten, or a second contact in the same frame
    // could not be told from the first.
    const bool explodes = state == STATE_EXPLODED && m_State != STATE_EXPLODED;
    m_State = state;
    if (explodes)
        Explode();
}

void CAutoTrackCannonBall::Explode()
{
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    // The burst is optional; the sound plays even when no effect is available.
    m_pBombSfx = fx ? fx->getAutoTrackCannonBallBombSFX(true) : nullptr;
    if (m_pBombSfx && m_pBombSfx->node)
    {
        m_pBombSfx->node->setPosition(m_Pos);
        m_pBombSfx->keepVisible = false;
        m_pBombSfx->node->StartAnim(0, false);
    }
    objects::Play(k_sfxBomb);
}

void CAutoTrackCannonBall::Update(long dt)
{
    switch (m_State)
    {
    case STATE_START:
        SetState(STATE_STRAIGHT);
        m_bActive = false;
        m_FlightTime = 0;
        StartAnim("idle", true);
        break;
    case STATE_STRAIGHT:
        // This phase does not call UpdatePos, so ground, actors and player are not tested yet;
        // only a message can end the ball here.
        m_Pos += m_MoveVel * (static_cast<float>(dt) / 1000.0f);
        m_FlightTime += static_cast<int32_t>(dt);
        if (m_FlightTime > k_straightMs)
            SetState(STATE_HOMING);
        break;
    case STATE_HOMING:
        UpdatePos(dt);
        // Still tested when UpdatePos has just exploded the ball, so the player can be hurt in
        // that frame too; SetState prevents a second burst.
        if (FastCollideWithPlayerBox())
        {
            objects::HurtPlayer(*this);
            SetState(STATE_EXPLODED);
        }
        break;
    case STATE_EXPLODED:
        ReturnToPool();
        break;
    default:
        break;
    }
    ProcessMessage();
    Orient();
    UpdateAnim();
    UpdateBBox();
}

void CAutoTrackCannonBall::UpdatePos(long dt)
{
    m_LastPos = m_Pos;
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    // The course is taken afresh on each step and m_MoveVel is no longer used. Without a player
    // the ball keeps its facing.
    vector3df d = player ? player->m_Pos - m_Pos : m_FaceDir;
    if (!mobs::IsZero(d))
        d.normalize();
    m_FaceDir = d;
    // A 20 ms frame moves the ball 0.018 units.
    m_Pos += d * (k_homingSpeed * static_cast<float>(dt) / 1000.0f);

    vector3df hit;
    irr::core::triangle3df tri;
    if (mobs::Probe(m_LastPos, m_Pos, hit, tri) != 0)
        SetState(STATE_EXPLODED);

    if (!g_pLevel)
        return;
    const irr::core::aabbox3df box = GetBox();
    const irr::core::array<CDynamicObject*>& list = g_pLevel->m_ActiveList;
    // The loop goes on after the first contact, so a boss later in the list is still hurt when a
    // rock stopped the ball.
    for (irr::u32 i = 0; i < list.size(); ++i)
    {
        CDynamicObject* a = list[i];
        if (a == this || !StopsBall(a->m_TypeId) || !box.intersectsWithBox(a->GetBox()))
            continue;
        SetState(STATE_EXPLODED);
        if (a->m_TypeId == k_typeUfoBoss)
        {
            ExtraMsg extra = {};
            extra.m_Vec = m_Pos;
            SendMsg(MSG_HURT_PLAYER, a->m_ActorUid, &extra);
            // Must follow SetState, which starts this sound; on the boss the ball's own bang is
            // cut off.
            CSfxPlayer::m_instance.Stop(k_sfxBomb);
        }
    }
}

void CAutoTrackCannonBall::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_ATTACKED)
        SetState(STATE_EXPLODED);
}

void CAutoTrackCannonBall::Orient()
{
    vector3df back = -m_FaceDir;
    // The facing is zero when the ball sits exactly on the player, and no rotation can be derived
    // from that.
    if (mobs::IsZero(back))
        m_Rotation.makeIdentity();
    else
        m_Rotation.rotationFromTo(vector3df(0.0f, 0.0f, 1.0f), back);
    if (!m_pNode)
        return;
    m_pNode->setPosition(m_Pos);
    CSpriteSceneNode* sprite = dynamic_cast<CSpriteSceneNode*>(m_pNode);
    Scene3d* scene = g_pLevel ? g_pLevel->m_pScene : nullptr;
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (!sprite || !scene || !player)
        return;
    vector3df self = m_Pos;
    vector3df target = player->m_Pos;
    const irr::core::position2d<irr::s32> a = scene->GetScreenPos(self, false);
    const irr::core::position2d<irr::s32> b = scene->GetScreenPos(target, false);
    // The x difference comes first, so the angle is 0 when the player is straight along the
    // screen's positive y, and about 1.57 when he is straight along positive x.
    sprite->setAngle(std::atan2(static_cast<float>(b.X - a.X), static_cast<float>(b.Y - a.Y)));
}
