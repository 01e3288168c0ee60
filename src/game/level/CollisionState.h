#ifndef VELMORA_COLLISION_STATE_H
#define VELMORA_COLLISION_STATE_H

// The collision state the whole game shares: the record of the last
// ellipsoid test that hit a triangle (with the ignore list of every ellipsoid
// test), the ids of the triangles the last octree query returned, the last
// triangle id given out, and the flag an ellipsoid hit sets.

#include "CMySceneCollisionManager.h"

extern CMySceneCollisionManager::SCollisionData s_collision_data;
extern irr::core::array<irr::s32> g_triangle_index;
extern irr::s32 g_triangle_uid_start;
extern bool foundCollideWithWorld;

//! Puts all of the above back to their start values (a new record, an empty
//! id list, no id given out, no hit).
void ResetCollisionState();

#endif
