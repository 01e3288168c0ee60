/*
 * Runs an enemy that stands still and plays a throwing clip at intervals, paired with a boomerang
 * actor it looks up when it starts. Update steps through start, idle, fire, dying and hidden,
 * while OnMessage moves it to dying or hidden on a hit or a stomp. Both ways out also send the
 * boomerang away.
 */
#include "CMobBoomerang.h"

#include "CBoomerang.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CStone.h"
#include "GameUtils.h"
#include "MobSupport.h"

using irr::core::vector3df;

namespace
{
const int32_t k_throwMs = 3000;
} // namespace

CMobBoomerang::CMobBoomerang(int typeId)
    : CEnemy(typeId), m_ThrowTime(0), m_pBoomerang(nullptr), m_BoomerangUid(-1), m_bUpsideDown(false)
{
}

void CMobBoomerang::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp || !res)
        return;
    if (WAYPOINT* first = res->GetLinkedWaypoint(wp, 0))
        CEnemy::InitializePathList(first, res, once);
    if (wp->flags & 2)
    {
        m_bUpsideDown = true;
        mobs::TurnUpsideDown(*this);
    }
}

void CMobBoomerang::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        SetAppear(true);
        m_State = 1;
        m_ThrowTime = 0;
        StartAnim("idle", true);
        // The boomerang must have the uid right after the mob's: mob 7 looks for 8. If there is no
        // boomerang there, the pointer is null and the mob runs without one.
        m_BoomerangUid = static_cast<int32_t>(m_ActorUid) + 1;
        m_pBoomerang = g_pLevel ? g_pLevel->FindObjAs<CBoomerang>(m_BoomerangUid) : nullptr;
        if (m_pBoomerang)
        {
            m_pBoomerang->m_Pos = m_Pos + vector3df(0.0f, 0.0f, 0.5f);
            m_pBoomerang->m_State = 0;
        }
        break;
    case 1:
        m_ThrowTime += dt;
        // The timer stands still during the fire clip, so the gap between throws is 3000 ms plus
        // the length of that clip.
        if (m_ThrowTime > k_throwMs)
        {
            m_State = 2;
            StartAnim("fire", false);
            m_ThrowTime = 0;
        }
        break;
    case 2:
        if (IsCurAnimFinished())
            StartAnim("idle", true), m_State = 1;
        break;
    case 3:
        m_bVisible = false;
        m_bActive = false;
        mobs::HideWhenClipEnds(*this);
        // Runs on each dying frame, but the check inside sends nothing once the boomerang is
        // hidden. A killing attack relies on this call, as OnMessage sends none for it.
        SendBoomerangAway();
        break;
    case ACTOR_STATE_HIDDEN:
        mobs::RestartIfMarked(*this);
        break;
    default:
        break;
    }
    CEnemy::Update(dt);
}

void CMobBoomerang::ReUpdate()
{
    mobs::MarkIfHidden(*this);
}

void CMobBoomerang::SendBoomerangAway()
{
    if (m_pBoomerang && m_pBoomerang->m_State != ACTOR_STATE_HIDDEN)
        SendMsg(MSG_DISAPPEAR, m_pBoomerang->m_ActorUid, nullptr);
}

void CMobBoomerang::OnMessage(MsgObject* msg)
{
    // A dying or hidden mob is past being hit or touched.
    if (m_State == 3 || m_State == ACTOR_STATE_HIDDEN)
        return;
    if (msg->m_MsgId == MSG_ATTACKED)
    {
        const int kind = msg->GetAttackKind();
        m_AttackSfxKind = kind;
        // Anything stronger than an ordinary attack kills without leaving a stone.
        if (kind != ATTACK_NORMAL)
        {
            m_State = 3;
            StartAnim("dead", false);
            return;
        }
        if (SpawnStone(true, true) && m_bUpsideDown)
            if (CStone* stone = dynamic_cast<CStone*>(m_pStone))
                mobs::HangStone(*stone);
        SendBoomerangAway();
        SetAppear(false);
        m_State = ACTOR_STATE_HIDDEN;
    }
    else if (msg->m_MsgId == MSG_TOUCH)
    {
        // Only a touch with this face is a stomp; through another face the player is hurt.
        if (msg->m_Extra.m_Int != CUBE_FACE_BOTTOM)
        {
            mobs::HurtPlayer(*this);
            return;
        }
        m_State = 3;
        StartAnim("dead", false);
        if (!m_bUpsideDown)
            mobs::StompPlayer(*this, false);
        m_AttackSfxKind = 3;
        CallAttackSFX(m_Pos);
        SendBoomerangAway();
    }
}
