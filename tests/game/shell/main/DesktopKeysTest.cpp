// Level 0 of the sample data played with the keyboard: SDL key events pushed
// into the running game hold the HUD's controls as fingers of their own
// while the level is played, and do nothing in the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include <SDL/SDL.h>

#include "CBoy.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GamePad.h"
#include "HUD.h"
#include "LevelZeroRun.h"
#include "ResizingWindow.h"
#include "SampleData.h"
#include "StoryRun.h"

namespace sd = velmora::sampledata;
using velmora::testing::runLevelZero;

namespace
{
void pushKey(SDLKey sym, bool down)
{
    velmora::testing::storyKey(sym, down);
}

// Queues a focus change for the running game: gain 0 tells it that input focus and the active
// state are both lost, gain 1 that both are back. SDL_PushEvent only queues the event, so its
// effect shows once the game has read its events.
void pushFocus(bool gain)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = gain ? 1 : 0;
    e.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    SDL_PushEvent(&e);
}

// The keys held and those newly pressed, joined in one mask, so that neither kind is missed by a
// look once a frame. Without a game pad the mask is 0, which reads as no key.
unsigned padKeys()
{
    GamePad* pad = getGame()->m_pGamePads ? getGame()->m_pGamePads->GetGamePad(0) : nullptr;
    return pad ? static_cast<unsigned>(pad->GetKeys() | pad->GetKeysPressed()) : 0u;
}

// Looks at touch slots 1 to 4, as the end of the range is exclusive; slot 0 is left out.
bool anyKeyFinger()
{
    return std::any_of(touchDown + 1, touchDown + 5, [](unsigned char d) { return d != 0; });
}

//! By this frame the player has landed and stands at his way point.
const int k_landed = 150;

// The sample data in a temporary folder of its own. Members go in reverse order, so the folder is
// destroyed before the guard. A constructor cannot use ASSERT, hence the result is kept in ok for
// the test to check first.
struct Generated
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
    bool ok = false;
    Generated()
    {
        std::ostringstream log;
        ok = sd::generate(dir.path(), log) == sd::Result::Written;
    }
};
} // namespace

// The level part runs on frame numbers: Right is held from 150 to 180, Right and Space from 210 to
// 225, Escape from 260 to 262, and Right is pressed again in the pause at 280. The callbacks only
// gather values; the checks follow once the run has ended.
TEST(DesktopKeys, ArrowsRunSpaceJumpsEscapePausesAndTheMenusIgnoreThem)
{
    Generated data;
    ASSERT_TRUE(data.ok);
    int menuFrames = 0;
    bool fingerInMenus = false, leftMenus = false;
    irr::core::vector3df p0, p1, p2, p3;
    float peak = -99;
    unsigned runKeys = 0, jumpKeys = 0;
    int padCode = -1;
    // The two pause flags start opposite to what is expected, so a look that never happens fails
    // the test.
    bool pausedBeforeEscape = true, pausedAfterEscape = false, fingerInPause = false;
    const auto run = runLevelZero(
        data.dir.path(),
        [&](int n, CMainGame* game) {
            CBoy* boy = dynamic_cast<CBoy*>(game->m_pLevel->m_pPlayer);
            if (!boy)
                return false;
            if (n == k_landed)
            {
                p0 = boy->m_Pos;
                pushKey(SDLK_RIGHT, true);
            }
            // Starts one frame after the press, since the key is only queued at frame 150, and
            // gathers the mask over all frames up to 179.
            if (n > k_landed && n < k_landed + 30)
                runKeys |= padKeys();
            if (n == k_landed + 15)
                padCode = game->m_pHUD->m_padCode;
            if (n == k_landed + 30)
            {
                p1 = boy->m_Pos;
                pushKey(SDLK_RIGHT, false);
            }
            // Run and jump in the same frames: two fingers at once.
            if (n == k_landed + 60)
            {
                // A fresh starting point after 30 frames without keys, so that the jump is
                // measured apart from the first run.
                p2 = boy->m_Pos;
                pushKey(SDLK_RIGHT, true);
                pushKey(SDLK_SPACE, true);
            }
            if (n > k_landed + 60 && n < k_landed + 75)
            {
                jumpKeys |= padKeys();
                // The highest point of the whole window is kept, as he may already be falling
                // again when the keys are let go.
                peak = std::max(peak, boy->m_Pos.Z);
            }
            if (n == k_landed + 75)
            {
                p3 = boy->m_Pos;
                pushKey(SDLK_SPACE, false);
                pushKey(SDLK_RIGHT, false);
            }
            if (n == k_landed + 110)
            {
                // Read before Escape is queued, so it shows the state the key has yet to change.
                pausedBeforeEscape = game->IsIngamePause();
                pushKey(SDLK_ESCAPE, true);
            }
            if (n == k_landed + 112)
                pushKey(SDLK_ESCAPE, false);
            if (n == k_landed + 130)
            {
                pausedAfterEscape = game->IsIngamePause();
                pushKey(SDLK_RIGHT, true);
            }
            if (n > k_landed + 130)
                fingerInPause = fingerInPause || anyKeyFinger();
            return n < k_landed + 140;
        },
        [&](CMainGame* game) {
            // The menus: the same keys pressed and released reach nothing.
            ++menuFrames;
            // Each key goes down once at menu frame 2 and up at frame 6; the looks go on until
            // frame 10 and so cover the time after the release too.
            if (menuFrames == 2)
                for (SDLKey k : {SDLK_RIGHT, SDLK_SPACE, SDLK_x, SDLK_ESCAPE})
                    pushKey(k, true);
            if (menuFrames == 6)
                for (SDLKey k : {SDLK_RIGHT, SDLK_SPACE, SDLK_x, SDLK_ESCAPE})
                    pushKey(k, false);
            fingerInMenus = fingerInMenus || anyKeyFinger();
            leftMenus = leftMenus || game->m_nGameState != GAME_STATE_MAIN_MENU;
            return menuFrames >= 10;
        });
    // Without a level played, the positions and masks would still hold their starting values, so
    // these two checks stop the test before the rest.
    ASSERT_EQ(run.rc, 0) << run.err;
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_FALSE(fingerInMenus);
    EXPECT_FALSE(leftMenus);

    // Right: the pad held at its far right, the run key, along the path.
    EXPECT_EQ(padCode, 128);
    EXPECT_NE(runKeys & GAMEPAD_KEY_RUN_RIGHT, 0u);
    // Y runs along the path and Z is the height: he must get more than 2 units on while his height
    // stays within 0.05, a run without a jump.
    EXPECT_GT(p1.Y - p0.Y, 2.0f) << "from " << p0.Y << " to " << p1.Y;
    EXPECT_NEAR(p1.Z, p0.Z, 0.05f);
    // Right and Space: he rises while he moves on.
    EXPECT_NE(jumpKeys & GAMEPAD_KEY_JUMP, 0u);
    EXPECT_NE(jumpKeys & GAMEPAD_KEY_RUN_RIGHT, 0u);
    EXPECT_GT(peak, p2.Z + 0.5f);
    EXPECT_GT(p3.Y - p2.Y, 1.0f) << "from " << p2.Y << " to " << p3.Y;
    // Escape: the pause menu; there the keys hold nothing.
    EXPECT_FALSE(pausedBeforeEscape);
    EXPECT_TRUE(pausedAfterEscape);
    EXPECT_FALSE(fingerInPause);
}

// No key release is sent here, so the loss of focus at frame 160 is what must free the finger and
// centre the pad by frame 162.
TEST(DesktopKeys, AFocusLossLetsTheHeldPadGo)
{
    Generated data;
    ASSERT_TRUE(data.ok);
    // None of these starting values, nor those of the two flags below, meets its check at the end,
    // so a skipped frame cannot pass.
    int codeHeld = -1, codeAfter = -1, padTouchAfter = 0;
    bool fingerHeld = false, fingerAfter = true;
    const auto run = runLevelZero(data.dir.path(), [&](int n, CMainGame* game) {
        if (n == k_landed)
            pushKey(SDLK_RIGHT, true);
        if (n == k_landed + 10)
        {
            codeHeld = game->m_pHUD->m_padCode;
            fingerHeld = touchDown[1] != 0;
            // Sent after the held state has been read in this same frame.
            pushFocus(false);
        }
        if (n == k_landed + 12)
        {
            codeAfter = game->m_pHUD->m_padCode;
            padTouchAfter = game->m_pHUD->m_padTouchX;
            fingerAfter = touchDown[1] != 0;
            pushFocus(true);
        }
        return n < k_landed + 14;
    });
    ASSERT_EQ(run.rc, 0) << run.err;
    ASSERT_TRUE(run.inLevel) << run.err;
    EXPECT_TRUE(fingerHeld) << run.err;
    EXPECT_EQ(codeHeld, 128);
    EXPECT_FALSE(fingerAfter);
    EXPECT_EQ(padTouchAfter, -1);
    EXPECT_EQ(codeAfter, 0);
}
