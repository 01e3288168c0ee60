#ifndef VELMORA_SCENE3D_INTERNAL_H
#define VELMORA_SCENE3D_INTERNAL_H

// What the source files of the scene wrapper share: its read-only tables,
// the level file numbers and the material rules of the loaded scenes.

namespace irr
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace irr

//! Scene file of each 3D model type id 0-103, without ".bdae".
extern const char names[104][30];
//! Sprite bank of each sprite actor type id 4096-4131.
extern const int k_spr_idx[36];
//! Number of animator files of each level 0-27 and menu scene 0-6.
extern const int k_levelAnimCount[28];
extern const int k_menuAnimCount[7];

//! The numbers (w, s) of level 0-27's scene file "level_<w>_<s>.bdae".
void Scene3dLevelFileNumbers(int level, int& w, int& s);

//! The material rules of a level scene on every scene-database mesh node
//! of the tree: frustum-box culling, no lighting, z-writing by material 0's
//! type, the listed textures drawn with alpha test and the water two-sided.
void AdjustLevelSceneMaterials(irr::scene::ISceneNode* root);
//! The same for a menu scene, with its own texture lists and without the
//! z-writing by type.
void AdjustMenuSceneMaterials(irr::scene::ISceneNode* root);
//! A model root whose only child is an untransformed node holding one node
//! gives way to that child: the child keeps the root's reference, the root
//! is released. True when it did.
bool CollapseModelRoot(irr::scene::ISceneNode*& root);
//! Plays animation n of the sprite node of a sprite actor's model.
void StartSpriteAnim(irr::scene::ISceneNode* node, int n, bool loop);

#endif
