#ifndef VELMORA_I_CAMERA_SCENE_NODE_H
#define VELMORA_I_CAMERA_SCENE_NODE_H

#include "IEventReceiver.h"
#include "ISceneNode.h"
#include "SViewFrustum.h"

namespace irr
{
namespace scene
{

//! A camera: look-at target, up vector, projection values and the view
//! frustum. It can be handed events, which it passes to its animators.
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
    ICameraSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
                     const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
                     const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
        : ISceneNode(id, position, rotation, scale), IsOrthogonal(false)
    {
    }

    //! Stores the matrix as it is (no orientation transform).
    virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) = 0;
    virtual const core::matrix4& getProjectionMatrix() const = 0;
    virtual const core::matrix4& getViewMatrix() const = 0;

    bool OnEvent(const SEvent& event) override = 0;

    virtual void setTarget(const core::vector3df& pos) = 0;
    virtual const core::vector3df& getTarget() const = 0;
    //! The node the camera follows; null for cameras that follow none.
    virtual const ISceneNode* getTargetNode() const { return 0; }
    virtual ISceneNode* getTargetNode() { return 0; }

    virtual void setUpVector(const core::vector3df& pos) = 0;
    virtual const core::vector3df& getUpVector() const = 0;

    virtual f32 getNearValue() const = 0;
    virtual f32 getFarValue() const = 0;
    virtual f32 getAspectRatio() const = 0;
    virtual f32 getFOV() const = 0;
    virtual void setNearValue(f32 zn) = 0;
    virtual void setFarValue(f32 zf) = 0;
    virtual void setAspectRatio(f32 aspect) = 0;
    //! Vertical field of view in radians.
    virtual void setFOV(f32 fovy) = 0;

    virtual const SViewFrustum* getViewFrustum() const = 0;

    virtual void setInputReceiverEnabled(bool enabled) = 0;
    virtual bool isInputReceiverEnabled() const = 0;

    virtual bool isOrthogonal() const { return IsOrthogonal; }

protected:
    bool IsOrthogonal;
};

} // namespace scene
} // namespace irr

#endif
