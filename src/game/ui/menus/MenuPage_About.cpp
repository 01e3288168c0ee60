/*
 * Shows the credits as one long column that scrolls through a clipped box. Entering the page
 * builds the text, measures it and derives the scroll limit; Update then lowers m_scroll by one
 * per call until the limit sends it back to 0, and Render adds it to the column's top. Touch
 * handlers only set flags, the scroll and the command item. Leaving is decided in Update, which
 * clears m_isActive when a back action is due and calls FinishLeaving once the slide has ended.
 */
#include "MenuPage_About.h"

#include "ASprite.h"
#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "StringManager.h"

using namespace menu_page;

namespace
{
const int BACK_ITEM = 0;
const int ITEM_COUNT = 1;

// Rectangle ids of the front-end state.
const int BACK = 6;
const int WHOLE_SCREEN = 21;

const int TITLE_TEXT = 13;
const int CREDITS_TEXT = 44;
const int CREDITS_FONT = 0;
const int COLUMN_WIDTH = 320;
const int COLUMN_X = 290;
// 32 pixels below the clip's lower edge at 252, so the text starts out of sight.
const int COLUMN_TOP = 284; // under the box at scroll 0
const int ANCHOR_TOP_CENTRE = 17;
const int BOX_HEIGHT = 230;
const wchar_t* const VERSION = L"1.0.3";

// Line height plus spacing of font as drawn in the current language; 1 when
// the font is missing, so the scroll limit stays defined.
int lineHeight(StringManager* text, int font)
{
    // The font id is translated first, since the language may use another sprite for it; the
    // result is range checked because Sprite does not do so.
    const int sprite = text ? text->TranslateFontId(font) : -1;
    ASprite* f = sprite >= 0 && sprite < SPRITE_TABLE_SIZE ? Sprite(sprite) : nullptr;
    const int h = f ? f->m_nLineHeight + f->m_nLineSpacing : 0;
    return h > 0 ? h : 1;
}
} // namespace

MenuPage_About::MenuPage_About()
    : zqMenu(MENU_PAGE_ABOUT, true), m_scroll(0), m_isTouching(false), m_scrollLimit(0)
{
}

MenuPage_About::~MenuPage_About()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_About::Init()
{
    zqMenu::Init();
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_About::Reset()
{
    zqMenu::Reset();
}

irr::core::stringw MenuPage_About::PutVersion(const irr::core::stringw& text)
{
    const int length = static_cast<int>(text.size());
    const wchar_t* chars = text.c_str();
    int p = 0;
    while (p < length && chars[p] != L'%')
        ++p;
    // Without a '%' the text is used unchanged.
    if (p == length)
        return text;
    irr::core::stringw built = text.subString(0, p);
    built += VERSION;
    // Skips the '%' and one more character: "V%s beta" has p = 1 and rest = 3, giving "V1.0.3
    // beta". A '%' at the very end leaves rest beyond the length, and nothing is appended.
    const int rest = p + 2;
    if (rest < length)
        built += text.subString(rest, length - rest);
    return built;
}

void MenuPage_About::OnPageEnter()
{
    m_isTouching = false;
    m_scroll = 0;
    PlaceMenuBoyForPage();
    // Not ready until the slide has ended; Update switches the rectangles on only then.
    m_isReady = false;
    m_isActive = true;
    StringManager* text = getGame()->m_pStringManager;
    m_credits = PutVersion(text ? text->GetString(CREDITS_TEXT) : irr::core::stringw());
    const int lines = text ? text->GetPageLines(CREDITS_FONT, m_credits.c_str(), COLUMN_WIDTH) : 0;
    const int h = lineHeight(text, CREDITS_FONT);
    // The text's own height plus enough lines to cross the box. With h = 14 and 40 lines the limit
    // is 14 * (40 + 1 + 16) = 798, which puts the end of the text at 284 - 798 + 560 = 46, the
    // clip's upper edge.
    m_scrollLimit = h * (lines + 1 + BOX_HEIGHT / h);
}

void MenuPage_About::OnPageExit()
{
    SwitchRects({WHOLE_SCREEN, BACK}, false);
    TurnMenuCamera();
}

void MenuPage_About::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (id == BACK)
        m_items[BACK_ITEM].m_isSelected = true;
    else
        zqMenu::OnMouseEnter(x, y, id, inside);
    m_isTouching = true;
}

void MenuPage_About::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(id == BACK ? BACK_ITEM : id, inside);
}

void MenuPage_About::OnMouseAction(int x, int y, int id, bool inside)
{
    // -1 means no action is pending. A second release before the first is handled neither moves
    // the stamp nor chooses back again.
    if (m_actionTime == -1)
    {
        m_actionTime = Now();
        if (id == BACK)
            ChooseBack(*this, BACK_ITEM);
    }
    m_isTouching = false;
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_About::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
    m_scroll += dy;
    // Both ends lead to 0: with a limit of 798, a drag from -790 by -10 restarts the text below
    // the box.
    if (m_scroll < -m_scrollLimit || m_scroll > 0)
        m_scroll = 0;
}

void MenuPage_About::Update(unsigned int dt)
{
    MenuManager* menus = getGame()->m_pMenuManager;
    if (menus && menus->m_confirm.IsShown())
    {
        if (menus->m_confirm.IsYes())
        {
            menus->m_confirm.Close();
            CleanCommandItem();
        }
        if (menus->m_confirm.IsNo())
        {
            menus->m_confirm.Close();
            CleanCommandItem();
        }
        // While the dialogue is shown the page stands still: no scrolling, no due action, no
        // leaving.
        return;
    }
    zqMenu::Update(dt);
    // The touch test comes first, so a held text is not decremented at all.
    if (!m_isTouching && --m_scroll < -m_scrollLimit)
        m_scroll = 0;
    if (ActionIsDue())
    {
        m_actionTime = -1;
        if (m_pCommandItem == &m_items[BACK_ITEM])
            m_isActive = false;
    }
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        SwitchRects({WHOLE_SCREEN, BACK}, true);
    }
    if (!m_isActive && SlideEnded())
        FinishLeaving(*this);
}

void MenuPage_About::Render()
{
    zqMenu::Render();
    DrawDarkBox(127, 43, 453, 255, true);
    StringManager* text = getGame()->m_pStringManager;
    if (text && text->m_pPacks)
    {
        // Three pixels inside the box on each side, so lines are cut off before they reach its
        // edge.
        irr::core::rect<int> clip(130, 46, 450, 252);
        text->DrawPage(CREDITS_FONT, m_credits.c_str(), COLUMN_X, COLUMN_TOP + m_scroll, COLUMN_WIDTH,
                       ANCHOR_TOP_CENTRE, false, &clip);
    }
    m_items[BACK_ITEM].Render();
}
