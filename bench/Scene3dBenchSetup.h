/*
 * Construction points the device's file system at the folder, writes each spec there as bytes,
 * then builds the Scene3d; failures are only recorded in Ok, so callers test it before using
 * Scene.
 */
#ifndef VELMORA_BENCH_SCENE3D_BENCH_SETUP_H
#define VELMORA_BENCH_SCENE3D_BENCH_SETUP_H

// A null-driver device working in a temporary folder that holds the given
// scene files, with a Scene3d over it; all undone at the end.

#include <string>
#include <utility>
#include <vector>

#include "ByteOutput.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"
#include "SceneSpec.h"

struct Scene3dBenchSetup
{
    explicit Scene3dBenchSetup(const std::vector<std::pair<std::string, velmora::formats::SceneSpec>>& files)
    {
        Device = irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2d<irr::s32>(64, 64));
        Ok = Device && Device->getFileSystem()->changeWorkingDirectoryTo(Folder.path().c_str());
        // After one failure the short-circuit skips the remaining writes.
        for (const auto& f : files)
            Ok = Ok && velmora::formats::saveBytes(Folder.file(f.first), velmora::formats::sceneBytes(f.second));
        Scene = Device ? new Scene3d(Device) : nullptr;
    }
    ~Scene3dBenchSetup()
    {
        // Scene was built on Device, so it goes first.
        delete Scene;
        if (Device)
            Device->drop();
    }
    // A copy would delete Scene and drop Device a second time.
    Scene3dBenchSetup(const Scene3dBenchSetup&) = delete;
    Scene3dBenchSetup& operator=(const Scene3dBenchSetup&) = delete;

    // Declared before Folder, so constructed ahead of the directory change and destroyed after
    // Folder.
    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Folder;
    irr::IrrlichtDevice* Device = nullptr;
    Scene3d* Scene = nullptr;
    bool Ok = false;
};

#endif
