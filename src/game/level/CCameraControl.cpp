#include "CCameraControl.h"

#include "ICameraSceneNode.h"

using irr::core::matrix4;
using irr::scene::ICameraSceneNode;

// Stand-in: nothing moves the camera yet; the operations are logged.

void CCameraControl::Log(const char* name, std::vector<float> args)
{
    m_CallLog.push_back({name, std::move(args)});
}

// The frame's two calls are not logged: the log would grow every frame.
void CCameraControl::Update(unsigned int) {}

void CCameraControl::Apply() {}

void CCameraControl::SwitchToTargetCam()
{
    Log("SwitchToTargetCam");
}

void CCameraControl::RotationXYBy(float degrees)
{
    Log("RotationXYBy", {degrees});
}

void CCameraControl::SetControl(int mode, bool snap)
{
    m_nMode = mode;
    Log("SetControl", {static_cast<float>(mode), snap ? 1.0f : 0.0f});
}

void CCameraControl::ShakeScreen(int kind, bool on, float strength, int frames)
{
    Log("ShakeScreen", {static_cast<float>(kind), on ? 1.0f : 0.0f, strength, static_cast<float>(frames)});
}

void CCameraControl::StartLoopCam()
{
    m_nMode = CAM_LOOP;
    Log("StartLoopCam");
}

void CCameraControl::StopLoopCam()
{
    Log("StopLoopCam");
}

void CCameraControl::AttachToBlackHole(bool hold)
{
    Log("AttachToBlackHole", {hold ? 1.0f : 0.0f});
}

void CCameraControl::MoveTo(irr::core::vector3df point, unsigned int ms, float distance)
{
    m_nMode = CAM_MANUAL;
    Log("MoveTo", {point.X, point.Y, point.Z, static_cast<float>(ms), distance});
}

void CCameraControl::StartTransCam(bool in)
{
    Log("StartTransCam", {in ? 1.0f : 0.0f});
}

void CCameraControl::StopTransCam()
{
    Log("StopTransCam");
}

void CCameraControl::UpdateIPhoneViewMatrix(ICameraSceneNode* node)
{
    if (!node)
        return;
    node->setAspectRatio(0.6666667f);
    const matrix4& p = node->getProjectionMatrix();
    // A quarter turn about the view axis; c is the cosine as the float
    // computation of a right angle gives it.
    const float c = 1.1924881e-8f;
    const float m[16] = {c, -1.0f, -0.0f, 0.0f, 1.0f, c, 0.0f, 0.0f, 0.0f, -0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    matrix4 r(matrix4::EM4CONST_NOTHING);
    if (p.getDefinitelyIdentityMatrix())
    {
        for (int i = 0; i < 16; ++i)
            r[i] = m[i];
    }
    else
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += m[4 * i + k] * p[4 * k + j];
                r[4 * i + j] = sum;
            }
    }
    node->setProjectionMatrix(r, false);
}

void CCameraControl::SetCamFar(ICameraSceneNode* node, float zFar)
{
    if (!node)
        return;
    node->setFarValue(zFar);
    UpdateIPhoneViewMatrix(node);
}

void CCameraControl::SetCamNear(ICameraSceneNode* node, float zNear)
{
    if (!node)
        return;
    node->setNearValue(zNear);
    UpdateIPhoneViewMatrix(node);
}

void CCameraControl::SetCamFov(ICameraSceneNode* node, float fov)
{
    if (!node)
        return;
    node->setFOV(fov * 480.0f / 320.0f);
    UpdateIPhoneViewMatrix(node);
}

float CCameraControl::GetCamFov(ICameraSceneNode* node)
{
    return node ? node->getFOV() * 320.0f / 480.0f : 0.0f;
}
