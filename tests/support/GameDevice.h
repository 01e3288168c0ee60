#ifndef VELMORA_TESTS_GAME_DEVICE_H
#define VELMORA_TESTS_GAME_DEVICE_H

// Header only: it needs the game's shell and scene, which only the game's
// test programs link.
//
// A headless GL ES device (or a device of another driver) whose working
// folder is a test folder with its "data.bar" mounted as the game mounts it
// (when the folder has one), handed to the game singleton (device, driver,
// a Scene3d on the device, the sprite table); all undone at the end, the
// working folder included. And the
// scene's queue of interface meshes as tests read it.
//
//   GameDevice g(dir.path());
//   ASSERT_TRUE(g.ok());

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "CMainGame.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ISceneNode.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"

namespace velmora
{
namespace testing
{

class GameDevice
{
public:
    explicit GameDevice(const std::string& folder, int width = 320, int height = 480,
                        irr::video::E_DRIVER_TYPE driver = irr::video::EDT_OGLES1)
        : Device(irr::createDevice(driver, irr::core::dimension2d<irr::s32>(width, height), 32)), Mounted(false)
    {
        if (!Device)
            return;
        irr::io::IFileSystem* fs = Device->getFileSystem();
        Mounted = fs->changeWorkingDirectoryTo(folder.c_str()) &&
                  (access("data.bar", F_OK) != 0 || fs->addZipFileArchive("data.bar", true, true));
        CMainGame* game = getGame();
        game->m_pDevice = Device;
        game->m_pDriver = Device->getVideoDriver();
        Scene.reset(new Scene3d(Device));
        game->m_pScene = Scene.get();
        game->AllocSpriteTable();
    }

    ~GameDevice()
    {
        if (!Device)
            return;
        CMainGame* game = getGame();
        game->FreeSpriteTable();
        game->m_pScene = nullptr;
        Scene.reset();
        game->m_pDriver = nullptr;
        game->m_pDevice = nullptr;
        Device->drop();
    }

    GameDevice(const GameDevice&) = delete;
    GameDevice& operator=(const GameDevice&) = delete;

    //! The device exists and the folder's "data.bar", if any, is mounted.
    bool ok() const { return Device && Mounted; }
    irr::IrrlichtDevice* device() const { return Device; }
    irr::video::IVideoDriver* driver() const { return Device->getVideoDriver(); }
    Scene3d& scene() const { return *Scene; }

private:
    WorkingFolderGuard Guard; // first made, last gone
    irr::IrrlichtDevice* Device;
    bool Mounted;
    std::unique_ptr<Scene3d> Scene;
};

//! The interface meshes queued with Scene3d::DrawSingleMesh since the last
//! DrawUIMeshs, in queue order; they are drawn with camera m_UICamera.
inline std::vector<irr::scene::ISceneNode*> queuedUIMeshes(const Scene3d& scene)
{
    std::vector<irr::scene::ISceneNode*> out;
    if (!scene.m_pUIRoot)
        return out;
    const irr::core::list<irr::scene::ISceneNode*>& children = scene.m_pUIRoot->getChildren();
    for (irr::core::list<irr::scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
        out.push_back(*it);
    return out;
}

} // namespace testing
} // namespace velmora

#endif
