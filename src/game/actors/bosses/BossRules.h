#ifndef VELMORA_BOSS_RULES_H
#define VELMORA_BOSS_RULES_H

// The rules every boss of the game shares, in one place so that each boss
// class states only its own values:
//
// - arena points: the static array each boss class keeps (CBossBee::fixPos
//   and its kin), filled once from the boss's start and its way-point chain
//   (FillArenaPoints); a level restart keeps them;
// - flying: arrival within a squared distance of 0.01, moves of speed ×
//   m_Step (Arrived, FlyTo);
// - contact damage: MSG_HURT_PLAYER to the player when the boxes meet
//   (ContactDamage);
// - the hit and death effects of the special-effects manager's boss effect
//   (ShowEffect with k_hitEffect, k_deathEffect or a boss's own switches);
// - the hurt flash (FlashLevel, FlashColour) and white when it ends;
// - the death: the flag and the level-clear music (BeginDeath), the blink
//   while dying (DeathBlinkVisible), the result requested once (EndFight);
// - cut-scenes: no state step, no contact, no timers (InCutScene,
//   CutSceneFrame);
// - the start of a flying boss's fight (BeginFight).
//
// Every boss, its projectiles and the mobs it commands use range class
// k_bossRange, so the level updates them wherever the player is.

#include "SColor.h"
#include "vector3d.h"

class CBullet;
class CDynamicObject;
class CEnemy;

namespace boss
{

//! Range class of the bosses, their projectiles and their mobs: always in
//! the level's active list.
const int k_bossRange = 8;
//! Squared distance within which a boss has arrived at a point.
const float k_arrivalSq = 0.01f;
//! The level-clear music a dying boss starts once.
const int k_deathMusic = 96;
//! A blinking boss is hidden (and the level won) past this time in its death.
const int k_deathHideMs = 3000;
//! Hurt flash periods in ms.
const int k_flashPeriod = 200;
const int k_flowerFlashPeriod = 400;

//! Whether from lies within radiusSq (squared) of to.
bool Arrived(const irr::core::vector3df& from, const irr::core::vector3df& to, float radiusSq = k_arrivalSq);
//! One frame's flight toward target at speed units per second (MoveToPos
//! with speed × m_Step); true when the boss has arrived after it.
bool FlyTo(CDynamicObject& boss, const irr::core::vector3df& target, float speed);

//! Fills a boss class's arena points when point 0 is still (0, 0, 0)
//! within 1e-6 per axis: point 0 the boss's m_BoxPos, point 1 the position
//! of its own way point, every further point the first link of the way
//! point before it, from the level's way-point table. A chain that ends
//! early (no way point, no link, a link outside the table) fills what it
//! has, leaves the rest at the last point filled and says so in one line.
//! True when it filled them.
bool FillArenaPoints(irr::core::vector3df* points, int count, const CDynamicObject& boss);

//! A boss's spent projectile goes back to the level's pool: slot freed,
//! hidden, state 0, inactive.
void ReturnToPool(CBullet& shot);

//! The level runs a cut-scene.
bool InCutScene();
//! A boss's frame during a cut-scene: its manual move when one is set and
//! manualMove (the bee and the UFO), then CEnemy::Update. Nothing outside
//! one; true when it ran, and the boss's own frame is then left out.
bool CutSceneFrame(CEnemy& boss, long dt, bool manualMove);

//! State 0 of a flying boss (the bee, the UFO): harmful, shown, inactive,
//! its arena points filled (FillArenaPoints).
void BeginFight(CEnemy& boss, irr::core::vector3df* points, int count);

//! When the boss's box meets the player's: MSG_HURT_PLAYER from the boss
//! to the player with at and value as payload. True when sent.
bool ContactDamage(CDynamicObject& boss, const irr::core::vector3df& at, int value = 0);

//! The switches of BossDieAttacked_SFX::Active.
struct EffectSwitches
{
    bool customColor, ring, burst, star, snow;
    int count;
    float baseSize;
};
//! A hit: rings and burst in the custom colour, once.
extern const EffectSwitches k_hitEffect;
//! A death: rings, burst and stars, five rings.
extern const EffectSwitches k_deathEffect;
//! Starts the boss effect with the switches, then puts it at at. Nothing
//! without the effects.
void ShowEffect(const EffectSwitches& e, const irr::core::vector3df& at);
//! Moves the boss effect to at without restarting it (a boss it follows).
//! Nothing without the effects.
void PlaceEffect(const irr::core::vector3df& at);

//! The green and blue of the hurt flash at time t of period p:
//! 255 - |t mod p - p/2| × 255 / (p/2) in integers, so 0 (red) where
//! t mod p is 0 and 255 (white) at p/2. 255 for a period below 2.
int FlashLevel(int t, int period);
//! ARGB(255, 255, v, v) with v = FlashLevel(t, period).
irr::video::SColor FlashColour(int t, int period);
//! White: the colour after the flash.
irr::video::SColor White();

//! The boss dies: _is_boss_dead set, the level-clear music once.
void BeginDeath();
//! A dying, blinking boss is shown while stateTime mod 200 is at least 100.
bool DeathBlinkVisible(int stateTime);
//! The fight is won: the level's result saved and shown. The boss calls it
//! once, entering its final state with it.
void EndFight();

} // namespace boss

#endif
