#ifndef VELMORA_C_CAMERA_CONTROL_H
#define VELMORA_C_CAMERA_CONTROL_H

// The level's camera controller. Stand-in: every operation does nothing;
// the camera stays where the scene placed it.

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
};

#endif
