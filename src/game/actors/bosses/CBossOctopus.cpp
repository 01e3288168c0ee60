/*
 * Drives a boss through a cycle of states: wake, throw, wait, tentacles, spit, tied and dive, then
 * wake again. Update() runs one state per frame, and the state starts the clip and picks the state
 * that follows, so clip ends and m_StateTime carry the cycle. m_Volley counts tentacle strikes
 * first and spit volleys after them. InitializePathList() stores way point ids, which Start() and
 * TentacleAttack() turn into actors later. OnMessage() breaks the cycle with a hurt, which joins
 * it again at the dive, or with the death.
 */
#include "CBossOctopus.h"

#include "ActorFlags.h"
#include "BossRules.h"
#include "CBoyServices.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMob.h"
#include "COctopusTentacle.h"
#include "CSfxPlayer.h"
#include "ESceneNodeTypes.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

const int32_t SPIT_ATTACK_NUM[5] = {3, 5, 7, 7, 7};

namespace
{
const int k_sfxAngry = 174;
const int k_sfxHurt = 175;
const int k_sfxInkShot = 176;
const int k_sfxInkSpread = 177;
const int k_sfxBlade = 178;
const int k_waitMs = 3000;
const int k_strikeMs = 5000;
const int k_firstSpitWaitMs = 1000;
const int k_nextSpitWaitMs = 6000;
const int k_shotMs = 200;
const int k_shakeMs = 700;
const int k_solidMs = 800;
const int k_tiedMs = 5000;
const int k_voiceMinMs = 5000;
const int k_voiceMaxMs = 15000;
//! Tentacle strikes, then spit volleys, before the next phase.
const int k_lastVolley = 2;
} // namespace

CBossOctopus::CBossOctopus(int typeId) : CEnemy(typeId)
{
    m_State = STATE_START;
    m_ActiveRange = boss::k_bossRange;
    m_Mobs.reallocate(2);
    for (int id : {k_sfxAngry, k_sfxInkShot, k_sfxInkSpread, k_sfxBlade, k_sfxHurt})
        objects::Preload(id);
}

CBossOctopus::~CBossOctopus()
{
    m_MobWaypointIds.clear();
    m_Mobs.clear();
    m_MobPositions.clear();
}

void CBossOctopus::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    if (!wp || !res)
        return;
    // The position k gives a link its role, so a missing link is skipped without shifting the
    // roles of those after it.
    for (int k = 0; k < wp->linkCount; ++k)
    {
        WAYPOINT* linked = res->GetLinkedWaypoint(wp, k);
        if (!linked)
            continue;
        if (k == 0)
            CEnemy::InitializePathList(linked, res, once);
        else if (k == 1)
            m_TentacleWaypointA = linked->id;
        else if (k == 2)
            m_TentacleWaypointB = linked->id;
        else if (k == 3)
            m_SpitTarget = linked->pos;
        // Tested apart from the position, so a mob link among the first four serves in both ways.
        if (linked->kind == WP_MOB)
        {
            m_MobWaypointIds.push_back(linked->id);
            m_MobPositions.push_back(linked->pos);
        }
    }
    // May stay null: the methods that use the head light check it, so a model without this node
    // fights on without one.
    irr::scene::ISceneNode* body = m_pNode ? m_pNode->getSceneNodeFromName("Object01") : nullptr;
    m_pHeadLight = body ? body->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH) : nullptr;
}

void CBossOctopus::Play(const char* clip, bool loop)
{
    m_ClipLoop = loop;
    StartAnim(clip, loop);
}

bool CBossOctopus::ClipDone() const
{
    return m_pTimeline ? IsCurAnimFinished() : !m_ClipLoop;
}

void CBossOctopus::SetHeadLightColor(irr::video::SColor c)
{
    if (!m_pHeadLight || m_pHeadLight->getMaterialCount() == 0)
        return;
    irr::video::SMaterial& m = m_pHeadLight->getMaterial(0);
    m.Ambient = m.Diffuse = m.Emissive = c;
}

aabbox3df CBossOctopus::GetHeadLightBbox()
{
    return m_pHeadLight ? m_pHeadLight->getBoundingBox() : aabbox3df(m_Pos, m_Pos);
}

void CBossOctopus::Update(long dt)
{
    if (boss::InCutScene())
    {
        // The switch below is skipped, so the cycle and its timers go on afterwards where they
        // stopped.
        if (ClipDone())
            Play("idle", false);
        boss::CutSceneFrame(*this, dt, true);
        return;
    }
    const int32_t ms = static_cast<int32_t>(dt);
    switch (m_State)
    {
    case STATE_START:
        Start();
        break;
    case STATE_WAKE:
        if (ClipDone())
        {
            Play("throw_enemy", false);
            m_State = STATE_THROW;
            for (irr::u32 i = 0; i < m_Mobs.size(); ++i)
            {
                CDynamicObject* mob = m_Mobs[i];
                // ReInit() comes first, since the hidden state must stand after it:
                // UpdateMobPosOnBoss() and SpawnMob() pass over a mob that is not hidden. Each new
                // cycle comes through here, so the same mobs are thrown again.
                mob->ReInit();
                mob->m_State = ACTOR_STATE_HIDDEN;
                mob->SetAppear(false);
                mob->StartAnim("spawn", true);
            }
        }
        break;
    case STATE_THROW:
        // The mobs follow the bones up to the last frame of the clip, so SpawnMob() sends them off
        // from where the bones hold them.
        UpdateMobPosOnBoss();
        if (ClipDone())
        {
            Play("throw_enemy_1", false);
            SpawnMob();
            SetNextAnim("idle", true);
            m_State = STATE_WAIT;
        }
        break;
    case STATE_WAIT:
        m_StateTime += ms;
        if (m_StateTime > k_waitMs)
        {
            m_StateTime = 0;
            Play("idle_into_water", false);
            m_Volley = 0;
            m_State = STATE_TENTACLES;
        }
        break;
    case STATE_TENTACLES:
        Tentacles(ms);
        break;
    case STATE_SPIT_IDLE:
        SpitIdle(ms);
        break;
    case STATE_SPIT:
        Spit(ms);
        break;
    case STATE_TO_TIED:
        if (ClipDone())
        {
            Play("tied_out_water", false);
            m_State = STATE_TIED;
            m_ShakeTime = 0;
        }
        break;
    case STATE_TIED:
        Tied(ms);
        break;
    case STATE_DIVE:
        // Both ways out of the tied state meet here, with a hit and without. STATE_WAKE follows,
        // not STATE_START, so lost lives stay lost.
        if (ClipDone())
        {
            Play("idle_out_water", false);
            m_State = STATE_WAKE;
        }
        break;
    case STATE_HURT:
        m_StateTime += ms;
        SetMeshColor(boss::FlashColour(m_StateTime, boss::k_flashPeriod));
        if (ClipDone())
        {
            Play("hurt_into_water", false);
            m_State = STATE_DIVE;
            m_StateTime = 0;
            SetMeshColor(boss::White());
        }
        break;
    case STATE_DYING:
        // The test page enters here with its own clip and no entry step:
        // without clips the death is over at once.
        if (!m_pTimeline || IsCurAnimFinished())
        {
            // Leaving the state in the same step keeps EndFight() to a single call.
            m_State = STATE_DEAD;
            boss::EndFight();
        }
        break;
    case STATE_DEAD:
        SetAppear(false);
        break;
    default:
        break;
    }
    // No voice while it spits, is hurt or dies; its timer stands still then.
    if ((m_State >= STATE_WAKE && m_State <= STATE_SPIT_IDLE) ||
        (m_State >= STATE_TO_TIED && m_State <= STATE_DIVE))
        Voice(ms);
    CEnemy::Update(dt);
}

void CBossOctopus::Start()
{
    m_bHarmful = false;
    SetAppear(true);
    m_bActive = false;
    _is_boss_dead = false;
    m_Lives = 4;
    m_StateTime = m_SpitNumber = m_Volley = 0;
    Play("idle", false);
    // Emptied first, or a second run of Start() would hold each mob twice.
    m_Mobs.set_used(0);
    m_State = STATE_WAKE;
    for (irr::u32 i = 0; i < m_MobWaypointIds.size(); ++i)
    {
        // Only a mob is held: a link whose way point made no mob (or
        // something else) is passed over.
        CMob* mob = g_pLevel ? g_pLevel->FindObjAs<CMob>(g_pLevel->GetObjUidOnWaypiont(m_MobWaypointIds[i]))
                             : nullptr;
        if (!mob)
            continue;
        mob->m_ActiveRange = boss::k_bossRange;
        m_Mobs.push_back(mob);
        SendMsg(MSG_DISAPPEAR, mob->m_ActorUid, nullptr);
    }
    m_VoiceTime = 0;
    m_VoiceInterval = getRand(k_voiceMinMs, k_voiceMaxMs);
}

// Counted from the end of the dive clip, strikes come at about 0, 5 and 10 seconds. At 15 seconds
// m_Volley reaches 3, above k_lastVolley, and the spitting begins.
void CBossOctopus::Tentacles(int32_t ms)
{
    if (ClipDone())
    {
        // Only "idle_into_water" ends here: the first strike comes with it.
        m_StateTime = 0;
        Play("idle_in_water", true);
        TentacleAttack();
    }
    m_StateTime += ms;
    if (m_StateTime <= k_strikeMs)
        return;
    // Subtracting keeps the overshoot, so the strikes hold their beat at any frame rate: after
    // 5020 ms the next interval starts at 20.
    m_StateTime -= k_strikeMs;
    ++m_Volley;
    if (m_Volley > k_lastVolley)
    {
        m_State = STATE_SPIT_IDLE;
        m_SpitWait = k_firstSpitWaitMs;
        Play("spit_out_water", false);
    }
    else
    {
        TentacleAttack();
    }
}

void CBossOctopus::SpitIdle(int32_t ms)
{
    if (ClipDone())
    {
        // The rising clip has ended: the count left over from the tentacles is cleared for the
        // spit volleys, and the wait starts over.
        m_Volley = 0;
        m_StateTime = 0;
        Play("spit_ink_idle", true);
    }
    m_StateTime += ms;
    if (m_StateTime < m_SpitWait)
        return;
    m_StateTime = 0;
    m_SpitCount = 0;
    const int v = m_Volley < 0 ? 0 : (m_Volley > 4 ? 4 : m_Volley);
    m_SpitNumber = SPIT_ATTACK_NUM[v];
    m_State = STATE_SPIT;
    if (m_Volley > k_lastVolley)
        Play("spit_ink_idle", true);
    else
        Play("spit_ink", false);
}

void CBossOctopus::Spit(int32_t ms)
{
    m_StateTime += ms;
    if (m_StateTime <= k_shotMs)
        return;
    m_StateTime = 0;
    // Volleys 0, 1 and 2 have fired 3, 5 and 7 shots. With the count at 3 this is the way out,
    // taken before another shot.
    if (m_Volley > k_lastVolley)
    {
        m_State = STATE_TO_TIED;
        Play("spit_into_water", false);
        return;
    }
    Play("spit_ink", false);
    // Raised before SpitAttack(), which takes m_SpitCount - 1 as the shot's place in the row, from
    // 0 to m_SpitNumber - 1.
    ++m_SpitCount;
    SpitAttack();
    if (m_SpitCount >= m_SpitNumber)
    {
        m_State = STATE_SPIT_IDLE;
        ++m_Volley;
        Play("spit_ink_idle", true);
        m_SpitWait = k_nextSpitWaitMs;
    }
}

void CBossOctopus::Tied(int32_t ms)
{
    m_ShakeTime += ms;
    if (m_ShakeTime > k_shakeMs)
    {
        if (g_pLevel)
            g_pLevel->m_Camera.ShakeScreen(0, true, 0.1f, 2);
        // Keeps the shake to one per tied phase: the next would need another 10.7 seconds, and the
        // phase is over before that.
        m_ShakeTime = -10000;
    }
    if (ClipDone())
    {
        Play("tied", true);
        // The tied time starts over with the loop, so the rising clip does not use it up.
        m_StateTime = 0;
    }
    m_StateTime += ms;
    if (m_StateTime > k_solidMs)
    {
        SetHeadLightColor(boss::FlashColour(m_StateTime, boss::k_flashPeriod));
        // m_bActive marks the moment it turns solid, so the player is pushed out once and not on
        // each frame.
        if (!m_bActive)
        {
            m_bActive = true;
            PushPlayerOut();
        }
    }
    if (m_StateTime > k_tiedMs)
    {
        Play("tied_into_water", false);
        m_State = STATE_DIVE;
        m_bActive = false;
        SetHeadLightColor(boss::White());
    }
}

void CBossOctopus::PushPlayerOut()
{
    CDynamicObject* player = mobs::Player();
    if (!player || !boss::ContactDamage(*this, GetBox().getCenter()))
        return;
    // Out by half the model's width, through to the far side: one above
    // (or level with) the octopus lands below it, one below lands above.
    float s = -0.5f * (m_ModelBox.MaxEdge.X - m_ModelBox.MinEdge.X);
    // With a model 4 wide in x and the octopus at y 10, a player at y 11 is put at y 8 and one at
    // y 9 at y 12.
    if (player->m_Pos.Y < m_Pos.Y)
        s = -s;
    player->m_Pos.Y = m_Pos.Y + s;
}

void CBossOctopus::Voice(int32_t ms)
{
    m_VoiceTime += ms;
    if (m_VoiceTime <= m_VoiceInterval)
        return;
    m_VoiceTime = 0;
    m_VoiceInterval = getRand(k_voiceMinMs, k_voiceMaxMs);
    mobs::PlayOnce(k_sfxAngry);
}

void CBossOctopus::TentacleAttack()
{
    // 1 strikes with tentacle B, 2 with A and 3 with both. The blade sound plays even when no
    // tentacle was found.
    const int r = getRand(1, 3);
    auto strike = [this](int wpId) {
        COctopusTentacle* t =
            g_pLevel ? g_pLevel->FindObjAs<COctopusTentacle>(g_pLevel->GetObjUidOnWaypiont(wpId)) : nullptr;
        if (t)
            SendMsg(MSG_APPEAR, t->m_ActorUid, nullptr);
    };
    if (r == 2 || r == 3)
        strike(m_TentacleWaypointA);
    if (r % 2 == 1)
        strike(m_TentacleWaypointB);
    mobs::PlayOnce(k_sfxBlade);
}

void CBossOctopus::SpawnMob()
{
    for (irr::u32 i = 0; i < m_Mobs.size(); ++i)
    {
        CDynamicObject* mob = m_Mobs[i];
        if (mob->m_State != ACTOR_STATE_HIDDEN)
            continue;
        ExtraMsg extra = {};
        extra.m_Vec = mob->m_Pos;
        SendMsg(MSG_APPEAR, mob->m_ActorUid, &extra);
    }
}

void CBossOctopus::UpdateMobPosOnBoss()
{
    static const char* const k_bones[2] = {"bone70", "bone57"};
    // There are two bones, so a third held mob would keep its own position; SpawnMob() still sends
    // it out.
    for (irr::u32 i = 0; i < m_Mobs.size() && i < 2; ++i)
    {
        CDynamicObject* mob = m_Mobs[i];
        if (mob->m_State != ACTOR_STATE_HIDDEN)
            continue;
        irr::scene::ISceneNode* bone = m_pNode ? m_pNode->getSceneNodeFromName(k_bones[i]) : nullptr;
        if (bone)
            mob->m_Pos = bone->getAbsolutePosition();
        if (mob->m_pNode)
            mob->m_pNode->setVisible(true);
    }
}

void CBossOctopus::SpitAttack()
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_OCTOPUS_INK) : -1;
    CDynamicObject* ink = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
    if (!ink)
        return;
    const vector3df& b = m_Pos;
    const vector3df& t = m_SpitTarget;
    // The shot starts halfway between the octopus and the spit target, at the target's height, and
    // gets no speed along z.
    ink->m_Pos = ink->m_LastPos = vector3df((b.X + t.X) / 2.0f, (b.Y + t.Y) / 2.0f, t.Z);
    ink->SetAppear(true);
    ink->m_ActiveRange = boss::k_bossRange;
    const int n = m_SpitNumber;
    const float k = static_cast<float>(m_SpitCount - 1);
    const float w = n > 4 ? 12.7f : 7.6f;
    // The row's step: a fraction, so never in integers; a volley of one
    // shot has no step.
    const float f = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    const float fx = m_FaceDir.X, fy = m_FaceDir.Y;
    const vector3df& i = ink->m_Pos;
    ink->m_State = 0;
    // k * f runs from 0 to 1 over a volley. With three shots and facing (1, 0), the terms in fx
    // give 3.8, 0 and -3.8 along y, so the shots fan out in even steps.
    ink->m_MoveVel = vector3df(t.X - i.X + k * f * fy * w, t.Y - i.Y + b.Y + 0.5f * fx * w - k * f * fx * w, 0.0f);
    mobs::PlayOnce(k_sfxInkShot);
}

void CBossOctopus::OnMessage(MsgObject* msg)
{
    if (msg->m_MsgId != MSG_ATTACKED)
        return;
    // Recorded before the test, so an attack that does no harm still leaves its kind.
    m_AttackSfxKind = msg->GetAttackKind();
    if (m_AttackSfxKind != ATTACK_HIP_DROP || m_State != STATE_TIED)
        return;
    --m_Lives;
    if (m_Lives < 0)
    {
        vector3df at = msg->m_Extra.m_Vec;
        at.Z -= 1.0f;
        boss::ShowEffect(boss::k_deathEffect, at);
        Play("dead", false);
        m_State = STATE_DYING;
        boss::BeginDeath();
    }
    else
    {
        boss::ShowEffect(boss::k_hitEffect, msg->m_Extra.m_Vec);
        Play("hurt", false);
        m_StateTime = 0;
        m_bActive = false;
        m_State = STATE_HURT;
        mobs::PlayOnce(k_sfxHurt);
    }
    // The tied state may have left the light in a flash colour, and neither the hurt nor the dying
    // state sets it again.
    SetHeadLightColor(boss::White());
    // Sent after the killing hit as well as after a hurt.
    if (CDynamicObject* player = mobs::Player())
    {
        ExtraMsg extra = {};
        extra.m_Int = MSG_EXTRA_STRONG;
        SendMsg(MSG_STOMPED, player->m_ActorUid, &extra);
    }
}
