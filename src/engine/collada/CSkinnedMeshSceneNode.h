#ifndef VELMORA_C_SKINNED_MESH_SCENE_NODE_H
#define VELMORA_C_SKINNED_MESH_SCENE_NODE_H

#include "CColladaMeshSceneNode.h"

namespace irr
{
namespace scene
{
class IColladaSkinnedMesh;
} // namespace scene

namespace collada
{

//! Shows a skinned mesh. The skinned vertices are in world space, so they
//! are drawn with the identity world transformation; a mesh that skins into
//! a lent buffer gets a block of the scratch heap for each draw, or, when
//! the heap cannot give it, a buffer of the node's own, made the first time
//! and kept.
class CSkinnedMeshSceneNode : public scene::CColladaMeshSceneNode
{
public:
    CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
                          const core::vector3df& position, const core::quaternion& rotation,
                          const core::vector3df& scale);
    ~CSkinnedMeshSceneNode() override;

    void render() override;
    //! The mesh's box, untransformed (it is in world space already).
    const core::aabbox3d<f32>& getTransformedBoundingBox() const override { return getBoundingBox(); }
    void setIsSkinningEnabled(bool on);

    //! Floats of the node's own buffer (0 until the heap first failed it).
    size_t getOwnBufferSize() const { return OwnBufferFloats; }

private:
    //! The world transformation while the mesh is not skinned: the node's,
    //! times the bind shape when that is not the identity.
    core::matrix4 unskinnedTransform() const;

    scene::IColladaSkinnedMesh* Skinned;
    f32* OwnBuffer;
    size_t OwnBufferFloats;
};

} // namespace collada
} // namespace irr

#endif
