#include "HUD.h"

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

namespace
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
unsigned int directionKey(int b)
{
    return b < 4 ? GAMEPAD_KEY_WALK_UP << b : GAMEPAD_KEY_RUN_UP << (b - 4);
}

//! Every key a pad code presses.
unsigned int codeKeys(int code)
{
    unsigned int keys = 0;
    for (int b = 0; b < 8; ++b)
        if (code & (1 << b))
            keys |= directionKey(b);
    return keys;
}

bool isSpecialState(int s)
{
    return s == HUD_STATE_FAT || s == HUD_STATE_FISH || s == HUD_STATE_SWIM || s == HUD_STATE_SNOWBALL;
}

bool isLandState(int s)
{
    return s == HUD_STATE_NORMAL || s == HUD_STATE_FIRE || s == HUD_STATE_SHOOT || s == HUD_STATE_COOKIE;
}

bool withinGrab(int x, int y)
{
    const int dx = x - HUD_PAD_CENTRE_X;
    const int dy = y - HUD_PAD_CENTRE_Y;
    return dx * dx + dy * dy <= HUD_PAD_GRAB_RADIUS * HUD_PAD_GRAB_RADIUS;
}

//! Near code (distance at most 14) or far code (times 16) of a direction.
int nearOrFar(int distance, int near)
{
    return distance < JOYSTICK_RUN_DISTANCE ? near : near * 16;
}

//! One axis of the ball clamp: the limit along the direction.
int clampLimit(double v, bool flip)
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

int clampAxis(int value, int limit)
{
    if (value < 0)
        return value > limit ? value : limit;
    return value < limit ? value : limit;
}

CLevel* level()
{
    return getGame()->m_pLevel;
}
} // namespace

HUD::HUD() : m_isShown(false), m_isFrozen(false)
{
    m_blinkTime = GetCurrentTimeMiliseconds();
    ASprite* words = getGame()->m_pSprites ? getGame()->m_pSprites[WORD_SPRITE] : nullptr;
    const int32_t xs[2] = {170, 317};
    for (int i = 0; i < 2; ++i)
    {
        MenuItem& item = m_gameOverItems[i];
        item.m_x = xs[i];
        item.m_y = 270;
        item.m_textId = 20 + i;
        item.m_sprite = words;
        item.m_spriteSelected = words;
        item.m_frame = 27;
        item.m_frameSelected = 28;
        item.m_font = 2;
        item.m_isVisible = true;
        item.m_isSelected = false;
        item.m_pNextPage = nullptr;
        item.m_textOffsetX = 0;
        item.m_textOffsetY = 0;
    }
}

HUD::~HUD()
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    // The menus and the iris keep textures of the same name: only ours goes.
    if (m_pGrayTexture && driver)
        driver->removeTexture(m_pGrayTexture);
    m_pGrayTexture = nullptr;
    for (AspriteInstance*& star : m_starAnims)
    {
        delete star;
        star = nullptr;
    }
}

void HUD::Init()
{
    CMainGame* game = getGame();
    for (int sprite : k_hudSprites)
        game->LoadSprite(sprite);
    if (const CLevel* lvl = game->m_pLevel)
    {
        const int world = lvl->GetCurWorld();
        const int stage = lvl->GetCurLevel();
        if (world == 1 && stage == 3)
        {
            game->LoadSprite(27);
            game->LoadSprite(13);
        }
        else if (world <= 4)
            game->LoadSprite(12 + world);
        else
            game->LoadSprite(stage == 5 ? 16 : 12 + stage);
    }
    irr::video::IVideoDriver* driver = game->m_pDriver;
    m_pResultLine = driver ? driver->getTexture(k_resultLineTexture) : nullptr;
    m_inkAlpha = 255;
    m_curtainY = CURTAIN_OPEN;
    if (!m_pGrayTexture)
        m_pGrayTexture = AddFillTexture(driver, k_grayTexture, 0xFFFFFFFF);
    m_tutorial.Init();
    ASprite* stars = game->m_pSprites ? game->m_pSprites[STAR_SPRITE] : nullptr;
    for (AspriteInstance*& star : m_starAnims)
    {
        delete star;
        star = new AspriteInstance(stars);
    }
    m_isFrozen = false;
    ResetAllButton();
    m_curtainY = CURTAIN_OPEN;
    SwitchOn(RECT_PAUSE);
    m_tutorial.Reset();
}

void HUD::Reset()
{
    m_isResultSaved = false;
    ResetAllButton();
    m_curtainY = CURTAIN_OPEN;
    SwitchOn(RECT_PAUSE);
    m_tutorial.Reset();
}

// ---- Rectangles and keys ------------------------------------------------------

RectEntry* HUD::Rect(int i)
{
    zqGameState* state = getGame()->CurrentState();
    return state ? state->RectAt(i) : nullptr;
}

GamePad* HUD::Pad()
{
    GamePadManager* pads = getGame()->m_pGamePads;
    return pads ? pads->GetGamePad(0) : nullptr;
}

void HUD::SwitchOff(int i)
{
    if (RectEntry* r = Rect(i))
    {
        r->enabled = false;
        r->DropHold();
    }
    if (i >= RECT_MAIN && i <= RECT_DOOR)
        m_isButtonDown[i - RECT_MAIN] = false;
}

void HUD::SwitchOn(int i)
{
    if (RectEntry* r = Rect(i))
        r->enabled = true;
}

void HUD::ReleaseKeys(int bits)
{
    if (GamePad* pad = Pad())
        pad->KeyboardKeyReleased(bits);
}

void HUD::ResetAllButton()
{
    for (int i : {RECT_PAD, RECT_MAIN, RECT_ATTACK, RECT_CANNON, RECT_DOOR})
        if (RectEntry* r = Rect(i))
            r->DropHold();
    for (bool& down : m_isButtonDown)
        down = false;
    m_padX = m_padY = 0;
    m_padPrevX = m_padPrevY = 0;
    m_padTouchX = m_padTouchY = -1;
    m_pauseColor = BUTTON_UP_COLOR;
    ReleaseKeys(GAMEPAD_KEY_JUMP | GAMEPAD_KEY_ATTACK);
    m_padCode = 0;
    for (MenuItem& item : m_gameOverItems)
        item.m_isSelected = false;
}

void HUD::ResetButtonD()
{
    if (RectEntry* r = Rect(RECT_DOOR))
        r->DropHold();
    m_isButtonDown[RECT_DOOR - RECT_MAIN] = false;
    ReleaseKeys(GAMEPAD_KEY_ACTION);
}

void HUD::SetState(HUD_STATE state)
{
    if (state == m_state)
        return;
    m_prevState = m_state;
    m_state = state;
    m_slidePhase = 1;
    UpdateTouchRect();
}

void HUD::UpdateTouchRect()
{
    if (m_state == HUD_STATE_CANNON)
    {
        SwitchOff(RECT_PAD);
        m_padTouchX = m_padTouchY = -1;
        m_padPrevX = m_padPrevY = 0;
        SwitchOff(RECT_MAIN);
        SwitchOff(RECT_ATTACK);
        SwitchOn(RECT_CANNON);
        ReleaseKeys(GAMEPAD_KEY_JUMP | GAMEPAD_KEY_ATTACK);
    }
    else if (isSpecialState(m_state))
    {
        SwitchOn(RECT_PAD);
        SwitchOn(RECT_MAIN);
        SwitchOff(RECT_ATTACK);
        SwitchOff(RECT_CANNON);
        ReleaseKeys(GAMEPAD_KEY_ATTACK);
    }
    else if (isLandState(m_state))
    {
        SwitchOn(RECT_PAD);
        SwitchOn(RECT_MAIN);
        SwitchOn(RECT_ATTACK);
        SwitchOff(RECT_CANNON);
    }
    // The snowball's main button sent attack.
    if (m_prevState == HUD_STATE_SNOWBALL)
        ReleaseKeys(GAMEPAD_KEY_ATTACK);
}

void HUD::SetShowResult(bool show)
{
    m_showResult = show;
}

void HUD::EnableEnterDoorButton(bool on)
{
    if (on)
        m_isDoorButtonOn = true;
}

void HUD::SetButtonInGameMenuDown(bool down)
{
    m_pauseColor = down ? BUTTON_DOWN_COLOR : BUTTON_UP_COLOR;
}

void HUD::CallCheatPage()
{
    CMainGame* game = getGame();
    MenuManager* menus = game->m_pMenuManager;
    if (!menus || !game->IsIngamePause())
        return;
    menus->PushPage(menus->m_pages[MENU_PAGE_CHEAT]);
}

// ---- Touches ----------------------------------------------------------------------

bool HUD::CurtainClosing() const
{
    return _is_gameover && m_curtainY < CURTAIN_ARRIVED;
}

bool HUD::GameOverBoxUp() const
{
    const CLevel* lvl = level();
    return _is_gameover && lvl && lvl->m_nLives == 0 && m_curtainY >= CURTAIN_ARRIVED;
}

bool HUD::TouchesBlocked() const
{
    const CLevel* lvl = level();
    const bool finalBossEnd = lvl && lvl->m_nLevel == FINAL_BOSS_LEVEL && boss_second_stage;
    return CurtainClosing() || finalBossEnd || m_blackout != 0;
}

void HUD::ReleasePad()
{
    m_padTouchX = m_padTouchY = -1;
    ProcessJoystick(irr::core::vector2d<double>(0, 0));
}

void HUD::ReleaseTouch(int id)
{
    if (id >= RECT_MAIN && id <= RECT_DOOR)
        m_isButtonDown[id - RECT_MAIN] = false;
    else if (id == RECT_PAD)
        ReleasePad();
}

void HUD::GrabPad(int x, int y)
{
    if (withinGrab(x, y))
    {
        m_padTouchX = x;
        m_padTouchY = y;
    }
}

void HUD::OnMouseEnter(int x, int y, int id, bool)
{
    if (TouchesBlocked())
        return;
    if (GameOverBoxUp())
    {
        if (id == RECT_RETRY)
            m_gameOverItems[0].m_isSelected = true;
        else if (id == RECT_QUIT)
            m_gameOverItems[1].m_isSelected = true;
    }
    if (m_showResult)
        return;
    if (id >= RECT_MAIN && id <= RECT_DOOR)
        m_isButtonDown[id - RECT_MAIN] = true;
    else if (id == RECT_PAUSE)
    {
        const SpecialFXManager* fx = getGame()->m_pSpecialFX;
        if (!(fx && fx->m_circleState != 0))
            m_pauseColor = BUTTON_DOWN_COLOR;
    }
    else if (id == RECT_PAD)
    {
        GrabPad(x, y);
        // A free pad (-1, -1) lies outside the grab circle.
        if (withinGrab(m_padTouchX, m_padTouchY))
            ProcessJoystick(irr::core::vector2d<double>(x - HUD_PAD_CENTRE_X, y - HUD_PAD_CENTRE_Y));
    }
}

void HUD::OnMouseAction(int x, int y, int id, bool)
{
    if (TouchesBlocked())
    {
        // A button or the pad held before the touches were shut off must
        // not stay held: the lift still lets go of it.
        ReleaseTouch(id);
        return;
    }
    CLevel* lvl = level();
    if (lvl && lvl->m_bInCutScene)
        lvl->m_bDialogueTouch = true;
    if (m_showResult)
    {
        m_isResultDone = true;
        return;
    }
    if (GameOverBoxUp())
    {
        if (id == RECT_RETRY || id == RECT_QUIT)
        {
            MenuItem& chosen = m_gameOverItems[id == RECT_RETRY ? 0 : 1];
            MenuItem& other = m_gameOverItems[id == RECT_RETRY ? 1 : 0];
            chosen.m_isSelected = false;
            other.m_isCommand = false;
            chosen.m_isCommand = true;
            CSfxPlayer::m_instance.Play(SFX_SELECT, 1, 100);
        }
    }
    else
    {
        ReleaseTouch(id);
        if (id == RECT_PAUSE)
            m_pauseColor = BUTTON_UP_COLOR;
    }
    if (lvl && lvl->m_bInCutScene && !lvl->m_bSkipRequest && x <= SKIP_CORNER_X && y <= SKIP_CORNER_Y)
    {
        lvl->m_bSkipRequest = true;
        lvl->m_bSkipped = false;
        lvl->m_nWaitTime = SKIP_DELAY;
        if (SpecialFXManager* fx = getGame()->m_pSpecialFX)
            fx->m_reverseGravitySFX.Active(_is_magnetic);
    }
}

void HUD::OnMouseLeave(int id, bool cancelled)
{
    if (GameOverBoxUp())
    {
        if (id == RECT_RETRY)
            m_gameOverItems[0].m_isSelected = false;
        else if (id == RECT_QUIT)
            m_gameOverItems[1].m_isSelected = false;
    }
    if (id == RECT_PAUSE)
        m_pauseColor = BUTTON_UP_COLOR;
    // A finger sliding off a button keeps it held until the touch ends.
    if (cancelled)
        ReleaseTouch(id);
}

void HUD::OnMouseDrag(int x, int y, int, int, int id, bool)
{
    if (TouchesBlocked() || m_showResult || id != RECT_PAD)
        return;
    if (m_padTouchX == -1 && m_padTouchY == -1)
        GrabPad(x, y);
    // A drag that holds no pad (it came down and stays outside the grab
    // circle) presses nothing.
    if (withinGrab(m_padTouchX, m_padTouchY))
        ProcessJoystick(irr::core::vector2d<double>(x - HUD_PAD_CENTRE_X, y - HUD_PAD_CENTRE_Y));
}

// ---- Virtual pad --------------------------------------------------------------------

void HUD::ProcessJoystick(irr::core::vector2d<double> offset)
{
    const double x = offset.X;
    const double y = offset.Y;
    const double d = std::sqrt(x * x + y * y);
    const double pi = 3.14159265358979323846;
    double a = std::atan2(-y, x) * 180.0 / pi;
    if (a < 0.0)
        a += 360.0;

    int code = 0;
    if (d >= JOYSTICK_WALK_DISTANCE)
    {
        ComputeDPadDirection(static_cast<int>(d), static_cast<float>(a));
        code = m_padCode;
    }

    GamePad* pad = Pad();
    if (pad)
    {
        const unsigned int held = pad->GetKeys() & ~pad->GetKeysPressed();
        if (held)
            for (int b = 0; b < 8; ++b)
                if ((held & directionKey(b)) && !(code & (1 << b)))
                    pad->KeyboardKeyReleased(static_cast<int>(directionKey(b)));
    }

    m_padCode = code;
    if (d >= JOYSTICK_WALK_DISTANCE && pad)
        pad->KeyboardKeyPressed(static_cast<int>(codeKeys(code)));

    const double rad = a * pi / 180.0;
    const int xLimit = clampLimit(JOYSTICK_BALL_MAX_MOVE_DISTANCE * std::cos(rad), false);
    const int yLimit = clampLimit(JOYSTICK_BALL_MAX_MOVE_DISTANCE * std::sin(rad), true);
    m_padX = clampAxis(static_cast<int>(x), xLimit);
    m_padY = clampAxis(static_cast<int>(y), yLimit);
}

void HUD::ComputeDPadDirection(int distance, float angle)
{
    if (!(angle >= 0.0f && angle < 360.0f))
        return;
    int near;
    if (angle >= 337.5f || angle < 22.5f)
        near = 8;
    else if (angle < 67.5f)
        near = 9;
    else if (angle < 112.5f)
        near = 1;
    else if (angle < 157.5f)
        near = 5;
    else if (angle < 202.5f)
        near = 4;
    else if (angle < 247.5f)
        near = 6;
    else if (angle < 292.5f)
        near = 2;
    else
        near = 10;
    m_padCode = nearOrFar(distance, near);
}

void HUD::ComputeJoyStickDirection(int distance, float angle)
{
    if (!(angle >= 0.0f && angle < 360.0f))
        return;
    // In the air the side sectors are wider.
    const float b = _is_in_air ? 315.0f : 292.5f;
    const float c = _is_in_air ? 225.0f : 247.5f;
    int near;
    if (angle >= b || angle < 67.5f)
        near = 8;
    else if (angle < 112.5f)
        near = 1;
    else if (angle < c)
        near = 4;
    else
        near = 2;
    m_padCode = nearOrFar(distance, near);
}

void HUD::UpdateJoystick()
{
    m_padPrevX = m_padX;
    m_padPrevY = m_padY;
    // Direction keys are never left pressed by a lost touch.
    const GamePad* pad = Pad();
    if (m_padTouchX == -1 && m_padTouchY == -1 && pad && (pad->GetKeys() & ~pad->GetKeysPressed()))
        ProcessJoystick(irr::core::vector2d<double>(0, 0));
}

// ---- Per frame --------------------------------------------------------------------------

void HUD::Update(unsigned int dt)
{
    UpdateJoystick();
    UpdateSlide();
    UpdateDoorButton();
    UpdateCurtain(dt);
    m_tutorial.Update(dt);
}

void HUD::UpdateSlide()
{
    if (m_state == m_prevState)
        return;
    const int from = m_prevState;
    const int to = m_state;
    if (m_slidePhase == 0)
    {
        m_prevState = m_state;
    }
    else if (m_slidePhase == 1)
    {
        int32_t* out[3] = {};
        int n = 0;
        if (isSpecialState(from) || (isLandState(from) && !isLandState(to)))
            out[n++] = &m_mainButtonSlide;
        if (from == HUD_STATE_CANNON)
            out[n++] = &m_cannonButtonSlide;
        if (!isSpecialState(from))
            out[n++] = &m_attackButtonSlide;
        for (int i = 0; i < n; ++i)
        {
            *out[i] += SLIDE_STEP;
            if (*out[i] > SLIDE_HIDDEN)
            {
                *out[i] = SLIDE_HIDDEN;
                m_slidePhase = 2;
            }
        }
    }
    else if (m_slidePhase == 2)
    {
        int32_t* in[2] = {};
        int n = 0;
        if (isSpecialState(to))
            in[n++] = &m_mainButtonSlide;
        else if (isLandState(to))
        {
            if (!isLandState(from))
                in[n++] = &m_mainButtonSlide;
            in[n++] = &m_attackButtonSlide;
        }
        else if (to == HUD_STATE_CANNON)
            in[n++] = &m_cannonButtonSlide;
        bool resting = true;
        for (int i = 0; i < n; ++i)
            resting = resting && *in[i] == 0;
        if (resting)
            m_slidePhase = 0;
        else
            for (int i = 0; i < n; ++i)
                *in[i] = *in[i] > SLIDE_STEP ? *in[i] - SLIDE_STEP : 0;
    }
}

void HUD::UpdateDoorButton()
{
    RectEntry* door = Rect(RECT_DOOR);
    if (!door)
        return;
    const bool wasOn = door->enabled;
    door->enabled = m_isDoorButtonOn;
    if (wasOn && !m_isDoorButtonOn)
        ResetButtonD();
}

void HUD::UpdateCurtain(unsigned int dt)
{
    if (!CurtainClosing())
        return;
    // In float: about 2 pixels per update at 33 ms, truncated toward zero.
    m_curtainY = static_cast<int32_t>(static_cast<float>(m_curtainY) + static_cast<float>(dt) / 7000.0f * 320.0f);
    if (m_curtainY < CURTAIN_ARRIVED)
        return;
    m_curtainY += 2;
    const CLevel* lvl = level();
    if (!lvl || lvl->m_nLives != 0)
        return;
    CMainGame* game = getGame();
    m_isFrozen = true;
    CSfxPlayer::m_instance.PauseAll();
    CDynamicObject* boy = game->m_pMenuManager ? game->m_pMenuManager->m_pMenuBoy : nullptr;
    if (boy)
    {
        boy->StartAnim("wait", true);
        if (boy->m_pNode)
            boy->m_pNode->setRotation(irr::core::quaternion(0, 0, GAME_OVER_BOY_TURN, GAME_OVER_BOY_TURN));
    }
    if (zqGameState* state = game->CurrentState())
    {
        int retry[4] = {k_retryCorners[0], k_retryCorners[1], k_retryCorners[2], k_retryCorners[3]};
        int quit[4] = {k_quitCorners[0], k_quitCorners[1], k_quitCorners[2], k_quitCorners[3]};
        state->AdjustRectangle(RECT_RETRY, retry);
        state->AdjustRectangle(RECT_QUIT, quit);
    }
    SwitchOn(RECT_RETRY);
    SwitchOn(RECT_QUIT);
}

void HUD::ApplyGameOverChoice()
{
    CMainGame* game = getGame();
    MenuItem& retry = m_gameOverItems[0];
    MenuItem& quit = m_gameOverItems[1];
    if (quit.m_isCommand)
    {
        game->SetNextGameState(GAME_STATE_MENU_LOADING, false);
        if (MenuManager* menus = game->m_pMenuManager)
            menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
        CSfxPlayer::m_instance.StopAll();
        quit.m_isCommand = false;
    }
    else if (retry.m_isCommand)
    {
        game->m_nRestartRequest = 1;
        retry.m_isCommand = false;
    }
    else
        return;
    m_isFrozen = false;
    for (int i : {RECT_RETRY, RECT_QUIT})
        if (RectEntry* r = Rect(i))
            r->enabled = false;
}

// ---- Drawing ----------------------------------------------------------------------------

namespace
{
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
int padLookIndex(int code)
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

ASprite* sprite(int i)
{
    ASprite** table = getGame()->m_pSprites;
    return table ? table[i] : nullptr;
}

//! Frame f of a bank at (x, y); with a colour, in that colour.
void paint(ASprite* bank, int f, int x, int y, uint32_t colour = 0, bool coloured = false, int cutW = 0)
{
    if (!bank)
        return;
    EXT_DRAW_INFO ext;
    ext.m_nColor = colour;
    bank->PaintFrame(f, x, y, 0, 0, 0, 255, 0, 100, 100, cutW, 0, coloured ? &ext : nullptr, nullptr);
}

void paintIn(ASprite* bank, int f, int x, int y, uint32_t colour, int cutW = 0)
{
    paint(bank, f, x, y, colour, true, cutW);
}

void text(int font, int id, int x, int y, int anchor)
{
    if (StringManager* strings = getGame()->m_pStringManager)
        strings->DrawString(font, id, x, y, anchor, 255, 0, 100, 100, false, false);
}

void number(int font, int value, int x, int y, int anchor)
{
    StringManager* strings = getGame()->m_pStringManager;
    if (!strings)
        return;
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%d", value);
    strings->DrawString(font, buffer, x, y, anchor, 255, 0, 100, 100, false, false);
}

void word(int font, const wchar_t* w, int x, int y, int anchor)
{
    if (StringManager* strings = getGame()->m_pStringManager)
        strings->DrawString(font, w, x, y, anchor, 255, 0, 100, 100, false, false);
}

//! The level's player, when it is the boy.
CBoy* player()
{
    const CLevel* lvl = level();
    return lvl ? dynamic_cast<CBoy*>(lvl->m_pPlayer) : nullptr;
}

//! Boss levels: the last stage of each world.
bool isBossLevel(const CLevel& lvl)
{
    const int world = lvl.GetCurWorld();
    const int stage = lvl.GetCurLevel();
    return (world >= 0 && world <= 4 && stage == 3) || (world == 5 && stage == 5);
}

//! Points of the star coins collected in a level by their mask.
int starCoins(int mask)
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
int livesIcon(int form)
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
void digits(ASprite* icons, int n, int x, int y)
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

bool restartRequested()
{
    return getGame()->m_nRestartRequest >= 0;
}

bool menuLoadingPending()
{
    return getGame()->m_nNextGameState == GAME_STATE_MENU_LOADING;
}

void grayRect(int x0, int y0, int x1, int y1, uint32_t colour, int ornaments = 0,
              irr::core::dimension2d<int>* offset = nullptr, bool alt = false)
{
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->DrawGrayRect(irr::core::rect<int>(x0, y0, x1, y1), irr::video::SColor(colour), ornaments, offset,
                            alt);
}

void queueMesh(irr::scene::ISceneNode* node, int camera)
{
    Scene3d* scene = getGame()->m_pScene;
    if (scene && node)
        scene->DrawSingleMesh(node, camera);
}
} // namespace

void HUD::Fill(int x0, int y0, int x1, int y1, uint32_t colour, int posX, int posY)
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    if (!driver || !m_pGrayTexture)
        return;
    const irr::core::rect<irr::s32> clip(x0, y0, x1, y1);
    driver->draw2DImage(m_pGrayTexture, irr::core::position2d<irr::s32>(posX, posY),
                        irr::core::rect<irr::s32>(0, 0, SCREEN_W, SCREEN_H), &clip, irr::video::SColor(colour),
                        false);
}

void HUD::Letterbox()
{
    Fill(0, 0, SCREEN_W, 25, BLACK);
    Fill(0, 295, SCREEN_W, SCREEN_H, BLACK, 0, 295);
}

void HUD::Render()
{
    CMainGame* game = getGame();
    if (game->m_bPaused || restartRequested())
        grayRect(-3, -3, 486, 326, restartRequested() ? BLACK : DIM_BLACK);

    if (m_isResultDone)
    {
        LeaveResult();
        m_isDoorButtonOn = false;
        return;
    }

    if (m_showResult)
    {
        if (!CSfxPlayer::m_instance.IsMusicPlaying(-1))
            CSfxPlayer::m_instance.PlayMusic(MUSIC_RESULT, -1);
        RenderResult();
    }
    else
        RenderHUD();

    if (!_is_gameover)
    {
        const CBoy* boy = player();
        const bool caption = boy && boy->m_ChangeTime > 0;
        if (!caption && !game->m_bPaused && !menuLoadingPending())
            m_tutorial.Render();
    }
    else
        RenderGameOver();
    RenderTrailer();
    m_isDoorButtonOn = false;
}

void HUD::LeaveResult()
{
    m_isResultDone = false;
    CMainGame* game = getGame();
    MenuManager* menus = game->m_pMenuManager;
    const CLevel* lvl = level();
    if (lvl && lvl->m_nLevel == FINAL_BOSS_LEVEL)
    {
        // On to the ending.
        game->m_pLevel->m_nLevel = FINAL_BOSS_LEVEL + 1;
        game->m_userData.continueLevel = FINAL_BOSS_LEVEL + 1;
        game->SetNextGameState(GAME_STATE_START_LEVEL, false);
    }
    else
    {
        if (menus)
            menus->PopPage();
        game->SetNextGameState(GAME_STATE_MENU_LOADING, false);
    }
    if (menus)
        menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
}

void HUD::RenderGameOver()
{
    if (CurtainClosing())
    {
        SwitchOff(RECT_PAUSE);
        Fill(0, 0, SCREEN_W, SCREEN_H, BLACK, 0, m_curtainY);
        Fill(0, 0, SCREEN_W, SCREEN_H, BLACK, 0, -m_curtainY);
        return;
    }
    CMainGame* game = getGame();
    if (!GameOverBoxUp())
    {
        // Lives left: the level starts again behind a black screen.
        if (level())
            game->m_nRestartRequest = 1;
        grayRect(-3, -3, 486, 326, BLACK);
        return;
    }
    grayRect(-3, -3, 486, 326, BLACK);
    text(BIG_FONT, TEXT_GAME_OVER, 240, 50, ANCHOR_CENTRE);
    CDynamicObject* boy = game->m_pMenuManager ? game->m_pMenuManager->m_pMenuBoy : nullptr;
    if (boy && boy->m_pNode && game->m_pScene)
    {
        boy->m_pNode->setPosition(game->m_pScene->ConvertScreen2World(240, 160, GAME_OVER_BOY_DEPTH));
        queueMesh(boy->m_pNode, 1);
    }
    text(MIDDLE_FONT, TEXT_GAME_OVER_QUESTION, 240, 200, ANCHOR_CENTRE);
    for (MenuItem& item : m_gameOverItems)
        item.Render();
    ApplyGameOverChoice();
}

void HUD::RenderHUD()
{
    m_isShown = false;
    CMainGame* game = getGame();
    CLevel* lvl = level();
    CBoy* boy = player();

    if (boy && boy->m_IntroTime > 0)
    {
        const int v = boy->m_IntroTime;
        const int half = SCREEN_W / 2;
        int x = half;
        if (v <= TITLE_SLIDE)
            x = v * half / TITLE_SLIDE;
        else if (v > TITLE_STAY)
            x = half + (v - TITLE_STAY) * half / TITLE_SLIDE;
        text(MIDDLE_FONT, TEXT_LEVEL_TITLE + (lvl ? lvl->m_nLevel : 0), x, 100, ANCHOR_CENTRE);
        Letterbox();
        return;
    }
    if (boy && boy->m_ChangeTime > 0)
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, static_cast<uint32_t>(boy->m_FlashAlpha & 0xFF) << 24);
        queueMesh(boy->m_pNode, 0);
        text(BIG_FONT, boy->m_CaptionTextId, boy->m_FlashX, 300, ANCHOR_CENTRE);
        return;
    }
    if (boy && boy->m_bIntro)
    {
        Letterbox();
        return;
    }
    if (lvl && lvl->m_nLevel == FINAL_BOSS_LEVEL && boss_second_stage)
    {
        RenderFinalBossEnd();
        return;
    }
    if (_is_boss_dead && !boss_second_stage)
    {
        RenderBossEnd();
        return;
    }
    ASprite* icons = sprite(ICON_SPRITE);
    const int motion = boy ? boy->m_Motion : -1;
    if (motion == MOTION_NO_HUD || !icons || (lvl && lvl->m_bInCutScene))
        return;
    if (menuLoadingPending())
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, BLACK);
        RenderClosing();
        return;
    }

    m_isShown = true;
    const SpecialFXManager* fx = game->m_pSpecialFX;
    const bool irisMoving = fx && fx->m_circleState != 0;
    if (!game->IsIngamePause() && motion != MOTION_LEVEL_CLEAR && !restartRequested() && !irisMoving)
        paintIn(icons, 41, 222, 284, m_pauseColor);
    if (!game->m_bPaused && !restartRequested())
    {
        RenderCounters(icons);
        RenderPadAndButtons(icons);
    }
    RenderClosing();
}

void HUD::RenderCounters(ASprite* icons)
{
    const CLevel* lvl = level();
    const CBoy* boy = player();
    const int form = boy ? boy->m_SubType : -1;

    paint(icons, livesIcon(form), 45, 20);
    paint(icons, 0, 90, 35);
    // Two digits are all there is room for.
    if (lvl)
        digits(icons, lvl->m_nLives < 99 ? lvl->m_nLives : 99, 117, 36);

    int t = 0;
    int total = 0;
    if (boy && m_state == HUD_STATE_FAT)
    {
        t = boy->m_FatTime;
        total = FAT_TOTAL;
    }
    else if (boy && lvl && !(lvl->GetCurWorld() == 2 && lvl->GetCurLevel() == 3) && form == CBoy::SUB_TYPE_FIRE &&
             boy->m_PowerTime > 0)
    {
        t = boy->m_PowerTime;
        total = FIRE_TOTAL;
    }
    if (total > 0)
    {
        paint(icons, 18, 35, 65);
        paint(icons, 19, 35, 65, 0, false, TIME_BAR_WIDTH - t * TIME_BAR_WIDTH / total);
    }

    if (boy && (form == CBoy::SUB_TYPE_UFO || form == CBoy::SUB_TYPE_UFO_ALT))
    {
        if (Scene3d* scene = getGame()->m_pScene)
        {
            irr::core::vector3df at = boy->m_Pos;
            const irr::core::position2d<irr::s32> p = scene->GetScreenPos(at, false);
            paint(icons, 62, p.X - 22, p.Y - 60);
            paint(icons, 63, p.X - 23, p.Y - 60, 0, false,
                  FLIGHT_BAR_WIDTH - boy->m_UfoTime * FLIGHT_BAR_WIDTH / FLIGHT_TOTAL);
        }
    }

    paint(icons, 21, 360, 20);
    paint(icons, 0, 403, 35);
    if (lvl)
    {
        int d = lvl->m_nDiamonds;
        if (d >= 100)
            d %= 100;
        digits(icons, d, 428, 36);
    }
}

void HUD::RenderPadAndButtons(ASprite* icons)
{
    const CBoy* boy = player();
    const int form = boy ? boy->m_SubType : -1;

    // The pad stays while the old buttons slide out of the cannon's way.
    if (!(m_state == HUD_STATE_CANNON && m_slidePhase != 1))
    {
        ASprite* pad = sprite(PAD_SPRITE);
        const PadLook& look = k_padLooks[padLookIndex(m_padCode)];
        paintIn(pad, 0, PAD_X, PAD_Y, COLOR_ALPHA_90_PERCENT);
        paintIn(icons, 72, PAD_X, PAD_Y, COLOR_ALPHA_50_PERCENT);
        if (look.frames[0] >= 0)
            for (int k = 0; k < 4; ++k)
                paintIn(pad, look.frames[k], PAD_X, PAD_Y, k == 0 ? COLOR_ALPHA_90_PERCENT : BUTTON_DOWN_COLOR);
        paintIn(icons, 64, look.ballX, look.ballY, BUTTON_DOWN_COLOR);
    }

    const int shown = m_slidePhase == 1 ? m_prevState : m_state;
    const bool flying = form == CBoy::SUB_TYPE_UFO || form == CBoy::SUB_TYPE_UFO_ALT;
    if (!flying)
    {
        const int mainY = 185 + m_mainButtonSlide;
        int mainFrame = -1;
        switch (shown)
        {
        case HUD_STATE_NORMAL:
        case HUD_STATE_FIRE:
        case HUD_STATE_SHOOT:
        case HUD_STATE_COOKIE:
            mainFrame = 39;
            break;
        case HUD_STATE_FAT:
            mainFrame = 51;
            break;
        case HUD_STATE_FISH:
            mainFrame = 55;
            break;
        case HUD_STATE_SWIM:
            mainFrame = 53;
            break;
        default:
            break;
        }
        if (mainFrame >= 0)
            paintIn(icons, mainFrame + (m_isButtonDown[RECT_MAIN - RECT_MAIN] ? 1 : 0), 390, mainY,
                    COLOR_ALPHA_90_PERCENT);
        else if (shown == HUD_STATE_SNOWBALL)
        {
            EXT_DRAW_INFO ext;
            ext.m_nColor = COLOR_ALPHA_90_PERCENT;
            icons->PaintAnimation(28, 390, mainY, 0, true, 100, 100, 0, 0, 255, &ext);
        }

        int attackFrame = -1;
        switch (shown)
        {
        case HUD_STATE_NORMAL:
            attackFrame = 37;
            break;
        case HUD_STATE_FIRE:
            attackFrame = 48;
            break;
        case HUD_STATE_SHOOT:
            attackFrame = 46;
            break;
        case HUD_STATE_COOKIE:
            attackFrame = 70;
            break;
        default:
            break;
        }
        if (attackFrame >= 0 && !_is_hang)
            paintIn(icons, attackFrame + (m_isButtonDown[RECT_ATTACK - RECT_MAIN] ? 1 : 0), 310,
                    230 + m_attackButtonSlide, COLOR_ALPHA_90_PERCENT);
    }
    if (shown == HUD_STATE_CANNON)
        paintIn(icons, m_isButtonDown[RECT_CANNON - RECT_MAIN] ? 45 : 44, 350, 200 + m_cannonButtonSlide,
                COLOR_ALPHA_90_PERCENT);
    if (m_isDoorButtonOn)
        paintIn(icons, m_isButtonDown[RECT_DOOR - RECT_MAIN] ? 58 : 57, 390, 100, COLOR_ALPHA_90_PERCENT);
}

void HUD::RenderClosing()
{
    if (m_inkX != -1)
    {
        paintIn(sprite(INK_SPRITE), 8, m_inkX - 94, m_inkY - 94,
                static_cast<uint32_t>(m_inkAlpha & 0xFF) << 24 | 0x00FFFFFF);
        m_inkAlpha -= 5;
        if (m_inkAlpha < 0)
        {
            m_inkAlpha = 255;
            m_inkX = -1;
        }
    }
    if (m_blackout > 0)
    {
        m_isShown = false;
        if (m_blackout == 1)
            Fill(0, 0, SCREEN_W, SCREEN_H, BLACK);
    }
    const CBoy* boy = player();
    if (boy && boy->m_Motion == MOTION_LEVEL_CLEAR)
    {
        m_isShown = false;
        RenderAfterCanon();
    }
}

void HUD::RenderResult()
{
    const CLevel* lvl = level();
    Fill(0, 0, SCREEN_W, SCREEN_H, DIM_BLACK);
    irr::core::dimension2d<int> ornamentOffset(0, 10);
    grayRect(0, 10, 479, 309, 0, 4, &ornamentOffset, true);

    const bool boss = lvl && isBossLevel(*lvl);
    int total = 0;
    if (boss)
        text(BIG_FONT, TEXT_RESULT_TITLE, 240, 100, ANCHOR_CENTRE);
    else
    {
        text(BIG_FONT, TEXT_RESULT_TITLE, 240, 40, ANCHOR_CENTRE);
        struct Row
        {
            int y;
            int sprite, iconX, iconY, scale;
            int count, unit;
        };
        const Row rows[3] = {
            {102, DIAMOND_SPRITE, 80, 96, 50, lvl ? lvl->m_nDiamonds : 0, 1},
            {142, HAT_SPRITE, 79, 128, 60, lvl ? lvl->m_nLives : 0, 100},
            {182, STAR_COIN_SPRITE, 80, 182, 50, starCoins(lvl ? lvl->m_nLevelMask : 0), 200},
        };
        for (const Row& r : rows)
        {
            if (ASprite* icon = sprite(r.sprite))
                icon->PaintAnimation(0, r.iconX, r.iconY, 0, true, r.scale, r.scale, 0, 0, 255, nullptr);
            number(MIDDLE_FONT, r.count, 140, r.y, ANCHOR_ROW);
            word(MIDDLE_FONT, L"X", 195, r.y, ANCHOR_ROW);
            number(MIDDLE_FONT, r.unit, 280, r.y, ANCHOR_ROW);
            word(MIDDLE_FONT, L"=", 335, r.y, ANCHOR_ROW);
            number(MIDDLE_FONT, r.count * r.unit, 415, r.y, ANCHOR_ROW);
            total += r.count * r.unit;
        }
    }

    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    if (driver && m_pResultLine)
    {
        const irr::core::rect<irr::s32> clip(-15, 180, 497, 216);
        driver->draw2DImage(m_pResultLine, irr::core::position2d<irr::s32>(-15, 200),
                            irr::core::rect<irr::s32>(0, 0, 512, 16), &clip, irr::video::SColor(WHITE), true);
    }

    if (!boss)
    {
        text(MIDDLE_FONT, TEXT_RESULT_TOTAL, 240, 240, ANCHOR_ROW);
        word(MIDDLE_FONT, L"=", 335, 240, ANCHOR_ROW);
        number(MIDDLE_FONT, total, 415, 240, ANCHOR_ROW);
    }

    const int64_t now = GetCurrentTimeMiliseconds();
    const uint64_t e = static_cast<uint64_t>(now - m_blinkTime);
    if (e < PROMPT_SHOWN)
        text(MIDDLE_FONT, TEXT_RESULT_PROMPT, 240, 270, ANCHOR_CENTRE);
    else if (e > PROMPT_PERIOD)
        m_blinkTime = now;
}

// ---- Scripted screens -----------------------------------------------------------------

namespace
{
//! The bosses that flash with the player when they die.
bool flashesAtBossEnd(int kind)
{
    return kind == WP_BOSS_FLOWER || kind == WP_BOSS_OCTOPUS || kind == WP_BOSS_BEE || kind == WP_BOSS_SNOWMAN ||
           kind == WP_BOSS_UFO;
}

const int BOSS_END_FLASH = 300;
const int TEXT_FINAL_BOSS_END = 1079;
const int FINAL_BOSS_SPRITE = 11;
const int PAGE_FONT = 0;
const int PAGE_WIDTH = 200;

// The end of a level after the cannon shot.
const int STAR_CENTRE_X = 240;
const int STAR_CENTRE_Y = 160;
const float STAR_SIXTH = 1.0471976f;
const int STAR_ANCHOR = 20;
const uint32_t STAR_TRAIL = 0x40C8C8C8;
const float CANON_PLAYER_DEPTH = 15.5f;
const float CANON_WHIRL_DEPTH = 65.0f;
const int CANON_FADE_IN = 500;
const int CANON_FADE_OUT = 2000;
const int CANON_FLY_START = 4500;
const float CANON_FLY_END_DEPTH = 60.0f;
const int CANON_RESULT_TIME = 8000;

//! The black of a fill with alpha a (0-255).
uint32_t blackWithAlpha(int a)
{
    return static_cast<uint32_t>(a & 0xFF) << 24;
}

//! How far the player has flown into the screen f ms after the fly-in began.
float flyInDepth(int f)
{
    if (f < 0)
        return 0.0f;
    if (f < 2000)
        return f / 200.0f;
    return f / (200.0f / std::max(1.0f, (f - 2000) / 100.0f));
}
} // namespace

void HUD::RenderBossEnd()
{
    CMainGame* game = getGame();
    const bool dark = static_cast<uint32_t>(game->m_nGameClock) % BOSS_END_FLASH < BOSS_END_FLASH / 2;
    Fill(0, 0, SCREEN_W, SCREEN_H, dark ? BLACK : WHITE);
    if (CLevel* lvl = level())
        for (irr::u32 i = 0; i < lvl->m_Actors.size(); ++i)
        {
            CDynamicObject* actor = lvl->m_Actors[i];
            if (actor && actor != lvl->m_pPlayer && flashesAtBossEnd(actor->m_Kind))
                queueMesh(actor->m_pNode, 0);
        }
    if (CBoy* boy = player())
        queueMesh(boy->m_pNode, 0);
}

void HUD::RenderFinalBossEnd()
{
    if (StringManager* strings = getGame()->m_pStringManager)
        strings->UpdatePage(PAGE_FONT, TEXT_FINAL_BOSS_END, PAGE_WIDTH, 0,
                            strings->GetPageLines(PAGE_FONT, TEXT_FINAL_BOSS_END, PAGE_WIDTH));
    if (ASprite* boss = sprite(FINAL_BOSS_SPRITE))
        boss->PaintAnimation(8, 180, 110, 0, false, 100, 100, 0, 0, 255, nullptr);
    if (StringManager* strings = getGame()->m_pStringManager)
        strings->DrawPage(PAGE_FONT, TEXT_FINAL_BOSS_END, 320, 65, PAGE_WIDTH, ANCHOR_CENTRE, false, nullptr);
}

void HUD::RestartStars()
{
    for (int i = 0; i < HUD_STAR_COUNT; ++i)
    {
        m_starPos[i].set(STAR_CENTRE_X, STAR_CENTRE_Y);
        const float a = getRand((i % 6) * STAR_SIXTH, (i % 6 + 1) * STAR_SIXTH);
        const float k = getRand(2.0f, 3.0f);
        m_starDir[i].set(k * std::cos(a), k * std::sin(a));
        const int anim = getRand(2, 3);
        if (m_starAnims[i])
            m_starAnims[i]->PlayAnim(anim, true);
    }
}

void HUD::RenderStars(float elapsed)
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    const unsigned int dt = getGame()->m_nFrameTime;
    for (int i = 0; i < HUD_STAR_COUNT; ++i)
    {
        float s = (elapsed - 100.0f * i) / 200.0f;
        if (s > 25.0f)
            s -= 25.0f;
        if (s <= 0.0f)
            continue;
        const irr::core::vector2df from = m_starPos[i];
        const irr::core::vector2df to(STAR_CENTRE_X + 2.5f * s * s * m_starDir[i].X,
                                      STAR_CENTRE_Y + 2.5f * s * s * m_starDir[i].Y);
        if (s > 2.0f)
        {
            const int scale = static_cast<int>(70.0f * s);
            if (m_starAnims[i])
            {
                m_starAnims[i]->Paint(static_cast<int>(to.X), static_cast<int>(to.Y), STAR_ANCHOR, 255, 0, scale,
                                      scale, 0, 0, nullptr);
                m_starAnims[i]->Update(dt);
            }
            if (driver)
                driver->draw2DLine(irr::core::position2d<irr::s32>(static_cast<int>(from.X), static_cast<int>(from.Y)),
                                   irr::core::position2d<irr::s32>(static_cast<int>(to.X), static_cast<int>(to.Y)),
                                   irr::video::SColor(STAR_TRAIL));
        }
        m_starPos[i] = to;
    }
}

void HUD::RenderAfterCanon()
{
    CMainGame* game = getGame();
    CBoy* boy = player();
    if (!boy)
        return;
    Scene3d* scene = game->m_pScene;
    CLevel* lvl = level();
    const int t = boy->m_ClearTime;
    const int u = boy->m_MotionTime;
    const int sx = static_cast<int>(boy->m_ClearScreenPos.X);
    const int sy = static_cast<int>(boy->m_ClearScreenPos.Y);
    irr::scene::ISceneNode* node = boy->m_pNode;

    if (t <= CANON_FADE_IN)
    {
        if (t <= 100)
            RestartStars();
        Fill(0, 0, SCREEN_W, SCREEN_H, blackWithAlpha(std::min(255, t * 255 / CANON_FADE_IN)));
        if (node && scene)
            node->setPosition(scene->ConvertScreen2World(sx, sy, CANON_PLAYER_DEPTH));
    }
    else
    {
        const irr::core::vector3df centre =
            scene ? scene->ConvertScreen2World(STAR_CENTRE_X, STAR_CENTRE_Y, CANON_WHIRL_DEPTH)
                  : irr::core::vector3df();
        Fill(0, 0, SCREEN_W, SCREEN_H, BLACK);
        RenderStars(static_cast<float>(u - CANON_FADE_IN));
        if (irr::scene::ISceneNode* whirl = lvl ? lvl->m_pHiddenModel : nullptr)
        {
            whirl->setVisible(true);
            whirl->setPosition(centre);
            const float k = (u - CANON_FADE_IN) / 500.0f + 6.0f;
            whirl->setScale(irr::core::vector3df(k, k, k));
            queueMesh(whirl, 1);
        }
        Fill(0, 0, SCREEN_W, SCREEN_H, blackWithAlpha(std::max(0, 255 - (t - CANON_FADE_IN) * 255 / CANON_FADE_OUT)));
        const float d = flyInDepth(t - CANON_FLY_START);
        if (d > CANON_FLY_END_DEPTH && t > CANON_RESULT_TIME && !m_isResultSaved && lvl)
        {
            // Once: the result screen takes over from here.
            m_isResultSaved = true;
            lvl->SaveShowResult(true);
        }
        if (node && scene)
            node->setPosition(scene->ConvertScreen2World(sx, sy, CANON_PLAYER_DEPTH + d));
    }
    if (node)
    {
        node->updateAbsolutePosition(true);
        queueMesh(node, 1);
    }
}

namespace
{
// The cut-scene overlay.
const int BUBBLE_SPRITE = 11;
const int MARKER_SPRITE = 61;
const int CLOSING_SPRITE = 59;
const int TEXT_CARD_HINT = 117;
const int TEXT_SKIP = 115;
const uint32_t CARD_RED = 0xFFFF0000;
const char* const k_bossPictures[6] = {"245_eater_2d.tga", "246_octopus_2d.tga", "244_bee_2d.TGA",
                                       "247_snowman_2d.tga", "243_ufo_2d.tga", "248_boss_2d.tga"};
const int CLOSING_STARS_END = 11000;

//! The closing picture's scale in % s ms into the star burst: 6 at 3000,
//! 1000 at 11000 (s is held there: one frame may overshoot the end).
int closingScale(int s)
{
    const int held = std::min(s, CLOSING_STARS_END);
    return 1000 / ((held - 3000) * 18 / -1000 + 145);
}
} // namespace

BubbleLayout HUD::LayoutBubble(int lines, int w, int h, float sx, float sy, float tx, float ty, int bubble)
{
    BubbleLayout b;
    if (lines > 0)
    {
        b.pctH = std::max(50, lines * 100 / 3);
        b.pctW = w * 100 / PAGE_WIDTH;
    }
    b.boxX = static_cast<int>(sx + (tx - sx) * b.pctW / 100.0f);
    b.boxY = static_cast<int>(sy + (ty - sy) * b.pctH / 100.0f);
    const int dy = lines == 1 ? 2 * h / 3 : lines == 2 ? h / 2 : h * 85 / 200;
    b.textX = b.boxX + w * 97 / 200;
    b.textY = b.boxY + dy;
    b.markerX = bubble == 4 ? b.boxX - 35 : b.boxX + 200;
    b.markerY = b.boxY + 90;
    return b;
}

void HUD::RenderDialogueBubble(const CLevel& lvl)
{
    StringManager* strings = getGame()->m_pStringManager;
    const int id = lvl.m_DialogueText.m_nSpare;
    const int first = lvl.m_nDialogueLine;
    const int lines = std::min(3, lvl.m_nDialogueLines - first);
    irr::core::dimension2d<int> size(0, 0);
    if (lines > 0 && strings)
        size = strings->UpdatePage(PAGE_FONT, id, PAGE_WIDTH, first, lines);
    const float sx = lvl.m_DialogueBox.m_fOffsetX;
    const float sy = lvl.m_DialogueBox.m_fOffsetY;
    const int bubble = lvl.m_DialogueBox.m_nSpare;
    const BubbleLayout b = LayoutBubble(lines, size.Width, size.Height, sx, sy, lvl.m_DialogueText.m_fOffsetX,
                                        lvl.m_DialogueText.m_fOffsetY, bubble);
    if (ASprite* bank = sprite(BUBBLE_SPRITE))
        bank->PaintAnimation(bubble, static_cast<int>(sx), static_cast<int>(sy), 0, false, b.pctW, b.pctH, 0, 0, 255,
                             nullptr);
    // Odd cut-scene data may leave no line to show: the bubble alone.
    if (lines > 0 && strings)
        strings->DrawPageB(PAGE_FONT, id, b.textX, b.textY, PAGE_WIDTH, first, lines, ANCHOR_CENTRE, false);
    if (ASprite* marker = sprite(MARKER_SPRITE))
        marker->PaintAnimation(0, b.markerX, b.markerY, 0, true, 100, 100, 0, 0, 255, nullptr);
}

void HUD::RenderBossCard(const CLevel& lvl)
{
    CMainGame* game = getGame();
    if (game->m_pSpecialFX)
        game->m_pSpecialFX->m_reverseGravitySFX.Active(false);
    const int D = static_cast<int>(lvl.m_DialogueText.m_fOffsetX);
    const int f = lvl.m_nFocusTime;
    const int e = D - f;
    const int textY = static_cast<int>(lvl.m_DialogueText.m_fOffsetY);
    int nameX = 0;
    bool name = true, hint = false;
    int tiles = -1; //!< tile alpha; -1 for none
    if (e < 500)
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, blackWithAlpha(std::max(0, e / 2)));
        name = false;
    }
    else if (e < 1010)
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, BLACK);
        nameX = 490 - (e - 500) / 2;
    }
    else if (f > 1000)
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, f % 1000 <= 500 ? BLACK : CARD_RED);
        tiles = 255;
        nameX = 240;
        hint = lvl.GetCurWorld() == 0;
    }
    else if (f > 500)
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, BLACK);
        tiles = (f - 500) / 2;
        nameX = (f - 500) / 2 - 10;
    }
    else
    {
        Fill(0, 0, SCREEN_W, SCREEN_H, blackWithAlpha(std::max(0, f / 2)));
        name = false;
    }
    const int world = lvl.GetCurWorld();
    irr::video::IVideoDriver* driver = game->m_pDriver;
    irr::video::ITexture* picture =
        tiles >= 0 && driver && world >= 0 && world < 6 ? driver->getTexture(k_bossPictures[world]) : nullptr;
    if (picture)
        for (int r = 0; r < 5; ++r)
            for (int k = 0, x = (f / 10) % 64 - 96 + (r % 2 ? 32 : 0); k < 9; ++k, x += 64)
                driver->draw2DImage(picture, irr::core::position2d<irr::s32>(x, 64 * r),
                                    irr::core::rect<irr::s32>(0, 0, 64, 64), nullptr,
                                    irr::video::SColor(static_cast<uint32_t>(tiles) << 24 | 0x00FFFFFF), true);
    if (!name)
        return;
    text(BIG_FONT, lvl.m_DialogueText.m_nSpare, nameX, textY, ANCHOR_CENTRE);
    if (lvl.m_pFocusActor)
        queueMesh(lvl.m_pFocusActor->m_pNode, 0);
    if (hint)
    {
        if (ASprite* marker = sprite(MARKER_SPRITE))
            marker->PaintAnimation(6, 190, 85, 0, true, 100, 100, 0, 0, 255, nullptr);
        text(MIDDLE_FONT, TEXT_CARD_HINT, 150, 66, 24);
    }
}

void HUD::RenderTrailer()
{
    CMainGame* game = getGame();
    CLevel* lvl = level();
    if (!lvl || !lvl->m_bInCutScene)
        return;
    m_isShown = false;
    if (lvl->m_bDialogue)
        RenderDialogueBubble(*lvl);
    if (lvl->m_bFocus)
        RenderBossCard(*lvl);
    if (lvl->m_bStars)
    {
        const int s = lvl->m_nStarsTime;
        Fill(0, 0, SCREEN_W, SCREEN_H, blackWithAlpha(std::min(255, s * 255 / 2000)));
        if (s >= 3000)
            if (ASprite* closing = sprite(CLOSING_SPRITE))
            {
                const int k = closingScale(s);
                closing->PaintFrame(6, STAR_CENTRE_X, STAR_CENTRE_Y, 0, 0, 0, 255, 0, k, k, 0, 0, nullptr, nullptr);
            }
        RenderStars(static_cast<float>(s));
    }
    if (!lvl->m_bFocus)
        Letterbox();
    if (!game->m_bCaptureRequest)
    {
        const bool blink = lvl->m_bSkipRequest && lvl->m_nWaitTime % 300 > 150;
        paint(sprite(MARKER_SPRITE), blink ? 9 : 8, 3, 3);
        text(MIDDLE_FONT, TEXT_SKIP, 53, 10, STAR_ANCHOR);
    }
}
