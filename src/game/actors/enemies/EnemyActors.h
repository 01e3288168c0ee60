#ifndef VELMORA_ENEMY_ACTORS_H
#define VELMORA_ENEMY_ACTORS_H

//! Registers the creators of the enemy classes (mobs, their companions and
//! their projectiles) with the actor factory, each only where its kind has no
//! creator yet, so a class a test registered first stays. Called by
//! RegisterBaseActors.
void RegisterEnemyActors();

#endif
