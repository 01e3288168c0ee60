/*
 * Runs a three-stage snowman fight as numbered states. StateStep() handles clips, throws and the
 * choice of the next state; UpdatePos() moves the snowman and raises m_bArrived when a move is
 * over, which StateStep() or, in state 9, OnMessage() takes back. Messages turn the fight: a
 * snowball pushes it back, a trigger makes it fall, and after four double throws from the floor it
 * goes on to the next stage. The fall of the last stage ends in fire and death.
 */
#include "CBossSnowMan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ActorFlags.h"
#include "BossRules.h"
#include "CBoy.h"
#include "CBoyServices.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CSnowBall.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ObjectFx.h"
#include "Path.h"
#include "RidingCommon.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{
const int k_sfxMelt = 167;
const int k_sfxDoorOpen = 165;
const int k_sfxFallAttack = 166;
const int k_sfxHurt = 164;
const int k_range = 9;
//! Pushed back and jumping forward: units per second, and how long.
const float k_pushSpeed = 1.5f;
const int k_pushMs = 1200;
// How long a hit holds it when three pushes have already been taken and it gives no more ground.
const int k_pausedPushMs = 500;
const float k_sinkSpeed = 7.0f;
const float k_fallSpeed = 7.0f;
const float k_jumpSpeed = 2.5f;
const float k_chaseSpeed = 6.0f;
const float k_toPathSpeed = 10.0f;
const float k_airPathSpeed = 2.0f;
const float k_burnSpeed = 3.0f;
const float k_riseSpeed = 6.0f;
const float k_dropSpeed = 10.0f;
//! The snowman's hit effect: custom colour, ring and snow, one ring.
const boss::EffectSwitches k_snowHit = {true, true, false, false, true, 1, 1.0f};

//! A ball still in the snowman's hand: taken by its spawn (which marks it
//! 1 or 2; a yeti's ball is 0) and not thrown yet. The hand's pointer
//! outlives the throw, and a thrown ball is neither held nor thrown again;
//! nor is one the player has lifted (hidden too, but in his hands).
bool Held(const CDynamicObject* ball)
{
    if (!ball || ball->m_State != ACTOR_STATE_HIDDEN || ball->m_SpawnParam == 0)
        return false;
    const CBoy* boy = boy::player();
    return !boy || boy->m_pHeld != ball;
}

//! Every axis of a and b within 1e-6.
bool Near(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= 1e-6f && std::fabs(a.Y - b.Y) <= 1e-6f && std::fabs(a.Z - b.Z) <= 1e-6f;
}

//! Moves p toward target by step; snaps when closer than that. True when
//! it arrived.
bool StepToward(vector3df& p, const vector3df& target, float step)
{
    const vector3df d = target - p;
    const float len = d.getLength();
    // With 0.05 left and a step of 0.1, p lands on the target. This branch also takes a distance
    // of zero, so the division below never sees one.
    if (len <= step)
    {
        p = target;
        return true;
    }
    p += d * (step / len);
    return false;
}
} // namespace

// Row: stage; column: throw within the round; the height is added to the snowman's z. Stage 0
// throws with a count of 1 each time and so reads 0.5; stage 2 throws low, middle and high at 0.2,
// 0.8 and 2.4.
const float CBossSnowMan::SNOW_BULLET_THROW_HEIGHT[3][3] = {{0.5f, 0.0f, 0.0f}, {0.2f, 2.4f, 2.4f}, {0.2f, 0.8f, 2.4f}};

CBossSnowMan::CBossSnowMan(int typeId) : CEnemy(typeId)
{
    m_ActiveRange = k_range;
    for (int id : {k_sfxMelt, k_sfxDoorOpen, k_sfxFallAttack, k_sfxHurt})
        objects::Preload(id);
}

CBossSnowMan::~CBossSnowMan()
{
    delete m_pAirPath;
}

CBossSnowMan* CBossSnowMan::InLevel()
{
    CLevel* level = g_pLevel;
    if (!level)
        return nullptr;
    for (unsigned i = level->m_Actors.size(); i-- > 0;)
    {
        const CDynamicObject* a = level->m_Actors[i];
        if (a && a->m_Kind == WP_BOSS_SNOWMAN)
            return level->FindObjAs<CBossSnowMan>(a->m_ActorUid);
    }
    return nullptr;
}

int CBossSnowMan::StageIndex() const
{
    return std::max(0, std::min(2, static_cast<int>(m_Stage)));
}

bool CBossSnowMan::ClipDone() const
{
    return !m_pTimeline || IsCurAnimFinished();
}

bool CBossSnowMan::ClipIs(const char* prefix) const
{
    // The prefix covers the "_l" and "_r" forms, and longer names too: "laugh" also matches
    // "laugh_air_l", which state 15 relies on.
    return std::strncmp(GetCurAnimName(), prefix, std::strlen(prefix)) == 0;
}

vector3df CBossSnowMan::PlayerPos() const
{
    return g_pLevel && g_pLevel->m_pPlayer ? g_pLevel->m_pPlayer->m_Pos : m_PlayerPos;
}

void CBossSnowMan::InitializePathList(WAYPOINT* wp, CGameResource* res, bool once)
{
    CEnemy::InitializePathList(wp, res, once);
    if (!wp)
        return;
    // Link order is stage order: the first link with bit 2 gives the floor of stage 0, the next
    // that of stage 1. ReInit() fills the list up to three, so the links have to be read before it
    // runs.
    for (int k = 0; k < wp->linkCount; ++k)
    {
        const WAYPOINT* link = riding::Linked(wp, res, k);
        if (!link || link->kind != WP_PATH_POINT)
            continue;
        if (link->flags & 1)
        {
            // Bit 1 gives the facing, kept flat. A link straight above or below has no flat
            // direction and leaves the old facing.
            vector3df d = link->pos - wp->pos;
            d.Z = 0.0f;
            if (d.getLengthSQ() > 0.0f)
            {
                d.normalize();
                m_FaceDir = m_StartFaceDir = d;
            }
        }
        if (link->flags & 2)
            m_StandPoints.push_back(link->pos);
    }
}

void CBossSnowMan::ReInit()
{
    CEnemy::ReInit();
    CBoy* boy = boy::player();
    CMainGame* game = getGame();
    // A check point at the origin counts as none, and the fight then starts at stage 0.
    const bool stored = boy && !Near(boy->m_CheckPointPos, vector3df(0.0f, 0.0f, 0.0f));
    m_Stage = 0;
    if (stored && game)
    {
        const int saved = game->m_SavedBossStage;
        m_Stage = std::max(0, std::min(2, saved));
        if (m_Stage != saved)
            std::fprintf(stderr, "Snowman: saved stage %d is out of 0-2, taken as %d\n", saved, m_Stage);
    }
    m_AttackCount = m_PushCount = m_MoveTime = m_PushTimeLeft = m_AirCount = 0;
    // Collected anew at each restart; without the clear the old positions would stay in front.
    m_SwitchPositions.clear();
    m_bBallOver = false;
    m_pBall = m_pBall2 = nullptr;
    if (g_pLevel)
    {
        g_pLevel->PlaySceneAnim(0, 0);
        g_pLevel->PlaySceneAnim(1, 0);
        for (unsigned i = 0; i < g_pLevel->m_Actors.size(); ++i)
        {
            const CDynamicObject* a = g_pLevel->m_Actors[i];
            // Actor order is stage order: the snowman stands on the first switch found in stage 0.
            if (a && a->m_Kind == WP_SNOW_BOARD_SWITCH)
                m_SwitchPositions.push_back(a->m_SpawnPos);
        }
    }
    // A level short of switches or floor points stands the missing stages
    // on the snowman's own start.
    const unsigned switches = m_SwitchPositions.size();
    const unsigned floors = m_StandPoints.size();
    if (switches < 3 || floors < 3)
        std::fprintf(stderr, "Snowman: the level has %u of 3 snow-board switches and %u of 3 floor points; "
                             "the missing ones are its spawn point\n",
                     switches, floors);
    while (m_SwitchPositions.size() < 3)
        m_SwitchPositions.push_back(m_SpawnPos);
    while (m_StandPoints.size() < 3)
        m_StandPoints.push_back(m_SpawnPos);
    // Built once and kept over restarts; the destructor frees it. It passes 4.2 above the third
    // switch, from 5.2 on the +x side to 5.2 on the -x side.
    if (!m_pAirPath)
    {
        const vector3df s = m_SwitchPositions[2];
        m_pAirPath = new Path(vector3df(s.X + 5.2f, s.Y, s.Z + 4.2f), vector3df(s.X - 5.2f, s.Y, s.Z + 4.2f));
    }
    m_State = 0;
    m_StateTime = 0;
    m_FireCount = 0;
    // Starts 0.1 above the switch, while m_LandPos is the exact spot used by FallOff() and by the
    // landings.
    m_Pos = m_SwitchPositions[StageIndex()] + vector3df(0.0f, 0.0f, 0.1f);
    m_LandPos = m_SwitchPositions[StageIndex()];
    _is_boss_dead = false;
    boss_second_stage = true;
    StartBossAnim("idle", true);
}

void CBossSnowMan::SetState(int state)
{
    m_State = state;
    // A caller that wants another start time sets it after this call, as is done for states 6 and
    // 14.
    m_StateTime = 0;
    if (state == 16)
        _is_boss_dead = true;
    else if (state == 17)
        CSfxPlayer::m_instance.PlayMusic(boss::k_deathMusic, 1);
}

void CBossSnowMan::StartBossAnim(const char* name, bool loop)
{
    // The side is read now, so m_bLeft has to be set before the call; a later turn does not change
    // the running clip.
    const std::string clip = std::string(name) + (m_bLeft ? "_l" : "_r");
    StartAnim(clip.c_str(), loop);
}

// m_FaceDir itself stays: m_bLeft tells whether the snowman looks along it or against it. With
// m_FaceDir (1, 0, 0), a player 3 units toward +x is at angle 0 and gives left, one toward -x is
// at pi and gives right. On a zero vector the old side stays.
void CBossSnowMan::CheckFaceDir()
{
    vector3df d = PlayerPos() - m_Pos;
    if (d.getLengthSQ() == 0.0f)
        return;
    d.normalize();
    vector3df f = m_FaceDir;
    if (f.getLengthSQ() == 0.0f)
        return;
    f.normalize();
    m_bLeft = GetVectorRadius(d, f) <= irr::core::HALF_PI;
}

void CBossSnowMan::SpawnInto(CDynamicObject*& slot, int kind)
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(kind) : -1;
    CDynamicObject* ball = uid == -1 ? nullptr : g_pLevel->FindObj(uid);
    // With an empty pool the slot keeps its old ball, which Held() refuses once it has been
    // thrown.
    if (!ball)
        return;
    slot = ball;
    // State and mark come before HoldAt(), since Held() refuses a ball without them.
    ball->m_State = ACTOR_STATE_HIDDEN;
    ball->m_SpawnParam = kind == BULLET_SNOWBALL ? 1 : 2;
    ball->m_Pos = m_Pos;
    HoldAt(ball, m_bLeft ? "left" : "right");
    ball->SetAppear(true);
    ball->m_MoveVel = vector3df();
    ball->m_FaceDir = m_bLeft ? m_FaceDir : -m_FaceDir;
    ball->m_ActiveRange = boss::k_bossRange;
}

void CBossSnowMan::SpawnBullet(int kind)
{
    SpawnInto(m_pBall, kind);
}

void CBossSnowMan::SpawnBullet2(int kind)
{
    SpawnInto(m_pBall2, kind);
}

void CBossSnowMan::HoldAt(CDynamicObject* ball, const char* bone)
{
    if (!Held(ball) || !m_pNode)
        return;
    irr::scene::ISceneNode* b = m_pNode->getSceneNodeFromName(bone);
    if (!b)
        return;
    // Brings the bone's absolute position up to date before it is read; otherwise the ball could
    // trail the hand.
    b->updateAbsolutePosition(false);
    ball->m_Pos = b->getAbsolutePosition();
}

void CBossSnowMan::ThrowBullet(int mode, CDynamicObject* ball)
{
    if (!Held(ball))
        return;
    // From here on Held() is false for this ball, so a second call leaves its flight alone.
    ball->m_State = 0;
    const vector3df f = ball->m_FaceDir;
    const bool first = m_Stage == 0;
    switch (mode)
    {
    case 0:
        {
            // DoAttack() has already raised the count, so the first throw of a round has count 1
            // and reads column 0. In stage 1 the counts 1, 2 and 3 give 0.2, 2.4 and 2.4.
            const int n = std::max(0, std::min(2, static_cast<int>(m_AttackCount) - 1));
            ball->m_Pos = m_Pos + f * 2.9f;
            ball->m_Pos.Z += SNOW_BULLET_THROW_HEIGHT[StageIndex()][n];
            ball->m_MoveVel = f * 4.0f;
        }
        break;
    case 1:
        ball->m_MoveVel = vector3df(0.0f, 0.0f, -3.0f);
        break;
    case 2:
        // Modes 2 and 3 throw the pair from the floor. Both balls go the same way along x, toward
        // -x in stage 0, but at 6 and 8, so they come down apart.
        ball->m_MoveVel = vector3df(first ? -6.0f : 8.0f, 0.0f, 8.0f);
        break;
    case 3:
        ball->m_MoveVel = vector3df(first ? -8.0f : 6.0f, 0.0f, 8.0f);
        break;
    default:
        break;
    }
}

// Picks the next throw and leaves its answer in m_AttackCount: state 2 goes on to state 3 when it
// is not 0, and to m_NextState when it is. In stages 1 and 2 the count runs 0, 1, 2, 3: a big
// ball, two small ones, then -1 + 1 = 0 and a rest in state 1.
void CBossSnowMan::DoAttack()
{
    if (m_Stage == 0)
    {
        SpawnBullet(BULLET_SNOWBALL);
        m_AttackCount = 1;
        StartBossAnim("attack_snow_mid", false);
        return;
    }
    if (m_Stage != 1 && m_Stage != 2)
        return;
    const int b = m_AttackCount;
    // A ball reported over ends the round early in stage 2 and sends the snowman up: 700 ms at
    // k_riseSpeed make 4.2 units.
    if (m_Stage == 2 && m_bBallOver)
    {
        m_AttackCount = -1;
        m_NextState = 11;
        StartBossAnim("idle", false);
        m_MoveTime = 700;
    }
    else if (b == 0)
    {
        SpawnBullet(BULLET_BIG_SNOWBALL);
        StartBossAnim("attack_bomb_bot", false);
    }
    else if (b == 1 || b == 2)
    {
        SpawnBullet(BULLET_SNOWBALL);
        StartBossAnim(m_Stage == 2 && b == 1 ? "attack_snow_mid" : "attack_snow_hig", false);
    }
    else
    {
        m_AttackCount = -1;
        StartBossAnim("idle", false);
        m_NextState = 1;
    }
    m_bBallOver = false;
    m_AttackCount += 1;
}

void CBossSnowMan::UpdatePos(long dt)
{
    const float s = static_cast<float>(dt) / 1000.0f;
    const vector3df third = m_SwitchPositions.size() > 2 ? m_SwitchPositions[2] : m_SpawnPos;
    switch (m_State)
    {
    case 2:
        m_bArrived = true;
        if (m_Stage != 2)
            m_NextState = 3;
        break;
    case 4:
    case 6:
        {
            m_StateTime += static_cast<int32_t>(dt);
            const bool back = m_State == 4;
            // OnMessage() has already counted the hit. Hits 1 to 3 move it; a fourth finds 4 here,
            // holds it still for half a second and puts the count back to 3.
            if (back && m_PushCount > 3)
            {
                if (m_StateTime > k_pausedPushMs)
                {
                    m_PushCount = 3;
                    m_StateTime = 0;
                    m_bArrived = true;
                }
                break;
            }
            if (!back && m_PushCount < 0)
            {
                m_StateTime = 0;
                m_PushCount = 0;
                m_bArrived = true;
                break;
            }
            // Back is against the facing when it faces left, along it when
            // not; forward is the mirror.
            const float sign = (back ? -1.0f : 1.0f) * (m_bLeft ? 1.0f : -1.0f);
            const vector3df dir = m_FaceDir * (sign * k_pushSpeed);
            m_Pos += dir * s;
            if (m_StateTime > k_pushMs)
            {
                // Gives back the way beyond 1200 ms, so a full push covers 1.8 units at any frame
                // rate and a jump forward can undo it. At 1220 ms, 0.03 units go back.
                m_Pos -= dir * (static_cast<float>(m_StateTime - k_pushMs) / 1000.0f);
                m_StateTime = 0;
                m_bArrived = true;
            }
        }
        break;
    case 9:
        if (m_Stage == 3)
            break;
        if (m_Pos.Z > m_LandPos.Z)
        {
            m_Pos.Z -= k_sinkSpeed * s;
            if (m_Pos.Z <= m_LandPos.Z)
            {
                m_Pos.Z = m_LandPos.Z;
                m_bArrived = true;
            }
        }
        else
        {
            // A floor at or below the next stand point has nothing to sink
            // to: it waits there, or the player's landing would never be
            // answered and the fight would stop.
            m_bArrived = true;
        }
        break;
    case 10:
        StepToward(m_Pos, m_LandPos, k_jumpSpeed * s);
        m_StateTime += static_cast<int32_t>(dt);
        // Time ends the jump, not the place: OnMessage() worked out m_MoveTime from the distance.
        if (m_StateTime > m_MoveTime)
        {
            m_StateTime = 0;
            m_bArrived = true;
        }
        break;
    case 12:
        {
            vector3df target = m_Pos;
            // The last of the three drops goes home to m_LandPos. The ones before it follow the
            // player, within 5 units of the third switch along x.
            if (m_AirCount == 3)
            {
                target.X = m_LandPos.X;
                target.Y = m_LandPos.Y;
            }
            else
            {
                const vector3df p = PlayerPos();
                target.X = std::max(third.X - 5.0f, std::min(third.X + 5.0f, p.X));
                target.Y = p.Y;
            }
            vector3df h = target - m_Pos;
            h.Z = 0.0f;
            m_MoveVel = h.getLengthSQ() > 0.0f ? vector3df(h).normalize() * k_chaseSpeed : vector3df();
            StepToward(m_Pos, target, k_chaseSpeed * s);
            vector3df left = target - m_Pos;
            left.Z = 0.0f;
            // It must stay within one unit of the target for more than a second; a player who runs
            // off starts that second over.
            if (left.getLength() < 1.0f)
            {
                m_StateTime += static_cast<int32_t>(dt);
                if (m_StateTime > 1000)
                {
                    m_StateTime = 0;
                    m_bArrived = true;
                }
            }
            else
                m_StateTime = 0;
        }
        break;
    case 13:
        if (m_pAirPath && StepToward(m_Pos, m_pAirPath->m_Start, k_toPathSpeed * s))
            m_bArrived = true;
        break;
    case 14:
        if (m_pAirPath)
        {
            m_PathPos += k_airPathSpeed * s;
            m_Pos = m_pAirPath->GetPos(m_PathPos);
            if (Near(m_Pos, m_pAirPath->m_End))
                m_bArrived = true;
        }
        break;
    case 16:
        // The burning time is counted here, and StateStep() ends state 16 when it passes 5000.
        m_StateTime += static_cast<int32_t>(dt);
        m_Pos += m_FaceDir * ((m_bLeft ? k_burnSpeed : -k_burnSpeed) * s);
        if (CCameraControl* cam = boy::camera())
            cam->MoveTo(m_Pos, 100, 0.0f);
        break;
    default:
        break;
    }
}

bool CBossSnowMan::UpdateFallPos(long dt)
{
    m_LastPos = m_Pos;
    m_Pos.Z -= k_fallSpeed * (static_cast<float>(dt) / 1000.0f);
    if (m_Stage < 0 || m_Stage > 2 || m_StandPoints.size() <= static_cast<unsigned>(m_Stage))
        return false;
    const float floor = m_StandPoints[m_Stage].Z;
    if (m_Pos.Z < floor)
    {
        m_Pos.Z = floor;
        return true;
    }
    if (CCameraControl* cam = boy::camera())
    {
        vector3df at = m_Pos;
        // Near the floor the camera aims 3 units higher: with the floor at 0, a snowman at 2.5 is
        // viewed at 5.5. In the last stage the camera stays on it.
        if (m_Pos.Z - floor <= 3.0f && m_Stage != 2)
            at.Z += 3.0f;
        cam->MoveTo(at, 500, 0.0f);
    }
    return false;
}

void CBossSnowMan::StateStep(long dt)
{
    const int32_t ms = static_cast<int32_t>(dt);
    const float s = static_cast<float>(dt) / 1000.0f;
    switch (m_State)
    {
    case 0:
        SetVisible(true);
        m_bActive = false;
        SetState(2);
        m_bDriftBack = m_bArrived = false;
        StartBossAnim("idle", true);
        break;
    case 1:
        // Opens it to hits again, since OnMessage() ignores MSG_ATTACKED while m_bVisible is
        // false.
        m_bVisible = true;
        if (ClipDone())
            StartBossAnim("idle", false);
        CheckFaceDir();
        m_StateTime += ms;
        if (m_StateTime >= 1000)
            SetState(2);
        break;
    case 2:
        CheckFaceDir();
        UpdatePos(dt);
        if (m_bArrived)
        {
            m_bArrived = false;
            DoAttack();
            SetState(m_AttackCount != 0 ? 3 : m_NextState);
        }
        break;
    case 3:
        HoldAt(m_pBall, m_bLeft ? "left" : "right");
        if (ClipDone())
        {
            // No ball in the hand (the pool was empty): nothing is thrown
            // and the fight goes on.
            ThrowBullet(0, m_pBall);
            SetState(1);
            StartBossAnim("idle", false);
        }
        break;
    case 4:
        // Closed to hits during the push, so another snowball cannot restart it or raise
        // m_PushCount.
        m_bVisible = false;
        UpdatePos(dt);
        if (m_bArrived)
        {
            SetState(1);
            StartBossAnim("idle", false);
            m_bArrived = false;
            m_bVisible = true;
        }
        break;
    case 5:
        if (ClipDone())
        {
            // After the laugh DoAttack() finds m_bBallOver set and starts the flight. The pushes
            // are forgotten, because the flight ends above m_LandPos.
            if (m_Stage == 2)
            {
                StartBossAnim("idle", true);
                SetState(2);
                m_PushCount = 0;
            }
            else if (m_PushCount != 0)
            {
                StartBossAnim("jump_ready", false);
                SetState(6);
                // Set after SetState(), which clears it. A push cut short at 400 ms left 800 here,
                // so the jump lasts the remaining 400 ms and takes back the 0.6 units lost. With 0
                // it takes back a full push of 1.8.
                m_StateTime = m_PushTimeLeft;
                m_PushTimeLeft = 0;
                m_PushCount -= 1;
            }
            else
            {
                StartBossAnim("idle", false);
                SetState(1);
            }
        }
        break;
    case 6:
        if (ClipDone() && !ClipIs("jump_inair"))
            StartBossAnim("jump_inair", true);
        if (ClipIs("jump_inair"))
        {
            UpdatePos(dt);
            if (m_bArrived)
            {
                m_bArrived = false;
                SetState(1);
                StartBossAnim("jump_land", false);
            }
        }
        break;
    case 7:
        if (UpdateFallPos(dt))
        {
            if (m_Stage == 2)
            {
                StartBossAnim("jump_on_fire", false);
                SetState(16);
            }
            else
            {
                SetState(8);
                StartBossAnim("idle", true);
                m_pBall = nullptr;
            }
            m_AttackCount = 0;
        }
        break;
    case 8:
        m_StateTime += ms;
        if (m_StateTime > 550)
        {
            // The count rises each time more than 550 ms have passed: 1 to 4 start a throw with
            // both hands, 5 ends the floor phase.
            m_StateTime = 0;
            m_AttackCount += 1;
            if (m_AttackCount <= 4)
            {
                StartBossAnim("fall_attack", false);
                SpawnBullet(BULLET_BIG_SNOWBALL);
                SpawnBullet2(BULLET_BIG_SNOWBALL);
            }
        }
        HoldAt(m_pBall, "left");
        HoldAt(m_pBall2, "right");
        if (ClipDone() && ClipIs("fall_attack"))
        {
            StartBossAnim("idle", true);
            if (m_pBall)
            {
                ThrowBullet(2, m_pBall);
                ThrowBullet(3, m_pBall2);
            }
        }
        if (m_AttackCount > 4)
        {
            m_MoveTime = 0;
            SetState(9);
            m_AttackCount = 0;
            m_PushCount = 0;
            // Raised before m_LandPos is read below, so the target is the next stage's switch.
            m_Stage += 1;
            StartBossAnim("jump_fall", true);
            m_LandPos = m_SwitchPositions[StageIndex()];
        }
        break;
    case 9:
        // m_bArrived stays raised in this state: OnMessage() needs it to answer MSG_BOSS_LAND.
        UpdatePos(dt);
        m_StateTime += ms;
        if (m_StateTime > 500)
        {
            // Holds the next call off for about 10.5 seconds. State 8 has already raised m_Stage,
            // so m_Stage - 1 is the stage just left.
            m_StateTime = -10000;
            if (g_pLevel)
                g_pLevel->PlaySceneAnim(m_Stage - 1, 1);
        }
        break;
    case 10:
        UpdatePos(dt);
        if (ClipDone())
            StartBossAnim("idle", true);
        if (m_bArrived)
        {
            m_bArrived = false;
            SetState(1);
        }
        break;
    case 11:
        if (ClipDone())
            StartBossAnim("idle", true);
        // The rise begins with the looping clip, so the clip started before it plays out on the
        // spot first.
        if (GetCurAnimLoop())
        {
            m_StateTime += ms;
            m_Pos.Z += k_riseSpeed * s;
            if (m_StateTime > m_MoveTime)
            {
                // Trims the overshoot, so the rise is 4.2 units, just what state 15 takes back
                // with 420 ms at 10 units per second. Without it the height would drift from drop
                // to drop.
                m_Pos.Z -= k_riseSpeed * (static_cast<float>(m_StateTime - m_MoveTime) / 1000.0f);
                // The first rise finds 0 and leads to the air path, after which state 14 makes it
                // 1. The next two rises make it 2 and 3, so there are three drops; after the
                // third, state 15 finds 3, clears it and ends the flight.
                if (m_AirCount != 0)
                {
                    SetState(12);
                    m_AirCount += 1;
                }
                else
                {
                    SetState(13);
                    m_PathPos = 0.0f;
                    m_bLeft = getRand(1, 10) > 5;
                    m_AirThrowCount = 0;
                    m_AirThrows = m_bLeft ? 3 : 5;
                }
            }
        }
        break;
    case 12:
        UpdatePos(dt);
        if (m_bArrived)
        {
            SetState(15);
            StartBossAnim("laugh_air", false);
            m_MoveTime = 420;
            m_bArrived = false;
            // More than 3 units to the -x side of the third switch, it is brought back to the
            // switch's x during state 15.
            m_bDriftBack = m_Pos.X < m_SwitchPositions[2].X - 3.0f;
        }
        break;
    case 13:
        UpdatePos(dt);
        if (m_bArrived)
        {
            m_bArrived = false;
            SetState(14);
            // State 14 throws above 700 ms, so the first ball comes about 300 ms into the path
            // when facing left and 10 ms when facing right.
            m_StateTime = m_bLeft ? 400 : 690;
        }
        break;
    case 14:
        UpdatePos(dt);
        m_StateTime += ms;
        if (m_StateTime > 700 && m_AirThrowCount < m_AirThrows)
        {
            m_StateTime = 0;
            SpawnBullet(BULLET_BIG_SNOWBALL);
            StartBossAnim("attack_in_sky", false);
            m_AirThrowCount += 1;
        }
        // The new ball follows the hand until "attack_in_sky" is over and then drops straight
        // down.
        HoldAt(m_pBall, m_bLeft ? "left" : "right");
        if (ClipDone() && ClipIs("attack_in_sky"))
        {
            StartBossAnim("idle", true);
            ThrowBullet(1, m_pBall);
        }
        if (m_bArrived)
        {
            m_bArrived = false;
            SetState(12);
            m_AirCount += 1;
        }
        break;
    case 15:
        if (m_bDriftBack)
        {
            m_Pos.X += k_chaseSpeed * s;
            if (m_Pos.X >= m_SwitchPositions[2].X)
            {
                m_Pos.X = m_SwitchPositions[2].X;
                m_bDriftBack = false;
            }
        }
        if (ClipDone())
        {
            if (ClipIs("laugh"))
                StartBossAnim("jump_ready", false);
            else if (!ClipIs("jump_fall"))
                StartBossAnim("jump_fall", true);
        }
        // Height is lost during this clip alone; the laugh and "jump_ready" play out in the air.
        if (ClipIs("jump_fall"))
        {
            m_Pos.Z -= k_dropSpeed * s;
            m_StateTime += ms;
            if (m_StateTime > m_MoveTime)
            {
                m_Pos.Z += k_dropSpeed * (static_cast<float>(m_StateTime - m_MoveTime) / 1000.0f);
                if (m_AirCount > 2)
                {
                    m_AirCount = 0;
                    SetState(1);
                }
                else
                {
                    SetState(11);
                    m_MoveTime = 700;
                }
                m_StateTime = 0;
                StartBossAnim("jump_land", false);
            }
        }
        break;
    case 16:
        UpdatePos(dt);
        if (ClipDone())
        {
            m_FireCount += 1;
            // Turns about after every third clip, so it runs to and fro while it burns.
            if (m_FireCount % 3 == 0)
                m_bLeft = !m_bLeft;
            StartBossAnim("jump_on_fire", false);
        }
        if (m_StateTime > 5000)
        {
            boss::ShowEffect(boss::k_deathEffect, vector3df(m_Pos.X, m_Pos.Y, m_Pos.Z + 1.5f));
            SetState(17);
            boss_second_stage = false;
            // This clip is named without a side, so StartBossAnim(), which adds one, is passed by.
            StartAnim("die", false);
            break;
        }
        riding::PlayOnce(k_sfxMelt);
        break;
    case 17:
        if (ClipDone())
        {
            // The node's own visibility: m_bVisible (open to hits) is still
            // false when the last fall began mid-push.
            if (m_pNode ? m_pNode->isVisible() : m_bVisible)
                boss::EndFight();
            SetAppear(false);
        }
        break;
    default:
        break;
    }
}

void CBossSnowMan::FallOff()
{
    // States 7 to 10 are left out: the trigger that starts the fall drops the player too, so he
    // may well be below m_LandPos then.
    const bool attacking = (m_State >= 1 && m_State <= 6) || (m_State >= 11 && m_State <= 15);
    CBoy* boy = boy::player();
    if (!attacking || !boy || m_PrevState == 0)
        return;
    // With m_LandPos at z 10, a player at 8.9 has fallen and one at 9.5 has not. A player already
    // failing gets no further message.
    if (boy->m_Pos.Z < m_LandPos.Z - 1.0f && boy->m_Motion != MOTION_FAIL)
    {
        // The whole first word says the player falls; the rest is zero.
        ExtraMsg extra = {};
        extra.SetVecXInt(1);
        SendMsg(MSG_DESTROY, boy->m_ActorUid, &extra);
    }
}

void CBossSnowMan::Update(long dt)
{
    // Taken before the step, so FallOff() skips the frame in which state 0 sets the fight up.
    m_PrevState = m_State;
    if (boss::InCutScene())
    {
        CEnemy::Update(dt);
        return;
    }
    StateStep(dt);
    // The states move m_Pos directly: the box follows for contact and the
    // switches.
    UpdateBBox();
    boss::ContactDamage(*this, m_Pos);
    FallOff();
    CEnemy::Update(dt);
}

void CBossSnowMan::OnMessage(MsgObject* msg)
{
    if (!msg)
        return;
    CBoy* boy = boy::player();
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        if (!m_bVisible)
            break;
        m_AttackSfxKind = msg->GetAttackKind();
        boss::ShowEffect(k_snowHit, msg->m_Extra.m_Vec);
        // Other attacks show the effect but do not push it.
        if (msg->GetAttackKind() == ATTACK_SNOWBALL && m_State != 4)
        {
            SetState(4);
            m_PushCount += 1;
            StartBossAnim("be_attack_back", true);
            if (m_pBall && m_pBall->m_State == ACTOR_STATE_HIDDEN)
                if (CSnowBall* ball = dynamic_cast<CSnowBall*>(m_pBall))
                    ball->SetSnowBallOver();
            objects::Play(k_sfxHurt);
        }
        break;
    case MSG_TRIGGER:
        // A second trigger during the fall would restart the clip and the player's motion.
        if (m_State == 7)
            break;
        if (boy)
        {
            boy->m_NextMotion = -1;
            boy->SetMotion(MOTION_WAIT, "fall", true);
        }
        m_StateTime = 0;
        m_State = 7;
        m_bLeft = m_Stage != 0;
        if (m_Stage == 0 || m_Stage == 1)
            objects::Play(k_sfxFallAttack);
        StartBossAnim("hurt_fall", true);
        break;
    case MSG_SNOWBALL_OVER:
        if (m_State <= 10 && m_State != 7)
        {
            // Keeps the unused part of the push for the jump forward: a report at 400 ms leaves
            // 800.
            if (m_State == 4)
                m_PushTimeLeft = std::max(0, k_pushMs - static_cast<int>(m_StateTime));
            SetState(5);
            StartBossAnim("laugh", false);
            if (m_pBall && m_pBall->m_State == ACTOR_STATE_HIDDEN)
                if (CSnowBall* ball = dynamic_cast<CSnowBall*>(m_pBall))
                    ball->SetSnowBallOver();
        }
        // Also set when no laugh starts, as in the air; DoAttack() reads it in stage 2.
        m_bBallOver = true;
        break;
    case MSG_BOSS_LAND:
        // A landing message that comes before the sink is over gets no answer.
        if (!m_bArrived || m_State != 9)
            break;
        m_bArrived = false;
        if (m_Stage == 2)
        {
            SetState(11);
            StartBossAnim("idle", false);
            m_MoveTime = 700;
        }
        else
        {
            // 5 units at 2.5 per second give 2000 ms, after which state 10 counts the jump as
            // done.
            m_MoveTime = static_cast<int32_t>(m_Pos.getDistanceFrom(m_LandPos) / k_jumpSpeed * 1000.0f);
            StartBossAnim("jump_land", false);
            SetState(10);
        }
        break;
    default:
        CEnemy::OnMessage(msg);
        break;
    }
}
