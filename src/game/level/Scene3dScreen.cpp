// Between the world and the screen: where a world point shows, which world
// point lies under a screen point in front of the interface camera, and the
// debug drawing of an ellipsoid.

#include "Scene3d.h"

#include <cmath>

#include "CMainGame.h"
#include "CMySceneCollisionManager.h"
#include "ICameraSceneNode.h"
#include "IVideoDriver.h"

using irr::core::position2d;
using irr::core::vector3df;

namespace
{

//! Segments of each ellipse of DrawEllipsoid.
const int k_ellipseSegments = 32;

//! A screen coordinate times the screen scale, toward zero, kept within
//! the integer range.
int TruncToInt(float v)
{
    const float limit = 2.0e9f;
    if (!(v > -limit))
        return -2000000000;
    if (v > limit)
        return 2000000000;
    return (int)v;
}

} // namespace

position2d<irr::s32> Scene3d::GetScreenPos(vector3df& p, bool turn)
{
    irr::scene::ICameraSceneNode* camera = m_CameraCount > 0 ? m_Cameras[m_CurCamera] : nullptr;
    position2d<irr::s32> pos = m_pCollisionManager->getScreenCoordinatesFrom3DPosition(p, camera);
    if (turn)
        pos = position2d<irr::s32>(pos.Y, 320 - pos.X);
    return pos;
}

vector3df Scene3d::ConvertScreen2World(int x, int y, float depth)
{
    irr::scene::ICameraSceneNode* camera = m_CameraCount > 1 ? m_Cameras[1] : nullptr;
    if (!camera)
        return vector3df(0.0f, 0.0f, 0.0f);
    const CMainGame* game = getGame();
    const float halfW = (float)(game->m_nScreenWidth / 2);
    const float halfH = (float)(game->m_nScreenHeight / 2);
    const float s = g_fScreenScale;
    const float fov = camera->getFOV();

    // The half height of the view at that depth; the width is 1.5 times it.
    const double k = (double)depth * std::tan((double)(fov * 320.0f / 480.0f * 0.5f));
    const vector3df p(-depth, (float)((double)(TruncToInt((float)x * s) - halfW) * k * 1.5 / halfW),
                      (float)((double)(TruncToInt((float)y * s) - halfH) * k / halfH));
    vector3df q;
    camera->getViewMatrix().transformVect(q, p);
    return vector3df(-q.Z, q.X, -q.Y);
}

void Scene3d::DrawEllipsoid(vector3df centre, vector3df radius)
{
    if (!m_pDriver)
        return;
    const irr::video::SColor red(0xffff0000), green(0xff00ff00), blue(0xff0000ff);
    const float step = 2.0f * 3.14159265358979f / (float)k_ellipseSegments;
    float s0 = 0.0f, c0 = 1.0f;
    for (int i = 1; i <= k_ellipseSegments; ++i)
    {
        const float angle = (float)i * step;
        const float s1 = std::sin(angle), c1 = std::cos(angle);
        const vector3df ends[3][2] = {
            {vector3df(centre.X, centre.Y + s0 * radius.Y, centre.Z + c0 * radius.Z),
             vector3df(centre.X, centre.Y + s1 * radius.Y, centre.Z + c1 * radius.Z)},
            {vector3df(centre.X + s0 * radius.X, centre.Y, centre.Z + c0 * radius.Z),
             vector3df(centre.X + s1 * radius.X, centre.Y, centre.Z + c1 * radius.Z)},
            {vector3df(centre.X + s0 * radius.X, centre.Y + c0 * radius.Y, centre.Z),
             vector3df(centre.X + s1 * radius.X, centre.Y + c1 * radius.Y, centre.Z)}};
        const irr::video::SColor colours[3] = {red, green, blue};
        for (int e = 0; e < 3; ++e)
            m_pDriver->draw2DLine(m_pCollisionManager->getScreenCoordinatesFrom3DPosition(ends[e][0], nullptr),
                                  m_pCollisionManager->getScreenCoordinatesFrom3DPosition(ends[e][1], nullptr),
                                  colours[e]);
        s0 = s1;
        c0 = c1;
    }
}
