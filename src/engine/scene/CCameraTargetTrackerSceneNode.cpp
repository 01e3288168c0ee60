#include "CCameraTargetTrackerSceneNode.h"

namespace irr
{
namespace scene
{

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
                                                             const ISceneNode* target)
    : CCameraSceneNode(id, position, core::vector3df(0.0f, 0.0f, 100.0f)), TargetNode(target)
{
    if (TargetNode)
        TargetNode->grab();
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
    if (TargetNode)
        TargetNode->drop();
    TargetNode = 0;
}

void CCameraTargetTrackerSceneNode::render()
{
    if (TargetNode)
    {
        Target = TargetNode->getAbsolutePosition();
        updateAbsolutePosition(false);
        const core::vector3df d = Target - getAbsolutePosition();
        // The difference read as Euler angles in radians, as the tracker has
        // always turned; written past setRotation, the flags stay as they are.
        RelativeRotation.set(d.X, d.Y, d.Z);
    }
    CCameraSceneNode::render();
}

} // namespace scene
} // namespace irr
