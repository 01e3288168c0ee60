/*
 * Moves a thrown shot through its life: Update flies it, keeps it stuck or hands it back to the
 * pool. OnCollisionLevel ends the flight, and Stuck ends the blinking with STATE_DONE, which the
 * next Update returns. The player is hit by a box test in Fly, not as a collision candidate.
 */
#include "CBossBeeBullet.h"

#include "BossRules.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "MobSupport.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

CBossBeeBullet::CBossBeeBullet(int typeId) : CBullet(typeId), m_StuckTime(0), m_Angle(0.0f)
{
    m_PhysicsMode = 3;
    m_Accel = vector3df(0.0f, 0.0f, 0.0f);
    m_State = STATE_FREE;
    m_Scale = vector3df(10.0f, 1.0f, 1.0f);
}

void CBossBeeBullet::Update(long)
{
    switch (m_State)
    {
    case STATE_FLYING:
        Fly();
        break;
    case STATE_STUCK:
        Stuck();
        break;
    default:
        boss::ReturnToPool(*this);
        break;
    }
}

void CBossBeeBullet::Fly()
{
    // Joins the boxes before and after the move, so a long step cannot jump over the player. On a
    // slanting flight the joined box also covers corners the shot itself did not cross.
    UpdateBBox();
    aabbox3df swept = m_Box;
    UpdatePhysics();
    UpdateBBox();
    swept.addInternalBox(m_Box);
    // A shot that stuck in this step stays harmless: it never hurts through
    // the wall it met.
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (m_State == STATE_FLYING && player && player->GetBox().intersectsWithBox(swept))
        mobs::HurtPlayer(*this);
    m_Rotation.fromAngleAxis(m_Angle, vector3df(1.0f, 0.0f, 0.0f));
    if (m_pNode)
    {
        m_pNode->setPosition(m_Pos);
        m_pNode->setRotation(m_Rotation);
    }
}

void CBossBeeBullet::Stuck()
{
    // The game clock may wrap: the age is the unsigned difference.
    const uint32_t e = static_cast<uint32_t>(getGame()->m_nGameClock) - static_cast<uint32_t>(m_StuckTime);
    // The shot is hidden from 501 to 599 ms, visible from 600 to 799, hidden up to 999 and visible
    // again at 1000.
    if (e > 500)
        SetVisible(e % 400 > 199);
    if (e > 1000)
        m_State = STATE_DONE;
}

int CBossBeeBullet::GetCollisionableList(CDynamicObject**, float, vector3df, int)
{
    return 0;
}

void CBossBeeBullet::PreUpdateSpeed() {}

void CBossBeeBullet::PostUpdateSpeed() {}

void CBossBeeBullet::SetCheckFlag()
{
    m_bCheckGround = true;
    m_bCheckLevel = false;
    m_bCheckDynamic = false;
    m_bCheckValidPos = false;
}

int CBossBeeBullet::OnCollisionLevel(int)
{
    m_State = STATE_STUCK;
    m_bActive = false;
    m_StuckTime = getGame()->m_nGameClock;
    return 0;
}

int CBossBeeBullet::OnCollisionDynamic(int)
{
    return 0;
}
