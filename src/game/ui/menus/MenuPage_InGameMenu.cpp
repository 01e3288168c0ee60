/*
 * Runs the pause menu from the touch to the action it causes. OnMouseAction turns a release into a
 * scroll or a command item, Update asks the confirmation dialogue or starts the slide out through
 * RequestToNextPage, and FinishTransition carries the command out when the slide has ended.
 * m_isInGameMenuActive spans the whole pause: it stays set while a sub-page lies on top and is
 * cleared just before the pop that ends the pause, which is how OnPageExit knows whether to let
 * the game run. m_scroll ties the three slots to the five entries, and touches and Render have to
 * apply it alike.
 */
#include "MenuPage_InGameMenu.h"

#include <cstdio>

#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "HUD.h"
#include "MenuManager.h"
#include "MenuPageTools.h"

using namespace menu_page;

// Compared one by one with the logged rectangle ids, so its length has to stay equal to
// HISTORY_LENGTH.
const int32_t cheatKeyInGame[10] = {35, 44, 35, 44, 44, 35, 35, 44, 35, 44};

namespace
{
// The entries come first and resume last; the slide loops run up to RESUME_ITEM and rely on that
// order to leave resume in place.
const int ENTRY_COUNT = 5;
const int SHOWN_ENTRIES = 3;
const int MAX_SCROLL = ENTRY_COUNT - SHOWN_ENTRIES;
const int UP_ITEM = 5;
const int DOWN_ITEM = 6;
const int RESUME_ITEM = 7;
const int ITEM_COUNT = 8;
const int HISTORY_LENGTH = 10;

// Entries 1 and 2 need no constant: they are carried out through their m_pNextPage.
const int RESTART_ENTRY = 0;
const int QUIT_TO_SELECTION_ENTRY = 3;
const int QUIT_TO_MAIN_ENTRY = 4;

// Rectangles of the in-level state: the entry slots, the arrows, resume,
// the top corners, and the HUD's buttons, pause button and pad.
const int UP_RECT = 3;
const int DOWN_RECT = 4;
const int RESUME_RECT = 5;
const int PAUSE_RECT = 20;

const int TITLE_TEXT = 45;
const int ENTRY_TEXT[ENTRY_COUNT] = {47, 12, 5, 51, 49};
// The first three are the slots' heights; the last two are placeholders, since Render sets an
// entry's y whenever it is shown.
const int ENTRY_REST_Y[ENTRY_COUNT] = {102, 167, 232, 45, 45};
const int FIRST_ENTRY_Y = 102;
const int ENTRY_STEP_Y = 65;
const int REST_X = 240;
// Questions of the dialogue for restart, quit to the selection and quit to
// the main menu.
const int ASK_RESTART = 48;
const int ASK_QUIT_TO_SELECTION = 52;
const int ASK_QUIT_TO_MAIN = 50;

void switchHudRects(bool on)
{
    SwitchRects({16, 17, 18, 21, 20}, on);
}

//! An arrow: the two animations of the frame bank.
void setArrow(MenuItem& item, int y, int anim, int animSelected)
{
    SetButton(item, REST_X, y, -1, 0, anim, animSelected);
    item.m_sprite = Sprite(FRAME_SPRITE);
    item.m_spriteSelected = item.m_sprite;
    item.m_isAnimation = true;
}

//! The item of the resume and arrow rectangles; other: any other rectangle's.
int itemOf(int id, int other)
{
    if (id == RESUME_RECT)
        return RESUME_ITEM;
    if (id == UP_RECT)
        return UP_ITEM;
    if (id == DOWN_RECT)
        return DOWN_ITEM;
    return other;
}
} // namespace

MenuPage_InGameMenu::MenuPage_InGameMenu() : zqMenu(MENU_PAGE_IN_GAME_MENU, true), m_leaveConfirmed(false) {}

MenuPage_InGameMenu::~MenuPage_InGameMenu()
{
    delete m_pTitleItem;
    delete[] m_items;
}

void MenuPage_InGameMenu::Init()
{
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    for (int i = 0; i < ENTRY_COUNT; ++i)
        SetButton(m_items[i], REST_X, ENTRY_REST_Y[i], ENTRY_TEXT[i], BIG_FONT, 34, 35);
    setArrow(m_items[UP_ITEM], 45, 3, 1);
    setArrow(m_items[DOWN_ITEM], 289, 4, 2);
    SetButton(m_items[RESUME_ITEM], 448, 297, -1, 0, 26, 30);
    m_scroll = 0;
    m_isInGameMenuActive = false;
    m_leaveConfirmed = false;
}

bool MenuPage_InGameMenu::InGameMenuIsActive() const
{
    return m_isInGameMenuActive;
}

void MenuPage_InGameMenu::Reset()
{
    zqMenu::Reset();
}

void MenuPage_InGameMenu::OnPageEnter()
{
    CMainGame* game = getGame();
    m_isActive = true;
    m_isReady = false;
    // Even items come from the left and odd ones from the right, so neighbours cross; resume is
    // left out.
    for (int i = 0; i < RESUME_ITEM; ++i)
        SlideIn(m_items[i], REST_X, i % 2 == 0);
    // Tested before the flag is set below: on the way back from a sub-page the pause is already
    // running and the HUD's rectangles are off.
    if (!m_isInGameMenuActive)
        switchHudRects(false);
    game->m_bPaused = true;
    m_isInGameMenuActive = true;
    m_scroll = 0;
    m_leaveConfirmed = false;
    // A choice or page left from before a sub-page must not be carried out on this visit.
    CleanCommandItem();
    m_pRequestedPage = nullptr;
    m_touchHistory.clear();
    const MenuManager* menus = game->m_pMenuManager;
    // OnPageExit sets the manager's flag, so with it still set a return from a sub-page does not
    // pause the sounds again.
    if (menus && !menus->m_inGameMenuFlag)
        CSfxPlayer::m_instance.PauseAll();
}

void MenuPage_InGameMenu::OnPageExit()
{
    CMainGame* game = getGame();
    SetCommandItem(nullptr);
    CleanCommandItem();
    m_leaveConfirmed = false;
    m_pRequestedPage = nullptr;
    // FinishTransition clears the flag before popping; when a sub-page is pushed it is still set
    // and the level stays paused.
    if (!m_isInGameMenuActive)
    {
        game->m_bPaused = false;
        if (HUD* hud = game->m_pHUD)
        {
            hud->UpdateTouchRect();
            hud->ResetAllButton();
        }
        SwitchRect(PAUSE_RECT, true);
    }
    if (MenuManager* menus = game->m_pMenuManager)
        menus->m_inGameMenuFlag = true;
}

void MenuPage_InGameMenu::OnMouseEnter(int x, int y, int id, bool inside)
{
    // A slot becomes an entry by adding the scroll: slot 1 at scroll 2 is entry 3.
    const bool slot = id >= 0 && id < SHOWN_ENTRIES;
    zqMenu::OnMouseEnter(x, y, itemOf(id, slot ? id + m_scroll : id), inside);
}

void MenuPage_InGameMenu::OnMouseLeave(int id, bool inside)
{
    zqMenu::OnMouseLeave(itemOf(id, id + m_scroll), inside);
}

void MenuPage_InGameMenu::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
    if (id == UP_RECT)
        m_items[UP_ITEM].m_isSelected = false;
    else if (id == DOWN_RECT)
        m_items[DOWN_ITEM].m_isSelected = false;
}

bool MenuPage_InGameMenu::CheatKeyEntered() const
{
    // Fewer than ten ids cannot match, and the loop below may then read all ten places.
    if (m_touchHistory.size() != HISTORY_LENGTH)
        return false;
    for (int i = 0; i < HISTORY_LENGTH; ++i)
        if (m_touchHistory[i] != cheatKeyInGame[i])
            return false;
    return true;
}

void MenuPage_InGameMenu::OnMouseAction(int x, int y, int id, bool inside)
{
    zqMenu::OnMouseAction(x, y, id, inside);
    if (id == -1)
        return;
    // Each release counts, also one that scrolls or chooses. The eleventh pushes the oldest out,
    // so the sequence may follow any other touches.
    m_touchHistory.push_back(id);
    if (m_touchHistory.size() > HISTORY_LENGTH)
        m_touchHistory.erase(0);
    if (CheatKeyEntered())
    {
        // Emptied so that the page opens again only after the whole sequence; the return keeps the
        // last touch from also working as a button.
        m_touchHistory.clear();
        if (HUD* hud = getGame()->m_pHUD)
            hud->CallCheatPage();
        return;
    }
    // The arrows' ids 3 and 4 pass this test too and are taken out first. What is left is slot 0
    // to 2, so id + m_scroll is at most 2 + 2 = 4, the last entry.
    if (id >= 0 && id < ENTRY_COUNT)
    {
        if (m_selected >= 0 && m_selected < m_itemCount)
            m_items[m_selected].m_isSelected = false;
        if (id == UP_RECT)
        {
            // The rectangle stays on at the end of the list although its arrow is not drawn; a
            // release there changes nothing and makes no sound.
            if (m_scroll > 0)
            {
                --m_scroll;
                PlaySound(SFX_SELECT);
            }
            m_items[UP_ITEM].m_isSelected = false;
        }
        else if (id == DOWN_RECT)
        {
            if (m_scroll < MAX_SCROLL)
            {
                ++m_scroll;
                PlaySound(SFX_SELECT);
            }
            m_items[DOWN_ITEM].m_isSelected = false;
        }
        else
        {
            MenuItem& entry = m_items[id + m_scroll];
            entry.m_isSelected = false;
            SetCommandItem(&entry);
            PlaySound(SFX_SELECT);
        }
    }
    else if (id == RESUME_RECT)
    {
        ChooseBack(*this, RESUME_ITEM);
    }
    // An earlier stamp is kept, so a second release does not put off the action. A scroll with
    // nothing chosen is stamped as well, and Update then finds no command.
    if (m_actionTime == -1)
        m_actionTime = Now();
}

void MenuPage_InGameMenu::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    MenuManager* menus = getGame()->m_pMenuManager;
    ConfirmDialogue* confirm = menus ? &menus->m_confirm : nullptr;
    if (!confirm || !confirm->IsShown())
    {
        if (ActionIsDue())
        {
            m_actionTime = -1;
            MenuItem* command = m_pCommandItem;
            // Showing the question leaves the command item in place, because FinishTransition
            // needs it after a yes. Without a menu manager there is no dialogue, and these three
            // commands fall through to the last branch and leave unasked.
            if (command == &m_items[QUIT_TO_MAIN_ENTRY] && confirm)
                confirm->Show(ASK_QUIT_TO_MAIN);
            else if (command == &m_items[QUIT_TO_SELECTION_ENTRY] && confirm)
                confirm->Show(ASK_QUIT_TO_SELECTION);
            else if (command == &m_items[RESTART_ENTRY] && confirm)
                confirm->Show(ASK_RESTART);
            else if (command)
            {
                if (command->m_pNextPage)
                    m_pRequestedPage = command->m_pNextPage;
                RequestToNextPage();
            }
        }
    }
    else
    {
        if (confirm->IsYes())
        {
            confirm->Close();
            // A yes starts the same slide out as an unasked choice, with the command still set.
            RequestToNextPage();
            if (m_pCommandItem)
                m_pCommandItem->m_isSelected = false;
            m_leaveConfirmed = true;
        }
        if (confirm->IsNo())
        {
            confirm->Close();
            // A no drops the command; the rectangles were never switched off, so the page simply
            // goes on.
            SetCommandItem(nullptr);
        }
    }
    // Resume never slides, so all the others resting ends a slide.
    const bool slideEnded = SlideEnded();
    if (!m_isReady && slideEnded)
    {
        m_isReady = true;
        SwitchRects({22, 23, 0, 1, 2, 3, 4}, true);
        // On arrival the arrow rectangles shrink to 60 by 45 pixels around the arrows at y 45 and
        // 289.
        SetRectCorners(UP_RECT, 210, 23, 269, 67);
        SetRectCorners(DOWN_RECT, 210, 267, 269, 311);
        SwitchRect(RESUME_RECT, true);
        switchHudRects(false);
    }
    if (!m_isActive && slideEnded)
        FinishTransition();
}

void MenuPage_InGameMenu::FinishTransition()
{
    if (m_pRequestedPage)
    {
        // Help or options: pushed over the page, which stays active.
        FinishLeaving(*this);
        return;
    }
    // Without this Update would call FinishTransition again on its next step.
    m_isActive = true;
    CMainGame* game = getGame();
    MenuManager* menus = game->m_pMenuManager;
    CSfxPlayer& sound = CSfxPlayer::m_instance;
    // The pop below clears the command item: the choice is read first.
    const MenuItem* command = m_pCommandItem;
    if (!command)
        return;
    if (command == &m_items[RESTART_ENTRY])
    {
        game->ClearTempData();
        // Cleared before the pop, since OnPageExit reads it to decide whether to unpause.
        m_isInGameMenuActive = false;
        if (menus)
            menus->PopPage();
        sound.StopAll();
        game->m_nRestartRequest = 0;
    }
    else if (command == &m_items[QUIT_TO_SELECTION_ENTRY] || command == &m_items[QUIT_TO_MAIN_ENTRY])
    {
        m_isInGameMenuActive = false;
        // The two quits differ only in this flag; both go on to the loading state.
        if (command == &m_items[QUIT_TO_MAIN_ENTRY])
            game->m_bLevelSelectReturn = false;
        if (menus)
            menus->PopPage();
        game->SetNextGameState(GAME_STATE_MENU_LOADING, false);
        // Pushed after the pop, so the load page takes the pause menu's place instead of lying
        // over it.
        if (menus)
            menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
        sound.StopAll();
    }
    else if (command == &m_items[RESUME_ITEM])
    {
        m_isInGameMenuActive = false;
        if (menus)
            menus->PopPage();
        std::fputs("\n\nRESUME......................\n", stdout);
        std::fflush(stdout);
        // Resume alone lets the paused sounds go on; restart and the quits stop them.
        sound.UnpauseAll();
    }
}

void MenuPage_InGameMenu::RequestToNextPage()
{
    m_isActive = false;
    if (m_pCommandItem && m_pCommandItem->m_pNextPage)
        m_pRequestedPage = m_pCommandItem->m_pNextPage;
    SwitchRects({0, 1, 2, 3, 4}, false);
    // The arrow rectangles leave the page 280 pixels wide, not with the narrow corners set on
    // arrival.
    SetRectCorners(UP_RECT, 100, 23, 379, 67);
    SetRectCorners(DOWN_RECT, 100, 267, 379, 311);
    SwitchRects({5, 22, 23}, false);
    for (int i = 0; i < RESUME_ITEM; ++i)
        SlideOut(m_items[i], REST_X, i % 2 == 0);
}

void MenuPage_InGameMenu::Render()
{
    zqMenu::Render();
    const MenuManager* menus = getGame()->m_pMenuManager;
    const bool dialogueOpen = menus && menus->m_confirm.IsShown();
    for (int i = 0; i < m_itemCount; ++i)
    {
        if (i < ENTRY_COUNT)
        {
            if (i < m_scroll || i > m_scroll + SHOWN_ENTRIES - 1)
                continue;
            // The shown entries are packed into the slots: at scroll 1, entries 1, 2 and 3 stand
            // at y 102, 167 and 232.
            m_items[i].m_y = FIRST_ENTRY_Y + ENTRY_STEP_Y * (i - m_scroll);
        }
        else if ((i == UP_ITEM && m_scroll == 0) || (i == DOWN_ITEM && m_scroll == MAX_SCROLL) ||
                 (i == RESUME_ITEM && dialogueOpen))
        {
            continue;
        }
        m_items[i].Render();
    }
}
