#include "HUD.h"

#include <cmath>

#include "ASprite.h"
#include "ActorFlags.h"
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
#include "SpecialFXManager.h"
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

void HUD::Render()
{
    // Drawing is not here yet; what Render decides is.
    if (_is_gameover && m_curtainY >= CURTAIN_ARRIVED)
    {
        const CLevel* lvl = level();
        if (GameOverBoxUp())
            ApplyGameOverChoice();
        else if (lvl)
            getGame()->m_nRestartRequest = 1;
    }
    m_isDoorButtonOn = false;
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
