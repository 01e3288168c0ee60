/*
 * Collects the way point ids of its targets at load time and, when set off, sends MSG_APPEAR to
 * the actors made from them. The ball is set off in Update by the player's touch and goes through
 * FireBall to all its targets; the block is set off in OnMessage and goes through FireBlock to its
 * first bonus only. Both must be in SWITCH_SPINNING, then pass through SWITCH_FIRED for one update
 * and end in SWITCH_GONE, so a switch fires once. Bonus and flex ids each have a count at the same
 * index in a second array, and the pairs must be filled together.
 */
#include "CItemSwitch.h"

#include <algorithm>
#include <cmath>

#include "CBoyServices.h"
#include "CGameResource.h"
#include "IBillboardSceneNode.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_sfxBallPicked = 40;
const int k_sfxBlockHit = 35;
//! ms between two bonus items of a firing, and from the block's hit to its bonus.
const long k_bonusStep = 100;
const long k_blockDelay = 700;
//! The block's spin: a full turn every 2 pi x 700 ms.
const float k_spinPeriod = 700.0f;
//! The face of the player's box that bumps the block from below.
const int k_faceFromBelow = 4;

//! A grid parameter as a count: 0 counts as 1.
long long GridFactor(short v)
{
    // An unset dimension must not wipe out the product: parameters 3, 0 and 2 make 3 * 1 * 2 = 6
    // items.
    return v == 0 ? 1 : v;
}

//! A count of consecutive actors, within what the UID table holds.
int RowCount(long long n)
{
    // The product of three shorts can pass the range of int, so it is clamped while still 64 bits
    // wide. A negative product becomes 0 and the row gets no message.
    return static_cast<int>(std::max(0LL, std::min(n, static_cast<long long>(CLevel::UID_TABLE_SIZE))));
}

} // namespace

CItemSwitch::CItemSwitch(int typeId)
    : CDynamicObject(typeId), m_GateId(-1), m_StatueId(-1), m_BoxId(-1), m_RockId(-1), m_MobId(-1), m_SeagullId(-1),
      m_BounceId(-1), m_SpinTime(0)
{
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxBallPicked);
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxBlockHit);
}

CItemSwitch::~CItemSwitch() = default;

void CItemSwitch::InitializePathList(WAYPOINT* wp, CGameResource* res, bool)
{
    if (!wp)
        return;
    // This case uses only the way point itself, so it comes before the test of res.
    if (wp->kind == WP_POWER_UP_BONUS)
    {
        m_BonusIds.push_back(wp->id);
        m_BonusCounts.push_back(1);
        return;
    }
    if (!res)
        return;
    // Kinds kept in arrays gather all their links; for a kind with a single id the last link
    // replaces earlier ones.
    for (int k = 0; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = res->GetLinkedWaypoint(wp, k);
        if (!link)
            continue;
        switch (link->kind)
        {
        case WP_BONUS_ITEM:
        {
            const long long n = GridFactor(link->GetParam(2)) * GridFactor(link->GetParam(3)) *
                                GridFactor(link->GetParam(4));
            m_BonusIds.push_back(link->id);
            m_BonusCounts.push_back(RowCount(n));
            break;
        }
        case WP_GATE: m_GateId = link->id; break;
        case WP_ITEM_STATUE: m_StatueId = link->id; break;
        case WP_PLATFORM: m_PlatformIds.push_back(link->id); break;
        case WP_VALUABLE_BOX: m_BoxId = link->id; break;
        case WP_ITEM: m_ItemIds.push_back(link->id); break;
        case WP_HUGE_ROCK: m_RockId = link->id; break;
        case WP_FLEX_PLATFORM:
            m_FlexIds.push_back(link->id);
            m_FlexCounts.push_back(RowCount(link->GetParam(0)));
            break;
        case WP_BLACK_HOLE: m_BlackHoleIds.push_back(link->id); break;
        case WP_MOB: m_MobId = link->id; break;
        case WP_SEAGULL: m_SeagullId = link->id; break;
        case WP_BOUNCE: m_BounceId = link->id; break;
        case WP_PATH_POINT:
        {
            vector3df d = link->pos - m_Pos;
            d.Z = 0.0f;
            if (d.getLengthSQ() != 0.0f)
                m_FaceDir = d.normalize();
            break;
        }
        default:
            break;
        }
    }
}

void CItemSwitch::AppearRow(int32_t wpId, int count, long delay, long step)
{
    CLevel* level = g_pLevel;
    if (!level || wpId < 0)
        return;
    // A negative id, the mark of a target that was not linked, has returned above; a way point
    // without an actor ends here.
    const int first = level->GetObjUidOnWaypiont(wpId);
    if (first < 0)
        return;
    // The level hands a way point's actors consecutive UIDs, but cells a
    // script cleared make none: UIDs past them are other way points' actors.
    for (int j = 0; j < count; ++j)
    {
        CDynamicObject* a = level->FindObj(first + j);
        // The delay follows the cell number j, not the number of messages sent, so a missing cell
        // leaves a gap. With delay 200 and step 100, cells 0 and 2 appear at 200 and 400 ms even
        // when cell 1 has no actor.
        if (a && a->m_WaypointId == wpId)
            SendDelayedMsg(MSG_APPEAR, delay + j * step, a->m_ActorUid, nullptr);
    }
}

void CItemSwitch::Appear(int32_t wpId)
{
    AppearRow(wpId, 1, 0, 0);
}

void CItemSwitch::FireBall()
{
    // Counts the bonus cells already scheduled, so each row starts where the last one stopped.
    // Rows of 3 and 2 appear at 0, 100, 200 and then 300, 400 ms; the other targets are sent with
    // no delay.
    long c = 0;
    for (irr::u32 i = 0; i < m_BonusIds.size(); ++i)
    {
        AppearRow(m_BonusIds[i], m_BonusCounts[i], c * k_bonusStep, k_bonusStep);
        c += m_BonusCounts[i];
    }
    Appear(m_GateId);
    Appear(m_StatueId);
    for (irr::u32 i = 0; i < m_PlatformIds.size(); ++i)
        Appear(m_PlatformIds[i]);
    Appear(m_BoxId);
    for (irr::u32 i = 0; i < m_ItemIds.size(); ++i)
        Appear(m_ItemIds[i]);
    Appear(m_RockId);
    for (irr::u32 i = 0; i < m_FlexIds.size(); ++i)
        AppearRow(m_FlexIds[i], m_FlexCounts[i], 0, 0);
    for (irr::u32 i = 0; i < m_BlackHoleIds.size(); ++i)
        Appear(m_BlackHoleIds[i]);
    Appear(m_MobId);
    Appear(m_SeagullId);
    Appear(m_BounceId);
    boy::play(k_sfxBallPicked);
    m_State = SWITCH_FIRED;
}

void CItemSwitch::FireBlock()
{
    CLevel* level = g_pLevel;
    // A hit and a bump can both arrive; after the first has fired, the state turns the second
    // away.
    if (m_State != SWITCH_SPINNING || m_BonusIds.empty() || !level)
        return;
    // A bonus whose actor was never made is no target.
    CDynamicObject* bonus = level->FindObj(level->GetObjUidOnWaypiont(m_BonusIds[0]));
    if (!bonus)
        return;
    boy::play(k_sfxBlockHit);
    SendDelayedMsg(MSG_APPEAR, k_blockDelay, bonus->m_ActorUid, nullptr);
    // Set before the effects are looked up, so the block counts as fired even when there are none.
    m_State = SWITCH_FIRED;
    SpecialFXManager* fx = boy::effects();
    if (!fx)
        return;
    // Units per millisecond, chosen so that the rise takes as long as the message's delay. A bonus
    // 2.1 above the block gives 2.1 / 700 = 0.003, which covers the height in the 700 ms before
    // the bonus appears.
    fx->m_bonusBallRiseSpeed = (bonus->m_Pos.Z - m_Pos.Z) / static_cast<float>(k_blockDelay);
    if (SFX_PARTICLE* ball = fx->getParticle(PARTICLE_BONUS_BALL))
    {
        ball->timer = SFX_TIMER_START;
        ball->setPosition(m_Pos, 0.0f);
    }
    if (SFX_PARTICLE* star = fx->getParticle(PARTICLE_SWITCH_STAR))
        star->setPosition(m_Pos, 0.0f);
    if (SFX_BILLBOARD* glow = fx->getBillboard(BILLBOARD_BONUS_BALL))
    {
        glow->timer = SFX_TIMER_START;
        glow->setPosition(m_Pos + vector3df(0.0f, 0.0f, 0.38f), 0.0f);
        if (glow->node)
            glow->node->setVisible(true);
    }
}

void CItemSwitch::Update(long dt)
{
    switch (m_State)
    {
    case SWITCH_START:
        m_State = SWITCH_SPINNING;
        m_bActive = false;
        m_SpinTime = 0;
        m_BoxMode = 2;
        StartAnim("idle", true);
        SetVisible(true);
        if (IsBlock())
            SetAppear(true);
        break;
    case SWITCH_SPINNING:
    {
        m_SpinTime += static_cast<int32_t>(dt);
        // The quotient is an angle in radians. At about 1100 ms it is 1.57, a quarter turn, and
        // the facing is close to (0, 1, 0).
        const float t = static_cast<float>(m_SpinTime) / k_spinPeriod;
        m_FaceDir = vector3df(std::cos(t), std::sin(t), 0.0f);
        // The block is left out because it fires from messages alone; its player contact is not
        // polled.
        if (!IsBlock() && FastCollideWithPlayerBox())
            FireBall();
        break;
    }
    case SWITCH_FIRED:
        if (!IsBlock())
        {
            SpecialFXManager* fx = boy::effects();
            if (Get_1_Up_SFXSceneNode* ray = fx ? fx->getCircleRaySFX(true) : nullptr)
            {
                ray->Active(true, false, 1, 1.0f);
                ray->m_Position = m_Pos;
            }
        }
        // Leaving at once means the ray above is started a single time.
        m_State = SWITCH_GONE;
        break;
    case SWITCH_GONE:
        SetAppear(false);
        break;
    default:
        break;
    }
    CDynamicObject::Update(dt);
}

void CItemSwitch::OnMessage(MsgObject* msg)
{
    if (!IsBlock())
        return;
    if (msg->m_MsgId == MSG_ATTACKED)
    {
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(vector3df(10000.0f, 10000.0f, 10000.0f));
        // FireBlock checks the state itself, so an attack on a block that has already fired still
        // gets its attack effect but no second bonus.
        FireBlock();
    }
    else if (msg->m_MsgId == MSG_TOUCH && msg->m_Extra.m_Int == k_faceFromBelow)
    {
        FireBlock();
    }
}
