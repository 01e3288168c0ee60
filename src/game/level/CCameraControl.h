#ifndef VELMORA_C_CAMERA_CONTROL_H
#define VELMORA_C_CAMERA_CONTROL_H

// The level's camera controller. Stand-in: it moves no camera (the camera
// stays where the scene placed it); it keeps the mode, eye and view
// direction that actors read, takes the mode the operations that set one
// give, and writes every operation but the frame's Update and Apply with
// its arguments into a call log. Its
// helpers that set the projection values of any camera node for the
// landscape screen are real.

#include <string>
#include <vector>

#include "vector3d.h"

class CDynamicObject;

namespace irr
{
namespace scene
{
class ICameraSceneNode;
} // namespace scene
} // namespace irr

//! Camera modes.
enum
{
    CAM_TARGET = 0,
    CAM_PATH = 1,
    CAM_TO_TARGET = 2,
    CAM_FOLLOW_SPEED = 3,
    CAM_FIXED = 4,
    CAM_LOOP = 5,
    CAM_BACK_TO_TARGET = 6,
    CAM_MANUAL = 7,
    CAM_MAIN_MENU = 8
};

//! One operation called on the controller: its name and its arguments as
//! numbers (flags 0 or 1, vectors as three).
struct SCameraCall
{
    std::string name;
    std::vector<float> args;
};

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

    //! Switches the mode (snap: jump to the new view at once).
    void SetControl(int mode, bool snap);
    //! Shakes the view: kind 0 once, any other repeating.
    void ShakeScreen(int kind, bool on, float strength, int frames);
    //! Loop scrolling on (mode CAM_LOOP) and off.
    void StartLoopCam();
    void StopLoopCam();
    //! Holds the followed point where the player is, or lets it go.
    void AttachToBlackHole(bool hold);
    //! A timed move of the eye toward point (mode CAM_MANUAL).
    void MoveTo(irr::core::vector3df point, unsigned int ms, float distance);
    //! The transition camera toward the player (in) or back, and its end.
    void StartTransCam(bool in);
    void StopTransCam();

    //! Aspect 320 / 480, then the projection turned a quarter about the
    //! view axis (the screen is held sideways).
    static void UpdateIPhoneViewMatrix(irr::scene::ICameraSceneNode* node);
    static void SetCamFar(irr::scene::ICameraSceneNode* node, float zFar);
    static void SetCamNear(irr::scene::ICameraSceneNode* node, float zNear);
    //! fov is the landscape field of view; the node gets fov x 480 / 320.
    static void SetCamFov(irr::scene::ICameraSceneNode* node, float fov);
    //! The node's field of view as a landscape one (x 320 / 480).
    static float GetCamFov(irr::scene::ICameraSceneNode* node);

    int m_nMode = CAM_TARGET;
    //! The followed actor (the level's player once it has loaded).
    CDynamicObject* m_pTarget = nullptr;
    //! Eye position and view direction (unit length) of the camera.
    irr::core::vector3df m_vEye;
    irr::core::vector3df m_vDir;
    //! The operations called (Update and Apply aside), in order.
    std::vector<SCameraCall> m_CallLog;

private:
    void Log(const char* name, std::vector<float> args = {});
};

#endif
