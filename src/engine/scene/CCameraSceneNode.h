#ifndef VELMORA_C_CAMERA_SCENE_NODE_H
#define VELMORA_C_CAMERA_SCENE_NODE_H

#include "ICameraSceneNode.h"

namespace irr
{
namespace scene
{

//! The scene's perspective or orthographic camera. The projection is rebuilt
//! when one of its values changes, the view matrix and the frustum at every
//! registration; both go through the driver's 3D orientation.
class CCameraSceneNode : public ICameraSceneNode
{
public:
    CCameraSceneNode(s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
                     const core::vector3df& lookat = core::vector3df(0, 0, 100));
    ~CCameraSceneNode() override;

    void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) override;
    const core::matrix4& getProjectionMatrix() const override;
    const core::matrix4& getViewMatrix() const override;

    //! Offered to the animators in list order; the first that takes it ends
    //! the walk. False while input is disabled.
    bool OnEvent(const SEvent& event) override;

    void setTarget(const core::vector3df& pos) override { Target = pos; }
    const core::vector3df& getTarget() const override { return Target; }
    void setUpVector(const core::vector3df& pos) override { UpVector = pos; }
    const core::vector3df& getUpVector() const override { return UpVector; }

    f32 getNearValue() const override { return ZNear; }
    f32 getFarValue() const override { return ZFar; }
    f32 getAspectRatio() const override { return Aspect; }
    f32 getFOV() const override { return Fovy; }
    void setNearValue(f32 zn) override;
    void setFarValue(f32 zf) override;
    void setAspectRatio(f32 aspect) override;
    void setFOV(f32 fovy) override;

    const SViewFrustum* getViewFrustum() const override { return &ViewArea; }

    void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
    bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }

    //! Builds the view matrix and the frustum; the active camera registers
    //! itself for the camera pass.
    void OnRegisterSceneNode() override;
    //! Hands projection and view to the driver.
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return ViewArea.getBoundingBox(); }
    ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }
    //! Takes the aspect ratio from the new scene's render target.
    void onChangedSceneManager() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    //! The aspect ratio is not read but taken from the render target.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    //! For an orthogonal camera: the half height of the view volume (kept
    //! in the field of view).
    virtual void setMAG(f32 mag);
    virtual void recalculateProjectionMatrix();

    //! The frustum's planes and box from its view-projection matrix.
    void recalculateViewArea();

protected:
    video::IVideoDriver* getDriver() const;
    //! The render target's width over its height; 4/3 without one.
    f32 renderTargetAspect() const;

    core::vector3df Target;
    core::vector3df UpVector;
    f32 Fovy;
    f32 Aspect;
    f32 ZNear;
    f32 ZFar;
    SViewFrustum ViewArea;
    bool InputReceiverEnabled;
};

} // namespace scene
} // namespace irr

#endif
