// Recording fakes of the head-up display, the effects, the menu transition,
// the menu manager, its pages and the front-end state.
#include "CMainGame.h"
#include "FakeLog.h"
#include "HUD.h"
#include "IParticleSystemSceneNode.h"
#include "MenuEffect.h"
#include "MenuManager.h"
#include "MenuPage_About.h"
#include "MenuPage_InGameMenu.h"
#include "MenuPage_SelectLevel.h"
#include "MenuPage_Sound.h"
#include "SGS_MainMenu.h"
#include "SpecialFXManager.h"

using fakes::record;

namespace
{
std::string pageName(const zqMenu* page)
{
    // Page 18 gives "18", and a null page gives "null", which differs from the "-1" of the
    // manager's blank page.
    return page ? std::to_string(page->m_id) : std::string("null");
}

template <class T, int N> T* slot(T (&pool)[N], int i)
{
    // N is deduced from the array itself, so the bound follows the pool's size: with 128
    // particles, index 127 gives the last one, while 128 and -1 give null.
    return i >= 0 && i < N ? &pool[i] : nullptr;
}
} // namespace

// The fake door tables: values that differ from entry to entry, so a test
// sees which entry was taken.
const float MENU_WORLD_DOOR_ANGLE[6] = {10, 11, 12, 13, 14, 15};
// The tables don't share values either: 10 to 15 can only be a world door angle and 20 to 23 a
// level door angle, so a mixed-up table shows as well.
const float MENU_LEVEL_DOOR_ANGLE[4] = {20, 21, 22, 23};
// Entries differ in X alone, the coordinate that SetMenuBoyTargetPos logs. A logged 103 therefore
// means entry 3 of this table, and 303 the same entry of the outside table.
const irr::core::vector3df MENU_BOY_WORLD_POS[7] = {{100, 0, 0}, {101, 0, 0}, {102, 0, 0}, {103, 0, 0},
                                                    {104, 0, 0}, {105, 0, 0}, {106, 0, 0}};
const irr::core::vector3df MENU_BOY_LEVEL_POS[5] = {{200, 0, 0}, {201, 0, 0}, {202, 0, 0}, {203, 0, 0}, {204, 0, 0}};
const irr::core::vector3df MENU_BOY_WORLD_OUTSIDE_POS[7] = {{300, 0, 0}, {301, 0, 0}, {302, 0, 0}, {303, 0, 0},
                                                            {304, 0, 0}, {305, 0, 0}, {306, 0, 0}};
const irr::core::vector3df MENU_BOY_LEVEL_OUTSIDE_POS[5] = {{400, 0, 0}, {401, 0, 0}, {402, 0, 0}, {403, 0, 0},
                                                            {404, 0, 0}};

// ---- Tutorial (the HUD's member) ---------------------------------------------

Tutorial::Tutorial(bool inMenu) : m_inMenu(inMenu), m_curTutorial(-1) {}

Tutorial::~Tutorial() {}

// ---- HUD ------------------------------------------------------------------------

HUD::HUD() : m_isShown(false), m_isFrozen(false)
{
    record("HUD::HUD");
}

HUD::~HUD()
{
    // The end of the HUD is logged as well as its construction, so a test can check when it is
    // destroyed relative to other calls.
    record("HUD::~HUD");
}

void HUD::Init()
{
    record("HUD::Init");
}

void HUD::Update(unsigned int)
{
    record("HUD::Update");
}

void HUD::Render()
{
    record("HUD::Render");
}

void HUD::Reset()
{
    record("HUD::Reset");
}

void HUD::ResetAllButton()
{
    record("HUD::ResetAllButton");
}

void HUD::UpdateTouchRect()
{
    record("HUD::UpdateTouchRect");
}

// ---- Effects ----------------------------------------------------------------------

SpecialFXManager::SpecialFXManager(CLevel* level) : m_pLevel(level)
{
    record("SpecialFXManager::SpecialFXManager");
}

SpecialFXManager::~SpecialFXManager() {}

void SpecialFXManager::Create()
{
    record("SpecialFXManager::Create");
}

void SpecialFXManager::Update(unsigned int)
{
    record("SpecialFXManager::Update");
}

void SpecialFXManager::Render()
{
    record("SpecialFXManager::Render");
}

void SpecialFXManager::Clear()
{
    record("SpecialFXManager::Clear");
}

void SpecialFXManager::ClearParticle(irr::scene::IParticleSystemSceneNode*& node)
{
    record("SpecialFXManager::ClearParticle");
    // A null node is allowed and still leaves its entry above. In Irrlicht, remove() detaches the
    // node from its parent, which may drop the last reference, so the caller's pointer, taken by
    // reference, is cleared next.
    if (node)
        node->remove();
    node = nullptr;
}

SFX_PARTICLE* SpecialFXManager::getParticle(int i)
{
    // The pointer leads into the storage of control(), so a test and the code under test see the
    // same slot. fakes::reset() assigns over that storage: the pointer stays valid, but the
    // contents return to their defaults. An index outside the pool gives null.
    return slot(fakes::control().particles, i);
}

SFX_BILLBOARD* SpecialFXManager::getBillboard(int i)
{
    return slot(fakes::control().billboards, i);
}

SFX_SPRITE3D* SpecialFXManager::getSprite3d(int i)
{
    return slot(fakes::control().sprites, i);
}

MenuEffect::MenuEffect()
    : m_pLogoTexture(nullptr), m_pCaptureTexture(nullptr), m_indices(), m_vertices(), m_distance(), m_waveFront(0.0f),
      m_waveAmplitude(0.0f), m_fadeTime(2000), m_transformTime(3000), m_alpha(0), m_time(0), m_type(MENU_EFFECT_WAVE),
      m_isRunning(false)
{
    record("MenuEffect::MenuEffect");
}

MenuEffect::~MenuEffect()
{
    record("MenuEffect::~MenuEffect");
}

void MenuEffect::SetType(int type)
{
    // As the real one: it stops the effect; the caller starts it.
    m_type = type;
    m_isRunning = false;
    record("MenuEffect::SetType(" + std::to_string(type) + ")");
}

void MenuEffect::Update(long)
{
    // Neither the time nor m_isRunning moves here or in Render, so an effect that was started
    // doesn't end by itself.
    record("MenuEffect::Update");
}

void MenuEffect::Render()
{
    record("MenuEffect::Render");
}

// ---- Menus --------------------------------------------------------------------------

zqMenu::zqMenu(int id, bool touchSelects) : m_id(id), m_touchSelects(touchSelects) {}

zqMenu::~zqMenu() {}

// Resets, touch events and rendering of a plain page leave no entry, while Update and the item
// selection calls below do.
void zqMenu::Reset() {}

void zqMenu::OnMouseEnter(int, int, int, bool) {}

void zqMenu::OnMouseLeave(int, bool) {}

void zqMenu::OnMouseAction(int, int, int, bool) {}

void zqMenu::OnMouseDrag(int, int, int, int, int, bool) {}

void zqMenu::Update(unsigned int)
{
    // The page's id is part of the entry, so a test can tell which page was updated.
    record("zqMenu::Update(" + std::to_string(m_id) + ")");
}

void zqMenu::Render() {}

void zqMenu::SelectItem(int n)
{
    // The page's id comes first, then the item: item 2 on page 5 is logged as
    // "zqMenu::SelectItem(5,2)".
    record("zqMenu::SelectItem(" + std::to_string(m_id) + "," + std::to_string(n) + ")");
}

void zqMenu::UnSelectAllItem()
{
    record("zqMenu::UnSelectAllItem(" + std::to_string(m_id) + ")");
}

MenuPage_Sound::MenuPage_Sound()
    : zqMenu(MENU_PAGE_SOUND, true), m_sfxGrabbed(false), m_bgmGrabbed(false), m_sfxKnob(189), m_bgmKnob(189)
{
}

MenuPage_Sound::~MenuPage_Sound() {}

void MenuPage_Sound::Init() {}

void MenuPage_Sound::Reset() {}

void MenuPage_Sound::Update(unsigned int)
{
    // Logged under the base class's name, so the entry has the same form as that of a plain page
    // and a test can look for the id alone.
    record("zqMenu::Update(" + std::to_string(m_id) + ")");
}

void MenuPage_Sound::Render() {}

void MenuPage_Sound::OnMouseEnter(int, int, int, bool) {}

void MenuPage_Sound::OnMouseLeave(int, bool) {}

void MenuPage_Sound::OnMouseAction(int, int, int, bool) {}

void MenuPage_Sound::OnMouseDrag(int, int, int, int, int, bool) {}

void MenuPage_Sound::OnPageEnter() {}

void MenuPage_Sound::OnPageExit() {}

MenuPage_About::MenuPage_About() : zqMenu(MENU_PAGE_ABOUT, true), m_scroll(0), m_isTouching(false), m_scrollLimit(0) {}

MenuPage_About::~MenuPage_About() {}

void MenuPage_About::Init() {}

void MenuPage_About::Reset() {}

// Unlike the sound page, this one leaves no entry when it is updated.
void MenuPage_About::Update(unsigned int) {}

void MenuPage_About::Render() {}

void MenuPage_About::OnMouseEnter(int, int, int, bool) {}

void MenuPage_About::OnMouseLeave(int, bool) {}

void MenuPage_About::OnMouseAction(int, int, int, bool) {}

void MenuPage_About::OnMouseDrag(int, int, int, int, int, bool) {}

void MenuPage_About::OnPageEnter() {}

void MenuPage_About::OnPageExit() {}

// The pause menu: entering and leaving are recorded, and it counts as open
// while it is on the stack.
MenuPage_InGameMenu::MenuPage_InGameMenu() : zqMenu(MENU_PAGE_IN_GAME_MENU, true), m_leaveConfirmed(false) {}

MenuPage_InGameMenu::~MenuPage_InGameMenu() {}

void MenuPage_InGameMenu::Init() {}

void MenuPage_InGameMenu::Reset() {}

void MenuPage_InGameMenu::Update(unsigned int) {}

void MenuPage_InGameMenu::Render() {}

void MenuPage_InGameMenu::OnMouseEnter(int, int, int, bool) {}

void MenuPage_InGameMenu::OnMouseLeave(int, bool) {}

void MenuPage_InGameMenu::OnMouseAction(int, int, int, bool) {}

void MenuPage_InGameMenu::OnMouseDrag(int, int, int, int, int, bool) {}

bool MenuPage_InGameMenu::InGameMenuIsActive() const
{
    // The manager is looked up on each call, and without one the menu counts as closed. The game
    // object itself must exist, as its pointer is not checked.
    const MenuManager* menus = getGame()->m_pMenuManager;
    // The whole stack is searched, so the menu still counts as open with another page on top of
    // it.
    return menus && menus->IsOnStack(this);
}

void MenuPage_InGameMenu::OnPageEnter()
{
    // PushPage and PopPage in this fake don't call the enter and exit hooks, so this entry comes
    // from a caller that invoked the hook itself.
    record("MenuPage_InGameMenu::OnPageEnter");
}

void MenuPage_InGameMenu::OnPageExit()
{
    record("MenuPage_InGameMenu::OnPageExit");
}

// The door rooms: only the flags the shell sets are kept.
MenuPage_SelectLevel::MenuPage_SelectLevel(int id) : zqMenu(id, false), m_isOpenedFromLevel(false) {}

MenuPage_SelectLevel::~MenuPage_SelectLevel() {}

void MenuPage_SelectLevel::Init() {}

void MenuPage_SelectLevel::Reset() {}

void MenuPage_SelectLevel::Update(unsigned int) {}

void MenuPage_SelectLevel::Render() {}

void MenuPage_SelectLevel::OnMouseEnter(int, int, int, bool) {}

void MenuPage_SelectLevel::OnMouseLeave(int, bool) {}

void MenuPage_SelectLevel::OnMouseAction(int, int, int, bool) {}

void MenuPage_SelectLevel::OnMouseDrag(int, int, int, int, int, bool) {}

void MenuPage_SelectLevel::OnPageEnter() {}

void MenuPage_SelectLevel::OnPageExit() {}


// Every page exists from the start and stays until the manager goes, so a
// test can look at any of them.
MenuManager::MenuManager()
{
    // Each page is built with the id of its slot, so m_pages[id]->m_id equals id, and the ids in
    // the log can be used as indices.
    for (int id = 0; id < MENU_PAGE_COUNT; ++id)
    {
        // The ids with a class of their own are picked out first and the rest become plain pages.
        // The range test takes every id from MENU_PAGE_SELECT_WORLD to five past
        // MENU_PAGE_SELECT_LEVEL, so an id added between them would also become a
        // MenuPage_SelectLevel unless an earlier branch takes it.
        if (id == MENU_PAGE_SOUND)
            m_pages[id] = new MenuPage_Sound();
        else if (id == MENU_PAGE_ABOUT)
            m_pages[id] = new MenuPage_About();
        else if (id == MENU_PAGE_IN_GAME_MENU)
            m_pages[id] = new MenuPage_InGameMenu();
        else if (id >= MENU_PAGE_SELECT_WORLD && id <= MENU_PAGE_SELECT_LEVEL + 5)
            m_pages[id] = new MenuPage_SelectLevel(id);
        else
            m_pages[id] = new zqMenu(id, true);
    }
    // Id -1 lies outside m_pages, so this page can't be confused with a numbered one in the log.
    // It is not in the array and needs its own delete in the destructor.
    m_pBlankPage = new zqMenu(-1, true);
    record("MenuManager::MenuManager");
}

MenuManager::~MenuManager()
{
    // The manager owns the pages, while m_pageStack just points at them, so a page still on the
    // stack is deleted once. Deleting through the base pointer relies on a virtual zqMenu
    // destructor.
    for (zqMenu* page : m_pages)
        delete page;
    delete m_pBlankPage;
}

void MenuManager::Init() {}

void MenuManager::Reset() {}

void MenuManager::OnMouseEnter(int, int, int, bool) {}

void MenuManager::OnMouseLeave(int, bool) {}

void MenuManager::OnMouseAction(int, int, int, bool) {}

void MenuManager::OnMouseDrag(int, int, int, int, int, bool) {}

ConfirmDialogue::ConfirmDialogue() : m_buttons(new MenuItem[2]) {}

ConfirmDialogue::~ConfirmDialogue()
{
    // Pairs with the new[] of two items in the constructor; a plain delete would be undefined
    // behaviour.
    delete[] m_buttons;
}

void ConfirmDialogue::ResetButton()
{
    record("ConfirmDialogue::ResetButton");
}

void MenuManager::Update(unsigned int)
{
    record("MenuManager::Update");
}

void MenuManager::Render()
{
    record("MenuManager::Render");
}

void MenuManager::CreateMenu(MENU_CATEGORY c)
{
    m_category = c;
    // Each call moves the load step on by one, whatever the category. No page is built here, since
    // the constructor has made them all.
    ++m_loadStep;
    record("MenuManager::CreateMenu(" + std::to_string(c) + ")");
}

void MenuManager::DeleteMenu()
{
    record("MenuManager::DeleteMenu");
    // Adds a second entry, "MenuManager::ClearMenuStack", after this one. The pages themselves
    // survive and can be pushed again.
    ClearMenuStack();
}

int MenuManager::Load3dMenu()
{
    record("MenuManager::Load3dMenu");
    // While load3dMenuDone is false this answers 0 on every call, so a test can hold the loading
    // at this step for as long as it likes.
    return fakes::control().load3dMenuDone ? 1 : 0;
}

void MenuManager::LoadLanguage(bool clearFirstRun)
{
    // Set whatever clearFirstRun says; that argument reaches the log and nothing else.
    m_languageApplied = true;
    record(std::string("MenuManager::LoadLanguage(") + (clearFirstRun ? "1" : "0") + ")");
}

void MenuManager::PushPage(zqMenu* page)
{
    // m_stackTop is the index of the top page, -1 when empty, so the first push lands in slot 0.
    // On a full stack the page is not stored, yet the call is still logged, so an entry alone
    // doesn't prove that the page is on the stack.
    if (m_stackTop + 1 < MENU_PAGE_STACK_SIZE)
        m_pageStack[++m_stackTop] = page;
    record("MenuManager::PushPage(" + pageName(page) + ")");
}

void MenuManager::PushPageWithoutEffect(zqMenu* page)
{
    // Same stack handling as PushPage; the separate entry is what lets a test tell the two apart.
    if (m_stackTop + 1 < MENU_PAGE_STACK_SIZE)
        m_pageStack[++m_stackTop] = page;
    record("MenuManager::PushPageWithoutEffect(" + pageName(page) + ")");
}

zqMenu* MenuManager::PopPage()
{
    // Logged before the check for an empty stack, so a pop that finds nothing and returns null
    // shows up too.
    record("MenuManager::PopPage");
    if (m_stackTop < 0)
        return nullptr;
    zqMenu* removed = m_pageStack[m_stackTop];
    // The slot is cleared before the index drops: with the top at 2, slot 2 becomes null and the
    // top becomes 1. The returned page still belongs to the manager.
    m_pageStack[m_stackTop--] = nullptr;
    return removed;
}

void MenuManager::ClearMenuStack()
{
    // The loop variable is a reference to the slot, so the slots themselves are cleared; a copy
    // would leave them as they were. No page is deleted.
    for (zqMenu*& page : m_pageStack)
        page = nullptr;
    m_stackTop = -1;
    record("MenuManager::ClearMenuStack");
}

bool MenuManager::IsOnStack(const zqMenu* page) const
{
    // With an empty stack the top is -1 and the loop doesn't run. A null page is not found even if
    // a null was pushed.
    for (int i = 0; i <= m_stackTop; ++i)
        if (page && m_pageStack[i] == page)
            return true;
    return false;
}

void MenuManager::SetMainMenuCamera()
{
    record("MenuManager::SetMainMenuCamera");
}

void MenuManager::SetMenuBoyTargetPos(irr::core::vector3df p)
{
    // X alone is logged, cut to a whole number, which is enough to tell the entries of the
    // position tables apart.
    record("MenuManager::SetMenuBoyTargetPos(" + std::to_string(static_cast<int>(p.X)) + ")");
}

SGS_MainMenu::SGS_MainMenu() {}

void SGS_MainMenu::OnMouseEnter(int, int, int, bool)
{
    // The id is dropped here, unlike in the entries of SGS_Game.
    record("SGS_MainMenu::OnMouseEnter");
}

void SGS_MainMenu::OnMouseLeave(int, bool)
{
    record("SGS_MainMenu::OnMouseLeave");
}

void SGS_MainMenu::OnMouseAction(int, int, int, bool)
{
    record("SGS_MainMenu::OnMouseAction");
}

void SGS_MainMenu::OnMouseDrag(int, int, int, int, int, bool)
{
    record("SGS_MainMenu::OnMouseDrag");
}

void SGS_MainMenu::Update(unsigned int)
{
    record("SGS_MainMenu::Update");
}

void SGS_MainMenu::Render()
{
    record("SGS_MainMenu::Render");
}
