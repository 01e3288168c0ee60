#ifndef VELMORA_HUD_PARTS_H
#define VELMORA_HUD_PARTS_H

// What the HUD's files share (the class is split by concern: rectangles and
// the frame, touches and the pad, the play screen, the result and game-over
// screens, the scripted screens): touch rectangles, keys, layout constants
// and the small drawing helpers.

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <cwchar>

#include "ASprite.h"
#include "ActorFlags.h"
#include "CBoy.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "FillTexture.h"
#include "GamePad.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "Scene3d.h"
#include "StringManager.h"
#include "SpecialFXManager.h"
#include "WaypointKinds.h"
#include "quaternion.h"
#include "zqGameState.h"

namespace hud_parts
{
const char* const k_grayTexture = "resultBackGround";
const char* const k_resultLineTexture = "resultLine.tga";

// Touch rectangles of the in-level state that the HUD answers.
const int RECT_MAIN = 16;
const int RECT_ATTACK = 17;
const int RECT_CANNON = 18;
const int RECT_DOOR = 19;
const int RECT_PAUSE = 20;
const int RECT_PAD = 21;
const int RECT_RETRY = 33;
const int RECT_QUIT = 34;

// The game-over box's rectangles once the curtain has arrived (corners).
const int k_retryCorners[4] = {111, 245, 228, 294};
const int k_quitCorners[4] = {258, 245, 375, 294};

const int SFX_SELECT = 46;

//! The final boss's level.
const int FINAL_BOSS_LEVEL = 25;

// The slide of the button groups: pixels per update, fully hidden.
const int SLIDE_STEP = 30;
const int SLIDE_HIDDEN = 130;

//! The curtain has arrived from this position on.
const int CURTAIN_ARRIVED = -140;
const int CURTAIN_OPEN = -320;

//! A cut-scene is skipped by a touch ending at x <= 59, y <= 49; the level
//! ends it once this delay (ms) has run out.
const int SKIP_CORNER_X = 59;
const int SKIP_CORNER_Y = 49;
const int SKIP_DELAY = 600;

//! The menu boy faces the camera in the game-over box.
const float GAME_OVER_BOY_TURN = 0.7071068f;

// Sprite banks the HUD draws with; the level's background bank is added.
const int k_hudSprites[] = {9, 10, 54, 61, 57};
const int STAR_SPRITE = 54;
const int WORD_SPRITE = 1;

//! Pad direction bits: 1 up, 2 down, 4 left, 8 right, times 16 to run.
//! The key of direction bit b (0-7).
inline unsigned int directionKey(int b)
{
    return b < 4 ? GAMEPAD_KEY_WALK_UP << b : GAMEPAD_KEY_RUN_UP << (b - 4);
}

//! Every key a pad code presses.
inline unsigned int codeKeys(int code)
{
    unsigned int keys = 0;
    for (int b = 0; b < 8; ++b)
        if (code & (1 << b))
            keys |= directionKey(b);
    return keys;
}

inline bool isSpecialState(int s)
{
    return s == HUD_STATE_FAT || s == HUD_STATE_FISH || s == HUD_STATE_SWIM || s == HUD_STATE_SNOWBALL;
}

inline bool isLandState(int s)
{
    return s == HUD_STATE_NORMAL || s == HUD_STATE_FIRE || s == HUD_STATE_SHOOT || s == HUD_STATE_COOKIE;
}

inline bool withinGrab(int x, int y)
{
    const int dx = x - HUD_PAD_CENTRE_X;
    const int dy = y - HUD_PAD_CENTRE_Y;
    return dx * dx + dy * dy <= HUD_PAD_GRAB_RADIUS * HUD_PAD_GRAB_RADIUS;
}

//! Near code (distance at most 14) or far code (times 16) of a direction.
inline int nearOrFar(int distance, int near)
{
    return distance < JOYSTICK_RUN_DISTANCE ? near : near * 16;
}

//! One axis of the ball clamp: the limit along the direction.
inline int clampLimit(double v, bool flip)
{
    const double edge = JOYSTICK_BALL_MAX_MOVE_DISTANCE - 0.5;
    int limit;
    if (v > edge)
        limit = JOYSTICK_BALL_MAX_MOVE_DISTANCE;
    else if (v < -edge)
        limit = -JOYSTICK_BALL_MAX_MOVE_DISTANCE;
    else
        limit = static_cast<int>(v);
    return flip ? -limit : limit;
}

inline int clampAxis(int value, int limit)
{
    if (value < 0)
        return value > limit ? value : limit;
    return value < limit ? value : limit;
}

inline CLevel* level()
{
    return getGame()->m_pLevel;
}

const int SCREEN_W = 480;
const int SCREEN_H = 320;

const uint32_t BLACK = 0xFF000000;
const uint32_t DIM_BLACK = 0xA0000000;
const uint32_t WHITE = 0xFFFFFFFF;

// Sprite banks of the play and result screens.
const int ICON_SPRITE = 9;
const int PAD_SPRITE = 57;
const int INK_SPRITE = 27;
const int DIAMOND_SPRITE = 17;
const int STAR_COIN_SPRITE = 18;
const int HAT_SPRITE = 26;

// Fonts.
const int BIG_FONT = 2;
const int MIDDLE_FONT = 3;

// Text anchors.
const int ANCHOR_CENTRE = 3;
const int ANCHOR_ROW = 40;

// Texts.
const int TEXT_LEVEL_TITLE = 63; //!< plus the level index
const int TEXT_RESULT_TITLE = 99;
const int TEXT_RESULT_TOTAL = 100;
const int TEXT_RESULT_PROMPT = 101;
const int TEXT_GAME_OVER = 103;
const int TEXT_GAME_OVER_QUESTION = 104;

const int MUSIC_RESULT = 98;

//! Player motions the HUD reacts to.
const int MOTION_NO_HUD = 38;

//! Title card: its text slides in over 500 ms, stays until 1500 ms and
//! slides out (the count-down runs from high to low).
const int TITLE_SLIDE = 500;
const int TITLE_STAY = 1500;

// Time bars: full width of the form bar and of the flight bar.
const int TIME_BAR_WIDTH = 80;
const int FLIGHT_BAR_WIDTH = 42;
const int FAT_TOTAL = 20000;
const int FIRE_TOTAL = 10000;
const int FLIGHT_TOTAL = 5000;

//! Result prompt: shown for the first 600 ms of every 901.
const uint64_t PROMPT_SHOWN = 600;
const uint64_t PROMPT_PERIOD = 900;

//! Game-over box: the menu boy stands this deep under the screen centre.
const float GAME_OVER_BOY_DEPTH = 15.0f;

//! Frames of the pad picture by pressed direction: the first, then three
//! more; and the ball point.
struct PadLook
{
    int frames[4];
    int ballX, ballY;
};

//! Pressed direction of a pad code: index into k_padLooks.
inline int padLookIndex(int code)
{
    const bool left = (code & 0x44) != 0;
    const bool right = (code & 0x88) != 0;
    const bool up = (code & 0x11) != 0;
    const bool down = (code & 0x22) != 0;
    if (up && left)
        return 5;
    if (down && left)
        return 6;
    if (up && right)
        return 7;
    if (down && right)
        return 8;
    if (up)
        return 1;
    if (down)
        return 2;
    if (left)
        return 3;
    if (right)
        return 4;
    return 0;
}

const PadLook k_padLooks[9] = {
    {{-1, -1, -1, -1}, 31, 210}, // none
    {{12, 1, 2, 8}, 31, 207},    // up
    {{11, 5, 6, 4}, 31, 213},    // down
    {{9, 7, 8, 6}, 28, 210},     // left
    {{10, 3, 2, 4}, 34, 210},    // right
    {{9, 8, 7, 1}, 28, 207},     // up and left
    {{9, 6, 7, 5}, 28, 213},     // down and left
    {{10, 2, 3, 1}, 34, 207},    // up and right
    {{10, 4, 3, 5}, 34, 213},    // down and right
};

const int PAD_X = 17;
const int PAD_Y = 196;

inline ASprite* sprite(int i)
{
    ASprite** table = getGame()->m_pSprites;
    return table ? table[i] : nullptr;
}

//! Frame f of a bank at (x, y); with a colour, in that colour.
inline void paint(ASprite* bank, int f, int x, int y, uint32_t colour = 0, bool coloured = false, int cutW = 0)
{
    if (!bank)
        return;
    EXT_DRAW_INFO ext;
    ext.m_nColor = colour;
    bank->PaintFrame(f, x, y, 0, 0, 0, 255, 0, 100, 100, cutW, 0, coloured ? &ext : nullptr, nullptr);
}

inline void paintIn(ASprite* bank, int f, int x, int y, uint32_t colour, int cutW = 0)
{
    paint(bank, f, x, y, colour, true, cutW);
}

inline void text(int font, int id, int x, int y, int anchor)
{
    if (StringManager* strings = getGame()->m_pStringManager)
        strings->DrawString(font, id, x, y, anchor, 255, 0, 100, 100, false, false);
}

inline void number(int font, int value, int x, int y, int anchor)
{
    StringManager* strings = getGame()->m_pStringManager;
    if (!strings)
        return;
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%d", value);
    strings->DrawString(font, buffer, x, y, anchor, 255, 0, 100, 100, false, false);
}

inline void word(int font, const wchar_t* w, int x, int y, int anchor)
{
    if (StringManager* strings = getGame()->m_pStringManager)
        strings->DrawString(font, w, x, y, anchor, 255, 0, 100, 100, false, false);
}

//! The level's player, when it is the boy.
inline CBoy* player()
{
    const CLevel* lvl = level();
    return lvl ? dynamic_cast<CBoy*>(lvl->m_pPlayer) : nullptr;
}

//! Boss levels: the last stage of each world.
inline bool isBossLevel(const CLevel& lvl)
{
    const int world = lvl.GetCurWorld();
    const int stage = lvl.GetCurLevel();
    return (world >= 0 && world <= 4 && stage == 3) || (world == 5 && stage == 5);
}

//! Points of the star coins collected in a level by their mask.
inline int starCoins(int mask)
{
    switch (mask)
    {
    case 7:
        return 3;
    case 1:
    case 2:
    case 4:
        return 1;
    case 0:
        return 0;
    default:
        return 2;
    }
}

//! The lives icon by the player's form.
inline int livesIcon(int form)
{
    switch (form)
    {
    case 1:
        return 50;
    case 2:
        return 14;
    case 3:
        return 13;
    case 5:
        return 16;
    case 6:
        return 15;
    default:
        return 11;
    }
}

//! Digits: frame n + 1 of the icon bank shows n. Two digits from 10 on.
inline void digits(ASprite* icons, int n, int x, int y)
{
    if (n < 0)
        return;
    if (n >= 10)
    {
        paint(icons, n / 10 + 1, x, y);
        paint(icons, n % 10 + 1, x + 15, y);
    }
    else
        paint(icons, n + 1, x, y);
}

inline bool restartRequested()
{
    return getGame()->m_nRestartRequest >= 0;
}

inline bool menuLoadingPending()
{
    return getGame()->m_nNextGameState == GAME_STATE_MENU_LOADING;
}

inline void grayRect(int x0, int y0, int x1, int y1, uint32_t colour, int ornaments = 0,
              irr::core::dimension2d<int>* offset = nullptr, bool alt = false)
{
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->DrawGrayRect(irr::core::rect<int>(x0, y0, x1, y1), irr::video::SColor(colour), ornaments, offset,
                            alt);
}

inline void queueMesh(irr::scene::ISceneNode* node, int camera)
{
    Scene3d* scene = getGame()->m_pScene;
    if (scene && node)
        scene->DrawSingleMesh(node, camera);
}
} // namespace hud_parts

#endif
