#ifndef VELMORA_I_SCENE_NODE_ANIMATOR_FACTORY_H
#define VELMORA_I_SCENE_NODE_ANIMATOR_FACTORY_H

#include "IReferenceCounted.h"
#include "ISceneManager.h"

namespace irr
{
namespace scene
{

class ISceneNode;
class ISceneNodeAnimator;

//! Makes animators by type, for the scene manager.
class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
    virtual ~ISceneNodeAnimatorFactory() {}

    //! An animator of the type added to the target, or null.
    virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;

    //! The type's name, or null when the factory does not make it.
    virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const = 0;
};

} // namespace scene
} // namespace irr

#endif
