#ifndef VELMORA_MENU_MANAGER_H
#define VELMORA_MENU_MANAGER_H

// The menu manager: the pages of the current category, the page stack whose
// top page is shown and takes the touches, the confirmation dialogue and
// the 3D menu scene. Not built yet: the 3D menu scene (it is loaded at
// once, the menu boy never appears, no background is drawn and no fire
// ball is thrown).

#include <cstdint>

#include "ConfirmDialogue.h"
#include "SColor.h"
#include "dimension2d.h"
#include "rect.h"
#include "vector3d.h"
#include "zqMenu.h"

class CDynamicObject;
class CSpriteSceneNode;

namespace irr
{
namespace scene
{
class ISceneNode;
class ITimelineController;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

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
//! Menu scenes and sprite nodes of the 3D menu.
const int MENU_SCENE_NODE_COUNT = 7;

// The door tables of the 3D menu: door angles in degrees, and where the
// menu boy stands at each door (radius 4) or outside it (radius 9).
extern const float MENU_WORLD_DOOR_ANGLE[6];
extern const float MENU_LEVEL_DOOR_ANGLE[4];
extern const irr::core::vector3df MENU_BOY_WORLD_POS[7];
extern const irr::core::vector3df MENU_BOY_LEVEL_POS[5];
extern const irr::core::vector3df MENU_BOY_WORLD_OUTSIDE_POS[7];
extern const irr::core::vector3df MENU_BOY_LEVEL_OUTSIDE_POS[5];
// Unit vectors toward the doors, the places of the doors' sprite nodes
// (radius 5), and the fire ball's offsets.
extern const irr::core::vector3df MENU_WORLD_DOOR_VECTOR[6];
extern const irr::core::vector3df MENU_LEVEL_DOOR_VECTOR[4];
extern const irr::core::vector3df MENU_SPRITE_SCENE_NODE_WORLD_V_POS[7];
extern const irr::core::vector3df MENU_SPRITE_SCENE_NODE_LEVEL_V_POS[5];
extern const irr::core::vector3df FIRE_BALL_OFFSET[4];

class MenuManager : public zqGameState
{
public:
    //! Closed dialogue, then Init.
    MenuManager();
    ~MenuManager() override;

    //! Empties the page table and the stack, makes the loading page and,
    //! when missing, the white 16 x 16 texture "resultBackGround". Pages
    //! made before are deleted first.
    void Init() override;
    //! Drops the touch holds, then Init again.
    void Reset() override;
    //! The top page, the background's scroll, clouds, ship and ray, the
    //! menu boy, and one opening step of the dialogue.
    void Update(unsigned int dt) override;
    //! The top page, then the dialogue.
    void Render() override;

    //! Open dialogue (full size): its buttons; closed: the top page.
    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Only inside: the dialogue while it is open, else the top page and
    //! the pause button of the in-game category.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! Makes the pages of category c that are missing, links their buttons,
    //! preloads the menu sounds and advances the loading step.
    void CreateMenu(MENU_CATEGORY c);
    //! Deletes the pages and menu-scene objects of the current category and
    //! empties the page stack; no page hook runs.
    void DeleteMenu();
    //! Loads the 3D menu scene; true when done (at once here).
    bool Load3dMenu();
    //! Loads the text of the text manager's language, stores the language in
    //! the record and, when asked, clears the first-run flag. Nothing is saved.
    void LoadLanguage(bool clearFirstRun);

    //! Exit hook of the old top, enter hook of page. A full stack refuses
    //! the page (one log line).
    void PushPage(zqMenu* page);
    void PushPageWithoutEffect(zqMenu* page);
    //! The removed page (exit hook, then the new top's enter hook); null
    //! when the stack is empty.
    zqMenu* PopPage();
    //! The removed page, without hooks; null when the stack is empty.
    zqMenu* PopPageWithoutEffect();
    //! Empties the stack without hooks.
    void ClearMenuStack();
    //! The top page; null when the stack is empty.
    zqMenu* TopPage() const { return m_stackTop >= 0 ? m_pageStack[m_stackTop] : nullptr; }
    //! Whether the page is on the stack.
    bool IsOnStack(const zqMenu* page) const;

    //! Places the 3D menu's camera (no 3D menu yet).
    void SetMainMenuCamera();
    //! The point the menu boy walks to (stored; no menu boy walks yet).
    void SetMenuBoyTargetPos(irr::core::vector3df p);
    //! The grey box: rect filled with color, edges and corners of sprite 61
    //! and, with ornaments >= 1, the top ornaments at the offset (all four
    //! with 4).
    void DrawGrayRect(irr::core::rect<int> rect, irr::video::SColor color, int ornaments,
                      irr::core::dimension2d<int>* ornamentOffset, bool altOrnaments);

    bool m_languageApplied = false;
    int32_t m_category = MENU_CATEGORY_MAIN;
    zqMenu* m_pBlankPage = nullptr;
    zqMenu* m_pages[MENU_PAGE_COUNT] = {};
    zqMenu* m_pageStack[MENU_PAGE_STACK_SIZE] = {};
    int32_t m_stackTop = -1; //!< -1 empty
    irr::scene::ISceneNode* m_menuSceneNodes[MENU_SCENE_NODE_COUNT] = {};
    int32_t m_menuSceneNodeCount = 0;
    CSpriteSceneNode* m_spriteNodes[MENU_SCENE_NODE_COUNT] = {};
    int32_t m_boyState = -1;  //!< intro phase: -1 not started, 0 start landing, 1 landing, 2 landed
    float m_bgScroll = 0.0f;  //!< vertical offset of the menu background
    int32_t m_loadStep = 0;   //!< 0 = menus not created
    float m_cloudX = 200.0f;
    float m_shipY = 0.0f;
    float m_shipSpeed = 0.1f;
    CDynamicObject* m_pMenuBoy = nullptr; //!< null: there is no 3D menu yet
    int32_t m_boyPosIndex = 0;
    irr::core::vector3df m_boyTarget;
    bool m_boyRunning = false;
    float m_rayAngle = 0.0f; //!< degrees
    CDynamicObject* m_pBossActor = nullptr;
    irr::scene::ISceneNode* m_pGirlNode = nullptr;
    CDynamicObject* m_pBoyActor = nullptr;
    irr::scene::ISceneNode* m_pWhirlNode = nullptr;
    irr::scene::ITimelineController* m_pGirlTimeline = nullptr;
    irr::scene::ITimelineController* m_pWhirlTimeline = nullptr;
    irr::video::ITexture* m_pGrayTexture = nullptr; //!< "resultBackGround"
    ConfirmDialogue m_confirm;
    irr::core::vector3df m_fireBallPos;
    irr::core::vector3df m_fireBallTarget;
    bool m_virtualPadOption = false;
    bool m_inGameMenuFlag = false;
    int32_t m_logoStartTime = -1;

private:
    //! A page for the id.
    static zqMenu* NewPage(int id);
    //! Makes page id when its slot is empty.
    void MakePage(int id);
    void DeletePage(int id);
    //! Button `button` of page `from` opens page `to` (when both exist).
    void Link(int from, int button, int to);
    //! Deletes an actor of the menu scene: its root node, then itself.
    static void DeleteActor(CDynamicObject*& actor);
    //! The menu boy's step; with no 3D menu, a started intro ends at once.
    void UpdateMenuBoy(unsigned int dt);
    //! True (and logged) when no page can be pushed.
    bool StackIsFull() const;
};

#endif
