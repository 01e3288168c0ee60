/*
 * Lets the player pick one of six languages by its flag and applies the choice while the page is
 * still open. OnMouseAction notes the flag's rectangle in m_chosenRect, and Update turns it into a
 * language number for ChooseFirstLanguage on the first run or ChangeLanguage later. The first
 * choice moves the game on to the splash state; a later one keeps the page open until back slides
 * the flags out. The highlight follows the string manager's m_nLanguage, which Update reads at
 * each step. Level and front end use different rectangle ids, so touches pass through AdjustedId
 * before they are compared.
 */
#include "MenuPage_Language.h"

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "StringManager.h"

using namespace menu_page;

namespace
{
// One number k from 0 to 5 is the language, the item, the rectangle 11 + k and the icon 27 + k, so
// the flags cannot be reordered in one place alone.
const int FLAG_COUNT = 6;
const int BACK_ITEM = 6;
const int ITEM_COUNT = 7;
const int BACK = 6;
const int FIRST_FLAG = 11;
const int TITLE_TEXT = 19;
const int FIRST_FLAG_ICON = 27;

// Flag buttons: rest x of the columns (centred layout; the front end's
// are 50 further right) and y of the rows.
const int COLUMN_X[3] = {120, 240, 360};
const int ROW_Y[2] = {130, 190};
const int FRONT_END_SHIFT = 50;

// The front-end flag rectangles' corners (x0 of the columns, y0 of the
// rows; 115 x 50), normal and centred.
const int RECT_X[3] = {113, 233, 353};
// Each column is 50 pixels left of the normal one, the same shift the buttons get.
const int CENTRED_RECT_X[3] = {63, 183, 303};
const int RECT_Y[2] = {105, 165};
const int RECT_W = 115;
const int RECT_H = 50;

bool firstRun()
{
    return getGame()->m_userData.firstRun != 0;
}

//! The front-end flag rectangles at the columns given.
void placeFlagRects(const int (&columns)[3])
{
    for (int i = 0; i < FLAG_COUNT; ++i)
    {
        const int x = columns[i % 3];
        const int y = RECT_Y[i / 3];
        // Corners are inclusive, hence the -1: flag 4 is column 1, row 1, and covers x 233 to 347
        // and y 165 to 214 in the normal layout.
        SetRectCorners(FIRST_FLAG + i, x, y, x + RECT_W - 1, y + RECT_H - 1);
    }
}

//! Only a language with a flag: KR and damaged values have none.
bool hasFlag(int language)
{
    return language >= 0 && language < FLAG_COUNT;
}
} // namespace

StringManager* getStrMgr()
{
    // May be null; the callers test it before use.
    return getGame()->m_pStringManager;
}

MenuPage_Language::MenuPage_Language() : zqMenu(MENU_PAGE_LANGUAGE, true), m_chosenRect(-1) {}

MenuPage_Language::~MenuPage_Language()
{
    delete m_pTitleItem;
    delete[] m_items;
}

bool MenuPage_Language::Centred()
{
    return InLevel() || firstRun();
}

int MenuPage_Language::RestX(int i)
{
    // Worked out at each call, as the layout depends on the current state: flag 4 rests at 240
    // when centred and at 290 in the ordinary front end.
    return COLUMN_X[i % 3] + (Centred() ? 0 : FRONT_END_SHIFT);
}

void MenuPage_Language::Init()
{
    delete m_pTitleItem;
    delete[] m_items;
    m_pTitleItem = NewTitleItem(TITLE_TEXT);
    m_items = new MenuItem[ITEM_COUNT];
    m_itemCount = ITEM_COUNT;
    ASprite* frames = Sprite(FRAME_SPRITE);
    for (int i = 0; i < FLAG_COUNT; ++i)
    {
        SetButton(m_items[i], RestX(i), ROW_Y[i / 3], -1, BIG_FONT, 27, 28);
        m_items[i].m_iconSprite = frames;
        m_items[i].m_iconFrame = FIRST_FLAG_ICON + i;
    }
    SetButton(m_items[BACK_ITEM], 448, 297, -1, 0, 26, 30);
}

void MenuPage_Language::Reset()
{
    zqMenu::Reset();
}

void MenuPage_Language::OnPageEnter()
{
    if (!InLevel())
        PlaceMenuBoyForPage();
    m_isReady = false;
    m_isActive = true;
    // The top row comes from the left, the bottom row from the right.
    for (int i = 0; i < FLAG_COUNT; ++i)
        SlideIn(m_items[i], RestX(i), i < 3);
    StringManager* text = getStrMgr();
    if (text && hasFlag(text->m_nLanguage))
        SelectItem(text->m_nLanguage);
}

void MenuPage_Language::OnPageExit()
{
    CMainGame* game = getGame();
    StringManager* text = getStrMgr();
    if (game->m_pMenuManager && game->m_pMenuManager->m_boyState != 2 && text)
    {
        // The Japanese fonts are asked for only when the current language is Japanese.
        text->ReloadFont(text->m_nLanguage == LANGUAGE_JP);
        text->m_nPackMask |= 3;
        text->RefreshPacks(1);
    }
    TurnMenuCamera();
}

void MenuPage_Language::DisableLanguageTouchRect()
{
    for (int i = 0; i < FLAG_COUNT; ++i)
        SwitchRect(FIRST_FLAG + i, false);
    SwitchRect(BACK, false);
    // The first run alone moves the flag rectangles to the centred columns, so only then are they
    // put back.
    if (firstRun())
        placeFlagRects(RECT_X);
}

void MenuPage_Language::OnMouseEnter(int, int, int id, bool)
{
    if (AdjustedId(id) == BACK)
        m_items[BACK_ITEM].m_isSelected = true;
    // A new touch cancels a flag still waiting to be carried out: Update then gets k = -1 - 11 =
    // -12 and ignores it.
    m_chosenRect = -1;
}

void MenuPage_Language::OnMouseLeave(int id, bool inside)
{
    // Leaving a flag is not passed on; its highlight marks the language in use, not the touch.
    if (AdjustedId(id) == BACK)
        zqMenu::OnMouseLeave(BACK_ITEM, inside);
}

void MenuPage_Language::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    zqMenu::OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuPage_Language::OnMouseAction(int x, int y, int id, bool inside)
{
    const int control = AdjustedId(id);
    if (id != -1 && m_actionTime == -1)
    {
        m_actionTime = Now();
        if (control >= FIRST_FLAG && control < FIRST_FLAG + FLAG_COUNT)
        {
            SetCommandItem(&m_items[control - FIRST_FLAG]);
            // All flags go dark here, and the next Update lights the one of the language in use
            // again.
            for (int i = 0; i < FLAG_COUNT; ++i)
                m_items[i].m_isSelected = false;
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

void MenuPage_Language::ChooseFirstLanguage(int k)
{
    CMainGame* game = getGame();
    // Set before LoadLanguage, which is not told the language.
    if (StringManager* text = getStrMgr())
        text->m_nLanguage = k;
    if (game->m_pMenuManager)
        game->m_pMenuManager->LoadLanguage(false);
    game->SaveUserData();
    DisableLanguageTouchRect();
    game->SetNextGameState(GAME_STATE_SPLASH, false);
}

void MenuPage_Language::ChangeLanguage(int k)
{
    CMainGame* game = getGame();
    StringManager* text = getStrMgr();
    // Choosing the current language loads and saves nothing.
    if (!text || k == text->m_nLanguage)
        return;
    // The Japanese fonts replace the Latin ones (or back) before the text loads.
    if (k == LANGUAGE_JP || text->m_nLanguage == LANGUAGE_JP)
        text->ReloadFont(k == LANGUAGE_JP);
    // Changed only after the font test above, which needs the old language to notice a switch away
    // from Japanese.
    text->m_nLanguage = k;
    if (game->m_pMenuManager)
        game->m_pMenuManager->LoadLanguage(true);
    game->SaveUserData();
    text->RefreshPacks(1);
}

void MenuPage_Language::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    if (ActionIsDue())
    {
        m_actionTime = -1;
        if (m_pCommandItem == &m_items[BACK_ITEM])
        {
            m_isActive = false;
            RequestToNextPage();
        }
        else
        {
            // Rectangle 11 gives 0 and 16 gives 5; anything else falls outside the range and
            // changes nothing.
            const int k = m_chosenRect - FIRST_FLAG;
            if (k >= 0 && k < FLAG_COUNT)
            {
                if (firstRun())
                    ChooseFirstLanguage(k);
                else
                    ChangeLanguage(k);
                // The page stays open after a change, so the finished command is dropped.
                CleanCommandItem();
            }
        }
        m_chosenRect = -1;
    }
    StringManager* text = getStrMgr();
    if (text && hasFlag(text->m_nLanguage))
        SelectItem(text->m_nLanguage);
    if (!m_isReady && SlideEnded())
    {
        m_isReady = true;
        if (InLevel())
        {
            // In a level the flags sit on 10 to 15 and back on 5, one below their front-end ids.
            SwitchRects({10, 11, 12, 13, 14, 15, 5}, true);
        }
        else
        {
            SwitchRects({11, 12, 13, 14, 15, 16}, true);
            // On the first run back stays off, so the page is left only by choosing a language.
            if (firstRun())
                placeFlagRects(CENTRED_RECT_X);
            else
                SwitchRect(BACK, true);
        }
    }
    if (!m_isActive && SlideEnded())
        FinishLeaving(*this);
}

void MenuPage_Language::RequestToNextPage()
{
    m_isActive = false;
    if (m_pCommandItem && m_pCommandItem->m_pNextPage)
        m_pRequestedPage = m_pCommandItem->m_pNextPage;
    // DisableLanguageTouchRect knows just the front-end ids, so the level's own set is switched
    // off here.
    if (InLevel())
        SwitchRects({10, 11, 12, 13, 14, 15, 5}, false);
    else
        DisableLanguageTouchRect();
    for (int i = 0; i < FLAG_COUNT; ++i)
        SlideOut(m_items[i], RestX(i), i < 3);
}

void MenuPage_Language::Render()
{
    if (firstRun())
    {
        // Only the six flags are drawn on the first run, as back has no active rectangle then.
        for (int i = 0; i < FLAG_COUNT; ++i)
            m_items[i].Render();
        return;
    }
    zqMenu::Render();
    for (int i = 0; i < m_itemCount; ++i)
        m_items[i].Render();
}
