#include "CBullet.h"

#include "CLevel.h"

CBullet::CBullet(int typeId) : CDynamicObject(typeId)
{
    m_ActiveRange = 0;
    m_bEnableInit = false;
    m_bProjectile = true;
}

void CBullet::UpdatePos(long dt)
{
    m_Pos += m_MoveVel * (static_cast<float>(dt) * 0.001f);
}

void CBullet::ReInit()
{
    ReturnToPool();
    CDynamicObject::ReInit();
    // The users move the spawn point to where they fire from, so the start
    // state alone would leave the projectile at its last launch.
    m_Pos = m_LastPos = k_magic;
}

void CBullet::ReturnToPool()
{
    if (g_pLevel)
        g_pLevel->SetBulletFree(static_cast<int>(m_ActorUid));
    SetAppear(false);
}
