#ifndef VELMORA_OBJECT_FX_H
#define VELMORA_OBJECT_FX_H

// Small services the standing objects (see-saw, falling pieces, stone
// block, spring, cloud) add to those of the ridden ones (RidingCommon.h):
// a sound played once at full volume, the hit flash at any pull with its
// large form, the comic word, the hurt message, and the box scale of a
// turned model.

#include "vector3d.h"

class CDynamicObject;

namespace objects
{

//! Sound id once at volume 100, playing or not.
void Play(int id);
//! Loads the sound's samples ahead of its first use.
void Preload(int id);

//! The hit flash (particle slot PARTICLE_HIT) when it is idle: started and
//! placed at p pulled toward the camera; big also asks for the large flash.
void StartHitFlash(const irr::core::vector3df& p, float pull, bool big);
//! The comic word billboard with the texture named, restarted, at p pulled
//! 5 toward the camera.
void ShowSoundWord(const char* texture, const irr::core::vector3df& p);

//! The comic word billboard with the kept one-up word, restarted, at p
//! pulled 5 toward the camera (a taken one-up).
void ShowOneUpWord(const irr::core::vector3df& p);

//! MSG_HURT_PLAYER from sender to the player: its position, integer 0.
void HurtPlayer(CDynamicObject& sender);

//! 1 / (|d| + sqrt(1 - d²)), d = facing · k_right_vec (clamped): how much a
//! box shrinks so that it fits the model turned away from the scrolling axis.
float TurnedBoxScale(const irr::core::vector3df& facing);

} // namespace objects

#endif
