/*
 * Runs a box that throws pick-ups when it is hit, in two forms chosen by the type id. The wooden
 * form walks in bursts, hurts the player and takes three hits; the other stands still and opens at
 * the first. Hits arrive as messages that raise m_bEnemyFlag, which Update takes up while waiting
 * or at the end of a walk. The item is thrown at once, and BOX_HIT lowers m_HitsLeft on the next
 * update.
 */
#include "CValuableBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CBoy.h"
#include "CMainGame.h"
#include "CMob.h"
#include "CProvisionalItem.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_woodBoxType = 51;
const int k_sfxKill = 58;
const int k_sfxTrampled = 63;
const int k_woodHits = 3;
const float k_speed = 1.5f;
const float k_kickRange = 1.2f;
const float k_quarterPi = 0.78539816f;
//! The player stands on the box.
const int k_faceTop = -5;
const int k_noFace = -1;

bool Blocks(const CDynamicObject& a)
{
    // The overlap search passes const objects but the block test takes a plain pointer, hence the
    // cast.
    return CValuableBox::IsBlockActorType(const_cast<CDynamicObject*>(&a));
}

} // namespace

CValuableBox::CValuableBox(int typeId, int throwKind, int throwKind2, int throwKind3, bool enabled)
    : CEnemy(typeId), m_ThrowKind(throwKind), m_ThrowKind2(throwKind2), m_ThrowKind3(throwKind3), m_HitsLeft(1),
      m_bWoodBox(typeId == k_woodBoxType), m_MoveDir()
{
    m_fSpeed = k_speed;
    m_bEnable = m_bEnableInit = enabled;
    if (!m_bWoodBox)
    {
        // The touch handling that plays the trampled sound is for the wooden form only, so the
        // other one returns before the preloads.
        m_bEnemyBody = false;
        return;
    }
    objects::Preload(k_sfxKill);
    objects::Preload(k_sfxTrampled);
}

CValuableBox::~CValuableBox() = default;

void CValuableBox::SetMoveDir()
{
    CEnemy::SetMoveDir();
    // FaceAlongMove overwrites m_FaceDir with a turned heading on each update, so the true walking
    // direction needs its own field.
    m_MoveDir = m_FaceDir;
}

void CValuableBox::ReInit()
{
    CEnemy::ReInit();
    // A hit still pending at the restart must not open the new box.
    m_bEnemyFlag = false;
    m_MoveDir = m_FaceDir;
}

bool CValuableBox::IsBlockActorType(CDynamicObject* a)
{
    return CMob::IsBlockActorType(a);
}

void CValuableBox::ThrowOutItem()
{
    int kind = m_ThrowKind;
    int param = 1;
    // m_HitsLeft has not been lowered yet: 3 throws the first kind, 2 the second and 1 the third.
    // A crushed wooden box is set to 1 and so throws the third.
    if (m_bWoodBox && m_HitsLeft == 2)
        kind = m_ThrowKind2, param = 2;
    else if (m_bWoodBox && m_HitsLeft == 1)
        kind = m_ThrowKind3, param = 3;
    // Only the three thrown items: another pool's projectile would be
    // driven as one.
    if (kind < BULLET_THROWN_DIAMOND || kind > BULLET_THROWN_ONE_UP)
    {
        std::fprintf(stderr, "Way point %d: valuable box parameter %d = %d names no thrown item; nothing thrown\n",
                     m_WaypointId, param, kind - BULLET_THROWN_DIAMOND);
        return;
    }
    CBoy* boy = mobs::Boy();
    vector3df f = boy ? boy->m_FaceDir : vector3df();
    if (!mobs::IsZero(f))
        f.normalize();
    // The item leaves along the player's facing: (3, 4) is normalised to (0.6, 0.8) and gives a
    // velocity of (3, 4, 12). Without a player or a facing it goes straight up.
    CDynamicObject* item = CProvisionalItem::Throw(kind, m_Pos + vector3df(0.0f, 0.0f, 1.0f), m_Pos,
                                                   CProvisionalItem::THROWN_BY_BOX,
                                                   vector3df(5.0f * f.X, 5.0f * f.Y, 12.0f));
    // Only the small diamond stands on its middle; the others are raised
    // clear of the box by half their own height.
    if (item && kind != BULLET_THROWN_DIAMOND)
        item->m_Pos.Z += item->GetBox().getExtent().Z * 0.5f;
}

void CValuableBox::CheckCollideWithOthers()
{
    CDynamicObject* other = mobs::FirstOverlapping(*this, GetBox(), &Blocks);
    // Only something ahead turns the box. An overlap behind it or exactly beside it gives a
    // product of 0 or less, which lets it walk away.
    if (!other || m_MoveDir.dotProduct(other->m_Pos - m_Pos) <= 0.0f)
        return;
    m_State = BOX_BOUNCED;
    // The new path direction takes effect when BOX_BOUNCED calls SetMoveDir at the end of the
    // clip.
    m_bPathForward = !m_bPathForward;
}

void CValuableBox::FaceAlongMove()
{
    CBoy* boy = mobs::Boy();
    const bool pathSide = !boy || m_MoveDir.dotProduct(boy->m_PathGraph.m_PathCacheDir) >= 0.0f;
    // The clamp keeps a rounded product inside the range of acos. A product of 1 on the path side
    // gives an angle of 45 degrees and a facing of about (0.71, 0.71, 0).
    const float c = std::max(-1.0f, std::min(1.0f, m_MoveDir.dotProduct(k_right_vec)));
    const float theta = std::acos(c) + (pathSide ? k_quarterPi : -k_quarterPi);
    m_FaceDir = vector3df(std::sin(theta), std::cos(theta), 0.0f);
}

void CValuableBox::Update(long dt)
{
    switch (m_State)
    {
    case BOX_START:
        // A disabled box stays hidden in this state until MSG_APPEAR enables it.
        if (!m_bEnable)
        {
            SetAppear(false);
            break;
        }
        SetAppear(true);
        if (m_bWoodBox)
        {
            m_HitsLeft = k_woodHits;
            StartAnim("walk", false);
            m_State = BOX_WALKING;
        }
        else
        {
            m_HitsLeft = 1;
            m_State = BOX_WAITING;
            const float s = 0.9f * objects::TurnedBoxScale(m_FaceDir);
            // Only the ground plan is scaled; the height stays the same.
            m_Scale = vector3df(s, s, 1.0f);
        }
        break;
    case BOX_WAITING:
        if (m_bWoodBox && IsCurAnimFinished())
        {
            StartAnim("walk", false);
            m_State = BOX_WALKING;
        }
        if (CollideWithPlayer(k_kickRange))
        {
            if (CDynamicObject* player = riding::Player())
                SendMsg(MSG_IN_KICK_RANGE, player->m_ActorUid, nullptr);
        }
        // Tested after the walk may have been started above, so a pending hit wins over it.
        if (m_bEnemyFlag)
        {
            m_bEnemyFlag = false;
            m_State = BOX_HIT;
            ThrowOutItem();
        }
        break;
    case BOX_WALKING:
        m_bLoopPath = IsCurAnimFinished();
        UpdatePos(dt);
        if (IsCurAnimFinished())
        {
            // A hit taken during the walk waits for the end of the clip.
            if (m_bEnemyFlag)
            {
                m_bEnemyFlag = false;
                m_State = BOX_HIT;
                ThrowOutItem();
            }
            else
            {
                StartAnim("idle", false);
                m_State = BOX_WAITING;
            }
        }
        // A bounce would overwrite the hit taken in this frame, which then
        // never counts.
        if (m_State != BOX_HIT)
            CheckCollideWithOthers();
        if (FastCollideWithPlayerBox())
            mobs::HurtPlayer(*this);
        break;
    case BOX_BOUNCED:
        if (IsCurAnimFinished())
        {
            // Picks up the direction that the bounce reversed. A hit taken meanwhile stays flagged
            // for BOX_WAITING.
            SetMoveDir();
            StartAnim("idle", false);
            m_State = BOX_WAITING;
        }
        break;
    case BOX_HIT:
        // The wooden box goes 3, 2, 1, 0 and opens at 0; the other form opens on its first pass.
        --m_HitsLeft;
        if (m_HitsLeft > 0)
        {
            m_State = BOX_WAITING;
            if (m_bWoodBox)
                StartAnim("idle", false);
        }
        else
        {
            m_State = BOX_OPEN;
            SpecialFXManager* fx = getGame()->m_pSpecialFX;
            for (int slot : {PARTICLE_BOX_SMOG, PARTICLE_BOX_PIECE})
            {
                if (SFX_PARTICLE* p = fx ? fx->getParticle(slot) : nullptr)
                {
                    p->timer = SFX_TIMER_START;
                    p->setPosition(m_Pos + vector3df(0.0f, 0.0f, 0.5f), 0.5f);
                }
            }
        }
        break;
    case BOX_OPEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    // Done after the state's work, so it turns the box by the direction SetMoveDir may just have
    // changed.
    if (m_bWoodBox)
        FaceAlongMove();
    CEnemy::Update(dt);
}

void CValuableBox::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        m_bEnemyFlag = true;
        m_AttackSfxKind = msg->GetAttackKind();
        break;
    case MSG_CRUSHED:
        // The next hit opens it.
        m_HitsLeft = 1;
        m_bEnemyFlag = true;
        break;
    case MSG_APPEAR:
        if (m_bEnable)
            break;
        m_State = BOX_START;
        m_bEnable = true;
        riding::AppearFlash(m_Pos);
        break;
    case MSG_TOUCH:
        // A touch without a face value is passed on as k_noFace and ignored.
        OnPlayerTouch(msg->m_bHasExtra ? msg->m_Extra.m_Int : k_noFace);
        break;
    default:
        break;
    }
}

void CValuableBox::OnPlayerTouch(int face)
{
    CBoy* boy = mobs::Boy();
    if (!m_bWoodBox || face == k_noFace || !boy)
        return;
    if (boy->m_SubType == CBoy::SUB_TYPE_FAT)
    {
        // Flattened: gone without an item.
        m_State = BOX_OPEN;
        return;
    }
    if (face == k_faceTop && boy->IsFalling())
    {
        // A stomp is only flagged here, and Update throws the item. A player in MOTION_FALL_HIP
        // scores the hit too, but without the StompPlayer call.
        m_bEnemyFlag = true;
        if (boy->m_Motion != MOTION_FALL_HIP)
            mobs::StompPlayer(*this, true);
        CallAttackSFX(m_Pos);
        objects::Play(k_sfxTrampled);
        return;
    }
    // Reached by a touch on another face, or on top while he is not falling. A hit being counted,
    // a hip fall or sitting down spares him.
    if (m_State != BOX_HIT && boy->m_Motion != MOTION_FALL_HIP && boy->m_Motion != MOTION_SITDOWN)
        mobs::HurtPlayer(*this);
}
