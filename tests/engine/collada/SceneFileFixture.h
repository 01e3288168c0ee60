#ifndef VELMORA_TEST_SCENE_FILE_FIXTURE_H
#define VELMORA_TEST_SCENE_FILE_FIXTURE_H

// A device with the null driver, its scene-file cache and a temporary folder
// (the working folder while the test runs) to write scene files and TGA
// textures into.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BdaeWriter.h"
#include "CResFile.h"
#include "CResFileManager.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "LogRecorder.h"
#include "SColladaRecords.h"

namespace scenetest
{

namespace bdae = formats::bdae;
typedef formats::BdaeWriter::Record Rec;

//! Whether log holds the cache's refusal line (an error) naming check (a
//! prefix of the check is enough) for a file whose path ends with name.
inline bool loggedRefusal(const velmora::testing::LogRecorder& log, const std::string& check, const std::string& name)
{
    for (const auto& e : log.seen())
    {
        const std::string head = "Invalid scene database file: " + check;
        if (e.level == irr::ELL_ERROR && e.text.compare(0, head.size(), head) == 0 && e.text.size() >= name.size() &&
            e.text.compare(e.text.size() - name.size(), name.size(), name) == 0)
            return true;
    }
    return false;
}

class SceneFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Folder.path().empty());
        Device = irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2d<irr::s32>(64, 64));
        ASSERT_NE(Device, nullptr);
        Cache = irr::collada::CResFileManager::s_Inst;
        ASSERT_NE(Cache, nullptr);
        ASSERT_TRUE(fs()->changeWorkingDirectoryTo(Folder.path().c_str()));
        Log.reset(new velmora::testing::LogRecorder());
        // The device's GUI environment holds its built-in font's texture.
        BaseTextures = driver()->getTextureCount();
    }

    void TearDown() override
    {
        Log.reset();
        if (Device)
            Device->drop();
    }

    irr::io::IFileSystem* fs() { return Device->getFileSystem(); }
    irr::video::IVideoDriver* driver() { return Device->getVideoDriver(); }
    //! Textures in the driver's cache beyond those the device itself made.
    irr::u32 fileTextures() { return driver()->getTextureCount() - BaseTextures; }

    //! Saves the writer's file as name in the folder; returns its path.
    std::string save(const std::string& name, const formats::BdaeWriter& w)
    {
        return saveBytes(name, w.bytes());
    }
    std::string saveBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = Folder.file(name);
        EXPECT_TRUE(formats::saveBytes(path, bytes));
        return path;
    }

    //! A 2x2 24-bit TGA of one colour.
    std::string saveTga(const std::string& name, uint8_t r, uint8_t g, uint8_t b)
    {
        formats::TgaFile tga;
        tga.width = 2;
        tga.height = 2;
        for (int i = 0; i < 4; ++i)
            tga.pixels.insert(tga.pixels.end(), {b, g, r});
        return saveBytes(name, formats::writeTga(tga));
    }

    //! A memory read file over a copy of bytes, which it frees.
    irr::io::IReadFile* memoryFile(const std::vector<uint8_t>& bytes, const char* name)
    {
        irr::u8* copy = new irr::u8[bytes.size()];
        std::memcpy(copy, bytes.data(), bytes.size());
        return fs()->createMemoryReadFile(copy, static_cast<int>(bytes.size()), name, true);
    }

    //! Whether the cache logged one refusal line naming check (a prefix of
    //! the check is enough) for a file whose path ends with name.
    bool refused(const std::string& check, const std::string& name) { return loggedRefusal(*Log, check, name); }

    //! Saves w as name and expects load(name) to give nothing, the cache to
    //! stay empty and the refusal line for check to be logged.
    template <class Load>
    void expectRefused(const formats::BdaeWriter& w, const std::string& name, const char* check, Load load)
    {
        save(name, w);
        Log->clear();
        EXPECT_FALSE(load(name.c_str())) << name;
        EXPECT_TRUE(refused(check, name)) << name;
        EXPECT_EQ(Cache->getCachedCount(), 0u) << name;
    }

    //! Textures the driver held before the test (the GUI's font).
    irr::u32 BaseTextures = 0;
    velmora::testing::TempFolder Folder;
    velmora::testing::WorkingFolderGuard Guard;
    irr::IrrlichtDevice* Device = nullptr;
    irr::collada::CResFileManager* Cache = nullptr;
    std::unique_ptr<velmora::testing::LogRecorder> Log;
};

} // namespace scenetest

#endif
