#ifndef VELMORA_TESTS_MENU_FIXTURE_H
#define VELMORA_TESTS_MENU_FIXTURE_H

// The menus on a headless GL ES device over writer-made banks and texts
// loaded the game's way: the dialogue's words (bank 1), the grey box's
// frame (bank 61), the big red and blue fonts and the middle font (2, 7,
// 3), and the dialogue's texts. The game clock is the test's.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "CMainGame.h"
#include "Folders.h"
#include "GameClock.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "SoundRecorder.h"
#include "SpriteFixture.h"
#include "StringManager.h"

namespace velmora
{
namespace testing
{

//! Bank 1's frame k has colour 0xFF000000 | k << 16 | 0x40 (frames 0-28);
//! bank 61 has 21 frames of 10 x 10.
inline uint32_t wordColour(int k)
{
    return 0xFF000040u | static_cast<uint32_t>(k) << 16;
}

const int k_questionId = 30;

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameFiles files;
        formats::SolidColourBank words;
        words.moduleWidth = 12;
        words.moduleHeight = 6;
        for (int k = 0; k < 29; ++k)
            words.colours.push_back(wordColour(k));
        words.anims = {{{27, 1}, {28, 1}}};
        files.bank(1, formats::buildSolidColourBank(words));
        formats::SolidColourBank frame;
        frame.moduleWidth = 10;
        frame.moduleHeight = 10;
        frame.colours.assign(21, 0xFF20E020);
        files.bank(61, formats::buildSolidColourBank(frame));
        for (int font : {2, 3, 7})
            files.font(font, formats::BitmapFont::uniform(200, 6, 8));
        files.texts({{20, u"Yes"}, {21, u"No"}, {k_questionId, u"Sure?"}});
        addFiles(files);
        ASSERT_TRUE(files.write(Dir));

        Device.reset(new GameDevice(Dir.path()));
        ASSERT_TRUE(Device->ok());
        Game = getGame();
        Game->m_pDriver->setOrthoOrientation(irr::video::EOO_270);
        Game->m_userData.firstRun = 0;
        Text.m_nLanguage = LANGUAGE_UK;
        Text.m_nPackMask = 3;
        ASSERT_EQ(Text.RefreshPacks(1), 0);
        Game->m_pStringManager = &Text;
        Game->LoadSprite(61);
        Menus.reset(new MenuManager());
        Game->m_pMenuManager = Menus.get();
        SoundRecorder::clear();
    }
    void TearDown() override
    {
        if (!Game)
            return;
        Game->ClearStateStack();
        Game->m_pMenuManager = nullptr;
        Menus.reset();
        Game->m_pStringManager = nullptr;
    }

    //! A fixture's own banks and texts, given before the files are written
    //! (a bank given here replaces the one above).
    virtual void addFiles(GameFiles& files) { (void)files; }

    //! Starts a frame over an opaque background of the given colour.
    void beginFrame(irr::video::SColor background)
    {
        irr::video::IVideoDriver* driver = Game->m_pDriver;
        clearColourBuffer();
        ASSERT_TRUE(driver->beginScene(true, true, background));
        driver->beginScene2D(true);
        driver->draw2DRectangle(background, irr::core::rect<irr::s32>(0, 0, 480, 320));
    }
    //! Ends the frame; the pixels drawn.
    RGBAPixels endFrame()
    {
        Game->m_pDriver->endScene2D();
        RGBAPixels px = readPixelsRGBA();
        Game->m_pDriver->endScene();
        return px;
    }
    //! The window pixel under logical (x, y) in the landscape orientation.
    static std::array<unsigned char, 4> at(const RGBAPixels& px, int x, int y) { return px.at(319 - y, x); }

    WorkingFolderGuard Guard;
    TempFolder Dir;
    TestGameClock Clock;
    std::unique_ptr<GameDevice> Device;
    CMainGame* Game = nullptr;
    StringManager Text;
    std::unique_ptr<MenuManager> Menus;
};

} // namespace testing
} // namespace velmora

#endif
