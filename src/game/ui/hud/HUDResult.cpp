// The HUD's result screen and the game-over curtain with its box and its
// retry-or-quit choice.

#include "HUD.h"
#include "HUDParts.h"

using namespace hud_parts;

// Moves the curtain one step per update. On the update where it arrives with no lives left, it
// also sets up the retry-or-quit box that RenderGameOver then draws. At 320 pixels per 7000 ms a
// 33 ms step is 1.51, and truncation stores -100 + 1.51 as -98 but 100 + 1.51 as 101.
void HUD::UpdateCurtain(unsigned int dt)
{
    if (!CurtainClosing())
        return;
    // In float: about 2 pixels per update at 33 ms, truncated toward zero.
    m_curtainY = static_cast<int32_t>(static_cast<float>(m_curtainY) + static_cast<float>(dt) / 7000.0f * 320.0f);
    if (m_curtainY < CURTAIN_ARRIVED)
        return;
    // CurtainClosing() is false from here on, so the early return at the top keeps the setup below
    // from running twice for one curtain.
    m_curtainY += 2;
    const CLevel* lvl = level();
    // With lives left there is no box to prepare; RenderGameOver asks for the restart instead.
    if (!lvl || lvl->m_nLives != 0)
        return;
    CMainGame* game = getGame();
    // ApplyGameOverChoice clears this once an answer is in.
    m_isFrozen = true;
    CSfxPlayer::m_instance.PauseAll();
    CDynamicObject* boy = game->m_pMenuManager ? game->m_pMenuManager->m_pMenuBoy : nullptr;
    if (boy)
    {
        boy->StartAnim("wait", true);
        // Equal z and w parts make a quarter turn about the z axis, as the sine and cosine of half
        // that angle (45 degrees) are equal.
        if (boy->m_pNode)
            boy->m_pNode->setRotation(irr::core::quaternion(0, 0, GAME_OVER_BOY_TURN, GAME_OVER_BOY_TURN));
    }
    if (zqGameState* state = game->CurrentState())
    {
        // The corners are copied so that AdjustRectangle gets arrays of its own and not the shared
        // tables.
        int retry[4] = {k_retryCorners[0], k_retryCorners[1], k_retryCorners[2], k_retryCorners[3]};
        int quit[4] = {k_quitCorners[0], k_quitCorners[1], k_quitCorners[2], k_quitCorners[3]};
        state->AdjustRectangle(RECT_RETRY, retry);
        state->AdjustRectangle(RECT_QUIT, quit);
    }
    SwitchOn(RECT_RETRY);
    SwitchOn(RECT_QUIT);
}

// Polled by RenderGameOver on each draw of the box. Without an answer it returns early and leaves
// the game frozen and the rectangles on. Quit is tested first, though OnMouseAction lets just one
// of the two commands stand.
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
        // The command is used up here; left set, it would be carried out again the next time the
        // box is drawn.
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
        // The current page comes off before the loading page goes on below; the way to the ending
        // skips this pop.
        if (menus)
            menus->PopPage();
        game->SetNextGameState(GAME_STATE_MENU_LOADING, false);
    }
    if (menus)
        menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
}

// Call this while _is_gameover is set. With it clear, both state tests fail and the last case
// would request a level restart on every draw.
void HUD::RenderGameOver()
{
    if (CurtainClosing())
    {
        SwitchOff(RECT_PAUSE);
        // The same black is drawn with opposite offsets, so its two halves move as mirror images.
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

void HUD::RenderClosing()
{
    // An m_inkX of -1 means there is no ink to draw.
    if (m_inkX != -1)
    {
        paintIn(sprite(INK_SPRITE), 8, m_inkX - 94, m_inkY - 94,
                static_cast<uint32_t>(m_inkAlpha & 0xFF) << 24 | 0x00FFFFFF);
        // The fade counts draws, not time: from 255 in steps of 5 the ink is drawn 52 times, the
        // last at alpha 0, and then resets itself for the next splash.
        m_inkAlpha -= 5;
        if (m_inkAlpha < 0)
        {
            m_inkAlpha = 255;
            m_inkX = -1;
        }
    }
    // Any positive blackout hides the HUD, but the screen is painted black just at the value 1.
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
        // Each row shows count x unit = product and adds the product to the total. With 37
        // diamonds, 3 lives and 2 star coins that is 37 + 300 + 400 = 737.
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
        // The 512 by 16 strip placed at (-15, 200) ends at (497, 216), exactly the clip's far
        // corner, so nothing is cut off.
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
    // Unsigned on purpose of the tests below: if the clock falls behind m_blinkTime, the
    // difference wraps to a huge value and the blink restarts instead of sticking.
    const uint64_t e = static_cast<uint64_t>(now - m_blinkTime);
    if (e < PROMPT_SHOWN)
        text(MIDDLE_FONT, TEXT_RESULT_PROMPT, 240, 270, ANCHOR_CENTRE);
    else if (e > PROMPT_PERIOD)
        m_blinkTime = now;
}
