#ifndef VELMORA_C_EMPTY_SCENE_NODE_H
#define VELMORA_C_EMPTY_SCENE_NODE_H

#include "ISceneNode.h"

namespace irr
{
namespace scene
{

//! A node without geometry: it groups children and carries a transform.
class CEmptySceneNode : public ISceneNode
{
public:
    //! Attached under the parent at once; culling off.
    CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id);
    //! Detached, no scene manager; culling stays by box.
    explicit CEmptySceneNode(s32 id);
    ~CEmptySceneNode() override;

    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }
    //! ESA_WHOLE for this class itself; a subclass answers for its own.
    E_STILL_ANIMATION getStillAnimation() const override;

    using ISceneNode::clone;
    //! A copy under newParent (this node's parent when null). A copy that has
    //! a parent is held by it alone; one without holds a reference for the
    //! caller.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace irr

#endif
