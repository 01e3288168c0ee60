/*
 * Sets up an engine camera from a camera record of a scene file and aims it again each time the
 * node registers for drawing. The constructor chooses the projection; OnRegisterSceneNode works
 * out Target before the base class runs. The record is kept by address, not copied, so it must
 * outlive the node.
 */
#include "CColladaCameraSceneNode.h"

#include <cmath>

namespace irr
{
namespace collada
{

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& database, SCamera& camera)
    : scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100)),
      IObject(camera.id.c_str(), database), TargetNode(0), Camera(&camera)
{
    if (camera.orthographic)
    {
        IsOrthogonal = true;
        setAspectRatio(camera.aspect);
        setMAG(camera.xfov / camera.aspect);
    }
    else
    {
        // The file's horizontal field of view becomes the vertical one.
        const f32 a = camera.xfov * 0.017453292f * 0.5f;
        // With xfov 90 and aspect 1.5, a is 0.785, its tangent 1, and 2 * atan(1 / 1.5) gives
        // 1.176 radians, about 67.4 degrees.
        setFOV(static_cast<f32>(2.0 * std::atan(std::tan(static_cast<f64>(a)) / camera.aspect)));
    }
}

CCameraSceneNode::~CCameraSceneNode() { setTargetNode(0); }

void CCameraSceneNode::setTargetNode(scene::ISceneNode* target)
{
    // Grabbing before dropping keeps the node alive when the new target is the old one and this
    // camera holds its last reference.
    if (target)
        target->grab();
    if (TargetNode)
        TargetNode->drop();
    TargetNode = target;
}

void CCameraSceneNode::OnRegisterSceneNode()
{
    if (TargetNode)
    {
        Target = TargetNode->getAbsolutePosition();
        // Brings this node's own absolute position up to date, since the direction below is
        // measured from it.
        updateAbsolutePosition(false);
        const core::vector3df p = getAbsolutePosition();
        // Written into the field itself: the changed mark stays as it is.
        RelativeRotation.set(Target - p);
    }
    else
    {
        // A point 100 units down the local negative Z axis, moved into world space to serve as the
        // target.
        core::vector3df ahead(0, 0, -100);
        AbsoluteTransformation.transformVect(ahead);
        Target = ahead;
    }
    scene::CCameraSceneNode::OnRegisterSceneNode();
}

const c8* CCameraSceneNode::getUID() const
{
    const c8* id = Camera->id.c_str();
    return id ? id : "";
}

} // namespace collada
} // namespace irr
