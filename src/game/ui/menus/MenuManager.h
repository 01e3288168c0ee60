#ifndef VELMORA_MENU_MANAGER_H
#define VELMORA_MENU_MANAGER_H

// The menu manager: the pages of the current category, the page stack whose
// top page is shown and takes the touches, the confirmation dialogue and
// the 3D menu scene: its loading spread over frames, the doors, the menu boy
// who lands from the sky and walks between doors, his fire ball, the
// layered 2D background and the grey box many pages draw.

#include <cstdint>

#include "ConfirmDialogue.h"
#include "SColor.h"
#include "dimension2d.h"
#include "quaternion.h"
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

// The door tables of the 3D menu. Doors stand around the origin in the x-y
// plane, angles in degrees from the x axis. The boy and marker tables list
// the doors in the order of the angle tables with the centre spot inserted
// before the last door (the exit at 270 degrees); positions are compared with
// them within 1e-6 per coordinate.
extern const float MENU_WORLD_DOOR_ANGLE[6];
extern const float MENU_LEVEL_DOOR_ANGLE[4];
extern const irr::core::vector3df MENU_WORLD_DOOR_VECTOR[6];
extern const irr::core::vector3df MENU_LEVEL_DOOR_VECTOR[4];
extern const irr::core::vector3df MENU_SPRITE_SCENE_NODE_WORLD_V_POS[7];
extern const irr::core::vector3df MENU_SPRITE_SCENE_NODE_LEVEL_V_POS[5];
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

//! Screen x, screen y and depth of the menu boy beside the 2D pages: in the
//! air at the start of his landing, and on the ground.
extern const int BOY_POS_IN_2D_MENU_AIR[3];
extern const int BOY_POS_IN_2D_MENU_LAND[3];
//! The confirmation dialogue's growth per step.
extern const irr::core::dimension2d<int> CONFIRM_DIALOGUE_SIZE;

//! The turn of a node about the vertical axis by radians.
irr::core::quaternion MenuYawRotation(float radians);
//! The world point under screen point (x, y, depth) of a table (the origin
//! without a scene).
irr::core::vector3df MenuScreenToWorld(const int point[3]);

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
    //! menu boy and his fire ball, and one opening step of the dialogue.
    void Update(unsigned int dt) override;
    //! The front end's background and menu boy, the top page, then the
    //! dialogue.
    void Render() override;

    //! Open dialogue (full size): its buttons; closed: the top page.
    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Only inside: the dialogue while it is open, else the top page, the
    //! pause button of the in-game category and the boy's fire ball in the
    //! front end.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! Makes the pages of category c that are missing, links their buttons,
    //! preloads the menu sounds and advances the loading step.
    void CreateMenu(MENU_CATEGORY c);
    //! Deletes the pages and menu-scene objects of the current category and
    //! empties the page stack; no page hook runs.
    void DeleteMenu();
    //! Deletes the nodes the menus keep in the scene without a reference of
    //! their own (the 3-D menu's rooms, markers, the girl and the whirl), as
    //! before the scene is cleared; the menus' loading makes them again. The
    //! menu actors hold their nodes and stay.
    void ReleaseScene();
    //! One step of loading the 3D menu scene per call (the step is
    //! m_loadStep): the boys' actors, the other models, scenes 0-6, the
    //! marker sprites; 1 once complete, else 0.
    int Load3dMenu();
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

    //! Hands the level's camera controller to the menu.
    void SetMainMenuCamera();
    //! Keeps a loaded menu scene (hidden) in the first free slot; nothing
    //! for null or when seven are kept.
    void RecordMenuSceneNode(irr::scene::ISceneNode* node);
    //! Shows or hides the lights of door (0-based) of a door scene.
    void LightDoor(irr::scene::ISceneNode* scene, int door, bool on);
    //! Plays the door's clip of kind (0 locked, 1 opening once, 2 and 3
    //! open) on the door's animator and shows its effect for any kind but 0.
    void StartDoorAnim(irr::scene::ISceneNode* scene, int door, int kind);

    //! The point the menu boy walks to; he turns to face it.
    void SetMenuBoyTargetPos(irr::core::vector3df target);
    //! The boy's landing, walking and clips, once per frame.
    void UpdateMenuBoy(unsigned int dt);
    //! The door index of the boy's place (or target) in the room on top.
    void UpdateBoyPosIndex(bool useTarget);
    //! The boy comes in through the exit door of the world room.
    void ResetBoyPosIn3DMenu();
    //! The boy stands beside the 2D pages.
    void SetBoyPosIn2DMenu();
    void SetFireBallTargetPos(irr::core::vector3df target) { m_fireBallTarget = target; }
    //! Flies the fire ball toward its target, 18 units a second.
    void UpdateFireBall(unsigned int dt);
    //! The 2D background of the front-end pages (the logo first).
    void PaintMainMenuBG();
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
    //! Menu scene n at slot n; null when it did not load.
    irr::scene::ISceneNode* m_menuSceneNodes[MENU_SCENE_NODE_COUNT] = {};
    int32_t m_menuSceneNodeCount = 0; //!< scenes kept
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
    int32_t m_logoStartTime = -1; //!< game ms the logo was first drawn (at least 1); -2 replaced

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
    //! An actor of the type with its model, its clip callback installed.
    static CDynamicObject* NewMenuActor(int type);
    //! The boy's place: his node's position (his target without a model).
    irr::core::vector3df BoyPos() const;
    //! Puts the boy's node at p (nothing without a model).
    void PlaceBoy(const irr::core::vector3df& p);
    //! A release over button id of a front-end page: the boy throws his fire
    //! ball toward it.
    void ThrowFireBall(int id);
    //! True (and logged) when no page can be pushed.
    bool StackIsFull() const;
};

#endif
