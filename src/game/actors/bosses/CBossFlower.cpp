/*
 * Runs a boss that stands still and goes through idle waits, seed volleys and a tired rest.
 * Update() steps one state per frame, then tests contact damage, runs the angry voice's timer and
 * passes state and box to the head actor through PlaceHead(). Clip ends drive most steps, so
 * m_Clip tells Volley() and Tired() which clip has just run out. OnMessage() takes a hit in the
 * tired state alone, and the lives lost there pick the table row for the volleys that follow.
 * During a cut scene the whole cycle stands still.
 */
#include "CBossFlower.h"

#include <cstring>

#include "ActorFlags.h"
#include "BossRules.h"
#include "CBossFlowerHead.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "ObjectFx.h"
#include "WaypointKinds.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

// The zero cells are not reached, because the flower tires first: row 1 is {1, 2, 0} and
// BOSS_FLOWER_ATTACK_TIMES[1] is 2, so no third volley starts after one hit. Change both tables
// together.
const int32_t BOSS_FLOWER_ATTACK_COUNTS[5][3] = {{2, 0, 0}, {1, 2, 0}, {1, 2, 3}, {1, 3, 5}, {3, 4, 5}};
const int32_t BOSS_FLOWER_ATTACK_TIMES[5] = {1, 2, 3, 3, 3};

namespace
{
const int k_sfxSeed = 52;
const int k_sfxAngry = 160;
const int k_sfxHurt = 161;
const int k_sfxFall = 162;
const int k_sfxTired = 163;
//! Rest before the first volley and between later ones.
const int k_firstVolleyMs = 3000;
const int k_nextVolleyMs = 1000;
const int k_tiredMs = 10000;
const int k_voiceMinMs = 5000;
const int k_voiceMaxMs = 15000;

//! box turned by q, scaled by s (model axes first) and moved to at.
aabbox3df Place(aabbox3df box, const irr::core::quaternion& q, const vector3df& s, const vector3df& at)
{
    // Scaling the rows makes s act along the box's own axes, before the turn. The result is
    // axis-aligned again and encloses the turned box: the unit box turned 45 degrees about z grows
    // from 2 to about 2.83 in x and y.
    irr::core::matrix4 m;
    q.getMatrix(m);
    const float scale[3] = {s.X, s.Y, s.Z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[4 * row + col] *= scale[row];
    m.setTranslation(at);
    m.transformBoxEx(box);
    return box;
}
} // namespace

CBossFlower::CBossFlower(int typeId) : CEnemy(typeId)
{
    m_State = STATE_START;
    m_ActiveRange = 6;
    // The box follows a bone of the stem: made anew at every call.
    m_bCachedGetBox = false;
    for (int id : {k_sfxSeed, k_sfxAngry, k_sfxFall, k_sfxTired, k_sfxHurt})
        objects::Preload(id);
}

// Lives, volley count and the link to the head are not reset here: STATE_START does that on the
// first Update() outside a cut scene.
void CBossFlower::ReInit()
{
    CEnemy::ReInit();
    Play("idle", false);
    m_State = STATE_START;
    _is_boss_dead = false;
}

void CBossFlower::Play(const char* clip, bool loop)
{
    // Keeps the pointer, not a copy, so the name must outlive the clip; the callers pass string
    // literals.
    m_Clip = clip;
    StartAnim(clip, loop);
}

bool CBossFlower::ClipDone() const
{
    return !m_pTimeline || IsCurAnimFinished();
}

bool CBossFlower::ClipIs(const char* clip) const
{
    return std::strcmp(m_Clip, clip) == 0;
}

int CBossFlower::Hits() const
{
    // Four lives give row 0, none left gives row 4. The clamp keeps the -1 of the killing hit
    // inside the tables.
    const int h = 4 - m_Lives;
    return h < 0 ? 0 : (h > 4 ? 4 : h);
}

void CBossFlower::Update(long dt)
{
    if (boss::InCutScene())
    {
        if (ClipDone())
            Play("idle", false);
        CEnemy::Update(dt);
        return;
    }
    const int32_t ms = static_cast<int32_t>(dt);
    switch (m_State)
    {
    case STATE_START:
        m_pHead = g_pLevel ? g_pLevel->FindObjAs<CBossFlowerHead>(m_ActorUid + 1) : nullptr;
        m_bHarmful = true;
        SetAppear(true);
        m_bContactHurts = true;
        m_StateTime = 0;
        m_Volley = 0;
        m_ModelBox = aabbox3df(-1.2f, -1.2f, 0.0f, 1.2f, 1.2f, 0.6f);
        m_Lives = 4;
        Play("idle", false);
        m_State = STATE_IDLE;
        m_VoiceTime = 0;
        m_VoiceInterval = getRand(k_voiceMinMs, k_voiceMaxMs);
        break;
    case STATE_IDLE:
        if (ClipDone())
        {
            // Tired() turned contact damage off. It comes back here, once the "resume" clip has
            // run out, so touching the flower stays harmless while it recovers.
            m_bContactHurts = true;
            Play("idle", false);
        }
        m_StateTime += ms;
        if (m_StateTime > (m_Volley == 0 ? k_firstVolleyMs : k_nextVolleyMs))
        {
            m_State = STATE_VOLLEY;
            Play("attack_pre", false);
            m_SeedCount = 0;
            ++m_Volley;
        }
        break;
    case STATE_VOLLEY:
        Volley();
        break;
    case STATE_TIRED:
        Tired(dt);
        break;
    case STATE_HURT:
        m_StateTime += ms;
        m_bActive = false;
        SetMeshColor(boss::FlashColour(m_StateTime, boss::k_flowerFlashPeriod));
        if (ClipDone())
        {
            Play("resume", false);
            m_StateTime = 0;
            m_State = STATE_IDLE;
            SetMeshColor(boss::White());
            m_bActive = true;
        }
        break;
    case STATE_DYING:
        if (ClipDone())
        {
            m_State = STATE_DEAD;
            boss::EndFight();
            mobs::PlayOnce(k_sfxFall);
        }
        break;
    case STATE_DEAD:
        SetAppear(false);
        break;
    default:
        break;
    }

    CEnemy::Update(dt);
    if (m_State <= STATE_DEAD && m_bContactHurts)
        boss::ContactDamage(*this, GetBox().getCenter());
    // In the other states the voice timer stands still and later goes on from its old value.
    if (m_State == STATE_IDLE || m_State == STATE_VOLLEY)
    {
        m_VoiceTime += ms;
        if (m_VoiceTime > m_VoiceInterval)
        {
            m_VoiceTime = 0;
            m_VoiceInterval = getRand(k_voiceMinMs, k_voiceMaxMs);
            mobs::PlayOnce(k_sfxAngry);
        }
    }
    // Comes after the switch, so the head gets the state in which this frame ended.
    PlaceHead();
}

// One "attack" clip makes one seed, which leaves when the clip ends. After one hit, volley 2 has
// two seeds: "attack_pre" ends without a seed and starts attack 1, its end spits seed 1 and starts
// attack 2, its end spits seed 2. The count is then used up, and as the volley is the row's last
// the flower tires.
void CBossFlower::Volley()
{
    if (!ClipDone())
        return;
    if (ClipIs("attack"))
        SpawnSeed();
    const int h = Hits();
    const int v = m_Volley < 1 ? 1 : (m_Volley > 3 ? 3 : m_Volley);
    if (m_SeedCount < BOSS_FLOWER_ATTACK_COUNTS[h][v - 1])
    {
        Play("attack", false);
        ++m_SeedCount;
        return;
    }
    m_StateTime = 0;
    if (m_Volley == BOSS_FLOWER_ATTACK_TIMES[h])
    {
        // Back to 0, so the next idle takes the longer first wait and the next volley reads column
        // 0.
        m_Volley = 0;
        m_State = STATE_TIRED;
        Play("tire_pre", false);
    }
    else
    {
        Play("resume_1", false);
        m_State = STATE_IDLE;
    }
}

void CBossFlower::Tired(long dt)
{
    CSfxPlayer& sfx = CSfxPlayer::m_instance;
    if (_is_gameover)
        sfx.Stop(k_sfxTired);
    else if (!sfx.IsSfxPlaying(k_sfxTired))
        sfx.Play(k_sfxTired, 1, 100);
    m_bContactHurts = false;
    m_StateTime += static_cast<int32_t>(dt);
    if (m_StateTime > k_tiredMs)
    {
        m_StateTime = 0;
        m_State = STATE_IDLE;
        Play("resume", false);
        sfx.Stop(k_sfxTired);
    }
    else if (ClipDone() && !ClipIs("tire"))
    {
        // The ten seconds count from the end of "tire_pre".
        m_StateTime = 0;
        // Reached once per rest. Without the test for "tire", a flower without clips, whose clips
        // are over at once, would clear its timer each frame and never recover.
        Play("tire", true);
    }
}

void CBossFlower::SpawnSeed()
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_DANDELION_SEED) : -1;
    CDynamicObject* seed = uid != -1 ? g_pLevel->FindObj(uid) : nullptr;
    if (!seed)
        return;
    if (!mobs::IsZero(m_FaceDir))
        m_FaceDir.normalize();
    seed->m_Pos = seed->m_LastPos = m_Pos + m_FaceDir * 1.5f + vector3df(0.0f, 0.0f, 6.5f);
    seed->SetAppear(true);
    if (seed->m_pNode)
    {
        seed->m_pNode->setPosition(seed->m_Pos);
        seed->m_pNode->OnAnimate(0);
    }
    const vector3df player = g_pLevel->m_pPlayer ? g_pLevel->m_pPlayer->m_Pos : m_PlayerPos;
    vector3df d = player - seed->m_Pos;
    // The random part tilts the shot, more often down than up. The direction is normalized after
    // it, so the speed stays between 2.0 and 2.5 whatever the distance to the player.
    d.Z += getRand(-1.0f, 0.2f);
    if (!mobs::IsZero(d))
        d.normalize();
    const float speed = getRand(2.0f, 2.5f);
    seed->m_SpawnParam = 1;
    seed->m_State = 0;
    seed->m_ActiveRange = boss::k_bossRange;
    seed->m_MoveVel = d * speed;
    seed->StartAnim("jet", false);
    if (!_is_gameover)
        CSfxPlayer::m_instance.Play(k_sfxSeed, 1, 100);
    seed->Update(0);
}

aabbox3df CBossFlower::GetBox(const vector3df* pos)
{
    const aabbox3df unit(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    irr::scene::ISceneNode* bone = m_pTimeline && m_pNode ? m_pNode->getSceneNodeFromName("Bone11") : nullptr;
    if (bone)
        return Place(unit, bone->getRotation(), vector3df(1.0f, 1.0f, 1.0f), bone->getAbsolutePosition());
    return Place(unit, m_Rotation, vector3df(1.0f, 1.0f, 1.0f), *pos);
}

aabbox3df CBossFlower::GetBox()
{
    m_Box = GetBox(&m_Pos);
    m_BoxPos = m_Pos;
    return m_Box;
}

void CBossFlower::PlaceHead()
{
    irr::scene::ISceneNode* bone = m_pTimeline && m_pNode ? m_pNode->getSceneNodeFromName("Bone12") : nullptr;
    if (!bone || !m_pHead)
        return;
    const vector3df p = bone->getAbsolutePosition();
    // Saved before m_Pos changes, or the head's movement in this frame would read as zero.
    m_pHead->m_LastPos = m_pHead->m_Pos;
    m_pHead->m_Pos = p;
    m_pHead->m_Box = Place(aabbox3df(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.8f), bone->getRotation(),
                           bone->getAbsoluteTransformation().getScale(), p);
    m_pHead->m_BoxPos = p;
    m_pHead->m_State = m_State;
}

void CBossFlower::OnMessage(MsgObject* msg)
{
    // A hit leaves the tired state, so each rest allows one hit and further ones are dropped.
    if (msg->m_MsgId != MSG_ATTACKED || m_State != STATE_TIRED)
        return;
    --m_Lives;
    CSfxPlayer::m_instance.Stop(k_sfxTired);
    // Lives start at 4, so four hits bring them to 0 and the fifth to -1.
    if (m_Lives < 0)
    {
        boss::ShowEffect(boss::k_deathEffect, vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 3.0f));
        Play("die", false);
        m_State = STATE_DYING;
        boss::BeginDeath();
        return;
    }
    boss::ShowEffect(boss::k_hitEffect, msg->m_Extra.m_Vec);
    Play("hurt", false);
    m_State = STATE_HURT;
    CSfxPlayer::m_instance.Play(k_sfxHurt, 1, 100);
    m_StateTime = 0;
}
