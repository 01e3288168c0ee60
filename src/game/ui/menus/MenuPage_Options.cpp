/*
 * Shows three entries and a back button in one of two layouts, and leads to the chosen page by way
 * of m_pCommandItem and m_pRequestedPage. OnMouseAction notes the choice, Update starts the exit
 * when it is due and calls FinishLeaving once the slide has ended. Init fixes the heights and
 * button looks for the current category, while RestX, IsBack and SwitchRects ask InLevel at each
 * call, so Init has to run again when the category changes.
 */
#include "MenuPage_Options.h"

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"

using namespace menu_page;

namespace
{
const int ENTRY_COUNT = 3;
const int BACK_ITEM = 3;
const int ITEM_COUNT = 4;
// Title and entry captions: options, sound, language, virtual pad.
const int TITLE_TEXT = 5;
const int ENTRY_TEXT[ENTRY_COUNT] = {16, 19, 11};
const int ENTRY_Y_FRONT[ENTRY_COUNT] = {70, 160, 250};
const int ENTRY_Y_LEVEL[ENTRY_COUNT] = {102, 167, 232};
} // namespace

MenuPage_Options::MenuPage_Options() : zqMenu(MENU_PAGE_OPTIONS, true) {}

MenuPage_Options::~MenuPage_Options()
{
    delete m_pTitleItem;
    delete[] m_items;
}

int MenuPage_Options::RestX(int i)
{
    // The || binds before the ?:, so entry 0 rests at 240 in both layouts, while entries 1 and 2
    // rest at 240 in a level and at 280 in the front end.
    return i == 0 || InLevel() ? 240 : 280;
}

bool MenuPage_Options::IsBack(int id)
{
    // Rectangle 5 counts as back only in a level; 6 counts in both layouts.
    return id == 6 || (id == 5 && InLevel());
}

void MenuPage_Options::SwitchRects(bool on)
{
    if (InLevel())
        menu_page::SwitchRects({0, 1, 2, 3, 5}, on);
    else
        menu_page::SwitchRects({0, 1, 2, 6}, on);
}

void MenuPage_Options::Init()
{
    delete m_pTitleItem;
    delete[] m_items;
    const bool level = InLevel();
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    for (int i = 0; i < ENTRY_COUNT; ++i)
    {
        if (level)
            SetButton(m_items[i], RestX(i), ENTRY_Y_LEVEL[i], ENTRY_TEXT[i], BIG_FONT, 34, 35);
        else
            SetButton(m_items[i], RestX(i), ENTRY_Y_FRONT[i], ENTRY_TEXT[i], BIG_FONT, 12, 11);
    }
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_Options::Reset()
{
    zqMenu::Reset();
}

void MenuPage_Options::OnPageEnter()
{
    if (!InLevel())
        PlaceMenuBoyForPage();
    // Makes Update switch the rectangles on once, when the entry slide has ended.
    m_isReady = false;
    m_isActive = true;
    for (int i = 0; i < ENTRY_COUNT; ++i)
        SlideIn(m_items[i], RestX(i), i % 2 == 0);
}

void MenuPage_Options::OnPageExit()
{
    TurnMenuCamera();
}

void MenuPage_Options::OnMouseEnter(int x, int y, int id, bool inside)
{
    // The back rectangle's id, 5 or 6, is turned into item index 3 before the base class sees it.
    zqMenu::OnMouseEnter(x, y, IsBack(id) ? BACK_ITEM : id, inside);
}

void MenuPage_Options::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(IsBack(id) ? BACK_ITEM : id, inside);
}

void MenuPage_Options::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Options::OnMouseAction(int x, int y, int id, bool inside)
{
    // One choice at a time: while one is pending, a release goes to the base class alone and
    // cannot replace the command item.
    if (id == -1 || m_actionTime != -1)
    {
        zqMenu::OnMouseAction(x, y, id, inside);
        return;
    }
    m_actionTime = Now();
    if (IsBack(id))
    {
        ChooseBack(*this, BACK_ITEM);
        return;
    }
    if (id >= 0 && id < ENTRY_COUNT)
    {
        SetCommandItem(&m_items[id]);
        PlaySound(SFX_SELECT);
    }
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_Options::Update(unsigned int dt)
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    if (menus && menus->m_confirm.IsShown())
        return;
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        // Cleared even when nothing was chosen, so that the page takes releases again.
        m_actionTime = -1;
        if (m_pCommandItem)
            RequestToNextPage();
    }
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        SwitchRects(true);
    }
    if (!m_isActive && SlideEnded())
        FinishLeaving(*this);
}

void MenuPage_Options::RequestToNextPage()
{
    m_isActive = false;
    // An item without a next page leaves m_pRequestedPage as it is and the page still slides out;
    // that is how back gets away.
    if (m_pCommandItem && m_pCommandItem->m_pNextPage)
        m_pRequestedPage = m_pCommandItem->m_pNextPage;
    SwitchRects(false);
    for (int i = 0; i < ENTRY_COUNT; ++i)
        SlideOut(m_items[i], RestX(i), i % 2 == 0);
}

void MenuPage_Options::Render()
{
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
}
