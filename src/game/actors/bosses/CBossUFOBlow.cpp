/*
 * Takes one pooled fire blow through its life. A placed blow waits out its warning, plays the
 * eruption clip while its box is tested against the player each frame, then spends one frame done
 * before it is pooled again.
 */
#include "CBossUFOBlow.h"

#include "BossRules.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"

using irr::core::vector3df;

namespace
{
const int k_blowRange = 9;
} // namespace

CBossUFOBlow::CBossUFOBlow(int typeId) : CBullet(typeId), m_StartTime(0), m_Variant(0)
{
    m_Accel = vector3df(0.0f, 0.0f, 0.0f);
    m_State = STATE_FREE;
    m_ActiveRange = k_blowRange;
}

void CBossUFOBlow::ReInit()
{
    CBullet::ReInit();
    m_ActiveRange = k_blowRange;
    m_Scale = vector3df(10.0f, 1.0f, 1.0f);
}

void CBossUFOBlow::Update(long)
{
    if (m_pNode)
    {
        m_pNode->setPosition(m_Pos);
        m_pNode->setRotation(m_Rotation);
    }
    m_ActiveRange = k_blowRange;
    switch (m_State)
    {
    case STATE_WARNING:
    {
        // Unsigned: the age stays right across a wrap of the clock.
        const uint32_t age = static_cast<uint32_t>(getGame()->m_nGameClock) - static_cast<uint32_t>(m_StartTime);
        // Strictly greater: at 1500 ms it still warns, at 1501 it erupts. Contact is first tested
        // on the next update.
        if (age > k_warningMs)
        {
            m_State = STATE_ERUPTING;
            StartAnim(m_Variant == 0 ? 0 : 2, false);
            m_Scale = vector3df(10.0f, 1.0f, m_Variant == 0 ? 5.0f : 6.0f);
        }
        break;
    }
    case STATE_ERUPTING:
        UpdateBBox();
        boss::ContactDamage(*this, m_Pos);
        if (IsCurAnimFinished())
        {
            m_State = STATE_DONE;
            m_Scale = vector3df(10.0f, 1.0f, 1.0f);
        }
        break;
    // Reached from STATE_DONE, and also by a blow that is updated while free.
    default:
        ReturnToPool();
        m_State = STATE_FREE;
        m_bActive = false;
        break;
    }
    UpdateAnim();
}
