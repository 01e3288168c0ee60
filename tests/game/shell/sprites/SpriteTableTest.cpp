/*
 * Checks how the game's table of sprite banks loads and drops banks and textures, how the text
 * manager swaps font textures, and how orientation and scale set the screen size. The table tests
 * share a fixture that writes a packed library and small images to a temporary folder and gives
 * the game a null driver, whose texture count shows what is held. The game is a singleton, so each
 * test's changes must be undone: the fixture frees the table and clears the driver, and the last
 * test restores scale and orientation. AllocSpriteTable must come before LoadSprite, which does
 * nothing without a table.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ASprite.h"
#include "CMainGame.h"
#include "CNullDriver.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ITexture.h"
#include "ImageFiles.h"
#include "SpriteBankWriter.h"
#include "StringManager.h"

using namespace irr;

namespace
{
formats::Bytes tga2x2()
{
    formats::TgaFile f;
    f.width = 2;
    f.height = 2;
    f.depth = 32;
    // Four pixels of 32 bits take 16 bytes.
    f.pixels.assign(16, 0x7F);
    return formats::writeTga(f);
}

// The game in a fresh working folder holding "spriteslib.bar" (bank i has
// one module of width i + 1) and the textures of banks 0, 9 and 10, with a
// null driver whose file system finds them.
class SpriteTableTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so Fs must stay declared before
    // Driver, which is created from it.
    SpriteTableTest() : Fs(io::createFileSystem()), Driver(video::createNullDriver(Fs, core::dimension2d<s32>(480, 320)))
    {
        Fs->changeWorkingDirectoryTo(Dir.path().c_str());
        std::vector<formats::Bytes> banks;
        for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        {
            formats::SpriteBank b;
            b.modules = {{0, 0, static_cast<int16_t>(i + 1), 1}};
            banks.push_back(formats::buildSpriteBank(b));
        }
        EXPECT_TRUE(formats::writeSpriteLibrary(Dir.file("spriteslib.bar"), banks));
        for (int i : {0, 9, 10})
            EXPECT_TRUE(formats::saveBytes(Dir.file(k_spriteImages[i]), tga2x2()));
        // The table itself is not allocated here, so that a test can first try loading without
        // one.
        getGame()->m_pDriver = Driver;
    }
    ~SpriteTableTest() override
    {
        // The table goes first, while the driver that made the banks' textures is still alive. The
        // game's pointer is cleared before the driver is dropped, so it never points to a
        // destroyed one.
        getGame()->FreeSpriteTable();
        getGame()->m_pDriver = nullptr;
        Driver->drop();
        Fs->drop();
    }

    ASprite* bank(int i) { return getGame()->m_pSprites[i]; }

    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Dir;
    io::IFileSystem* Fs;
    video::IVideoDriver* Driver;
};

TEST_F(SpriteTableTest, LoadUnloadAndTextures)
{
    CMainGame* game = getGame();
    game->LoadSprite(0); // no table yet: nothing
    game->AllocSpriteTable();
    ASSERT_NE(game->m_pSprites, nullptr);
    ASSERT_NE(game->m_pSpriteMarks, nullptr);
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
    {
        EXPECT_EQ(game->m_pSprites[i], nullptr);
        EXPECT_EQ(game->m_pSpriteMarks[i], 0);
    }

    // Bank 61 is the last one; -1 and 62 lie just outside the table and must be ignored.
    for (int i : {0, 9, 10, 61, -1, 62})
        game->LoadSprite(i);
    ASSERT_NE(bank(0), nullptr);
    EXPECT_EQ(bank(10)->GetModuleWidth(0), 11);
    EXPECT_EQ(bank(61)->GetModuleWidth(0), 62);
    ASSERT_NE(bank(9)->m_pTexture, nullptr);
    EXPECT_STREQ(bank(9)->m_pTexture->getName().c_str(), "interface.tga");
    EXPECT_EQ(bank(61)->m_pTexture, nullptr); // no such texture file
    // Banks 0, 9 and 10 have image files; bank 61 loads without a texture.
    EXPECT_EQ(Driver->getTextureCount(), 3u);

    // A loaded bank is left alone.
    ASprite* nine = bank(9);
    // The odd line height marks this very bank. A reload would overwrite it, even if the new bank
    // happened to get the same address.
    nine->m_nLineHeight = 77;
    game->LoadSprite(9);
    EXPECT_EQ(bank(9), nine);
    EXPECT_EQ(bank(9)->m_nLineHeight, 77);

    // Banks 9-61 go with their textures; the fonts stay. Twice is harmless.
    game->UnLoadAllSprite();
    game->UnLoadAllSprite();
    EXPECT_EQ(bank(9), nullptr);
    EXPECT_EQ(bank(10), nullptr);
    EXPECT_EQ(bank(61), nullptr);
    ASSERT_NE(bank(0), nullptr);
    EXPECT_NE(bank(0)->m_pTexture, nullptr);
    // Only the texture of bank 0 is left.
    EXPECT_EQ(Driver->getTextureCount(), 1u);

    game->UnLoadSprTGA(0);
    EXPECT_EQ(bank(0)->m_pTexture, nullptr);
    EXPECT_EQ(Driver->getTextureCount(), 0u);
    // Dropping a texture that is already gone must do no harm. LoadSprTGA then brings back the
    // texture alone, for a bank that stayed in the table.
    game->UnLoadSprTGA(0);
    game->LoadSprTGA(0);
    ASSERT_NE(bank(0)->m_pTexture, nullptr);
    EXPECT_STREQ(bank(0)->m_pTexture->getName().c_str(), "font_small.tga");
    video::ITexture* t = bank(0)->m_pTexture;
    game->LoadSprTGA(0); // already has one
    EXPECT_EQ(bank(0)->m_pTexture, t);
    // Index 30 is within the table, but its bank was never loaded.
    for (int i : {-1, 62, 30})
    {
        game->LoadSprTGA(i);
        game->UnLoadSprTGA(i);
    }

    // Without the packed file nothing loads and nothing breaks.
    std::remove(Dir.file("spriteslib.bar").c_str());
    // Bank 12 has not been loaded before, so this call really has to go to the file.
    game->LoadSprite(12);
    EXPECT_EQ(bank(12), nullptr);
}

// The text manager swaps the Latin fonts' textures for the Japanese ones'
// and back; the banks stay loaded.
TEST_F(SpriteTableTest, ReloadFontSwapsLatinAndJapaneseTextures)
{
    CMainGame* game = getGame();
    game->AllocSpriteTable();
    for (int i = 0; i <= 8; ++i)
    {
        EXPECT_TRUE(formats::saveBytes(Dir.file(k_spriteImages[i]), tga2x2()));
        game->LoadSprite(i);
        ASSERT_NE(bank(i), nullptr);
    }
    // This sets up the Latin state, with the Japanese fonts loaded but without textures, so that
    // the first swap has something to load.
    for (int i : {4, 5, 6, 8})
        game->UnLoadSprTGA(i);
    StringManager sm;
    sm.ReloadFont(true);
    for (int i : {0, 2, 3, 7})
        EXPECT_EQ(bank(i)->m_pTexture, nullptr) << i;
    for (int i : {4, 5, 6, 8})
        EXPECT_NE(bank(i)->m_pTexture, nullptr) << i;
    // Bank 1 belongs to neither set and keeps its texture through both swaps.
    EXPECT_NE(bank(1)->m_pTexture, nullptr);
    sm.ReloadFont(false);
    for (int i : {0, 2, 3, 7})
        EXPECT_NE(bank(i)->m_pTexture, nullptr) << i;
    for (int i : {4, 5, 6, 8})
        EXPECT_EQ(bank(i)->m_pTexture, nullptr) << i;
    // Banks 0, 1, 2, 3 and 7 hold one texture each.
    EXPECT_EQ(Driver->getTextureCount(), 5u);
}

TEST(MainGame, SingletonOrientationAndScreenSize)
{
    CMainGame* game = CSingleton<CMainGame>::GetInstance();
    EXPECT_EQ(game, getGame());
    EXPECT_EQ(game->m_nOrientation, 3);
    EXPECT_EQ(game->m_nScreenWidth, 480);
    EXPECT_EQ(game->m_nScreenHeight, 320);
    // SetOrientation works out the size again with the new scale: 480 x 1.5 is 720 and 320 x 1.5
    // is 480.
    g_fScreenScale = 1.5f;
    game->SetOrientation(1);
    EXPECT_EQ(game->m_nOrientation, 1);
    EXPECT_EQ(game->m_nScreenWidth, 720);
    EXPECT_EQ(game->m_nScreenHeight, 480);
    g_fScreenScale = 1.0f;
    // UpdateScreenSize applies the changed scale and leaves the orientation alone.
    game->UpdateScreenSize();
    EXPECT_EQ(game->m_nOrientation, 1);
    EXPECT_EQ(game->m_nScreenWidth, 480);
    game->SetOrientation(3);
}
} // namespace
