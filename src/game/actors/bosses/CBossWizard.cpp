/*
 * Runs a two-stage boss fight as one state machine: Update steps the state, SetState does the
 * entry work, and OnMessage passes hits to TakeHit, which picks the next state. Stage one loops
 * through states 1 to 7: blink into the air, open a ring of bees, fly a route, send the bees one
 * by one, then stand on the floor calling mobs. Losing that stage brings in the dragon, whose
 * states he sets and from whose bone fire is thrown. m_Counter, m_PendingCount and m_AimPos are
 * shared and change meaning with the state.
 */
#include "CBossWizard.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ActorFlags.h"
#include "BossRules.h"
#include "CBossDragon.h"
#include "CBossWizardFire.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMob.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "RidingCommon.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sfxThrow = 155;
const int k_sfxGlass = 157;
const int k_sfxLaser = 158;
const int k_sfxWalk = 159;
const int k_sfxHurt = 154;
// Bees and floor mobs are put in this state when sent out; ChooseBee and OnFloor read any other
// value as not out.
const int k_mobStatePatrol = 10;
const int k_beeGone = 100;
const float k_beeRing = 1.3f;
const float k_fireAimSq = 0.9f;
//! The stage-ending effect: rings and stars, thirty rings.
const boss::EffectSwitches k_stageEndEffect = {false, false, false, true, false, 30, 1.0f};

void PlayUnlessPlaying(int id)
{
    if (!CSfxPlayer::m_instance.IsSfxPlaying(id))
        mobs::PlayOnce(id);
}

void SetMobState(CDynamicObject* m, int state)
{
    if (m)
        m->m_State = state;
}

bool IsStone(CLevel& level, const CDynamicObject* a)
{
    for (int i = 0; i < level.m_nBulletCount; ++i)
        if (level.m_pBulletKinds[i] == BULLET_STONE && level.m_pBulletUids[i] == static_cast<int>(a->m_ActorUid))
            return true;
    return false;
}
} // namespace

vector3df CBossWizard::fixPos[CBossWizard::k_fixPosCount];

CBossWizard::CBossWizard(int typeId)
    : CEnemy(typeId), m_StateTime(0), m_BlinkTime(0), m_Lives(0), m_Counter(0), m_PendingCount(0),
      m_BeeRadius(0.0f), m_BeeAngle(0.0f), m_AimPos(), m_RoutePos(), m_pDragon(nullptr), m_bRight(true),
      m_BossAnim()
{
    m_State = 0;
    m_ActiveRange = boss::k_bossRange;
    // The points are static and outlive the object. A cleared point 0 tells ReInit that this fight
    // has not filled them yet.
    fixPos[0] = vector3df(0.0f, 0.0f, 0.0f);
    m_Mobs.reserve(20);
    for (int id : {k_sfxThrow, k_sfxGlass, k_sfxLaser, k_sfxWalk, k_sfxHurt})
        objects::Preload(id);
}

// Link 0 is the wizard's own path. The others are the waypoints his mobs stand on, kept in link
// order because that order becomes the index in m_Mobs: link 1 is mob 0, link 5 is mob 4. A link
// that does not resolve is dropped, which moves the later ones down by one.
void CBossWizard::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp)
        return;
    for (int k = 0; k < wp->linkCount; ++k)
    {
        WAYPOINT* link = riding::Linked(wp, res, k);
        if (!link)
            continue;
        if (k == 0)
            CEnemy::InitializePathList(link, res, once);
        else
            m_MobWaypointIds.push_back(link->id);
    }
}

// Null both for an index out of range and for a mob that was not found, so callers need one check.
CDynamicObject* CBossWizard::Mob(int i) const
{
    return i >= 0 && i < static_cast<int>(m_Mobs.size()) ? m_Mobs[static_cast<size_t>(i)] : nullptr;
}

vector3df CBossWizard::PlayerPos() const
{
    return g_pLevel && g_pLevel->m_pPlayer ? g_pLevel->m_pPlayer->m_Pos : m_PlayerPos;
}

// First index of the four bees in use: 0 to 3 with three or more lives, 10 to 13 from two lives
// down. Indices 4 to 9 in between are the floor mobs.
int CBossWizard::GroupStart() const
{
    return m_Lives > 2 ? 0 : 10;
}

// Without a timeline a clip counts as finished, so states that wait for one still move on.
bool CBossWizard::ClipDone() const
{
    return !m_pTimeline || IsCurAnimFinished();
}

void CBossWizard::ShowAura(bool on)
{
    irr::scene::ISceneNode* aura = m_pNode ? m_pNode->getSceneNodeFromType(irr::scene::ESNT_BILLBOARD) : nullptr;
    if (aura)
        aura->setVisible(on);
}

void CBossWizard::StartBossAnim(const char* base, bool loop)
{
    // base may be m_BossAnim itself (SetRight restarts the current clip).
    char clip[32];
    std::snprintf(clip, sizeof clip, "%s%s", base, m_bRight ? "_r" : "_l");
    // Compares addresses, not text: snprintf with m_BossAnim as both source and target is
    // undefined behaviour.
    if (base != m_BossAnim)
        std::snprintf(m_BossAnim, sizeof m_BossAnim, "%s", base);
    StartAnim(clip, loop);
}

// Turns him by restarting the current clip with the other suffix, its looping kept. The facing
// depends on the name held in m_BossAnim, so a new clip has to be started before he is turned.
void CBossWizard::SetRight(bool right)
{
    m_bRight = right;
    if (std::strcmp(m_BossAnim, "idle_air") == 0)
        m_FaceDir = right ? vector3df(-0.70710677f, -0.70710677f, 0.0f) : vector3df(0.70710677f, -0.70710677f, 0.0f);
    else
        m_FaceDir = k_left_vec;
    if (m_BossAnim[0])
        StartBossAnim(m_BossAnim, m_bAnimLoop);
}

// With force the clip restarts even if the side is unchanged. At equal Y neither branch runs,
// forced or not.
void CBossWizard::CheckPosSetRight(vector3df p, bool force)
{
    if (p.Y > m_Pos.Y && (!m_bRight || force))
        SetRight(true);
    else if (p.Y < m_Pos.Y && (m_bRight || force))
        SetRight(false);
}

// Moves him toward p while blinking; true only once he is there and the blinking has run out.
// Update takes dt off m_BlinkTime each frame and each moving frame adds 75, so the phase keeps
// changing: 575 less 33 ms is 542, then 617. Arrival sets 500, half a second of blinking before
// the true. A speed of 0 means 10.5.
bool CBossWizard::TeleportToPos(vector3df p, float speed)
{
    if (boss::Arrived(m_Pos, p))
    {
        if (m_BlinkTime <= 0)
        {
            m_bActive = true;
            return true;
        }
    }
    else
    {
        MoveToPos(p, (speed == 0.0f ? 10.5f : speed) * m_Step);
        m_BlinkTime = m_BlinkTime < 500 ? 575 : m_BlinkTime + 75;
        if (boss::Arrived(m_Pos, p))
            m_BlinkTime = 500;
    }
    m_bActive = false;
    return false;
}

// Sets the four bees as a cross turned about the x axis, then advances the angle, so it has to run
// once per frame. skip is the index of a bee flying on its own, -1 for none.
void CBossWizard::UpdateBeePos(int skip)
{
    const vector3df dirs[4] = {k_up_vec, k_down_vec, k_left_vec, k_right_vec};
    const int first = GroupStart();
    for (int k = 0; k < 4; ++k)
    {
        CDynamicObject* bee = Mob(first + k);
        if (!bee || first + k == skip)
            continue;
        vector3df d = dirs[k];
        // Rotation about the x axis by the cross's angle.
        const float c = std::cos(m_BeeAngle), s = std::sin(m_BeeAngle);
        d = vector3df(d.X, d.Y * c - d.Z * s, d.Y * s + d.Z * c);
        bee->m_Pos = m_Pos + d * k_beeRing;
        // Half the height difference: a wizard 2.0 high and a bee 0.5 high give 0.75, which levels
        // the box centres when both boxes stand on their positions.
        bee->m_Pos.Z += (m_Box.getExtent().Z - bee->m_Box.getExtent().Z) / 2.0f;
        bee->m_FaceDir = m_bRight ? k_right_vec : k_left_vec;
    }
    m_BeeAngle += 0.9f * m_Step;
}

// Takes a fire from the level's pool and starts it falling; with none free the throw is skipped.
void CBossWizard::ThrowFire(const vector3df& at, bool longBurn)
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_WIZARD_FIRE) : -1;
    CBossWizardFire* fire = uid != -1 ? g_pLevel->FindObjAs<CBossWizardFire>(uid) : nullptr;
    if (!fire)
        return;
    fire->m_Pos = fire->m_LastPos = at;
    fire->m_bLongBurn = longBurn;
    fire->m_State = CBossWizardFire::STATE_FALLING;
    fire->SetAppear(false);
    fire->SetVisible(true);
    // Built from the wizard's own X and Y whatever the start point is, so fires from the dragon
    // get a landing point under him too.
    fire->m_LandPos = vector3df(m_Pos.X, m_Pos.Y, fixPos[5].Z);
    fire->StartAnim(0, true);
    fire->m_ActiveRange = boss::k_bossRange;
    fire->UpdateDisplayMatrix();
}

// Kind 2 throws two fires, 4 and 7 to the left of the dragon's bone; other kinds throw one
// long-burning fire just below him. Without a dragon or bone only the sound is played.
void CBossWizard::DoAttack(int kind)
{
    mobs::PlayOnce(k_sfxThrow);
    if (kind == 2)
    {
        irr::scene::ISceneNode* dragonNode = m_pDragon ? m_pDragon->m_pNode : nullptr;
        irr::scene::ISceneNode* bone = dragonNode ? dragonNode->getSceneNodeFromName("Bone04") : nullptr;
        if (!bone)
            return;
        const vector3df mouth = bone->getAbsolutePosition();
        ThrowFire(mouth + k_left_vec * 4.0f, false);
        ThrowFire(mouth + k_left_vec * 7.0f, false);
        return;
    }
    ThrowFire(m_Pos + k_down_vec * 0.3f, true);
}

// Does the entry work of a state, then zeroes its clock and the blinking. m_Counter is kept unless
// a case sets it, which lets ChooseBee hand the bee's index to state 5.
void CBossWizard::SetState(int state)
{
    switch (state)
    {
    case 1:
        ShowAura(true);
        m_bActive = false;
        break;
    case 2:
    {
        m_Counter = 0;
        m_PendingCount = 0;
        for (int k = 0; k < 4; ++k)
        {
            CDynamicObject* bee = Mob(GroupStart() + k);
            if (!bee)
                continue;
            bee->ReInit();
            bee->m_State = k_mobStatePatrol;
            bee->SetVisible(true);
            bee->m_bVisible = true;
            bee->StartAnim("idle", true);
            bee->m_Pos = m_Pos;
            bee->m_Pos.Z += (m_Box.getExtent().Z - bee->m_Box.getExtent().Z) / 2.0f;
            bee->m_ActiveRange = boss::k_bossRange;
        }
        m_BeeRadius = 0.0f;
        m_BeeAngle = 0.0f;
        StartBossAnim("idle_air", true);
        break;
    }
    case 4:
        m_Counter = 0;
        break;
    case 6:
    {
        const vector3df p = PlayerPos();
        // The end farther from the player: with ends at Y 0 and 20 and the player at 5, the
        // squares are 25 and 225, so point 6 is taken.
        m_AimPos = p.getDistanceFromSQ(fixPos[5]) > p.getDistanceFromSQ(fixPos[6]) ? fixPos[5] : fixPos[6];
        // Number of calls on the floor. The highest, 6, matches the floor mobs at indices 4 to 9.
        m_PendingCount = m_Lives >= 3 ? 4 : m_Lives == 2 ? 5 : 6;
        m_Counter = 0;
        break;
    }
    case 8:
        ShowAura(true);
        [[fallthrough]];
    case 14:
    {
        m_bActive = false;
        std::snprintf(m_BossAnim, sizeof m_BossAnim, "%s", "be_attack_back");
        StartAnim(m_bRight ? "be_attack_back_r" : "be_attack_back_l", false);
        break;
    }
    case 9:
        m_bActive = false;
        StartBossAnim("laugh", false);
        ShowAura(true);
        m_AimPos = m_Pos + vector3df(0.0f, 0.0f, 10.0f);
        boss_first_stage = false;
        // Refilled for the second stage, which TakeHit counts down in the same way.
        m_Lives = 4;
        break;
    case 11:
        SetVisible(true);
        SetRight(true);
        // Has to follow SetRight, which restarts the clip kept in m_BossAnim and would otherwise
        // leave that one playing.
        StartAnim("idle_ground_l", true);
        break;
    case 12:
        StartAnim("boss_falling", false);
        m_AimPos = m_Pos;
        break;
    case 13:
        StartAnim("boss_rising", false);
        break;
    case 15:
    {
        StartAnim("laugh_l", false);
        boss::BeginDeath();
        boss_second_stage = true;
        CMainGame* game = getGame();
        SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
        if (SFX_PARTICLE* ring = fx ? fx->getGetGemSFX(true) : nullptr)
        {
            ring->setPosition(vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 0.2f), 0.0f);
            ring->timer = SFX_TIMER_START_B;
        }
        break;
    }
    default:
        break;
    }
    m_State = state;
    m_StateTime = 0;
    m_BlinkTime = 0;
}

// Builds the fight from the level: the arena points, then the mobs found on the linked waypoints.
// The list is cleared first, so a restart does not append to the old one.
void CBossWizard::Start()
{
    StartBossAnim("idle_air", true);
    m_bHarmful = true;
    SetAppear(true);
    m_Counter = m_PendingCount = m_StateTime = 0;
    m_Lives = 4;
    boss::FillArenaPoints(fixPos, k_fixPosCount, *this);
    m_Mobs.clear();
    for (int32_t id : m_MobWaypointIds)
    {
        CDynamicObject* m = g_pLevel ? g_pLevel->FindObj(g_pLevel->GetObjUidOnWaypiont(id)) : nullptr;
        // A null is stored too, so the later mobs keep the indices that GroupStart and OnFloor
        // count on.
        m_Mobs.push_back(m);
        if (m)
        {
            m->SetAppear(false);
            m->m_ActiveRange = boss::k_bossRange;
        }
    }
    if (static_cast<int>(m_Mobs.size()) < k_mobCount)
        std::fprintf(stderr, "wizard: %d mobs linked, %d expected; the missing ones are skipped\n",
                     static_cast<int>(m_Mobs.size()), k_mobCount);
    m_Pos = fixPos[0];
    SetState(1);
}

// m_Counter is the leg being flown, 0 to 5, through points 2, 3, 4, 3, 2 and 1. Legs 1 and 4,
// between points 2 and 3, go at 4.5, the others at 1.5. m_PendingCount is here a flag for a fire
// not yet thrown.
void CBossWizard::Route()
{
    static const int k_points[6] = {2, 3, 4, 3, 2, 1};
    const int m = m_Counter < 0 || m_Counter > 5 ? 5 : m_Counter;
    m_RoutePos = fixPos[k_points[m]];
    // Near the aim point he stops to throw: one frame starts the clip, and the fire leaves when it
    // ends. m_Counter is untouched, so he then resumes the same leg.
    if (m_PendingCount > 0 && boss::Arrived(m_Pos, m_AimPos, k_fireAimSq))
    {
        if (std::strcmp(m_BossAnim, "attack_fire") != 0)
        {
            StartBossAnim("attack_fire", false);
            CheckPosSetRight(PlayerPos(), true);
            m_StateTime = 0;
        }
        else if (ClipDone())
        {
            DoAttack(0);
            m_PendingCount = 0;
            StartBossAnim("idle_air", true);
            CheckPosSetRight(PlayerPos(), true);
        }
        UpdateBeePos(-1);
        return;
    }
    if (boss::Arrived(m_Pos, m_RoutePos))
    {
        m_Counter = m + 1;
        if (m == 5)
            SetState(4);
        else if (m_Lives <= 2 && m == 0)
        {
            m_PendingCount = 1;
            m_AimPos = (fixPos[2] + fixPos[3]) * 0.5f;
            m_AimPos.Y += static_cast<float>(getRand(-4, 4));
        }
        else if (m_Lives <= 2 && m == 2)
        {
            m_PendingCount = 1;
            m_AimPos = fixPos[4] + k_down_vec;
        }
    }
    else
        MoveToPos(m_RoutePos, (m == 1 || m == 4 ? 4.5f : 1.5f) * m_Step);
    UpdateBeePos(-1);
}

// Picks the first bee of the group still patrolling; those passed over before it are marked gone
// and hidden. With none left he goes down to the floor.
void CBossWizard::ChooseBee()
{
    const int first = GroupStart();
    CDynamicObject* chosen = nullptr;
    for (int k = 0; k < 4 && !chosen; ++k)
    {
        CDynamicObject* bee = Mob(first + k);
        if (!bee)
            continue;
        if (bee->m_State == k_mobStatePatrol)
        {
            chosen = bee;
            m_Counter = first + k;
        }
        else
        {
            bee->m_State = k_beeGone;
            bee->SetAppear(false);
        }
    }
    if (!chosen)
    {
        SetState(6);
        return;
    }
    // Taken once: the bee flies to this spot and does not follow the player.
    m_AimPos = PlayerPos();
    SetState(5);
    StartBossAnim("call", false);
    UpdateBeePos(-1);
}

void CBossWizard::BeeAttack()
{
    if (std::strcmp(m_BossAnim, "call") == 0 && ClipDone())
        StartBossAnim("idle_air", true);
    CDynamicObject* b = Mob(m_Counter);
    if (!b || b->m_State == k_beeGone)
        SetState(4);
    else if (boss::Arrived(b->m_Pos, m_AimPos))
    {
        b->m_State = k_beeGone;
        const int kind = b->m_AttackSfxKind;
        // Lent to the bee for this one effect and put back below, since the same actor is used
        // again when the ring next opens.
        b->m_AttackSfxKind = 6;
        b->CallAttackSFX(b->m_Pos);
        b->m_AttackSfxKind = kind;
        b->SetAppear(false);
        SetState(4);
    }
    else
    {
        b->MoveToPos(m_AimPos, 6.0f * b->m_Step);
        if (b->m_Pos.Y < m_AimPos.Y)
            b->m_FaceDir = k_right_vec;
        else if (b->m_Pos.Y > m_AimPos.Y)
            b->m_FaceDir = k_left_vec;
    }
    UpdateBeePos(m_Counter);
}

// Calls one mob each time a call clip ends until m_Counter reaches m_PendingCount, then rests and
// leaves through state 1. Hits in the first stage count only during this state.
void CBossWizard::OnFloor()
{
    CDynamicObject* next = nullptr;
    // Starts at 4 plus the calls made and passes mobs still patrolling from an earlier round. If
    // mob 4 is out, the first call takes 5; the next search starts at 5, finds it out and takes 6.
    for (int i = m_Counter + 4; i <= 9 && !next; ++i)
    {
        CDynamicObject* m = Mob(i);
        if (m && m->m_State != k_mobStatePatrol)
            next = m;
    }
    // No mob is free, so the count is closed early and the 2000 ms rest begins now instead of
    // waiting for calls that cannot come.
    if (!next && m_Counter < m_PendingCount)
    {
        m_Counter = m_PendingCount;
        m_StateTime = 0;
        StartBossAnim("idle_ground", true);
    }
    if (m_Counter >= m_PendingCount)
    {
        if (m_StateTime >= 2000)
        {
            SetState(1);
            return;
        }
        // The looping idle never ends; only the last call's clip does.
        if (std::strcmp(m_BossAnim, "idle_ground") != 0 && ClipDone())
        {
            m_StateTime = 0;
            StartBossAnim("idle_ground", true);
        }
    }
    else if (next && ClipDone())
    {
        StartBossAnim("call", false);
        const vector3df f = m_bRight ? k_right_vec : k_left_vec;
        next->m_Pos = next->m_LastPos = m_Pos + f;
        const vector3df rightEnd = fixPos[6] + k_right_vec * 2.0f, leftEnd = fixPos[5] + k_left_vec * 2.0f;
        if (CMob* mob = dynamic_cast<CMob*>(next))
        {
            // The mob first walks to the side he faces; both patrol ends lie 2 beyond arena points
            // 5 and 6.
            mob->m_PatrolTo = m_bRight ? rightEnd : leftEnd;
            mob->m_PatrolFrom = m_bRight ? leftEnd : rightEnd;
            mob->m_ActionTime = 0;
        }
        next->m_FaceDir = f;
        next->m_State = k_mobStatePatrol;
        next->StartAnim("walk", false);
        next->SetAppear(true);
        ++m_Counter;
    }
    // The floor contact box: the wizard's own box shrunk by 0.9 about its
    // centre, so that it stays at the wizard wherever he stands.
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (player)
    {
        irr::core::aabbox3df box = GetBox();
        const vector3df c = box.getCenter(), h = box.getExtent() * (0.9f / 2.0f);
        box = irr::core::aabbox3df(c - h, c + h);
        if (box.intersectsWithBox(player->GetBox()))
            mobs::HurtPlayer(*this);
    }
}

void CBossWizard::StageChange()
{
    if (m_StateTime < 1000)
        return;
    ShowAura(false);
    if (CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr)
    {
        player->m_Pos = fixPos[2];
        player->m_Pos.Z = fixPos[5].Z;
    }
    if (g_pLevel)
    {
        for (int i = 0; i < g_pLevel->m_nBulletCount; ++i)
            if (g_pLevel->m_pBulletKinds[i] == BULLET_STONE)
                SetMobState(g_pLevel->FindObj(g_pLevel->m_pBulletUids[i]), 6);
        // Stones are left out of this sweep, or the state 6 just given to them would be
        // overwritten with 13.
        for (irr::u32 i = 0; i < g_pLevel->m_Actors.size(); ++i)
            if (CDynamicObject* a = g_pLevel->m_Actors[i]; a && a->m_bEnemyBody && !IsStone(*g_pLevel, a))
            {
                a->SetAppear(false);
                a->m_State = 13;
            }
    }
    // Assigned directly: SetState(13) would also start the rising clip.
    m_State = 13;
    if (m_pDragon)
        m_pDragon->SetState(2);
}

// The clock grows after the switch, so a state entered during it already has this frame's dt on
// its clock at its first step.
void CBossWizard::Update(long dt)
{
    if (boss::CutSceneFrame(*this, dt, false))
        return;
    switch (m_State)
    {
    case 0:
        Start();
        break;
    case 1:
        // Both have to hold: even if he is at point 1 from the start, 500 ms pass before the bees
        // come out.
        if (TeleportToPos(fixPos[1], 0.0f) && m_StateTime > 499)
            SetState(2);
        break;
    case 2:
    {
        const vector3df dirs[4] = {k_up_vec, k_down_vec, k_left_vec, k_right_vec};
        for (int k = 0; k < 4; ++k)
            if (CDynamicObject* bee = Mob(GroupStart() + k))
            {
                bee->m_Pos = m_Pos + dirs[k] * m_BeeRadius;
                bee->m_Pos.Z += (m_Box.getExtent().Z - bee->m_Box.getExtent().Z) / 2.0f;
            }
        // Grows from 0 and is clamped at 1.3. m_BeeAngle is still 0, so UpdateBeePos takes over in
        // state 3 at the same places without a jump.
        m_BeeRadius += 0.8f * m_Step;
        if (m_BeeRadius >= k_beeRing)
        {
            m_BeeRadius = k_beeRing;
            SetState(3);
            StartBossAnim("idle_air", true);
            CheckPosSetRight(PlayerPos(), true);
        }
        break;
    }
    case 3:
        Route();
        break;
    case 4:
        ChooseBee();
        break;
    case 5:
        BeeAttack();
        break;
    case 6:
        if (TeleportToPos(m_AimPos, 0.0f))
        {
            m_bActive = true;
            SetState(7);
            StartBossAnim("call", false);
            CheckPosSetRight(PlayerPos(), true);
            ShowAura(false);
        }
        break;
    case 7:
        OnFloor();
        break;
    case 8:
        SetMeshColor(boss::FlashColour(m_StateTime, boss::k_flashPeriod));
        if (m_StateTime >= 100)
        {
            // He flees past the end behind his back. Turning is switched off in state 8, which
            // keeps this target from changing sides in flight.
            m_AimPos = m_bRight ? fixPos[5] + k_left_vec * 6.0f : fixPos[6] + k_right_vec * 6.0f;
            if (boss::Arrived(m_Pos, m_AimPos))
            {
                SetMeshColor(boss::White());
                SetState(1);
            }
            else
                MoveToPos(m_AimPos, 4.5f * m_Step);
        }
        break;
    case 9:
        if (ClipDone())
        {
            if (m_StateTime % 100 < 50 && g_pLevel)
                g_pLevel->m_Camera.ShakeScreen(0, true, 0.1f, 2);
            if (TeleportToPos(m_AimPos, 1.5f))
            {
                if (getGame() && getGame()->m_pHUD)
                    getGame()->m_pHUD->m_blackout = 1;
                SetState(10);
            }
        }
        break;
    case 10:
        StageChange();
        break;
    case 11:
        // The playing clip is the trigger: when call_l ends the dragon's fires are thrown, and the
        // idle clip replaces it so that they are thrown once.
        if (std::strcmp(GetCurAnimName(), "call_l") == 0 && ClipDone())
        {
            DoAttack(2);
            StartAnim("idle_ground_l", true);
            m_StateTime = 0;
        }
        break;
    case 12:
        SetAppear(true);
        if (m_StateTime > 5999)
            SetState(13);
        break;
    case 13:
        m_StateTime = 0;
        StartAnim("idle_ground_l", true);
        if (m_pDragon)
            m_pDragon->SetState(10);
        SetState(11);
        break;
    case 14:
        SetMeshColor(boss::FlashColour(m_StateTime, boss::k_flashPeriod));
        if (m_StateTime > 1999)
        {
            SetState(13);
            SetMeshColor(boss::White());
        }
        break;
    case 15:
    {
        CMainGame* game = getGame();
        SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
        SFX_PARTICLE* ring = fx ? fx->getGetGemSFX(false) : nullptr;
        // The ring is started again whenever it has run out, until the 8000 ms are over.
        if (ring && ring->timer == SFX_TIMER_IDLE)
            ring->timer = SFX_TIMER_START_B;
        if (m_StateTime >= 8000)
        {
            boss_second_stage = false;
            boss::EndFight();
            SetState(16);
        }
        break;
    }
    default:
        break;
    }
    // Read after the switch, so a state entered this frame already counts. State 7 is excluded
    // because OnFloor tests a smaller box of its own, and while he blinks this test is skipped.
    const int s = m_State;
    if (s != 7 && s != 8 && s != 9 && s != 12 && s != 14 && s != 15 && s != 16 && m_BlinkTime == 0)
        boss::ContactDamage(*this, m_Pos);
    m_StateTime += static_cast<int32_t>(dt);
    CEnemy::Update(dt);
    if (m_BlinkTime > 0)
    {
        // Shown in the upper half of each 100 ms: 575 leaves 75 and shows him, 530 leaves 30 and
        // hides him. At zero he is made visible again, and TeleportToPos waits for that before it
        // reports arrival.
        SetVisible(m_BlinkTime % 100 > 49);
        m_BlinkTime -= static_cast<int32_t>(dt);
        if (m_BlinkTime <= 0)
        {
            m_BlinkTime = 0;
            SetVisible(true);
        }
    }
    if (s != 8 && s != 9 && s != 11 && s != 12 && s != 15 && s != 16)
    {
        const vector3df p = PlayerPos();
        if (p.Y > m_Pos.Y && !m_bRight)
            SetRight(true);
        else if (p.Y < m_Pos.Y && m_bRight)
            SetRight(false);
    }
    // The boss effect follows him, whatever placed it.
    boss::PlaceEffect(vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 1.0f));
}

// A stage takes five hits: 4 lives go to 3, 2, 1 and 0, and the fifth hit makes -1. In state 12
// the result is a flinch or his death, otherwise a retreat or the end of the first stage.
void CBossWizard::TakeHit(const vector3df& at, bool cry)
{
    --m_Lives;
    if (cry)
        SendDelayedMsg(MSG_HURT_CRY, 200, m_ActorUid, nullptr);
    const vector3df top(m_Pos.X, m_Pos.Y, m_Pos.Z + 1.0f);
    if (m_Lives >= 0)
    {
        if (m_State == 12)
            SetState(14);
        else
        {
            boss::ShowEffect(boss::k_hitEffect, at);
            SetState(8);
        }
    }
    else if (m_State == 12)
    {
        boss::ShowEffect(boss::k_deathEffect, top);
        SetState(15);
    }
    else
    {
        boss::ShowEffect(k_stageEndEffect, top);
        SetState(9);
    }
}

// Hits count only in states 7 and 12. Other attacks make the glass sound, except in 8 and 14; a
// touch that is no stomp hurts the player, except in 8, 9, 14 and 15.
void CBossWizard::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
    case MSG_CRUSHED:
        if (m_State == 7 || m_State == 12)
            TakeHit(msg->m_Extra.m_Vec, true);
        else if (m_State != 8 && m_State != 14)
            PlayUnlessPlaying(k_sfxGlass);
        break;
    case MSG_TOUCH:
    {
        CBoy* boy = mobs::Boy();
        if (msg->m_Extra.m_Int == -5 && boy && boy->IsFalling() && (m_State == 7 || m_State == 12))
        {
            mobs::PlayOnce(k_sfxHurt);
            // The cry has just been played, so TakeHit is told not to queue the delayed one as
            // well.
            TakeHit(msg->m_Extra.m_Vec, false);
            if (boy->m_Motion != MOTION_FALL_HIP)
                mobs::StompPlayer(*this, false);
        }
        else if (m_State != 8 && m_State != 9 && m_State != 14 && m_State != 15)
            mobs::HurtPlayer(*this);
        break;
    }
    case MSG_HURT_CRY:
        mobs::PlayOnce(k_sfxHurt);
        break;
    default:
        break;
    }
}

// Puts the fight back to state 0, from which Update calls Start.
void CBossWizard::ReInit()
{
    CEnemy::ReInit();
    m_State = 0;
    std::snprintf(m_BossAnim, sizeof m_BossAnim, "%s", "idle_air");
    StartBossAnim("idle_air", true);
    // Relies on m_BossAnim already being idle_air, which selects the diagonal facing.
    SetRight(false);
    boss_first_stage = true;
    boss_second_stage = false;
    m_BlinkTime = 0;
    m_ActiveRange = boss::k_bossRange;
    // The mobs are put away only if the arena points have been filled; before Start, point 0 is
    // still the origin set by the constructor.
    if (!boss::Arrived(fixPos[0], vector3df(0.0f, 0.0f, 0.0f), 0.0f))
        for (CDynamicObject* m : m_Mobs)
            if (m)
            {
                m->m_State = 0;
                m->SetAppear(false);
            }
    _is_boss_dead = false;
}
