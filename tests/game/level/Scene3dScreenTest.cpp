#include "Scene3dFixture.h"

#include <cmath>

#include "ICameraSceneNode.h"

using scene3dtest::Scene3dTest;

// Screen points in front of the interface camera (at the origin, looking
// along +x with +z up): the centre is straight ahead at depth d, the top
// edge k above it and the side edges 1.5 k to either side, k = d tan(fov x
// 320 / 480 / 2).
TEST_F(Scene3dTest, ScreenPointsTakenIntoTheWorldInFrontOfTheInterfaceCamera)
{
    Scene->m_Cameras[1]->OnRegisterSceneNode();
    const float fov = Scene->m_Cameras[1]->getFOV();
    const float k = static_cast<float>(10.0 * std::tan(static_cast<double>(fov * 320.0f / 480.0f * 0.5f)));
    auto expectNear = [](const irr::core::vector3df& p, float x, float y, float z) {
        EXPECT_NEAR(p.X, x, 1e-4f);
        EXPECT_NEAR(p.Y, y, 1e-4f);
        EXPECT_NEAR(p.Z, z, 1e-4f);
    };
    expectNear(Scene->ConvertScreen2World(240, 160, 10.0f), 10, 0, 0);
    expectNear(Scene->ConvertScreen2World(240, 0, 10.0f), 10, 0, k);
    expectNear(Scene->ConvertScreen2World(240, 320, 10.0f), 10, 0, -k);
    const irr::core::vector3df right = Scene->ConvertScreen2World(480, 160, 10.0f);
    const irr::core::vector3df left = Scene->ConvertScreen2World(0, 160, 10.0f);
    expectNear(right, 10, right.Y, 0);
    EXPECT_NEAR(std::fabs(right.Y), 1.5f * k, 1e-4f);
    expectNear(left, 10, -right.Y, 0);
    // Twice as far, twice as wide.
    expectNear(Scene->ConvertScreen2World(240, 0, 20.0f), 20, 0, 2 * k);
}
