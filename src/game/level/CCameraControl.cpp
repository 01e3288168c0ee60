#include "CCameraControl.h"

// Stand-in: nothing moves the camera yet.

void CCameraControl::Update(unsigned int) {}

void CCameraControl::Apply() {}

void CCameraControl::SwitchToTargetCam() {}

void CCameraControl::RotationXYBy(float) {}
