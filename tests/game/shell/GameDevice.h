#ifndef VELMORA_TESTS_GAME_DEVICE_H
#define VELMORA_TESTS_GAME_DEVICE_H

// A headless GL ES device working in a test folder with its "data.bar"
// mounted, handed to the game singleton as its device and driver.

#include <gtest/gtest.h>

#include "CMainGame.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "IrrlichtDevice.h"

namespace velmora
{
namespace testing
{

//! Null (with a test failure) when the device cannot be had.
inline irr::IrrlichtDevice* openGameDevice(const TempFolder& dir, irr::s32 width, irr::s32 height)
{
    irr::IrrlichtDevice* device =
        irr::createDevice(irr::video::EDT_OGLES1, irr::core::dimension2d<irr::s32>(width, height), 32);
    EXPECT_NE(device, nullptr);
    if (!device)
        return nullptr;
    EXPECT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(dir.path().c_str()));
    EXPECT_TRUE(device->getFileSystem()->addZipFileArchive("data.bar", true, true));
    getGame()->m_pDevice = device;
    getGame()->m_pDriver = device->getVideoDriver();
    return device;
}

//! Takes the device back from the game singleton and drops it.
inline void closeGameDevice(irr::IrrlichtDevice* device)
{
    getGame()->m_pDriver = nullptr;
    getGame()->m_pDevice = nullptr;
    if (device)
        device->drop();
}

} // namespace testing
} // namespace velmora

#endif
