#ifndef VELMORA_COLLISION_STATE_H
#define VELMORA_COLLISION_STATE_H

// The collision state the whole game shares: the record of the last
// ellipsoid test that hit a triangle (with the ignore list of every ellipsoid
// test), the ids of the triangles the last octree query returned, the last
// triangle id given out, the flag an ellipsoid hit sets, and what the last
// level queries of the scene found.

#include "CMySceneCollisionManager.h"

extern CMySceneCollisionManager::SCollisionData s_collision_data;
extern irr::core::array<irr::s32> g_triangle_index;
extern irr::s32 g_triangle_uid_start;
extern bool foundCollideWithWorld;
//! Position, within its kind's list, of the mesh of the nearest contact of
//! the last GetCollisionWorld that found one (0 = the kind's first mesh).
extern irr::s32 _phy_col_index;
//! Slope (normal . up, or . down) of the last contact a level query answered.
extern irr::f32 _out_normal_dot;

//! Puts all of the above back to their start values (a new record, an empty
//! id list, no id given out, no hit).
void ResetCollisionState();

#endif
