/*
 * Renders a small scene file through an OpenGL ES 1 device and reads pixels back, so that a wrong
 * camera transform shows up as a colour in the wrong place. The test writes the file into a
 * temporary folder, builds its node tree and makes the tree's camera the active one. Two coloured
 * quads added beside the tree then mark where known world points land in the frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "BdaeWriter.h"
#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CRootSceneNode.h"
#include "Folders.h"
#include "HeadlessGL.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "QuadNode.h"

using namespace irr;
namespace bdae = formats::bdae;
typedef formats::BdaeWriter::Record Rec;

namespace
{

// Alpha is ignored. Each colour channel may differ by up to 15, so an expected 255 accepts 240 but
// not 239.
bool near(const std::array<unsigned char, 4>& p, int r, int g, int b)
{
    return std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16;
}

} // namespace

// A file's camera at (0, 0, -40) looking at a node at (10, 0, 0), with a
// light. Its vertical field of view is 2 atan(1 / 1.5); on the 320 x 480
// window (aspect 2/3) the target lands in the middle and the origin, whose
// tangent off the view direction is 0.25, at x = 160 + 0.25 x 2.25 x 160 =
// 250 (the engine's view matrix puts world +X on the screen's left).
TEST(SceneDraw, TheFilesCameraLooksAtItsTarget)
{
    velmora::testing::TempFolder folder;
    velmora::testing::WorkingFolderGuard guard;
    formats::BdaeWriter w;
    // tan(45) / 1.5 = 0.667 is the vertical half-angle tangent; times the window's 2/3 it gives
    // 0.444 horizontally, whose inverse is the 2.25 used above.
    w.camera(w.library(bdae::Root::Cameras, 1), "cam", false, 90, 1.5f, "#spot");
    w.light(w.library(bdae::Root::Lights, 1), "lamp", 1, {255, 255, 255, 255}, 1, {1, 0, 0});
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "World", {"eye", "spot", "lamp_node"});
    top[0].f32s(bdae::Node::Position, {0, 0, -40});
    w.instance(w.instances(top[0], 1), bdae::Instance::Camera, "#cam");
    top[1].f32s(bdae::Node::Position, {10, 0, 0});
    top[2].f32s(bdae::Node::Position, {0, 30, -30});
    w.instance(w.instances(top[2], 1), bdae::Instance::Light, "#lamp");
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    ASSERT_TRUE(formats::saveBytes(folder.file("view.bdae"), w.bytes()));

    IrrlichtDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str()));

    collada::CRootSceneNode* root =
        collada::CColladaDatabase::constructScene("view.bdae", &collada::CColladaDatabase::DefaultFactory);
    ASSERT_NE(root, nullptr);
    // The parent holds its own reference; the one from constructScene stays with the test until
    // the final drop.
    smgr->getRootSceneNode()->addChild(root);
    collada::IRootSceneNode* registry = root;
    ASSERT_EQ(registry->Cameras.size(), 1u);
    ASSERT_EQ(registry->Lights.size(), 1u);
    collada::CCameraSceneNode* camera = *registry->Cameras.begin();
    smgr->setActiveCamera(camera);

    velmora::testing::QuadNode* atTarget =
        new velmora::testing::QuadNode(smgr->getRootSceneNode(), smgr, video::SColor(255, 0, 255, 40), -3, -3, 3, 3);
    atTarget->setPosition(core::vector3df(10, 0, 0));
    atTarget->drop();
    velmora::testing::QuadNode* atOrigin =
        new velmora::testing::QuadNode(smgr->getRootSceneNode(), smgr, video::SColor(255, 40, 0, 255), -3, -3, 3, 3);
    atOrigin->drop();

    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    smgr->getRootSceneNode()->OnAnimate(0);
    smgr->drawAll();
    // Read before endScene, because the back buffer's contents are not guaranteed once a frame has
    // been presented.
    const velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());

    ASSERT_EQ(pixels.width, 320);
    EXPECT_TRUE(near(pixels.at(160, 240), 0, 255, 40)); // the target
    EXPECT_TRUE(near(pixels.at(250, 240), 40, 0, 255)); // the origin
    // A quad 6 units wide at about 40 units covers some 6 / 40 x 360 = 54 pixels, so x = 205, 45
    // pixels from either centre, is clear of both.
    EXPECT_TRUE(near(pixels.at(205, 240), 0, 0, 0));    // between them
    EXPECT_TRUE(near(pixels.at(60, 240), 0, 0, 0));
    EXPECT_TRUE(near(pixels.at(160, 100), 0, 0, 0));

    root->drop();
    device->drop();
}
