// End to end on GL ES: a writer-made level loaded by LoadScene, drawn by
// Render through camera 0's landscape projection, then an interface mesh
// drawn over it with camera 1.

#include "Scene3dFixture.h"

#include "HeadlessGL.h"
#include "ICameraSceneNode.h"
#include "QuadNode.h"

using irr::core::vector3df;
using namespace scene3dtest;
using velmora::testing::nearColour;

// Camera 0 stands at the origin looking along +z with y up. Its projection
// is turned a quarter for the sideways screen: world y runs along the
// window's width and world x up it. A 10 x 10 red ground at z = 30 fills
// the middle 171 x 171 pixels (f = 2.1398: 5 f / 30 of the half height),
// and a blue marker at x 2-4, z = 29 lies 35-71 pixels above the middle.
TEST_F(Scene3dTest, LevelDrawnThroughCameraZeroThenInterfaceMeshOverIt)
{
    open(irr::video::EDT_OGLES1);
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({-5, -5, 30}, {5, 5, 30}).coloured(220, 30, 10));
    s.meshes.push_back(MeshSpec::quad({2, -1, 29}, {4, 1, 29}).coloured(20, 40, 230));
    s.nodes.push_back(NodeSpec("ground").withMesh(0));
    s.nodes.push_back(NodeSpec("marker").withMesh(1));
    s.nodes.push_back(NodeSpec("eye").withCamera().at(0, 0, 100));
    s.nodes.push_back(NodeSpec("lamp").withLight().at(0, 0, 10));
    saveScene("level_1_1.bdae", s);

    ASSERT_NE(Scene->LoadScene(0), nullptr);
    ASSERT_EQ(Scene->SetCurCamera(0), 1);
    irr::video::IVideoDriver* driver = Device->getVideoDriver();

    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)));
    Scene->Render();
    const velmora::testing::RGBAPixels level = velmora::testing::readPixelsRGBA();
    ASSERT_EQ(level.width, 320);
    ASSERT_EQ(level.height, 480);
    EXPECT_TRUE(nearColour(level.at(160, 300), 220, 30, 10));  // ground below the middle
    EXPECT_TRUE(nearColour(level.at(90, 240), 220, 30, 10));   // ground, left
    EXPECT_TRUE(nearColour(level.at(230, 240), 220, 30, 10));  // ground, right
    EXPECT_TRUE(nearColour(level.at(160, 187), 20, 40, 230));  // the marker above the middle
    EXPECT_TRUE(nearColour(level.at(160, 270), 220, 30, 10));  // not below it
    EXPECT_TRUE(nearColour(level.at(120, 187), 220, 30, 10));  // nor beside it
    EXPECT_TRUE(nearColour(level.at(160, 140), 0, 0, 0));      // beyond the ground's top
    EXPECT_TRUE(nearColour(level.at(60, 240), 0, 0, 0));       // beyond its left side
    EXPECT_TRUE(nearColour(level.at(160, 340), 0, 0, 0));      // beyond its bottom

    // A green square 10 units along +x, facing camera 1 (looking along +x
    // with z up): it covers the middle of the window, over the ground.
    velmora::testing::QuadNode* quad =
        new velmora::testing::QuadNode(nullptr, smgr(), irr::video::SColor(255, 30, 200, 60), -2, -2, 2, 2);
    quad->setRotation(irr::core::quaternion(0, 0.70710677f, 0, 0.70710677f));
    quad->setPosition(vector3df(10, 0, 0));
    Scene->DrawSingleMesh(quad, 1);
    Scene->DrawUIMeshs(false);
    const velmora::testing::RGBAPixels ui = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());
    EXPECT_TRUE(nearColour(ui.at(160, 240), 30, 200, 60));
    EXPECT_TRUE(nearColour(ui.at(160, 300), 30, 200, 60));
    EXPECT_TRUE(nearColour(ui.at(160, 187), 30, 200, 60));
    EXPECT_TRUE(nearColour(ui.at(160, 30), 0, 0, 0));
    EXPECT_EQ(quad->getParent(), nullptr);
    EXPECT_EQ(smgr()->getActiveCamera(), Scene->m_Cameras[0]);
    quad->drop();
}
