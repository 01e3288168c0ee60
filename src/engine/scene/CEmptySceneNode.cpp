/*
 * Builds and copies a node that has no geometry of its own. clone falls back on this node's own
 * parent and manager for null arguments, creates the copy through the attaching constructor, then
 * lets cloneMembers carry over the base state.
 */
#include "CEmptySceneNode.h"

#include "irrMemHint.h"

#include <typeinfo>

namespace irr
{
namespace scene
{

CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id)
    : ISceneNode(parent, manager, id), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    setAutomaticCulling(EAC_OFF);
}

CEmptySceneNode::CEmptySceneNode(s32 id) : ISceneNode(id), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f) {}

CEmptySceneNode::~CEmptySceneNode() {}

E_STILL_ANIMATION CEmptySceneNode::getStillAnimation() const
{
    // typeid looks at the dynamic type, so an instance of a derived class gets ESA_NEVER unless
    // that class overrides this.
    return typeid(*this) == typeid(CEmptySceneNode) ? ESA_WHOLE : ESA_NEVER;
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    if (!newParent)
        newParent = Parent;
    if (!newManager)
        newManager = SceneManager;

    CEmptySceneNode* node = new (MEMHINT_NONE) CEmptySceneNode(newParent, newManager, ID);
    if (!node)
        return 0;
    node->cloneMembers(this);
    node->Box = Box;
    // The parent holds the copy by now, so the creation reference is given up. Without a parent it
    // stays with the caller.
    if (newParent)
        node->drop();
    return node;
}

} // namespace scene
} // namespace irr
