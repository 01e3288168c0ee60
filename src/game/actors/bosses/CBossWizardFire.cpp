/*
 * Runs one fire through falling, burning and its return to the pool. Nothing here leaves
 * STATE_FREE, so whoever launches the fire sets STATE_FALLING, the landing height and the burn
 * length. Falling refreshes the box before the contact test, and burning reuses that box because
 * the fire no longer moves.
 */
#include "CBossWizardFire.h"

#include "BossRules.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "ISceneNode.h"
#include "MobSupport.h"

using irr::core::vector3df;

namespace
{
const float k_fallSpeed = 5.0f;
const uint32_t k_shortBurnMs = 2000;
const uint32_t k_longBurnMs = 6000;
} // namespace

CBossWizardFire::CBossWizardFire(int typeId) : CBullet(typeId), m_StartTime(0), m_bLongBurn(false), m_LandPos()
{
    m_State = STATE_FREE;
    m_ActiveRange = boss::k_bossRange;
    m_Scale = vector3df(10.0f, 1.0f, 1.0f);
}

void CBossWizardFire::HurtOnContact()
{
    CDynamicObject* player = g_pLevel ? g_pLevel->m_pPlayer : nullptr;
    if (player && player->GetBox().intersectsWithBox(m_Box))
        mobs::HurtPlayer(*this);
}

void CBossWizardFire::Update(long)
{
    // Messages to a fire are dropped.
    m_InboxRead = m_InboxWrite = 0;
    const uint32_t clock = getGame() ? static_cast<uint32_t>(getGame()->m_nGameClock) : 0u;
    switch (m_State)
    {
    case STATE_FALLING:
        m_Pos.Z -= k_fallSpeed * m_Step;
        UpdateBBox();
        HurtOnContact();
        if (m_Pos.Z <= m_LandPos.Z)
        {
            m_State = STATE_BURNING;
            m_StartTime = static_cast<int32_t>(clock);
        }
        if (m_pNode)
            m_pNode->setPosition(m_Pos);
        break;
    case STATE_BURNING:
    {
        HurtOnContact();
        // The game clock may wrap: the age is the unsigned difference.
        const uint32_t age = clock - static_cast<uint32_t>(m_StartTime);
        // At age 2000 a short fire still burns, at 2001 it is done; a long one needs 6001. Across
        // a clock wrap, start 4294967196 and clock 400 give an age of 500.
        if (age > k_shortBurnMs && (!m_bLongBurn || age > k_longBurnMs))
            m_State = STATE_DONE;
        break;
    }
    default:
        // STATE_DONE arrives here one update after the burn ends.
        boss::ReturnToPool(*this);
        break;
    }
    UpdateAnim();
}
