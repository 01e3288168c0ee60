/*
 * Runs a yes-or-no box that grows open in steps and then waits for an answer. One counter, m_step,
 * holds its state: -1 is closed, lower values than CONFIRM_DIALOGUE_STEPS are opening, and that
 * value is fully open. Show starts the count, Update advances it, and Render draws to match. A
 * touch on an answer sets m_isCommand on its button and does nothing more; the owner has to read
 * that flag and call Close, which clears it.
 */
#include "ConfirmDialogue.h"

#include "ASprite.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "MenuManager.h"
#include "StringManager.h"

namespace
{
const int WORD_SPRITE = 1;
const int SFX_SELECT = 46;
const int SFX_MENU_BACK = 44;
const int MESSAGE_FONT = 3;
const uint32_t BOX_COLOUR = 0xCC000000;

// Touch rectangles of the answers: front end, level.
const int MAIN_YES_RECT = 19;
const int MAIN_NO_RECT = 20;
const int LEVEL_YES_RECT = 33;
const int LEVEL_NO_RECT = 34;

// Corners are written just when the rectangle is switched on. Without a current state or such a
// rectangle the call has no effect.
void setRect(int index, bool enabled, int x0, int y0, int x1, int y1)
{
    zqGameState* state = getGame()->CurrentState();
    RectEntry* r = state ? state->RectAt(index) : nullptr;
    if (!r)
        return;
    r->enabled = enabled;
    if (!enabled)
        return;
    r->x0 = x0;
    r->y0 = y0;
    r->x1 = x1;
    r->y1 = y1;
}
} // namespace

// Button 0 is yes and button 1 is no, an order the touch handlers rely on. Both share one sprite
// and differ in text id (20 and 21) and place.
ConfirmDialogue::ConfirmDialogue() : m_buttons(new MenuItem[2])
{
    CMainGame* game = getGame();
    game->LoadSprite(WORD_SPRITE);
    ASprite* words = game->m_pSprites ? game->m_pSprites[WORD_SPRITE] : nullptr;
    const int places[2][2] = {{170, 220}, {313, 220}};
    for (int i = 0; i < 2; ++i)
    {
        MenuItem& b = m_buttons[i];
        b.m_x = places[i][0];
        b.m_y = places[i][1];
        b.m_textId = 20 + i;
        b.m_font = 2;
        b.m_sprite = words;
        b.m_spriteSelected = words;
        b.m_frame = 27;
        b.m_frameSelected = 28;
        b.m_isVisible = true;
    }
}

ConfirmDialogue::~ConfirmDialogue()
{
    delete[] m_buttons;
}

// Without a menu manager the front end's rectangle is used. The category is read on each call, so
// it must not change between Show and Close, or Close would switch off the other pair.
int ConfirmDialogue::YesRect()
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    return !menus || menus->m_category == MENU_CATEGORY_MAIN ? MAIN_YES_RECT : LEVEL_YES_RECT;
}

int ConfirmDialogue::NoRect()
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    return !menus || menus->m_category == MENU_CATEGORY_MAIN ? MAIN_NO_RECT : LEVEL_NO_RECT;
}

void ConfirmDialogue::EnableRects(bool on)
{
    // Each area is 117 by 49 and lies around its button's position, (170, 220) and (313, 220).
    setRect(YesRect(), on, 110, 195, 227, 244);
    setRect(NoRect(), on, 253, 195, 370, 244);
}

void ConfirmDialogue::Show(int messageId)
{
    m_messageId = messageId;
    m_step = 0;
    EnableRects(true);
}

void ConfirmDialogue::Close()
{
    m_step = -1;
    m_buttons[0].m_isCommand = false;
    m_buttons[1].m_isCommand = false;
    EnableRects(false);
}

// Clears the answer and the highlight but leaves the box open and its rectangles on, unlike Close.
void ConfirmDialogue::ResetButton()
{
    for (int i = 0; i < 2; ++i)
    {
        m_buttons[i].m_isCommand = false;
        m_buttons[i].m_isSelected = false;
    }
}

// Opening takes a fixed number of updates, whatever their duration.
void ConfirmDialogue::Update(unsigned int)
{
    if (m_step != -1 && m_step != CONFIRM_DIALOGUE_STEPS)
        ++m_step;
}

void ConfirmDialogue::Render()
{
    if (m_step == -1)
        return;
    // The size grows in proportion to the step around the fixed centre (240, 160); at step 0 the
    // box has no area.
    const int w = m_step * CONFIRM_DIALOGUE_SIZE.Width;
    const int h = m_step * CONFIRM_DIALOGUE_SIZE.Height;
    const int x0 = (480 - w) / 2;
    const int y0 = (320 - h) / 2;
    CMainGame* game = getGame();
    if (game->m_pMenuManager)
    {
        irr::core::dimension2d<int> ornaments(10, 10);
        game->m_pMenuManager->DrawGrayRect(irr::core::rect<int>(x0, y0, x0 + w, y0 + h),
                                           irr::video::SColor(BOX_COLOUR), 4, &ornaments, false);
    }
    // Text and buttons wait for the full size, as they are placed for the open box.
    if (m_step != CONFIRM_DIALOGUE_STEPS)
        return;
    if (game->m_pStringManager)
        game->m_pStringManager->DrawPage(MESSAGE_FONT, m_messageId, 240, 120, w - 20, 3, false, nullptr);
    m_buttons[0].Render();
    m_buttons[1].Render();
}

void ConfirmDialogue::OnMouseEnter(int, int, int id, bool)
{
    // Show switches the rectangles on at once, so touches made during the opening have to be
    // ignored here.
    if (m_step != CONFIRM_DIALOGUE_STEPS)
        return;
    if (id == YesRect())
        m_buttons[0].m_isSelected = true;
    else if (id == NoRect())
        m_buttons[1].m_isSelected = true;
}

// Not tied to the step, so a highlight can be removed in any state.
void ConfirmDialogue::OnMouseLeave(int id, bool)
{
    if (id == YesRect())
        m_buttons[0].m_isSelected = false;
    else if (id == NoRect())
        m_buttons[1].m_isSelected = false;
}

void ConfirmDialogue::OnMouseAction(int, int, int id, bool)
{
    if (m_step != CONFIRM_DIALOGUE_STEPS)
        return;
    const int yes = YesRect();
    if (id != yes && id != NoRect())
        return;
    MenuItem& chosen = m_buttons[id == yes ? 0 : 1];
    MenuItem& other = m_buttons[id == yes ? 1 : 0];
    // Just one answer may stand, so the last touch replaces an earlier one.
    other.m_isCommand = false;
    chosen.m_isCommand = true;
    chosen.m_isSelected = false;
    CSfxPlayer::m_instance.Play(id == yes ? SFX_SELECT : SFX_MENU_BACK, 1, 100);
}

void ConfirmDialogue::OnMouseDrag(int, int, int, int, int, bool) {}
