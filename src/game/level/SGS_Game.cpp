/*
 * Connects a running level to the touch screen and the frame loop. The constructor registers the
 * touch rectangles, whose ids then select what a touch does. A touch first becomes key presses or
 * releases on pad 0, then goes to the HUD and last to the menu manager, each of which may be
 * absent. The game object holds the shared state that decides this: its loading state, its pause
 * flag and the HUD's state.
 */
#include "SGS_Game.h"

#include "CLevel.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "HUD.h"
#include "MenuManager.h"

namespace
{
struct RectSpec
{
    int x, y, w, h;
};

// Rectangle i has id i: 0-5 the in-game menu, 6-9 the sound page, 10-15 the
// language page, 16-21 the HUD's buttons, pause button and pad area, 22-23
// the top corners, 24-32 the test page, 33-34 the yes and no buttons.
const RectSpec k_gameRects[SGS_GAME_RECT_COUNT] = {
    {100, 80, 280, 45},  {100, 145, 280, 45}, {100, 210, 280, 45}, {100, 23, 280, 45},  {100, 267, 280, 45},
    {423, 277, 50, 40},  {110, 215, 110, 50}, {260, 215, 110, 50}, {160, 75, 249, 40},  {160, 135, 249, 40},
    {63, 105, 115, 50},  {183, 105, 115, 50}, {303, 105, 115, 50}, {63, 165, 115, 50},  {183, 165, 115, 50},
    {303, 165, 115, 50}, {390, 185, 80, 80},  {310, 230, 80, 80},  {350, 200, 90, 90},  {390, 100, 80, 80},
    {215, 277, 50, 50},  {3, 0, 280, 317},    {0, 0, 80, 80},      {400, 0, 80, 80},    {125, 65, 50, 50},
    {215, 65, 50, 50},   {305, 65, 50, 50},   {125, 135, 50, 50},  {215, 135, 50, 50},  {305, 135, 50, 50},
    {125, 205, 50, 50},  {215, 205, 50, 50},  {305, 205, 50, 50},  {110, 195, 118, 50}, {253, 195, 118, 50}};

// Rectangle 18 (x 350 to 440, y 200 to 290) overlaps both 16 and 17, and it starts disabled while
// those two are enabled.
bool enabledAtFirst(int id)
{
    return id == 16 || id == 17 || id == 20 || id == 21;
}

//! Touches are dropped while a level or the menus load.
bool touchesDropped()
{
    const int state = getGame()->m_nGameState;
    return state == GAME_STATE_LEVEL_LOADING || state == GAME_STATE_START_LEVEL || state == GAME_STATE_MENU_LOADING;
}

//! The keys of action button id in the HUD's state; none while the result
//! screen shows, and none for other rectangles.
int buttonKeys(int id)
{
    const HUD* hud = getGame()->m_pHUD;
    if (hud && hud->m_showResult)
        return 0;
    // Without a HUD the normal state is assumed, so button 16 still jumps and 17 still attacks.
    const HUD_STATE state = hud ? hud->m_state : HUD_STATE_NORMAL;
    switch (id)
    {
    case 16:
        if (state == HUD_STATE_SNOWBALL)
            return GAMEPAD_KEY_ATTACK;
        // Both key bits are combined, so one touch of button 16 presses jump and attack together.
        if (state == HUD_STATE_FISH)
            return GAMEPAD_KEY_JUMP | GAMEPAD_KEY_ATTACK;
        return GAMEPAD_KEY_JUMP;
    case 17:
        return GAMEPAD_KEY_ATTACK;
    case 18:
        // A zero means no key, and the handlers then leave the pad alone.
        return state == HUD_STATE_CANNON ? GAMEPAD_KEY_ATTACK : 0;
    case 19:
        return GAMEPAD_KEY_ACTION;
    default:
        return 0;
    }
}

GamePad* pad()
{
    GamePadManager* pads = getGame()->m_pGamePads;
    return pads ? pads->GetGamePad(0) : nullptr;
}

//! The HUD that takes touches: none while the game is paused.
HUD* touchHud()
{
    CMainGame* game = getGame();
    return game->m_bPaused ? nullptr : game->m_pHUD;
}
} // namespace

SGS_Game::SGS_Game(CLevel* level) : m_pLevel(level)
{
    CreateRects(SGS_GAME_RECT_COUNT);
    for (int i = 0; i < SGS_GAME_RECT_COUNT; ++i)
    {
        // The index into the table is also the rectangle's id, so reordering the rows would change
        // what buttonKeys and the other touch receivers react to.
        const RectSpec& r = k_gameRects[i];
        AddRectangle(i, r.x, r.y, r.w, r.h);
        RectAt(i)->enabled = enabledAtFirst(i);
    }
}

SGS_Game::~SGS_Game() {}

void SGS_Game::Init() {}

void SGS_Game::Reset()
{
    zqGameState::Reset();
    Init();
}

void SGS_Game::Update(unsigned int dt)
{
    // The in-game menu stops the level, not the menus.
    CMainGame* game = getGame();
    // The flag is read before the level runs, so a pause set during the level's own update holds
    // it back only from the next frame on.
    if (!game->m_bPaused && m_pLevel)
        m_pLevel->Update(static_cast<long>(dt));
    if (MenuManager* menus = game->m_pMenuManager)
        menus->Update(dt);
}

void SGS_Game::Render()
{
    if (m_pLevel)
        m_pLevel->Render();
}

void SGS_Game::OnMouseEnter(int x, int y, int id, bool hit)
{
    if (touchesDropped())
        return;
    // The keys are chosen before the HUD handles the touch, so a state change made by its handler
    // cannot alter which keys this touch presses.
    const int keys = buttonKeys(id);
    if (keys && pad())
        pad()->KeyboardKeyPressed(keys);
    if (HUD* hud = touchHud())
        hud->OnMouseEnter(x, y, id, hit);
    // Fetched only now, after the HUD's handler, so a menu manager replaced or removed there is
    // not used by its old pointer.
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->OnMouseEnter(x, y, id, hit);
}

void SGS_Game::OnMouseAction(int x, int y, int id, bool hit)
{
    if (touchesDropped())
        return;
    // Looked up as in OnMouseEnter, but from the HUD's state at this moment.
    const int keys = buttonKeys(id);
    if (keys && pad())
        pad()->KeyboardKeyReleased(keys);
    if (HUD* hud = touchHud())
        hud->OnMouseAction(x, y, id, hit);
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->OnMouseAction(x, y, id, hit);
}

void SGS_Game::OnMouseLeave(int id, bool hit)
{
    if (touchesDropped())
        return;
    // With hit false no key is released here, but the HUD and the menus are still told.
    const int keys = hit ? buttonKeys(id) : 0;
    if (keys && pad())
        pad()->KeyboardKeyReleased(keys);
    if (HUD* hud = touchHud())
        hud->OnMouseLeave(id, hit);
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->OnMouseLeave(id, hit);
}

void SGS_Game::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    if (touchesDropped())
        return;
    // A drag touches no pad key; movement reaches the HUD only while the game runs.
    if (HUD* hud = touchHud())
        hud->OnMouseDrag(x, y, dx, dy, id, inside);
    if (MenuManager* menus = getGame()->m_pMenuManager)
        menus->OnMouseDrag(x, y, dx, dy, id, inside);
}
