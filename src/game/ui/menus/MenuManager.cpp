/*
 * Owns the menu pages in a table indexed by page id and shows the top of a stack that only borrows
 * pointers from that table. CreateMenu loads a category's sprites, makes its pages and wires their
 * buttons to one another; DeleteMenu frees them and empties the stack. Each Update steps the top
 * page first and then the shared background, boy, fireball and dialogue, while Render paints them
 * with the dialogue last. Touches go to the top page unless the dialogue is shown, and some of
 * them also open the pause page or throw a fireball.
 */
#include "MenuManager.h"

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CSpriteSceneNode.h"
#include "FillTexture.h"
#include "HUD.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "MenuPage_About.h"
#include "MenuPage_Extra.h"
#include "MenuPage_Help.h"
#include "MenuPage_Cheat.h"
#include "MenuPage_InGameMenu.h"
#include "MenuPage_Language.h"
#include "MenuPage_Load.h"
#include "MenuPage_MainMenu.h"
#include "MenuPage_Options.h"
#include "MenuPage_Play.h"
#include "MenuPage_SelectLevel.h"
#include "MenuPage_Sound.h"
#include "MenuPage_VirtualPad.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "StringManager.h"
#include "os.h"

namespace
{
const char* const k_shipTexture = "ship.tga";
const char* const k_grayTexture = "resultBackGround";

// Pages of each category, in the order they are made and deleted.
const int k_mainPages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const int k_inGamePages[] = {16, 14, 2, 3, 4, 5, 17};
// Holds the same seven ids as k_inGamePages in another order. A page added to one list belongs in
// the other too, or DeleteMenu leaves it alive.
const int k_inGameDeleted[] = {16, 17, 14, 2, 3, 4, 5};
// Sprite banks each category draws with.
const int k_mainSprites[] = {9, 59, 1, 60, 18, 61};
const int k_inGameSprites[] = {9, 59, 1, 18, 26, 17, 61};
// Sounds every page plays: select, back, browse, cloud, laugh.
const int k_menuSounds[] = {46, 44, 43, 45, 0};

//! The pause button of the in-level state.
const int PAUSE_RECT = 20;
//! The game state of the portal page between the menus and a level.
const int k_gameStatePortal = 6;

bool isSelectionPage(const zqMenu* page)
{
    // The test relies on the selection ids being contiguous, the world page first and the six
    // level pages at its end. A null page does not count as one.
    return page && page->m_id >= MENU_PAGE_SELECT_WORLD && page->m_id <= MENU_PAGE_SELECT_LEVEL + 5;
}
} // namespace

MenuManager::MenuManager()
{
    Init();
}

MenuManager::~MenuManager()
{
    // DeleteMenu frees only the pages of the current category, hence the sweep after it. Freed
    // slots are null, so going over them again does no harm.
    DeleteMenu();
    // Pages another category left behind, and the loading page.
    for (int id = 0; id < MENU_PAGE_COUNT; ++id)
        DeletePage(id);
    delete m_pBlankPage;
    m_pBlankPage = nullptr;
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    if (m_pGrayTexture && driver)
        driver->removeTexture(m_pGrayTexture);
    m_pGrayTexture = nullptr;
    DeleteActor(m_pMenuBoy);
    DeleteActor(m_pBoyActor);
    DeleteActor(m_pBossActor);
    DeleteSceneNode(m_pGirlNode);
    DeleteSceneNode(m_pWhirlNode);
    // The dialogue's buttons are its own.
}

void MenuManager::Init()
{
    // A second Init (Reset) must not lose the pages made before.
    for (int id = 0; id < MENU_PAGE_COUNT; ++id)
        DeletePage(id);
    // The stack still holds pointers to the pages just deleted, so it is emptied without calling
    // them.
    ClearMenuStack();
    MakePage(MENU_PAGE_LOAD);
    // The texture outlives a Reset and is made only once.
    if (!m_pGrayTexture)
        m_pGrayTexture = AddFillTexture(getGame()->m_pDriver, k_grayTexture, 0xFFFFFFFF);
}

void MenuManager::Reset()
{
    zqGameState::Reset();
    Init();
}

zqMenu* MenuManager::NewPage(int id)
{
    switch (id)
    {
    case MENU_PAGE_MAIN_MENU:
        return new MenuPage_MainMenu(MENU_PAGE_MAIN_MENU);
    case MENU_PAGE_PLAY:
        return new MenuPage_Play();
    case MENU_PAGE_OPTIONS:
        return new MenuPage_Options();
    case MENU_PAGE_SOUND:
        return new MenuPage_Sound();
    case MENU_PAGE_LANGUAGE:
        return new MenuPage_Language();
    case MENU_PAGE_VIRTUAL_PAD:
        return new MenuPage_VirtualPad();
    case MENU_PAGE_ABOUT:
        return new MenuPage_About();
    case MENU_PAGE_EXTRA:
        return new MenuPage_Extra();
    case MENU_PAGE_HELP:
        return new MenuPage_Help();
    case MENU_PAGE_IN_GAME_MENU:
        return new MenuPage_InGameMenu();
    case MENU_PAGE_CHEAT:
        return new MenuPage_Cheat();
    case MENU_PAGE_LOAD:
        return new MenuPage_Load();
    default:
        // The same id range as in isSelectionPage and MakePage; the three have to change together.
        // Ids with no class of their own become a plain zqMenu.
        if (id >= MENU_PAGE_SELECT_WORLD && id <= MENU_PAGE_SELECT_LEVEL + 5)
            return new MenuPage_SelectLevel(id);
        return new zqMenu(id, true);
    }
}

void MenuManager::MakePage(int id)
{
    // A page that already exists is kept with its state, so a page common to both categories is
    // not made twice.
    if (m_pages[id])
        return;
    m_pages[id] = NewPage(id);
    m_pages[id]->Init();
    // The selection opens as the player goes in, not as after a level.
    if (id >= MENU_PAGE_SELECT_WORLD && id <= MENU_PAGE_SELECT_LEVEL + 5)
        static_cast<MenuPage_SelectLevel*>(m_pages[id])->m_isOpenedFromLevel = false;
}

void MenuManager::DeletePage(int id)
{
    // Neither the stack nor the buttons linked to this page are touched, so whoever deletes a page
    // must also see that no pointer to it is used again.
    delete m_pages[id];
    m_pages[id] = nullptr;
}

void MenuManager::Link(int from, int button, int to)
{
    zqMenu* page = m_pages[from];
    // The target's pointer is copied as it stands, so both pages must exist by now; a target not
    // yet made leaves the button with a null page.
    if (page && page->m_items && button < page->m_itemCount)
        page->m_items[button].m_pNextPage = m_pages[to];
}

void MenuManager::DeleteActor(CDynamicObject*& actor)
{
    // The actor takes its root node from any parent (a room or the
    // interface pass) and deletes it before itself.
    delete actor;
    actor = nullptr;
}

void MenuManager::CreateMenu(MENU_CATEGORY c)
{
    m_category = c;
    CMainGame* game = getGame();
    if (c == MENU_CATEGORY_MAIN)
    {
        for (int bank : k_mainSprites)
            game->LoadSprite(bank);
        if (!game->m_pShipTexture && game->m_pDriver)
            game->m_pShipTexture = game->m_pDriver->getTexture(k_shipTexture);
        // All pages are made before the first link, because Link reads both ends from the table.
        for (int id : k_mainPages)
            MakePage(id);
        Link(MENU_PAGE_MAIN_MENU, 0, MENU_PAGE_PLAY);
        Link(MENU_PAGE_MAIN_MENU, 1, MENU_PAGE_OPTIONS);
        Link(MENU_PAGE_MAIN_MENU, 2, MENU_PAGE_EXTRA);
        Link(MENU_PAGE_PLAY, 0, MENU_PAGE_SELECT_WORLD);
        Link(MENU_PAGE_PLAY, 1, MENU_PAGE_SELECT_WORLD);
        Link(MENU_PAGE_OPTIONS, 0, MENU_PAGE_SOUND);
        Link(MENU_PAGE_OPTIONS, 1, MENU_PAGE_LANGUAGE);
        Link(MENU_PAGE_OPTIONS, 2, MENU_PAGE_VIRTUAL_PAD);
        Link(MENU_PAGE_EXTRA, 0, MENU_PAGE_HELP);
        Link(MENU_PAGE_EXTRA, 2, MENU_PAGE_ABOUT);
        // Button 3 of the world page, for example, opens page MENU_PAGE_SELECT_LEVEL + 3.
        for (int world = 0; world < 6; ++world)
            Link(MENU_PAGE_SELECT_WORLD, world, MENU_PAGE_SELECT_LEVEL + world);
        if (m_boyState == -1 && !m_pBlankPage)
        {
            m_pBlankPage = new zqMenu(-1, true);
            m_pBlankPage->Init();
        }
    }
    else if (c == MENU_CATEGORY_IN_GAME)
    {
        for (int bank : k_inGameSprites)
            game->LoadSprite(bank);
        for (int id : k_inGamePages)
            MakePage(id);
        // The shared pages may have been deleted and made anew since the main menu, so their links
        // are set again here.
        Link(MENU_PAGE_IN_GAME_MENU, 1, MENU_PAGE_HELP);
        Link(MENU_PAGE_IN_GAME_MENU, 2, MENU_PAGE_OPTIONS);
        Link(MENU_PAGE_OPTIONS, 0, MENU_PAGE_SOUND);
        Link(MENU_PAGE_OPTIONS, 1, MENU_PAGE_LANGUAGE);
        Link(MENU_PAGE_OPTIONS, 2, MENU_PAGE_VIRTUAL_PAD);
    }
    for (int sound : k_menuSounds)
        CSfxPlayer::m_instance.ReadWholeBuffer(sound);
    ++m_loadStep;
    if (m_pages[MENU_PAGE_LOAD])
        static_cast<MenuPage_Load*>(m_pages[MENU_PAGE_LOAD])->SetBoyNextPos();
}

void MenuManager::DeleteMenu()
{
    // The choice rests on the category stored by the last CreateMenu, so this has to run before
    // CreateMenu is called for another one.
    if (m_category == MENU_CATEGORY_MAIN)
    {
        for (int id : k_mainPages)
            DeletePage(id);
        ReleaseScene();
        delete m_pBlankPage;
        m_pBlankPage = nullptr;
        DeleteActor(m_pBossActor);
        DeleteActor(m_pBoyActor);
        CMainGame* game = getGame();
        if (game->m_pShipTexture)
        {
            if (game->m_pDriver)
                game->m_pDriver->removeTexture(game->m_pShipTexture);
            // Cleared so that the next main menu fetches the texture again, since CreateMenu loads
            // it only when the pointer is null.
            game->m_pShipTexture = nullptr;
        }
    }
    else if (m_category == MENU_CATEGORY_IN_GAME)
    {
        for (int id : k_inGameDeleted)
            DeletePage(id);
    }
    ClearMenuStack();
}

void MenuManager::ReleaseScene()
{
    for (int i = 0; i < MENU_SCENE_NODE_COUNT; ++i)
        DeleteSceneNode(m_menuSceneNodes[i]);
    m_menuSceneNodeCount = 0;
    for (CSpriteSceneNode*& sprite : m_spriteNodes)
    {
        // The node helper works on a pointer of the base type, so it gets a copy and the slot
        // itself is cleared by hand.
        irr::scene::ISceneNode* node = sprite;
        DeleteSceneNode(node);
        sprite = nullptr;
    }
    DeleteSceneNode(m_pGirlNode);
    DeleteSceneNode(m_pWhirlNode);
}

void MenuManager::LoadLanguage(bool clearFirstRun)
{
    CMainGame* game = getGame();
    StringManager* text = game->m_pStringManager;
    // With no language chosen yet (-1) neither font nor packs are loaded and the user data stays
    // as it is, but the language still counts as applied below.
    if (text && text->m_nLanguage != -1)
    {
        text->ReloadFont(text->m_nLanguage == LANGUAGE_JP);
        text->m_nPackMask |= 3;
        text->RefreshPacks(1);
        game->m_userData.language = text->m_nLanguage;
        // While firstRun is set, Update does nothing beyond stepping the top page, so clearing it
        // also sets the background and the dialogue moving.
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
    // Tested before anything else, so a refused push leaves the current page on top and without an
    // exit call. The caller is not told; only the log shows it.
    if (StackIsFull())
        return;
    // The old page hears of its exit while it is still on top, and the new one is entered only
    // once it is in place.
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
    // Neither page is told, so their enter and exit steps are left to the caller.
    m_pageStack[++m_stackTop] = page;
}

zqMenu* MenuManager::PopPage()
{
    if (m_stackTop < 0)
        return nullptr;
    zqMenu* removed = m_pageStack[m_stackTop];
    // The page leaves while it is still on top; the one below is entered after the count has
    // dropped. The returned page still belongs to the table and must not be deleted by the caller.
    if (removed)
        removed->OnPageExit();
    --m_stackTop;
    if (zqMenu* top = TopPage())
        top->OnPageEnter();
    return removed;
}

zqMenu* MenuManager::PopPageWithoutEffect()
{
    if (m_stackTop < 0)
        return nullptr;
    return m_pageStack[m_stackTop--];
}

void MenuManager::ClearMenuStack()
{
    for (zqMenu*& page : m_pageStack)
        page = nullptr;
    m_stackTop = -1;
}

bool MenuManager::IsOnStack(const zqMenu* page) const
{
    // Popping does not clear the slot, so the search stops at m_stackTop and ignores what lies
    // above it.
    for (int i = 0; i <= m_stackTop; ++i)
        if (page && m_pageStack[i] == page)
            return true;
    return false;
}

void MenuManager::Update(unsigned int dt)
{
    if (zqMenu* top = TopPage())
        top->Update(dt);
    if (getGame()->m_userData.firstRun)
        return;
    if (m_boyState != 2)
    {
        // The background falls 295 pixels in 2.8 s.
        m_bgScroll -= dt / 2800.0f * 295;
        if (m_bgScroll < 0)
            m_bgScroll = 0;
    }
    // Fetched again because the page's own Update may have pushed or popped.
    zqMenu* top = TopPage();
    if (top)
    {
        // Moves per update and not per millisecond: the way from 480 to -170 takes about 1300
        // updates.
        m_cloudX -= 0.5f;
        m_shipY += m_shipSpeed;
        if (m_cloudX < -170)
            m_cloudX = 480;
        if (m_shipY > 1.9f || m_shipY < -1.9f)
            m_shipSpeed = -m_shipSpeed;
    }
    // The ray stands still in the selection rooms, and within a level it turns only on the loading
    // page.
    const bool rayTurns = m_category == MENU_CATEGORY_MAIN
                              ? !isSelectionPage(top)
                              : m_category == MENU_CATEGORY_IN_GAME && top && top->m_id == MENU_PAGE_LOAD;
    if (rayTurns)
    {
        m_rayAngle += 1.2f;
        // Subtracting a full turn, and not setting 0, keeps the remainder, so the motion does not
        // jerk.
        if (m_rayAngle > 360)
            m_rayAngle -= 360;
    }
    UpdateMenuBoy(dt);
    UpdateFireBall(dt);
    // Show starts the step at 0, so ten updates bring it to full size; -1 means closed and is left
    // alone.
    if (m_confirm.m_step != -1 && m_confirm.m_step < 10)
        ++m_confirm.m_step;
}

void MenuManager::Render()
{
    if (m_category == MENU_CATEGORY_MAIN)
    {
        // Beside the 2D pages the boy stands larger than in the rooms.
        const bool room = isSelectionPage(TopPage());
        if (m_pMenuBoy && m_pMenuBoy->m_pNode)
        {
            if (!room)
            {
                m_pMenuBoy->m_pNode->setScale(irr::core::vector3df(1.6f, 1.6f, 1.8f));
                m_pMenuBoy->m_pNode->setVisible(true);
            }
            else
            {
                // Only the scale is set for the rooms; whether the boy is visible there is left as
                // it was.
                m_pMenuBoy->m_pNode->setScale(irr::core::vector3df(1.0f, 1.0f, 1.0f));
            }
        }
        if (!room)
            PaintMainMenuBG();
    }
    if (zqMenu* top = TopPage())
        top->Render();
    m_confirm.Render();
}

void MenuManager::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (!m_confirm.IsShown())
    {
        if (zqMenu* top = TopPage())
            top->OnMouseEnter(x, y, id, inside);
    }
    else if (m_confirm.m_step == CONFIRM_DIALOGUE_STEPS)
    {
        m_confirm.OnMouseEnter(x, y, id, inside);
    }
}

void MenuManager::OnMouseLeave(int id, bool inside)
{
    if (!m_confirm.IsShown())
    {
        if (zqMenu* top = TopPage())
            top->OnMouseLeave(id, inside);
    }
    else
    {
        // Passed on at every step, unlike an enter, so a touch that ends during the growth still
        // reaches the box.
        m_confirm.OnMouseLeave(id, inside);
    }
}

void MenuManager::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    // Drags go nowhere while the box is shown, so the page under it cannot scroll.
    if (m_confirm.IsShown())
        return;
    if (zqMenu* top = TopPage())
        top->OnMouseDrag(x, y, dx, dy, id, inside);
}

void MenuManager::OnMouseAction(int x, int y, int id, bool inside)
{
    if (!inside)
        return;
    if (m_confirm.IsShown())
    {
        // The box takes the touch alone: no page action, pause or fireball follows it.
        m_confirm.OnMouseAction(x, y, id, inside);
        return;
    }
    if (zqMenu* top = TopPage())
        top->OnMouseAction(x, y, id, true);
    if (m_category == MENU_CATEGORY_IN_GAME && id == PAUSE_RECT)
    {
        // Pausing needs this flag, a shown HUD and an idle circle effect, and the pause page must
        // not be active already. If any of them fails, the touch has had only its effect on the
        // top page.
        if (!_is_can_pause)
            return;
        CMainGame* game = getGame();
        const bool hudActive = game->m_pHUD && game->m_pHUD->m_isShown;
        const bool irisIdle = !game->m_pSpecialFX || game->m_pSpecialFX->m_circleState == 0;
        if (hudActive && irisIdle)
        {
            MenuPage_InGameMenu* pause = static_cast<MenuPage_InGameMenu*>(m_pages[MENU_PAGE_IN_GAME_MENU]);
            if (!pause || pause->InGameMenuIsActive())
                return;
            m_inGameMenuFlag = false;
            PushPage(pause);
            return;
        }
    }
    // Not for the whole-screen rectangle (21), none (-1), nor 17 and 18.
    if (m_category == MENU_CATEGORY_MAIN && getGame()->m_nGameState != k_gameStatePortal && TopPage() &&
        !isSelectionPage(TopPage()) && id != 21 && id != -1 && id != 18 && id != 17)
        ThrowFireBall(id);
}
