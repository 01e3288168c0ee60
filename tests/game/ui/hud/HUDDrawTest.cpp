// What the HUD draws: the play screen's counters, bars, pad and buttons, the
// title card, the result screen and its exit, seen through the paint
// recorder over writer-made banks of numbered frames; and the screen fills
// of the curtain, the letterbox and the pause read back from a GL ES device.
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

using velmora::testing::LevelContext;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;

namespace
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

std::ostream& operator<<(std::ostream& out, const Painted& p)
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

std::ostream& operator<<(std::ostream& out, const Written& w)
{
    return out << "{font " << w.font << ", id " << w.id << ", \"" << std::string(w.text.begin(), w.text.end())
               << "\", " << w.x << ", " << w.y << ", anchor " << w.anchor << "}";
}

const uint32_t A90 = COLOR_ALPHA_90_PERCENT;
const uint32_t A50 = COLOR_ALPHA_50_PERCENT;
const uint32_t DOWN = BUTTON_DOWN_COLOR;

//! Bank of n numbered frames (frame k has colour k) and one animation per frame.
velmora::formats::Bytes numberedBank(int n)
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

// ---- Play screen -------------------------------------------------------------------

TEST_F(HudDrawTest, PadPictureFollowsThePadCode)
{
    struct Case
    {
        int code;
        std::vector<int> frames; //!< of bank 57 after the base
        int ballX, ballY;
    };
    const Case cases[] = {
        {0, {}, 31, 210},
        {1, {12, 1, 2, 8}, 31, 207},           // walk up
        {10, {10, 4, 3, 5}, 34, 213},          // walk down and right
        {160, {10, 4, 3, 5}, 34, 213},         // run down and right
        {4, {9, 7, 8, 6}, 28, 210},            // walk left
        {0x10 | 0x40, {9, 8, 7, 1}, 28, 207},  // run up and left
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        hud().m_padCode = c.code;
        std::vector<Painted> expect = {{57, 0, 17, 196, A90, 0}};
        for (size_t k = 0; k < c.frames.size(); ++k)
            expect.push_back({57, c.frames[k], 17, 196, k == 0 ? A90 : DOWN, 0});
        EXPECT_EQ(render(57), expect);
        const std::vector<Painted> icons = frames(9);
        std::vector<Painted> base, ball;
        for (const Painted& p : icons)
        {
            if (p.frame == 72)
                base.push_back(p);
            if (p.frame == 64)
                ball.push_back(p);
        }
        EXPECT_EQ(base, (std::vector<Painted>{{9, 72, 17, 196, A50, 0}}));
        EXPECT_EQ(ball, (std::vector<Painted>{{9, 64, c.ballX, c.ballY, DOWN, 0}}));
    }
}

// Lives above 99 would ask for the "digit" frame 11 or more (11 is the lives
// icon): two nines are shown instead.
TEST_F(HudDrawTest, LivesAndDiamondsAsDigits)
{
    struct Case
    {
        int lives;
        std::vector<int> at117, at132; //!< digit frames (digit + 1)
    };
    const Case cases[] = {{12, {2}, {3}}, {5, {6}, {}}, {0, {1}, {}}, {-1, {}, {}}, {150, {10}, {10}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lives);
        level().m_nLives = c.lives;
        level().m_nDiamonds = 250;
        render(9);
        EXPECT_EQ(iconsAt(117, 36), c.at117);
        EXPECT_EQ(iconsAt(132, 36), c.at132);
        EXPECT_EQ(iconsAt(428, 36), std::vector<int>{6});
        EXPECT_EQ(iconsAt(443, 36), std::vector<int>{1});
        EXPECT_EQ(iconsAt(45, 20), std::vector<int>{11});
        EXPECT_EQ(iconsAt(90, 35), std::vector<int>{0});
        EXPECT_EQ(iconsAt(360, 20), std::vector<int>{21});
    }
    level().m_nDiamonds = 7;
    render(9);
    EXPECT_EQ(iconsAt(428, 36), std::vector<int>{8});
    EXPECT_TRUE(iconsAt(443, 36).empty());
}

TEST_F(HudDrawTest, LivesIconByForm)
{
    const int icons[9] = {11, 50, 14, 13, 11, 16, 15, 11, 11};
    for (int form = 0; form < 9; ++form)
    {
        Boy->m_SubType = form;
        render(9);
        EXPECT_EQ(iconsAt(45, 20), std::vector<int>{icons[form]}) << form;
    }
}

TEST_F(HudDrawTest, TimeBarsAreCutByTheTimeSpent)
{
    struct Case
    {
        int levelIndex, form;
        HUD_STATE state;
        int fire, fat;
        std::vector<Painted> bar;
    };
    const Case cases[] = {
        {2, 1, HUD_STATE_FIRE, 2500, 0, {{9, 18, 35, 65, 0, 0}, {9, 19, 35, 65, 0, 60}}},
        {2, 1, HUD_STATE_FIRE, 10000, 0, {{9, 18, 35, 65, 0, 0}, {9, 19, 35, 65, 0, 0}}},
        {11, 1, HUD_STATE_FIRE, 2500, 0, {}},  // world 2 stage 3: no fire bar
        {2, 1, HUD_STATE_FIRE, 0, 0, {}},      // the fire has run out
        {2, 3, HUD_STATE_FAT, 0, 5000, {{9, 18, 35, 65, 0, 0}, {9, 19, 35, 65, 0, 60}}},
        {11, 3, HUD_STATE_FAT, 0, 19999, {{9, 18, 35, 65, 0, 0}, {9, 19, 35, 65, 0, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.levelIndex * 100 + c.form);
        level().m_nLevel = c.levelIndex;
        Boy->m_SubType = c.form;
        Boy->m_PowerTime = c.fire;
        Boy->m_FatTime = c.fat;
        hud().m_state = hud().m_prevState = c.state;
        std::vector<Painted> bar;
        for (const Painted& p : render(9))
            if (p.frame == 18 || p.frame == 19)
                bar.push_back(p);
        EXPECT_EQ(bar, c.bar);
    }
}

// In the flying forms a bar over the player's head shows the flight time left.
TEST_F(HudDrawTest, FlightBarOverThePlayersHead)
{
    Scene3d& scene = Bench->scene();
    ASSERT_EQ(scene.SetCurCamera(0), 1);
    Boy->m_Pos = irr::core::vector3df(0.5f, 2.0f, 1.0f);
    irr::core::vector3df at = Boy->m_Pos;
    const irr::core::position2d<irr::s32> p = scene.GetScreenPos(at, false);
    struct Case
    {
        int form, time, cut;
    };
    const Case cases[] = {{7, 5000, 0}, {7, 2500, 21}, {8, 1000, 34}, {8, 119, 42}, {0, 2500, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form * 10000 + c.time);
        Boy->m_SubType = c.form;
        Boy->m_UfoTime = c.time;
        std::vector<Painted> bar;
        for (const Painted& q : render(9))
            if (q.frame == 62 || q.frame == 63)
                bar.push_back(q);
        if (c.cut < 0)
            EXPECT_TRUE(bar.empty());
        else
            EXPECT_EQ(bar, (std::vector<Painted>{{9, 62, p.X - 22, p.Y - 60, 0, 0}, {9, 63, p.X - 23, p.Y - 60, 0, c.cut}}));
    }
}

TEST_F(HudDrawTest, ButtonsByTheStateShown)
{
    struct Case
    {
        HUD_STATE state, prev;
        int phase, form;
        bool hang, mainHeld, attackHeld;
        std::vector<Painted> buttons; //!< main, attack, cannon, door frames of bank 9
    };
    const Case cases[] = {
        {HUD_STATE_NORMAL, HUD_STATE_NORMAL, 0, 0, false, false, false,
         {{9, 39, 390, 185, A90, 0}, {9, 37, 310, 230, A90, 0}}},
        {HUD_STATE_NORMAL, HUD_STATE_NORMAL, 0, 0, false, true, true,
         {{9, 40, 390, 185, A90, 0}, {9, 38, 310, 230, A90, 0}}},
        {HUD_STATE_FIRE, HUD_STATE_FIRE, 0, 1, true, false, false, {{9, 39, 390, 185, A90, 0}}},
        {HUD_STATE_SHOOT, HUD_STATE_SHOOT, 0, 2, false, false, false,
         {{9, 39, 390, 185, A90, 0}, {9, 46, 310, 230, A90, 0}}},
        {HUD_STATE_COOKIE, HUD_STATE_COOKIE, 0, 6, false, false, true,
         {{9, 39, 390, 185, A90, 0}, {9, 71, 310, 230, A90, 0}}},
        {HUD_STATE_FAT, HUD_STATE_FAT, 0, 3, false, true, false, {{9, 52, 390, 185, A90, 0}}},
        {HUD_STATE_FISH, HUD_STATE_FISH, 0, 5, false, false, false, {{9, 55, 390, 185, A90, 0}}},
        {HUD_STATE_SWIM, HUD_STATE_SWIM, 0, 0, false, false, false, {{9, 53, 390, 185, A90, 0}}},
        {HUD_STATE_SNOWBALL, HUD_STATE_SNOWBALL, 0, 0, false, true, false, {{9, 28, 390, 185, A90, 0}}},
        // Sliding out: the old state's buttons, moved down.
        {HUD_STATE_FAT, HUD_STATE_FIRE, 1, 3, false, false, false,
         {{9, 39, 390, 245, A90, 0}, {9, 48, 310, 290, A90, 0}}},
        {HUD_STATE_FAT, HUD_STATE_FIRE, 2, 3, false, false, false, {{9, 51, 390, 245, A90, 0}}},
        // Flying: neither main nor attack button.
        {HUD_STATE_NORMAL, HUD_STATE_NORMAL, 0, 7, false, false, false, {}},
        {HUD_STATE_NORMAL, HUD_STATE_NORMAL, 0, 8, false, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.state << " from " << c.prev << " phase " << c.phase << " form "
                                        << c.form);
        hud().m_state = c.state;
        hud().m_prevState = c.prev;
        hud().m_slidePhase = c.phase;
        hud().m_mainButtonSlide = c.phase ? 60 : 0;
        hud().m_attackButtonSlide = c.phase ? 60 : 0;
        hud().m_isButtonDown[0] = c.mainHeld;
        hud().m_isButtonDown[1] = c.attackHeld;
        Boy->m_SubType = c.form;
        _is_hang = c.hang;
        std::vector<Painted> buttons;
        for (const Painted& p : render(9))
            if (p.x >= 300 && p.y >= 100 && p.frame != 21)
                buttons.push_back(p);
        EXPECT_EQ(buttons, c.buttons);
    }
}

// Once the buttons have slid out for the cannon the pad is gone and the
// cannon button is up; the door button is still drawn when offered.
TEST_F(HudDrawTest, CannonStateDropsThePadAfterTheSlide)
{
    hud().SetState(HUD_STATE_CANNON);
    ASSERT_EQ(hud().m_slidePhase, 1);
    EXPECT_EQ(render(57).size(), 1u) << "the pad stays while the old buttons slide out";
    for (int i = 0; i < 20 && hud().m_slidePhase != 0; ++i)
        hud().Update(33);
    ASSERT_EQ(hud().m_slidePhase, 0);
    ASSERT_EQ(hud().m_cannonButtonSlide, 0);
    hud().EnableEnterDoorButton(true);
    EXPECT_TRUE(render(57).empty());
    EXPECT_EQ(iconsAt(350, 200), std::vector<int>{44});
    EXPECT_EQ(iconsAt(390, 100), std::vector<int>{57});
    EXPECT_TRUE(iconsAt(31, 210).empty()) << "no ball";
    // The offer lasts one frame.
    render(9);
    EXPECT_TRUE(iconsAt(390, 100).empty());
    hud().m_isButtonDown[2] = true;
    hud().m_isButtonDown[3] = true;
    hud().EnableEnterDoorButton(true);
    render(9);
    EXPECT_EQ(iconsAt(350, 200), std::vector<int>{45});
    EXPECT_EQ(iconsAt(390, 100), std::vector<int>{58});
}

TEST_F(HudDrawTest, PauseButtonAndCountersHideWhenTheyMustNot)
{
    enum Setting
    {
        NONE,
        RESTART,
        IRIS,
        LEVEL_CLEAR,
        PAUSED
    };
    struct Case
    {
        Setting setting;
        bool pauseButton, counters;
    };
    const Case cases[] = {
        {NONE, true, true}, {RESTART, false, false}, {IRIS, false, true}, {LEVEL_CLEAR, false, true},
        {PAUSED, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        Game->m_nRestartRequest = c.setting == RESTART ? 1 : -1;
        Bench->effects().m_circleState = c.setting == IRIS ? 1 : 0;
        Boy->m_Motion = c.setting == LEVEL_CLEAR ? MOTION_LEVEL_CLEAR : 0;
        Game->m_bPaused = c.setting == PAUSED;
        hud().m_pauseColor = BUTTON_DOWN_COLOR;
        render(9);
        std::vector<Painted> pause;
        for (const Painted& p : frames(9))
            if (p.frame == 41)
                pause.push_back(p);
        const std::vector<Painted> shown = {{9, 41, 222, 284, DOWN, 0}};
        EXPECT_EQ(pause, c.pauseButton ? shown : std::vector<Painted>());
        EXPECT_EQ(iconsAt(90, 35).size(), c.counters ? 1u : 0u);
        EXPECT_EQ(iconsAt(17, 196).size(), c.counters ? 1u : 0u) << "the pad base";
        EXPECT_EQ(hud().m_isShown, c.setting != LEVEL_CLEAR) << "the end-of-level screen takes over";
    }
}

TEST_F(HudDrawTest, NothingOfThePlayScreenWhenItIsHidden)
{
    Boy->m_Motion = 38;
    EXPECT_TRUE(render(9).empty());
    EXPECT_FALSE(hud().m_isShown);
    Boy->m_Motion = 0;
    level().m_bInCutScene = true;
    EXPECT_TRUE(render(9).empty());
    level().m_bInCutScene = false;
    // A missing interface bank draws nothing of the play screen.
    ASprite* icons = Game->m_pSprites[9];
    Game->m_pSprites[9] = nullptr;
    EXPECT_TRUE(render(57).empty());
    Game->m_pSprites[9] = icons;
    EXPECT_FALSE(render(9).empty());
}

TEST_F(HudDrawTest, InkSplashFadesOut)
{
    hud().m_inkX = 200;
    hud().m_inkY = 150;
    hud().m_inkAlpha = 5;
    EXPECT_EQ(render(27), (std::vector<Painted>{{27, 8, 106, 56, 0x05FFFFFF, 0}}));
    EXPECT_EQ(hud().m_inkAlpha, 0);
    EXPECT_EQ(hud().m_inkX, 200);
    EXPECT_EQ(render(27), (std::vector<Painted>{{27, 8, 106, 56, 0x00FFFFFF, 0}}));
    EXPECT_EQ(hud().m_inkAlpha, 255);
    EXPECT_EQ(hud().m_inkX, -1);
    EXPECT_TRUE(render(27).empty());
    // Without its bank the splash still runs out.
    ASprite* ink = Game->m_pSprites[27];
    Game->m_pSprites[27] = nullptr;
    hud().m_inkX = 10;
    hud().m_inkAlpha = 8;
    EXPECT_TRUE(render(27).empty());
    EXPECT_EQ(hud().m_inkX, 10);
    render(27);
    EXPECT_EQ(hud().m_inkX, -1);
    Game->m_pSprites[27] = ink;
}

// ---- Title card ---------------------------------------------------------------------

TEST_F(HudDrawTest, TitleCardSlidesAcrossTheScreen)
{
    struct Case
    {
        int v, x;
    };
    const Case cases[] = {{250, 120}, {500, 240}, {1000, 240}, {1500, 240}, {1750, 360}, {2000, 480}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.v);
        Boy->m_IntroTime = c.v;
        EXPECT_TRUE(render(9).empty()) << "the title card replaces the play screen";
        EXPECT_EQ(texts(), (std::vector<Written>{{3, 65, L"", c.x, 100, 3}}));
    }
}

// ---- Result screen ------------------------------------------------------------------

TEST_F(HudDrawTest, ResultRowsAndTotal)
{
    level().m_nDiamonds = 7;
    level().m_nLives = 2;
    level().m_nLevelMask = 5;
    hud().SetShowResult(true);
    Paints.clear();
    hud().Render();
    const std::vector<Written> expect = {
        {2, 99, L"", 240, 40, 3},
        {3, -1, L"7", 140, 102, 40},   {3, -1, L"X", 195, 102, 40},   {3, -1, L"1", 280, 102, 40},
        {3, -1, L"=", 335, 102, 40},   {3, -1, L"7", 415, 102, 40},   {3, -1, L"2", 140, 142, 40},
        {3, -1, L"X", 195, 142, 40},   {3, -1, L"100", 280, 142, 40}, {3, -1, L"=", 335, 142, 40},
        {3, -1, L"200", 415, 142, 40}, {3, -1, L"2", 140, 182, 40},   {3, -1, L"X", 195, 182, 40},
        {3, -1, L"200", 280, 182, 40}, {3, -1, L"=", 335, 182, 40},   {3, -1, L"400", 415, 182, 40},
        {3, 100, L"", 240, 240, 40},   {3, -1, L"=", 335, 240, 40},   {3, -1, L"607", 415, 240, 40},
        {3, 101, L"", 240, 270, 3},
    };
    EXPECT_EQ(texts(), expect);
    EXPECT_EQ(frames(17), (std::vector<Painted>{{17, 0, 80, 96, 0, 0}}));
    EXPECT_EQ(frames(26), (std::vector<Painted>{{26, 0, 79, 128, 0, 0}}));
    EXPECT_EQ(frames(18), (std::vector<Painted>{{18, 0, 80, 182, 0, 0}}));
    for (const PaintRecord& r : Paints.Records)
    {
        if (r.sprite == 17 || r.sprite == 26)
        {
            EXPECT_EQ(r.scaleX, r.sprite == 17 ? 50 : 60);
        }
    }
    EXPECT_TRUE(frames(9).empty()) << "no play screen under the result";
}

TEST_F(HudDrawTest, StarCoinPointsByMask)
{
    const int coins[8] = {0, 1, 1, 2, 1, 2, 2, 3};
    hud().SetShowResult(true);
    for (int mask = 0; mask < 8; ++mask)
    {
        level().m_nLevelMask = mask;
        Paints.clear();
        hud().Render();
        const std::vector<Written> w = texts();
        ASSERT_GE(w.size(), 16u);
        EXPECT_EQ(w[11].text, std::to_wstring(coins[mask])) << mask;
        EXPECT_EQ(w[15].text, std::to_wstring(coins[mask] * 200)) << mask;
    }
}

TEST_F(HudDrawTest, BossLevelResultShowsTitleAndPromptOnly)
{
    for (int levelIndex : {3, 7, 11, 15, 19, 25})
    {
        SCOPED_TRACE(levelIndex);
        level().m_nLevel = levelIndex;
        level().m_nDiamonds = 7;
        hud().SetShowResult(true);
        hud().m_blinkTime = Bench->now();
        Paints.clear();
        hud().Render();
        EXPECT_EQ(texts(), (std::vector<Written>{{2, 99, L"", 240, 100, 3}, {3, 101, L"", 240, 270, 3}}));
        EXPECT_TRUE(frames(17).empty());
    }
}

TEST_F(HudDrawTest, ResultPromptBlinks)
{
    hud().SetShowResult(true);
    struct Case
    {
        unsigned int e;
        bool shown, restamped;
    };
    const Case cases[] = {{0, true, false}, {599, true, false}, {600, false, false}, {900, false, false},
                          {901, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.e);
        const int64_t stamp = static_cast<int64_t>(Bench->now()) - c.e;
        hud().m_blinkTime = stamp;
        Paints.clear();
        hud().Render();
        bool shown = false;
        for (const Written& w : texts())
            shown = shown || w.id == 101;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(hud().m_blinkTime, c.restamped ? static_cast<int64_t>(Bench->now()) : stamp);
    }
}

TEST_F(HudDrawTest, LeavingTheResultGoesBackToTheMenusOrOnToTheEnding)
{
    MenuManager& m = menus();
    ASSERT_NE(m.m_pages[MENU_PAGE_LOAD], nullptr);

    zqMenu below(-1, true);
    level().m_nLevel = 3;
    m.PushPageWithoutEffect(&below);
    hud().SetShowResult(true);
    hud().m_isResultDone = true;
    Paints.clear();
    hud().Render();
    EXPECT_FALSE(hud().m_isResultDone);
    EXPECT_TRUE(Paints.Records.empty()) << "nothing else drawn that frame";
    EXPECT_EQ(m.m_stackTop, 0);
    EXPECT_EQ(m.TopPage(), m.m_pages[MENU_PAGE_LOAD]);
    EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
    EXPECT_EQ(level().m_nLevel, 3);

    m.ClearMenuStack();
    m.PushPageWithoutEffect(&below);
    level().m_nLevel = 25;
    hud().m_isResultDone = true;
    hud().Render();
    EXPECT_EQ(level().m_nLevel, 26);
    EXPECT_EQ(Game->m_userData.continueLevel, 26);
    EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_START_LEVEL);
    EXPECT_EQ(m.m_stackTop, 1);
    EXPECT_EQ(m.m_pageStack[0], &below);
    EXPECT_EQ(m.TopPage(), m.m_pages[MENU_PAGE_LOAD]);
}

// ---- Game over -----------------------------------------------------------------------

TEST_F(HudDrawTest, GameOverBoxWithNoLivesLeft)
{
    menus();
    for (MenuItem& item : hud().m_gameOverItems)
        item.m_sprite = Game->m_pSprites[1];
    level().m_nLives = 0;
    _is_gameover = true;
    hud().m_curtainY = -138;
    Paints.clear();
    hud().Render();
    const std::vector<Written> w = texts();
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[0], (Written{2, 103, L"", 240, 50, 3}));
    EXPECT_EQ(w[1], (Written{3, 104, L"", 240, 200, 3}));
    std::vector<int> buttonXs;
    for (const Painted& p : frames(1))
        buttonXs.push_back(p.x);
    EXPECT_EQ(buttonXs, (std::vector<int>{170, 317}));
    EXPECT_EQ(Game->m_nRestartRequest, -1);

    // With lives left the level restarts behind black, no box.
    level().m_nLives = 2;
    Paints.clear();
    hud().Render();
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(frames(1).empty());
    EXPECT_EQ(Game->m_nRestartRequest, 1);
}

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

TEST_F(HudPixelTest, CurtainClosesFromTopAndBottom)
{
    _is_gameover = true;
    hud().m_curtainY = -200;
    const velmora::testing::RGBAPixels px = frame();
    std::vector<int> black = range(0, 119);
    const std::vector<int> bottom = range(200, 319);
    black.insert(black.end(), bottom.begin(), bottom.end());
    EXPECT_EQ(rowsOf(px, 0, 0, 0), black);
    EXPECT_EQ(rowsOf(px, 200, 50, 20), range(120, 199));
}

TEST_F(HudPixelTest, LetterboxBars)
{
    Boy->m_bIntro = true;
    const velmora::testing::RGBAPixels px = frame();
    std::vector<int> black = range(0, 24);
    const std::vector<int> bottom = range(295, 319);
    black.insert(black.end(), bottom.begin(), bottom.end());
    EXPECT_EQ(rowsOf(px, 0, 0, 0), black);
    EXPECT_EQ(rowsOf(px, 200, 50, 20), range(25, 294));
}

// The pause darkens the scene with 0xA0 black: each channel times 0x5F / 0xFF.
TEST_F(HudPixelTest, PauseDarkensTheScene)
{
    menus();
    Game->m_bPaused = true;
    hidePlayScreen();
    const velmora::testing::RGBAPixels px = frame();
    const int keep = 0xFF - 0xA0;
    EXPECT_EQ(rowsOf(px, (200 * keep + 127) / 255, (50 * keep + 127) / 255, (20 * keep + 127) / 255), range(0, 319));
}
} // namespace
