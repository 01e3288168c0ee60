#ifndef VELMORA_I_SCENE_NODE_FACTORY_H
#define VELMORA_I_SCENE_NODE_FACTORY_H

#include "ESceneNodeTypes.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{

class ISceneNode;

//! Makes scene nodes by type, for the scene manager's addSceneNode.
class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
    virtual ~ISceneNodeFactory() {}

    //! A node of the type added under the parent (or the root), or null.
    virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = 0) = 0;
    virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0) = 0;

    //! The type's name, or null when the factory does not make it.
    virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};

} // namespace scene
} // namespace irr

#endif
