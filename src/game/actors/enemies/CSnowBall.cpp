/*
 * Runs a pooled ball through a small state machine: state 0 resets it, state 1 moves it and tests
 * its contacts, and state 2 gives it back to the pool on the next Update. Contacts, messages and
 * SetSnowBallOver end a ball just by writing state 2, so ReturnToPool is called from one place. A
 * kicked ball looks for enemies, an unkicked one for the player, and m_SpawnParam selects what
 * else can stop it.
 */
#include "CSnowBall.h"

#include "CBoy.h"
#include "CLevel.h"
#include "ISceneNode.h"
#include "MobSupport.h"
#include "WaypointKinds.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace
{

const int k_typeYeti = 83;
const int k_typeSnowmanBoss = 91;
const int k_typeSnowBoard = 93;
const int k_typeStone = 23;
const int k_typeBigBall = 4112;

bool IsSnowBoard(const CDynamicObject& a)
{
    return a.m_TypeId == k_typeSnowBoard;
}

bool IsStone(const CDynamicObject& a)
{
    return a.m_TypeId == k_typeStone;
}

//! Whether the player waits (a cut-scene's or a trap's stop).
bool PlayerWaits()
{
    CBoy* boy = mobs::Boy();
    return boy && boy->m_Motion == MOTION_WAIT;
}

} // namespace

CSnowBall::CSnowBall(int typeId) : CBullet(typeId), m_SpinTime(0), m_bKicked(false)
{
    if (typeId == k_typeBigBall)
        m_Scale = vector3df(5.0f, 1.0f, 1.0f);
}

void CSnowBall::Update(long dt)
{
    switch (m_State)
    {
    case 0:
        // The object is reused, so the last flight's flag must go: a ball still marked as kicked
        // would skip the player tests.
        m_bKicked = false;
        m_State = 1;
        m_bActive = false;
        m_SpinTime = 0;
        break;
    case 1:
    {
        UpdatePos(dt);
        CDynamicObject* player = mobs::Player();
        if (m_bKicked)
        {
            // A kicked ball hits every yeti and snowman boss in play it
            // overlaps, solid or not (the snowman boss never is).
            bool hit = false;
            if (g_pLevel)
            {
                const irr::core::aabbox3df box = GetBox();
                const irr::core::array<CDynamicObject*>& list = g_pLevel->m_ActiveList;
                for (irr::u32 i = 0; i < list.size(); ++i)
                {
                    CDynamicObject* a = list[i];
                    if (a == this || (a->m_TypeId != k_typeYeti && a->m_TypeId != k_typeSnowmanBoss))
                        continue;
                    if (!box.intersectsWithBox(a->GetBox()))
                        continue;
                    ExtraMsg extra = {};
                    extra.m_Vec = m_Pos;
                    extra.m_Int = ATTACK_SNOWBALL;
                    SendMsg(MSG_ATTACKED, a->m_ActorUid, &extra);
                    hit = true;
                }
            }
            if (hit)
                m_State = 2;
        }
        else if (m_SpawnParam == 2)
        {
            // This branch does not ask PlayerWaits, so the big ball also hurts a waiting player.
            if (player && FastCollideWithPlayerBox())
            {
                mobs::HurtPlayer(*this);
                m_State = 2;
                TellBosses();
            }
        }
        else if (player && !PlayerWaits())
        {
            // Sent again on each update in range, so the player learns while the ball is near that
            // a kick can reach it.
            if (CollideWithPlayer(2.5f))
                SendMsg(MSG_IN_KICK_RANGE, player->m_ActorUid, nullptr);
            if (FastCollideWithPlayerBox())
            {
                ExtraMsg extra = {};
                extra.m_Vec = m_Pos;
                extra.m_Int = 0;
                SendMsg(MSG_SNOWBALL_TRAP, player->m_ActorUid, &extra);
                m_State = 2;
                // Yetis' balls (0) have no boss to inform.
                if (m_SpawnParam != 0)
                    TellBosses();
            }
        }
        // Small balls, kicked or not, end once the player is out of this range; the big ball is
        // exempt, and without a player the test is skipped.
        if (m_SpawnParam != 2 && player && !CollideWithPlayer(8.0f))
            m_State = 2;
        break;
    }
    case 2:
        ReturnToPool();
        break;
    case ACTOR_STATE_HIDDEN:
        m_bActive = false;
        break;
    default:
        break;
    }
    CBullet::Update(dt);
    // A ball that ended during this update no longer turns. The angle is in radians, one per
    // second: 500 ms gives 0.5.
    if (m_State == 1)
    {
        m_SpinTime += dt;
        if (m_pNode)
        {
            irr::core::quaternion spin;
            spin.fromAngleAxis(static_cast<float>(m_SpinTime) / 1000.0f, vector3df(0.0f, 1.0f, 0.0f));
            m_pNode->setRotation(spin);
        }
    }
}

void CSnowBall::UpdatePos(long dt)
{
    // The old position must be kept before the base class moves the ball, because the probe covers
    // the whole step and so finds ground a fast ball would jump over.
    m_LastPos = m_Pos;
    CBullet::UpdatePos(dt);
    vector3df hit;
    irr::core::triangle3df tri;
    if (mobs::Probe(m_LastPos, m_Pos, hit, tri) != 0)
    {
        // The velocity becomes a unit direction so that the setback is a length: a quarter of the
        // box width, 0.25 for a width of 1. The speed is lost, and state 0 does not restore it.
        m_MoveVel.normalize();
        m_State = 2;
        m_Pos = hit - m_MoveVel * (0.5f * m_BoxSize.X * 0.5f);
    }
    if (m_SpawnParam == 2 && mobs::FirstOverlapping(*this, GetBox(), &IsSnowBoard))
        m_State = 2;
    else if (m_SpawnParam == 0 && mobs::FirstOverlapping(*this, GetBox(), &IsStone))
        m_State = 2;
}

void CSnowBall::OnMessage(MsgObject* msg)
{
    if ((msg->m_MsgId == MSG_ATTACKED && m_SpawnParam == 2) || msg->m_MsgId == MSG_DISAPPEAR)
        m_State = 2;
}

void CSnowBall::SetSnowBallOver()
{
    m_State = 2;
}

// Called only when a ball reaches the player. It walks m_Actors rather than the active list, so a
// boss outside that list is told too.
void CSnowBall::TellBosses()
{
    if (!g_pLevel)
        return;
    for (irr::u32 i = 0; i < g_pLevel->m_Actors.size(); ++i)
    {
        CDynamicObject* a = g_pLevel->m_Actors[i];
        if (a->m_Kind != WP_BOSS_SNOWMAN)
            continue;
        ExtraMsg extra = {};
        extra.SetVecXInt(m_SpawnParam);
        SendMsg(MSG_SNOWBALL_OVER, a->m_ActorUid, &extra);
    }
}
