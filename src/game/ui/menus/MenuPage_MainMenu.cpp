/*
 * Slides two big buttons in, waits for a release and slides them out towards the chosen page. A
 * release only notes the time and the command item; Update acts on it once it is due, through
 * RequestToNextPage, and hands over to FinishLeaving when the exit slide has ended. m_isReady
 * marks the end of the entry slide and m_isActive the start of the exit. Beside this, the releases
 * feed a history that is compared with cheatKey.
 */
#include "MenuPage_MainMenu.h"

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"

using namespace menu_page;

const int32_t cheatKey[MAIN_MENU_CHEAT_KEY_LENGTH] = {31, 40, 31, 40, 40, 31, 40, 31, 31, 40};

namespace
{
const int PLAY_ITEM = 0;
const int OPTIONS_ITEM = 1;
const int CORNER_ITEM = 2;
const int ITEM_COUNT = 3;

// The corner button's rectangle of the front-end state.
const int CORNER = 6;

const int TITLE_TEXT = 1;
const int PLAY_TEXT = 2;
const int OPTIONS_TEXT = 5;
const int PLAY_X = 240;
const int OPTIONS_X = 280;

//! The rectangles the page answers once its buttons rest (the top corners too).
void switchRects(bool on)
{
    // Off while the buttons slide out, and on again only when Update sees the next entry slide
    // end.
    SwitchRects({17, 18, 0, 1, 2, CORNER}, on);
}
} // namespace

MenuPage_MainMenu::MenuPage_MainMenu(int id) : zqMenu(id, true) {}

MenuPage_MainMenu::~MenuPage_MainMenu()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_MainMenu::Init()
{
    zqMenu::Init();
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetButton(m_items[PLAY_ITEM], PLAY_X, 70, PLAY_TEXT, BIG_FONT, 12, 11);
    SetButton(m_items[OPTIONS_ITEM], OPTIONS_X, 160, OPTIONS_TEXT, BIG_FONT, 12, 11);
    SetButton(m_items[CORNER_ITEM], 453, 297, -1, 0, 9, 8);
}

void MenuPage_MainMenu::Reset()
{
    zqMenu::Reset();
}

void MenuPage_MainMenu::OnPageEnter()
{
    PlaceMenuBoyForPage();
    m_isReady = false;
    m_isActive = true;
    SlideIn(m_items[PLAY_ITEM], PLAY_X, true);
    SlideIn(m_items[OPTIONS_ITEM], OPTIONS_X, false);
}

void MenuPage_MainMenu::OnPageExit()
{
    TurnMenuCamera();
}

void MenuPage_MainMenu::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (id != CORNER)
        zqMenu::OnMouseEnter(x, y, id, inside);
}

void MenuPage_MainMenu::OnMouseLeave(int id, bool inside)
{
    // Rectangle 6 has no item of that number, so the base class is given the corner button's
    // index, 2.
    zqMenu::OnMouseLeave(id == CORNER ? CORNER_ITEM : id, inside);
}

void MenuPage_MainMenu::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_MainMenu::OnMouseAction(int x, int y, int id, bool inside)
{
    if (id != -1)
    {
        // Recorded even while a choice is pending, so quick releases all count. The history is a
        // sliding window: an eleventh release drops the oldest, and wrong touches before the right
        // ten do no harm.
        m_touchHistory.push_back(id);
        if (m_touchHistory.size() > MAIN_MENU_CHEAT_KEY_LENGTH)
            m_touchHistory.erase(0);
        bool match = m_touchHistory.size() == MAIN_MENU_CHEAT_KEY_LENGTH;
        for (irr::u32 i = 0; match && i < m_touchHistory.size(); ++i)
            match = m_touchHistory[i] == cheatKey[i];
        if (match)
        {
            // Emptied so that another match takes ten new releases.
            m_touchHistory.clear();
            getGame()->InitUserData(true);
        }

        if (m_actionTime == -1)
        {
            // A release that chooses nothing, such as 17 or 18, starts the wait too; until Update
            // clears the time, no other button can become the command item.
            m_actionTime = Now();
            if (id >= PLAY_ITEM && id <= CORNER_ITEM)
            {
                SetCommandItem(&m_items[id]);
                PlaySound(SFX_SELECT);
            }
            else if (id == CORNER)
            {
                SetCommandItem(&m_items[CORNER_ITEM]);
                m_items[CORNER_ITEM].m_isSelected = false;
                PlaySound(SFX_SELECT);
            }
        }
    }
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_MainMenu::Update(unsigned int dt)
{
    const MenuManager* menus = getGame()->m_pMenuManager;
    // An open dialogue freezes the page: slides and a pending choice wait until it closes.
    if (menus && menus->m_confirm.IsShown())
        return;
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        m_actionTime = -1;
        if (m_pCommandItem)
            RequestToNextPage();
    }
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        switchRects(true);
        // The code has to be entered while the buttons rest; releases from before do not count.
        m_touchHistory.clear();
    }
    // The page only leaves with a requested page (see RequestToNextPage).
    if (!m_isActive && SlideEnded())
        FinishLeaving(*this);
}

void MenuPage_MainMenu::RequestToNextPage()
{
    // Without a next page the command is dropped and m_isActive stays true, so the page remains
    // usable.
    if (!m_pCommandItem || !m_pCommandItem->m_pNextPage)
    {
        SetCommandItem(nullptr);
        return;
    }
    m_pRequestedPage = m_pCommandItem->m_pNextPage;
    m_isActive = false;
    switchRects(false);
    SlideOut(m_items[PLAY_ITEM], PLAY_X, true);
    SlideOut(m_items[OPTIONS_ITEM], OPTIONS_X, false);
}

void MenuPage_MainMenu::Render()
{
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
}
