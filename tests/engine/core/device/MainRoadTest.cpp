#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "CMeshBuffer.h"
#include "HeadlessGL.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "QuadNode.h"

using namespace irr;

namespace
{

using velmora::testing::QuadNode;

bool near(const std::array<unsigned char, 4>& p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16;
}

// The whole road on the real driver: device, camera, light, a mesh node and a
// billboard drawn by the scene manager between beginScene and endScene. The
// camera 40 units in front of the origin with the default 72-degree field of
// view shows y = +10 at row 157 and y = -10 at row 323 of the 480-row window.
TEST(MainRoad, MeshAndBillboardLandWhereTheCameraPutsThem)
{
    IrrlichtDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    ASSERT_NE(smgr, nullptr);

    ASSERT_NE(smgr->addCameraSceneNode(0, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0)), nullptr);
    ASSERT_NE(smgr->addLightSceneNode(0, core::vector3df(0, 20, -20)), nullptr);
    QuadNode* quad = new QuadNode(smgr->getRootSceneNode(), smgr, video::SColor(255, 0, 255, 0));
    quad->drop();
    scene::IBillboardSceneNode* billboard =
        smgr->addBillboardSceneNode(0, core::dimension2d<f32>(8, 8), core::vector3df(0, -10, 0), -1,
                                    video::SColor(255, 255, 255, 0), video::SColor(255, 255, 255, 0));
    ASSERT_NE(billboard, nullptr);
    billboard->setMaterialFlag(video::EMF_LIGHTING, false);

    velmora::testing::clearColourBuffer(); // beginScene leaves colour alone

    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    smgr->update(-123456.0f);
    smgr->drawAll();
    const velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());

    ASSERT_EQ(pixels.width, 320);
    ASSERT_EQ(pixels.height, 480);
    EXPECT_TRUE(near(pixels.at(160, 157), 0, 255, 0));   // the quad, y 6..14
    EXPECT_TRUE(near(pixels.at(160, 323), 255, 255, 0)); // the billboard, y -14..-6
    EXPECT_TRUE(near(pixels.at(160, 240), 0, 0, 0));     // between them
    EXPECT_TRUE(near(pixels.at(10, 10), 0, 0, 0));
    EXPECT_TRUE(near(pixels.at(160, 100), 0, 0, 0));     // above the quad (y ~ 16.5)

    device->drop();
}

} // namespace
