/*
 * Pages through a book of help entries: this page draws the entry's text, while m_tutorial steps
 * and draws the book. Both work from m_tutorial.m_curTutorial, which OnPageEnter sets to 0, Update
 * turns through SetNextTutorial and Render reads to pick the text. No button slides here, so a due
 * back choice pops the page at once. Rectangles 0 and 1 also serve the page below, so what
 * OnPageEnter does to their corners has to be undone in OnPageExit.
 */
#include "MenuPage_Help.h"

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "StringManager.h"

using namespace menu_page;

namespace
{
// The arrows' item numbers equal their rectangle ids, which lets the mouse methods index m_items
// with the id.
const int PREVIOUS_ITEM = 0;
const int NEXT_ITEM = 1;
const int BACK_ITEM = 2;
const int ITEM_COUNT = 3;

// Rectangle ids: the arrows, back (front end) and back (in a level).
const int PREVIOUS = 0;
const int NEXT = 1;
const int BACK = 6;
const int LEVEL_BACK = 5;

const int TITLE_TEXT = 12;
// Entry n has text 26 + n, so entry 2 shows text 28.
const int FIRST_ENTRY_TEXT = 26;
const int LAST_ENTRY = 18; // the book's last page: no text
const int ENTRY_FONT = 3;
const int ANCHOR_CENTRE = 3;
const int ARROW_SPRITE = 59;

// In a level the page sits 20 pixels lower, its text box 51 pixels left.
int Lower()
{
    return InLevel() ? 20 : 0;
}
int BoxShift()
{
    return InLevel() ? -51 : 0;
}

void SetArrow(MenuItem& item, int x, int anim, int animSelected)
{
    SetButton(item, x, 64 + Lower(), -1, BIG_FONT, anim, animSelected);
    item.m_sprite = Sprite(ARROW_SPRITE);
    item.m_spriteSelected = item.m_sprite;
    item.m_isAnimation = true;
}
} // namespace

MenuPage_Help::MenuPage_Help() : zqMenu(MENU_PAGE_HELP, true), m_tutorial(true) {}

MenuPage_Help::~MenuPage_Help()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_Help::Init()
{
    // The arrows' height is fixed here, y 64 in the front end and 84 in a level, so Init has to
    // run again when InLevel changes.
    zqMenu::Init();
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetArrow(m_items[PREVIOUS_ITEM], 36, 1, 3);
    SetArrow(m_items[NEXT_ITEM], 445, 0, 2);
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
    m_tutorial.Init();
}

void MenuPage_Help::Reset()
{
    zqMenu::Reset();
    m_tutorial.Reset();
}

void MenuPage_Help::OnPageEnter()
{
    const int lower = Lower();
    // The rectangles move down with the arrows: y 35 to 92 in the front end, 55 to 112 in a level.
    SetRectCorners(PREVIOUS, 11, 35 + lower, 60, 92 + lower);
    SetRectCorners(NEXT, 420, 35 + lower, 469, 92 + lower);
    if (InLevel())
    {
        SwitchRects({PREVIOUS, NEXT}, true);
        SwitchRects({2, 3}, false);
        SwitchRect(LEVEL_BACK, true);
    }
    else
    {
        SwitchRects({PREVIOUS, NEXT, BACK}, true);
    }
    PlaceMenuBoyForPage();
    m_tutorial.SetState(DYNAMIC_BOOK_OPEN);
    m_tutorial.m_curTutorial = 0;
    m_tutorial.Set3DAnim();
}

void MenuPage_Help::OnPageExit()
{
    if (InLevel())
    {
        // These are the pause menu's first two slots, centred on its entries at y 102 and 167.
        SetRectCorners(PREVIOUS, 100, 80, 379, 124);
        SetRectCorners(NEXT, 100, 145, 379, 189);
        // The pause menu switches its own rectangles on again once its buttons have slid in.
        SwitchRects({0, 1, 2, 3, LEVEL_BACK}, false);
    }
    else
    {
        // These fit the extra page's help button at 240, 70 and its link button at 280, 160.
        SetRectCorners(PREVIOUS, 100, 33, 379, 107);
        SetRectCorners(NEXT, 140, 123, 419, 197);
        SwitchRects({PREVIOUS, NEXT, BACK}, false);
    }
}

namespace
{
// Back is 6, and in a level also the level state's 5.
bool IsBack(int id)
{
    return id == BACK || (id == LEVEL_BACK && InLevel());
}
} // namespace

void MenuPage_Help::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (IsBack(id))
    {
        m_items[BACK_ITEM].m_isSelected = true;
        // The level's 5 is passed on as 6, so the base gets one id for back in both places.
        id = BACK;
    }
    else if (id == PREVIOUS || id == NEXT)
    {
        m_items[id].m_isSelected = true;
    }
    zqMenu::OnMouseEnter(x, y, id, inside);
}

void MenuPage_Help::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(IsBack(id) ? BACK_ITEM : id, inside);
}

void MenuPage_Help::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Help::OnMouseAction(int x, int y, int id, bool inside)
{
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        if (id == PREVIOUS || id == NEXT)
        {
            SetCommandItem(&m_items[id]);
            // Turning an entry keeps the page open, so the arrow's highlight is dropped right at
            // the release.
            m_items[id].m_isSelected = false;
            PlaySound(SFX_SELECT);
        }
        else if (IsBack(id))
        {
            ChooseBack(*this, BACK_ITEM);
            id = BACK;
        }
    }
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_Help::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        m_actionTime = -1;
        // The command item stays: the next accepted touch replaces it.
        if (m_pCommandItem == &m_items[BACK_ITEM])
        {
            if (MenuManager* menus = getGame()->m_pMenuManager)
                menus->PopPage();
        }
        else if (m_pCommandItem == &m_items[PREVIOUS_ITEM])
        {
            // The flag is the direction: false turns back, true forward.
            m_tutorial.SetNextTutorial(false);
        }
        else if (m_pCommandItem == &m_items[NEXT_ITEM])
        {
            m_tutorial.SetNextTutorial(true);
        }
    }
    m_tutorial.Update(dt);
}

void MenuPage_Help::Render()
{
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
    const int entry = m_tutorial.m_curTutorial;
    // A negative entry and the last one get neither box nor text; the book is still drawn.
    if (entry >= 0 && entry != LAST_ENTRY)
    {
        const int e = BoxShift();
        // The box is 320 by 104 with the text anchored near its middle: x 130 to 450 and y 158 to
        // 262 around 290, 213 in the front end, x 79 to 399 and y 178 to 282 around 239, 233 in a
        // level.
        const int top = InLevel() ? 178 : 158;
        DrawDarkBox(130 + e, top, 450 + e, top + 104, false);
        StringManager* text = getGame()->m_pStringManager;
        if (text && text->m_pPacks)
            text->DrawPage(ENTRY_FONT, FIRST_ENTRY_TEXT + entry, 290 + e, top + 55, 300, ANCHOR_CENTRE, false,
                           nullptr);
    }
    m_tutorial.Render();
}
