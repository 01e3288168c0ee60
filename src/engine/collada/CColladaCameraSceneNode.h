#ifndef VELMORA_COLLADA_CAMERA_SCENE_NODE_H
#define VELMORA_COLLADA_CAMERA_SCENE_NODE_H

#include "CCameraSceneNode.h"
#include "IObject.h"

namespace irr
{
namespace collada
{

//! The node of a camera of a scene file, perspective or orthographic. With a
//! target node it looks at that node every frame; without one it looks along
//! its own negative Z axis.
class CCameraSceneNode : public scene::CCameraSceneNode, public IObject
{
public:
    CCameraSceneNode(const CColladaDatabase& database, SCamera& camera);
    //! Gives back the reference to the target.
    ~CCameraSceneNode() override;

    void OnRegisterSceneNode() override;
    //! The camera record's id.
    const c8* getUID() const override;
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_CAMERA; }
    const scene::ISceneNode* getTargetNode() const override { return TargetNode; }
    scene::ISceneNode* getTargetNode() override { return TargetNode; }
    //! Holds a reference to the new target (null: none), gives back the old.
    void setTargetNode(scene::ISceneNode* target);

    SCamera* getRecord() const { return Camera; }

private:
    scene::ISceneNode* TargetNode;
    SCamera* Camera;
};

} // namespace collada
} // namespace irr

#endif
