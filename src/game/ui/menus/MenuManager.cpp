#include "MenuManager.h"

#include "CMainGame.h"
#include "IVideoDriver.h"
#include "MenuPage_About.h"
#include "MenuPage_InGameMenu.h"
#include "MenuPage_Language.h"
#include "MenuPage_SelectLevel.h"
#include "MenuPage_Sound.h"
#include "StringManager.h"
#include "os.h"

const float MENU_WORLD_DOOR_ANGLE[6] = {90, 150, 30, 210, 330, 270};
const float MENU_LEVEL_DOOR_ANGLE[4] = {90, 180, 0, 270};

#define MENU_DOORS(r)                                                                                      \
    irr::core::vector3df(0, r, 0), irr::core::vector3df(-0.866f * r, 0.5f * r, 0),                          \
        irr::core::vector3df(0.866f * r, 0.5f * r, 0), irr::core::vector3df(-0.866f * r, -0.5f * r, 0),     \
        irr::core::vector3df(0.866f * r, -0.5f * r, 0), irr::core::vector3df(0, 0.8f, 0),                   \
        irr::core::vector3df(0, -r, 0)
#define MENU_LEVEL_DOORS(r)                                                                                \
    irr::core::vector3df(0, r, 0), irr::core::vector3df(-r, 0, 0), irr::core::vector3df(r, 0, 0),           \
        irr::core::vector3df(0, 0.8f, 0), irr::core::vector3df(0, -r, 0)

const irr::core::vector3df MENU_BOY_WORLD_POS[7] = {MENU_DOORS(4.0f)};
const irr::core::vector3df MENU_BOY_WORLD_OUTSIDE_POS[7] = {MENU_DOORS(9.0f)};
const irr::core::vector3df MENU_BOY_LEVEL_POS[5] = {MENU_LEVEL_DOORS(4.0f)};
const irr::core::vector3df MENU_BOY_LEVEL_OUTSIDE_POS[5] = {MENU_LEVEL_DOORS(9.0f)};

#undef MENU_DOORS
#undef MENU_LEVEL_DOORS

namespace
{
const char* const k_shipTexture = "ship.tga";

// Pages of each category, in the order they are made.
const int k_mainPages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const int k_inGamePages[] = {16, 14, 2, 3, 4, 5, 17};
} // namespace

MenuManager::MenuManager()
    : m_languageApplied(false), m_category(MENU_CATEGORY_MAIN), m_pBlankPage(nullptr), m_pages(), m_pageStack(),
      m_stackTop(-1), m_boyState(-1), m_bgScroll(0.0f), m_loadStep(0), m_pMenuBoy(nullptr),
      m_virtualPadOption(false)
{
    Init();
}

MenuManager::~MenuManager()
{
    DeleteMenu();
    // Whatever another category left behind, and the loading page.
    for (int id = 0; id < MENU_PAGE_COUNT; ++id)
        DeletePage(id);
    delete m_pBlankPage;
}

void MenuManager::Init()
{
    for (zqMenu*& page : m_pages)
        page = nullptr;
    ClearMenuStack();
    MakePage(MENU_PAGE_LOAD);
}

zqMenu* MenuManager::NewPage(int id)
{
    switch (id)
    {
    case MENU_PAGE_SOUND:
        return new MenuPage_Sound();
    case MENU_PAGE_LANGUAGE:
        return new MenuPage_Language();
    case MENU_PAGE_ABOUT:
        return new MenuPage_About();
    case MENU_PAGE_IN_GAME_MENU:
        return new MenuPage_InGameMenu();
    default:
        if (id >= MENU_PAGE_SELECT_WORLD && id <= MENU_PAGE_SELECT_LEVEL + 5)
            return new MenuPage_SelectLevel(id);
        return new zqMenu(id, true);
    }
}

void MenuManager::MakePage(int id)
{
    if (m_pages[id])
        return;
    m_pages[id] = NewPage(id);
    m_pages[id]->Init();
}

void MenuManager::DeletePage(int id)
{
    delete m_pages[id];
    m_pages[id] = nullptr;
}

void MenuManager::CreateMenu(MENU_CATEGORY c)
{
    m_category = c;
    CMainGame* game = getGame();
    if (c == MENU_CATEGORY_MAIN)
    {
        if (!game->m_pShipTexture && game->m_pDriver)
            game->m_pShipTexture = game->m_pDriver->getTexture(k_shipTexture);
        for (int id : k_mainPages)
            MakePage(id);
        if (m_boyState == -1 && !m_pBlankPage)
        {
            m_pBlankPage = new zqMenu(-1, true);
            m_pBlankPage->Init();
        }
    }
    else if (c == MENU_CATEGORY_IN_GAME)
    {
        for (int id : k_inGamePages)
            MakePage(id);
    }
    ++m_loadStep;
}

void MenuManager::DeleteMenu()
{
    if (m_category == MENU_CATEGORY_MAIN)
    {
        for (int id : k_mainPages)
            DeletePage(id);
        delete m_pBlankPage;
        m_pBlankPage = nullptr;
        CMainGame* game = getGame();
        if (game->m_pShipTexture)
        {
            if (game->m_pDriver)
                game->m_pDriver->removeTexture(game->m_pShipTexture);
            game->m_pShipTexture = nullptr;
        }
    }
    else if (m_category == MENU_CATEGORY_IN_GAME)
    {
        for (int id : k_inGamePages)
            DeletePage(id);
    }
    ClearMenuStack();
}

bool MenuManager::Load3dMenu()
{
    return true;
}

void MenuManager::LoadLanguage(bool clearFirstRun)
{
    CMainGame* game = getGame();
    StringManager* text = game->m_pStringManager;
    if (text && text->m_nLanguage != -1)
    {
        text->ReloadFont(text->m_nLanguage == LANGUAGE_JP);
        text->m_nPackMask |= 3;
        text->RefreshPacks(1);
        game->m_userData.language = text->m_nLanguage;
        if (clearFirstRun)
            game->m_userData.firstRun = 0;
    }
    m_languageApplied = true;
}

bool MenuManager::StackIsFull() const
{
    if (m_stackTop + 1 < MENU_PAGE_STACK_SIZE)
        return false;
    irr::os::Printer::log("Menu page not pushed", "the page stack is full", irr::ELL_WARNING);
    return true;
}

void MenuManager::PushPage(zqMenu* page)
{
    if (StackIsFull())
        return;
    if (zqMenu* top = TopPage())
        top->OnPageExit();
    m_pageStack[++m_stackTop] = page;
    if (page)
        page->OnPageEnter();
}

void MenuManager::PushPageWithoutEffect(zqMenu* page)
{
    if (StackIsFull())
        return;
    m_pageStack[++m_stackTop] = page;
}

zqMenu* MenuManager::PopPage()
{
    if (m_stackTop < 0)
        return nullptr;
    zqMenu* removed = m_pageStack[m_stackTop];
    if (removed)
        removed->OnPageExit();
    --m_stackTop;
    if (zqMenu* top = TopPage())
        top->OnPageEnter();
    return removed;
}

void MenuManager::ClearMenuStack()
{
    for (zqMenu*& page : m_pageStack)
        page = nullptr;
    m_stackTop = -1;
}

bool MenuManager::IsOnStack(const zqMenu* page) const
{
    for (int i = 0; i <= m_stackTop; ++i)
        if (page && m_pageStack[i] == page)
            return true;
    return false;
}

void MenuManager::Update(unsigned int dt)
{
    if (zqMenu* top = TopPage())
        top->Update(dt);
    // No menu boy lands: a started intro is over at once, and the main page
    // takes the blank page's place as when he has landed.
    if (m_boyState == 0)
    {
        m_boyState = 2;
        m_bgScroll = 0.0f;
        if (m_pBlankPage && TopPage() == m_pBlankPage)
        {
            PopPage();
            PushPage(m_pages[MENU_PAGE_MAIN_MENU]);
        }
    }
}

// Stand-in: nothing is drawn.
void MenuManager::Render() {}

void MenuManager::SetMainMenuCamera() {}

void MenuManager::SetMenuBoyTargetPos(irr::core::vector3df) {}
