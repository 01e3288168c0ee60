#ifndef VELMORA_C_CAMERA_CONTROL_H
#define VELMORA_C_CAMERA_CONTROL_H

// The level's camera controller. Stand-in: every operation does nothing;
// the camera stays where the scene placed it. Its helpers that set the
// projection values of any camera node for the landscape screen are real.

namespace irr
{
namespace scene
{
class ICameraSceneNode;
} // namespace scene
} // namespace irr

class CCameraControl
{
public:
    CCameraControl() {}

    //! Advances the controller.
    void Update(unsigned int dt);
    //! Applies the controller to the scene camera.
    void Apply();
    //! Makes the controller follow its target camera.
    void SwitchToTargetCam();
    //! Turns the camera around the vertical axis to the given angle.
    void RotationXYBy(float degrees);

    //! Aspect 320 / 480, then the projection turned a quarter about the
    //! view axis (the screen is held sideways).
    static void UpdateIPhoneViewMatrix(irr::scene::ICameraSceneNode* node);
    static void SetCamFar(irr::scene::ICameraSceneNode* node, float zFar);
    static void SetCamNear(irr::scene::ICameraSceneNode* node, float zNear);
    //! fov is the landscape field of view; the node gets fov x 480 / 320.
    static void SetCamFov(irr::scene::ICameraSceneNode* node, float fov);
    //! The node's field of view as a landscape one (x 320 / 480).
    static float GetCamFov(irr::scene::ICameraSceneNode* node);
};

#endif
