#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "AllocationCount.h"
#include "BdaeAnimation.h"
#include "BdaeWriter.h"
#include "CColladaDatabase.h"
#include "CColladaModularSkinnedMesh.h"
#include "CRootSceneNode.h"
#include "CSkinnedMeshSceneNode.h"
#include "Folders.h"
#include "HeadlessGL.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "MeshFile.h"
#include "irrProcessBufferHeap.h"

using namespace irr;
namespace bdae = formats::bdae;
typedef formats::BdaeWriter::Record Rec;

namespace
{

//! A textured material (the 2x2 "tex.tga", or another) bound to the instance.
void texturedMaterial(formats::BdaeWriter& w, const Rec& instance, const char* texture = "tex.tga")
{
    w.image(w.library(bdae::Root::Images, 1), "tex", texture);
    Rec effect = w.library(bdae::Root::Effects, 1);
    effect.str(bdae::Effect::Id, "tex_fx").f32(bdae::Effect::Transparency, 1);
    w.effectSamplers(effect, {0}, {0});
    w.effectTextures(effect, bdae::Effect::Diffuse, {0});
    w.material(w.library(bdae::Root::Materials, 1), "tex_mat", 0);
    w.bindings(instance, {0});
}

//! A geometry of float positions, normals (0, 0, -1) and texture
//! coordinates (u, 0.5), one buffer.
void writeGeometry(formats::BdaeWriter& w, const Rec& geometry, const std::vector<float>& positions,
                   const std::vector<uint16_t>& indices, const char* id = "strip", float u = 0.5f)
{
    const int32_t n = int32_t(positions.size() / 3);
    std::vector<float> normals, uv;
    for (int32_t i = 0; i < n; ++i)
    {
        normals.insert(normals.end(), {0, 0, -1});
        uv.insert(uv.end(), {u, 0.5f});
    }
    w.geometrySeparate(geometry, id,
                       {{6, 3 * n, scenetest::bytesOf(positions)},
                        {6, 3 * n, scenetest::bytesOf(normals)},
                        {6, 2 * n, scenetest::bytesOf(uv)}});
    w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, 1, 2, -1, -1, indices);
}

//! A strip from x = -8 to 8, y = -2 to 2: its left half follows joint j0, its
//! right half j1; both joints at the origin, j1 turned by jointTurn
//! (quaternion x, y, z, w). extra adds to the file (animations).
void writeBendFile(formats::BdaeWriter& w, std::initializer_list<float> jointTurn,
                   const std::function<void(formats::BdaeWriter&)>& extra = nullptr)
{
    const std::vector<float> positions = {-8, -2, 0, -8, 2, 0, 0, -2, 0, 0, 2, 0,
                                          0,  -2, 0, 0,  2, 0, 8, -2, 0, 8, 2, 0};
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    writeGeometry(w, geometry, positions, {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7});
    geometry.f32s(bdae::Geometry::Box, {-8, -2, 0, 8, 2, 0});
    formats::BdaeWriter::SkinData skin;
    skin.joints = {"j0", "j1"};
    skin.weights = {1.0f};
    skin.influenceCounts = std::vector<uint8_t>(8, 1);
    skin.pairs = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}};
    w.skin(w.library(bdae::Root::Controllers, 1), "skin", "#strip", skin);
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"body", "j0", "j1"});
    Rec instance = w.instance(w.instances(top[0], 1), bdae::Instance::Controller, "#skin");
    texturedMaterial(w, instance);
    top[1].str(bdae::Node::ScopeId, "j0");
    top[2].str(bdae::Node::ScopeId, "j1").f32s(bdae::Node::Rotation, jointTurn);
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    if (extra)
        extra(w);
}

//! 5,000 vertices with normals (120,000 skinned bytes, more than the whole
//! scratch heap): a strip from x = -4 to 4, y = -1 to 1, every vertex on
//! joint j0, which stands at (0, -8, 0).
void writeLargeFile(formats::BdaeWriter& w)
{
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    const int columns = 2500;
    for (int c = 0; c < columns; ++c)
    {
        const float x = -4 + 8.0f * c / (columns - 1);
        positions.insert(positions.end(), {x, -1, 0, x, 1, 0});
        if (c + 1 < columns)
        {
            const uint16_t a = uint16_t(2 * c);
            indices.insert(indices.end(), {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2), uint16_t(a + 1),
                                           uint16_t(a + 3)});
        }
    }
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    writeGeometry(w, geometry, positions, indices);
    geometry.f32s(bdae::Geometry::Box, {-4, -1, 0, 4, 1, 0});
    formats::BdaeWriter::SkinData skin;
    skin.joints = {"j0"};
    skin.weights = {1.0f};
    skin.influenceCounts = std::vector<uint8_t>(2 * columns, 1);
    skin.pairs = std::vector<std::pair<uint16_t, uint16_t>>(2 * columns, {0, 0});
    w.skin(w.library(bdae::Root::Controllers, 1), "skin", "#strip", skin);
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"body", "j0"});
    Rec instance = w.instance(w.instances(top[0], 1), bdae::Instance::Controller, "#skin");
    texturedMaterial(w, instance);
    top[1].str(bdae::Node::ScopeId, "j0").f32s(bdae::Node::Position, {0, -8, 0});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

//! A strip from x = 22 to 38, y = -2 to 2 on joint j0 at (-30, 0, 0): drawn
//! from x = -8 to 8 while its joint stands outside the view. With joint
//! boxes, j0's box encloses the strip in the joint's space.
void writeFarJointFile(formats::BdaeWriter& w, bool jointBoxes)
{
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    writeGeometry(w, geometry, {22, -2, 0, 22, 2, 0, 38, -2, 0, 38, 2, 0}, {0, 1, 2, 2, 1, 3});
    geometry.f32s(bdae::Geometry::Box, {22, -2, 0, 38, 2, 0});
    formats::BdaeWriter::SkinData skin;
    skin.joints = {"j0"};
    skin.weights = {1.0f};
    skin.influenceCounts = std::vector<uint8_t>(4, 1);
    skin.pairs = std::vector<std::pair<uint16_t, uint16_t>>(4, {0, 0});
    if (jointBoxes)
        skin.jointBoxes = {{22, -2, 0, 38, 2, 0}};
    w.skin(w.library(bdae::Root::Controllers, 1), "skin", "#strip", skin);
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"body", "j0"});
    Rec instance = w.instance(w.instances(top[0], 1), bdae::Instance::Controller, "#skin");
    texturedMaterial(w, instance);
    top[1].str(bdae::Node::ScopeId, "j0").f32s(bdae::Node::Position, {-30, 0, 0});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

//! A character of two skins merged by a modular skin (slots "#left", empty,
//! "#right"): the left square (x -8 to -2, y -2 to 2) follows joint j0 at
//! (0, 5, 0) and shows texture column u 0.25; the right square (x 2 to 8)
//! follows j1 at (0, -5, 0) and shows u 0.75.
void writeModularFile(formats::BdaeWriter& w)
{
    Rec geometries = w.library(bdae::Root::Geometries, 2);
    writeGeometry(w, geometries[0], {-8, -2, 0, -8, 2, 0, -2, -2, 0, -2, 2, 0}, {0, 1, 2, 2, 1, 3}, "left_geo", 0.25f);
    writeGeometry(w, geometries[1], {2, -2, 0, 2, 2, 0, 8, -2, 0, 8, 2, 0}, {0, 1, 2, 2, 1, 3}, "right_geo", 0.75f);
    Rec controllers = w.library(bdae::Root::Controllers, 3);
    formats::BdaeWriter::SkinData skin;
    skin.joints = {"j0"};
    skin.weights = {1.0f};
    skin.influenceCounts = std::vector<uint8_t>(4, 1);
    skin.pairs = std::vector<std::pair<uint16_t, uint16_t>>(4, {0, 0});
    w.skin(controllers[0], "left", "#left_geo", skin);
    skin.joints = {"j1"};
    w.skin(controllers[1], "right", "#right_geo", skin);
    w.modularSkin(controllers[2], "character", {{"#left", {0}}, {"", {}}, {"#right", {0}}});
    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"body", "j0", "j1"});
    Rec instance = w.instance(w.instances(top[0], 1), bdae::Instance::Controller, "#character");
    texturedMaterial(w, instance, "columns.tga");
    top[1].str(bdae::Node::ScopeId, "j0").f32s(bdae::Node::Position, {0, 5, 0});
    top[2].str(bdae::Node::ScopeId, "j1").f32s(bdae::Node::Position, {0, -5, 0});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

//! A GL device drawing scenes that the scene manager loads from a folder.
class SkinDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats::TgaFile tga;
        tga.width = 2;
        tga.height = 2;
        for (int i = 0; i < 4; ++i)
            tga.pixels.insert(tga.pixels.end(), {40, 20, 220}); // b, g, r
        ASSERT_TRUE(formats::saveBytes(Folder.file("tex.tga"), formats::writeTga(tga)));
        Device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480), 32);
        ASSERT_NE(Device, nullptr);
        ASSERT_TRUE(Device->getFileSystem()->changeWorkingDirectoryTo(Folder.path().c_str()));
        Smgr = Device->getSceneManager();
        ASSERT_NE(Smgr->addCameraSceneNode(0, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0)), nullptr);
    }
    void TearDown() override
    {
        if (Device)
            Device->drop();
    }

    //! Loads the file through the scene manager; returns the scene's root.
    scene::ISceneNode* load(const char* name, const formats::BdaeWriter& w)
    {
        EXPECT_TRUE(formats::saveBytes(Folder.file(name), w.bytes()));
        EXPECT_EQ(Smgr->getMesh(name), nullptr); // a scene, no mesh
        core::array<scene::ISceneNode*> roots;
        Smgr->getRootSceneNode()->getSceneNodesFromType(scene::ESNT_COLLADA_ROOT, roots);
        scene::ISceneNode* root = roots.size() ? roots[roots.size() - 1] : nullptr;
        if (!root)
            return nullptr;
        core::array<scene::ISceneNode*> meshes;
        root->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshes);
        for (u32 i = 0; i < meshes.size(); ++i)
        {
            meshes[i]->setMaterialFlag(video::EMF_LIGHTING, false);
            meshes[i]->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
        }
        return root;
    }

    //! One frame at time t; returns what it drew.
    velmora::testing::RGBAPixels frame(u32 t)
    {
        velmora::testing::clearColourBuffer();
        EXPECT_TRUE(Device->getVideoDriver()->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        Smgr->getRootSceneNode()->OnAnimate(t);
        Smgr->drawAll();
        velmora::testing::RGBAPixels pixels = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(Device->getVideoDriver()->endScene());
        return pixels;
    }

    //! The pixel showing world point (x, y, 0): 8.3 pixels per unit around
    //! (160, 240), world +X on the screen's left.
    static std::array<unsigned char, 4> at(const velmora::testing::RGBAPixels& p, float x, float y)
    {
        return p.at(int(std::lround(160 - 8.3f * x)), int(std::lround(240 - 8.3f * y)));
    }
    static bool textured(const std::array<unsigned char, 4>& pixel)
    {
        return velmora::testing::nearColour(pixel, 220, 20, 40);
    }
    static bool black(const std::array<unsigned char, 4>& pixel) { return velmora::testing::nearColour(pixel, 0, 0, 0); }

    velmora::testing::TempFolder Folder;
    velmora::testing::WorkingFolderGuard Guard;
    IrrlichtDevice* Device = nullptr;
    scene::ISceneManager* Smgr = nullptr;
};

} // namespace

// The right half turned a quarter about z by its joint (the engine's node
// rotation (0, 0, -s, s) takes +x to +y): it stands over the hinge instead
// of beside it.
TEST_F(SkinDraw, AJointTurnsItsHalfOfTheStrip)
{
    const float s = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        std::initializer_list<float> turn;
        bool straight;
    } cases[] = {{"straight.bdae", {0, 0, 0, 1}, true}, {"bent.bdae", {0, 0, -s, s}, false}};
    for (const Case& c : cases)
    {
        formats::BdaeWriter w;
        writeBendFile(w, c.turn);
        scene::ISceneNode* root = load(c.name, w);
        ASSERT_NE(root, nullptr) << c.name;
        const velmora::testing::RGBAPixels pixels = frame(0);
        ASSERT_EQ(pixels.width, 320);
        EXPECT_TRUE(textured(at(pixels, -5, 0))) << c.name; // the left half stays
        EXPECT_EQ(textured(at(pixels, 5, 0)), c.straight) << c.name;
        EXPECT_EQ(textured(at(pixels, 0, 6)), !c.straight) << c.name;
        EXPECT_TRUE(black(at(pixels, 0, -6))) << c.name;
        EXPECT_TRUE(black(at(pixels, 0, 11))) << c.name;
        root->remove();
    }
}

// 120,000 skinned bytes do not fit the 64 KiB heap: the node skins into a
// buffer of its own, so the strip is drawn posed (at its joint), and the
// frames after the first allocate nothing.
TEST_F(SkinDraw, ASkinTooLargeForTheHeapIsDrawnPosed)
{
    formats::BdaeWriter w;
    writeLargeFile(w);
    scene::ISceneNode* root = load("large.bdae", w);
    ASSERT_NE(root, nullptr);
    const int heap = getProcessBufferHeapAvailableMemory();
    ASSERT_LT(heap, 5000 * 24);
    velmora::testing::RGBAPixels pixels = frame(0);
    EXPECT_TRUE(textured(at(pixels, 0, -8)));
    EXPECT_TRUE(textured(at(pixels, -3.5f, -8.5f)));
    EXPECT_TRUE(black(at(pixels, 0, 0))); // not in the bind pose
    EXPECT_TRUE(black(at(pixels, 0, -10)));

    frame(30);
    const long before = alloctest::engineAllocations();
    frame(60);
    pixels = frame(90);
    EXPECT_EQ(alloctest::engineAllocations(), before);
    EXPECT_TRUE(textured(at(pixels, 0, -8)));
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
}

// A file animation turns the second joint from straight (0 ms) to a quarter
// turn (1000 ms on): the scene manager's loader builds the scene with its
// animator, and the frames at two timeline times show the half moved.
TEST_F(SkinDraw, AFileAnimationBendsTheStrip)
{
    const float s = std::sqrt(0.5f);
    formats::BdaeWriter w;
    writeBendFile(w, {0, 0, 0, 1}, [s](formats::BdaeWriter& file) {
        bdae::AnimationSpec turn;
        turn.type = bdae::ChannelType::Rotation;
        turn.target = "j1";
        turn.times = {0, 1000, 2000};
        turn.values = bdae::floatKeys({0, 0, 0, 1, 0, 0, -s, s, 0, 0, -s, s});
        bdae::writeAnimations(file, {turn});
    });
    ASSERT_NE(load("animated.bdae", w), nullptr);

    velmora::testing::RGBAPixels pixels = frame(0);
    EXPECT_TRUE(textured(at(pixels, 5, 0)));
    EXPECT_TRUE(black(at(pixels, 0, 6)));
    pixels = frame(1000);
    EXPECT_TRUE(textured(at(pixels, -5, 0)));
    EXPECT_TRUE(black(at(pixels, 5, 0)));
    EXPECT_TRUE(textured(at(pixels, 0, 6)));
}

// A writer-made modular skin of two skins: built by the scene construction,
// drawn as one mesh buffer through the skinned node, each module posed by
// its own joint and showing its own texture coordinates.
TEST_F(SkinDraw, AModularCharacterDrawsEachModulePosed)
{
    formats::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    for (int i = 0; i < 2; ++i)
        tga.pixels.insert(tga.pixels.end(), {40, 20, 220, 200, 160, 30}); // b, g, r: red left, blue right
    ASSERT_TRUE(formats::saveBytes(Folder.file("columns.tga"), formats::writeTga(tga)));
    formats::BdaeWriter w;
    writeModularFile(w);
    scene::ISceneNode* root = load("modular.bdae", w);
    ASSERT_NE(root, nullptr);
    core::array<scene::ISceneNode*> meshes;
    root->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshes);
    ASSERT_EQ(meshes.size(), 1u);
    collada::CSkinnedMeshSceneNode* node = dynamic_cast<collada::CSkinnedMeshSceneNode*>(meshes[0]);
    ASSERT_NE(node, nullptr);
    scene::CColladaModularSkinnedMesh* mesh = dynamic_cast<scene::CColladaModularSkinnedMesh*>(node->getMesh());
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->getId(), "character");
    EXPECT_TRUE(mesh->isExternal());
    ASSERT_EQ(mesh->getModuleCount(), 3u);
    EXPECT_EQ(mesh->getModule(1), nullptr);
    ASSERT_NE(mesh->getModule(2), nullptr);
    EXPECT_STREQ(mesh->getModule(2)->getId(), "right");
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 8u);
    const scene::IMeshBuffer* merged = mesh->getMeshBuffer(0);
    EXPECT_EQ(std::vector<u16>(merged->getIndices(), merged->getIndices() + merged->getIndexCount()),
              (std::vector<u16>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));

    const velmora::testing::RGBAPixels pixels = frame(0);
    EXPECT_TRUE(textured(at(pixels, -5, 5)));
    EXPECT_TRUE(velmora::testing::nearColour(at(pixels, 5, -5), 30, 160, 200));
    EXPECT_TRUE(black(at(pixels, -5, 0))); // where the bind pose would be
    EXPECT_TRUE(black(at(pixels, 5, 0)));
    EXPECT_TRUE(black(at(pixels, 0, 5)));
    root->remove();
}

// A skin on screen whose joint stands outside the view is not culled: with
// or without joint boxes its box reaches the triangles it draws.
TEST_F(SkinDraw, ASkinWhoseJointsLeaveTheViewStaysOnScreen)
{
    for (bool jointBoxes : {false, true})
    {
        SCOPED_TRACE(jointBoxes ? "joint boxes" : "no joint boxes");
        formats::BdaeWriter w;
        writeFarJointFile(w, jointBoxes);
        scene::ISceneNode* root = load(jointBoxes ? "boxes.bdae" : "far.bdae", w);
        ASSERT_NE(root, nullptr);
        const velmora::testing::RGBAPixels pixels = frame(0);
        EXPECT_TRUE(textured(at(pixels, -7, 0)));
        EXPECT_TRUE(textured(at(pixels, 0, 1)));
        EXPECT_TRUE(textured(at(pixels, 7, -1)));
        EXPECT_TRUE(black(at(pixels, -10, 0)));
        EXPECT_TRUE(black(at(pixels, 0, 3)));
        root->remove();
    }
}
