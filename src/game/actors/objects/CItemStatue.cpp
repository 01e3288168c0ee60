/*
 * Runs a statue that pays out diamonds for hits and then breaks. OnMessage records an ordinary hit
 * in m_bEnemyFlag, and Update turns it into a clip and a number of owed diamonds once the statue
 * is waiting; a hip drop skips that step and sets both directly. The owed diamonds are paid by a
 * timer at the top of Update that runs beside the state machine. m_HitsLeft chooses the clip and
 * the payout, and decides whether the statue waits again or breaks when a clip ends.
 */
#include "CItemStatue.h"

#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CProvisionalItem.h"
#include "GameUtils.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_sfxBreak = 24;
const int k_hits = 4;
const int k_throwEvery = 100;
const int k_hipDropIndex = 4;
const float k_kickRange = 1.2f;

const vector3df k_throwFrom(0.0f, 0.0f, 2.0f);
const float k_throwUp = 20.0f;

//! The slot at p pulled 0.3 toward the camera, started.
void StartSlot(SpecialFXManager* fx, int slot, const vector3df& p, bool start)
{
    if (SFX_PARTICLE* s = fx ? fx->getParticle(slot) : nullptr)
    {
        s->setPosition(p, 0.3f);
        if (start)
            s->timer = SFX_TIMER_START;
    }
}

} // namespace

// Entries 0 to 3 of the counts belong to the four hits in order, entry 4 to the hip drop.
CItemStatue::CItemStatue(int typeId, bool enabled)
    : CEnemy(typeId), m_pThrowCounts(new int32_t[5]{3, 5, 10, 15, 25}), m_ThrowLeft(0), m_ThrowTimer(0),
      m_HitsLeft(0)
{
    m_State = STATUE_START;
    m_bEnable = m_bEnableInit = enabled;
    m_Scale = vector3df(0.65f, 0.65f, 1.0f);
    m_bEnemyBody = false;
    objects::Preload(k_sfxBreak);
}

CItemStatue::~CItemStatue()
{
    delete[] m_pThrowCounts;
}

void CItemStatue::ThrowDiamond()
{
    CBoy* boy = mobs::Boy();
    vector3df f = boy ? boy->m_FaceDir : vector3df();
    if (!mobs::IsZero(f))
        f.normalize();
    // The factor scales the player's horizontal facing, so a negative one throws against it.
    // Facing (1, 0, 0) with 2.0 gives (2, 0, 20); without a player or a facing the diamond goes
    // straight up.
    const float h = getRand(-1.25f, 2.5f);
    CProvisionalItem::Throw(BULLET_THROWN_DIAMOND, m_Pos + k_throwFrom, m_Pos, CProvisionalItem::THROWN_BY_STATUE,
                            vector3df(h * f.X, h * f.Y, k_throwUp));
}

void CItemStatue::Update(long dt)
{
    // Breaking and gone states throw as well, so 15 or 25 owed diamonds need not end with the
    // clip.
    if (m_State != STATUE_START && m_ThrowLeft > 0)
    {
        // The count goes down whether or not a diamond was free.
        m_ThrowTimer -= static_cast<int32_t>(dt);
        if (m_ThrowTimer < 0)
        {
            // Adding the interval keeps the remainder: in 16 ms steps the timer goes from 100 to
            // -12 and restarts at 88, so the rate does not drift. At most one diamond leaves per
            // update; after a long step the timer stays negative and the next update throws again.
            m_ThrowTimer += k_throwEvery;
            --m_ThrowLeft;
            ThrowDiamond();
        }
    }

    switch (m_State)
    {
    case STATUE_START:
        if (!m_bEnable)
        {
            SetAppear(false);
            break;
        }
        m_HitsLeft = k_hits;
        SetAppear(true);
        m_bHarmful = false;
        StartAnim(0, true);
        m_ThrowLeft = m_ThrowTimer = 0;
        m_State = STATUE_WAITING;
        break;
    case STATUE_WAITING:
        if (CollideWithPlayer(k_kickRange))
        {
            // Repeated in each update while the player is in range.
            if (CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr)
                SendMsg(MSG_IN_KICK_RANGE, player->m_ActorUid, nullptr);
        }
        // The range test keeps the index below within 0 to 3. The flag is cleared only here in
        // this class, so a hit during a clip is not acted on before the statue waits again.
        if (m_bEnemyFlag && m_HitsLeft >= 1 && m_HitsLeft <= k_hits)
        {
            m_bEnemyFlag = false;
            // With 4 hits left this takes entry 0 (3 diamonds) and clip 1, with 1 left entry 3
            // (15) and clip 4. The number is assigned, not added, so diamonds still owed are
            // replaced.
            m_ThrowLeft = m_pThrowCounts[k_hits - m_HitsLeft];
            m_ThrowTimer = k_throwEvery;
            m_State = STATUE_HIT;
            StartAnim(k_hits + 1 - m_HitsLeft, false);
        }
        break;
    case STATUE_HIT:
        m_bVisible = false;
        // The count drops only when the clip ends, so 1 means the last hit's clip is playing.
        if (m_HitsLeft == 1)
            m_bActive = false;
        if (IsCurAnimFinished())
        {
            --m_HitsLeft;
            if (m_HitsLeft > 0)
            {
                m_State = STATUE_WAITING;
                StartAnim(0, true);
                m_bVisible = true;
            }
            else
            {
                m_State = STATUE_BREAKING;
                objects::Play(k_sfxBreak);
            }
        }
        break;
    case STATUE_BREAKING:
        SetAppear(false);
        m_State = STATUE_GONE;
        break;
    case STATUE_GONE:
        // MSG_APPEAR is ignored while m_bEnable is set; clearing it lets a later message bring the
        // statue back with four new hits.
        m_bEnable = false;
        break;
    default:
        break;
    }
    CEnemy::Update(dt);
}

void CItemStatue::OnMessage(MsgObject* msg)
{
    SpecialFXManager* fx = getGame()->m_pSpecialFX;
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
    {
        m_AttackSfxKind = msg->GetAttackKind();
        if (m_AttackSfxKind == ATTACK_HIP_DROP)
        {
            m_State = STATUE_HIT;
            // The 25 go out through the same timer as the others, one per interval. The clip is
            // number 4, the one the fourth hit uses.
            m_ThrowLeft = m_pThrowCounts[k_hipDropIndex];
            StartAnim(k_hipDropIndex, false);
            m_bActive = false;
            // It breaks when the clip ends.
            m_HitsLeft = 0;
        }
        else
        {
            m_bEnemyFlag = true;
            CallAttackSFX(m_Pos);
        }
        const vector3df at = m_Pos + vector3df(0.0f, 0.0f, 1.4f);
        StartSlot(fx, PARTICLE_STATUE_STONE, at, true);
        StartSlot(fx, PARTICLE_STATUE_STONE + 1, at, true);
        break;
    }
    case MSG_APPEAR:
    {
        if (m_bEnable)
            break;
        m_State = STATUE_START;
        m_bEnable = true;
        if (fx)
            fx->m_crossRequest = SFX_TIMER_START;
        const vector3df at = m_Pos + vector3df(0.0f, 0.0f, 0.3f);
        // Passing false places the slot without touching its timer.
        StartSlot(fx, PARTICLE_POWER_UP, at, false);
        StartSlot(fx, PARTICLE_POWER_UP_CROSS, at, false);
        break;
    }
    default:
        break;
    }
}
