#ifndef VELMORA_C_CAMERA_CONTROL_H
#define VELMORA_C_CAMERA_CONTROL_H

// The level's camera controller. For now only its helpers that set the
// projection values of any camera node for the landscape screen.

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
