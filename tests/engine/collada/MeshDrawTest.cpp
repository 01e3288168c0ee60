/*
 * Draws a small .bdae scene through the whole engine and checks single pixels of the result. The
 * test writes the scene and its texture to a temporary folder, makes that the working folder and
 * lets the scene manager load it, which puts mesh nodes under a collada root node. One frame is
 * drawn with a fixed camera and read back. The sample points cover each shape alone, their overlap
 * and the empty background, so a wrong position, texture, vertex colour or blend changes at least
 * one of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "BdaeWriter.h"
#include "Folders.h"
#include "HeadlessGL.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "MeshFile.h"

using namespace irr;
namespace bdae = formats::bdae;
typedef formats::BdaeWriter::Record Rec;

namespace
{

// A textured square of quantised interleaved vertices (x -5..5, y -2..8) and
// an additive triangle of separate sources ((-2, -8), (8, -8), (3, 2)) with
// blue vertex colours, drawn by the scene manager after the .bdae loader
// built them.
void writeDrawFile(formats::BdaeWriter& w)
{
    w.image(w.library(bdae::Root::Images, 1), "tex", "tex.tga");
    Rec effects = w.library(bdae::Root::Effects, 2);
    effects[0].str(bdae::Effect::Id, "tex_fx").f32(bdae::Effect::Transparency, 1);
    w.effectSamplers(effects[0], {0}, {0});
    w.effectTextures(effects[0], bdae::Effect::Diffuse, {0});
    effects[1].str(bdae::Effect::Id, "add_fx").f32(bdae::Effect::Transparency, 1);
    Rec materials = w.library(bdae::Root::Materials, 2);
    w.material(materials[0], "tex_mat", 0);
    w.material(materials[1], "add_mat", 1);
    materials[1].s32(bdae::Material::Additive, 1).bytes(bdae::Material::Color, {255, 255, 255, 255});

    Rec geometries = w.library(bdae::Root::Geometries, 2);
    Rec block = w.geometryInterleaved(geometries[0], "square", 16, 4, {0, 8, 12}, {2, 2, 1}, scenetest::squareVertices());
    // Each stored value is multiplied by 0.5 and then moved by (0, 3, 0). A stored -10 becomes x =
    // -5 and y = -2, and 10 becomes x = 5 and y = 8, matching the box below.
    w.quantization(block, {{0.5f, 0.5f, 0.5f, 0, 3, 0}, {0.01f, 0.01f, 0, 0, 0, 0}, {}});
    // Two triangles that share the edge between vertices 0 and 2.
    w.meshBuffer(w.meshBuffers(geometries[0], 1)[0], 0, -1, 1, -1, -1, {0, 2, 1, 0, 3, 2});
    geometries[0].f32s(bdae::Geometry::Box, {-5, -2, 0, 5, 8, 0});

    const std::vector<float> positions = {-2, -8, 0, 8, -8, 0, 3, 2, 0};
    const formats::Bytes colours = {20, 40, 200, 255, 20, 40, 200, 255, 20, 40, 200, 255};
    // Nine floats make three positions; twelve bytes make three RGBA colours, the same at each
    // corner so that interpolation cannot change them.
    w.geometrySeparate(geometries[1], "triangle",
                       {{6, 9, scenetest::bytesOf(positions)}, {1, 12, colours}});
    w.meshBuffer(w.meshBuffers(geometries[1], 1)[0], 0, -1, -1, -1, 1, {0, 1, 2});
    geometries[1].f32s(bdae::Geometry::Box, {-2, -8, 0, 8, 2, 0});

    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"square", "triangle"});
    // Binds material 0, the textured one, to the square; the triangle gets the additive material
    // 1.
    w.bindings(w.instance(w.instances(top[0], 1), bdae::Instance::Geometry, "#square"), {0});
    w.bindings(w.instance(w.instances(top[1], 1), bdae::Instance::Geometry, "#triangle"), {1});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

} // namespace

// The camera 40 units in front of the origin with the default field of view
// maps 8.3 pixels per unit at z = 0 around (160, 240); world +X is on the
// screen's left.
TEST(MeshDraw, TexturedSquareAndAdditiveTriangleLandWhereExpected)
{
    velmora::testing::TempFolder folder;
    // Declared after the folder and so destroyed before it: the guard ends while the folder the
    // test switched to still exists.
    velmora::testing::WorkingFolderGuard guard;
    formats::BdaeWriter w;
    writeDrawFile(w);
    ASSERT_TRUE(formats::saveBytes(folder.file("draw.bdae"), w.bytes()));
    formats::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    // All four texels are equal, so the expected colour does not depend on filtering or on the
    // exact texture coordinates.
    for (int i = 0; i < 4; ++i)
        tga.pixels.insert(tga.pixels.end(), {40, 20, 220}); // b, g, r
    ASSERT_TRUE(formats::saveBytes(folder.file("tex.tga"), formats::writeTga(tga)));

    IrrlichtDevice* device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str()));
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    ASSERT_NE(smgr->addCameraSceneNode(0, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0)), nullptr);

    EXPECT_EQ(smgr->getMesh("draw.bdae"), nullptr); // the scene is built, no mesh
    scene::ISceneNode* root = smgr->getRootSceneNode()->getSceneNodeFromType(scene::ESNT_COLLADA_ROOT);
    ASSERT_NE(root, nullptr);
    core::array<scene::ISceneNode*> meshes;
    root->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshes);
    // One node for each of the two geometry instances.
    ASSERT_EQ(meshes.size(), 2u);
    // Without lighting the texture and vertex colours reach the screen unchanged, and the scene
    // needs no light.
    for (u32 i = 0; i < meshes.size(); ++i)
        meshes[i]->setMaterialFlag(video::EMF_LIGHTING, false);

    velmora::testing::clearColourBuffer();
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    smgr->getRootSceneNode()->OnAnimate(0);
    smgr->drawAll();
    // Read before endScene, since the buffer's content cannot be relied on once it has been
    // presented.
    const velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());

    ASSERT_EQ(pixels.width, 320);
    // A point (X, Y) lands at about (160 - 8.3 X, 240 - 8.3 Y): for (-3, 5) that is 160 + 24.9 and
    // 240 - 41.5, so (185, 198).
    EXPECT_TRUE(velmora::testing::nearColour(pixels.at(185, 198), 220, 20, 40));  // (-3, 5): the texture
    EXPECT_TRUE(velmora::testing::nearColour(pixels.at(135, 281), 20, 40, 200));  // (3, -5): the triangle alone
    // The sum of the two colours, (220, 20, 40) + (20, 40, 200). No component passes 255, so
    // clamping cannot hide an error. At y = 0 the triangle spans x from 2 to 4, which holds the
    // sampled 3.
    EXPECT_TRUE(velmora::testing::nearColour(pixels.at(135, 240), 240, 60, 240)); // (3, 0): triangle added on the square
    EXPECT_TRUE(velmora::testing::nearColour(pixels.at(160, 115), 0, 0, 0));      // above both
    EXPECT_TRUE(velmora::testing::nearColour(pixels.at(230, 281), 0, 0, 0));      // (-8.4, -5): beside both
    device->drop();
}
