// What the HUD draws: the play screen's counters, bars, pad and buttons, the
// title card, the result screen and its exit, seen through the paint
// recorder over writer-made banks of numbered frames; and the screen fills
// of the curtain, the letterbox and the pause read back from a GL ES device.
#include "HudDrawFixture.h"

using namespace velmora::testing::hud;
using velmora::testing::PaintRecord;

namespace
{

// ---- Play screen -------------------------------------------------------------------

TEST_F(HudDrawTest, PadPictureFollowsThePadCode)
{
    // One pad code with the arrow frames it should light and where the ball of the pad should sit.
    struct Case
    {
        int code;
        std::vector<int> frames; //!< of bank 57 after the base
        int ballX, ballY;
    };
    // Without input the ball rests at (31, 210) and each pressed direction moves it 3 pixels: code
    // 1 gives y 207, code 4 gives x 28. A run code is the walk code shifted up four bits (160 is
    // 10 << 4) and must give the same picture, so walk and run pairs are interchangeable here.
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
        // Frame 0 of bank 57 is the pad itself and comes first whatever the code; with code 0 it
        // is the only entry. The comparison is ordered, so a change in paint order fails too.
        std::vector<Painted> expect = {{57, 0, 17, 196, A90, 0}};
        // Only the first listed frame is painted with A90; the others take the DOWN colour.
        for (size_t k = 0; k < c.frames.size(); ++k)
            expect.push_back({57, c.frames[k], 17, 196, k == 0 ? A90 : DOWN, 0});
        EXPECT_EQ(render(57), expect);
        // This reads the same recording that render(57) has just made, so both banks are checked
        // from a single frame.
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
    // One lives count with the digits expected in the tens place (x 117) and in the second place
    // (x 132).
    struct Case
    {
        int lives;
        std::vector<int> at117, at132; //!< digit frames (digit + 1)
    };
    // A digit d is frame d + 1, so 12 gives frames 2 and 3. A single digit sits at 117 and leaves
    // 132 empty, 0 still shows its frame 1, and a negative count shows no digit at all. 150 is
    // held at 99, hence frame 10 twice.
    const Case cases[] = {{12, {2}, {3}}, {5, {6}, {}}, {0, {1}, {}}, {-1, {}, {}}, {150, {10}, {10}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lives);
        level().m_nLives = c.lives;
        level().m_nDiamonds = 250;
        render(9);
        EXPECT_EQ(iconsAt(117, 36), c.at117);
        EXPECT_EQ(iconsAt(132, 36), c.at132);
        // Of the 250 diamonds the 5 is expected at x 428 (frame 6) and the 0 at x 443 (frame 1).
        EXPECT_EQ(iconsAt(428, 36), std::vector<int>{6});
        EXPECT_EQ(iconsAt(443, 36), std::vector<int>{1});
        EXPECT_EQ(iconsAt(45, 20), std::vector<int>{11});
        EXPECT_EQ(iconsAt(90, 35), std::vector<int>{0});
        EXPECT_EQ(iconsAt(360, 20), std::vector<int>{21});
    }
    // A one-digit count moves to the first place: 7 is frame 8 at x 428, with nothing at x 443.
    level().m_nDiamonds = 7;
    render(9);
    EXPECT_EQ(iconsAt(428, 36), std::vector<int>{8});
    EXPECT_TRUE(iconsAt(443, 36).empty());
}

// The icon beside the lives counter is chosen by Boy->m_SubType, and the array is indexed by that
// value: forms 0, 4, 7 and 8 share frame 11, the others have their own. A new form needs a new
// entry here.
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

// The bar is two frames at one point: frame 18 whole, and frame 19 over it with its last field,
// the cut, growing as the time runs out. Which timer counts depends on the state, m_PowerTime for
// fire and m_FatTime for fat.
TEST_F(HudDrawTest, TimeBarsAreCutByTheTimeSpent)
{
    struct Case
    {
        int levelIndex, form;
        HUD_STATE state;
        int fire, fat;
        std::vector<Painted> bar;
    };
    // The cuts fit 80 - time x 80 / full in integers, with full 10000 for fire and 20000 for fat.
    // Fire at 2500 gives 80 - 20 = 60; fat at 19999 gives 80 - 79 = 1, because the division rounds
    // down. Level 11 drops the bar for fire but keeps it for fat.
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
        // Both states are set alike so that the HUD is not caught between two states while the bar
        // is checked.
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
    // The expected point comes from the same scene projection, so a camera has to be current
    // before GetScreenPos is asked.
    ASSERT_EQ(scene.SetCurCamera(0), 1);
    Boy->m_Pos = irr::core::vector3df(0.5f, 2.0f, 1.0f);
    irr::core::vector3df at = Boy->m_Pos;
    const irr::core::position2d<irr::s32> p = scene.GetScreenPos(at, false);
    struct Case
    {
        int form, time, cut;
    };
    // The cuts fit 42 - time x 42 / 5000 in integers: 2500 gives 42 - 21 = 21 and 1000 gives 42 -
    // 8 = 34. 119 is the largest time that still rounds to a full cut of 42, as 120 would give 41.
    // Form 0 does not fly, and its cut of -1 stands for no bar.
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

// The main button sits at (390, 185) and the attack button at (310, 230). Their frames follow the
// state, the form and whether the button is held, and some states have no attack button.
TEST_F(HudDrawTest, ButtonsByTheStateShown)
{
    struct Case
    {
        HUD_STATE state, prev;
        int phase, form;
        bool hang, mainHeld, attackHeld;
        std::vector<Painted> buttons; //!< main, attack, cannon, door frames of bank 9
    };
    // A held button swaps its frame, 39 for 40 and 37 for 38 in the normal state. Hanging removes
    // the attack button, as the fire row shows. In slide phase 1 the frames belong to the previous
    // state, in phase 2 to the new one: frame 51 is the fat button that shows as 52 when held.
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
        // The slide offset is added to y: 60 moves the main button from 185 to 245 and the attack
        // button from 230 to 290. It is set by hand here, so no Update is needed to reach the
        // middle of a slide.
        hud().m_mainButtonSlide = c.phase ? 60 : 0;
        hud().m_attackButtonSlide = c.phase ? 60 : 0;
        hud().m_isButtonDown[0] = c.mainHeld;
        hud().m_isButtonDown[1] = c.attackHeld;
        Boy->m_SubType = c.form;
        _is_hang = c.hang;
        std::vector<Painted> buttons;
        // Only the lower right of the screen is kept, which leaves out the pad on the left and the
        // counters at the top; frame 21 is no button and is dropped as well.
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
    // Changing the state through SetState, and not by writing m_state, starts the slide in phase
    // 1. The pad code is untouched, so the pad is one picture, its base.
    hud().SetState(HUD_STATE_CANNON);
    ASSERT_EQ(hud().m_slidePhase, 1);
    EXPECT_EQ(render(57).size(), 1u) << "the pad stays while the old buttons slide out";
    // The loop is bounded to 20 steps of 33, so a slide that never ends fails the next assertion
    // and does not hang the test.
    for (int i = 0; i < 20 && hud().m_slidePhase != 0; ++i)
        hud().Update(33);
    ASSERT_EQ(hud().m_slidePhase, 0);
    ASSERT_EQ(hud().m_cannonButtonSlide, 0);
    // The offer must come before the render it is meant for, because one rendered frame uses it
    // up; that is why it is repeated further down.
    hud().EnableEnterDoorButton(true);
    EXPECT_TRUE(render(57).empty());
    EXPECT_EQ(iconsAt(350, 200), std::vector<int>{44});
    EXPECT_EQ(iconsAt(390, 100), std::vector<int>{57});
    EXPECT_TRUE(iconsAt(31, 210).empty()) << "no ball";
    // The offer lasts one frame.
    render(9);
    EXPECT_TRUE(iconsAt(390, 100).empty());
    // Slots 2 and 3 are the cannon and door buttons; held, they change from frame 44 to 45 and
    // from 57 to 58.
    hud().m_isButtonDown[2] = true;
    hud().m_isButtonDown[3] = true;
    hud().EnableEnterDoorButton(true);
    render(9);
    EXPECT_EQ(iconsAt(350, 200), std::vector<int>{45});
    EXPECT_EQ(iconsAt(390, 100), std::vector<int>{58});
}

// The pause button and the counters are hidden by different conditions, so each setting is tried
// alone. A restart request hides both, the iris and the level clear hide only the pause button,
// and the pause hides only the counters and the pad.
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
        // Every field is written in every round, so no setting leaks into the next case. -1 means
        // that no restart is asked for.
        Game->m_nRestartRequest = c.setting == RESTART ? 1 : -1;
        Bench->effects().m_circleState = c.setting == IRIS ? 1 : 0;
        Boy->m_Motion = c.setting == LEVEL_CLEAR ? MOTION_LEVEL_CLEAR : 0;
        Game->m_bPaused = c.setting == PAUSED;
        // The pause button is painted in this stored colour, so it is fixed before each render to
        // make the expected DOWN hold.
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
        // In the level-clear case the counters are still painted although m_isShown has gone
        // false, so the flag does not tell what this frame drew.
        EXPECT_EQ(hud().m_isShown, c.setting != LEVEL_CLEAR) << "the end-of-level screen takes over";
    }
}

// Three separate reasons to draw nothing: a motion that hides the HUD, a running cut scene and a
// missing bank 9. Each is undone before the next, and the last line proves that the screen comes
// back.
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
    // Bank 57 is still loaded, yet the pad must vanish too: bank 9 decides for the whole play
    // screen. The pointer is kept and put back, since the table slot is the test's only route to
    // the bank.
    Game->m_pSprites[9] = nullptr;
    EXPECT_TRUE(render(57).empty());
    Game->m_pSprites[9] = icons;
    EXPECT_FALSE(render(9).empty());
}

// The splash is painted with its present alpha before the alpha is lowered. Alpha 5 is therefore
// drawn as 0x05, then once more as 0x00, and only after that is the splash over: x goes to -1 and
// the alpha back to 255, ready for the next one. The picture lies 94 pixels left of and above the
// stored point, 200 - 94 = 106 and 150 - 94 = 56.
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
    // Alpha 8 also lasts two renders: x is still 10 after the first and -1 after the second.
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
    // The card enters over the first 500, rests at the centre until 1500 and leaves over the next
    // 500, at 240 pixels per 500: 250 gives 120, and 1750 gives 240 + 120 = 360.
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
    // The three rows are 7 x 1 = 7, 2 x 100 = 200 and, for mask 5 with two bits set, 2 x 200 =
    // 400; the total is 607.
    level().m_nDiamonds = 7;
    level().m_nLives = 2;
    level().m_nLevelMask = 5;
    hud().SetShowResult(true);
    // Render is called directly here, so the recorder is emptied by hand first; otherwise older
    // paints would be counted.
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
    // The count is the number of bits set in the mask, so 3, 5 and 6 all give 2 coins, whichever
    // coins they are.
    const int coins[8] = {0, 1, 1, 2, 1, 2, 2, 3};
    hud().SetShowResult(true);
    for (int mask = 0; mask < 8; ++mask)
    {
        level().m_nLevelMask = mask;
        Paints.clear();
        hud().Render();
        const std::vector<Written> w = texts();
        // The fixed indices follow from the paint order: the title is 0 and each row writes five
        // texts, so the third row starts at 11 with its count and ends at 15 with its points.
        // Fewer texts must stop the test before these reads.
        ASSERT_GE(w.size(), 16u);
        EXPECT_EQ(w[11].text, std::to_wstring(coins[mask])) << mask;
        EXPECT_EQ(w[15].text, std::to_wstring(coins[mask] * 200)) << mask;
    }
}

// For these levels the rows and the total are left out even with diamonds collected, and the title
// is written at y 100, not 40.
TEST_F(HudDrawTest, BossLevelResultShowsTitleAndPromptOnly)
{
    for (int levelIndex : {3, 7, 11, 15, 19, 25})
    {
        SCOPED_TRACE(levelIndex);
        level().m_nLevel = levelIndex;
        level().m_nDiamonds = 7;
        hud().SetShowResult(true);
        // A fresh stamp puts the prompt at the start of its visible phase, so it is sure to be
        // among the texts.
        hud().m_blinkTime = Bench->now();
        Paints.clear();
        hud().Render();
        EXPECT_EQ(texts(), (std::vector<Written>{{2, 99, L"", 240, 100, 3}, {3, 101, L"", 240, 270, 3}}));
        EXPECT_TRUE(frames(17).empty());
    }
}

// The prompt shows while less than 600 has passed since m_blinkTime and is hidden from 600 on.
// Only above 900 is the stamp renewed, and that frame still draws no prompt; it returns with the
// next one.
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
        // The cast comes before the subtraction, so a clock smaller than the elapsed time gives a
        // negative stamp and does not wrap around as unsigned.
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

    // This page stands for whatever lay on the menu stack before the result, and shows whether
    // leaving clears the stack or builds on it.
    zqMenu below(-1, true);
    level().m_nLevel = 3;
    m.PushPageWithoutEffect(&below);
    hud().SetShowResult(true);
    hud().m_isResultDone = true;
    Paints.clear();
    hud().Render();
    // The request is used up by the render that acts on it, so the exit happens once.
    EXPECT_FALSE(hud().m_isResultDone);
    EXPECT_TRUE(Paints.Records.empty()) << "nothing else drawn that frame";
    // m_stackTop is the index of the top page: 0 means that the loading page has replaced the page
    // below, not joined it.
    EXPECT_EQ(m.m_stackTop, 0);
    EXPECT_EQ(m.TopPage(), m.m_pages[MENU_PAGE_LOAD]);
    EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
    EXPECT_EQ(level().m_nLevel, 3);

    // The first half left the loading page on the stack, so the stack is rebuilt before the second
    // exit is tried.
    m.ClearMenuStack();
    m.PushPageWithoutEffect(&below);
    // Level 25 leads on to 26, which is also saved as the level to continue from. Here the loading
    // page is pushed above the existing one, so both remain on the stack.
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
    // The items are given bank 1 so that their paints can be found with frames(1); only their x
    // positions are compared.
    for (MenuItem& item : hud().m_gameOverItems)
        item.m_sprite = Game->m_pSprites[1];
    level().m_nLives = 0;
    _is_gameover = true;
    // The curtain is already shut at this value: by the sums of the pixel test below, the top half
    // ends 320 rows under -138, at 182, past the middle at 160.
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

TEST_F(HudPixelTest, CurtainClosesFromTopAndBottom)
{
    _is_gameover = true;
    // The top half ends 320 rows below m_curtainY, at -200 + 320 = 120, and the bottom half starts
    // as far from the lower edge, at 320 - 120 = 200. Rows 120 to 199 keep the scene colour.
    hud().m_curtainY = -200;
    const velmora::testing::RGBAPixels px = frame();
    std::vector<int> black = range(0, 119);
    const std::vector<int> bottom = range(200, 319);
    black.insert(black.end(), bottom.begin(), bottom.end());
    EXPECT_EQ(rowsOf(px, 0, 0, 0), black);
    EXPECT_EQ(rowsOf(px, 200, 50, 20), range(120, 199));
}

// The intro leaves 25 black rows at each edge of the 320: 0 to 24 and 295 to 319. Checking the
// rows between for the scene colour proves that the bars are no thicker.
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
    // All 320 rows must have one colour, so the icons of the play screen have to be out of the
    // way.
    hidePlayScreen();
    const velmora::testing::RGBAPixels px = frame();
    // 95 of 255 is kept, and adding 127 before the division rounds to the nearest value: 200
    // becomes 75, 50 becomes 19 and 20 becomes 7.
    const int keep = 0xFF - 0xA0;
    EXPECT_EQ(rowsOf(px, (200 * keep + 127) / 255, (50 * keep + 127) / 255, (20 * keep + 127) / 255), range(0, 319));
}
} // namespace
