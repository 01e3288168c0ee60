// The HUD's buttons, virtual pad, button slides, door button and game-over
// choice, driven by touches through the in-level state's own dispatch into
// the real game pad; sounds seen through the recorder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ASprite.h"
#include "ActorFlags.h"
#include "ActorKit.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "GameFlags.h"
#include "GamePad.h"
#include "HUD.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "LevelContext.h"
#include "MenuManager.h"
#include "SGS_Game.h"
#include "SoundRecorder.h"
#include "SpriteBankWriter.h"
#include "SpecialFXManager.h"
#include "TouchDriver.h"

using velmora::testing::currentRect;
using velmora::testing::LevelContext;
using velmora::testing::RectView;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
using velmora::testing::TouchDriver;

namespace
{
const unsigned int k_dirKeys = 0xF00F0; // every walk and run key

// Bench owns the level, HUD and pad under test, while State is the real in-level game state that
// the touches are dispatched through. Tests set up a situation by writing public fields directly,
// then read back HUD fields, touch rectangles and the pad's pending masks.
class HudTest : public ::testing::Test
{
protected:
    // The flags are reset before the context is built. Game is set only after the ok() check, so a
    // failed bench leaves it null, and TearDown uses that as its sign to stop early.
    void SetUp() override
    {
        velmora::testing::resetGameFlags();
        LevelContext::Options options;
        options.level = 2;
        Bench.reset(new LevelContext(options));
        ASSERT_TRUE(Bench->ok());
        Game = getGame();
        Game->m_pDriver->setOrthoOrientation(irr::video::EOO_270);
        Game->m_nGameState = GAME_STATE_IN_LEVEL;
        // The game gets two pointers to the fixture's own State, one here and one on the state
        // stack. TearDown has to take both back before State is destroyed.
        Game->m_pGameState = &State;
        Game->PushState(&State);
        // Three lives is only the default. The game-over tests set their own count, because it
        // decides between an automatic restart and the retry box.
        Bench->level().m_nLives = 3;
        Touch.reset(new TouchDriver(Bench->device()));
        // Clearing comes last, so sounds recorded while the level was being set up don't count in
        // a test.
        SoundRecorder::clear();
    }
    void TearDown() override
    {
        // The touch driver was built on Bench's device, so it goes first, while that device still
        // exists.
        Touch.reset();
        if (!Game)
            return;
        Game->ClearStateStack();
        Game->m_pGameState = nullptr;
        Game->m_pMenuManager = nullptr;
        velmora::testing::resetGameFlags();
    }

    HUD& hud() { return Bench->hud(); }
    GamePad& pad() { return Bench->pad(); }
    TouchDriver& touch() { return *Touch; }
    //! The frame's key update: pending presses and releases become the masks.
    void keyFrame() { pad().KeyboardUpdateKeys(); }
    //! Keys pressed long enough to count as held (not gone down this frame).
    void settleKeys()
    {
        // Two updates are needed: the first makes a pending press go down, the second makes it
        // count as held. The HUD queues releases only for held keys, so a test that expects a
        // release must settle the press first.
        keyFrame();
        keyFrame();
    }
    void clearPending()
    {
        // Only the two queues are emptied. Keys that are already held stay held, so the next check
        // sees just what the following call queues.
        pad().m_nPendingPress = 0;
        pad().m_nPendingRelease = 0;
    }

    // Members are destroyed in reverse order, so Bench, declared first, outlives both State and
    // Touch.
    std::unique_ptr<LevelContext> Bench;
    CMainGame* Game = nullptr;
    SGS_Game State{nullptr};
    std::unique_ptr<TouchDriver> Touch;
};

// ---- Construction and textures ----------------------------------------------------

TEST_F(HudTest, ConstructionSetsTheRestingLayout)
{
    // A separate HUD that has had neither Init() nor a frame, so the values below are the
    // constructor's own.
    HUD h;
    // In the slides 130 is fully out and 0 is in place, so a new HUD starts with the cannon button
    // hidden and the main button showing.
    EXPECT_EQ(h.m_cannonButtonSlide, 130);
    EXPECT_EQ(h.m_mainButtonSlide, 0);
    // -1 means that no finger holds the pad. Releases and cancelled leaves put the same value
    // back.
    EXPECT_EQ(h.m_padTouchX, -1);
    EXPECT_EQ(h.m_padTouchY, -1);
    EXPECT_EQ(h.m_inkX, -1);
    EXPECT_EQ(h.m_inkY, -1);
    EXPECT_EQ(h.m_pauseColor, BUTTON_UP_COLOR);
    EXPECT_EQ(h.m_state, HUD_STATE_NORMAL);
    EXPECT_EQ(h.m_blinkTime, 1000);
    EXPECT_FALSE(h.m_isFrozen);
    EXPECT_FALSE(h.m_isShown);
    struct Expect
    {
        int x, textId;
    };
    // Index 0 is retry and index 1 is quit, the order RetryAndQuit relies on.
    const Expect buttons[2] = {{170, 20}, {317, 21}};
    for (int i = 0; i < 2; ++i)
    {
        const MenuItem& b = h.m_gameOverItems[i];
        EXPECT_EQ(b.m_x, buttons[i].x);
        EXPECT_EQ(b.m_y, 270);
        EXPECT_EQ(b.m_textId, buttons[i].textId);
        EXPECT_EQ(b.m_frame, 27);
        EXPECT_EQ(b.m_frameSelected, 28);
        EXPECT_EQ(b.m_font, 2);
        EXPECT_TRUE(b.m_isVisible);
        EXPECT_FALSE(b.m_isSelected);
    }
}

// Three textures share the name "resultBackGround": the HUD removes only its own.
TEST_F(HudTest, InitMakesItsWhiteTextureAndTheDestructorRemovesOnlyThat)
{
    irr::video::IVideoDriver* driver = Game->m_pDriver;
    MenuManager menus;
    ASSERT_NE(menus.m_pGrayTexture, nullptr);
    // Counted after the menu manager has made its own texture, so the difference of one further
    // down belongs to this HUD alone.
    const irr::u32 before = driver->getTextureCount();
    // On the heap, so that the destructor can run in the middle of the test and its effect on the
    // driver can be checked.
    auto* h = new HUD();
    h->Init();
    ASSERT_NE(h->m_pGrayTexture, nullptr);
    EXPECT_NE(h->m_pGrayTexture, menus.m_pGrayTexture);
    EXPECT_STRCASEEQ(h->m_pGrayTexture->getName().c_str(), "resultBackGround");
    EXPECT_EQ(h->m_curtainY, -320);
    EXPECT_EQ(h->m_inkAlpha, 255);
    ASSERT_NE(h->m_starAnims[95], nullptr);
    EXPECT_EQ(driver->getTextureCount(), before + 1);
    // Kept only to compare addresses after the delete; it must not be dereferenced from then on.
    irr::video::ITexture* mine = h->m_pGrayTexture;
    delete h;
    EXPECT_EQ(driver->getTextureCount(), before);
    bool menusKept = false;
    for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
    {
        EXPECT_NE(driver->getTextureByIndex(i), mine);
        // Textures are matched by pointer because their names are the same. Removal by name could
        // take the menu's texture and still leave the right count.
        menusKept = menusKept || driver->getTextureByIndex(i) == menus.m_pGrayTexture;
    }
    EXPECT_TRUE(menusKept);
}

// Init loads the HUD's banks and the level's background bank.
TEST_F(HudTest, InitLoadsTheLevelsBackground)
{
    // Every table entry gets an empty bank, which is enough to show which banks are loaded without
    // any real art. The library has to be on disk before Init() runs.
    const std::vector<formats::Bytes> banks(SPRITE_TABLE_SIZE, formats::buildSpriteBank(formats::SpriteBank()));
    ASSERT_TRUE(formats::writeSpriteLibrary(Bench->folder() + "/spriteslib.bar", banks));
    struct Case
    {
        int level;
        std::vector<int> backgrounds; //!< of 12-16 and 27
    };
    // Level 7 is the case with two background banks, 13 and 27. The other levels listed take
    // exactly one.
    const Case cases[] = {{2, {12}},  {7, {13, 27}}, {9, {14}},  {18, {16}},
                          {22, {14}}, {25, {16}},    {20, {12}}, {27, {12}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Banks loaded for the previous case would otherwise still be in the table and show up as
        // extra backgrounds.
        Game->UnLoadAllSprite();
        Bench->level().m_nLevel = c.level;
        HUD h;
        h.Init();
        std::vector<int> loaded;
        // The ids are tried in ascending order, so the vector can be compared directly with the
        // expected list, which is sorted the same way.
        for (int i : {12, 13, 14, 15, 16, 27})
            if (Game->m_pSprites[i])
                loaded.push_back(i);
        EXPECT_EQ(loaded, c.backgrounds);
        // These banks are expected whatever the level is.
        for (int i : {9, 10, 54, 57, 61})
            EXPECT_NE(Game->m_pSprites[i], nullptr) << i;
        EXPECT_EQ(h.m_starAnims[0]->m_pSprite, Game->m_pSprites[54]);
    }
}

// ---- Virtual pad ----------------------------------------------------------------------

TEST_F(HudTest, PadTurnsOffsetsIntoDirectionKeys)
{
    struct Case
    {
        int x, y;           //!< where the finger is dragged after coming down at the centre
        int code;
        unsigned int keys;  //!< pressed on pad 0
        int padX, padY;
    };
    // The pad's centre is (76, 254) and the distance is cut to a whole number: below 14 gives
    // nothing, 14 walks, 15 or more runs. Codes 1, 2, 4 and 8 are up, down, left and right, added
    // for diagonals and multiplied by 16 for a run. The ball stops at 37 pixels, so the offset
    // (-56, -56), about 79 long, becomes 37 * 0.7071 = 26.16, giving -26 on both axes.
    const Case cases[] = {
        {76, 254, 0, 0, 0, 0},                 // the centre: no direction
        {90, 254, 8, 0x80, 14, 0},             // 14: walk right
        {91, 254, 128, 0x80000, 15, 0},        // 15: run right
        {86, 265, 10, 0x20 | 0x80, 10, 11},    // 14.87, truncated to 14: walk down-right
        {76, 234, 16, 0x10000, 0, -20},        // straight up by 20: run up
        {96, 234, 144, 0x10000 | 0x80000, 20, -20}, // 45 degrees: run up and right
        {200, 254, 128, 0x80000, 37, 0},       // clamped to the ball circle
        {20, 198, 80, 0x10000 | 0x40000, -26, -26}, // 135 degrees, clamped along the diagonal
        {76, 260, 0, 0, 0, 6},                 // below 14: nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Keys left from the previous case would add to the pending masks compared below.
        pad().Reset();
        // Coming down on the exact centre grabs the pad but gives no direction, so whatever is
        // pending afterwards comes from the drag.
        touch().press(76, 254);
        EXPECT_EQ(hud().m_padTouchX, 76);
        EXPECT_EQ(hud().m_padCode, 0);
        EXPECT_EQ(pad().m_nPendingPress, 0u);
        touch().drag(c.x, c.y);
        EXPECT_EQ(hud().m_padCode, c.code);
        EXPECT_EQ(pad().m_nPendingPress, c.keys);
        EXPECT_EQ(hud().m_padX, c.padX);
        EXPECT_EQ(hud().m_padY, c.padY);
        touch().release(c.x, c.y);
        EXPECT_EQ(hud().m_padTouchX, -1);
        EXPECT_EQ(hud().m_padCode, 0);
    }
}

TEST_F(HudTest, WalkingOnIntoARunSwapsTheKeysInOneMove)
{
    touch().press(76, 254);
    touch().drag(90, 254);
    // Without settling, the walk key would not count as held and the next drag would have no
    // release to queue.
    settleKeys();
    EXPECT_EQ(pad().GetKeys(), 0x80u);
    // One pixel further takes the distance from 14 to 15. The release of walk and the press of run
    // are queued together, so a single update changes over with no frame that has both keys or
    // neither.
    touch().drag(91, 254);
    EXPECT_EQ(pad().m_nPendingRelease, 0x80u);
    EXPECT_EQ(pad().m_nPendingPress, 0x80000u);
    // A single update rather than settleKeys(), so the run key has only just gone down when the
    // next drag comes.
    keyFrame();
    EXPECT_EQ(pad().GetKeys(), 0x80000u);

    // A key that went down in this frame is not yet held: nothing to release.
    touch().drag(76, 234);
    EXPECT_EQ(pad().m_nPendingRelease, 0u);
    EXPECT_EQ(pad().m_nPendingPress, 0x10000u);
}

TEST_F(HudTest, OnlyATouchWithinTheCircleGrabsThePad)
{
    struct Case
    {
        int x, y;
        bool grabs;
    };
    // The grab circle has a radius of 150 and includes its edge: 226 - 76 = 150 grabs, 227 - 76 =
    // 151 does not, and 254 - 104 = 150 grabs straight above the centre.
    const Case cases[] = {{226, 254, true}, {227, 254, false}, {76, 104, true}, {240, 254, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        pad().Reset();
        touch().press(c.x, c.y);
        EXPECT_EQ(hud().m_padTouchX, c.grabs ? c.x : -1);
        // A grab away from the centre gives a direction at once, without a drag. At 150 pixels it
        // is a run, up for x 76 and right otherwise.
        EXPECT_EQ(pad().m_nPendingPress, c.grabs ? (c.x == 76 ? 0x10000u : 0x80000u) : 0u);
        touch().release(c.x, c.y);
    }
    // Down outside and dragged outside: nothing is grabbed, nothing pressed;
    // then dragged inside: the drag grabs, and the offset is taken from the
    // fixed centre.
    pad().Reset();
    touch().press(240, 254);
    EXPECT_EQ(hud().m_padTouchX, -1);
    // Still outside: 174 pixels across and 24 up from the centre is more than 150 away.
    touch().drag(250, 230);
    EXPECT_EQ(hud().m_padTouchX, -1);
    EXPECT_EQ(hud().m_padTouchY, -1);
    EXPECT_EQ(hud().m_padCode, 0);
    EXPECT_EQ(hud().m_padX, 0);
    EXPECT_EQ(hud().m_padY, 0);
    EXPECT_EQ(pad().m_nPendingPress, 0u);
    // The offset is 100 - 76 = 24, a run to the right. Measured from the landing point at 240 it
    // would have been a run to the left.
    touch().drag(100, 254);
    EXPECT_EQ(hud().m_padTouchX, 100);
    EXPECT_EQ(hud().m_padTouchY, 254);
    EXPECT_EQ(hud().m_padCode, 128);
    EXPECT_EQ(hud().m_padX, 24);
}

TEST_F(HudTest, DirectionSectorsNearAndFar)
{
    struct Case
    {
        float angle;
        int near, far;
    };
    // Angles run counter-clockwise from the right in eight sectors of 45 degrees, each including
    // its lower edge: 22.4 is still right (8), 22.5 is already up-right (8 + 1 = 9). The far code
    // is 16 times the near one, for example 9 * 16 = 144.
    const Case dpad[] = {{0, 8, 128},     {22.4f, 8, 128},  {22.5f, 9, 144}, {67.5f, 1, 16},   {112.5f, 5, 80},
                         {157.5f, 4, 64}, {202.5f, 6, 96},  {247.5f, 2, 32}, {292.5f, 10, 160}, {337.5f, 8, 128},
                         {359.9f, 8, 128}};
    HUD& h = hud();
    for (const Case& c : dpad)
    {
        SCOPED_TRACE(c.angle);
        // 14 and 15 are the two sides of the step from walking to running, so both codes are
        // checked right at the limit.
        h.ComputeDPadDirection(14, c.angle);
        EXPECT_EQ(h.m_padCode, c.near);
        h.ComputeDPadDirection(15, c.angle);
        EXPECT_EQ(h.m_padCode, c.far);
    }
    // 77 is a marker that no sector produces. Angles of 360 or more, or below 0, match no sector
    // and leave the old code standing.
    h.m_padCode = 77;
    h.ComputeDPadDirection(20, 360.0f);
    h.ComputeDPadDirection(20, -1.0f);
    EXPECT_EQ(h.m_padCode, 77);

    // Four sectors; in the air the sides widen.
    struct Stick
    {
        float angle;
        bool inAir;
        int near;
    };
    // The same angle can change meaning in the air: 230 degrees is left (4) on the ground but down
    // (2) in the air, and 300 degrees is right (8) on the ground but down in the air.
    const Stick stick[] = {{300, false, 8}, {300, true, 2}, {250, false, 2}, {230, true, 2}, {230, false, 4},
                           {67.5f, false, 1}, {112.5f, false, 4}, {67.4f, true, 8}};
    for (const Stick& s : stick)
    {
        SCOPED_TRACE(testing::Message() << s.angle << (s.inAir ? " in air" : ""));
        // The stick reads this global rather than a parameter, so it has to be set before both
        // calls.
        _is_in_air = s.inAir;
        // A distance as short as 3 already gives a direction here, and 40 gives the same direction
        // as a run.
        h.ComputeJoyStickDirection(3, s.angle);
        EXPECT_EQ(h.m_padCode, s.near);
        h.ComputeJoyStickDirection(40, s.angle);
        EXPECT_EQ(h.m_padCode, s.near * 16);
    }
}

// Every update without a pad touch lets go of held direction keys.
TEST_F(HudTest, UpdateReleasesDirectionKeysNoTouchHolds)
{
    // One direction key and one action key are held together. Only 0x80 may be released below;
    // 0x200 belongs to a button and must survive.
    pad().KeyboardKeyPressed(0x80 | 0x200);
    settleKeys();
    // An offset with no touch behind it. Update() first saves it as the previous value, then puts
    // the ball back to 0.
    hud().m_padX = 12;
    hud().Update(33);
    EXPECT_EQ(hud().m_padPrevX, 12);
    EXPECT_EQ(pad().m_nPendingRelease, 0x80u);
    EXPECT_EQ(hud().m_padX, 0);

    // While a touch holds the pad, its keys stay.
    clearPending();
    // A grab 24 pixels right of the centre, which is the value Update() saves as the previous
    // offset below.
    touch().press(100, 254);
    settleKeys();
    hud().Update(33);
    EXPECT_EQ(pad().m_nPendingRelease, 0u);
    EXPECT_EQ(hud().m_padPrevX, 24);
}

// ---- Layouts and slides ---------------------------------------------------------------

TEST_F(HudTest, TouchRectanglesFollowTheState)
{
    struct Case
    {
        HUD_STATE state;
        HUD_STATE prev;
        bool pad, main, attack, cannon;
        unsigned int released;
    };
    // The released keys follow the buttons that go away: main and attack together are 0x300,
    // attack alone is 0x100. The last row also releases 0x100 although all three controls stay on,
    // because in the snowball state the main button sends 0x100 instead of 0x200.
    const Case cases[] = {
        {HUD_STATE_CANNON, HUD_STATE_NORMAL, false, false, false, true, 0x300},
        {HUD_STATE_FAT, HUD_STATE_NORMAL, true, true, false, false, 0x100},
        {HUD_STATE_FISH, HUD_STATE_NORMAL, true, true, false, false, 0x100},
        {HUD_STATE_SWIM, HUD_STATE_NORMAL, true, true, false, false, 0x100},
        {HUD_STATE_SNOWBALL, HUD_STATE_NORMAL, true, true, false, false, 0x100},
        {HUD_STATE_NORMAL, HUD_STATE_FAT, true, true, true, false, 0},
        {HUD_STATE_FIRE, HUD_STATE_FAT, true, true, true, false, 0},
        {HUD_STATE_SHOOT, HUD_STATE_FAT, true, true, true, false, 0},
        {HUD_STATE_COOKIE, HUD_STATE_FAT, true, true, true, false, 0},
        {HUD_STATE_NORMAL, HUD_STATE_SNOWBALL, true, true, true, false, 0x100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " after " << c.prev);
        // Every button held, the pad held, 19 and 20 in a state of their own.
        for (int id : {16, 17, 18, 21})
        {
            // Rows that end with pad, main and attack all on start with them off, and the others
            // start with them on. A call that changed nothing would therefore fail in every row.
            State.RectAt(id)->enabled = !(c.pad && c.main && c.attack);
            State.RectAt(id)->touchId = 4;
        }
        State.RectAt(19)->enabled = true;
        State.RectAt(20)->enabled = false;
        State.RectAt(19)->touchId = 5;
        for (bool& down : hud().m_isButtonDown)
            down = true;
        hud().m_padTouchX = hud().m_padTouchY = 80;
        hud().m_padPrevX = 9;
        clearPending();

        // Both states are written directly instead of through SetState(), so any pair can be tried
        // without running a slide.
        hud().m_state = c.state;
        hud().m_prevState = c.prev;
        hud().UpdateTouchRect();

        EXPECT_EQ(State.RectAt(21)->enabled, c.pad);
        EXPECT_EQ(State.RectAt(16)->enabled, c.main);
        EXPECT_EQ(State.RectAt(17)->enabled, c.attack);
        EXPECT_EQ(State.RectAt(18)->enabled, c.cannon);
        // What is switched off lets go.
        EXPECT_EQ(State.RectAt(17)->touchId, c.attack ? 4 : -1);
        // The button indices are 0 main, 1 attack, 2 cannon and 3 door.
        EXPECT_EQ(hud().m_isButtonDown[1], c.attack);
        EXPECT_EQ(hud().m_isButtonDown[2], c.cannon);
        EXPECT_EQ(hud().m_padTouchX, c.pad ? 80 : -1);
        EXPECT_EQ(hud().m_padPrevX, c.pad ? 9 : 0);
        EXPECT_EQ(pad().m_nPendingRelease, c.released);
        // 19 and 20 are not the layout's.
        EXPECT_TRUE(State.RectAt(19)->enabled);
        EXPECT_EQ(State.RectAt(19)->touchId, 5);
        EXPECT_FALSE(State.RectAt(20)->enabled);
        EXPECT_TRUE(hud().m_isButtonDown[3]);
    }
}

TEST_F(HudTest, IntoTheCannonTheButtonsSlideOutThenTheCannonIn)
{
    HUD& h = hud();
    h.SetState(HUD_STATE_CANNON);
    // The pad is switched off in SetState() itself, before any button has moved, so the new layout
    // takes touches during the slide.
    EXPECT_EQ(currentRect(21), (RectView{false, 3, 0, 282, 316}));
    EXPECT_TRUE(currentRect(18)->enabled);
    // The previous state is kept through the whole slide and catches up only on the update after
    // the phase has returned to 0.
    EXPECT_EQ(h.m_prevState, HUD_STATE_NORMAL);
    EXPECT_EQ(h.m_slidePhase, 1);
    struct Step
    {
        int main, attack, cannon, phase;
    };
    // At dt 33 a button moves 30 per update and is held within 0 and 130. From 120 the next step
    // stops at 130, not 150, and that same update begins phase 2. On the way in, 10 becomes 0, and
    // it takes one more update to end the phase.
    const Step steps[] = {{30, 30, 130, 1},  {60, 60, 130, 1},  {90, 90, 130, 1}, {120, 120, 130, 1},
                          {130, 130, 130, 2}, {130, 130, 100, 2}, {130, 130, 70, 2}, {130, 130, 40, 2},
                          {130, 130, 10, 2},  {130, 130, 0, 2},   {130, 130, 0, 0}};
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        SCOPED_TRACE(i);
        h.Update(33);
        EXPECT_EQ(h.m_mainButtonSlide, steps[i].main);
        EXPECT_EQ(h.m_attackButtonSlide, steps[i].attack);
        EXPECT_EQ(h.m_cannonButtonSlide, steps[i].cannon);
        EXPECT_EQ(h.m_slidePhase, steps[i].phase);
        EXPECT_EQ(h.m_prevState, HUD_STATE_NORMAL);
    }
    h.Update(33);
    EXPECT_EQ(h.m_prevState, HUD_STATE_CANNON);

    // Out to land: the attack button is already down, so the slide-out ends
    // after one update with the cannon button left at 30.
    h.SetState(HUD_STATE_NORMAL);
    h.Update(33);
    EXPECT_EQ(h.m_cannonButtonSlide, 30);
    EXPECT_EQ(h.m_slidePhase, 2);
    // Main and attack need five updates to go from 130 to 0, going by the table above, and the
    // sixth ends the phase. The update after the loop lets the previous state catch up.
    for (int i = 0; i < 6; ++i)
        h.Update(33);
    EXPECT_EQ(h.m_mainButtonSlide, 0);
    EXPECT_EQ(h.m_attackButtonSlide, 0);
    EXPECT_EQ(h.m_cannonButtonSlide, 30);
    h.Update(33);
    EXPECT_EQ(h.m_slidePhase, 0);
    EXPECT_EQ(h.m_prevState, HUD_STATE_NORMAL);

    // The same state again starts nothing.
    h.SetState(HUD_STATE_NORMAL);
    EXPECT_EQ(h.m_slidePhase, 0);
    EXPECT_EQ(h.m_prevState, HUD_STATE_NORMAL);
}

TEST_F(HudTest, LandToLandSlidesOnlyTheAttackButton)
{
    HUD& h = hud();
    // Normal and fire both use the main button, so it stays at 0. The attack button takes five
    // updates to reach 130 and then comes back in.
    h.SetState(HUD_STATE_FIRE);
    for (int i = 0; i < 5; ++i)
        h.Update(33);
    EXPECT_EQ(h.m_mainButtonSlide, 0);
    EXPECT_EQ(h.m_attackButtonSlide, 130);
    EXPECT_EQ(h.m_slidePhase, 2);
    h.Update(33);
    EXPECT_EQ(h.m_attackButtonSlide, 100);

    // Into the water: the main button goes out and comes back.
    h.m_slidePhase = 0;
    h.m_prevState = h.m_state;
    h.m_attackButtonSlide = 0;
    h.SetState(HUD_STATE_SWIM);
    for (int i = 0; i < 5; ++i)
        h.Update(33);
    EXPECT_EQ(h.m_mainButtonSlide, 130);
    h.Update(33);
    EXPECT_EQ(h.m_mainButtonSlide, 100);
    // Swimming has no attack button, so it stays out while the main button returns.
    EXPECT_EQ(h.m_attackButtonSlide, 130);
}

// ---- Door button ------------------------------------------------------------------------

TEST_F(HudTest, DoorButtonLastsOneFrameWithoutAnOffer)
{
    HUD& h = hud();
    // An offer lasts for one frame: Update() turns it into an enabled rectangle and Render() uses
    // it up. The caller has to repeat it before every Update() to keep the button.
    h.EnableEnterDoorButton(true);
    h.Update(33);
    EXPECT_TRUE(currentRect(19)->enabled);
    touch().press(420, 130);
    EXPECT_TRUE(h.m_isButtonDown[3]);
    EXPECT_EQ(pad().m_nPendingPress, 0x8000u);
    EXPECT_NE(State.RectAt(19)->touchId, -1);

    // false never takes the offer back.
    h.EnableEnterDoorButton(false);
    EXPECT_TRUE(h.m_isDoorButtonOn);
    h.Render();
    EXPECT_FALSE(h.m_isDoorButtonOn);
    h.EnableEnterDoorButton(true);
    // With the offer renewed in time, the finger that is already down keeps the button held across
    // frames.
    h.Update(33);
    EXPECT_TRUE(currentRect(19)->enabled);
    EXPECT_TRUE(h.m_isButtonDown[3]);
    h.Render();

    // A frame without the offer: switched off, let go, key released.
    clearPending();
    // No offer was made since the last Render(), so this update takes the button away even though
    // the finger is still on it.
    h.Update(33);
    EXPECT_FALSE(currentRect(19)->enabled);
    EXPECT_FALSE(h.m_isButtonDown[3]);
    EXPECT_EQ(State.RectAt(19)->touchId, -1);
    EXPECT_EQ(pad().m_nPendingRelease, 0x8000u);
}

// ---- Touch gates, pause button, cut-scenes -------------------------------------------

// A button or the pad held when touches are shut off is let go by its touch
// up all the same; new presses stay blocked.
TEST_F(HudTest, HeldTouchesAreLetGoThroughEveryGate)
{
    struct Gate
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They reach only
        // their two arguments and the global flags.
        void (*close)(HUD&, CLevel&);
    };
    const Gate gates[] = {
        {"blackout", [](HUD& h, CLevel&) { h.m_blackout = 1; }},
        {"final boss between stages",
         [](HUD&, CLevel& l) {
             l.m_nLevel = 25;
             boss_second_stage = true;
         }},
        {"curtain closing", [](HUD&, CLevel&) { _is_gameover = true; }},
    };
    for (const Gate& g : gates)
    {
        SCOPED_TRACE(g.name);
        // Each gate closes through different state, so everything any of them touches is put back
        // before the next one, along with the pad's keys.
        velmora::testing::resetGameFlags();
        hud().m_blackout = 0;
        hud().m_curtainY = -320;
        Bench->level().m_nLevel = 2;
        pad().Reset();

        // Finger 0 runs right from 24 pixels off the centre while finger 1 holds the main button.
        // Both are settled, so there is something held to let go of.
        touch().press(100, 254, 0);
        touch().press(420, 220, 1);
        EXPECT_EQ(hud().m_padTouchX, 100);
        EXPECT_TRUE(hud().m_isButtonDown[0]);
        settleKeys();
        EXPECT_EQ(pad().GetKeys(), 0x80000u | 0x200u);

        g.close(hud(), Bench->level());
        touch().press(340, 260, 2);
        EXPECT_FALSE(hud().m_isButtonDown[1]);
        // This would be 16 pixels left of the centre, a run to the left with code 64. The code
        // staying at 128 shows that moves are ignored while the gate is closed.
        touch().drag(60, 254, 0);
        EXPECT_EQ(hud().m_padCode, 128);

        touch().release(100, 254, 0);
        touch().release(420, 220, 1);
        touch().release(340, 260, 2);
        EXPECT_EQ(hud().m_padTouchX, -1);
        EXPECT_EQ(hud().m_padCode, 0);
        EXPECT_FALSE(hud().m_isButtonDown[0]);
        // The empty mask covers all three fingers, including the one that came down after the gate
        // was closed.
        settleKeys();
        EXPECT_EQ(pad().GetKeys(), 0u);
    }
}

TEST_F(HudTest, PauseButtonLooksDownUnlessTheIrisRuns)
{
    touch().press(240, 300);
    EXPECT_EQ(hud().m_pauseColor, BUTTON_DOWN_COLOR);
    touch().release(240, 300);
    EXPECT_EQ(hud().m_pauseColor, BUTTON_UP_COLOR);
    touch().press(240, 300);
    EXPECT_EQ(hud().m_pauseColor, BUTTON_DOWN_COLOR);
    // Sliding off puts the pause button back up at once, unlike the action buttons, which stay
    // down until release or cancel.
    touch().drag(100, 100);
    EXPECT_EQ(hud().m_pauseColor, BUTTON_UP_COLOR);
    touch().release(100, 100);

    Bench->effects().m_circleState = -30;
    touch().press(240, 300);
    EXPECT_EQ(hud().m_pauseColor, BUTTON_UP_COLOR);
    touch().release(240, 300);
}

// A finger sliding off a button keeps it held; a cancel lets go.
TEST_F(HudTest, LeavingKeepsAButtonHeldUnlessCancelled)
{
    touch().press(420, 220);
    touch().drag(300, 100);
    EXPECT_TRUE(hud().m_isButtonDown[0]);
    // The HUD is called directly because the second argument, cancelled, is what separates this
    // from the ordinary slide off just before it.
    hud().OnMouseLeave(16, true);
    EXPECT_FALSE(hud().m_isButtonDown[0]);
    touch().release(300, 100);

    touch().press(76, 254);
    touch().drag(100, 254);
    hud().OnMouseLeave(21, false);
    // The touch position is the point where the pad was grabbed, so it is still 76 after the drag
    // to 100.
    EXPECT_EQ(hud().m_padTouchX, 76);
    hud().OnMouseLeave(21, true);
    EXPECT_EQ(hud().m_padTouchX, -1);
    EXPECT_EQ(hud().m_padCode, 0);
}

TEST_F(HudTest, TopLeftTouchSkipsACutScene)
{
    struct Case
    {
        int x, y;
        bool skips;
    };
    // The skip corner covers x below 60 and y below 50; both limits lie outside it.
    const Case cases[] = {{59, 49, true}, {60, 49, false}, {59, 50, false}, {3, 0, true}};
    CLevel& level = Bench->level();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The magnetic flag is on while its effect is off, so a skip can be seen to switch the
        // effect back on.
        _is_magnetic = true;
        Bench->effects().m_reverseGravitySFX.Active(false);
        level.m_bInCutScene = true;
        level.m_bDialogueTouch = false;
        level.m_bSkipRequest = false;
        // Starts as true because a skip clears it, while a touch outside the corner leaves it
        // alone.
        level.m_bSkipped = true;
        level.m_nWaitTime = 0;
        touch().tap(c.x, c.y);
        // Any touch in a cut-scene counts for the dialogue, whether or not it also skips.
        EXPECT_TRUE(level.m_bDialogueTouch);
        EXPECT_EQ(level.m_bSkipRequest, c.skips);
        EXPECT_EQ(level.m_bSkipped, !c.skips);
        EXPECT_EQ(level.m_nWaitTime, c.skips ? 600 : 0);
        EXPECT_EQ(Bench->effects().m_reverseGravitySFX.IsActive(), c.skips);
    }
    // A skip under way is not started again; outside a cut-scene nothing.
    level.m_nWaitTime = 100;
    // The last case left the skip request set, so this tap in the corner must not put the wait
    // back to 600.
    touch().tap(10, 10);
    EXPECT_EQ(level.m_nWaitTime, 100);
    level.m_bInCutScene = false;
    level.m_bSkipRequest = false;
    level.m_bDialogueTouch = false;
    touch().tap(10, 10);
    EXPECT_FALSE(level.m_bSkipRequest);
    EXPECT_FALSE(level.m_bDialogueTouch);
}

TEST_F(HudTest, ResultScreenTakesTheTouchUpOnly)
{
    hud().SetShowResult(true);
    // The finger going down has no effect on the result screen. The screen is done only when it
    // comes up, so one touch counts once.
    touch().press(420, 220);
    EXPECT_FALSE(hud().m_isButtonDown[0]);
    EXPECT_EQ(pad().m_nPendingPress, 0u);
    EXPECT_FALSE(hud().m_isResultDone);
    touch().release(420, 220);
    EXPECT_TRUE(hud().m_isResultDone);
}

// ---- Game over --------------------------------------------------------------------------

TEST_F(HudTest, WithLivesLeftTheCurtainRestartsTheLevel)
{
    HUD& h = hud();
    Bench->level().m_nLives = 2;
    _is_gameover = true;
    // The curtain goes from -320 to -138 in 90 updates at dt 33. With lives left it arrives
    // without freezing the level or enabling the retry button.
    for (int i = 0; i < 90; ++i)
        h.Update(33);
    EXPECT_EQ(h.m_curtainY, -138);
    EXPECT_FALSE(h.m_isFrozen);
    EXPECT_EQ(currentRect(33), (RectView{false, 110, 195, 227, 244}));
    // -1 is a marker that shows whether Render() wrote a request.
    Game->m_nRestartRequest = -1;
    h.Render();
    EXPECT_EQ(Game->m_nRestartRequest, 1);
    Game->m_nRestartRequest = -1;
    // The request is made again on every Render() while the curtain is down. The choice in the
    // retry box, in contrast, is carried out once.
    h.Render();
    EXPECT_EQ(Game->m_nRestartRequest, 1);
}

class GameOverTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so the failure has
        // to be checked here before Game is used.
        if (HasFatalFailure())
            return;
        Menus.reset(new MenuManager());
        Game->m_pMenuManager = Menus.get();
        Bench->level().m_nLives = 0;
    }
    void TearDown() override
    {
        if (Game)
        {
            Game->m_pMenuManager = nullptr;
            // A test may have pointed this at an actor on its own stack, which is gone by now if
            // an ASSERT ended the test early. It is cleared before the menu manager is destroyed.
            if (Menus)
                Menus->m_pMenuBoy = nullptr;
        }
        Menus.reset();
        HudTest::TearDown();
    }

    //! The curtain closes at dt 33 until the box is up.
    void closeCurtain()
    {
        _is_gameover = true;
        // The count assumes a curtain at -320. Each update gains 2 pixels, so 89 of them reach
        // -142, and the next one lands on -138 and opens the box.
        for (int i = 0; i < 89; ++i)
            hud().Update(33);
        // An ASSERT in a helper leaves only the helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(hud().m_curtainY, -142);
        ASSERT_FALSE(hud().m_isFrozen);
        hud().Update(33);
        ASSERT_EQ(hud().m_curtainY, -138);
    }

    std::unique_ptr<MenuManager> Menus;
};

TEST_F(GameOverTest, CurtainMovesInFloatSteps)
{
    _is_gameover = true;
    // The speed is about 4.57 pixels per 100 ms, or 1.51 at dt 33. -320 + 1.51 = -318.49 is cut to
    // -318, so each step gains 2. At dt 100, -314 + 4.57 = -309.43 is cut to -309.
    const int expected[] = {-318, -316, -314};
    for (int y : expected)
    {
        hud().Update(33);
        EXPECT_EQ(hud().m_curtainY, y);
    }
    // dt 100: 4.57 pixels, truncated toward zero.
    hud().Update(100);
    EXPECT_EQ(hud().m_curtainY, -309);
}

TEST_F(GameOverTest, NoLivesFreezesTheLevelBehindTheBox)
{
    velmora::testing::RecordingActor boy(102);
    boy.m_pNode = Bench->device()->getSceneManager()->addEmptySceneNode();
    ASSERT_NE(boy.m_pNode, nullptr);
    // The scene graph has its own reference to the node; this adds one for the actor's pointer.
    boy.m_pNode->grab();
    Menus->m_pMenuBoy = &boy;

    // No touch counts while the curtain closes.
    _is_gameover = true;
    touch().press(420, 220);
    EXPECT_FALSE(hud().m_isButtonDown[0]);
    touch().release(420, 220);
    // closeCurtain() counts its updates from the fully open position.
    hud().m_curtainY = -320;

    closeCurtain();
    EXPECT_TRUE(hud().m_isFrozen);
    EXPECT_EQ(currentRect(33), (RectView{true, 111, 245, 228, 294}));
    EXPECT_EQ(currentRect(34), (RectView{true, 258, 245, 375, 294}));
    // 0.7071068 is both the sine and the cosine of 45 degrees, so this quaternion is a turn of 90
    // degrees about Z.
    const irr::core::quaternion& turn = boy.m_pNode->getRotation();
    EXPECT_FLOAT_EQ(turn.X, 0.0f);
    EXPECT_FLOAT_EQ(turn.Y, 0.0f);
    EXPECT_FLOAT_EQ(turn.Z, 0.7071068f);
    EXPECT_FLOAT_EQ(turn.W, 0.7071068f);
    // The box waits: no restart.
    Game->m_nRestartRequest = -1;
    // With no lives the restart waits for the player's choice, so drawing the closed curtain must
    // not request one.
    hud().Render();
    EXPECT_EQ(Game->m_nRestartRequest, -1);
    // Further updates leave the curtain where it arrived.
    hud().Update(33);
    EXPECT_EQ(hud().m_curtainY, -138);

    // boy is destroyed when this test returns, before TearDown() runs, so the menu manager must
    // let go of it here.
    Menus->m_pMenuBoy = nullptr;
}

// Without a menu boy the box comes up all the same.
TEST_F(GameOverTest, MissingMenuBoyIsSkipped)
{
    closeCurtain();
    EXPECT_TRUE(hud().m_isFrozen);
    EXPECT_TRUE(currentRect(34)->enabled);
}

TEST_F(GameOverTest, RetryAndQuit)
{
    struct Case
    {
        const char* name;
        int x, y;
        int chosen;
    };
    // The points lie inside rectangles 33 and 34 as they stand once the box is up.
    const Case cases[] = {{"retry", 150, 260, 0}, {"quit", 300, 260, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second case needs an open curtain and an unfrozen HUD again, since closeCurtain()
        // starts its count from there.
        hud().Reset();
        Game->m_nRestartRequest = -1;
        Game->m_nNextGameState = -1;
        Menus->ClearMenuStack();
        closeCurtain();
        // Cleared after the curtain, so that only the sound of the button itself is compared.
        SoundRecorder::clear();

        touch().press(c.x, c.y);
        EXPECT_TRUE(hud().m_gameOverItems[c.chosen].m_isSelected);
        EXPECT_FALSE(hud().m_gameOverItems[1 - c.chosen].m_isSelected);
        // Letting go turns the selection into a command and plays the sound. Nothing else happens
        // until Render() carries the command out.
        touch().release(c.x, c.y);
        EXPECT_FALSE(hud().m_gameOverItems[c.chosen].m_isSelected);
        EXPECT_TRUE(hud().m_gameOverItems[c.chosen].m_isCommand);
        EXPECT_FALSE(hud().m_gameOverItems[1 - c.chosen].m_isCommand);
        EXPECT_EQ(SoundRecorder::played(), std::vector<int>{46});

        hud().Render();
        EXPECT_FALSE(hud().m_isFrozen);
        EXPECT_FALSE(hud().m_gameOverItems[c.chosen].m_isCommand);
        EXPECT_FALSE(currentRect(33)->enabled);
        EXPECT_FALSE(currentRect(34)->enabled);
        if (c.chosen == 0)
        {
            EXPECT_EQ(Game->m_nRestartRequest, 1);
            EXPECT_EQ(Game->m_nNextGameState, -1);
            EXPECT_EQ(Menus->TopPage(), nullptr);
        }
        else
        {
            EXPECT_EQ(Game->m_nNextGameState, GAME_STATE_MENU_LOADING);
            EXPECT_EQ(Menus->TopPage(), Menus->m_pages[MENU_PAGE_LOAD]);
            // Quitting also stops all sounds, exactly once, on the way to the menu.
            EXPECT_EQ(SoundRecorder::count(SoundCall::StopAll, -1), 1);
        }
        // Once chosen, nothing is done twice.
        SoundRecorder::clear();
        Game->m_nNextGameState = -1;
        hud().Render();
        EXPECT_EQ(Game->m_nNextGameState, -1);
        EXPECT_TRUE(SoundRecorder::calls().empty());
        // The flag is lowered so that the next case begins as a level in play.
        _is_gameover = false;
    }
}

// A finger that slides off a game-over button unselects it.
TEST_F(GameOverTest, LeavingAButtonUnselectsIt)
{
    closeCurtain();
    touch().press(150, 260);
    EXPECT_TRUE(hud().m_gameOverItems[0].m_isSelected);
    // A selection is lost without a cancel, so lifting the finger elsewhere does not choose
    // anything.
    touch().drag(150, 100);
    EXPECT_FALSE(hud().m_gameOverItems[0].m_isSelected);
    touch().release(150, 100);
}

// ---- Menus ----------------------------------------------------------------------------

TEST_F(HudTest, CheatPageOnlyOverAnOpenPauseMenu)
{
    // The calls go through the conditions one at a time: no manager, no pause page, a page that is
    // not open. The first must simply return, and the other two must leave the menu stack empty.
    hud().CallCheatPage(); // no menu manager
    MenuManager menus;
    Game->m_pMenuManager = &menus;
    hud().CallCheatPage(); // no pause page
    EXPECT_EQ(menus.TopPage(), nullptr);
    menus.CreateMenu(MENU_CATEGORY_IN_GAME);
    ASSERT_NE(menus.m_pages[MENU_PAGE_IN_GAME_MENU], nullptr);
    hud().CallCheatPage(); // not open
    EXPECT_EQ(menus.TopPage(), nullptr);
    // Creating the page was not enough; only once it is on the stack does the cheat page go on
    // top.
    menus.PushPage(menus.m_pages[MENU_PAGE_IN_GAME_MENU]);
    hud().CallCheatPage();
    ASSERT_NE(menus.TopPage(), nullptr);
    EXPECT_EQ(menus.TopPage()->m_id, MENU_PAGE_CHEAT);
    menus.ClearMenuStack();
    // menus is a local object, so the game must not keep its address after the test.
    Game->m_pMenuManager = nullptr;
}

// ---- The in-level state's action buttons ------------------------------------------------

TEST_F(HudTest, ActionButtonKeysByState)
{
    struct Case
    {
        HUD_STATE state;
        int x, y; //!< a point of the button
        unsigned int keys;
    };
    // The main button sends 0x200 normally, 0x100 with a snowball and both as a fish. The cannon
    // button at (360, 210) sends 0x100 only in the cannon state; in the normal state the same
    // touch gives no key.
    const Case cases[] = {
        {HUD_STATE_NORMAL, 440, 200, 0x200},   {HUD_STATE_SNOWBALL, 440, 200, 0x100},
        {HUD_STATE_FISH, 440, 200, 0x300},     {HUD_STATE_NORMAL, 320, 300, 0x100},
        {HUD_STATE_CANNON, 360, 210, 0x100},   {HUD_STATE_NORMAL, 360, 210, 0},
        {HUD_STATE_NORMAL, 420, 120, 0x8000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.x << "," << c.y);
        // The state is set without SetState(), so no layout or slide interferes and the test alone
        // decides which rectangle is enabled.
        hud().m_state = c.state;
        for (int id = 16; id <= 19; ++id)
            State.RectAt(id)->enabled = false;
        // The one button under the point, whatever the layout.
        RectEntry* r = nullptr;
        // Rectangles are tried in ascending id order and the search stops at the first hit, so
        // exactly one button can answer the touch.
        for (int id = 16; id <= 19; ++id)
            if (State.RectAt(id)->Contains(c.x, c.y))
            {
                State.RectAt(id)->enabled = true;
                r = State.RectAt(id);
                break;
            }
        ASSERT_NE(r, nullptr);
        // The release from the previous case is still pending, as no key update runs in this loop.
        clearPending();
        touch().press(c.x, c.y);
        EXPECT_EQ(pad().m_nPendingPress, c.keys);
        touch().release(c.x, c.y);
        EXPECT_EQ(pad().m_nPendingRelease, c.keys);
    }
}

TEST_F(HudTest, PausedLoadingAndResultGuards)
{
    // Paused: the keys still go, the HUD sees nothing.
    Game->m_bPaused = true;
    touch().press(420, 220);
    EXPECT_EQ(pad().m_nPendingPress, 0x200u);
    EXPECT_FALSE(hud().m_isButtonDown[0]);
    touch().release(420, 220);
    Game->m_bPaused = false;

    // Loading: dropped.
    for (int state : {GAME_STATE_LEVEL_LOADING, GAME_STATE_START_LEVEL, GAME_STATE_MENU_LOADING})
    {
        // In these states the touch is dropped before it reaches either the pad or the HUD, unlike
        // a pause, where the pad still gets its key.
        Game->m_nGameState = state;
        clearPending();
        touch().press(420, 220);
        EXPECT_EQ(pad().m_nPendingPress, 0u);
        EXPECT_FALSE(hud().m_isButtonDown[0]);
        touch().release(420, 220);
    }
    // Back to the playing state, or the touches below would be dropped as well.
    Game->m_nGameState = GAME_STATE_IN_LEVEL;

    // A leave releases the key only when cancelled.
    clearPending();
    touch().press(420, 220);
    touch().drag(300, 100);
    EXPECT_EQ(pad().m_nPendingRelease, 0u);
    // Called on the state rather than the HUD, since it is the state that turns action buttons
    // into pad keys.
    State.OnMouseLeave(16, true);
    EXPECT_EQ(pad().m_nPendingRelease, 0x200u);
    touch().release(300, 100);

    // Result screen: no keys.
    hud().SetShowResult(true);
    clearPending();
    touch().press(420, 220);
    touch().release(420, 220);
    EXPECT_EQ(pad().m_nPendingPress, 0u);
    EXPECT_EQ(pad().m_nPendingRelease, 0u);
}
} // namespace
