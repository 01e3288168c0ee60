/*
 * Runs one menu room, either the world room or a world's level room, in which the camera turns
 * past doors and a boy walks to the chosen one; the page id tells the rooms apart. Touch handlers
 * record a request in m_lastRect and m_actionTime, and Update acts on it once it is due. Leaving
 * takes two passes: the first starts the closing iris, the second, when the iris reports 2, places
 * the boy and pushes or pops a page. The menu manager, the level's camera and the saved record are
 * shared state. While m_isCutScene is set, the scene replaces normal input, captions and drawing.
 */
#include "MenuPage_SelectLevel.h"

#include <algorithm>
#include <cmath>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "CSpriteSceneNode.h"
#include "GamePad.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "MenuManager.h"
#include "MenuPageTools.h"
#include "Scene3d.h"
#include "SelectLevelRoom.h"
#include "SpecialFXManager.h"
#include "StringManager.h"

using irr::core::vector3df;
using namespace menu_page;
using namespace select_level;

namespace
{
// Rectangle ids of the front-end state.
const int DOOR_RECT = 0;
const int CENTRE_RECT = 1;
const int LEFT_RECT = 2;
const int RIGHT_RECT = 3;
const int BACK_RECT = 6;
const int SCREEN_RECT = 21;

const int MENU_ELEMENTS_SPRITE = 59;
const int INTERFACE_SPRITE = 9;
const int STAR_COIN_SPRITE = 18;

const int SFX_CUTSCENE_PORTAL = 92;

const int HINT_TEXT = 54;
// The name ids are consecutive, so callers add an index to the base: world 2 is 55 + 2 = 57, and
// the sixth world falls on 60, which is SIXTH_WORLD_TEXT.
const int WORLD_NAME_TEXT = 55;
const int SIXTH_WORLD_TEXT = 60;
const int EXIT_WORLD_ROOM_TEXT = 61;
const int LOCKED_TEXT = 62;
// Level names are four to a world: world 2, door 1 gives 63 + 4 * 2 + 1 = 72. The last of them is
// 63 + 19 = 82, so the sixth world's names start at 83.
const int LEVEL_NAME_TEXT = 63;
const int SIXTH_WORLD_LEVEL_TEXT = 83;
const int EXIT_TEXT = 89;
const int BEST_SCORE_TEXT = 102;
const int CENTRE_LABEL_TEXT = 116;

// The skip countdown loses one step per Update and ignores dt. After 18 updates 600 - 594 = 6 is
// left, and the 19th brings it to -27, which ends the scene.
const int SKIP_START = 600;
const int SKIP_STEP = 33;
//! Levels 0-19 are the four-door worlds' levels.
const int LAST_WORLD_LEVEL = 19;
const int TICKER_GAP = 60;
const int ANCHOR_LEFT_TOP = ANCHOR_LEFT | ANCHOR_TOP;
const int LABEL_FRAME = 36;
const int LABEL_FRAME_WIDTH = 61;

// The tolerance is tight enough to mean equality. That works for walk targets, which are assigned
// from the same position tables they are compared with, and a boy who is still a small step short
// does not match.
bool SamePoint(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= 1e-6f && std::fabs(a.Y - b.Y) <= 1e-6f && std::fabs(a.Z - b.Z) <= 1e-6f;
}

//! The camera's turn still to make, in degrees.
float PendingTurn()
{
    const CCameraControl* camera = Camera();
    return camera ? camera->m_fTurnAngle : 0.0f;
}

// Adds to the turn instead of setting a heading, so positive and negative requests combine with
// what is still pending.
void Turn(float degrees)
{
    if (CCameraControl* camera = Camera())
        camera->AddRotatingAngle(degrees);
}

//! The iris state (0 none, 30 opening, -30 closing, 1 held, 2 finished).
int IrisState()
{
    const SpecialFXManager* fx = getGame()->m_pSpecialFX;
    return fx ? fx->m_circleState : 0;
}

//! A saved state as the rooms read it: an index outside the record or a
//! value no state has counts as locked.
int SavedState(const int32_t* states, int count, int i)
{
    if (i < 0 || i >= count)
        return LEVEL_STATE_LOCKED;
    const int32_t s = states[i];
    // The range test relies on LOCKED being the lowest and DONE the highest state value; a state
    // added outside that range would read as locked.
    return s >= LEVEL_STATE_LOCKED && s <= LEVEL_STATE_DONE ? s : LEVEL_STATE_LOCKED;
}

int WorldState(int i)
{
    return SavedState(getGame()->m_userData.worldStates, USER_DATA_WORLD_COUNT, i);
}

int LevelState(int i)
{
    return SavedState(getGame()->m_userData.levelStates, USER_DATA_LEVEL_COUNT, i);
}

CDynamicObject* MenuBoy()
{
    MenuManager* menus = Menus();
    return menus ? menus->m_pMenuBoy : nullptr;
}

void WalkBoy(const vector3df& target)
{
    MenuManager* menus = Menus();
    if (menus && menus->m_pMenuBoy)
        menus->SetMenuBoyTargetPos(target);
}

// Without a menu manager this is a default vector, which says nothing about a boy. Callers
// therefore check that the boy exists before they trust a comparison with it.
vector3df BoyTarget()
{
    MenuManager* menus = Menus();
    return menus ? menus->m_boyTarget : vector3df();
}

void PaintFrame(ASprite* sprite, int frame, int x, int y, int scaleX = 100, int scaleY = 100,
                EXT_DRAW_INFO* info = nullptr)
{
    if (sprite)
        sprite->PaintFrame(frame, x, y, 0, 0, 0, 255, 0, scaleX, scaleY, 0, 0, info, nullptr);
}

//! Width of text id in the caption font as drawn in the current language.
int TextWidth(int id)
{
    StringManager* text = getGame()->m_pStringManager;
    if (!text)
        return 0;
    // The measurement comes back through the static ASprite::_text_w, so it has to be read before
    // another string is measured.
    text->UpdateStringSize(CAPTION_FONT, id);
    return ASprite::_text_w;
}

int TextWidth(const wchar_t* s)
{
    StringManager* text = getGame()->m_pStringManager;
    if (!text)
        return 0;
    text->UpdateStringSize(CAPTION_FONT, s);
    return ASprite::_text_w;
}

bool Japanese()
{
    const StringManager* text = getGame()->m_pStringManager;
    return text && text->m_nLanguage == LANGUAGE_JP;
}

// A door button carries no text and no sprite, because the door itself is part of the 3D room. The
// item just holds a position and the selected state.
void SetDoorButton(MenuItem& item, int x, int y)
{
    item.m_x = x;
    item.m_y = y;
    item.m_textId = -1;
    item.m_font = 0;
    item.m_sprite = item.m_spriteSelected = nullptr;
    item.m_isVisible = true;
}

void SetArrow(MenuItem& item, int x, int animation, int animationSelected)
{
    item.m_x = x;
    item.m_y = 165;
    item.m_textId = -1;
    item.m_sprite = item.m_spriteSelected = Sprite(MENU_ELEMENTS_SPRITE);
    item.m_frame = animation;
    item.m_frameSelected = animationSelected;
    item.m_isAnimation = true;
    item.m_isVisible = true;
}
} // namespace

namespace select_level
{

MenuManager* Menus()
{
    return getGame()->m_pMenuManager;
}

CCameraControl* Camera()
{
    CLevel* level = getGame()->m_pLevel;
    return level ? &level->m_Camera : nullptr;
}

void CameraBack(float degrees)
{
    if (CCameraControl* camera = Camera())
    {
        camera->SwitchToTargetCam();
        camera->RotationXYBy(degrees);
    }
}

void Iris(int direction)
{
    if (SpecialFXManager* fx = getGame()->m_pSpecialFX)
        fx->ResizeCircleSFX(direction, CIRCLE_SFX_END);
}

// Puts the boy at p at once and gives him target to walk to. With an outside spot for p and the
// matching door spot for target he is seen walking in. A null clip leaves his current animation
// alone.
void PlaceBoy(const vector3df& p, const vector3df& target, const char* clip)
{
    MenuManager* menus = Menus();
    CDynamicObject* boy = menus ? menus->m_pMenuBoy : nullptr;
    if (!boy)
        return;
    if (boy->m_pNode)
        boy->m_pNode->setPosition(p);
    menus->SetMenuBoyTargetPos(target);
    if (clip)
        boy->StartAnim(clip, true);
}

void PaintAnimation(ASprite* sprite, int animation, int x, int y, int scaleX, int scaleY)
{
    if (sprite)
        sprite->PaintAnimation(animation, x, y, 0, true, scaleX, scaleY, 0, 0, 255, nullptr);
}

} // namespace select_level

// The starting selection is the middle of the ring doors: 2 of 0-4 in a six-door room, 1 of 0-2 in
// a four-door one. OnPageEnter sets the same values again.
MenuPage_SelectLevel::MenuPage_SelectLevel(int id) : zqMenu(id, false), m_isOpenedFromLevel(false)
{
    m_selected = SixDoors() ? 2 : 1;
}

MenuPage_SelectLevel::~MenuPage_SelectLevel()
{
    delete m_pTitleItem;
    delete[] m_items;
}

// The world room and the sixth world's room share one layout: ring doors 0-4, a centre door and an
// exit. The other rooms have ring doors 0-2, a centre door and an exit.
bool MenuPage_SelectLevel::SixDoors() const
{
    return m_id == MENU_PAGE_SELECT_WORLD || m_id == MENU_PAGE_SELECT_LEVEL + 5;
}

// In m_selected the exit follows directly after the ring doors, since the centre door has its own
// rectangle. The position tables and saved states use another numbering, with the centre at 5 or 3
// and the exit at 6 or 4.
int MenuPage_SelectLevel::ExitIndex() const
{
    return SixDoors() ? 5 : 3;
}

// The world room yields -1, so callers must not build a level number or table index from it. The
// sixth room yields 5, which makes 4 * World() + k equal to 20 + k there.
int MenuPage_SelectLevel::World() const
{
    return m_id == MENU_PAGE_SELECT_WORLD ? -1 : m_id - MENU_PAGE_SELECT_LEVEL;
}

int MenuPage_SelectLevel::WorldPageSelection() const
{
    MenuManager* menus = Menus();
    const zqMenu* world = menus ? menus->m_pages[MENU_PAGE_SELECT_WORLD] : nullptr;
    return world ? world->m_selected : 0;
}

// The exit's selection index is moved up by one to step over the centre entry: selection 5 reads
// table entry 6, and selection 3 reads entry 4 in a four-door room.
vector3df MenuPage_SelectLevel::DoorSpot(int index) const
{
    if (SixDoors())
        return MENU_BOY_WORLD_POS[index == 5 ? 6 : index];
    return MENU_BOY_LEVEL_POS[index == 3 ? 4 : index];
}

vector3df MenuPage_SelectLevel::OutsideSpot(int index) const
{
    if (SixDoors())
        return MENU_BOY_WORLD_OUTSIDE_POS[index == 5 ? 6 : index];
    return MENU_BOY_LEVEL_OUTSIDE_POS[index == 3 ? 4 : index];
}

vector3df MenuPage_SelectLevel::CentreSpot() const
{
    return SixDoors() ? MENU_BOY_WORLD_POS[5] : MENU_BOY_LEVEL_POS[3];
}

// Takes table numbering, in which the centre door follows the ring doors. It must not be asked
// about the exit: in world 1 index 4 would read level 4 * 1 + 4 = 8, the first level of world 2.
int MenuPage_SelectLevel::DoorState(int i) const
{
    if (m_id == MENU_PAGE_SELECT_WORLD)
        return WorldState(i);
    if (m_id == MENU_PAGE_SELECT_LEVEL + 5)
        return LevelState(20 + i);
    return LevelState(4 * World() + i);
}

// Fills in either page or level, and the caller tells them apart by page >= 0. In world 2 ring
// door 1 leads to level 4 * 2 + 1 = 9 and the centre to 4 * 2 + 3 = 11. The exit index matches no
// branch, so DoorCommand has to deal with the exit before it comes here.
MenuPage_SelectLevel::Destination MenuPage_SelectLevel::DestinationOf(int index, bool centre) const
{
    Destination d;
    if (m_id == MENU_PAGE_SELECT_WORLD)
    {
        if (centre)
        {
            d.page = MENU_PAGE_SELECT_LEVEL + 5;
            d.locked = WorldState(5) == LEVEL_STATE_LOCKED;
        }
        else if (index >= 0 && index <= 4)
        {
            d.page = MENU_PAGE_SELECT_LEVEL + index;
            d.locked = WorldState(index) == LEVEL_STATE_LOCKED;
        }
        return d;
    }
    if (centre)
        d.level = m_id == MENU_PAGE_SELECT_LEVEL + 5 ? LEVEL_INDEX_FINAL_BOSS : 4 * World() + 3;
    else if (index >= 0 && index < ExitIndex())
        d.level = m_id == MENU_PAGE_SELECT_LEVEL + 5 ? 20 + index : 4 * World() + index;
    if (d.level >= 0)
        d.locked = LevelState(d.level) == LEVEL_STATE_LOCKED;
    return d;
}

// ---- Building ----------------------------------------------------------------------

void MenuPage_SelectLevel::Init()
{
    zqMenu::Init();
    delete m_pTitleItem;
    delete[] m_items;
    const bool six = SixDoors();
    m_itemCount = six ? 9 : 8;
    m_items = new MenuItem[m_itemCount];
    // The door items come to 6 of 9 or 5 of 8, which in both layouts leaves three items for back
    // and the two arrows.
    const int doors = six ? 6 : 5;
    for (int i = 0; i < doors; ++i)
    {
        // The world room and the first three level rooms put the door items above the screen at y
        // -100. They still exist there, so selecting by index works the same in all rooms.
        if (m_id <= MENU_PAGE_SELECT_LEVEL + 2)
        {
            static const int xs[] = {240, 280, 280, 240, 240, 240};
            SetDoorButton(m_items[i], xs[i], -100);
        }
        else
        {
            static const int xs[] = {240, 280, 280, 240, 240, 240};
            static const int ys[] = {70, 160, 250, 550, 550, 550};
            SetDoorButton(m_items[i], xs[i], ys[i]);
        }
    }
    if (m_id == MENU_PAGE_SELECT_LEVEL + 5)
        m_items[0].m_isSelected = true;
    MenuItem& back = m_items[BackItem()];
    SetButton(back, 450, 267, -1, 0, 26, 30);
    SetArrow(m_items[LeftItem()], 46, 1, 3);
    SetArrow(m_items[RightItem()], 435, 0, 2);

    m_pTitleItem = new MenuItem();
    m_pTitleItem->m_x = 240;
    m_pTitleItem->m_font = CAPTION_FONT;
    m_pTitleItem->m_isVisible = true;
    if (m_id == MENU_PAGE_SELECT_WORLD)
    {
        m_pTitleItem->m_y = 31;
        m_pTitleItem->m_textId = EXIT_TEXT;
    }
    else
    {
        m_pTitleItem->m_y = 27;
        m_pTitleItem->m_textId = m_id == MENU_PAGE_SELECT_LEVEL + 5 ? SIXTH_WORLD_TEXT : WORLD_NAME_TEXT + World();
    }
    getGame()->LoadSprite(FRAME_SPRITE);
}

void MenuPage_SelectLevel::Reset()
{
    zqMenu::Reset();
}

// ---- Entering and leaving ----------------------------------------------------------

void MenuPage_SelectLevel::OnPageEnter()
{
    CMainGame* game = getGame();
    MenuManager* menus = Menus();
    irr::scene::ISceneNode* room = menus ? menus->m_menuSceneNodes[m_id - MENU_PAGE_SELECT_WORLD] : nullptr;

    m_canSnapToDoor = true;
    if (room)
        room->setVisible(true);
    // The rooms share one boy node. OnPageExit detaches it, so it has to be attached to the level
    // root again on entry, before anything makes him walk.
    CDynamicObject* boy = MenuBoy();
    if (boy && boy->m_pNode && game->m_pScene && game->m_pScene->m_pLevelRoot)
        game->m_pScene->m_pLevelRoot->addChild(boy->m_pNode);

    SwitchRects({DOOR_RECT, CENTRE_RECT, LEFT_RECT, RIGHT_RECT, SCREEN_RECT, BACK_RECT}, true);
    SetRectCorners(DOOR_RECT, 190, 40, 289, 184);
    SetRectCorners(CENTRE_RECT, 190, 230, 289, 289);
    SetRectCorners(LEFT_RECT, 11, 105, 80, 224);
    SetRectCorners(RIGHT_RECT, 400, 105, 469, 224);
    SetRectCorners(BACK_RECT, 423, 245, 472, 284);

    m_isBoyInPlace = true;
    m_isTouchReleased = true;
    m_isLeaving = false;
    m_isArrowTurn = false;

    // A world or level just opened has its scene.
    CLevel* level = game->m_pLevel;
    const int w = level ? level->GetCurWorld() : 0;
    const int l = level ? level->GetCurLevel() : 0;
    const bool levelPage = m_id != MENU_PAGE_SELECT_WORLD;
    // At most one scene is chosen, and the starting step tells which: 0 when the first world has
    // just opened, 100 for a next world, 300 for the final boss door and 200 for the next level in
    // a four-door room. The order matters, as the first match wins.
    if (m_id == MENU_PAGE_SELECT_WORLD && WorldState(0) == LEVEL_STATE_OPEN)
    {
        m_isCutScene = true;
        m_cutSceneStep = 0;
        CSfxPlayer::m_instance.StopMusic();
        CSfxPlayer::m_instance.PlayMusic(SFX_CUTSCENE_PORTAL, 1);
    }
    else if (m_id == MENU_PAGE_SELECT_WORLD && w <= 4 && l == 3 && WorldState(w + 1) == LEVEL_STATE_OPEN)
    {
        m_isCutScene = true;
        m_cutSceneStep = 100;
    }
    else if (m_id == MENU_PAGE_SELECT_LEVEL + 5 && w == 5 && LevelState(LEVEL_INDEX_FINAL_BOSS) == LEVEL_STATE_OPEN)
    {
        m_isCutScene = true;
        m_cutSceneStep = 300;
    }
    else if (levelPage && (m_id != MENU_PAGE_SELECT_LEVEL + 5 || w != 5) && w <= 4 && level &&
             level->m_nLevel >= 0 && level->m_nLevel <= LAST_WORLD_LEVEL && l >= 0 && l <= 2 &&
             WorldState(WorldPageSelection()) != LEVEL_STATE_DONE && LevelState(4 * w + l) == LEVEL_STATE_DONE &&
             LevelState(4 * w + l + 1) == LEVEL_STATE_OPEN)
    {
        m_isCutScene = true;
        m_cutSceneStep = 200;
    }

    // Has to come after the scene is chosen: with m_isCutScene set, UpdateDoor shows an open door
    // in a four-door room as locked, so that the scene has something to open.
    UpdateDoor();
    m_selected = SixDoors() ? 2 : 1;
    if (menus)
        menus->UpdateBoyPosIndex(true);

    // A scene starts without the room's music, door markers, opening iris and hint reset, which
    // the lines below set up for a normal entry.
    if (m_isCutScene)
    {
        m_isTextTapped = false;
        m_skipTimer = NOT_PRESSED;
        return;
    }
    CSfxPlayer::m_instance.PlayMusic(SFX_STAGE_CHOOSE, -1);
    if (levelPage && !m_isOpenedFromLevel)
        CameraBack(270.0f);
    SetV(true);
    Iris(30);
    m_tickerX = TICKER_START;
    // Walking in through the exit door: the room waits for him (without a
    // boy there is nobody to wait for).
    if (boy && SamePoint(BoyTarget(), MENU_BOY_WORLD_POS[6]))
        m_isBoyInPlace = false;
}

void MenuPage_SelectLevel::OnPageExit()
{
    // The rectangles are addressed by fixed ids and are not owned by this page, so the corners
    // that fit the room are replaced before they are switched off.
    SetRectCorners(DOOR_RECT, 100, 33, 379, 107);
    SetRectCorners(CENTRE_RECT, 140, 123, 419, 197);
    SetRectCorners(LEFT_RECT, 140, 213, 419, 287);
    SetRectCorners(RIGHT_RECT, 100, 513, 379, 587);
    SetRectCorners(BACK_RECT, 423, 277, 472, 316);
    SwitchRects({DOOR_RECT, CENTRE_RECT, LEFT_RECT, RIGHT_RECT, SCREEN_RECT, BACK_RECT}, false);

    MenuManager* menus = Menus();
    if (irr::scene::ISceneNode* room = menus ? menus->m_menuSceneNodes[m_id - MENU_PAGE_SELECT_WORLD] : nullptr)
        room->setVisible(false);
    CDynamicObject* boy = MenuBoy();
    if (boy && boy->m_pNode)
        boy->m_pNode->remove();
    SetV(false);

    // World() is -1 in the world room and cannot index the angle table there, so that room turns
    // back by a fixed 270 degrees. A level room uses the angle of its own door in the world room,
    // where the player comes out.
    CameraBack(m_id == MENU_PAGE_SELECT_WORLD ? 270.0f : MENU_WORLD_DOOR_ANGLE[World()]);
    UnSelectAllItem();
    m_isBoyInPlace = true;
}

// ---- Doors and markers -------------------------------------------------------------

void MenuPage_SelectLevel::SetV(bool show)
{
    // During a scene both showing and hiding do nothing, so the markers stay under the scene's
    // control.
    if (m_isCutScene)
        return;
    MenuManager* menus = Menus();
    if (!menus)
        return;
    if (!show)
    {
        for (CSpriteSceneNode* marker : menus->m_spriteNodes)
            if (marker)
                marker->setVisible(false);
        return;
    }
    irr::scene::ISceneNode* room = menus->m_menuSceneNodes[m_id - MENU_PAGE_SELECT_WORLD];
    const bool six = SixDoors();
    const int markers = six ? 7 : 5;
    const int exitMarker = markers - 1;
    const int centreMarker = markers - 2;
    const vector3df* places = six ? MENU_SPRITE_SCENE_NODE_WORLD_V_POS : MENU_SPRITE_SCENE_NODE_LEVEL_V_POS;
    for (int e = 0; e < markers; ++e)
    {
        menus->LightDoor(room, e, e == m_selected);
        CSpriteSceneNode* marker = menus->m_spriteNodes[e];
        if (!marker)
            continue;
        float height;
        // The exit is tested first because it has no saved state, and DoorState would read another
        // door's entry for it. Its marker is shown in every case, while the other doors get one
        // only when they are done.
        if (e == exitMarker)
            height = six ? 0.2f : 0.8f;
        else if (DoorState(e) == LEVEL_STATE_DONE)
            height = e == centreMarker ? 0.11f : 0.2f;
        else
        {
            marker->setVisible(false);
            continue;
        }
        marker->setPosition(vector3df(places[e].X, places[e].Y, height));
        marker->setVisible(true);
        // The exit needs its own test because its marker is numbered one higher than its selection
        // index: marker 6 for selection 5, or marker 4 for selection 3. A visible centre marker is
        // lit whatever is selected.
        const bool lit = e == m_selected || (e == exitMarker && m_selected == ExitIndex()) || e == centreMarker;
        marker->StartAnim(lit ? 0 : 1, true);
    }
}

void MenuPage_SelectLevel::UpdateDoor()
{
    MenuManager* menus = Menus();
    if (!menus)
        return;
    irr::scene::ISceneNode* room = menus->m_menuSceneNodes[m_id - MENU_PAGE_SELECT_WORLD];
    if (m_id == MENU_PAGE_SELECT_WORLD)
    {
        for (int i = 0; i < 6; ++i)
            menus->StartDoorAnim(room, i, WorldState(i));
    }
    else if (m_id == MENU_PAGE_SELECT_LEVEL + 5)
    {
        menus->StartDoorAnim(room, 7, LevelState(LEVEL_INDEX_FINAL_BOSS));
    }
    else
    {
        for (int i = 0; i < 4; ++i)
        {
            int kind = LevelState(4 * World() + i);
            // The scene opens a door that has just become open.
            if (kind == LEVEL_STATE_OPEN && m_isCutScene)
                kind = LEVEL_STATE_LOCKED;
            menus->StartDoorAnim(room, i, kind);
        }
    }
}

// Changes the selection, the selected item and the markers together. Code that writes m_selected
// alone leaves the door lights and markers as they were until the next SetV(true).
void MenuPage_SelectLevel::SetLevelIndex(int index)
{
    m_selected = index;
    SelectItem(index);
    SetV(true);
}

// Going past an end lands on the opposite end, whatever the size of delta: in a four-door room 3 +
// 1 gives 0 and 0 - 1 gives 3. The door lights and markers are not refreshed here.
void MenuPage_SelectLevel::IncreaseLevelIndex(int delta)
{
    const int last = ExitIndex();
    m_selected += delta;
    if (m_selected < 0)
    {
        m_selected = last;
        if (SixDoors())
            SelectItem(last);
    }
    else if (m_selected > last)
    {
        m_selected = 0;
    }
}

// Starts the first half of leaving. Once the iris reports 2, m_isLeaving makes Update run the
// command again, and that second pass changes the page.
void MenuPage_SelectLevel::StartLeavingEffect(bool)
{
    Iris(-30);
    m_isLeaving = true;
}

// Reads the world from the page on top of the stack, so it must run before PopPage, while the
// level room is still there. The boy then steps out of that world's door in the world room.
void MenuPage_SelectLevel::SetBoyBackPos()
{
    MenuManager* menus = Menus();
    const zqMenu* top = menus ? menus->TopPage() : nullptr;
    if (!top)
        return;
    const int w = top->m_id - MENU_PAGE_SELECT_LEVEL;
    if (w < 0 || w > 5)
        return;
    PlaceBoy(MENU_BOY_WORLD_OUTSIDE_POS[w], MENU_BOY_WORLD_POS[w]);
}

// ---- Touches -----------------------------------------------------------------------

void MenuPage_SelectLevel::OnMouseEnter(int x, int y, int id, bool inside)
{
    if (m_isCutScene || IrisState() != 0)
        return;
    m_isTouchReleased = false;
    if (id == BACK_RECT)
        m_items[BackItem()].m_isSelected = true;
    else if (id == LEFT_RECT)
        m_items[LeftItem()].m_isSelected = true;
    else if (id == RIGHT_RECT)
        m_items[RightItem()].m_isSelected = true;
    else if (id == SCREEN_RECT)
        return;
    zqMenu::OnMouseEnter(x, y, id, inside);
}

void MenuPage_SelectLevel::OnMouseLeave(int id, bool inside)
{
    if (m_isCutScene || IrisState() != 0)
        return;
    if (id == BACK_RECT)
        m_items[BackItem()].m_isSelected = false;
    else if (id == LEFT_RECT)
        m_items[LeftItem()].m_isSelected = false;
    else if (id == RIGHT_RECT)
        m_items[RightItem()].m_isSelected = false;
    (void)inside;
}

void MenuPage_SelectLevel::OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside)
{
    (void)x, (void)y, (void)dy, (void)inside;
    if (m_isCutScene || IrisState() != 0 || id != SCREEN_RECT)
        return;
    // With more than a quarter turn still to make, further dragging is dropped. Otherwise a quick
    // swipe would pile up a turn that goes on long after the finger has stopped.
    if (std::fabs(PendingTurn()) > 90.0f)
        return;
    // The full screen width turns the camera by 200 degrees, against the finger.
    Turn(static_cast<float>(dx) * -200.0f / 480.0f);
}

void MenuPage_SelectLevel::OnMouseAction(int x, int y, int id, bool inside)
{
    if (m_isCutScene)
    {
        // A tap in the top left corner, 60 by 50 pixels, starts the skip countdown, and the
        // NOT_PRESSED test keeps further taps from restarting it. Other taps count only in steps
        // 10, 40 and 140.
        if (x <= 59 && y <= 49 && m_skipTimer == NOT_PRESSED)
            m_skipTimer = SKIP_START;
        else if (m_cutSceneStep == 10 || m_cutSceneStep == 40 || m_cutSceneStep == 140)
            m_isTextTapped = true;
        return;
    }
    if (IrisState() != 0)
        return;
    m_isTouchReleased = true;
    if (id == LEFT_RECT)
        m_items[LeftItem()].m_isSelected = false;
    else if (id == RIGHT_RECT)
        m_items[RightItem()].m_isSelected = false;
    // The whole screen also takes every release over a button: it must not
    // replace the button's id.
    if (id == SCREEN_RECT)
        return;
    zqMenu::OnMouseAction(x, y, id, inside);
    MenuManager* menus = Menus();
    // A new request is taken only when none is pending and the boy has finished walking in. Doors
    // and arrows also need him to stand still and the camera to be at rest.
    if (m_actionTime == -1 && m_isBoyInPlace)
    {
        if (!(menus && menus->m_boyRunning) && PendingTurn() == 0.0f)
        {
            m_actionTime = Now();
            if (id >= DOOR_RECT && id <= RIGHT_RECT)
                PlaySound(SFX_SELECT);
        }
        // Back does not wait for the walk or the turn. It sets its own flag, which Update checks
        // before the door command, so m_lastRect plays no part in it.
        if (id == BACK_RECT)
        {
            m_actionTime = Now();
            ChooseBack(*this, BackItem());
            m_isBackRequested = true;
        }
    }
    else if (id == BACK_RECT)
    {
        m_items[BackItem()].m_isSelected = false;
    }
    // Stored even when no new action was started, so a release during the wait replaces the
    // rectangle that DoorCommand will look at.
    m_lastRect = id;
    if (GamePadManager* pads = getGame()->m_pGamePads)
        pads->ResetKeys();
}

// ---- Per frame ---------------------------------------------------------------------

void MenuPage_SelectLevel::DoorCommand(int iris)
{
    // Nothing may start while the camera turns or the iris moves. Iris state 2 must get through,
    // because that is the pass that completes the leaving.
    if (PendingTurn() != 0.0f || iris == 30 || iris == -30)
        return;
    const bool six = SixDoors();
    MenuManager* menus = Menus();
    if (m_lastRect == LEFT_RECT || m_lastRect == RIGHT_RECT)
    {
        // One press moves on by one ring place: five doors and the exit are 6 * 60 = 360 degrees,
        // three doors and the exit 4 * 90 = 360.
        const float step = six ? 60.0f : 90.0f;
        Turn(m_lastRect == LEFT_RECT ? -step : step);
        m_isArrowTurn = true;
        return;
    }
    if (m_lastRect == DOOR_RECT && m_selected == ExitIndex())
    {
        const vector3df spot = DoorSpot(m_selected);
        // The first choice only sends the boy to the spot. Update has already cleared the action,
        // so a later choice, with his target already there, is what opens the way out. Once
        // m_isLeaving is set this must be skipped, as his target is then the outside spot.
        if (!m_isLeaving && MenuBoy() && !SamePoint(BoyTarget(), spot))
        {
            WalkBoy(spot);
            return;
        }
        if (iris == 2)
        {
            if (m_id == MENU_PAGE_SELECT_WORLD)
            {
                if (menus)
                    menus->SetBoyPosIn2DMenu();
            }
            else
            {
                SetBoyBackPos();
            }
            // The boy is placed before the pop, since SetBoyBackPos needs this room to be the top
            // page still.
            if (menus)
                menus->PopPage();
            return;
        }
        StartLeavingEffect(true);
        WalkBoy(OutsideSpot(m_selected));
        m_canSnapToDoor = false;
        return;
    }
    if (m_lastRect != DOOR_RECT && m_lastRect != CENTRE_RECT)
        return;
    const bool centre = m_lastRect == CENTRE_RECT;
    if (!centre && (m_selected < 0 || m_selected >= ExitIndex()))
        return;
    const vector3df spot = centre ? CentreSpot() : DoorSpot(m_selected);
    // Without a boy there is nobody to walk there first.
    if (!m_isLeaving && MenuBoy() && !SamePoint(BoyTarget(), spot))
    {
        WalkBoy(spot);
        return;
    }
    const Destination to = DestinationOf(m_selected, centre);
    // Locked doors are refused here, after the walk, so the boy can go and stand at one but
    // choosing it again has no effect.
    if (to.locked)
        return;
    // First pass: close the iris and, for a ring door, let him walk on outside. At the centre he
    // stays where he is. The page or level change below waits for the pass with iris state 2.
    if (iris != 2)
    {
        StartLeavingEffect(true);
        if (!centre)
        {
            WalkBoy(OutsideSpot(m_selected));
            m_canSnapToDoor = false;
        }
        return;
    }
    if (!menus)
        return;
    if (to.page >= 0)
    {
        // Into the next room through its exit door.
        const bool sixth = to.page == MENU_PAGE_SELECT_LEVEL + 5;
        PlaceBoy(sixth ? MENU_BOY_WORLD_OUTSIDE_POS[6] : MENU_BOY_LEVEL_OUTSIDE_POS[4],
                 sixth ? MENU_BOY_WORLD_POS[6] : MENU_BOY_LEVEL_POS[4]);
        if (sixth)
            SelectItem(5);
        menus->PushPage(menus->m_pages[to.page]);
        return;
    }
    CMainGame* game = getGame();
    // The chosen level goes both to the running level object and to the saved record's
    // continueLevel before the state change is requested. The loading page is then pushed on top
    // of this one.
    if (game->m_pLevel)
        game->m_pLevel->m_nLevel = to.level;
    game->m_userData.continueLevel = to.level;
    game->SetNextGameState(GAME_STATE_START_LEVEL, false);
    menus->PushPage(menus->m_pages[MENU_PAGE_LOAD]);
}

// Called once when the boy has finished walking in. It selects the lowest door whose state is
// PLAYED, and falls back to door 0 when there is none. The loop counts in table numbering, so the
// centre door is included as the last index.
void MenuPage_SelectLevel::TurnToFirstPlayedDoor()
{
    const bool six = SixDoors();
    const int doors = six ? 6 : 4;
    // The world room's selection picks the level states read here.
    const int w = WorldPageSelection();
    int first = -1;
    for (int i = 0; i < doors && first < 0; ++i)
    {
        int state;
        if (m_id == MENU_PAGE_SELECT_WORLD)
            state = WorldState(i);
        else if (six)
            state = LevelState(20 + i);
        else
            state = w >= 0 && w <= 4 ? LevelState(4 * w + i) : LEVEL_STATE_LOCKED;
        if (state == LEVEL_STATE_PLAYED)
            first = i;
    }
    if (first < 0)
    {
        Turn(180.0f);
        m_selected = 0;
        SelectItem(0);
        SetV(true);
        return;
    }
    // Here the number means the centre door, as the loop never looks at the exit. Both are 5 in a
    // six-door room or 3 in a four-door one, so ExitIndex() serves for the comparison.
    if (first == ExitIndex())
    {
        Turn(180.0f);
        WalkBoy(CentreSpot());
    }
    else
    {
        Turn(270.0f - (six ? MENU_WORLD_DOOR_ANGLE[first] : MENU_LEVEL_DOOR_ANGLE[first]));
    }
    m_selected = first;
    SelectItem(first);
    SetV(true);
}

// The text follows the place where the boy stands, m_boyPosIndex, and not m_selected. In the world
// room the title itself changes; in a level room the title keeps the world's name and the default
// item names the door.
void MenuPage_SelectLevel::UpdateCaptions()
{
    MenuManager* menus = Menus();
    if (!menus || !m_pTitleItem || !m_pDefaultItem)
        return;
    const int k = menus->m_boyPosIndex;
    if (m_id == MENU_PAGE_SELECT_WORLD)
    {
        if (k == 6)
            m_pTitleItem->m_textId = EXIT_WORLD_ROOM_TEXT;
        else
            m_pTitleItem->m_textId = WorldState(k) != LEVEL_STATE_LOCKED ? WORLD_NAME_TEXT + k : LOCKED_TEXT;
        return;
    }
    m_pTitleItem->m_textId = WORLD_NAME_TEXT + WorldPageSelection();
    if (m_id == MENU_PAGE_SELECT_LEVEL + 5)
    {
        if (k == 6)
            m_pDefaultItem->m_textId = EXIT_TEXT;
        else
            m_pDefaultItem->m_textId =
                k >= 0 && k <= 5 && LevelState(20 + k) != LEVEL_STATE_LOCKED ? SIXTH_WORLD_LEVEL_TEXT + k : LOCKED_TEXT;
        return;
    }
    const int w = World();
    if (k == 4)
        m_pDefaultItem->m_textId = EXIT_TEXT;
    else
        m_pDefaultItem->m_textId =
            k >= 0 && k <= 3 && LevelState(4 * w + k) != LEVEL_STATE_LOCKED ? LEVEL_NAME_TEXT + 4 * w + k : LOCKED_TEXT;
}

// Moves one pixel per Update. RenderHint draws a second copy width + 60 further right, and the
// jump is exactly that distance, so it cannot be seen: with width 300, x goes from -301 to 59,
// where the second copy already stood.
void MenuPage_SelectLevel::UpdateTicker()
{
    const int width = TextWidth(HINT_TEXT);
    m_tickerX -= 1.0f;
    if (m_tickerX < static_cast<float>(-width))
        m_tickerX += static_cast<float>(width + TICKER_GAP);
}

void MenuPage_SelectLevel::Update(unsigned int dt)
{
    zqMenu::Update(dt);
    MenuManager* menus = Menus();
    const int iris = IrisState();
    // The second condition brings the command back without a new touch once the iris has closed,
    // for back as well as for doors.
    if (ActionIsDue() || (m_isLeaving && iris == 2))
    {
        m_actionTime = -1;
        if (m_isBackRequested)
        {
            // Back leaves in two passes like a door: first the rectangle goes off and the iris
            // closes, then with state 2 the boy is placed and the page popped.
            if (iris != 2)
            {
                SwitchRect(BACK_RECT, false);
                Iris(-30);
                m_isLeaving = true;
            }
            else
            {
                if (m_id == MENU_PAGE_SELECT_WORLD)
                {
                    if (menus)
                        menus->SetBoyPosIn2DMenu();
                }
                else
                {
                    const int w = World();
                    PlaceBoy(MENU_BOY_WORLD_OUTSIDE_POS[w], MENU_BOY_WORLD_POS[w]);
                }
                SetCommandItem(nullptr);
                m_isBackRequested = false;
                if (menus)
                    menus->PopPage();
            }
        }
        else
        {
            DoorCommand(iris);
        }
    }

    if (!m_isBoyInPlace)
    {
        // He has arrived when he stands still at his walk target.
        CDynamicObject* boy = MenuBoy();
        // Without a boy or his node this counts as arrived, so the room does not wait for someone
        // who cannot come.
        const bool arrived = !boy || !boy->m_pNode || SamePoint(boy->m_pNode->getPosition(), BoyTarget());
        if (!(menus && menus->m_boyRunning) && arrived)
        {
            TurnToFirstPlayedDoor();
            m_isBoyInPlace = true;
        }
    }

    if (m_isCutScene)
    {
        PlayCutScene();
        // m_isCutScene is tested again because PlayCutScene may have ended the scene in this same
        // update, and an ended scene must not be skipped.
        if (m_isCutScene && m_skipTimer != NOT_PRESSED)
        {
            m_skipTimer -= SKIP_STEP;
            if (m_skipTimer < 0)
                SkipCutScene(true);
        }
        return;
    }
    UpdateCaptions();
    UpdateTicker();
}

// ---- Drawing -----------------------------------------------------------------------

void MenuPage_SelectLevel::RenderLives()
{
    ASprite* icons = Sprite(INTERFACE_SPRITE);
    if (!icons)
        return;
    PaintFrame(icons, 11, 25, 235);
    PaintFrame(icons, 0, 70, 248);
    // The record holds any 32-bit count: the digits show 0-99.
    const int lives = std::max(0, std::min(getGame()->m_userData.lives, USER_DATA_MOST_LIVES));
    // Digit d is frame d + 1. 42 lives are drawn as frames 5 and 3 at x 98 and 113, and a single
    // digit takes the left place.
    if (lives <= 9)
    {
        PaintFrame(icons, lives + 1, 98, 248);
        return;
    }
    PaintFrame(icons, lives / 10 + 1, 98, 248);
    PaintFrame(icons, lives % 10 + 1, 113, 248);
}

void MenuPage_SelectLevel::RenderLevelRecord()
{
    MenuManager* menus = Menus();
    if (!menus || m_id == MENU_PAGE_SELECT_WORLD)
        return;
    const int k = menus->m_boyPosIndex;
    // Records are shown for the ring doors alone, up to 4 in the sixth room and 2 elsewhere. At
    // the centre door or the exit nothing is drawn.
    const int lastDoor = m_id == MENU_PAGE_SELECT_LEVEL + 5 ? 4 : 2;
    if (k < 0 || k > lastDoor)
        return;
    const int n = 4 * World() + k;
    if (n < 0 || n >= USER_DATA_LEVEL_COUNT)
        return;
    CMainGame* game = getGame();
    if (ASprite* coins = Sprite(STAR_COIN_SPRITE))
    {
        // One bit per coin, lowest bit leftmost: a record of 5 draws animation 0 at x 388 and 458
        // and animation 2 at x 423.
        const int record = game->m_userData.specialItems[n];
        for (int c = 0; c < 3; ++c)
            PaintAnimation(coins, (record >> c) & 1 ? 0 : 2, 388 + 35 * c, 100, 50, 50);
    }
    StringManager* text = game->m_pStringManager;
    if (!text)
        return;
    const int best = game->m_userData.bestScores[n];
    const int labelWidth = TextWidth(BEST_SCORE_TEXT);
    const wchar_t* number = text->ConvertNumberToString(best);
    // The copy keeps the digits independent of the string manager's own pointer during the text
    // calls that follow, and turns a null result into an empty string.
    const std::wstring digits = number ? number : L"";
    const int numberWidth = TextWidth(digits.c_str());
    // The frame is stretched to the wider of the two lines plus 12 pixels, as a percentage of its
    // 61 pixel width: a 110 pixel line gives 122 * 100 / 61 = 200.
    PaintFrame(Sprite(FRAME_SPRITE), LABEL_FRAME, 1, 64,
               (std::max(labelWidth, numberWidth) + 12) * 100 / LABEL_FRAME_WIDTH, 100);
    const int y = Japanese() ? 67 : 70;
    text->DrawString(CAPTION_FONT, BEST_SCORE_TEXT, 6, y, ANCHOR_LEFT_TOP, 255, 0, 100, 100, false, false);
    text->DrawString(CAPTION_FONT, digits.c_str(), 6, y + 18, ANCHOR_LEFT_TOP, 255, 0, 100, 100, false, false);
}

void MenuPage_SelectLevel::RenderHint()
{
    CMainGame* game = getGame();
    MenuManager* menus = Menus();
    if (menus && menus->m_pGrayTexture && game->m_pDriver)
    {
        const irr::core::rect<irr::s32> band(0, 294, 480, 320);
        game->m_pDriver->draw2DImage(menus->m_pGrayTexture, irr::core::position2d<irr::s32>(0, 294), band, &band,
                                     irr::video::SColor(0xD0000000), false);
    }
    ASprite* frame = Sprite(FRAME_SPRITE);
    PaintFrame(frame, 2, 0, 291, 4800, 100);
    PaintFrame(frame, 14, 0, 285);
    PaintFrame(frame, 15, 434, 285);
    StringManager* text = game->m_pStringManager;
    if (!text)
        return;
    const int width = TextWidth(HINT_TEXT);
    const int x = static_cast<int>(m_tickerX);
    text->DrawString(CAPTION_FONT, HINT_TEXT, x, 298, 0, 255, 0, 100, 100, false, false);
    text->DrawString(CAPTION_FONT, HINT_TEXT, x + width + TICKER_GAP, 298, 0, 255, 0, 100, 100, false, false);
}

void MenuPage_SelectLevel::RenderPointer()
{
    // The pointer would mark the wrong place while the view is turning or the iris is active, so
    // it waits until both are at rest.
    if (PendingTurn() != 0.0f || IrisState() != 0)
        return;
    ASprite* frame = Sprite(FRAME_SPRITE);
    CDynamicObject* boy = MenuBoy();
    const bool atCentre = boy && boy->m_pNode && SamePoint(boy->m_pNode->getPosition(), MENU_BOY_LEVEL_POS[3]);
    if (!atCentre)
    {
        PaintAnimation(frame, 6, 215, 140);
        return;
    }
    PaintAnimation(frame, 6, 182, 242);
    if (m_id == MENU_PAGE_SELECT_WORLD)
        return;
    const int width = TextWidth(CENTRE_LABEL_TEXT);
    EXT_DRAW_INFO info;
    info.m_nColor = 0x80FFFFFF;
    // The label grows to the left, since its text is anchored right at x 182. For a width of 106
    // the frame starts at 69 and is scaled to 200 percent, so it ends at 191 and surrounds the
    // text from 76 to 182.
    PaintFrame(frame, LABEL_FRAME, 175 - width, 188, (width + 16) * 100 / LABEL_FRAME_WIDTH, 62, &info);
    if (StringManager* text = getGame()->m_pStringManager)
        text->DrawString(CAPTION_FONT, CENTRE_LABEL_TEXT, 182, Japanese() ? 192 : 195, ANCHOR_RIGHT, 255, 0, 100,
                         100, false, false);
}

void MenuPage_SelectLevel::Render()
{
    if (m_isCutScene)
    {
        RenderCutScene();
        return;
    }
    // The iris has closed but the page has not changed yet; drawing now would put the captions and
    // buttons on top of the closed iris.
    if (m_isLeaving && IrisState() == 2)
        return;
    MenuManager* menus = Menus();
    const bool worldRoom = m_id == MENU_PAGE_SELECT_WORLD;
    if (menus)
    {
        irr::core::dimension2d<int> offset(0, 10);
        const irr::core::rect<int> band = worldRoom ? irr::core::rect<int>(0, 13, 480, 44)
                                                    : irr::core::rect<int>(0, 9, 480, 62);
        menus->DrawGrayRect(band, irr::video::SColor(0xD0000000), 2, &offset, !worldRoom);
    }
    zqMenu::Render();
    // The arrows disappear under the same conditions that keep a press on them from starting a
    // turn.
    const bool arrowsHidden = PendingTurn() != 0.0f || IrisState() != 0;
    for (int i = 0; m_items && i < m_itemCount; ++i)
    {
        if (arrowsHidden && (i == LeftItem() || i == RightItem()))
            continue;
        m_items[i].Render();
    }
    RenderLives();
    RenderLevelRecord();
    RenderHint();
    RenderPointer();
}
