// The bench's level context: the game singleton's parts a level needs, the
// save record in the install folder, the GL ES device on request, and the
// process left as it was found.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "LevelContext.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"

using velmora::testing::LevelContext;

namespace
{

std::string workingFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

TEST(BenchContext, GamePartsAndTheSaveRecordInTheFolder)
{
    const std::string before = workingFolder();
    {
        LevelContext::Options options;
        options.level = 9;
        options.save = formats::SaveFile();
        options.save->lives = 7;
        options.save->diamonds = 42;
        LevelContext bench(options);
        ASSERT_TRUE(bench.ok());
        EXPECT_EQ(workingFolder(), bench.folder());
        CMainGame& g = bench.game();
        EXPECT_EQ(g.m_pLevel, &bench.level());
        EXPECT_EQ(CDynamicObject::g_pLevel, g.m_pLevel);
        EXPECT_EQ(bench.level().m_nLevel, 9);
        EXPECT_EQ(bench.level().m_pScene, &bench.scene());
        EXPECT_EQ(g.m_pScene, &bench.scene());
        EXPECT_EQ(g.m_pSpecialFX->m_pLevel, g.m_pLevel);
        EXPECT_NE(g.m_pHUD, nullptr);
        EXPECT_EQ(g.m_pGamePads->GetGamePad(0), &bench.pad());
        EXPECT_EQ(bench.device()->getVideoDriver()->getDriverType(), irr::video::EDT_NULL);
        EXPECT_TRUE(g.m_bStartupFinished);

        // The record read from the folder's save file reaches the level.
        EXPECT_EQ(g.m_userData.lives, 7);
        // The folder holds no level: the first step takes the record, then
        // refuses the level.
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(bench.level().DoLoad(), -1);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bench.level().m_nLives, 7);
        EXPECT_EQ(bench.level().m_nDiamonds, 42);
        // Saving writes the folder's file.
        g.m_userData.lives = 2;
        EXPECT_TRUE(g.SaveGameData());
        std::ifstream file(bench.folder() + "/velmora.sav", std::ios::binary);
        const formats::Bytes saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(saved.size(), size_t{formats::SaveFile::SIZE});
        // Lives: the record's word at 24, after the file's 4-byte counter.
        EXPECT_EQ(saved[4 + 24], 2);
        EXPECT_EQ(saved[4 + 28], 42);
    }
    // Everything is undone.
    EXPECT_EQ(workingFolder(), before);
    CMainGame* g = getGame();
    EXPECT_EQ(g->m_pLevel, nullptr);
    EXPECT_EQ(CDynamicObject::g_pLevel, nullptr);
    EXPECT_EQ(g->m_pScene, nullptr);
    EXPECT_EQ(g->m_pHUD, nullptr);
    EXPECT_EQ(g->m_pSpecialFX, nullptr);
    EXPECT_FALSE(g->m_bStartupFinished);
}

// On request the device is GL ES, and a loaded level draws.
TEST(BenchContext, GlesDeviceOnRequest)
{
    formats::LevelFiles files(0);
    files.level.ground = formats::shape::floor(-5, 60, 0);
    files.level.collide(formats::ColKind::Solid, formats::shape::floor(-5, 60, 0));
    LevelContext::Options options;
    options.gl = true;
    LevelContext bench(files, options);
    ASSERT_TRUE(bench.ok());
    EXPECT_EQ(bench.device()->getVideoDriver()->getDriverType(), irr::video::EDT_OGLES1);
    ASSERT_NE(bench.loadScene(), nullptr);
    irr::video::IVideoDriver* driver = bench.device()->getVideoDriver();
    driver->beginScene(true, true, irr::video::SColor(255, 10, 20, 200));
    bench.scene().Render();
    driver->endScene();
    EXPECT_EQ(bench.scene().m_ColSelectors[COL_MESH_SOLID].size(), 1u);
}

} // namespace
