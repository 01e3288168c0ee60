#ifndef VELMORA_ACTOR_FLAGS_H
#define VELMORA_ACTOR_FLAGS_H

// Game-wide one-byte flags of the player and the bosses, read by the level,
// the camera, other actors and the HUD. All start cleared.

//! The player failed (game over).
extern bool _is_gameover;
//! The player hangs on a wall or in a swirl.
extern bool _is_hang;
//! The player falls, jumps or hangs.
extern bool _is_in_air;
//! Magnetic mode: the gravity zones are active.
extern bool _is_magnetic;
//! The player's gravity is reversed.
extern bool _is_G_reverse;
//! Test switch: the player is never hurt.
extern bool _is_muteki;
//! Test switch: the player is neither hurt nor stopped.
extern bool _is_super_muteki;
//! The level's boss died.
extern bool _is_boss_dead;
//! The first stage of the wizard fight runs.
extern bool boss_first_stage;
//! From the final boss's death until the result screen.
extern bool boss_second_stage;

//! Every flag above back to its value at program start (for tests).
void ResetActorFlags();

#endif
