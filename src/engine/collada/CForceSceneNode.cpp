/*
 * Builds a scene node around a force record, whose pointer it keeps without copying the record,
 * and answers bounds queries with one constant box.
 */
#include "CForceSceneNode.h"

namespace irr
{
namespace collada
{
namespace particle_system
{

CForceSceneNode::CForceSceneNode(const CColladaDatabase& database, SForce* force)
    : scene::ISceneNode(-1), IObject(database), Force(force)
{
}

const core::aabbox3d<f32>& CForceSceneNode::getBoundingBox() const
{
    static const core::aabbox3d<f32> box(-1, -1, -1, 1, 1, 1);
    return box;
}

} // namespace particle_system
} // namespace collada
} // namespace irr
