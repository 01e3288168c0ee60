#include "StateMachineFixture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <memory>

#include "CRecordingVideoDriver.h"
#include "HeadlessGL.h"

using irr::video::CTestTexture;
using velmora::testing::Calls;
using velmora::testing::HeadlessGL;
using velmora::testing::StateMachineTest;


namespace
{
// A driver that notes the frame bracket and render-target changes in the
// fakes' log, in order with the fakes' drawing.
class BracketDriver : public irr::video::CRecordingVideoDriver
{
public:
    bool beginScene(bool backBuffer, bool zBuffer, irr::video::SColor color, void*, irr::core::rect<irr::s32>*) override
    {
        // Only a note is made and the base class is not called, so no clear happens here; a black
        // pixel after Paint must come from Paint's own GL calls. The colour is logged as a decimal
        // number.
        fakes::record(std::string("beginScene(") + (backBuffer ? "clear" : "keep") + (zBuffer ? ",z" : "") + "," +
                      std::to_string(color.color) + ")");
        return true;
    }
    bool endScene() override
    {
        fakes::record("endScene");
        return true;
    }
    bool beginScene2D(bool flag) override
    {
        fakes::record(std::string("beginScene2D(") + (flag ? "1" : "0") + ")");
        return true;
    }
    bool endScene2D() override
    {
        fakes::record("endScene2D");
        return true;
    }
    void removeTexture(irr::video::ITexture* texture) override
    {
        // The texture is only named, not dropped: the tests own their textures and free them
        // themselves.
        fakes::record(std::string("removeTexture(") + texture->getName().c_str() + ")");
    }
    bool setRenderTarget(irr::video::ITexture* texture, bool clearBack, bool clearZ, irr::video::SColor) override
    {
        // A null texture means the screen. Flags that are off leave no trace in the entry, so
        // "setRenderTarget(capture)" is a change without any clear.
        fakes::record(std::string("setRenderTarget(") + (texture ? texture->getName().c_str() : "screen") +
                      (clearBack ? ",clear" : "") + (clearZ ? ",z" : "") + ")");
        return true;
    }
    void setViewPort(const irr::core::rect<irr::s32>& r) override
    {
        // Logs the two corners, not a width and height.
        fakes::record("setViewPort(" + std::to_string(r.UpperLeftCorner.X) + "," + std::to_string(r.UpperLeftCorner.Y) +
                      "," + std::to_string(r.LowerRightCorner.X) + "," + std::to_string(r.LowerRightCorner.Y) + ")");
    }
};

class PaintTest : public StateMachineTest
{
protected:
    // The screen is 480 by 320 and the capture texture 64 by 64; the view ports expected in the
    // capture test follow from these sizes.
    PaintTest() : GL(480, 320), Capture("capture", irr::core::dimension2d<irr::s32>(64, 64))
    {
        Game->m_pDriver = &Driver;
    }
    // This body runs before the members are destroyed, so the game has let go of Driver by the
    // time it and then the base fixture are taken down.
    ~PaintTest() override { Game->m_pDriver = nullptr; }

    HeadlessGL GL;
    BracketDriver Driver;
    CTestTexture Capture;
};
} // namespace

// Opaque black as the log writes it: 0xff000000 is 4278190080.
const std::string k_black = std::to_string(0xff000000u);

// The frame starts with the shell's own clear: black, alpha writes off.
TEST_F(PaintTest, ClearsTheColourBufferItselfAndMasksAlpha)
{
    ASSERT_TRUE(GL.ok()) << GL.error();
    // Paint is given the worst start: a reddish buffer, a reddish clear colour and all writes
    // masked. It has to set both the mask and the colour before clearing, or the pixel read below
    // would not be black.
    glClearColor(0.9f, 0.2f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    Game->m_nGameState = GAME_STATE_SPLASH;
    Game->Paint();
    const auto pixel = velmora::testing::readPixelsRGBA(10, 10, 1, 1).at(0, 0);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    // Starts as the opposite of what is expected, so a query that wrote nothing would fail all
    // four checks.
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_TRUE);
    EXPECT_EQ(mask[1], GL_TRUE);
    EXPECT_EQ(mask[2], GL_TRUE);
    EXPECT_EQ(mask[3], GL_FALSE);
}

// In play the effects are drawn above the menus; while paused, below them.
TEST_F(PaintTest, EffectsAboveTheMenusInPlayAndBelowWhilePaused)
{
    ASSERT_TRUE(GL.ok()) << GL.error();
    inLevel();
    Game->Paint();
    // What is logged later is drawn on top, so here the effects come after MenuManager::Render.
    EXPECT_EQ(fakes::take(), (Calls{"beginScene(clear,z," + k_black + ")", "SGS_Game::Render", "beginScene2D(1)",
                                    "HUD::Render", "MenuManager::Render", "SpecialFXManager::Render", "endScene2D",
                                    "Scene3d::DrawUIMeshs(game)", "endScene"}));
    // Only the pause flag changes between the two frames, and only the effects and the menus
    // change places.
    Game->m_bPaused = true;
    Game->Paint();
    EXPECT_EQ(fakes::take(), (Calls{"beginScene(clear,z," + k_black + ")", "SGS_Game::Render", "beginScene2D(1)",
                                    "HUD::Render", "SpecialFXManager::Render", "MenuManager::Render", "endScene2D",
                                    "Scene3d::DrawUIMeshs(game)", "endScene"}));
}

TEST_F(PaintTest, WhatEachStateDraws)
{
    ASSERT_TRUE(GL.ok()) << GL.error();
    struct Case
    {
        int state;
        Calls expected;
    };
    // The splash draws neither the 3D scene nor the menus, and loading a level draws the menus
    // without the scene. The UI meshes are the menu's set in the first two states and the game's
    // set while loading.
    const Case cases[] = {
        {GAME_STATE_MAIN_MENU,
         {"beginScene(clear,z," + k_black + ")", "Scene3d::Render", "beginScene2D(1)", "MenuManager::Render",
          "SpecialFXManager::Render", "endScene2D", "Scene3d::DrawUIMeshs(menu)", "MenuEffect::Render", "endScene"}},
        {GAME_STATE_SPLASH,
         {"beginScene(clear,z," + k_black + ")", "beginScene2D(1)", "SpecialFXManager::Render", "endScene2D",
          "Scene3d::DrawUIMeshs(menu)", "MenuEffect::Render", "endScene"}},
        // Loading a level keeps the last picture under the loading page.
        {GAME_STATE_LEVEL_LOADING,
         {"beginScene(keep,z," + k_black + ")", "beginScene2D(1)", "MenuManager::Render", "SpecialFXManager::Render",
          "endScene2D", "Scene3d::DrawUIMeshs(game)", "MenuEffect::Render", "endScene"}},
    };
    Game->m_pMenuEffect = new MenuEffect();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        Game->m_nGameState = c.state;
        // Drops whatever was logged before, so that the list compared holds this one Paint.
        fakes::reset();
        Game->Paint();
        EXPECT_EQ(fakes::take(), c.expected);
    }
}

// A restart pending at drawing time blanks the frame.
TEST_F(PaintTest, PendingRestartBlanksTheFrame)
{
    ASSERT_TRUE(GL.ok()) << GL.error();
    inLevel();
    // 0 is already a request, not "none". The frame is still opened with a clear and closed, with
    // nothing drawn between.
    Game->m_nRestartRequest = 0;
    Game->Paint();
    EXPECT_EQ(fakes::take(), (Calls{"beginScene(clear,z," + k_black + ")", "endScene"}));
}

// A capture draws the frame into the menu effect's texture, once: in a view
// port of the texture's size at the lower left of the screen's buffer, under
// the screen's mapping, then taken into the texture (entered without a clear
// and left), and the view port is the whole screen again.
TEST_F(PaintTest, CaptureDrawsIntoTheMenuEffectTextureAndClearsTheRequest)
{
    ASSERT_TRUE(GL.ok()) << GL.error();
    Game->m_nGameState = GAME_STATE_SPLASH;
    Game->m_pMenuEffect = new MenuEffect();
    Game->m_pMenuEffect->m_pCaptureTexture = &Capture;
    Game->m_bCaptureRequest = true;
    fakes::reset();
    Game->Paint();
    // The view port's top is 320 - 64 = 256, counted from the top of the screen. The texture
    // becomes the target only after the drawing is done, and entering it without a clear matters
    // because the picture is taken at that point.
    EXPECT_EQ(fakes::take(), (Calls{"beginScene(keep,z," + k_black + ")", "setViewPort(0,256,64,320)",
                                    "beginScene2D(1)", "SpecialFXManager::Render", "endScene2D",
                                    "Scene3d::DrawUIMeshs(menu)", "MenuEffect::Render", "setRenderTarget(capture)",
                                    "setRenderTarget(screen,clear,z)", "setViewPort(0,0,480,320)", "endScene"}));
    EXPECT_FALSE(Game->m_bCaptureRequest);
    // With the request gone the next frame starts with a clear again, not with the "keep" of the
    // capture.
    Game->Paint();
    EXPECT_EQ(fakes::take().front(), "beginScene(clear,z," + k_black + ")");
    // Capture is a member of PaintTest and is destroyed before the base fixture, so the effect
    // must not keep pointing at it.
    Game->m_pMenuEffect->m_pCaptureTexture = nullptr;
}

// The main menu lets the title pictures go once its intro is over, and
// starts the intro when there is no first language choice to make.
TEST_F(PaintTest, MainMenuReleasesTheTitlePicturesAfterTheIntroAndStartsIt)
{
    std::vector<std::unique_ptr<CTestTexture>> pictures;
    for (int i = 0; i < TITLE_TEXTURE_COUNT; ++i)
    {
        pictures.emplace_back(new CTestTexture(("title" + std::to_string(i)).c_str(),
                                               irr::core::dimension2d<irr::s32>(4, 4)));
        Game->m_pTitleTextures[i] = pictures.back().get();
    }
    // An empty slot has to be skipped: removeTexture reads the texture's name, and the list below
    // starts with title1.
    Game->m_pTitleTextures[0] = nullptr; // one that did not load
    Game->m_nGameState = GAME_STATE_MAIN_MENU;
    // While firstRun is set the intro must not start: m_boyState stays at -1 and no picture is
    // removed.
    Game->m_userData.firstRun = 1;
    Game->Update(16);
    Calls calls = fakes::take();
    // Searching backwards from position 0 can match only at the start, so this counts the entries
    // that begin with "removeTexture".
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("removeTexture", 0) == 0; }), 0);
    EXPECT_EQ(menus()->m_boyState, -1);

    Game->m_userData.firstRun = 0;
    Game->Update(16);
    EXPECT_EQ(menus()->m_boyState, 0);
    EXPECT_FLOAT_EQ(menus()->m_bgScroll, 295.0f);
    // Puts the intro straight into its finished state instead of running it through.
    menus()->m_boyState = 2;
    fakes::reset();
    Game->Update(16);
    calls = fakes::take();
    // Six removals, one for each filled slot, come first in the log; the camera update right after
    // them shows that there is no seventh.
    const Calls removed(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(removed, (Calls{"removeTexture(title1)", "removeTexture(title2)", "removeTexture(title3)",
                              "removeTexture(title4)", "removeTexture(title5)", "removeTexture(title6)"}));
    EXPECT_EQ(calls[6], "CCameraControl::Update");
    // The slots are emptied as well, so a later Update finds no picture to remove a second time.
    for (irr::video::ITexture* t : Game->m_pTitleTextures)
        EXPECT_EQ(t, nullptr);
}
