#ifndef VELMORA_BOSS_ACTORS_H
#define VELMORA_BOSS_ACTORS_H

//! Registers the creators of the boss classes (bosses and their projectiles)
//! with the actor factory, each only where its kind has no creator yet, so a
//! class a test registered first stays. Called by RegisterBaseActors.
void RegisterBossActors();

#endif
