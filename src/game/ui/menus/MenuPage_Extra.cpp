/*
 * Runs a page of four sliding buttons in which a touch takes effect in two steps. OnMouseAction
 * records a command item and a time stamp, and Update carries the choice out once ActionIsDue says
 * so. m_isReady and m_isActive tell the slide in from the slide out: Update switches the
 * rectangles on when the first has ended and calls FinishLeaving when the second has. The link
 * button starts no slide and leaves the page active. Init has to build m_items before the page is
 * entered, touched or updated.
 */
#include "MenuPage_Extra.h"

#include <cstdio>

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "PDL.h"

using namespace menu_page;

namespace
{
// Items 0 to 2 have the same numbers as their rectangles, so OnMouseAction indexes m_items with
// the id itself. Back is item 3 on rectangle 6 and has to be translated.
const int HELP_ITEM = 0;
const int LINK_ITEM = 1;
const int ABOUT_ITEM = 2;
const int BACK_ITEM = 3;
const int ITEM_COUNT = 4;

// Rectangle ids of the front-end state.
const int BACK = 6;

const int TITLE_TEXT = 10;
const int HELP_TEXT = 12;
const int ABOUT_TEXT = 13;
const int LINK_ICON_FRAME = 35;

const int HELP_X = 240;
const int LINK_X = 280;
const int ABOUT_X = 280;

#ifndef VELMORA_WEB_HOST
#define VELMORA_WEB_HOST "example.com"
#endif
} // namespace

MenuPage_Extra::MenuPage_Extra() : zqMenu(MENU_PAGE_EXTRA, true) {}

MenuPage_Extra::~MenuPage_Extra()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_Extra::Init()
{
    zqMenu::Init();
    // The old title and buttons go first, so a repeated Init does not leak them.
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetButton(m_items[HELP_ITEM], HELP_X, 70, HELP_TEXT, BIG_FONT, 12, 11);
    SetButton(m_items[LINK_ITEM], LINK_X, 160, -1, BIG_FONT, 12, 11);
    m_items[LINK_ITEM].m_iconSprite = Sprite(FRAME_SPRITE);
    m_items[LINK_ITEM].m_iconFrame = LINK_ICON_FRAME;
    SetButton(m_items[ABOUT_ITEM], ABOUT_X, 250, ABOUT_TEXT, BIG_FONT, 12, 11);
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_Extra::Reset()
{
    zqMenu::Reset();
}

std::string MenuPage_Extra::WebLink(const std::string& host)
{
    // An empty host would otherwise give an address with no server in it.
    if (host.empty())
        return std::string();
    return "http://" + host + "/redir/?from=QXRT&op=PALM&game=QXRT&t=twitter";
}

void MenuPage_Extra::OpenWebLink(const std::string& host)
{
    // The address goes to the platform as one string, never through a shell.
    const std::string url = WebLink(host);
    if (url.empty())
    {
        std::printf("No web host configured: the link is not opened\n");
        std::fflush(stdout);
        return;
    }
    PDL_LaunchBrowser(url.c_str());
}

void MenuPage_Extra::OnPageEnter()
{
    PlaceMenuBoyForPage();
    // The rectangles stay off until Update sees the slide in end.
    m_isReady = false;
    m_isActive = true;
    SlideIn(m_items[HELP_ITEM], HELP_X, true);
    SlideIn(m_items[LINK_ITEM], LINK_X, false);
    SlideIn(m_items[ABOUT_ITEM], ABOUT_X, true);
}

void MenuPage_Extra::OnPageExit() {}

void MenuPage_Extra::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (id == BACK)
        m_items[BACK_ITEM].m_isSelected = true;
    else
        zqMenu::OnMouseEnter(x, y, id, inside);
}

void MenuPage_Extra::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(id == BACK ? BACK_ITEM : id, inside);
}

void MenuPage_Extra::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Extra::OnMouseAction(int x, int y, int id, bool inside)
{
    // A stamp other than -1 means a choice is waiting; further releases cannot replace it.
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        if (id >= HELP_ITEM && id <= ABOUT_ITEM)
        {
            SetCommandItem(&m_items[id]);
            PlaySound(SFX_SELECT);
        }
        else if (id == BACK)
        {
            ChooseBack(*this, BACK_ITEM);
        }
    }
    zqMenu::OnMouseAction(x, y, id, inside);
}

void MenuPage_Extra::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        m_actionTime = -1;
        MenuItem* chosen = m_pCommandItem;
        if (chosen == &m_items[LINK_ITEM])
        {
            OpenWebLink(VELMORA_WEB_HOST);
            // The page stays open, so the link is dropped; a later release that picks no button
            // would otherwise open it again.
            SetCommandItem(nullptr);
        }
        else if (chosen == &m_items[BACK_ITEM] || chosen == &m_items[HELP_ITEM] || chosen == &m_items[ABOUT_ITEM])
        {
            if (chosen != &m_items[BACK_ITEM])
                m_pRequestedPage = chosen->m_pNextPage;
            m_isActive = false;
            // Off before the buttons move, so no touch lands on a sliding button.
            SwitchRects({0, 1, 2, BACK}, false);
            SlideOut(m_items[HELP_ITEM], HELP_X, true);
            SlideOut(m_items[ABOUT_ITEM], ABOUT_X, true);
            SlideOut(m_items[LINK_ITEM], LINK_X, false);
        }
    }
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        SwitchRects({0, 1, 2, BACK}, true);
    }
    // m_isActive is false only after a choice to leave, so here the ended slide is the one out.
    if (!m_isActive && SlideEnded())
        FinishLeaving(*this);
}

void MenuPage_Extra::Render()
{
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
}
