// Screen points taken into the world in front of the interface camera.
#include <cmath>

#include "CMainGame.h"
#include "ICameraSceneNode.h"
#include "Scene3d.h"

irr::core::vector3df Scene3d::ConvertScreen2World(int x, int y, float depth)
{
    irr::scene::ICameraSceneNode* camera = m_CameraCount > 1 ? m_Cameras[1] : nullptr;
    if (!camera)
        return irr::core::vector3df(0, 0, 0);
    const CMainGame* game = getGame();
    const float halfW = game->m_nScreenWidth / 2.0f;
    const float halfH = game->m_nScreenHeight / 2.0f;
    if (halfW <= 0 || halfH <= 0)
        return irr::core::vector3df(0, 0, 0);
    const float fov = camera->getFOV();
    const float k = static_cast<float>(depth * std::tan(static_cast<double>(fov * 320.0f / 480.0f * 0.5f)));
    const float s = g_fScreenScale;
    irr::core::vector3df p(-depth, (static_cast<int>(x * s) - halfW) * k * 1.5f / halfW,
                           (static_cast<int>(y * s) - halfH) * k / halfH);
    camera->getViewMatrix().transformVect(p);
    return irr::core::vector3df(-p.Z, p.X, -p.Y);
}
