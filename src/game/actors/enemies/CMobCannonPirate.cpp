/*
 * Runs a small state machine in which the pirate sets itself up, counts frame time, plays its
 * firing clip and goes back to counting. The cannon is driven by writing its state, clip and shot
 * timer directly, at the end of the pirate's clip and not at its start. A hit or a stomp goes
 * through Die into the dying state, whose clip ends in the hidden state, where a mark left by
 * ReUpdate restarts the mob.
 */
#include "CMobCannonPirate.h"

#include "CLevel.h"
#include "CPirateCannon.h"
#include "GameUtils.h"
#include "MobSupport.h"

namespace
{
const int32_t k_fireMs = 5000;
const int k_dying = 3;
} // namespace

CMobCannonPirate::CMobCannonPirate(int typeId)
    : CEnemy(typeId), m_FireTime(0), m_CannonUid(-1), m_pCannon(nullptr)
{
}

void CMobCannonPirate::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CEnemy::InitializePathList(wp, res, once);
}

void CMobCannonPirate::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        SetAppear(true);
        m_FireTime = 0;
        m_State = 1;
        // The pairing rests on UID order: a pirate with UID 41 looks for its cannon at 42.
        m_CannonUid = static_cast<int32_t>(m_ActorUid) + 1;
        m_pCannon = g_pLevel ? g_pLevel->FindObjAs<CPirateCannon>(m_CannonUid) : nullptr;
        StartAnim("idle", true);
        break;
    case 1:
        m_FireTime += dt;
        // The test is strict: at 40 ms a frame, 125 frames reach 5000 and the 126th fires. The
        // timer stands still during the clip, so the full period is longer by its length.
        if (m_FireTime > k_fireMs)
        {
            StartAnim("fire", false);
            m_State = 2;
            m_FireTime = 0;
        }
        break;
    case 2:
        if (IsCurAnimFinished())
        {
            StartAnim("idle", true);
            m_State = 1;
            if (m_pCannon)
            {
                m_pCannon->m_State = 2;
                m_pCannon->StartAnim("fire", false);
                m_pCannon->m_ShotTime = 0;
            }
        }
        break;
    case k_dying:
        m_bActive = false;
        if (IsCurAnimFinished())
            m_State = ACTOR_STATE_HIDDEN;
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        mobs::RestartIfMarked(*this);
        break;
    default:
        break;
    }
    // Dying and hidden states lie outside this range, so a falling pirate no longer hurts by
    // overlap.
    if (m_State >= 0 && m_State <= 2 && FastCollideWithPlayerBox())
        mobs::HurtPlayer(*this);
    CEnemy::Update(dt);
}

void CMobCannonPirate::ReUpdate()
{
    mobs::MarkIfHidden(*this);
}

void CMobCannonPirate::Die()
{
    m_State = k_dying;
    SetDeadAnimDir();
    StartAnim("dead", false);
}

void CMobCannonPirate::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId == MSG_ATTACKED && (m_State == 1 || m_State == 2))
    {
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(mobs::k_noPos);
        Die();
    }
    else if (msg->m_MsgId == MSG_TOUCH && m_State != k_dying && m_State != ACTOR_STATE_HIDDEN)
    {
        if (msg->m_Extra.m_Int != CUBE_FACE_BOTTOM)
        {
            mobs::HurtPlayer(*this);
            return;
        }
        // Stood on: dies without bouncing the player.
        Die();
        m_AttackSfxKind = 3;
        CallAttackSFX(m_Pos);
    }
}
