#ifndef VELMORA_TEST_BENCH_COLLISION_WORLD_H
#define VELMORA_TEST_BENCH_COLLISION_WORLD_H

// A level's collision world without a file: the meshes of a level
// description (collision meshes, gravity zones, the "col_path" strip and the
// visible ground) as in-memory mesh nodes of the names the level searches,
// hung below Scene3d's level root, and the collision lists built from them
// as the scene loader builds them.
//
//   irr::scene::ISceneNode* root = testing::buildCollisionWorld(scene, spec);

#include "LevelBuilder.h"

class Scene3d;

namespace irr
{
namespace scene
{
class ISceneNode;
}
} // namespace irr

namespace velmora
{
namespace testing
{

//! An empty node below the level root holding one mesh node per named mesh
//! of spec (in the order the scene file would hold them), then
//! Scene3d::BuildCollisionMeshes. Null when the scene has no level root.
irr::scene::ISceneNode* buildCollisionWorld(Scene3d& scene, const formats::LevelSpec& spec);

} // namespace testing
} // namespace velmora

#endif
