#ifndef VELMORA_C_CAMERA_TARGET_TRACKER_SCENE_NODE_H
#define VELMORA_C_CAMERA_TARGET_TRACKER_SCENE_NODE_H

#include "CCameraSceneNode.h"

namespace irr
{
namespace scene
{

//! A camera that keeps another node in view: each render points the look-at
//! target at that node and turns the camera's own rotation from the
//! difference. It holds a reference to the node it follows.
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
    CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, const ISceneNode* target);
    ~CCameraTargetTrackerSceneNode() override;

    void render() override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_TARGET_TRACKER; }
    const ISceneNode* getTargetNode() const override { return TargetNode; }
    ISceneNode* getTargetNode() override { return const_cast<ISceneNode*>(TargetNode); }

private:
    const ISceneNode* TargetNode;
};

} // namespace scene
} // namespace irr

#endif
