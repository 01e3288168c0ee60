#ifndef VELMORA_C_BOY_SERVICES_H
#define VELMORA_C_BOY_SERVICES_H

// Small helpers the player's source files share: clip-name comparison, a
// sound played once at full volume, and the game's effects, particle slots
// and camera (null when the game has none).

#include <cstring>

#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "IParticleSystemSceneNode.h"
#include "SpecialFXManager.h"

namespace boy
{
//! Both names given and equal.
inline bool same(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

inline void play(int id)
{
    CSfxPlayer::m_instance.Play(id, 1, 100);
}

inline SpecialFXManager* effects()
{
    return getGame()->m_pSpecialFX;
}

inline SFX_PARTICLE* particle(int slot)
{
    SpecialFXManager* fx = effects();
    return fx ? fx->getParticle(slot) : nullptr;
}

//! The slot's particles stop coming (those in the air live on).
inline void silence(SFX_PARTICLE* p)
{
    if (!p || !p->node)
        return;
    if (irr::scene::IParticleEmitter* emitter = p->node->getEmitter())
    {
        emitter->setMinParticlesPerSecond(0);
        emitter->setMaxParticlesPerSecond(0);
    }
}

//! The huge rock (its two type ids).
inline bool isHugeRock(const CDynamicObject* a)
{
    return a && (a->m_TypeId == 77 || a->m_TypeId == 78);
}

//! The level's player; null without a level or player.
inline CBoy* player()
{
    CLevel* level = CDynamicObject::g_pLevel;
    return level ? dynamic_cast<CBoy*>(level->m_pPlayer) : nullptr;
}

inline CCameraControl* camera()
{
    CLevel* level = getGame()->m_pLevel;
    return level ? &level->m_Camera : nullptr;
}
} // namespace boy

#endif
