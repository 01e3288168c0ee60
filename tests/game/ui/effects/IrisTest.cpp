// The iris transition: how its radius and state move frame by frame, and
// what it draws on the headless GL ES device over a red scene.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ByteOutput.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IImage.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "MenuManager.h"
#include "SpecialFXManager.h"

using irr::core::position2d;
using irr::core::rect;
using irr::core::vector3df;
using irr::s32;
using velmora::testing::RGBAPixels;

namespace
{

struct IrisStep
{
    int radius;
    int state;
};

std::vector<IrisStep> advance(SpecialFXManager& fx, int updates, unsigned int dt = 100)
{
    std::vector<IrisStep> out;
    for (int i = 0; i < updates; ++i)
    {
        fx.Update(dt);
        out.push_back({fx.m_circleRadius, fx.m_circleState});
    }
    return out;
}

void expectSteps(const std::vector<IrisStep>& got, const std::vector<IrisStep>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(got[i].radius, want[i].radius) << what << ", update " << i + 1;
        EXPECT_EQ(got[i].state, want[i].state) << what << ", update " << i + 1;
    }
}

// Closing, opening and reopening at 100 ms a frame: 114 pixels a frame
// (1260 x 100 / 1100, the fraction dropped); the end mode decides what
// follows the closing. It runs without pools and through Clear.
TEST(Iris, RadiusAndStateFrameByFrame)
{
    SpecialFXManager fx(nullptr);
    EXPECT_EQ(fx.m_circleState, 0);
    expectSteps(advance(fx, 2), {{0, 0}, {0, 0}}, "idle");

    fx.ResizeCircleSFX(-30, CIRCLE_SFX_HOLD);
    EXPECT_EQ(fx.m_circleRadius, 630);
    EXPECT_EQ(fx.m_circleState, -30);
    expectSteps(advance(fx, 8), {{516, -30}, {402, -30}, {288, -30}, {174, -30}, {60, -30}, {0, 1}, {0, 1}, {0, 1}},
                "close, hold");

    // Direction 0 changes only what follows.
    fx.ResizeCircleSFX(0, CIRCLE_SFX_REOPEN);
    EXPECT_EQ(fx.m_circleEndMode, CIRCLE_SFX_REOPEN);
    expectSteps(advance(fx, 1), {{0, 1}}, "held after a mode change");

    fx.ResizeCircleSFX(30, CIRCLE_SFX_END);
    EXPECT_EQ(fx.m_circleRadius, 0);
    EXPECT_EQ(fx.m_circleState, 30);
    fx.Clear();
    expectSteps(advance(fx, 8),
                {{114, 30}, {228, 30}, {342, 30}, {456, 30}, {570, 30}, {684, 2}, {684, 0}, {684, 0}}, "open, end");

    fx.ResizeCircleSFX(-30, CIRCLE_SFX_REOPEN);
    fx.ResizeCircleSFX(0, CIRCLE_SFX_REOPEN);
    EXPECT_EQ(fx.m_circleRadius, 630);
    EXPECT_EQ(fx.m_circleState, -30);
    expectSteps(advance(fx, 8),
                {{516, -30}, {402, -30}, {288, -30}, {174, -30}, {60, -30}, {0, 30}, {114, 30}, {228, 30}},
                "close, reopen");

    fx.ResizeCircleSFX(-30, CIRCLE_SFX_END);
    expectSteps(advance(fx, 1, 30), {{596, -30}}, "30 ms: 34.36 pixels");
    expectSteps(advance(fx, 6), {{482, -30}, {368, -30}, {254, -30}, {140, -30}, {26, -30}, {0, 2}}, "close, end");
    expectSteps(advance(fx, 1), {{0, 0}}, "ended");
}

//! An opaque colour that differs in red and blue, the hole texture's.
const irr::u32 k_holeColour = 0xFF3080E0;
const irr::u32 k_sceneRed = 0xFFE02010;

bool is(const std::array<unsigned char, 4>& p, irr::u32 argb)
{
    return velmora::testing::nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 12);
}

//! The surface pixel of logical point (x, y) in orientation 270 on the
//! 320 x 480 window.
std::array<unsigned char, 4> logical(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

//! The textures the driver holds under a name (the driver keeps names in
//! lower case).
std::vector<irr::video::ITexture*> texturesNamed(irr::video::IVideoDriver* driver, const char* name)
{
    irr::core::stringc lower(name);
    lower.make_lower();
    std::vector<irr::video::ITexture*> out;
    for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
        if (irr::video::ITexture* t = driver->getTextureByIndex(i))
            if (t->getName() == lower)
                out.push_back(t);
    return out;
}

class IrisDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(velmora::formats::saveBytes(
            Dir.file("SFX_hole.tga"), velmora::formats::writeTga32(16, 16, std::vector<uint32_t>(256, k_holeColour))));
        Device.reset(new velmora::testing::GameDevice(Dir.path()));
        ASSERT_TRUE(Device->ok());
        Driver = Device->driver();
        Driver->setOrthoOrientation(irr::video::EOO_270);
        Game = getGame();

        // The game camera, its view current, with a plain projection: a
        // point at x 0.125 on the view plane shows at portrait (140, 240),
        // which is landscape (240, 180).
        Scene3d& scene = Device->scene();
        ASSERT_EQ(scene.SetCurCamera(0), 1);
        scene.Render();
        scene.m_Cameras[0]->setProjectionMatrix(irr::core::matrix4());
    }

    void TearDown() override
    {
        Game->m_pLevel = nullptr;
        Game->m_pMenuManager = nullptr;
        Game->m_nGameState = GAME_STATE_BOOT;
    }

    //! One frame: the red scene, then the iris; the surface read back.
    RGBAPixels frame(SpecialFXManager& fx)
    {
        velmora::testing::clearColourBuffer();
        EXPECT_TRUE(Driver->beginScene(true, true, irr::video::SColor(0xFF000000)));
        Driver->beginScene2D(true);
        Driver->draw2DRectangle(irr::video::SColor(k_sceneRed), rect<s32>(0, 0, 480, 320));
        fx.Render();
        Driver->endScene2D();
        RGBAPixels px = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(Driver->endScene());
        return px;
    }

    //! Black outside the hole square (x0, y0)-(x1, y1), the hole's colour
    //! inside: the rows and columns just outside, the screen's edges, and
    //! points inside.
    void expectHole(const RGBAPixels& px, int x0, int y0, int x1, int y1, const char* what)
    {
        int wrong = 0;
        for (int y : {0, y0 - 1, y1 + 1, 319})
            for (int x = 0; x < 480; ++x)
                wrong += !is(logical(px, x, y), 0xFF000000);
        for (int x : {0, x0 - 1, x1 + 1, 479})
            for (int y = 0; y < 320; ++y)
                wrong += !is(logical(px, x, y), 0xFF000000);
        EXPECT_EQ(wrong, 0) << what << ": pixels not black around the hole";
        const position2d<s32> inside[] = {position2d<s32>(x0 + 1, y0 + 1), position2d<s32>(x1 - 1, y1 - 1),
                                          position2d<s32>((x0 + x1) / 2, (y0 + y1) / 2),
                                          position2d<s32>(x0 + 1, y1 - 1)};
        for (const position2d<s32>& p : inside)
        {
            const std::array<unsigned char, 4> c = logical(px, p.X, p.Y);
            EXPECT_TRUE(is(c, k_holeColour)) << what << ": (" << p.X << ", " << p.Y << ") is " << int(c[0]) << ", "
                                             << int(c[1]) << ", " << int(c[2]);
        }
    }

    velmora::testing::TempFolder Dir;
    std::unique_ptr<velmora::testing::GameDevice> Device;
    irr::video::IVideoDriver* Driver = nullptr;
    CMainGame* Game = nullptr;
};

// In a level the hole follows the player: projected to (240, 180) with
// radius 100 it covers (190, 110)-(290, 210), lifted 20 pixels; the rest of
// the screen is black. The black texture is made once, beside the other
// owners' white textures of the same name, and only the manager's own goes
// with the manager.
TEST_F(IrisDrawing, BlackAroundTheHoleOverThePlayer)
{
    CLevel level;
    CDynamicObject player(20);
    player.m_Pos = vector3df(0.125f, 0.0f, 5.0f);
    level.m_pPlayer = &player;
    Game->m_pLevel = &level;
    Game->m_nGameState = GAME_STATE_IN_LEVEL;
    ASSERT_EQ(Device->scene().GetScreenPos(player.m_Pos, true), position2d<s32>(240, 180));

    // The HUD's white texture of that name (registered as the HUD does),
    // then the menu manager's.
    irr::video::IImage* whiteImage =
        Driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<s32>(16, 16));
    ASSERT_NE(whiteImage, nullptr);
    whiteImage->fill(irr::video::SColor(0xFFFFFFFF));
    irr::video::ITexture* hudWhite = Driver->addTexture("resultBackGround", whiteImage);
    whiteImage->drop();
    std::unique_ptr<MenuManager> menus(new MenuManager());
    irr::video::ITexture* menuWhite = menus->m_pGrayTexture;
    ASSERT_NE(menuWhite, nullptr);

    {
        SpecialFXManager fx(&level);
        fx.m_circleRadius = 100;
        fx.m_circleState = 1;
        EXPECT_EQ(fx.m_pBlackTexture, nullptr);
        for (int i = 0; i < 3; ++i)
            expectHole(frame(fx), 190, 110, 289, 209, "frame");
        ASSERT_NE(fx.m_pBlackTexture, nullptr);
        EXPECT_EQ(texturesNamed(Driver, "resultBackGround"),
                  (std::vector<irr::video::ITexture*>{hudWhite, menuWhite, fx.m_pBlackTexture}));

        // Another owner gives its white back: the black stays black.
        Driver->removeTexture(hudWhite);
        expectHole(frame(fx), 190, 110, 289, 209, "after the HUD's white went");
        EXPECT_EQ(texturesNamed(Driver, "resultBackGround"),
                  (std::vector<irr::video::ITexture*>{menuWhite, fx.m_pBlackTexture}));

        // State 0 draws nothing: the scene shows whole.
        fx.m_circleState = 0;
        const RGBAPixels px = frame(fx);
        EXPECT_TRUE(is(logical(px, 5, 5), k_sceneRed));
        EXPECT_TRUE(is(logical(px, 240, 160), k_sceneRed));
    }
    EXPECT_EQ(texturesNamed(Driver, "resultBackGround"), (std::vector<irr::video::ITexture*>{menuWhite}));
    menus.reset();
    EXPECT_TRUE(texturesNamed(Driver, "resultBackGround").empty());
}

// Outside a level the hole follows the menu boy's node; with no menu boy
// (the logo screens), or no player in a level, it stays at the screen's
// middle; a hole reaching past an edge leaves that band out.
TEST_F(IrisDrawing, MenuBoyAndTheScreensMiddle)
{
    SpecialFXManager fx(nullptr);
    fx.m_circleRadius = 100;
    fx.m_circleState = -30;

    Game->m_nGameState = GAME_STATE_SPLASH;
    expectHole(frame(fx), 190, 110, 289, 209, "no menu boy");
    CLevel level;
    Game->m_pLevel = &level;
    Game->m_nGameState = GAME_STATE_IN_LEVEL;
    expectHole(frame(fx), 190, 110, 289, 209, "no player");

    // The menu boy's node is projected the same way: (0.25, -0.5, 5) shows at
    // portrait (120, 360), landscape (360, 200).
    MenuManager menus;
    CDynamicObject boy(20);
    boy.m_pNode = Device->device()->getSceneManager()->addEmptySceneNode(nullptr, -1);
    ASSERT_NE(boy.m_pNode, nullptr);
    vector3df at(0.25f, -0.5f, 5.0f);
    ASSERT_EQ(Device->scene().GetScreenPos(at, true), position2d<s32>(360, 200));
    boy.m_pNode->setPosition(at);
    menus.m_pMenuBoy = &boy;
    Game->m_pMenuManager = &menus;
    Game->m_nGameState = GAME_STATE_MAIN_MENU;
    fx.m_circleRadius = 60;
    expectHole(frame(fx), 330, 150, 389, 209, "menu boy");

    // Past the left and top edges: the hole starts off the screen.
    at = vector3df(-0.75f, 1.0f, 5.0f);
    ASSERT_EQ(Device->scene().GetScreenPos(at, true), position2d<s32>(0, 40));
    boy.m_pNode->setPosition(at);
    fx.m_circleRadius = 200;
    const RGBAPixels px = frame(fx);
    // The hole is (-100, -80)-(100, 120): no top and no left band.
    for (const position2d<s32>& p : {position2d<s32>(0, 0), position2d<s32>(98, 118), position2d<s32>(50, 60)})
        EXPECT_TRUE(is(logical(px, p.X, p.Y), k_holeColour)) << p.X << ", " << p.Y;
    for (const position2d<s32>& p : {position2d<s32>(101, 5), position2d<s32>(5, 121), position2d<s32>(479, 319)})
        EXPECT_TRUE(is(logical(px, p.X, p.Y), 0xFF000000)) << p.X << ", " << p.Y;
    menus.m_pMenuBoy = nullptr;
    boy.m_pNode = nullptr;
}

// The hole picture is drawn with its alpha: a picture clear in a round
// middle (clear in the hole's own colour) and black outside shows the scene
// through the middle and hides it in the square's corners.
TEST_F(IrisDrawing, TheHolePicturesClearMiddleShowsTheScene)
{
    std::vector<uint32_t> round(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int dx = 2 * x - 15, dy = 2 * y - 15;
            round[static_cast<size_t>(y) * 16 + x] = dx * dx + dy * dy <= 256 ? k_holeColour & 0x00FFFFFF : 0xFF000000;
        }
    ASSERT_TRUE(velmora::formats::saveBytes(Dir.file("SFX_hole.tga"), velmora::formats::writeTga32(16, 16, round)));

    SpecialFXManager fx(nullptr);
    fx.m_circleRadius = 100;
    fx.m_circleState = -30;
    Game->m_nGameState = GAME_STATE_SPLASH;
    const RGBAPixels px = frame(fx);
    // The hole square is (190, 110)-(289, 209).
    for (const position2d<s32>& p : {position2d<s32>(240, 160), position2d<s32>(200, 160), position2d<s32>(240, 120),
                                     position2d<s32>(279, 160), position2d<s32>(240, 199)})
        EXPECT_TRUE(is(logical(px, p.X, p.Y), k_sceneRed)) << p.X << ", " << p.Y;
    for (const position2d<s32>& p : {position2d<s32>(191, 111), position2d<s32>(288, 111), position2d<s32>(191, 208),
                                     position2d<s32>(288, 208), position2d<s32>(240, 0), position2d<s32>(240, 319)})
        EXPECT_TRUE(is(logical(px, p.X, p.Y), 0xFF000000)) << p.X << ", " << p.Y;
}

} // namespace
