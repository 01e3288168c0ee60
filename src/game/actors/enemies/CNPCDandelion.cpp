/*
 * Runs a flower enemy as a state machine stepped by Update: it waits until the player is near,
 * idles while a timer fills, plays its blow clip, then launches a pooled seed and idles again.
 * OnMessage raises m_bEnemyFlag on a hit, and the idle or blowing state consumes it in a later
 * Update by starting to wilt, while a crush starts the wilting directly. Once wilted, the flower
 * lies in the hidden state until its time is up and ReInit is called.
 */
#include "CNPCDandelion.h"

#include <cmath>

#include "ActorFlags.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "MobSupport.h"
#include "WaypointKinds.h"

using irr::core::vector3df;

namespace
{

const int k_sfxBlow = 52;
//! The player's distance within which the dandelion blows.
const float k_blowRange = 15.0f;
//! The spread over this is the drift's bound.
const float k_spreadScale = 2.7017543f;

// Handed to CallAttackSFX in place of the flower's own position when it is hit.
const vector3df k_farAway(10000.0f, 10000.0f, 10000.0f);

enum
{
    FLOWER_WAITING = 0,
    FLOWER_IDLE = 1,
    FLOWER_BLOWING = 2,
    FLOWER_WILTING = 3
};

} // namespace

CNPCDandelion::CNPCDandelion(int typeId, float areaX, float areaY, int interval)
    : CEnemy(typeId), m_BlowInterval(interval != 0 ? interval : 500), m_BlowTimer(interval), m_LieTime(0),
      m_BlowClipTime(0), m_SpreadX(areaX / 2.0f), m_SpreadY(areaY / 2.0f)
{
    m_ActiveRange = 6;
    CSfxPlayer::m_instance.ReadWholeBuffer(k_sfxBlow);
}

void CNPCDandelion::Update(long dt)
{
    CDynamicObject* player = mobs::Player();
    // With no player the distance equals the range exactly, which fails d < 15 and passes d >= 15,
    // so the flower stays in or returns to waiting.
    const float d = player ? player->m_Pos.getDistanceFrom(m_Pos) : k_blowRange;
    switch (m_State)
    {
    case FLOWER_WAITING:
        if (d < k_blowRange)
        {
            // Drops a hit that arrived while waiting or wilting, so that the flower does not wilt
            // the moment it wakes.
            m_bEnemyFlag = false;
            m_State = FLOWER_IDLE;
            // Full at once: the first seed follows in the next frame.
            m_BlowTimer = m_BlowInterval;
            m_LieTime = m_BlowClipTime = 0;
        }
        break;
    case FLOWER_IDLE:
        if (d >= k_blowRange)
        {
            m_BlowTimer = 0;
            m_State = FLOWER_WAITING;
            break;
        }
        m_bVisible = true;
        if (m_bEnemyFlag)
        {
            m_bEnemyFlag = false;
            m_State = FLOWER_WILTING;
            StartAnim("dead", false);
            m_BlowTimer = 0;
            break;
        }
        m_BlowTimer += dt;
        // The test is strict: counting from 0 in 50 ms frames, 500 does not blow yet and 550 does.
        if (m_BlowTimer > m_BlowInterval)
        {
            m_State = FLOWER_BLOWING;
            StartAnim("blow", false);
            m_BlowTimer = 0;
        }
        break;
    case FLOWER_BLOWING:
        if (m_bEnemyFlag)
        {
            m_bEnemyFlag = false;
            m_State = FLOWER_WILTING;
            StartAnim("dead", false);
            break;
        }
        m_BlowClipTime += dt;
        // The seed leaves at the clip's end or once 1350 ms have passed, whichever comes first, so
        // a longer clip cannot hold up the cycle.
        if (IsCurAnimFinished() || m_BlowClipTime > 1350)
        {
            SpawnSeed();
            m_State = FLOWER_IDLE;
            StartAnim("idle", true);
            m_BlowClipTime = 0;
        }
        break;
    case FLOWER_WILTING:
        m_bVisible = false;
        if (IsCurAnimFinished())
        {
            StartAnim("lie", true);
            m_State = ACTOR_STATE_HIDDEN;
        }
        break;
    case ACTOR_STATE_HIDDEN:
        m_LieTime += dt;
        if (m_LieTime > 6000)
            ReInit();
        break;
    default:
        break;
    }
    CEnemy::Update(dt);
}

void CNPCDandelion::SpawnSeed()
{
    const int uid = g_pLevel ? g_pLevel->GetFreeBullet(BULLET_DANDELION_SEED) : -1;
    // A UID other than -1 implies that there is a level, so g_pLevel is not null when FindObj is
    // called.
    CDynamicObject* seed = uid == -1 ? nullptr : g_pLevel->FindObj(uid);
    if (!seed)
        return;
    seed->m_Pos = m_Pos + vector3df(0.0f, 0.0f, 1.0f);
    seed->SetAppear(true);
    seed->m_SpawnParam = 0;
    seed->m_ActiveRange = 8;
    seed->m_State = 0;
    // A negative area size would give getRand a reversed range.
    const float a = std::fabs(m_SpreadX) / k_spreadScale;
    const float b = std::fabs(m_SpreadY) / k_spreadScale;
    // For an area 10 wide the spread is 5 and a is 5 / 2.7017543, about 1.85, so the seed drifts
    // along X at between -1.85 and 1.85 units/s.
    const float x = getRand(-a, a);
    const float y = getRand(-b, b);
    seed->m_MoveVel = vector3df(x, y, 16.0f);
    seed->StartAnim("jet", false);
    CDynamicObject* player = mobs::Player();
    if (player && !_is_gameover && InPlayerArea(player->m_Pos - (m_Pos + vector3df(0.0f, 0.0f, 2.0f)), 81.0f, 6.0f))
        mobs::PlayOnce(k_sfxBlow);
}

void CNPCDandelion::OnMessage(MsgObject* msg)
{
    switch (msg->m_MsgId)
    {
    case MSG_ATTACKED:
        if (m_State == ACTOR_STATE_HIDDEN)
            break;
        m_AttackSfxKind = msg->GetAttackKind();
        CallAttackSFX(k_farAway);
        m_bEnemyFlag = true;
        break;
    case MSG_CRUSHED:
        if (m_bVisible)
        {
            m_State = FLOWER_WILTING;
            StartAnim("dead", false);
        }
        break;
    case MSG_TOUCH:
        if (msg->m_Extra.m_Int == CUBE_FACE_BOTTOM && (m_State == FLOWER_IDLE || m_State == FLOWER_BLOWING))
        {
            if (CDynamicObject* player = mobs::Player())
            {
                ExtraMsg extra = {};
                // The hurt comes from the top of the flower's box, right under the player standing
                // on it.
                extra.m_Vec = m_Pos + vector3df(0.0f, 0.0f, GetBox().getExtent().Z);
                extra.m_Int = 0;
                SendMsg(MSG_HURT_PLAYER, player->m_ActorUid, &extra);
            }
        }
        break;
    default:
        break;
    }
    CEnemy::OnMessage(msg);
}
