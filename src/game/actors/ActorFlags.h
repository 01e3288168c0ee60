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

//! The player falls (falling motions).
extern bool _is_fall;
//! The player stands.
extern bool _is_on_ground;
//! The player swims.
extern bool _is_in_water;
//! A push reached the player this frame.
extern bool _is_ext_speed;
//! The player walks, runs or slides.
extern bool _is_move;
//! The player rises in a jump.
extern bool _is_jump;
//! The player attacks.
extern bool _is_attack;
//! The player's movement input is ignored.
extern bool _is_cant_move;
//! The player's attack input is ignored.
extern bool _is_cant_attack;
//! The player's invalid-position handling ran in this physics step.
extern bool _is_invalid_process;
//! The ledge the player found lies forward.
extern bool _is_edge_forward;
//! _is_magnetic at the last check point.
extern bool _is_saved_magnetic;

//! Every flag above, and the player's _is_forward (CDynamicObject.h), back to its value at program start (for tests).
void ResetActorFlags();

#endif
