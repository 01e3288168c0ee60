/*
 * Shows two option buttons and a back button, and splits each choice in two: a release records the
 * command and stamps the time, and a later Update carries it out once the action is due. Update
 * also drives the rest of the page's life: it switches the touch rectangles on when the slide in
 * has ended, and takes the page off when the slide out has. The highlight comes from the menu
 * manager's option, which Apply writes and Update reads back.
 */
#include "MenuPage_VirtualPad.h"

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "PDL.h"
#include "StringManager.h"

using namespace menu_page;

namespace
{
const int ON_ITEM = 0;
const int OFF_ITEM = 1;
const int BACK_ITEM = 2;
const int ITEM_COUNT = 3;

// Controls (rectangle ids as in the front end).
const int BACK = 6;
const int ON = 12;
const int OFF = 15;

const int TITLE_TEXT = 11;
const int ON_TEXT = 22;
const int OFF_TEXT = 23;
const int CAPTION_TEXT = 9;
const int ANCHOR_CENTRE_X = 1;

// The front-end on and off rectangles' normal corners.
void placeOptionRects()
{
    SetRectCorners(ON, 233, 105, 347, 154);
    SetRectCorners(OFF, 233, 165, 347, 214);
}
} // namespace

MenuPage_VirtualPad::MenuPage_VirtualPad() : zqMenu(MENU_PAGE_VIRTUAL_PAD, true), m_chosenRect(-1) {}

MenuPage_VirtualPad::~MenuPage_VirtualPad()
{
    delete m_pTitleItem;
    delete[] m_items;
}

int MenuPage_VirtualPad::RestX()
{
    return InLevel() ? 240 : 290;
}

void MenuPage_VirtualPad::Init()
{
    // A repeated Init replaces the items built before; the first call relies on both pointers
    // being null.
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetButton(m_items[ON_ITEM], RestX(), 130, ON_TEXT, BIG_FONT, 27, 28);
    SetButton(m_items[OFF_ITEM], RestX(), 190, OFF_TEXT, BIG_FONT, 27, 28);
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_VirtualPad::Reset()
{
    zqMenu::Reset();
}

void MenuPage_VirtualPad::OnPageEnter()
{
    if (!InLevel())
        PlaceMenuBoyForPage();
    // Not ready makes Update wait for the slide before it switches the rectangles on. Active must
    // be set as well, or Update would finish leaving as soon as the slide in ends.
    m_isReady = false;
    m_isActive = true;
    SlideIn(m_items[ON_ITEM], RestX(), true);
    SlideIn(m_items[OFF_ITEM], RestX(), false);
}

void MenuPage_VirtualPad::OnPageExit()
{
    TurnMenuCamera();
}

void MenuPage_VirtualPad::DisableLanguageTouchRect()
{
    SwitchRects({ON, OFF, BACK}, false);
    placeOptionRects();
}

void MenuPage_VirtualPad::OnMouseEnter(int, int, int id, bool)
{
    if (AdjustedId(id) == BACK)
        m_items[BACK_ITEM].m_isSelected = true;
    // Runs for every id, not just back: a new touch drops the option released before.
    m_chosenRect = -1;
}

void MenuPage_VirtualPad::OnMouseLeave(int id, bool inside)
{
    const int control = AdjustedId(id);
    // The base is given an item index for back (6 becomes 2), but the raised rectangle id for on
    // and off.
    zqMenu::OnMouseLeave(control == BACK ? BACK_ITEM : control, inside);
}

void MenuPage_VirtualPad::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_VirtualPad::OnMouseAction(int x, int y, int id, bool inside)
{
    const int control = AdjustedId(id);
    // A time of -1 means no choice is waiting; further releases are ignored until Update clears
    // the stamp.
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        if (control == ON || control == OFF)
        {
            const bool on = control == ON;
            SetCommandItem(&m_items[on ? ON_ITEM : OFF_ITEM]);
            m_items[ON_ITEM].m_isSelected = on;
            m_items[OFF_ITEM].m_isSelected = !on;
            m_chosenRect = control;
            PlaySound(SFX_SELECT);
        }
        else if (control == BACK)
        {
            ChooseBack(*this, BACK_ITEM);
        }
    }
    zqMenu::OnMouseAction(x, y, control, inside);
}

void MenuPage_VirtualPad::Apply(bool on)
{
    CMainGame* game = getGame();
    if (game->m_pMenuManager)
        game->m_pMenuManager->m_virtualPadOption = on;
    // The record must hold the new value before SaveUserData, while the manager's copy above feeds
    // the highlight.
    game->m_userData.virtualPadOption = on ? 1 : 0;
    game->SaveUserData();
    PDL_BannerMessagesEnable(on ? 1 : 0);
}

void MenuPage_VirtualPad::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        m_actionTime = -1;
        if (m_pCommandItem == &m_items[BACK_ITEM])
        {
            // The command item is kept here, unlike after on or off, because RequestToNextPage
            // reads the next page from it.
            m_isActive = false;
            RequestToNextPage();
        }
        else if (m_pCommandItem == &m_items[ON_ITEM] || m_pCommandItem == &m_items[OFF_ITEM])
        {
            Apply(m_pCommandItem == &m_items[ON_ITEM]);
            CleanCommandItem();
            m_chosenRect = -1;
        }
    }
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        if (InLevel())
        {
            // The level's own ids, one lower than 12, 15 and 6.
            SwitchRects({11, 14, 5}, true);
        }
        else
        {
            SwitchRects({ON, OFF}, true);
            placeOptionRects();
            SwitchRect(BACK, true);
        }
    }
    if (!m_isActive && SlideEnded())
        FinishLeaving(*this);
    const MenuManager* menus = getGame()->m_pMenuManager;
    const bool on = menus && menus->m_virtualPadOption;
    // Overrides what the release set until Apply has run; without a menu manager the option counts
    // as off.
    m_items[ON_ITEM].m_isSelected = on;
    m_items[OFF_ITEM].m_isSelected = !on;
}

void MenuPage_VirtualPad::RequestToNextPage()
{
    m_isActive = false;
    if (m_pCommandItem && m_pCommandItem->m_pNextPage)
        m_pRequestedPage = m_pCommandItem->m_pNextPage;
    if (InLevel())
        SwitchRects({11, 14, 5}, false);
    else
        DisableLanguageTouchRect();
    SlideOut(m_items[ON_ITEM], RestX(), true);
    SlideOut(m_items[OFF_ITEM], RestX(), false);
}

void MenuPage_VirtualPad::Render()
{
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
    StringManager* text = getGame()->m_pStringManager;
    if (text && text->m_pPacks)
        text->DrawString(BIG_FONT, CAPTION_TEXT, 280, 58, ANCHOR_CENTRE_X, 255, 0, 100, 100, false, false);
}
