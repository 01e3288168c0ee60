#ifndef VELMORA_C_LIGHT_SCENE_NODE_H
#define VELMORA_C_LIGHT_SCENE_NODE_H

#include "ILightSceneNode.h"

namespace irr
{
namespace scene
{

//! Holds one dynamic light. Each registration refreshes the light's world
//! position and direction from the absolute transformation; drawing hands the
//! light to the driver.
class CLightSceneNode : public ILightSceneNode
{
public:
    CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius);
    ~CLightSceneNode() override;

    void setLightData(const video::SLight& light) override { LightData = light; }
    const video::SLight& getLightData() const override { return LightData; }
    video::SLight& getLightData() override { return LightData; }

    //! A detached copy holding one reference for the caller; the arguments
    //! are not used.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
    using ISceneNode::clone;

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    //! Does not recompute the light.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    //! The light's transformation, direction, position, box and culling from
    //! the node's absolute transformation and the light type.
    void doLightRecalc();

private:
    video::SLight LightData;
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace irr

#endif
