#ifndef VELMORA_OBJECT_FX_H
#define VELMORA_OBJECT_FX_H

// Small services the world objects share: a sound played once at full
// volume, the hit flash and the comic word of the effects manager, the
// carry message to the player, and the box scale of a turned model.

#include "vector3d.h"

class CDynamicObject;

namespace objects
{

//! Sound id once at volume 100.
void PlayOnce(int id);
//! Sound id once at volume 100 unless it is playing already.
void PlayIfQuiet(int id);
//! Loads the sound's samples ahead of its first use.
void Preload(int id);

//! The hit flash (particle slot PARTICLE_HIT) when it is idle: started and
//! placed at p pulled toward the camera; big also asks for the large flash.
//! False when the slot was busy or there are no effects.
bool StartHitFlash(const irr::core::vector3df& p, float pull, bool big = false);
//! The comic word billboard with the kept word texture named, restarted,
//! at p pulled 5 toward the camera.
void ShowSoundWord(const char* texture, const irr::core::vector3df& p);

//! MSG_CARRY from sender to the player: its displacement of the frame and
//! the frame step's bits. Nothing without a player.
void SendCarry(CDynamicObject& sender);
//! The player of the running level, or null.
CDynamicObject* Player();

//! 1 / (|d| + sqrt(1 - d²)), d = facing · k_right_vec (clamped): how much a
//! box shrinks so that it fits the model turned away from the scrolling axis.
float TurnedBoxScale(const irr::core::vector3df& facing);

} // namespace objects

#endif
