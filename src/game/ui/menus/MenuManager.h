#ifndef VELMORA_MENU_MANAGER_H
#define VELMORA_MENU_MANAGER_H

// The menu manager: the pages of the current category, the page stack whose
// top page is shown, the confirmation dialogue and the 3D menu scene.
// Stand-in: pages are flag-only stand-ins, the 3D menu is loaded at once,
// the menu boy never appears and nothing is drawn.

#include "ConfirmDialogue.h"
#include "vector3d.h"
#include "zqMenu.h"

class CDynamicObject;

enum MENU_CATEGORY
{
    MENU_CATEGORY_MAIN = 0,
    MENU_CATEGORY_IN_GAME = 1
};

enum
{
    MENU_PAGE_MAIN_MENU = 0,
    MENU_PAGE_PLAY = 1,
    MENU_PAGE_OPTIONS = 2,
    MENU_PAGE_SOUND = 3,
    MENU_PAGE_LANGUAGE = 4,
    MENU_PAGE_VIRTUAL_PAD = 5,
    MENU_PAGE_EXTRA = 6,
    MENU_PAGE_SELECT_WORLD = 7,
    MENU_PAGE_SELECT_LEVEL = 8, //!< 8-13: 8 plus the world index
    MENU_PAGE_HELP = 14,
    MENU_PAGE_ABOUT = 15,
    MENU_PAGE_IN_GAME_MENU = 16,
    MENU_PAGE_CHEAT = 17,
    MENU_PAGE_LOAD = 18,
    MENU_PAGE_COUNT = 19
};

const int MENU_PAGE_STACK_SIZE = 20;

// The door tables of the 3D menu: door angles in degrees, and where the
// menu boy stands at each door (radius 4) or outside it (radius 9).
extern const float MENU_WORLD_DOOR_ANGLE[6];
extern const float MENU_LEVEL_DOOR_ANGLE[4];
extern const irr::core::vector3df MENU_BOY_WORLD_POS[7];
extern const irr::core::vector3df MENU_BOY_LEVEL_POS[5];
extern const irr::core::vector3df MENU_BOY_WORLD_OUTSIDE_POS[7];
extern const irr::core::vector3df MENU_BOY_LEVEL_OUTSIDE_POS[5];

class MenuManager : public zqGameState
{
public:
    MenuManager();
    ~MenuManager() override;

    //! Empties the page table and the stack and makes the loading page.
    void Init() override;
    //! Updates the top page; with no intro to show, an intro that has begun
    //! (phase 0) is finished at once and the main page replaces the blank one.
    void Update(unsigned int dt) override;
    void Render() override;

    //! Makes the pages of category c that are missing (the front end also
    //! loads "ship.tga" into the game when it has none) and advances the
    //! loading step.
    void CreateMenu(MENU_CATEGORY c);
    //! Deletes the pages of the category made last (the front end also
    //! removes "ship.tga") and empties the page stack.
    void DeleteMenu();
    //! Loads the 3D menu scene; true when done (at once here).
    bool Load3dMenu();
    //! Loads the text of the text manager's language, stores the language in
    //! the record and, when asked, clears the first-run flag. Nothing is saved.
    void LoadLanguage(bool clearFirstRun);

    void PushPage(zqMenu* page);
    void PushPageWithoutEffect(zqMenu* page);
    //! The removed page; null when the stack is empty.
    zqMenu* PopPage();
    void ClearMenuStack();
    //! The top page; null when the stack is empty.
    zqMenu* TopPage() const { return m_stackTop >= 0 ? m_pageStack[m_stackTop] : nullptr; }
    //! Whether the page is on the stack.
    bool IsOnStack(const zqMenu* page) const;

    //! Places the 3D menu's camera (no 3D menu yet).
    void SetMainMenuCamera();
    //! The point the menu boy walks to (no menu boy yet).
    void SetMenuBoyTargetPos(irr::core::vector3df p);

    bool m_languageApplied;
    int m_category;
    zqMenu* m_pBlankPage;
    zqMenu* m_pages[MENU_PAGE_COUNT];
    zqMenu* m_pageStack[MENU_PAGE_STACK_SIZE];
    int m_stackTop;           //!< -1 empty
    int m_boyState;           //!< intro phase: -1 not started, 0 sliding in, 1 landing, 2 finished
    float m_bgScroll;         //!< slide offset of the menu background
    int m_loadStep;           //!< 0 = menus not created
    CDynamicObject* m_pMenuBoy; //!< null: there is no 3D menu yet
    ConfirmDialogue m_confirm;
    bool m_virtualPadOption;

private:
    //! A page stand-in for the id.
    static zqMenu* NewPage(int id);
    //! Makes page id when its slot is empty.
    void MakePage(int id);
    void DeletePage(int id);
    //! True (and logged) when no page can be pushed.
    bool StackIsFull() const;
};

#endif
