#ifndef VELMORA_TEST_SCENE3D_FIXTURE_H
#define VELMORA_TEST_SCENE3D_FIXTURE_H

// A device (null driver unless a test asks for GL ES) working in a
// temporary folder with a Scene3d over it, and the scene files of
// SceneSpecFile.h saved there: a textured mesh gets its image too (a 2 x 2
// TGA of the mesh colour, beside the scene file).

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CResFileManager.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"
#include "SceneSpec.h"

namespace scene3dtest
{

using velmora::formats::MeshSpec;
using velmora::formats::NodeSpec;
using velmora::formats::SceneSpec;
using velmora::formats::sceneBytes;

inline void expectVec(const irr::core::vector3df& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}

//! A device in a temporary working folder with a scene wrapper over it.
class Scene3dTest : public ::testing::Test
{
protected:
    void SetUp() override { open(irr::video::EDT_NULL); }

    void TearDown() override
    {
        for (irr::scene::ISceneNode* r : Roots)
            r->drop();
        Roots.clear();
        Scene.reset();
        if (Device)
            Device->drop();
        Device = nullptr;
    }

    //! Drops what SetUp made and opens a device of that driver instead.
    void open(irr::video::E_DRIVER_TYPE type)
    {
        TearDown();
        ASSERT_FALSE(Folder.path().empty());
        Device = irr::createDevice(type, irr::core::dimension2d<irr::s32>(320, 480), 32);
        ASSERT_NE(Device, nullptr);
        ASSERT_TRUE(Device->getFileSystem()->changeWorkingDirectoryTo(Folder.path().c_str()));
        Scene.reset(new Scene3d(Device));
    }

    irr::scene::ISceneManager* smgr() { return Device->getSceneManager(); }

    //! What LoadMeshSceneNode gave; the timeline starts as a mark that it
    //! must overwrite.
    struct Model
    {
        irr::scene::ITimelineController* timeline = reinterpret_cast<irr::scene::ITimelineController*>(1);
        irr::scene::ISceneNode* mesh = nullptr;
        irr::scene::ISceneNode* root = nullptr;
    };

    //! The model of type; its root (the caller's reference) is dropped at
    //! the end of the test.
    Model load(int type)
    {
        Model m;
        EXPECT_EQ(Scene->LoadMeshSceneNode(type, m.timeline, m.mesh, m.root), 1);
        if (m.root)
            Roots.push_back(m.root);
        return m;
    }
    irr::collada::CResFileManager* cache() { return irr::collada::CResFileManager::s_Inst; }

    //! Writes the scene file and the TGA of every textured mesh.
    void saveScene(const std::string& name, const SceneSpec& spec)
    {
        ASSERT_TRUE(velmora::formats::saveBytes(Folder.file(name), sceneBytes(spec)));
        for (const MeshSpec& m : spec.meshes)
            if (!m.texture.empty())
                saveTga(m.texture, m.colour[0], m.colour[1], m.colour[2]);
    }

    //! A scene of one small solid quad.
    void saveSimpleScene(const std::string& name)
    {
        SceneSpec s;
        s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
        s.nodes.push_back(NodeSpec("only").withMesh(0));
        saveScene(name, s);
    }

    void saveTga(const std::string& name, uint8_t r, uint8_t g, uint8_t b)
    {
        velmora::formats::TgaFile tga;
        tga.width = 2;
        tga.height = 2;
        for (int i = 0; i < 4; ++i)
            tga.pixels.insert(tga.pixels.end(), {b, g, r});
        ASSERT_TRUE(velmora::formats::saveBytes(Folder.file(name), velmora::formats::writeTga(tga)));
    }

    //! Whether the cache holds the file of that name.
    bool cached(const std::string& name) { return cache() && cache()->get(name.c_str(), false) != nullptr; }

    velmora::testing::TempFolder Folder;
    velmora::testing::WorkingFolderGuard Guard;
    irr::IrrlichtDevice* Device = nullptr;
    std::unique_ptr<Scene3d> Scene;
    std::vector<irr::scene::ISceneNode*> Roots;
};

} // namespace scene3dtest

#endif
