// Test folders of game files: the banks the HUD and the menus load come out
// of the sprite table with their own pictures, and strings come back by id
// from both packs.
#include <gtest/gtest.h>

#include "ASprite.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "SpriteFixture.h"
#include "StringManager.h"

namespace
{
TEST(GameFiles, InterfaceBanksLoadWithTheirPicturesAndStringsById)
{
    struct Bank
    {
        int index;
        uint32_t colour;
    };
    const Bank banks[] = {{1, 0xFFC02010}, {9, 0xFF10C020}, {11, 0xFF2010C0},
                          {57, 0xFFC0C010}, {59, 0xFF10C0C0}, {61, 0xFFC010C0}};
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    velmora::testing::GameFiles files;
    for (const Bank& b : banks)
    {
        formats::SolidColourBank bank;
        // Frame 0 is black in each bank and frame 1 has the bank's own colour. Painting frame 1 on
        // a black scene therefore fails if the wrong bank, the wrong picture or the wrong frame is
        // used.
        bank.colours = {0xFF000000, b.colour};
        files.bank(b.index, formats::buildSolidColourBank(bank));
    }
    // Ids 1023 and 1024 sit on both sides of the border between the packs. Id 54 is left out on
    // purpose, so that a gap just before a used id can be asked for below.
    files.texts({{0, u"first"}, {55, u"World 1"}, {1023, u"last of pack 0"}, {1024, u"first of pack 1"}});
    ASSERT_TRUE(files.write(dir));

    velmora::testing::GameDevice g(dir.path());
    ASSERT_TRUE(g.ok());
    CMainGame* game = getGame();
    irr::video::IVideoDriver* driver = game->m_pDriver;
    for (const Bank& b : banks)
    {
        SCOPED_TRACE(b.index);
        game->LoadSprite(b.index);
        ASprite* sprite = game->m_pSprites[b.index];
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->m_nFrames, 2);
        velmora::testing::clearColourBuffer();
        ASSERT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)));
        driver->beginScene2D(true);
        sprite->PaintFrame(1, 10, 20, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
        driver->endScene2D();
        const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
        driver->endScene();
        // The sample lies two pixels right of and below the paint position (10, 20). The shifts
        // take the channels out of 0xAARRGGBB: bank 1's 0xFFC02010 gives 0xC0, 0x20 and 0x10.
        EXPECT_TRUE(velmora::testing::nearColour(px.at(12, 22), (b.colour >> 16) & 0xFF, (b.colour >> 8) & 0xFF,
                                                 b.colour & 0xFF, 3));
    }

    StringManager text;
    text.m_nLanguage = LANGUAGE_UK;
    // Bits 0 and 1 are set, one for each of the two packs read below.
    text.m_nPackMask = 3;
    ASSERT_EQ(text.RefreshPacks(1), 0);
    EXPECT_EQ(std::wstring(text.GetString(0).c_str()), L"first");
    EXPECT_EQ(std::wstring(text.GetString(55).c_str()), L"World 1");
    // An id without a string gives an empty string, not its neighbour's text.
    EXPECT_EQ(std::wstring(text.GetString(54).c_str()), L"");
    EXPECT_EQ(std::wstring(text.GetString(1023).c_str()), L"last of pack 0");
    EXPECT_EQ(std::wstring(text.GetString(1024).c_str()), L"first of pack 1");
}
} // namespace
