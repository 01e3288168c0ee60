// The title state: its textures, its touch through the game clock, its
// frame counter, and what it draws (recorded, and on the real driver).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "CMainGame.h"
#include "CRecordingVideoDriver.h"
#include "Folders.h"
#include "GameDevice.h"
#include "GS_Splash.h"
#include "GameUtils.h"
#include "HeadlessGL.h"
#include "IFileSystem.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "SpriteBankWriter.h"
#include "StringManager.h"
#include "TextFiles.h"
#include "ZipWriter.h"

using namespace irr;
using video::CRecordingVideoDriver;
using video::CTestTexture;

namespace
{
// Time stands still until a test moves it, so touch times can be compared exactly.
unsigned int s_now = 0;
unsigned int testClock()
{
    return s_now;
}

//! Hands out the test textures by name and records what is removed.
class SplashDriver : public CRecordingVideoDriver
{
public:
    using CRecordingVideoDriver::getTexture;
    // The name is logged before the lookup, so a request that fails is recorded too. An unknown
    // name gives null, which is how a test plays a texture that did not load. The using line above
    // keeps the base class's other overloads visible, as this override would otherwise hide them.
    video::ITexture* getTexture(const c8* name) override
    {
        Asked.push_back(name);
        auto it = Textures.find(name);
        return it == Textures.end() ? nullptr : it->second;
    }
    // Just the pointer is noted. The textures are members of the fixture and must not be deleted
    // here.
    void removeTexture(video::ITexture* texture) override { Removed.push_back(texture); }

    // Erasing an entry before a GS_Splash is built makes that picture missing for it.
    std::map<std::string, video::ITexture*> Textures;
    std::vector<std::string> Asked;
    std::vector<video::ITexture*> Removed;
};

class SplashTest : public ::testing::Test
{
protected:
    // The driver and the clock are installed before a test body builds its GS_Splash, because the
    // state asks for its textures while it is constructed.
    SplashTest()
        : Splash1("splash1.tga", core::dimension2d<s32>(64, 32)), Splash2("splash2.tga", core::dimension2d<s32>(32, 16))
    {
        Driver.Textures["splash1.tga"] = &Splash1;
        Driver.Textures["splash2.tga"] = &Splash2;
        getGame()->m_pDriver = &Driver;
        SetGameClockSource(testClock);
        s_now = 1000;
    }
    // A GS_Splash local to a test body is gone before this runs, so its removals still reach the
    // driver. The game must not keep a pointer to the driver, which dies with the fixture.
    ~SplashTest() override
    {
        SetGameClockSource(nullptr);
        getGame()->m_pDriver = nullptr;
    }
    std::vector<CRecordingVideoDriver::SCall> images() const
    {
        return Driver.callsOf(CRecordingVideoDriver::ECK_IMAGE_2D_RECT);
    }

    SplashDriver Driver;
    CTestTexture Splash1, Splash2;
};

TEST_F(SplashTest, TexturesTakenAtConstructionAndRemovedAtDestruction)
{
    {
        // The inner scope ends the state's life early, so the removals can be checked while the
        // fixture still stands.
        GS_Splash splash;
        EXPECT_EQ(Driver.Asked, (std::vector<std::string>{"splash1.tga", "splash2.tga"}));
        EXPECT_EQ(splash.m_pTexture1, &Splash1);
        EXPECT_EQ(splash.m_pTexture2, &Splash2);
        EXPECT_EQ(splash.m_nFrameCounter, 0);
        EXPECT_EQ(splash.m_nTouchTime, -1);
        EXPECT_TRUE(Driver.Removed.empty());
    }
    EXPECT_EQ(Driver.Removed, (std::vector<video::ITexture*>{&Splash1, &Splash2}));

    // A texture that did not load is not removed.
    Driver.Textures.erase("splash1.tga");
    // Drops the two removals of the first state, so the list below belongs to the second one
    // alone.
    Driver.Removed.clear();
    {
        GS_Splash splash;
    }
    EXPECT_EQ(Driver.Removed, (std::vector<video::ITexture*>{&Splash2}));
}

TEST_F(SplashTest, TouchRequestsTheMainMenuOnTheNextUpdate)
{
    CMainGame* game = getGame();
    GS_Splash splash;
    // The game object is shared, so both request fields are put to their idle values first; -1
    // means that no state is requested.
    game->m_bCaptureRequest = false;
    game->m_nNextGameState = -1;
    splash.Update(30);
    EXPECT_EQ(game->m_nNextGameState, -1);

    // Any action: the capture request, and the first touch's time kept.
    splash.OnMouseAction(10, 10, -1, false);
    EXPECT_TRUE(game->m_bCaptureRequest);
    EXPECT_EQ(splash.m_nTouchTime, 1000);
    EXPECT_EQ(game->m_nNextGameState, -1);
    // The clock moves on by 40 before the second touch. If that touch replaced the first, the time
    // would read 1040 and not 1000.
    s_now = 1040;
    game->m_bCaptureRequest = false;
    splash.OnMouseAction(300, 200, 3, true);
    EXPECT_TRUE(game->m_bCaptureRequest);
    EXPECT_EQ(splash.m_nTouchTime, 1000);

    splash.Update(30);
    EXPECT_EQ(game->m_nNextGameState, GAME_STATE_MAIN_MENU);
    // The update that makes the request also takes the touch back to -1. The update after it
    // therefore requests nothing, even though the test has cleared the pending state.
    EXPECT_EQ(splash.m_nTouchTime, -1);
    game->m_nNextGameState = -1;
    splash.Update(30);
    EXPECT_EQ(game->m_nNextGameState, -1);

    // Through the touch rectangles: an up with nothing held is an action too.
    splash.ProcessOnMouseButtonDown(5, 5, 0);
    // The down alone leaves no touch; the action comes with the up.
    EXPECT_EQ(splash.m_nTouchTime, -1);
    splash.ProcessOnMouseButtonUp(5, 5, 0);
    EXPECT_EQ(splash.m_nTouchTime, 1040);
}

TEST_F(SplashTest, FrameCounterWrapsAfterSixty)
{
    GS_Splash splash;
    // The counter passes through 61 values, 0 to 60: the 60th update still reads 60 and the 61st
    // gives 0.
    for (int i = 1; i <= 60; ++i)
    {
        splash.Update(30);
        ASSERT_EQ(splash.m_nFrameCounter, i);
    }
    splash.Update(30);
    EXPECT_EQ(splash.m_nFrameCounter, 0);
}

TEST_F(SplashTest, PicturesStretchToTheRenderTarget)
{
    // A render target size and the rectangles expected on it for the two pictures.
    struct Case
    {
        s32 rw, rh;
        core::rect<s32> first, second;
    };
    // (w x RH / 480, h x RW / 320); the second picture starts below the first.
    const Case cases[] = {
        {320, 480, {0, 0, 64, 32}, {0, 32, 32, 48}},
        {360, 720, {0, 0, 96, 36}, {0, 36, 48, 54}},
        {200, 100, {0, 0, 13, 20}, {0, 20, 6, 30}},
    };
    // On 360 x 720 the first picture is 64 * 720 / 480 = 96 wide and 32 * 360 / 320 = 36 high; the
    // second is 48 x 18, so it ends at 36 + 18 = 54. On 200 x 100 the widths are 13.33 and 6.67
    // and come out as 13 and 6, so fractions are cut and not rounded. One state serves all three
    // sizes, which shows that the size is read at each Render.
    GS_Splash splash;
    for (const Case& c : cases)
    {
        // Without this the calls of the earlier sizes would still be counted.
        Driver.clearRecords();
        Driver.setRenderTargetSize(core::dimension2d<s32>(c.rw, c.rh));
        splash.Render();
        const auto calls = images();
        // Stops the test before calls[0] and calls[1] are read from a shorter list.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].Texture, &Splash1);
        EXPECT_EQ(calls[0].DestRect, c.first) << c.rw << "x" << c.rh;
        EXPECT_EQ(calls[0].SourceRect, core::rect<s32>(0, 0, 64, 32));
        EXPECT_EQ(calls[1].Texture, &Splash2);
        EXPECT_EQ(calls[1].DestRect, c.second) << c.rw << "x" << c.rh;
        EXPECT_EQ(calls[1].SourceRect, core::rect<s32>(0, 0, 32, 16));
        for (const auto& call : calls)
        {
            EXPECT_FALSE(call.HasClip);
            EXPECT_FALSE(call.UseAlpha);
            EXPECT_FALSE(call.HasMatrix);
            EXPECT_EQ(call.Colors[0].color, 0xFFFFFFFFu);
        }
    }
}

TEST_F(SplashTest, MissingPictureIsSkipped)
{
    // Has to come before the state is built, since later changes to the map do not reach the
    // pointers it already took.
    Driver.Textures.erase("splash1.tga");
    GS_Splash splash;
    Driver.setRenderTargetSize(core::dimension2d<s32>(320, 480));
    splash.Render();
    const auto calls = images();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Texture, &Splash2);
    // With no first picture there is no height to start below, so the second one moves up from y =
    // 32 to y = 0.
    EXPECT_EQ(calls[0].DestRect, core::rect<s32>(0, 0, 32, 16));
}

// ---- On the real driver --------------------------------------------------------

bool near(const std::array<unsigned char, 4>& p, int r, int g, int b)
{
    // Each channel may differ by up to 24, which leaves room for filtering and colour depth but
    // still tells red, green, blue and black apart.
    return velmora::testing::nearColour(p, r, g, b, 24);
}

//! A solid 32-bit picture (BGRA, top row first).
formats::Bytes solidTga(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    // In the TGA descriptor 0x28, bit 0x20 puts the first row at the top and the low bits give 8
    // bits of alpha.
    formats::TgaFile f;
    f.width = static_cast<uint16_t>(w);
    f.height = static_cast<uint16_t>(h);
    f.depth = 32;
    f.descriptor = 0x28;
    for (int i = 0; i < w * h; ++i)
        f.pixels.insert(f.pixels.end(), {b, g, r, 255});
    return formats::writeTga(f);
}

// Pictures of 64 x 32 (red) and 32 x 16 (blue) on a 360 x 720 target
// stretch to 96 x 36 and 48 x 18; the prompt "A" of font 2 is a 16 x 16
// green glyph centred on x = 240 from y = 270.
TEST(SplashGL, RenderDrawsStretchedPicturesAndBlinkingPrompt)
{
    // Declared first and so destroyed last, after the device and the temporary folder.
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    formats::BitmapFont font = formats::BitmapFont::uniform(40, 16, 16);
    // Glyph 33 is the letter A, as the font starts at the space: 65 - 32 = 33. The colour is
    // opaque green in ARGB order, unlike both pictures and the black background.
    font.glyphs[33].colour = 0xFF00FF00;
    const formats::BuiltFont built = formats::buildBitmapFont(font);
    formats::ZipWriter zip;
    zip.add("splash1.tga", solidTga(64, 32, 255, 0, 0), formats::ZipEntry::Deflated);
    zip.add("splash2.tga", solidTga(32, 16, 0, 0, 255), formats::ZipEntry::Stored);
    zip.add(k_spriteImages[2], built.tga, formats::ZipEntry::Deflated);
    ASSERT_TRUE(zip.writeFile(dir.file("data.bar")));
    // Sixty banks make 59 the last index, the one checked below as the title's bank. They are
    // empty apart from number 2, which holds the font of the prompt.
    std::vector<formats::Bytes> banks(60, formats::buildSpriteBank(formats::SpriteBank()));
    banks[2] = formats::buildSpriteBank(built.bank);
    ASSERT_TRUE(formats::writeSpriteLibrary(dir.file("spriteslib.bar"), banks));
    // The two packs differ, so text taken from the wrong one would not show the green A.
    formats::TextPack prompt, other;
    prompt.strings = {u"A"};
    other.strings = {u"B"};
    ASSERT_TRUE(formats::writeTextFile(dir.file("UK.bar"), {prompt, other}));

    velmora::testing::GameDevice g(dir.path(), 360, 720);
    ASSERT_TRUE(g.ok());
    CMainGame* game = getGame();
    StringManager sm;
    sm.m_nLanguage = LANGUAGE_UK;
    sm.m_nPackMask = 3;
    ASSERT_EQ(sm.RefreshPacks(1), 0);
    game->m_pStringManager = &sm;

    // Made on the heap so that it can be deleted by hand near the end, while the driver is still
    // there to count its textures.
    GS_Splash* splash = new GS_Splash();
    ASSERT_NE(splash->m_pTexture1, nullptr);
    ASSERT_NE(splash->m_pTexture2, nullptr);
    EXPECT_NE(game->m_pSprites[59], nullptr); // the title's bank
    video::IVideoDriver* driver = game->m_pDriver;
    ASSERT_EQ(driver->getCurrentRenderTargetSize(), core::dimension2d<s32>(360, 720));

    // Draws one frame and returns its pixels. They are read before endScene, while the finished
    // picture is still in the colour buffer, and the clear at the start keeps an earlier frame
    // from passing as this one.
    auto frame = [&] {
        velmora::testing::clearColourBuffer();
        EXPECT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
        driver->beginScene2D(true);
        splash->Render();
        driver->endScene2D();
        velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(driver->endScene());
        return px;
    };
    // Twenty updates bring the counter to the last value tested without the prompt; one more turns
    // it on.
    for (int i = 0; i < 20; ++i)
        splash->Update(30);
    ASSERT_EQ(splash->m_nFrameCounter, 20);
    velmora::testing::RGBAPixels px = frame();
    // The first picture fills (0, 0)-(96, 36), the second (0, 36)-(48, 54).
    EXPECT_TRUE(near(px.at(2, 2), 255, 0, 0));
    // The samples lie two or three pixels to either side of an edge: x = 93 is inside the 96 wide
    // picture and x = 98 outside it.
    EXPECT_TRUE(near(px.at(93, 33), 255, 0, 0));
    EXPECT_TRUE(near(px.at(98, 10), 0, 0, 0));
    EXPECT_TRUE(near(px.at(2, 38), 0, 0, 255));
    EXPECT_TRUE(near(px.at(45, 51), 0, 0, 255));
    EXPECT_TRUE(near(px.at(50, 45), 0, 0, 0));
    EXPECT_TRUE(near(px.at(60, 40), 0, 0, 0));
    EXPECT_TRUE(near(px.at(10, 56), 0, 0, 0));
    // Counter 20: no prompt.
    EXPECT_TRUE(near(px.at(240, 278), 0, 0, 0));

    splash->Update(30);
    ASSERT_EQ(splash->m_nFrameCounter, 21);
    px = frame();
    // The glyph covers x from 232 to 248 and y from 270 to 286. The three green samples are its
    // middle and points near two opposite corners; the four black ones lie below, above, left and
    // right of it.
    EXPECT_TRUE(near(px.at(240, 278), 0, 255, 0));
    EXPECT_TRUE(near(px.at(235, 272), 0, 255, 0));
    EXPECT_TRUE(near(px.at(245, 284), 0, 255, 0));
    EXPECT_TRUE(near(px.at(240, 290), 0, 0, 0));
    EXPECT_TRUE(near(px.at(240, 266), 0, 0, 0));
    EXPECT_TRUE(near(px.at(225, 278), 0, 0, 0));
    EXPECT_TRUE(near(px.at(255, 278), 0, 0, 0));
    EXPECT_TRUE(near(px.at(2, 2), 255, 0, 0));

    // Without font 2 the pictures are drawn and the prompt is not.
    delete game->m_pSprites[2];
    // The pointer is cleared after the delete so that nothing draws from a freed bank. Removing
    // the library file as well keeps the font from being loaded again.
    game->m_pSprites[2] = nullptr;
    std::remove(dir.file("spriteslib.bar").c_str());
    px = frame();
    EXPECT_TRUE(near(px.at(240, 278), 0, 0, 0));
    EXPECT_TRUE(near(px.at(45, 51), 0, 0, 255));

    // Counted after the font is gone, so the difference of 2 is down to the title's own pictures.
    const u32 textures = driver->getTextureCount();
    delete splash;
    EXPECT_EQ(driver->getTextureCount(), textures - 2);

    // The string manager is a local of this test, and the game must not keep its address once the
    // test returns.
    game->m_pStringManager = nullptr;
}
} // namespace
