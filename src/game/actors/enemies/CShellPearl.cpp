/*
 * Flies a pooled pearl through three states: 0 starts its clip, 1 moves it and measures the
 * distance to the player, and 2 hands it back to the pool.
 */
#include "CShellPearl.h"

#include "CLevel.h"
#include "MobSupport.h"

namespace
{

//! Distance from the player at which a pearl ends its flight.
const float k_pearlReach = 9.6f;

} // namespace

void CShellPearl::Update(long dt)
{
    // Contact is tested before the move and in every state, so a touching pearl skips its state's
    // step.
    if (CollideWithPlayerBox())
    {
        mobs::HurtPlayer(*this);
        m_State = 2;
        ReturnToPool();
    }
    else
    {
        switch (m_State)
        {
        case 0:
            m_bActive = false;
            m_State = 1;
            StartAnim("bullet", true);
            break;
        case 1:
        {
            UpdatePos(dt);
            CDynamicObject* player = mobs::Player();
            if (player && player->m_Pos.getDistanceFrom(m_Pos) >= k_pearlReach)
                m_State = 2;
            break;
        }
        case 2:
            ReturnToPool();
            break;
        default:
            break;
        }
    }
    CBullet::Update(dt);
}
