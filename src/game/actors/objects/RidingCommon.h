#ifndef VELMORA_RIDING_COMMON_H
#define VELMORA_RIDING_COMMON_H

// What the actors the player rides share: the player and his contacts,
// MSG_CARRY, the facing taken from a way-point vector, and the way points a
// path set-up follows.

#include "CDynamicObject.h"

class CDotLineSceneNode;

namespace riding
{

//! The level's player, or null.
CDynamicObject* Player();
//! Whether the player stands on the carrier's top (its bottom while gravity
//! is reversed).
bool PlayerStandsOn(CDynamicObject& carrier);
//! The player's vertical speed, upward while gravity is reversed; 1 without a
//! player (so nothing reads as resting).
float PlayerVerticalSpeed();
//! MSG_CARRY from the carrier to the player: its displacement of the frame
//! (m_Pos - m_LastPos) and, in the word, the bits of its frame step.
void SendCarry(CDynamicObject& carrier);
//! SendCarry unless sent is set; sets it.
void SendCarryOnce(CDynamicObject& carrier, bool& sent);
//! The facing of candidate (its x and y, normalised); facing itself when the
//! candidate is zero within 1e-6 per component or has no horizontal part.
irr::core::vector3df FlatFacing(const irr::core::vector3df& candidate, const irr::core::vector3df& facing);
//! Half the larger horizontal side of the actor's box.
float CylinderRadius(const CDynamicObject& actor);
//! The way point of link k of wp, or null.
WAYPOINT* Linked(const WAYPOINT* wp, CGameResource* res, int k);
//! A dotted line of (int)(length x 3) dots in the level scene; null without one.
CDotLineSceneNode* DotLine(const irr::core::vector3df& from, const irr::core::vector3df& to);
//! A dotted line of count dots.
CDotLineSceneNode* DotLine(const irr::core::vector3df& from, const irr::core::vector3df& to, int count);
//! The PARTICLE_HIT flash at the camera-side point of p (1.5 toward the
//! camera), when the slot is idle.
void AppearFlash(const irr::core::vector3df& p);
//! Scene3d::GetCollisionGround on the segment from..to (up direction):
//! its bits, the hit point in hit; 0 without a level scene.
int GroundOnStep(const irr::core::vector3df& from, const irr::core::vector3df& to, irr::core::vector3df& hit);
//! Plays sound id once at volume 100 unless it is playing.
void PlayOnce(int id);

} // namespace riding

#endif
