// End to end on GL ES: the controller follows the player on a writer-made
// level and the scene is drawn through camera 0 where it put it.

#include "CameraBench.h"

#include <array>

#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "LevelBuilder.h"
#include "Shapes.h"
#include "matrix4.h"

using namespace cameratest;
using velmora::testing::nearColour;

namespace
{
//! The window pixel (top row 0) where the camera at eye looking at target
//! with up z shows p through the projection: a left-handed look-at view,
//! then the projection, then the viewport.
std::array<int, 2> pixelOf(const vector3df& p, const vector3df& eye, const vector3df& target,
                           const irr::core::matrix4& proj, int width, int height)
{
    const vector3df z = (target - eye).normalize();
    const vector3df x = vector3df(0, 0, 1).crossProduct(z).normalize();
    const vector3df y = z.crossProduct(x);
    const vector3df d = p - eye;
    const float v[4] = {x.dotProduct(d), y.dotProduct(d), z.dotProduct(d), 1.0f};
    float clip[4];
    for (int j = 0; j < 4; ++j)
        clip[j] = v[0] * proj[j] + v[1] * proj[4 + j] + v[2] * proj[8 + j] + v[3] * proj[12 + j];
    const float nx = clip[0] / clip[3];
    const float ny = clip[1] / clip[3];
    return {static_cast<int>((nx + 1) * 0.5f * width), static_cast<int>((1 - ny) * 0.5f * height)};
}
} // namespace

TEST(CameraDrawGL, GroundShowsWhereTheFollowingCameraPutsIt)
{
    velmora::testing::LevelContext::Options options;
    options.gl = true;
    CameraBench b(options);
    ASSERT_NE(b.boy, nullptr);
    velmora::formats::LevelFiles files = velmora::testing::kitFiles();
    // A ground from x -20 to 5 and y -3 to 5, red, at the player's feet.
    files.level.ground = velmora::formats::shape::floor(-3, 5, 0, {-20, 5});
    files.level.groundColour[0] = 220;
    files.level.groundColour[1] = 30;
    files.level.groundColour[2] = 10;
    ASSERT_TRUE(files.write(b.bench.folder()));
    ASSERT_NE(b.bench.loadScene(), nullptr);

    // He stands at the origin on a straight path along +y, looked at from +x.
    b.lay({{0, -10, 0}, {0, 10, 0}}, vector3df(-1, 0, 0), 0, 10);
    b.place(vector3df(0, 0, 0));
    b.boy->m_GroundZ = 0;
    CCameraControl& c = b.cam();
    c.SetControl(CAM_TARGET, true);
    c.Update(33);
    c.Apply();

    // 15.5 back from 1 ahead of him, at the ideal height for its
    // horizontal distance h from him, 5.29 degrees below the view's pitch.
    const vector3df dir = pitched(vector3df(-1, 0, 0));
    const float x = 15.5f * -dir.X;
    const float h = std::sqrt(x * x + 1);
    const vector3df eye(x, 1, -std::tan(std::asin(dir.Z) - 0.09232792f) * h);
    irr::scene::ICameraSceneNode* node = b.node();
    ASSERT_EQ(node, b.bench.scene().m_Cameras[0]);
    expectVec(node->getPosition(), eye, 1e-4f);
    expectVec(node->getTarget(), eye + dir, 1e-4f);
    expectVec(node->getUpVector(), vector3df(0, 0, 1), 0);

    velmora::testing::clearColourBuffer();
    irr::video::IVideoDriver* driver = b.bench.scene().m_pDriver;
    ASSERT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)));
    b.bench.scene().Render();
    const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());
    ASSERT_EQ(px.width, 320);
    ASSERT_EQ(px.height, 480);

    const irr::core::matrix4& proj = node->getProjectionMatrix();
    auto at = [&](const vector3df& p) { return pixelOf(p, eye, eye + dir, proj, 320, 480); };
    // The screen is held sideways: the world's y runs down the window's
    // height, its height across the window's width.
    const std::array<int, 2> mid = at(vector3df(-5, 1, 0));
    const std::array<int, 2> aside = at(vector3df(-5, 3, 0));
    EXPECT_NEAR(aside[0], mid[0], 1);
    EXPECT_GT(std::abs(aside[1] - mid[1]), 20);
    EXPECT_LT(mid[0], 150); // below the view's middle: toward the window's left
    for (const vector3df& p : {vector3df(-5, 1, 0), vector3df(-15, -2, 0), vector3df(3, 4, 0)})
    {
        const std::array<int, 2> q = at(p);
        SCOPED_TRACE(testing::Message() << "ground at " << q[0] << ", " << q[1]);
        EXPECT_TRUE(nearColour(px.at(q[0], q[1]), 220, 30, 10));
    }
    for (const vector3df& p : {vector3df(-5, 7, 0), vector3df(-5, -5, 0), vector3df(-40, 1, 0)})
    {
        const std::array<int, 2> q = at(p);
        SCOPED_TRACE(testing::Message() << "beyond the ground at " << q[0] << ", " << q[1]);
        ASSERT_TRUE(q[0] >= 0 && q[0] < 320 && q[1] >= 0 && q[1] < 480);
        EXPECT_TRUE(nearColour(px.at(q[0], q[1]), 0, 0, 0));
    }
}
