/*
 * A scene node here keeps a pointer to the file record it was built from. The constructor copies
 * name and transform out of that record, so animation can change the node freely and
 * resetTransform can restore the stored values. Identifiers and user properties are read through
 * the pointer on each call, so the record has to outlive the node.
 */
#include "CSceneNode.h"

#include <typeinfo>

namespace irr
{
namespace collada
{

CSceneNode::CSceneNode(const CColladaDatabase& database, SNode* node)
    : scene::CEmptySceneNode(-1), IObject(database), Node(node)
{
    if (!node)
        return;
    setName(node->name.c_str());
    setPosition(node->position);
    setRotation(node->rotation);
    setScale(node->scale);
}

const c8* CSceneNode::getUID() const
{
    const c8* uid = Node ? Node->uid.c_str() : 0;
    return uid ? uid : "";
}

const c8* CSceneNode::getScopeID() const
{
    const c8* scope = Node ? Node->scopeId.c_str() : 0;
    return scope ? scope : "";
}

SUserProperty* CSceneNode::getUserProperty() const { return Node ? Node->userProperty.get() : 0; }

const c8* CSceneNode::getUserPropertyStr() const
{
    const SUserProperty* p = getUserProperty();
    return p ? p->text.c_str() : 0;
}

scene::E_STILL_ANIMATION CSceneNode::getStillAnimation() const
{
    return typeid(*this) == typeid(CSceneNode) ? scene::ESA_WHOLE : scene::ESA_NEVER;
}

void CSceneNode::resetTransform(bool recursive)
{
    // A node without a record keeps its current transform, but a recursive call still reaches its
    // children.
    if (Node)
    {
        setPosition(Node->position);
        setRotation(Node->rotation);
        setScale(Node->scale);
    }
    if (recursive)
        for (core::list<scene::ISceneNode*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->resetTransform(true);
}

bool CSceneNode::computeBoundingBox(core::aabbox3d<f32>& box) const
{
    bool found = false;
    for (core::list<scene::ISceneNode*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
    {
        const scene::ISceneNode* child = *it;
        core::aabbox3d<f32> b;
        if (child->getType() == scene::ESNT_COLLADA_MESH)
        {
            b = child->getTransformedBoundingBox();
        }
        else if (child->getType() == scene::ESNT_COLLADA_NODE)
        {
            b = core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1);
            if (!static_cast<const CSceneNode*>(child)->computeBoundingBox(b))
                continue;
        }
        else
        {
            continue;
        }
        // The first box found replaces the caller's value instead of extending it. If the caller
        // passes -1 to 1 and the only mesh spans 2 to 3, the result is 2 to 3, not -1 to 3.
        // Children of other types are skipped together with whatever lies below them.
        if (found)
            box.addInternalBox(b);
        else
            box = b;
        found = true;
    }
    return found;
}

} // namespace collada
} // namespace irr
