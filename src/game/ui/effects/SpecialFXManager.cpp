#include "SpecialFXManager.h"

// Stand-in: no pools yet.

SpecialFXManager::SpecialFXManager(CLevel* level) : m_pLevel(level) {}

SpecialFXManager::~SpecialFXManager() {}

void SpecialFXManager::Create() {}

void SpecialFXManager::Update(unsigned int) {}

void SpecialFXManager::Render() {}

void SpecialFXManager::Clear() {}

SFX_PARTICLE* SpecialFXManager::getParticle(int)
{
    return nullptr;
}

SFX_BILLBOARD* SpecialFXManager::getBillboard(int)
{
    return nullptr;
}

SFX_SPRITE3D* SpecialFXManager::getSprite3d(int)
{
    return nullptr;
}
