#ifndef VELMORA_COLLADA_C_SCENE_NODE_H
#define VELMORA_COLLADA_C_SCENE_NODE_H

#include "CEmptySceneNode.h"
#include "IObject.h"

namespace irr
{
namespace collada
{

//! The generic node of a built scene: one per file node that has no element
//! of its own in the tree. Name and transform are copied from the file node
//! when it is built; UID, scope id and user property are read from it.
class CSceneNode : public scene::CEmptySceneNode, public IObject
{
public:
    //! Detached, id -1; node may be null (the root's node part).
    CSceneNode(const CColladaDatabase& database, SNode* node);

    const c8* getUID() const override;
    const c8* getScopeID() const override;
    using scene::ISceneNode::getUserProperty;
    //! The file node's user-property record; null without one.
    virtual SUserProperty* getUserProperty() const;
    const c8* getUserPropertyStr() const override;
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_NODE; }
    //! ESA_WHOLE for this class itself; a subclass answers for its own.
    scene::E_STILL_ANIMATION getStillAnimation() const override;
    //! Puts the stored transform back; recursive: the children too.
    void resetTransform(bool recursive) override;

    SNode* getNode() const { return Node; }

    //! The box of the mesh nodes below, each in this node's parent's space,
    //! reached through scene-database nodes; box changes only when one is
    //! found.
    bool computeBoundingBox(core::aabbox3d<f32>& box) const;

protected:
    SNode* Node;
};

} // namespace collada
} // namespace irr

#endif
