#ifndef VELMORA_I_MESH_SCENE_NODE_H
#define VELMORA_I_MESH_SCENE_NODE_H

#include "ISceneNode.h"

namespace irr
{
namespace scene
{

class IMesh;

//! A scene node that shows a mesh.
class IMeshSceneNode : public ISceneNode
{
public:
    IMeshSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
                   const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
                   const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
        : ISceneNode(id, position, rotation, scale)
    {
    }

    virtual void setMesh(IMesh* mesh) = 0;
    virtual IMesh* getMesh() = 0;
    //! With read-only materials each buffer is drawn with its own material.
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace irr

#endif
