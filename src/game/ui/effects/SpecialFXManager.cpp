#include "SpecialFXManager.h"

#include "CLevel.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "IBillboardSceneNode.h"
#include "IParticleSystemSceneNode.h"

using irr::core::vector3df;

// Stand-in: the pools have no nodes yet; the records, rings and requests
// are those the actors use.

namespace
{
//! The next slot of a ring of slots first..last.
int NextInRing(int& counter, int first, int last)
{
    if (++counter > last || counter < first)
        counter = first;
    return counter;
}
} // namespace

vector3df MoveToCamera(const vector3df& p, float d)
{
    const CLevel* level = getGame()->m_pLevel;
    if (!level)
        return p;
    vector3df view = level->m_Camera.m_vDir;
    if (view.getLength() == 0.0f)
        return p;
    view.normalize();
    return p - view * d;
}

void SFX_PARTICLE::setPosition(vector3df p, float pull)
{
    if (node)
        node->setPosition(pull != 0.0f ? MoveToCamera(p, pull) : p);
}

void SFX_BILLBOARD::setPosition(vector3df p, float pull)
{
    if (node)
        node->setPosition(pull != 0.0f ? MoveToCamera(p, pull) : p);
}

SpecialFXManager::SpecialFXManager(CLevel* level) : m_pLevel(level)
{
    for (SFX_PARTICLE& p : m_particles)
        p = {nullptr, SFX_TIMER_IDLE};
    for (SFX_BILLBOARD& b : m_billboards)
        b = {nullptr, SFX_TIMER_IDLE};
    for (SFX_SPRITE3D& s : m_sprites)
        s = {nullptr, false};
}

SpecialFXManager::~SpecialFXManager()
{
    ReleaseIrisTexture();
}

void SpecialFXManager::Create() {}

void SpecialFXManager::Update(unsigned int dt)
{
    // The iris runs in menus and levels, with or without pools.
    AdvanceIris(dt);
    if (!m_particles[0].node)
        return;
    UpdateComposites(dt);
}

void SpecialFXManager::Render()
{
    // The pools are scene nodes drawn with the 3-D scene; only the iris is
    // drawn here.
    if (m_circleState != 0)
        DrawIris();
}

void SpecialFXManager::Clear() {}

SFX_PARTICLE* SpecialFXManager::getParticle(int i)
{
    return i >= 0 && i < SFX_PARTICLE_COUNT ? &m_particles[i] : nullptr;
}

SFX_BILLBOARD* SpecialFXManager::getBillboard(int i)
{
    return i >= 0 && i < SFX_BILLBOARD_COUNT ? &m_billboards[i] : nullptr;
}

SFX_SPRITE3D* SpecialFXManager::getSprite3d(int i)
{
    return i >= 0 && i < SFX_SPRITE3D_COUNT ? &m_sprites[i] : nullptr;
}

SFX_PARTICLE* SpecialFXManager::getGemAppearSFX(bool advance)
{
    return &m_particles[advance ? NextInRing(m_gemAppearIndex, 25, 29) : m_gemAppearIndex];
}

SFX_PARTICLE* SpecialFXManager::getGetGemSFX(bool advance)
{
    return &m_particles[advance ? NextInRing(m_getGemIndex, 30, 34) : m_getGemIndex];
}

SFX_PARTICLE* SpecialFXManager::getCannonBallTailSFX(bool advance)
{
    return &m_particles[advance ? NextInRing(m_cannonBallTailIndex, 83, 95) : m_cannonBallTailIndex];
}

Get_1_Up_SFXSceneNode* SpecialFXManager::getCircleRaySFX(bool advance)
{
    return &m_circleRaySFX[advance ? NextInRing(m_circleRayIndex, 0, 2) : m_circleRayIndex];
}

SFX_SPRITE3D* SpecialFXManager::getBiscuitCrashSFX(bool advance)
{
    SFX_SPRITE3D* slot = &m_sprites[advance ? NextInRing(m_biscuitCrashIndex, 0, 4) : m_biscuitCrashIndex];
    if (slot->node)
        slot->node->setVisible(true);
    return slot;
}

SFX_SPRITE3D* SpecialFXManager::getAutoTrackCannonBallBombSFX(bool advance)
{
    SFX_SPRITE3D* slot = &m_sprites[advance ? NextInRing(m_bombIndex, 16, 19) : m_bombIndex];
    if (slot->node)
        slot->node->setVisible(true);
    return slot;
}

SFX_PARTICLE* SpecialFXManager::getMonsterCrashSFX(bool advance)
{
    if (advance)
    {
        m_monsterCrashIndex += 6;
        if (m_monsterCrashIndex > (IsBossTypeLevel() ? 13 : 19))
            m_monsterCrashIndex = 7;
    }
    return &m_particles[m_monsterCrashIndex];
}

bool SpecialFXManager::IsBossTypeLevel() const
{
    if (!m_pLevel)
        return false;
    const int world = m_pLevel->GetCurWorld();
    const int stage = m_pLevel->GetCurLevel();
    return (world < 5 && stage == 3) || stage == 5;
}
