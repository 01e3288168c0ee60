#ifndef VELMORA_OBJECT_FX_H
#define VELMORA_OBJECT_FX_H

// Small services the standing objects (see-saw, falling pieces, stone
// block, spring, cloud) add to those of the ridden ones (RidingCommon.h):
// a sound played once at full volume, the hit flash at any pull with its
// large form, the comic word, the hurt message, and the box scale of a
// turned model.

#include <functional>

#include "quaternion.h"
#include "vector3d.h"

class CDynamicObject;
class CGameResource;
struct WAYPOINT;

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
//! The same with the point at given in place of the sender's position.
void HurtPlayer(CDynamicObject& sender, const irr::core::vector3df& at);

//! 1 / (|d| + sqrt(1 - d²)), d = facing · k_right_vec (clamped): how much a
//! box shrinks so that it fits the model turned away from the scrolling axis.
float TurnedBoxScale(const irr::core::vector3df& facing);

//! Walks wp's links in order: a path point turns actor toward it (its
//! horizontal direction), a link of kind `kind` goes to take; others and
//! links past the way points are passed over.
void ReadLinks(CDynamicObject& actor, const WAYPOINT* wp, CGameResource* res, int kind,
               const std::function<void(const WAYPOINT&)>& take);

//! The yaw of a facing: the angle from k_right_vec, negative when x < 0.
float FacingYaw(const irr::core::vector3df& facing);
//! A model turned to face -facing and then tipped by pitch about its own x
//! axis: quaternion(0, 0, yaw + pi) x quaternion(pitch, 0, 0).
irr::core::quaternion TurnedPitchRotation(const irr::core::vector3df& facing, float pitch);

} // namespace objects

#endif
