// The HUD's scripted screens: the boss ends, the end of a level after the
// cannon shot, the cut-scene overlay.

#include "HUD.h"
#include "HUDParts.h"

using namespace hud_parts;

// ---- Scripted screens -----------------------------------------------------------------

namespace
{
//! The bosses that flash with the player when they die.
bool flashesAtBossEnd(int kind)
{
    // RenderBossEnd draws just these kinds beside the player; other actors are left out of the
    // flash.
    return kind == WP_BOSS_FLOWER || kind == WP_BOSS_OCTOPUS || kind == WP_BOSS_BEE || kind == WP_BOSS_SNOWMAN ||
           kind == WP_BOSS_UFO;
}

// One full black-and-white cycle in units of m_nGameClock, half of it for each colour.
const int BOSS_END_FLASH = 300;
const int TEXT_FINAL_BOSS_END = 1079;
const int FINAL_BOSS_SPRITE = 11;
const int PAGE_FONT = 0;
// The width pages are wrapped to, and also the text width that LayoutBubble treats as 100 %.
const int PAGE_WIDTH = 200;

// The end of a level after the cannon shot.
const int STAR_CENTRE_X = 240;
const int STAR_CENTRE_Y = 160;
// A sixth of a full circle in radians (pi / 3).
const float STAR_SIXTH = 1.0471976f;
const int STAR_ANCHOR = 20;
const uint32_t STAR_TRAIL = 0x40C8C8C8;
const float CANON_PLAYER_DEPTH = 15.5f;
const float CANON_WHIRL_DEPTH = 65.0f;
// These times are compared with the player's m_ClearTime, in ms: black by 500, the black lifted
// again by 2500, the fly-in from 4500, the result after 8000.
const int CANON_FADE_IN = 500;
const int CANON_FADE_OUT = 2000;
const int CANON_FLY_START = 4500;
const float CANON_FLY_END_DEPTH = 60.0f;
const int CANON_RESULT_TIME = 8000;

//! The black of a fill with alpha a (0-255).
uint32_t blackWithAlpha(int a)
{
    // The mask wraps, so 256 would come out fully transparent; callers keep their values within 0
    // to 255.
    return static_cast<uint32_t>(a & 0xFF) << 24;
}

//! How far the player has flown into the screen f ms after the fly-in began.
float flyInDepth(int f)
{
    if (f < 0)
        return 0.0f;
    if (f < 2000)
        return f / 200.0f;
    // The depth is f / 200 times a factor that starts to grow at f = 2100. The max holds that
    // factor at 1 before then, which avoids a division by zero at 2000 and joins the straight part
    // at depth 10. At f = 3000 the factor is 10 and the depth 150.
    return f / (200.0f / std::max(1.0f, (f - 2000) / 100.0f));
}
} // namespace

void HUD::RenderBossEnd()
{
    CMainGame* game = getGame();
    // The cast keeps the remainder from going negative. Clock values 0 to 149 of each cycle give
    // black, 150 to 299 white.
    const bool dark = static_cast<uint32_t>(game->m_nGameClock) % BOSS_END_FLASH < BOSS_END_FLASH / 2;
    Fill(0, 0, SCREEN_W, SCREEN_H, dark ? BLACK : WHITE);
    if (CLevel* lvl = level())
        for (irr::u32 i = 0; i < lvl->m_Actors.size(); ++i)
        {
            CDynamicObject* actor = lvl->m_Actors[i];
            // The player is passed over here because it is queued on its own after the loop.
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

// Puts the stars back at the centre and gives each a random direction and speed. Directions are
// drawn from six 60-degree sectors in turn, so the burst spreads evenly: star 7 falls in sector 1,
// between 60 and 120 degrees.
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

// Places each star from the elapsed time alone; m_starPos serves just to remember where the last
// trail ended. Star i starts 100 * i ms late, and its distance grows with the square of s. Star 3
// at 1300 ms has s = 5, so it is 62.5 times its direction vector from the centre (125 to 188
// pixels) and painted at scale 350.
void HUD::RenderStars(float elapsed)
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    const unsigned int dt = getGame()->m_nFrameTime;
    for (int i = 0; i < HUD_STAR_COUNT; ++i)
    {
        float s = (elapsed - 100.0f * i) / 200.0f;
        // After 5000 ms of flight the star starts again from the centre. This is subtracted once,
        // so a second round runs on past 25 without another return.
        if (s > 25.0f)
            s -= 25.0f;
        if (s <= 0.0f)
            continue;
        const irr::core::vector2df from = m_starPos[i];
        const irr::core::vector2df to(STAR_CENTRE_X + 2.5f * s * s * m_starDir[i].X,
                                      STAR_CENTRE_Y + 2.5f * s * s * m_starDir[i].Y);
        // Close to the centre a star moves unseen. This also hides the jump back after a wrap,
        // which would otherwise draw a trail across the screen.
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
        // Stored even when nothing was painted, so the first visible trail begins at the previous
        // position and not at an old one.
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
    // The clear time t picks the phase and the black's alpha, while the motion time u drives the
    // stars and the whirl.
    const int t = boy->m_ClearTime;
    const int u = boy->m_MotionTime;
    const int sx = static_cast<int>(boy->m_ClearScreenPos.X);
    const int sy = static_cast<int>(boy->m_ClearScreenPos.Y);
    irr::scene::ISceneNode* node = boy->m_pNode;

    if (t <= CANON_FADE_IN)
    {
        // The stars are rolled anew on each frame of the first 100 ms; none is drawn in this
        // phase, so the last roll is the one that shows.
        if (t <= 100)
            RestartStars();
        // Darkens in step with time: t = 250 gives alpha 127, t = 500 gives 255.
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
            // The whirl keeps growing: scale 6 at u = 500, 8 at u = 1500.
            const float k = (u - CANON_FADE_IN) / 500.0f + 6.0f;
            whirl->setScale(irr::core::vector3df(k, k, k));
            queueMesh(whirl, 1);
        }
        // A second black over the stars thins out and uncovers them: alpha 128 at t = 1500, and 0
        // from t = 2500, where the max stops it from going negative.
        Fill(0, 0, SCREEN_W, SCREEN_H, blackWithAlpha(std::max(0, 255 - (t - CANON_FADE_IN) * 255 / CANON_FADE_OUT)));
        const float d = flyInDepth(t - CANON_FLY_START);
        // The depth passes 60 about 2484 ms into the flight, near t = 6984, so with a steady clock
        // it is the time limit that decides. The flag keeps later frames from saving again.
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
        // The node was moved just above, and its absolute transform does not follow until it is
        // updated.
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
// Indexed by GetCurWorld(), 0 to 5; RenderBossCard checks the range first.
const char* const k_bossPictures[6] = {"245_eater_2d.tga", "246_octopus_2d.tga", "244_bee_2d.TGA",
                                       "247_snowman_2d.tga", "243_ufo_2d.tga", "248_boss_2d.tga"};
const int CLOSING_STARS_END = 11000;

//! The closing picture's scale in % s ms into the star burst: 6 at 3000,
//! 1000 at 11000 (s is held there: one frame may overshoot the end).
int closingScale(int s)
{
    // The divisor falls from 145 to 1, so growth is slow at first and steep at the end: 7000 gives
    // 1000 / 73 = 13. Without the hold, s = 11056 would make the divisor 0.
    const int held = std::min(s, CLOSING_STARS_END);
    return 1000 / ((held - 3000) * 18 / -1000 + 145);
}
} // namespace

// Sizes the bubble from its text and slides the box from (sx, sy) towards (tx, ty) by the same
// percentages. Three lines are full height, two give 66 % and one is raised from 33 % to 50 %.
// With sy = 100, ty = 40 and one line, boxY is 70. Without lines the percentages keep their
// defaults.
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
    // The fewer the lines, the lower the text sits relative to its own height: for h = 60 the
    // offset is 40, 30 or 25 for one, two or three lines.
    const int dy = lines == 1 ? 2 * h / 3 : lines == 2 ? h / 2 : h * 85 / 200;
    b.textX = b.boxX + w * 97 / 200;
    b.textY = b.boxY + dy;
    // Bubble 4 has its marker on the left, the others on the right.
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
    // The measured size feeds the layout, so this must come before LayoutBubble; it stays 0 by 0
    // when there is no text.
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

// The text offset's X holds the card's duration D, f is the time gone and e the time left. The
// ending is tested first, so it wins on a short card. With D = 4000 the screen darkens to 500, the
// name slides in from the left to 1000, holds at the centre to 2990, slides out to the right to
// 3500, and the black then lifts.
void HUD::RenderBossCard(const CLevel& lvl)
{
    CMainGame* game = getGame();
    // Repeated on each frame of the card; a skip in OnMouseAction sets the effect again from
    // _is_magnetic.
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
        // Alpha and position share one ramp: over these 500 ms the tiles reach 250 and the name
        // goes from -10 to 240, where the held phase takes over without a jump.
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
    // The tiles scroll right by a pixel per 10 ms and wrap after 64, one tile's width, so no seam
    // shows. Odd rows are shifted by half a tile. Even rows start between -96 and -33, so nine
    // tiles reach at least x = 480.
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

// Draws the cut-scene's bubble, card and star burst, each under its own flag, so more than one may
// show in a frame.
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
        // closingScale counts from 3000; by then the black has been full for a second.
        if (s >= 3000)
            if (ASprite* closing = sprite(CLOSING_SPRITE))
            {
                const int k = closingScale(s);
                closing->PaintFrame(6, STAR_CENTRE_X, STAR_CENTRE_Y, 0, 0, 0, 255, 0, k, k, 0, 0, nullptr, nullptr);
            }
        RenderStars(static_cast<float>(s));
    }
    // The boss card covers the whole screen itself, so the bars are left out.
    if (!lvl->m_bFocus)
        Letterbox();
    if (!game->m_bCaptureRequest)
    {
        // Once a skip is requested, the marker alternates between its two looks every 150 ms of
        // the remaining wait.
        const bool blink = lvl->m_bSkipRequest && lvl->m_nWaitTime % 300 > 150;
        paint(sprite(MARKER_SPRITE), blink ? 9 : 8, 3, 3);
        text(MIDDLE_FONT, TEXT_SKIP, 53, 10, STAR_ANCHOR);
    }
}
