// The HUD's set-up, its touch rectangles and keys, and its step each frame:
// the slide of the button groups and the door button.

#include "HUD.h"
#include "HUDParts.h"

using namespace hud_parts;

// Only the flags, the blink clock and the two game-over items are set up here; textures and star
// animations wait for Init.
HUD::HUD() : m_isShown(false), m_isFrozen(false)
{
    m_blinkTime = GetCurrentTimeMiliseconds();
    // Without a sprite table the items are still laid out, but with null sprites.
    ASprite* words = getGame()->m_pSprites ? getGame()->m_pSprites[WORD_SPRITE] : nullptr;
    const int32_t xs[2] = {170, 317};
    for (int i = 0; i < 2; ++i)
    {
        // The two items differ only in x and text: the first sits at 170 with text 20, the second
        // at 317 with text 21.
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
    // One more sprite depends on the level. Up to world 4 it is 12 + world, so world 2 loads 14;
    // stage 3 of world 1 loads 27 besides its usual 13. Past world 4 the stage decides: stage 2
    // loads 14, stage 5 loads 16.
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
    // Made once and kept until the destructor, so a repeated Init reuses it.
    if (!m_pGrayTexture)
        m_pGrayTexture = AddFillTexture(driver, k_grayTexture, 0xFFFFFFFF);
    m_tutorial.Init();
    ASprite* stars = game->m_pSprites ? game->m_pSprites[STAR_SPRITE] : nullptr;
    // The HUD owns these instances; freeing the old ones first lets Init run again for another
    // level without leaking.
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

// Puts input, curtain and tutorial back to their start but leaves sprites, textures and star
// animations as Init made them.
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
    // Looked up on every call because the rectangles belong to the current game state; callers
    // must accept null when there is none.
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
    // The down flags are indexed from RECT_MAIN, so a rectangle outside RECT_MAIN to RECT_DOOR,
    // such as one passed for the pad, must not reach the array.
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

// Drops holds and pressed flags without changing which rectangles are enabled.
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
    // Setting the same state again must not restart a slide or overwrite the state being left.
    if (state == m_state)
        return;
    m_prevState = m_state;
    m_state = state;
    m_slidePhase = 1;
    // Touch input switches at once, before the buttons have finished sliding. It comes after both
    // states are stored because UpdateTouchRect reads them.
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
    // Passing false leaves the flag as it is.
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

// ---- Per frame --------------------------------------------------------------------------

void HUD::Update(unsigned int dt)
{
    UpdateJoystick();
    UpdateSlide();
    UpdateDoorButton();
    UpdateCurtain(dt);
    m_tutorial.Update(dt);
}

// Runs while the two states differ: phase 1 moves the old buttons out, phase 2 brings the new ones
// in, phase 0 makes the states equal and so ends the slide. An offset of 0 is the resting place.
// Steps are per call, not scaled by dt.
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
        // Between two land states the main button stays put, since both use it; only the attack
        // button goes out and returns.
        if (isSpecialState(from) || (isLandState(from) && !isLandState(to)))
            out[n++] = &m_mainButtonSlide;
        if (from == HUD_STATE_CANNON)
            out[n++] = &m_cannonButtonSlide;
        if (!isSpecialState(from))
            out[n++] = &m_attackButtonSlide;
        for (int i = 0; i < n; ++i)
        {
            *out[i] += SLIDE_STEP;
            // The comparison is strict: an offset exactly at SLIDE_HIDDEN takes one more step, is
            // clamped back and then starts phase 2.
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
            // Matches the choice in phase 1: the main button comes in only if the state left was
            // not a land state.
            if (!isLandState(from))
                in[n++] = &m_mainButtonSlide;
            in[n++] = &m_attackButtonSlide;
        }
        else if (to == HUD_STATE_CANNON)
            in[n++] = &m_cannonButtonSlide;
        // Checked before moving, so phase 0 is set on the call after the last button reaches 0.
        // With no button to bring in, it holds at once.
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
    // Acts only on the change from on to off; doing it whenever the button is off would release
    // the action key every frame, even when something else had pressed it.
    if (wasOn && !m_isDoorButtonOn)
        ResetButtonD();
}
