#include "CCameraControl.h"

#include "ICameraSceneNode.h"

using irr::core::matrix4;
using irr::scene::ICameraSceneNode;

// Stand-in: nothing moves the camera yet.

void CCameraControl::Update(unsigned int) {}

void CCameraControl::Apply() {}

void CCameraControl::SwitchToTargetCam() {}

void CCameraControl::RotationXYBy(float) {}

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
