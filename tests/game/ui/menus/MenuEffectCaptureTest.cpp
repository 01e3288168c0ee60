// The capture and the swirl on the headless GL ES device: one frame drawn by
// the shell's Paint with the capture flag set lands whole in the effect's
// 256 x 256 texture, and the rotate at its start draws that picture back.
// And the wave's logo as the screen shows it.

#include "MenuEffect.h"

#include "CMainGame.h"
#include "ByteOutput.h"
#include "Folders.h"
#include "GameClock.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "ImageFiles.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "zqGameState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using irr::core::rect;
using irr::s32;

namespace
{
const irr::u32 k_red = 0xFFC83214;
const irr::u32 k_blue = 0xFF1E3CC8;

//! Draws the logical 480 x 320 screen in two halves: left and right, or
//! top and bottom.
class SplitState : public zqGameState
{
public:
    explicit SplitState(bool leftRight) : LeftRight(leftRight) {}
    void Update(unsigned int) override {}
    void Render() override
    {
        irr::video::IVideoDriver* d = getGame()->m_pDriver;
        if (LeftRight)
        {
            d->draw2DRectangle(irr::video::SColor(k_red), rect<s32>(0, 0, 240, 320));
            d->draw2DRectangle(irr::video::SColor(k_blue), rect<s32>(240, 0, 480, 320));
        }
        else
        {
            d->draw2DRectangle(irr::video::SColor(k_red), rect<s32>(0, 0, 480, 160));
            d->draw2DRectangle(irr::video::SColor(k_blue), rect<s32>(0, 160, 480, 320));
        }
    }

private:
    bool LeftRight;
};

//! The RGB of texel (x, y) of a locked texture, by its colour format.
std::array<unsigned char, 4> texel(irr::video::ITexture* t, const void* pixels, int x, int y)
{
    const irr::u32 pitch = t->getPitch();
    const unsigned char* row = static_cast<const unsigned char*>(pixels) + pitch * y;
    irr::u32 argb = 0;
    switch (t->getColorFormat())
    {
    case irr::video::ECF_R5G6B5:
    {
        irr::u16 p;
        std::memcpy(&p, row + 2 * x, 2);
        argb = 0xFF000000u | (((p >> 11) & 31u) * 255 / 31) << 16 | (((p >> 5) & 63u) * 255 / 63) << 8 |
               ((p & 31u) * 255 / 31);
        break;
    }
    case irr::video::ECF_A1R5G5B5:
    {
        irr::u16 p;
        std::memcpy(&p, row + 2 * x, 2);
        argb = 0xFF000000u | (((p >> 10) & 31u) * 255 / 31) << 16 | (((p >> 5) & 31u) * 255 / 31) << 8 |
               ((p & 31u) * 255 / 31);
        break;
    }
    default:
        std::memcpy(&argb, row + 4 * x, 4);
        break;
    }
    return {static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
            static_cast<unsigned char>(argb), 255};
}

bool is(const std::array<unsigned char, 4>& p, irr::u32 argb)
{
    return velmora::testing::nearColour(p, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 12);
}

//! The surface pixel of logical point (x, y) in orientation 3 on the
//! 320 x 480 window.
std::array<unsigned char, 4> logical(const velmora::testing::RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}

class MenuEffectCaptureTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(MenuEffectCaptureTest, TheCapturedFrameLandsWholeAndTheSwirlDrawsItBack)
{
    const bool leftRight = GetParam();
    velmora::testing::TempFolder dir;
    velmora::testing::GameDevice device(dir.path());
    ASSERT_TRUE(device.ok());
    irr::video::IVideoDriver* driver = device.driver();
    driver->setOrthoOrientation(irr::video::EOO_270);
    CMainGame* game = getGame();
    SplitState state(leftRight);
    state.SetGame(game);
    game->PushState(&state);
    game->m_nGameState = GAME_STATE_SPLASH;
    game->m_pMenuEffect = new MenuEffect();
    MenuEffect& effect = *game->m_pMenuEffect;
    ASSERT_NE(effect.m_pCaptureTexture, nullptr);

    game->m_bCaptureRequest = true;
    game->Paint();
    EXPECT_FALSE(game->m_bCaptureRequest);

    // The picture in the texture: the logical frame squeezed into 256 x 256
    // in the screen's own orientation (logical x runs along the rows).
    irr::video::ITexture* capture = effect.m_pCaptureTexture;
    EXPECT_EQ(capture->getSize(), irr::core::dimension2d<s32>(256, 256));
    const void* pixels = capture->lock(true);
    ASSERT_NE(pixels, nullptr);
    // Texel rows follow logical x, columns logical y reversed. Row 200 is
    // logical x 375 and column 100 logical y 195 only when the whole frame
    // was squeezed in.
    const auto first = texel(capture, pixels, 128, 16);
    const auto last = texel(capture, pixels, 128, 200);
    const auto colLow = texel(capture, pixels, 100, 128);
    const auto colHigh = texel(capture, pixels, 240, 128);
    capture->unlock();
    if (leftRight)
    {
        // Logical left and right: the two ends of the columns' run (rows).
        EXPECT_TRUE(is(first, k_red) && is(last, k_blue))
            << int(first[0]) << "," << int(first[1]) << "," << int(first[2]) << " / " << int(last[0]) << ","
            << int(last[1]) << "," << int(last[2]);
    }
    else
    {
        EXPECT_TRUE(is(colLow, k_blue) && is(colHigh, k_red))
            << int(colLow[0]) << "," << int(colLow[1]) << "," << int(colLow[2]) << " / " << int(colHigh[0]) << ","
            << int(colHigh[1]) << "," << int(colHigh[2]);
    }

    // The swirl at its start draws the picture back over a black screen.
    game->PopState();
    effect.SetType(MENU_EFFECT_ROTATE);
    effect.m_isRunning = true;
    driver->beginScene(true, true, irr::video::SColor(0xFF000000));
    effect.Render();
    const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    driver->endScene();
    if (leftRight)
    {
        EXPECT_TRUE(is(logical(px, 120, 160), k_red)) << "left";
        EXPECT_TRUE(is(logical(px, 360, 160), k_blue)) << "right";
    }
    else
    {
        EXPECT_TRUE(is(logical(px, 240, 80), k_red)) << "top";
        EXPECT_TRUE(is(logical(px, 240, 240), k_blue)) << "bottom";
    }
    delete game->m_pMenuEffect;
    game->m_pMenuEffect = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Splits, MenuEffectCaptureTest, ::testing::Values(true, false));

//! A colour (ARGB) drawn at alpha (0-255) over black.
irr::u32 overBlack(irr::u32 argb, int alpha)
{
    const auto part = [&](int shift) {
        return static_cast<irr::u32>((((argb >> shift) & 0xFF) * alpha + 127) / 255) << shift;
    };
    return 0xFF000000u | part(16) | part(8) | part(0);
}

// The wave draws the logo upright and unmirrored in the logical landscape
// view, its middle 46 pixels below the screen's (its world is lowered by 8),
// at its own size for a 128 x 32 picture, at the alpha of the fade: while
// it ripples and once it lies flat and opaque.
TEST(MenuEffectWave, TheLogoStandsUprightBelowTheMiddleAndFadesIn)
{
    // The logo's quarters: upper left, upper right, lower left, lower right.
    const irr::u32 quarters[4] = {k_red, k_blue, 0xFF28B45A, 0xFFDCA01E};
    velmora::testing::TempFolder dir;
    std::vector<uint32_t> logo(128 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x)
            logo[static_cast<size_t>(y) * 128 + x] = quarters[(y < 16 ? 0 : 2) + (x < 64 ? 0 : 1)];
    ASSERT_TRUE(formats::saveBytes(dir.file("Velmora.tga"), formats::writeTga32(128, 32, logo)));
    velmora::testing::GameDevice device(dir.path());
    ASSERT_TRUE(device.ok());
    irr::video::IVideoDriver* driver = device.driver();
    driver->setOrthoOrientation(irr::video::EOO_270);
    getGame()->m_pStringManager = nullptr;
    velmora::testing::TestGameClock clock;

    MenuEffect effect;
    ASSERT_NE(effect.m_pLogoTexture, nullptr);
    effect.m_isRunning = true;
    // The middles of the quarters on the screen (logical points).
    const int points[4][2] = {{206, 198}, {271, 198}, {206, 214}, {271, 214}};
    struct Step
    {
        int dt, alpha;
    };
    // At 1000 ms it fades in half way under ripples; from 3000 ms on it lies
    // flat and opaque.
    for (const Step& step : {Step{1000, 127}, Step{2500, 255}})
    {
        SCOPED_TRACE(step.dt);
        clock.advance(static_cast<unsigned>(step.dt));
        effect.Update(step.dt);
        ASSERT_EQ(effect.m_alpha, step.alpha);
        velmora::testing::clearColourBuffer();
        driver->beginScene(true, true, irr::video::SColor(0xFF000000));
        effect.Render();
        const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
        driver->endScene();
        for (int q = 0; q < 4; ++q)
        {
            const auto p = logical(px, points[q][0], points[q][1]);
            const irr::u32 want = overBlack(quarters[q], step.alpha);
            EXPECT_TRUE(velmora::testing::nearColour(p, (want >> 16) & 0xFF, (want >> 8) & 0xFF, want & 0xFF, 4))
                << "quarter " << q << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        }
        // Nothing of it at the screen's middle, above its upper edge, or
        // past its ends.
        for (const auto& empty : {std::array<int, 2>{240, 160}, std::array<int, 2>{240, 184},
                                  std::array<int, 2>{164, 206}, std::array<int, 2>{314, 206}})
            EXPECT_TRUE(is(logical(px, empty[0], empty[1]), 0xFF000000)) << empty[0] << "," << empty[1];
    }
}

} // namespace
