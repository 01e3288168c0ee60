// The impact effects an actor shows when it is hit.

#include <cmath>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "IBillboardSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "IVideoDriver.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;

namespace
{

// A missing slot counts as not idle, so a caller that gets true may use the pointer without its
// own null check.
bool Idle(const SFX_PARTICLE* slot)
{
    return slot && slot->timer == SFX_TIMER_IDLE;
}

// Overwrites the timer whatever its state; callers that must not restart a running effect test
// Idle first.
void Request(SFX_PARTICLE* slot)
{
    if (slot)
        slot->timer = SFX_TIMER_START;
}

//! The unit screen-plane direction (c, s) of the facing f: (f.x, -f.y)
//! normalised, exact along the axes.
void StreakDirection(const vector3df& f, float& c, float& s)
{
    if (f.X == 0.0f && f.Y != 0.0f)
        c = 0.0f, s = f.Y > 0.0f ? -1.0f : 1.0f;
    else if (f.Y == 0.0f && f.X != 0.0f)
        c = f.X > 0.0f ? 1.0f : -1.0f, s = 0.0f;
    else
    {
        const float len = std::sqrt(f.X * f.X + f.Y * f.Y);
        // A zero facing has no direction, so it falls back to (1, 0) instead of dividing by zero.
        // For f = (3, 4), len is 5, c is 0.6 and s is -0.8.
        c = len > 0.0f ? f.X / len : 1.0f;
        s = len > 0.0f ? -f.Y / len : 0.0f;
    }
}

} // namespace

// The switch starts or places the effects for m_AttackSfxKind; the tail then aims the streak if an
// impact or arrow request stands at its start value. Only kinds 3, 6 and 9 read p.
void CDynamicObject::CallAttackSFX(vector3df p)
{
    CMainGame* game = getGame();
    SpecialFXManager* fx = game ? game->m_pSpecialFX : nullptr;
    if (!fx)
        return;
    CLevel* level = g_pLevel;
    // The player's facing takes precedence; the actor's own serves when there is no level or no
    // player.
    const vector3df f = level && level->m_pPlayer ? level->m_pPlayer->m_FaceDir : m_FaceDir;
    const vector3df above(0.0f, 0.0f, 0.7f);

    switch (m_AttackSfxKind)
    {
    case 0:
        // Both requests must be idle, so one that is still pending is not started again.
        if (fx->m_impactRequest == SFX_TIMER_IDLE && fx->m_impactShortRequest == SFX_TIMER_IDLE)
            fx->m_impactRequest = SFX_TIMER_START, fx->m_impactShortRequest = SFX_TIMER_IDLE;
        break;
    case 3:
    case 6:
        // x 10000: the caller wants no burst.
        if (p.X == 10000.0f)
            break;
        if (SFX_PARTICLE* crash = fx->getMonsterCrashSFX(false))
        {
            crash->timer = SFX_TIMER_START;
            crash->setPosition(m_Pos + above, 0.0f);
        }
        if (m_AttackSfxKind == 3)
        {
            fx->m_soundWordScale = 0.0f;
            if (SFX_BILLBOARD* word = fx->getBillboard(BILLBOARD_SOUND_WORD))
            {
                if (word->node && fx->m_wordTextures[0])
                    word->node->setMaterialTexture(0, fx->m_wordTextures[0]);
                word->setPosition(p + vector3df(0.0f, 0.0f, 2.0f), 5.0f);
            }
        }
        break;
    case 4:
    {
        SFX_PARTICLE* fire = fx->getParticle(PARTICLE_FIRE_BALL);
        // A fire ball already under way, or a missing slot, skips the bomb and the crash too, but
        // the streak test after the switch still runs.
        if (!Idle(fire))
            break;
        Request(fire);
        vector3df back = f;
        // Unit length makes the 0.8 below a true distance, whatever the length of the facing.
        back.normalize();
        if (SFX_BILLBOARD* bomb = fx->getBillboard(BILLBOARD_FIRE_BALL_BOMB))
            bomb->setPosition(m_Pos + above - back * 0.8f, 0.5f);
        Request(fx->getMonsterCrashSFX(true));
        if (SFX_PARTICLE* crash = fx->getMonsterCrashSFX(false))
            crash->setPosition(m_Pos + above, 0.5f);
        break;
    }
    case 5:
    {
        SFX_PARTICLE* arrow = fx->getParticle(PARTICLE_ARROW);
        if (Idle(arrow))
            Request(arrow);
        break;
    }
    case 9:
        if (SFX_PARTICLE* crash = fx->getMonsterCrashSFX(false))
        {
            crash->timer = SFX_TIMER_START;
            if (crash->node)
                crash->node->setPosition(p + above);
        }
        break;
    default:
        break;
    }

    // The streak of a fresh impact or arrow.
    const SFX_PARTICLE* arrow = fx->getParticle(PARTICLE_ARROW);
    const bool impactStarted = fx->m_impactRequest == SFX_TIMER_START && fx->m_impactShortRequest == SFX_TIMER_IDLE;
    // This reads the stored timers, not what this call did, so a request left at its start value
    // by an earlier call aims the streak again.
    if (!impactStarted && !(arrow && arrow->timer == SFX_TIMER_START))
        return;
    float c = 1.0f, s = 0.0f;
    StreakDirection(f, c, s);
    const vector3df q = m_Pos + vector3df(0.5f * m_BoxSize.X * c, 0.5f * m_BoxSize.Y * s, 0.5f);
    // s holds the negated Y, so negating it again points the particles along the facing: f = (3,
    // 4) gives (0.0012, 0.0016, 0.001).
    const vector3df dir(0.002f * c, -0.002f * s, 0.001f);
    SFX_PARTICLE* mirage = fx->getParticle(PARTICLE_ATTACK_MIRAGE);
    for (SFX_PARTICLE* slot : {mirage, fx->getParticle(PARTICLE_ATTACK_CROSS)})
    {
        if (!slot)
            continue;
        slot->setPosition(q, 0.3f);
        if (slot->node && slot->node->getEmitter())
            slot->node->getEmitter()->setDirection(dir);
    }
    if (mirage && mirage->node && game->m_pDriver)
    {
        const vector3df d = level ? level->m_Camera.m_vDir : vector3df();
        // The sign of the Z part of f x d tells on which side of the facing the camera looks: f =
        // (1, 0) and d = (0, -1) give -1, the plain texture. Zero, as without a level, takes the
        // flipped one.
        const char* name = d.Y * f.X - d.X * f.Y < 0.0f ? "SFX_attackMirage.tga" : "SFX_attackMirage_flip.tga";
        mirage->node->setMaterialTexture(0, game->m_pDriver->getTexture(name));
    }
}
