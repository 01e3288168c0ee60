#ifndef VELMORA_TESTS_HUD_DRAW_FIXTURE_H
#define VELMORA_TESTS_HUD_DRAW_FIXTURE_H

// The HUD over a bench level with writer-made banks of numbered frames, the
// paint recorder and a text manager; and the same over a GL ES device whose
// picture a test reads back.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ASprite.h"
#include "ActorFlags.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "FillTexture.h"
#include "GameFlags.h"
#include "HUD.h"
#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "LevelContext.h"
#include "MenuManager.h"
#include "PaintRecorder.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "SpriteBankWriter.h"
#include "StringManager.h"
#include "zqMenu.h"

namespace velmora
{
namespace testing
{
namespace hud
{
//! A frame painted: bank, frame, point, colour (0 when drawn without one) and cut.
struct Painted
{
    int sprite, frame, x, y;
    uint32_t colour;
    int cutW;
    bool operator==(const Painted& o) const
    {
        return sprite == o.sprite && frame == o.frame && x == o.x && y == o.y && colour == o.colour &&
               cutW == o.cutW;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Painted& p)
{
    return out << "{" << p.sprite << ", " << p.frame << ", " << p.x << ", " << p.y << ", 0x" << std::hex << p.colour
               << std::dec << ", " << p.cutW << "}";
}

//! A text drawn: font, id (-1 for a number or sign), the text of a number
//! or sign, point, anchor.
struct Written
{
    int font, id;
    std::wstring text;
    int x, y, anchor;
    bool operator==(const Written& o) const
    {
        return font == o.font && id == o.id && text == o.text && x == o.x && y == o.y && anchor == o.anchor;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Written& w)
{
    return out << "{font " << w.font << ", id " << w.id << ", \"" << std::string(w.text.begin(), w.text.end())
               << "\", " << w.x << ", " << w.y << ", anchor " << w.anchor << "}";
}

const uint32_t A90 = COLOR_ALPHA_90_PERCENT;
const uint32_t A50 = COLOR_ALPHA_50_PERCENT;
const uint32_t DOWN = BUTTON_DOWN_COLOR;

//! Bank of n numbered frames (frame k has colour k) and one animation per frame.
inline velmora::formats::Bytes numberedBank(int n)
{
    velmora::formats::SolidColourBank bank;
    for (int k = 0; k < n; ++k)
    {
        bank.colours.push_back(0xFF000000u | static_cast<uint32_t>(k) << 16 | 0x40);
        bank.anims.push_back({{static_cast<uint16_t>(k), 1}});
    }
    return velmora::formats::buildSpriteBank(velmora::formats::buildSolidColourBank(bank).bank);
}

class HudDrawTest : public ::testing::Test
{
protected:
    void SetUp() override { open(false); }

    void open(bool gl)
    {
        velmora::testing::resetGameFlags();
        LevelContext::Options options;
        options.level = 2;
        options.gl = gl;
        Bench.reset(new LevelContext(options));
        ASSERT_TRUE(Bench->ok());
        Game = getGame();
        Game->m_pDriver->setOrthoOrientation(irr::video::EOO_270);
        std::vector<velmora::formats::Bytes> banks(SPRITE_TABLE_SIZE,
                                                   velmora::formats::buildSpriteBank(velmora::formats::SpriteBank()));
        for (int i : {1, 9, 17, 18, 26, 27, 57})
            banks[static_cast<size_t>(i)] = numberedBank(80);
        ASSERT_TRUE(velmora::formats::writeSpriteLibrary(Bench->folder() + "/spriteslib.bar", banks));
        for (int i : {1, 9, 17, 18, 26, 27, 57})
            Game->LoadSprite(i);
        ASSERT_NE(Game->m_pSprites[9], nullptr);
        Game->m_pStringManager = &Text;
        Boy.reset(new CBoy(0));
        Boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
        Boy->m_Motion = 0;
        level().m_pPlayer = Boy.get();
        level().m_nLives = 3;
        level().m_nDiamonds = 0;
        hud().m_pGrayTexture = AddFillTexture(Game->m_pDriver, "resultBackGround", 0xFFFFFFFF);
    }

    void TearDown() override
    {
        if (!Game)
            return;
        if (Bench)
            level().m_pPlayer = nullptr;
        Boy.reset();
        Game->m_pStringManager = nullptr;
        Game->m_pMenuManager = nullptr;
        Menus.reset();
        Game->m_nRestartRequest = -1;
        Game->m_nNextGameState = -1;
        Game->m_bPaused = false;
        velmora::testing::resetGameFlags();
    }

    HUD& hud() { return Bench->hud(); }
    CLevel& level() { return Bench->level(); }
    MenuManager& menus()
    {
        if (!Menus)
        {
            Menus.reset(new MenuManager());
            Game->m_pMenuManager = Menus.get();
        }
        return *Menus;
    }

    //! One Render; the frames of one bank painted, in order.
    std::vector<Painted> frames(int sprite)
    {
        std::vector<Painted> out;
        for (const PaintRecord& r : Paints.Records)
            if (r.sprite == sprite && (r.kind == PAINT_CALL_FRAME ||
                                       r.kind == PAINT_CALL_ANIMATION))
                out.push_back({r.sprite, r.index, r.x, r.y, r.ext ? r.colour : 0u, r.cutW});
        return out;
    }
    std::vector<Painted> render(int sprite)
    {
        Paints.clear();
        hud().Render();
        return frames(sprite);
    }
    //! Frames of bank 9 at a point.
    std::vector<int> iconsAt(int x, int y)
    {
        std::vector<int> out;
        for (const Painted& p : frames(9))
            if (p.x == x && p.y == y)
                out.push_back(p.frame);
        return out;
    }
    std::vector<Written> texts()
    {
        std::vector<Written> out;
        for (const PaintRecord& r : Paints.of(PAINT_CALL_STRING))
            out.push_back({r.font, r.textId, r.textId < 0 ? r.text : std::wstring(), r.x, r.y, r.anchor});
        return out;
    }

    std::unique_ptr<LevelContext> Bench;
    CMainGame* Game = nullptr;
    StringManager Text;
    std::unique_ptr<CBoy> Boy;
    std::unique_ptr<MenuManager> Menus;
    PaintRecorder Paints;
};

// ---- Pixels ---------------------------------------------------------------------------

class HudPixelTest : public HudDrawTest
{
protected:
    void SetUp() override { open(true); }

    //! One frame: a red-not-blue scene, then the HUD; the surface read back.
    velmora::testing::RGBAPixels frame()
    {
        irr::video::IVideoDriver* driver = Game->m_pDriver;
        velmora::testing::clearColourBuffer();
        EXPECT_TRUE(driver->beginScene(true, true, irr::video::SColor(0xFF000000)));
        driver->beginScene2D(true);
        driver->draw2DRectangle(irr::video::SColor(k_scene), irr::core::rect<irr::s32>(0, 0, 480, 320));
        hud().Render();
        driver->endScene2D();
        velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
        EXPECT_TRUE(driver->endScene());
        return px;
    }
    //! The window pixel under logical (x, y) in the landscape orientation.
    static std::array<unsigned char, 4> at(const velmora::testing::RGBAPixels& px, int x, int y)
    {
        return px.at(319 - y, x);
    }
    //! Rows of the logical screen whose pixels (at a few columns) are r, g, b.
    static std::vector<int> rowsOf(const velmora::testing::RGBAPixels& px, int r, int g, int b, int tolerance = 1)
    {
        std::vector<int> rows;
        for (int y = 0; y < 320; ++y)
        {
            bool all = true;
            for (int x : {0, 100, 240, 479})
                all = all && velmora::testing::nearColour(at(px, x, y), r, g, b, tolerance);
            if (all)
                rows.push_back(y);
        }
        return rows;
    }
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> out;
        for (int y = from; y <= to; ++y)
            out.push_back(y);
        return out;
    }
    //! Nothing of the play screen: the banks out of the table.
    void hidePlayScreen()
    {
        Boy->m_Motion = 38;
    }

    static const uint32_t k_scene = 0xFFC83214; // red 200, green 50, blue 20
};

} // namespace hud
} // namespace testing
} // namespace velmora

#endif
