/*
 * Alternates a shell between waiting and opening, and releases pearls when the opening clip ends.
 * The pearls are actors borrowed from the level by free UID; SpawnPearl sets their position,
 * velocity and state and keeps no hold on them afterwards. An attack hides the shell at once
 * without a dying state, and a touch only hurts the player.
 */
#include "CMobShell.h"

#include <cstdio>

#include "CLevel.h"
#include "MobSupport.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

//! Pearls per kind: kind 1 one, kind 2 two.
const int k_pearlsPerKind[2] = {1, 2};

} // namespace

CMobShell::CMobShell(int typeId, int openInterval, int pearlKind)
    : CEnemy(typeId), m_OpenTime(0), m_PearlKind(pearlKind != 0 ? pearlKind : 1),
      m_OpenInterval(openInterval != 0 ? openInterval : 3000)
{
}

void CMobShell::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        SetAppear(true);
        m_State = 1;
        StartAnim("idle", false);
        m_OpenTime = 0;
        break;
    case 1:
        // State 1 is also entered with "close" running, so that clip plays out before "idle" takes
        // over.
        if (IsCurAnimFinished())
            StartAnim("idle", false);
        m_OpenTime += dt;
        if (m_OpenTime > m_OpenInterval)
        {
            // Cleared on opening and counted on through state 2, so the interval runs from one
            // opening to the next: with 3000 ms and an 800 ms clip, about 2200 ms remain for
            // waiting.
            m_OpenTime = 0;
            StartAnim("open", false);
            m_State = 2;
        }
        break;
    case 2:
        m_OpenTime += dt;
        if (IsCurAnimFinished())
        {
            StartAnim("close", false);
            m_State = 1;
            SpawnPearl(m_PearlKind);
        }
        break;
    case ACTOR_STATE_HIDDEN:
        SetAppear(false);
        break;
    default:
        break;
    }
    CEnemy::Update(dt);
}

void CMobShell::SpawnPearl(int kind)
{
    // The table is indexed by the kind: other kinds never reach it.
    if (kind != 1 && kind != 2)
    {
        if (!m_bKindReported)
            std::fprintf(stderr, "Shell %d: no pearls of kind %d\n", m_WaypointId, kind);
        m_bKindReported = true;
        return;
    }
    if (!g_pLevel)
        return;
    const int n = k_pearlsPerKind[kind - 1];
    for (int i = 0; i < n; ++i)
    {
        const int uid = g_pLevel->GetFreeBullet(BULLET_SHELL_PEARL);
        CDynamicObject* pearl = uid == -1 ? nullptr : g_pLevel->FindObj(uid);
        // An empty pool ends the loop; a first pearl already released keeps flying.
        if (!pearl)
            return;
        pearl->m_Pos = m_Pos;
        pearl->SetAppear(true);
        pearl->m_MoveVel = vector3df(0.0f, 0.0f, 3.0f);
        // The factor is -2 for i = 0 and 2 for i = 1: a facing of (1, 0, 0) gives velocities (-2,
        // 0, 3) and (2, 0, 3).
        if (n == 2)
            pearl->m_MoveVel += m_FaceDir * static_cast<float>((2 * i - 1) * 2);
        pearl->m_State = 0;
        pearl->m_ActiveRange = 8;
    }
}

void CMobShell::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        m_State = ACTOR_STATE_HIDDEN;
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(m_Pos);
        break;
    case MSG_TOUCH:
        mobs::HurtPlayer(*this);
        break;
    default:
        break;
    }
    CEnemy::OnMessage(msg);
}
