/*
 * Offers to continue or to start anew, and asks first when a new game would cost progress. A
 * release sets the command item; when it is due, Update drops it, opens the dialogue or calls
 * RequestToNextPage, which starts the exit slide. Leave runs when that slide has ended and decides
 * by m_pRequestedPage and m_pCommandItem where to go, so the command item has to last through the
 * dialogue and the slide.
 */
#include "MenuPage_Play.h"

#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "UserData.h"

using namespace menu_page;

namespace
{
const int CONTINUE_ITEM = 0;
const int NEW_GAME_ITEM = 1;
const int BACK_ITEM = 2;
const int ITEM_COUNT = 3;

// The back button's rectangle of the front-end state.
const int BACK = 6;

const int TITLE_TEXT = 2;
const int CONTINUE_TEXT = 3;
const int NEW_GAME_TEXT = 4;
//! The question whether to throw the progress away.
const int NEW_GAME_QUESTION = 6;
const int TITLE_MUSIC = 99;
const int CONTINUE_X = 240;
const int NEW_GAME_X = 280;

void switchRects(bool on)
{
    SwitchRects({0, 1, BACK}, on);
}

//! The level after `level` has just been opened (and not played yet).
//! Only levels 0-25 have states: past them nothing waits.
bool nextLevelWaits(int level)
{
    const int next = level + 1;
    // The range test comes before the array read: after level 25 next is 26, which has no entry,
    // and the answer is false.
    return next >= 0 && next < USER_DATA_LEVEL_COUNT && getGame()->m_userData.levelStates[next] == LEVEL_STATE_OPEN;
}
} // namespace

MenuPage_Play::MenuPage_Play() : zqMenu(MENU_PAGE_PLAY, true) {}

MenuPage_Play::~MenuPage_Play()
{
    delete m_pTitleItem;
    delete[] m_items;
}

bool MenuPage_Play::NoProgress()
{
    // The first world still being merely open counts as no progress; any other state of it counts
    // as progress.
    return getGame()->m_userData.worldStates[0] == LEVEL_STATE_OPEN;
}

void MenuPage_Play::Init()
{
    zqMenu::Init();
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    SetButton(m_items[CONTINUE_ITEM], CONTINUE_X, 70, CONTINUE_TEXT, BIG_FONT, 12, 11);
    SetButton(m_items[NEW_GAME_ITEM], NEW_GAME_X, 160, NEW_GAME_TEXT, BIG_FONT, 12, 11);
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_Play::Reset()
{
    zqMenu::Reset();
}

void MenuPage_Play::OnPageEnter()
{
    CSfxPlayer::m_instance.PlayMusic(TITLE_MUSIC, -1);
    PlaceMenuBoyForPage();
    m_isReady = false;
    m_isActive = true;
    SlideIn(m_items[CONTINUE_ITEM], CONTINUE_X, true);
    SlideIn(m_items[NEW_GAME_ITEM], NEW_GAME_X, false);
    // Decided at each entry, not in Init, since the progress can change between two visits.
    m_items[CONTINUE_ITEM].m_isVisible = !NoProgress();
}

void MenuPage_Play::OnPageExit()
{
    TurnMenuCamera();
}

void MenuPage_Play::OnMouseEnter(int x, int y, int id, bool inside)
{
    // The back rectangle's id is not an item index, so the button is highlighted here directly.
    if (id == BACK)
        m_items[BACK_ITEM].m_isSelected = true;
    else
        zqMenu::OnMouseEnter(x, y, id, inside);
}

void MenuPage_Play::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(id == BACK ? BACK_ITEM : id, inside);
}

void MenuPage_Play::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Play::OnMouseAction(int x, int y, int id, bool inside)
{
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        // Rectangles 0 and 1 have the same numbers as their items. A hidden continue button cannot
        // be chosen, though its rectangle is switched on with the others.
        if ((id == CONTINUE_ITEM && m_items[CONTINUE_ITEM].m_isVisible) || id == NEW_GAME_ITEM)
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

void MenuPage_Play::Update(unsigned int dt)
{
    CMainGame* game = getGame();
    MenuManager* menus = game->m_pMenuManager;
    if (menus && menus->m_confirm.IsShown())
    {
        if (menus->m_confirm.IsYes())
        {
            menus->m_confirm.Close();
            // The command item is still the new-game button that opened the dialogue, so
            // RequestToNextPage finds its next page and Leave later takes the new-game branch.
            game->ResetUserData();
            RequestToNextPage();
        }
        else if (menus->m_confirm.IsNo())
        {
            menus->m_confirm.Close();
            // The answer no only forgets the choice; the page has not begun to leave and stays as
            // it was.
            SetCommandItem(nullptr);
        }
        // While the dialogue is open, and in the step that closes it, neither the buttons nor the
        // slides move on.
        return;
    }
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        m_actionTime = -1;
        if (m_pCommandItem)
        {
            // Without progress there is nothing to lose and nothing to continue.
            if (NoProgress() && m_pCommandItem == &m_items[CONTINUE_ITEM])
                SetCommandItem(nullptr);
            else if (NoProgress())
                RequestToNextPage();
            else if (m_pCommandItem == &m_items[NEW_GAME_ITEM] && menus)
                menus->m_confirm.Show(NEW_GAME_QUESTION);
            else
                RequestToNextPage();
        }
    }
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        switchRects(true);
    }
    if (!m_isActive && SlideEnded())
        Leave();
}

void MenuPage_Play::Leave()
{
    // Set first, so that Update does not call Leave again in the next step.
    m_isActive = true;
    CMainGame* game = getGame();
    MenuManager* menus = game->m_pMenuManager;
    if (!m_pRequestedPage)
    {
        if (menus)
            menus->PopPage();
    }
    else if (m_pCommandItem == &m_items[NEW_GAME_ITEM])
    {
        // For a new game the requested page only shows that this is not back: the loading page is
        // pushed in its place, after the intro has been made the current and the continue level.
        if (game->m_pLevel)
            game->m_pLevel->m_nLevel = LEVEL_INDEX_INTRO;
        game->m_userData.continueLevel = LEVEL_INDEX_INTRO;
        game->SetNextGameState(GAME_STATE_START_LEVEL, false);
        if (menus)
            menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
    }
    else
    {
        // When the level after the current one is open but unplayed, continue goes to the level
        // selection instead of the requested page: with level 7 current, levelStates[8] decides.
        if (game->m_pLevel && nextLevelWaits(game->m_pLevel->m_nLevel))
        {
            game->EnterSelectLevel();
        }
        else if (menus)
        {
            if (m_pRequestedPage == menus->m_pages[MENU_PAGE_SELECT_WORLD])
                menus->ResetBoyPosIn3DMenu();
            menus->PushPage(m_pRequestedPage);
        }
        // RequestToNextPage keeps an old value when the item has no next page, so a page left here
        // would stop a later back from popping.
        m_pRequestedPage = nullptr;
    }
    // Dropped last, because the branches above compare it with the new-game button.
    SetCommandItem(nullptr);
}

void MenuPage_Play::RequestToNextPage()
{
    if (m_pCommandItem && m_pCommandItem->m_pNextPage)
        m_pRequestedPage = m_pCommandItem->m_pNextPage;
    m_isActive = false;
    switchRects(false);
    SlideOut(m_items[CONTINUE_ITEM], CONTINUE_X, true);
    SlideOut(m_items[NEW_GAME_ITEM], NEW_GAME_X, false);
}

void MenuPage_Play::Render()
{
    zqMenu::Render();
    const MenuManager* menus = getGame()->m_pMenuManager;
    const bool asking = menus && menus->m_confirm.IsShown();
    for (int i = 0; i < m_itemCount; ++i)
        if (i != BACK_ITEM || !asking)
            m_items[i].Render();
}
