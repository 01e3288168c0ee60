#ifndef VELMORA_I_LIGHT_SCENE_NODE_H
#define VELMORA_I_LIGHT_SCENE_NODE_H

#include "ISceneNode.h"
#include "SLight.h"

namespace irr
{
namespace scene
{

//! A node that holds one dynamic light.
class ILightSceneNode : public ISceneNode
{
public:
    ILightSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
        : ISceneNode(id, position)
    {
    }

    virtual void setLightData(const video::SLight& light) = 0;
    virtual const video::SLight& getLightData() const = 0;
    virtual video::SLight& getLightData() = 0;
};

} // namespace scene
} // namespace irr

#endif
