/*
 * Runs the game's start-up from an install folder that the fixture builds in a temporary place,
 * then checks what each boot frame creates. The fixture writes the archives, fonts, text and
 * character table before it makes the device, because the game reads them from the working folder
 * during its first updates. A test that needs a save writes it before boot(), which runs the two
 * boot frames; loadMenus() then applies the requested state and runs on to the main menu or the
 * title. The game, the sound player and the sound device are shared by the whole program, so the
 * fixture's release guard takes them down after each test. The last two tests use no fixture and
 * cover start-up without a device and the accelerometer without a joystick.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "FakeLog.h"
#include "Folders.h"
#include "GameRelease.h"
#include "GS_Splash.h"
#include "GamePad.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "ImageFiles.h"
#include "MenuManager.h"
#include "PDL.h"
#include "SDLSoundBackend.h"
#include "SGS_Game.h"
#include "SGS_MainMenu.h"
#include "SaveFile.h"
#include "Scene3d.h"
#include "SpriteBankWriter.h"
#include "StringManager.h"
#include "TextFiles.h"
#include "ZipWriter.h"
#include "Accelerometer.h"

using velmora::testing::TempFolder;
using velmora::testing::WorkingFolderGuard;

namespace
{
// A 2 x 2 picture of one colour. The pixels are stored blue first, so the arguments go in the
// opposite order to the parameter list.
formats::Bytes tga(uint8_t red, uint8_t blue)
{
    formats::TgaFile f;
    f.width = 2;
    f.height = 2;
    f.depth = 32;
    for (int i = 0; i < 4; ++i)
        f.pixels.insert(f.pixels.end(), {blue, 0x40, red, 0xFF});
    return formats::writeTga(f);
}

// A font bank of `frames` frames whose frame 33 (the letter A) has the box height given.
formats::Bytes fontBank(int frames, uint8_t heightOfA, bool boxes = true)
{
    // One 4 x 4 module is enough, as each frame reuses it; the tests look at the metrics and not
    // at the glyphs.
    formats::SpriteBank b;
    b.modules = {{0, 0, 4, 4}};
    b.frameBoxes = boxes;
    b.fontMetrics = true;
    // With 33 frames the last index is 32, so the height for A is never used and the font has no
    // letter A. The other frames are 7 high, which would show if the line height came from a wrong
    // frame.
    for (int i = 0; i < frames; ++i)
        b.addFrame({formats::SpriteFModule()}, 0, 0, 4, i == 33 ? heightOfA : 7);
    return formats::buildSpriteBank(b);
}

// The order counts: the first TITLE_TEXTURE_COUNT names are compared slot by slot with the game's
// title textures. The ship's texture is kept apart and stands last.
const char* const k_textures[] = {"splash1.tga",    "splash2.tga", "MainMenuBG3.tga", "MainMenuBG4.tga",
                                  "Velmora.tga",    "Velmora_de.tga", "Velmora_jp.tga", "ship.tga"};

// An install folder made with the writers: "data.bar" with the title and
// font textures, "spriteslib.bar" with fonts of known metrics, a text pack,
// "chartable.bin", and a save when the test writes one; the game gets a
// headless device working in it.
class StartupTest : public ::testing::Test
{
protected:
    StartupTest() : Game(getGame()), Device(nullptr)
    {
        formats::ZipWriter zip;
        for (const char* name : k_textures)
            zip.add(name, tga(0xC0, 0x20), formats::ZipEntry::Deflated);
        // The images of the nine fonts and of banks 55 and 61, the two that the first boot frame
        // loads.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 55, 61})
            zip.add(k_spriteImages[i], tga(0x10, 0xA0));
        EXPECT_TRUE(zip.writeFile(Dir.file("data.bar")));

        std::vector<formats::Bytes> banks;
        for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        {
            // The heights differ from font to font, so a line height tells which bank it came
            // from. The 99 of the default case marks a bank whose own letter A should not be used.
            switch (i)
            {
            case 0: banks.push_back(fontBank(34, 12)); break;
            case 1: banks.push_back(fontBank(33, 50)); break;       // no letter A
            case 2: banks.push_back(fontBank(40, 20)); break;
            case 3: banks.push_back(fontBank(34, 60, false)); break; // no boxes
            case 7: banks.push_back(fontBank(34, 17)); break;
            default: banks.push_back(fontBank(34, 99)); break;
            }
        }
        EXPECT_TRUE(formats::writeSpriteLibrary(Dir.file("spriteslib.bar"), banks));
        formats::TextPack pack;
        pack.strings = {u"TOUCH TO START"};
        EXPECT_TRUE(formats::writeTextFile(Dir.file("UK.bar"), {pack, pack}));
        // A character's value is its position in this list, so 0x3044 is found with value 1.
        EXPECT_TRUE(formats::saveBytes(Dir.file("chartable.bin"), formats::buildCharTable({0x3042, 0x3044})));

        Device = irr::createDevice(irr::video::EDT_OGLES1, irr::core::dimension2d<irr::s32>(320, 480), 32);
        // An ASSERT cannot be used in a constructor, so a missing device is left as null and each
        // test checks for it first.
        if (!Device)
            return;
        Device->getFileSystem()->changeWorkingDirectoryTo(Dir.path().c_str());
        Game->m_pDevice = Device;
        Game->m_pDriver = Device->getVideoDriver();
        velmora::platform::pdlResetRecord();
        // The records are cleared last, so that the log a test reads holds nothing from the set-up
        // above.
        fakes::reset();
    }
    //! The two boot frames.
    void boot()
    {
        // The first frame must leave the next state at -1, and the second must request the menu
        // loading. A failed ASSERT here leaves this helper but not the test that called it.
        Game->Update(16);
        ASSERT_EQ(Game->m_nNextGameState, -1);
        Game->Update(16);
        ASSERT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
    }

    //! The menu-loading frames up to the main menu or the title.
    void loadMenus()
    {
        // boot() leaves the menu loading as a request, and this call makes it the current state.
        // The loop ends once the state changes or another one is requested, and after five frames
        // in any case, so a stuck load fails the checks that follow and does not hang.
        Game->DoChangeGameState();
        for (int i = 0; i < 5 && Game->m_nGameState == GAME_STATE_MENU_LOADING && Game->m_nNextGameState == -1; ++i)
            Game->Update(16);
    }

    // If the file cannot be read, the failure is recorded and a default record is returned, so the
    // caller can go on comparing fields.
    static formats::SaveFile storedSave(const std::string& path)
    {
        std::optional<formats::SaveFile> s = formats::readSaveFile(path);
        EXPECT_TRUE(s.has_value());
        return s ? *s : formats::SaveFile();
    }

    // Members are destroyed in reverse order: the game is released first, while its folder still
    // exists, then the folder goes, and the working folder guard comes last.
    WorkingFolderGuard Guard;
    TempFolder Dir;
    velmora::testing::GameReleaseGuard Release; // the game's full release, then the game as at start
    CMainGame* Game;
    irr::IrrlichtDevice* Device;
};
} // namespace

TEST_F(StartupTest, TwoBootFramesCreateEverything)
{
    ASSERT_NE(Device, nullptr);
    Game->Update(16);
    // The log is compared as a whole, so the order of construction is part of the check: the
    // scene, then the level, then the menus.
    EXPECT_EQ(fakes::take(), (std::vector<std::string>{"Scene3d::Scene3d", "CLevel::CLevel", "MenuManager::MenuManager"}));
    EXPECT_EQ(Game->m_nNextGameState, -1);
    ASSERT_NE(Game->m_pSprites, nullptr);
    EXPECT_NE(Game->m_pSprites[55], nullptr);
    EXPECT_NE(Game->m_pSprites[61], nullptr);
    // The fonts wait for the second frame; after the first one just banks 55 and 61 are checked as
    // loaded.
    EXPECT_EQ(Game->m_pSprites[0], nullptr);
    EXPECT_EQ(Game->m_pLevel->m_pScene, Game->m_pScene);
    EXPECT_EQ(CDynamicObject::g_pLevel, Game->m_pLevel);
    EXPECT_EQ(Game->m_pGamePads, CSingleton<GamePadManager>::GetInstance());
    EXPECT_NE(Game->m_pMenuManager, nullptr);
    EXPECT_EQ(Game->m_pStringManager, nullptr);
    // "data.bar" is mounted: its textures are found by bare name.
    EXPECT_NE(Game->m_pSprites[55]->m_pTexture, nullptr);

    Game->Update(16);
    EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
    // The three constructors of the first frame are not listed again, so the second frame does not
    // build those objects twice.
    EXPECT_EQ(fakes::take(), std::vector<std::string>{"SpecialFXManager::SpecialFXManager"});
    for (int i = 0; i < TITLE_TEXTURE_COUNT; ++i)
    {
        // An ASSERT, because the next check reads the name through this pointer.
        ASSERT_NE(Game->m_pTitleTextures[i], nullptr) << i;
        // The archive is mounted ignoring case: names come back in lower case.
        EXPECT_EQ(strcasecmp(Game->m_pTitleTextures[i]->getName().c_str(), k_textures[i]), 0);
    }
    ASSERT_NE(Game->m_pShipTexture, nullptr);
    ASSERT_NE(Game->m_pStringManager, nullptr);
    EXPECT_NE(Game->m_pSpecialFX, nullptr);
    EXPECT_NE(Game->m_pGameState, nullptr);
    EXPECT_NE(Game->m_pMainMenuState, nullptr);
    EXPECT_NE(Game->m_pSplashState, nullptr);
    EXPECT_EQ(Game->m_pGameState->m_pLevel, Game->m_pLevel);
    EXPECT_TRUE(Game->m_bStartupFinished);
    EXPECT_TRUE(Game->m_bLevelSelectReturn);
    EXPECT_NE(g_sndDevice, nullptr);
    EXPECT_NE(g_sndContext, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), g_sndContext);
    EXPECT_NE(g_jap_char_table.find(0x3044), nullptr);
    EXPECT_EQ(g_jap_char_table.find(0x3044)->getValue(), 1);

    // No further boot phase: the state machine moves on.
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_BOOT);
}

// Fonts after start-up: line height from the letter A's box (0 without it),
// the Japanese fonts on their Latin counterparts.
TEST_F(StartupTest, FontsGetTheirMetrics)
{
    ASSERT_NE(Device, nullptr);
    boot();
    // The expected values of one font; japanese is -1 for a font without a Japanese setting.
    struct Metrics
    {
        int charSpacing, lineSpacing, lineHeight, japanese;
    };
    // Font 1 has no frame 33 and font 3 has no boxes, so both get 0, although 50 and 60 were asked
    // for. Fonts 4, 5, 6 and 8 were built with a letter A of 99, and none of them shows it: their
    // 23, 12, 0 and 20 do not come from their own box.
    const Metrics expected[9] = {
        {1, 4, 12, -1}, {-1, 4, 0, -1}, {-1, 4, 20, -1}, {-1, 4, 0, -1}, {1, 4, 23, 5},
        {2, 4, 12, 5},  {1, 4, 0, 5},   {-1, 4, 17, -1}, {1, 4, 20, 5},
    };
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        const ASprite* font = Game->m_pSprites[i];
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->m_nCharSpacing, expected[i].charSpacing);
        EXPECT_EQ(font->m_nLineSpacing, expected[i].lineSpacing);
        EXPECT_EQ(font->m_nLineHeight, expected[i].lineHeight);
        EXPECT_EQ(font->m_nJapFont, expected[i].japanese);
        EXPECT_NE(font->m_pTexture, nullptr);
    }
}

// Without a save a default record is written and the first run begins with
// the language choice.
TEST_F(StartupTest, WithoutASaveTheFirstRunStarts)
{
    ASSERT_NE(Device, nullptr);
    boot();
    // Read back from the disk and not from the game, which shows that the default record was
    // really written during boot. The -1 stands for no language chosen.
    const formats::SaveFile stored = storedSave(Dir.file("velmora.sav"));
    EXPECT_EQ(stored.version, 9);
    EXPECT_EQ(stored.firstRun, 1);
    EXPECT_EQ(stored.language, -1);
    EXPECT_EQ(Game->m_pStringManager->m_nLanguage, -1);
    EXPECT_EQ(Game->m_pLevel->m_nLevel, -1);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.count, 1);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.last, 0);

    loadMenus();
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_MAIN_MENU);
    ASSERT_NE(Game->m_pMenuManager->TopPage(), nullptr);
    EXPECT_EQ(Game->m_pMenuManager->TopPage()->m_id, MENU_PAGE_LANGUAGE);
    EXPECT_EQ(Game->CurrentState(), Game->m_pMainMenuState);
}

// A version 8 save is upgraded and written back; its settings reach the
// text, the menus, the level and the sound player.
TEST_F(StartupTest, OlderSaveIsUpgradedAndItsSettingsApplied)
{
    ASSERT_NE(Device, nullptr);
    // The values are unlike the defaults, so a setting that was not carried over would show.
    formats::SaveFile old;
    old.version = 8;
    old.counter = 4;
    old.firstRun = 0;
    old.language = LANGUAGE_DE;
    old.sfxGain = 36.0f;
    old.bgmGain = 58.0f;
    old.soundOn = 0;
    old.virtualPadOption = 1;
    old.continueLevel = 13;
    old.cameraMode = 2;
    old.bossStage = 3;
    ASSERT_TRUE(formats::writeSaveFile(Dir.file("velmora.sav"), old));
    boot();

    const formats::SaveFile stored = storedSave(Dir.file("velmora.sav"));
    EXPECT_EQ(stored.version, 9);
    // One more than the 4 stored above, so the upgrade wrote the file once.
    EXPECT_EQ(stored.counter, 5u);
    // The camera mode and boss stage were stored as 2 and 3 and are zeroed by the upgrade, while
    // the language and the level are kept.
    EXPECT_EQ(stored.cameraMode, 0);
    EXPECT_EQ(stored.bossStage, 0);
    EXPECT_EQ(stored.language, LANGUAGE_DE);
    EXPECT_EQ(Game->m_userData.version, 9);
    EXPECT_EQ(Game->m_pStringManager->m_nLanguage, LANGUAGE_DE);
    EXPECT_EQ(Game->m_pLevel->m_nLevel, 13);
    EXPECT_TRUE(Game->m_pMenuManager->m_virtualPadOption);
    EXPECT_EQ(velmora::platform::pdlRecord().bannerMessagesEnable.last, 1);

    CSfxPlayer& sound = CSfxPlayer::m_instance;
    // The last valid index has a sound, and the index one past it gives null.
    EXPECT_NE(sound.GetSound(CSfxPlayer::SOUND_COUNT - 1), nullptr);
    EXPECT_EQ(sound.GetSound(CSfxPlayer::SOUND_COUNT), nullptr);
    EXPECT_FLOAT_EQ(sound.GetSFXGlobalVolumeGain(), 36.0f);
    EXPECT_FLOAT_EQ(sound.GetBGMGlobalVolumeGain(), 58.0f);
    // The single soundOn flag of the save governs both music and effects; the gains above are kept
    // even while the sound is off.
    EXPECT_FALSE(sound.GetIsMusicEnalbe());
    EXPECT_FALSE(sound.GetIsSFXEnalbe());

    // With a language the menus load it and go to the title.
    loadMenus();
    // The title is requested here but not yet entered, as loadMenus() stops at the request.
    EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_SPLASH);
}

// A language the game does not know is dropped, and the player chooses again.
TEST_F(StartupTest, CorruptLanguageLeadsToTheLanguageChoice)
{
    ASSERT_NE(Device, nullptr);
    formats::SaveFile save;
    save.firstRun = 0;
    // The save says that the first run is over, but with the unknown language dropped the game
    // sets firstRun back to 1, and that leads to the language page.
    save.language = 42;
    save.soundOn = 1;
    save.sfxGain = 80.0f;
    ASSERT_TRUE(formats::writeSaveFile(Dir.file("velmora.sav"), save));
    boot();
    EXPECT_EQ(Game->m_pStringManager->m_nLanguage, -1);
    EXPECT_EQ(Game->m_userData.firstRun, 1);
    // The rest of the save still counts: one bad field does not throw away the sound setting.
    EXPECT_TRUE(CSfxPlayer::m_instance.GetIsMusicEnalbe());
    EXPECT_TRUE(CSfxPlayer::m_instance.GetIsSFXEnalbe());
    loadMenus();
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_MAIN_MENU);
    ASSERT_NE(Game->m_pMenuManager->TopPage(), nullptr);
    EXPECT_EQ(Game->m_pMenuManager->TopPage()->m_id, MENU_PAGE_LANGUAGE);
}

TEST_F(StartupTest, FinalCleanSavesAndReleasesEverything)
{
    ASSERT_NE(Device, nullptr);
    boot();
    // Taken after boot(), which writes the save itself; the clean-up must then add exactly one.
    const uint32_t counter = storedSave(Dir.file("velmora.sav")).counter;
    Game->FinalClean();
    EXPECT_EQ(storedSave(Dir.file("velmora.sav")).counter, counter + 1);
    EXPECT_EQ(Game->m_pSprites, nullptr);
    EXPECT_EQ(Game->m_pLevel, nullptr);
    // The level is also held by a static pointer, which has to be cleared with it or it would
    // point at freed memory.
    EXPECT_EQ(CDynamicObject::g_pLevel, nullptr);
    EXPECT_EQ(Game->m_pScene, nullptr);
    EXPECT_EQ(Game->m_pMenuManager, nullptr);
    EXPECT_EQ(Game->m_pStringManager, nullptr);
    EXPECT_EQ(Game->m_pSplashState, nullptr);
    EXPECT_EQ(Game->m_pRecordStore, nullptr);
    EXPECT_EQ(Game->m_pDevice, nullptr);
    EXPECT_EQ(g_sndDevice, nullptr);
    EXPECT_EQ(g_sndContext, nullptr);
    EXPECT_EQ(CSfxPlayer::m_instance.GetSound(0), nullptr);
    EXPECT_EQ(g_jap_char_table.size(), 0u);
}

TEST_F(StartupTest, SoundDeviceCanBeClosedAndOpenedAgain)
{
    ASSERT_NE(Device, nullptr);
    // The sound device opens without the boot frames, so this test does not call boot().
    ASSERT_TRUE(Game->InitSoundDevice());
    ALCcontext* first = g_sndContext;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), first);
    EXPECT_TRUE(Game->DestroySoundDevice());
    EXPECT_EQ(g_sndDevice, nullptr);
    // The context must no longer be current once it is closed, or later sound calls would go to a
    // destroyed one.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_TRUE(Game->ReInitSoundDevice());
    EXPECT_NE(g_sndDevice, nullptr);
    EXPECT_EQ(alcGetCurrentContext(), g_sndContext);
}

// Without a device start-up says so once and stays in boot.
TEST(StartupWithoutDevice, PrintsOnceAndStaysInBoot)
{
    CMainGame* game = getGame();
    ::testing::internal::CaptureStdout();
    // Three updates for one message: the expected output holds the text a single time, and the
    // state does not move.
    for (int i = 0; i < 3; ++i)
        game->Update(16);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nm_pDevice == NULL");
    EXPECT_EQ(game->m_nGameState, GAME_STATE_BOOT);
    EXPECT_EQ(game->m_nNextGameState, -1);
    EXPECT_EQ(game->m_pSprites, nullptr);
    EXPECT_EQ(game->m_pLevel, nullptr);
}

TEST(Accelerometer, NoJoystickReadsZero)
{
    // The values start away from zero, so the call has to write all three for the test to pass.
    float x = 1, y = 2, z = 3;
    GetAccelerometerParams(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
}
