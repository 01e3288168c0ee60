// The HUD's play screen: the counters, the form bars, the pad and the
// buttons, the title card.

#include "HUD.h"
#include "HUDParts.h"

using namespace hud_parts;

// Lays a 480 by 320 piece of the fill texture at (posX, posY) and tints it; only the part inside
// the corners x0, y0 to x1, y1 shows. At the default position the image spans the screen, so the
// clip alone shapes the bar. Without a driver or texture nothing is drawn.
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

// Draws back to front: the grey-out lies under everything drawn after it, and RenderTrailer comes
// last. Both ways out clear m_isDoorButtonOn, so the door offer has to be made again before each
// frame that should show the button.
void HUD::Render()
{
    CMainGame* game = getGame();
    if (game->m_bPaused || restartRequested())
        grayRect(-3, -3, 486, 326, restartRequested() ? BLACK : DIM_BLACK);

    // Tested before m_showResult, so the result screen is not drawn again once a touch has ended
    // it.
    if (m_isResultDone)
    {
        LeaveResult();
        m_isDoorButtonOn = false;
        return;
    }

    if (m_showResult)
    {
        // Asked on every frame of the result screen, so the result music starts only once no other
        // music is reported as playing.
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

// A chain of screens in order of priority: the first that applies draws and returns, leaving
// m_isShown false. Without a boy the title, caption and intro steps are skipped, and the play
// screen can still appear.
void HUD::RenderHUD()
{
    m_isShown = false;
    CMainGame* game = getGame();
    CLevel* lvl = level();
    CBoy* boy = player();

    if (boy && boy->m_IntroTime > 0)
    {
        // The count falls, so the text enters from the right and leaves to the left: 2000 gives x
        // = 480, 1750 gives 360, 1500 down to 500 hold 240, 250 gives 120.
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
        // The low byte of m_FlashAlpha becomes the alpha of a black fill: 128 gives 0x80000000.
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

    // Set before the pause test, so it is also true on paused frames, where the counters and
    // buttons are left out.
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

    // A total of 0 means no form bar, which also keeps the division below from running on zero.
    // The fat bar goes by the HUD state, the fire bar by the player's form.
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
        // The cut grows as time runs out: 5000 of 20000 ms gives 80 - 20 = 60, and a full time
        // cuts nothing.
        paint(icons, 19, 35, 65, 0, false, TIME_BAR_WIDTH - t * TIME_BAR_WIDTH / total);
    }

    if (boy && (form == CBoy::SUB_TYPE_UFO || form == CBoy::SUB_TYPE_UFO_ALT))
    {
        if (Scene3d* scene = getGame()->m_pScene)
        {
            // The flight bar follows the player: his position is projected to the screen and the
            // bar is placed 60 pixels above that point.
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
        // Only the last two digits are shown, unlike the lives, which stop at 99: 137 diamonds
        // read 37, and 100 read a single 0.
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
        // Walking and running codes share a picture: 5 and 80 are both up and left, index 5.
        // Without a direction the first frame is -1 and only the base and the ball are painted.
        const PadLook& look = k_padLooks[padLookIndex(m_padCode)];
        paintIn(pad, 0, PAD_X, PAD_Y, COLOR_ALPHA_90_PERCENT);
        paintIn(icons, 72, PAD_X, PAD_Y, COLOR_ALPHA_50_PERCENT);
        if (look.frames[0] >= 0)
            for (int k = 0; k < 4; ++k)
                paintIn(pad, look.frames[k], PAD_X, PAD_Y, k == 0 ? COLOR_ALPHA_90_PERCENT : BUTTON_DOWN_COLOR);
        paintIn(icons, 64, look.ballX, look.ballY, BUTTON_DOWN_COLOR);
    }

    // m_state already holds the new layout while the old group slides out, so phase 1 has to draw
    // from m_prevState.
    const int shown = m_slidePhase == 1 ? m_prevState : m_state;
    const bool flying = form == CBoy::SUB_TYPE_UFO || form == CBoy::SUB_TYPE_UFO_ALT;
    // Flying forms lose the main and attack buttons only; the cannon and door buttons below are
    // tested on their own.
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
        // The held picture is the frame after the released one, such as 40 after 39. The snowball
        // state has no such pair and plays an animation instead.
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
        // States without an attack picture keep -1 and draw nothing; hanging hides the button in
        // the others too.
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
