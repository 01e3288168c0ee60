// The menu manager's share of the 3D menu: the loading of the menu scenes
// and their actors, the doors, the menu boy, his fire ball, the layered 2D
// background and the grey box.

#include "MenuManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "MenuPage_Load.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "matrix4.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;

// ---- Tables ----------------------------------------------------------------------

// The sixty-degree doors' round values are kept one step of the last float
// digit below (0.49999997, 1.9999999, 2.4999998, 4.4999995).
const float MENU_WORLD_DOOR_ANGLE[6] = {90, 150, 30, 210, 330, 270};
// Entry i belongs to entry i of the level door vectors: 180 degrees gives cosine -1 and sine 0,
// the vector (-1, 0, 0).
const float MENU_LEVEL_DOOR_ANGLE[4] = {90, 180, 0, 270};

// Unit vectors, the cosine and sine of the world door angles in the same order: 150 degrees gives
// (-0.866, 0.5).
const vector3df MENU_WORLD_DOOR_VECTOR[6] = {
    vector3df(0, 1, 0),           vector3df(-0.8660254f, 0.49999997f, 0), vector3df(0.8660254f, 0.49999997f, 0),
    vector3df(-0.8660254f, -0.49999997f, 0), vector3df(0.8660254f, -0.49999997f, 0), vector3df(0, -1, 0)};
const vector3df MENU_LEVEL_DOOR_VECTOR[4] = {vector3df(0, 1, 0), vector3df(-1, 0, 0), vector3df(1, 0, 0),
                                             vector3df(0, -1, 0)};

// The door vectors times 5, with the room's centre put in before the last door. World door 5 is
// therefore entry 6 here, and entry 5 is the centre; in the level table the centre is entry 3.
const vector3df MENU_SPRITE_SCENE_NODE_WORLD_V_POS[7] = {
    vector3df(0, 5, 0),          vector3df(-4.3301272f, 2.4999998f, 0), vector3df(4.3301272f, 2.4999998f, 0),
    vector3df(-4.3301272f, -2.4999998f, 0), vector3df(4.3301272f, -2.4999998f, 0), vector3df(0, 0, 0),
    vector3df(0, -5, 0)};
const vector3df MENU_SPRITE_SCENE_NODE_LEVEL_V_POS[5] = {vector3df(0, 5, 0), vector3df(-5, 0, 0), vector3df(5, 0, 0),
                                                         vector3df(0, 0, 0), vector3df(0, -5, 0)};

const vector3df MENU_BOY_WORLD_POS[7] = {
    vector3df(0, 4, 0),          vector3df(-3.4641016f, 1.9999999f, 0), vector3df(3.4641016f, 1.9999999f, 0),
    vector3df(-3.4641016f, -1.9999999f, 0), vector3df(3.4641016f, -1.9999999f, 0), vector3df(0, 0.8f, 0),
    vector3df(0, -4, 0)};
const vector3df MENU_BOY_LEVEL_POS[5] = {vector3df(0, 4, 0), vector3df(-4, 0, 0), vector3df(4, 0, 0),
                                         vector3df(0, 0.8f, 0), vector3df(0, -4, 0)};
// The same directions 9 units out, 5 beyond the inside spots; the middle entry equals the inside
// one.
const vector3df MENU_BOY_WORLD_OUTSIDE_POS[7] = {
    vector3df(0, 9, 0),          vector3df(-7.7942286f, 4.4999995f, 0), vector3df(7.7942286f, 4.4999995f, 0),
    vector3df(-7.7942286f, -4.4999995f, 0), vector3df(7.7942286f, -4.4999995f, 0), vector3df(0, 0.8f, 0),
    vector3df(0, -9, 0)};
const vector3df MENU_BOY_LEVEL_OUTSIDE_POS[5] = {vector3df(0, 9, 0), vector3df(-9, 0, 0), vector3df(9, 0, 0),
                                                 vector3df(0, 0.8f, 0), vector3df(0, -9, 0)};

// Picked by ThrowFireBall: ids 0 to 2 use the entry of their own number and id 6 uses the last.
// Each flight goes 8 units towards negative y; only the height differs.
const vector3df FIRE_BALL_OFFSET[4] = {vector3df(0, -8, 8), vector3df(0, -8, 2.5f), vector3df(0, -8, -0.8f),
                                       vector3df(0, -8, -1.3f)};

// Screen x and y, then the third value for ConvertScreen2World. The two spots are 30 and 10 apart,
// and the root of 1000 is 31.6, whose whole part is LANDING_UNITS.
const int BOY_POS_IN_2D_MENU_AIR[3] = {100, 260, 10};
const int BOY_POS_IN_2D_MENU_LAND[3] = {70, 270, 10};
const irr::core::dimension2d<int> CONFIRM_DIALOGUE_SIZE(30, 20);

namespace
{
const int GRAY_BOX_FRAME_SPRITE = 61;
const int LOGO_SPRITE = 55;
const int MENU_ELEMENTS_SPRITE = 59;
const int MARKER_SPRITE = 60;
//! The landing covers 31 units (the whole part of the distance between the
//! two 2D spots) in 2800 ms; walking 5 units and the fire ball 18 units a second.
const float LANDING_UNITS = 31.0f;
const float LANDING_MS = 2800.0f;
const float WALK_SPEED = 5.0f;
const float FIRE_BALL_SPEED = 18.0f;
const float PI = 3.14159265358979f;
//! 30 degrees and 20 degrees in radians.
const float TURN_30 = 0.5235988f;
const float TURN_20 = 0.34906587f;
const float FIRE_BALL_HEIGHT = 0.8f;
//! The menu scenes are loaded at steps 3-9; step 10 makes the markers.
const int FIRST_SCENE_STEP = 3;
const int MARKER_STEP = FIRST_SCENE_STEP + MENU_SCENE_NODE_COUNT;

// The tolerance can be this tight because a finished move puts the boy on the target itself, not
// merely near it.
bool SamePoint(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) <= 1e-6f && std::fabs(a.Y - b.Y) <= 1e-6f && std::fabs(a.Z - b.Z) <= 1e-6f;
}

// The callback gets the actor as user data, so the actor must live as long as its timeline can
// call back. An actor without a timeline is left as it is.
void InstallClipCallback(CDynamicObject* actor)
{
    if (actor && actor->m_pTimeline)
    {
        actor->m_pTimeline->Callback = &CDynamicObject::AnimCtrlCallback;
        actor->m_pTimeline->CallbackUserData = actor;
    }
}

MenuPage_Load* LoadingPage(MenuManager* menus)
{
    // The cast is unchecked: the slot must hold a MenuPage_Load or null, and callers have to test
    // for null.
    return static_cast<MenuPage_Load*>(menus->m_pages[MENU_PAGE_LOAD]);
}

//! The node below scene named by the format and n; null when missing.
ISceneNode* Numbered(ISceneNode* scene, const char* format, int n)
{
    // The formats pad to two digits, so "FX_%.2d" with 6 looks up FX_06. A name longer than 15
    // characters would be cut and not be found.
    char name[16];
    std::snprintf(name, sizeof(name), format, n);
    return scene->getSceneNodeFromName(name);
}

//! Animator i of the node's list; null past its end.
irr::scene::ISceneNodeAnimator* AnimatorAt(ISceneNode* node, int i)
{
    const irr::core::list<irr::scene::ISceneNodeAnimator*>& list = node->getAnimators();
    int k = 0;
    for (irr::core::list<irr::scene::ISceneNodeAnimator*>::ConstIterator it = list.begin(); it != list.end(); ++it)
        if (k++ == i)
            return *it;
    return nullptr;
}

void DrawImage(irr::video::IVideoDriver* driver, const char* name, int x, int y)
{
    irr::video::ITexture* texture = driver->getTexture(name);
    if (!texture)
        return;
    const irr::core::dimension2d<irr::s32>& size = texture->getOriginalSize();
    driver->draw2DImage(texture, irr::core::position2d<irr::s32>(x, y),
                        irr::core::rect<irr::s32>(0, 0, size.Width, size.Height), nullptr,
                        irr::video::SColor(0xFFFFFFFF), true);
}

void PaintFrame(ASprite* sprite, int frame, int x, int y, int scaleX = 100, int scaleY = 100)
{
    if (sprite)
        sprite->PaintFrame(frame, x, y, 0, 0, 0, 255, 0, scaleX, scaleY, 0, 0, nullptr, nullptr);
}
} // namespace

// A turn about the z axis, built from the half angle: 30 degrees gives z = sin 15 = 0.259 and w =
// cos 15 = 0.966.
irr::core::quaternion MenuYawRotation(float radians)
{
    irr::core::quaternion q(0.0f, 0.0f, std::sin(radians / 2.0f), std::cos(radians / 2.0f));
    q.normalize();
    return q;
}

// Without a scene this gives the origin, so the landing's start and end fall together.
vector3df MenuScreenToWorld(const int point[3])
{
    Scene3d* scene = getGame()->m_pScene;
    return scene ? scene->ConvertScreen2World(point[0], point[1], static_cast<float>(point[2])) : vector3df();
}

// ---- Loading -----------------------------------------------------------------------

CDynamicObject* MenuManager::NewMenuActor(int type)
{
    CDynamicObject* actor = new CDynamicObject(type);
    if (Scene3d* scene = getGame()->m_pScene)
        scene->LoadMeshSceneNode(type, actor->m_pTimeline, actor->m_pMeshNode, actor->m_pNode);
    // Has to follow the load, which supplies the timeline that the callback is hung on.
    InstallClipCallback(actor);
    return actor;
}

// Does one step per call and returns 1 once the marker step has run, so the caller repeats it
// until then. The step is not advanced past the markers: a further call returns 1 again and makes
// just the markers still absent. The pointer tests let actors that already exist be kept.
int MenuManager::Load3dMenu()
{
    CMainGame* game = getGame();
    Scene3d* scene = game->m_pScene;
    if (m_loadStep == 1)
    {
        if (!m_pMenuBoy)
        {
            // The scene is set up before the first actor loads its model into it, and not again
            // while the menu boy exists.
            if (scene)
                scene->Init();
            m_pMenuBoy = NewMenuActor(0);
            m_pMenuBoy->StartAnim("run", true);
            m_boyRunning = false;
            if (m_pMenuBoy->m_pNode)
                m_pMenuBoy->m_pNode->setVisible(false);
        }
        if (!m_pBoyActor)
            m_pBoyActor = NewMenuActor(102);
        InstallClipCallback(m_pBoyActor);
        if (m_pMenuBoy)
            SetMainMenuCamera();
        m_loadStep = 2;
    }
    else if (m_loadStep == 2)
    {
        if (!m_pBossActor)
            m_pBossActor = NewMenuActor(96);
        ISceneNode* mesh = nullptr;
        if (!m_pGirlNode && scene)
            scene->LoadMeshSceneNode(103, m_pGirlTimeline, mesh, m_pGirlNode);
        if (!m_pWhirlNode && scene)
            scene->LoadMeshSceneNode(57, m_pWhirlTimeline, mesh, m_pWhirlNode);
        const irr::core::quaternion turn = MenuYawRotation(TURN_20);
        if (m_pGirlNode)
            m_pGirlNode->setRotation(turn);
        if (m_pBossActor->m_pNode)
            m_pBossActor->m_pNode->setRotation(turn);
        m_loadStep = 3;
        // Leaves before the shared end of the function, so this step does not move the boy on the
        // loading page; step 1 and the scene steps do.
        return 0;
    }
    else if (m_loadStep >= FIRST_SCENE_STEP && m_loadStep < MARKER_STEP)
    {
        // Scene n keeps slot n: the rooms find their scene by page id.
        const int n = m_loadStep - FIRST_SCENE_STEP;
        ISceneNode* node = scene ? scene->LoadMenuScene(n) : nullptr;
        if (node && !m_menuSceneNodes[n])
        {
            m_menuSceneNodes[n] = node;
            node->setVisible(false);
            ++m_menuSceneNodeCount;
        }
        // Advances even when the scene did not load. Its slot then stays null and the remaining
        // scenes keep their numbers, so users of the table must test the slot.
        ++m_loadStep;
    }
    else
    {
        ISceneNode* root = scene ? scene->m_pOverlayRoot : nullptr;
        ASprite* markers = game->m_pSprites ? game->m_pSprites[MARKER_SPRITE] : nullptr;
        for (CSpriteSceneNode*& node : m_spriteNodes)
        {
            if (node || !root)
                continue;
            node = new CSpriteSceneNode(markers, 1.0f, false);
            root->addChild(node);
            // addChild took a reference of its own, so the creating one is given up. The array
            // then merely borrows the node, which lives as long as the overlay root holds it.
            node->drop();
            node->setVisible(false);
        }
        return 1;
    }
    if (MenuPage_Load* loading = LoadingPage(this))
        loading->SetBoyNextPos();
    return 0;
}

void MenuManager::SetMainMenuCamera()
{
    CLevel* level = getGame()->m_pLevel;
    if (!level)
        return;
    // The camera follows the menu boy with its first main-menu settings.
    CCameraControl& cam = level->m_Camera;
    cam.m_pTarget = m_pMenuBoy;
    cam.m_fPitch = -0.0072256629f;
    cam.m_fDistance = 15.5f;
    cam.m_bFollowHeight = false;
    cam.SetControl(CAM_MAIN_MENU, true);
}

// Takes the first empty slot, whereas Load3dMenu puts scene n into slot n. A null node or a full
// table is ignored; a node passed twice takes two slots.
void MenuManager::RecordMenuSceneNode(ISceneNode* node)
{
    if (!node || m_menuSceneNodeCount >= MENU_SCENE_NODE_COUNT)
        return;
    for (ISceneNode*& slot : m_menuSceneNodes)
    {
        if (slot)
            continue;
        slot = node;
        node->setVisible(false);
        ++m_menuSceneNodeCount;
        return;
    }
}

// ---- Doors -------------------------------------------------------------------------

void MenuManager::LightDoor(ISceneNode* scene, int door, bool on)
{
    if (!scene)
        return;
    // Node names count from 1: door 0 switches L_01, LT_01 and Group01, whichever of them the
    // scene has.
    const int n = door + 1;
    // The last animator is not counted as a door: a scene with five animators accepts doors 0 to
    // 3.
    if (n >= static_cast<int>(scene->getAnimators().size()))
        return;
    for (const char* format : {"L_%.2d", "LT_%.2d", "Group%.2d"})
        if (ISceneNode* node = Numbered(scene, format, n))
            node->setVisible(on);
}

// Kind 0 hides the door's effect and loops clip 0; kind 1 shows it and plays clip 1 once; kinds 2
// and 3 both show it and loop clip 2. If the timeline lacks the clip, the effect is still switched
// but the running clip stays. A door without an animator changes nothing.
void MenuManager::StartDoorAnim(ISceneNode* scene, int door, int kind)
{
    if (!scene)
        return;
    // Door 7 (the exit of the last world's room) is the first animator.
    const int animators = static_cast<int>(scene->getAnimators().size());
    irr::scene::ISceneNodeAnimator* animator = nullptr;
    int n = door + 1;
    if (door == 7)
    {
        animator = AnimatorAt(scene, 0);
        // The exit's effect node is FX_06, not the FX_08 that door + 1 would give.
        n = 6;
    }
    else if (door >= 0 && door + 1 < animators)
    {
        animator = AnimatorAt(scene, door);
    }
    if (!animator)
        return;
    if (ISceneNode* effect = Numbered(scene, "FX_%.2d", n))
        effect->setVisible(kind != 0);
    irr::scene::ITimelineController* clock = animator->getTimelineCtrl();
    const int clip = kind == 3 ? 2 : kind;
    if (clock && clip >= 0 && clip < clock->getClipCount())
    {
        clock->setClip(clip);
        clock->setLoop(kind != 1);
    }
}

// ---- The menu boy ------------------------------------------------------------------

vector3df MenuManager::BoyPos() const
{
    // Without a model the target stands in for the position, so the boy counts as arrived and
    // UpdateMenuBoy never tries to walk him.
    if (m_pMenuBoy && m_pMenuBoy->m_pNode)
        return m_pMenuBoy->m_pNode->getPosition();
    return m_boyTarget;
}

void MenuManager::PlaceBoy(const vector3df& p)
{
    if (m_pMenuBoy && m_pMenuBoy->m_pNode)
        m_pMenuBoy->m_pNode->setPosition(p);
}

// The target is stored even when there is no boy or he is inactive, since the fire ball and BoyPos
// read it too. Otherwise he is also turned towards it at once; the walk itself is done by
// UpdateMenuBoy. A target equal to his position leaves his rotation alone.
void MenuManager::SetMenuBoyTargetPos(vector3df target)
{
    m_boyTarget = target;
    if (!m_pMenuBoy || m_boyState == -1)
        return;
    const vector3df from = BoyPos();
    if (SamePoint(from, target))
        return;
    vector3df d = target - from;
    if (d.getLength() != 0.0f)
        d.normalize();
    // Clamped: rounding may take the product just past 1.
    const float cosine = std::max(-1.0f, std::min(d.dotProduct(m_pMenuBoy->m_FaceDir), 1.0f));
    // acos gives 0 to PI and cannot tell left from right, so the sign is taken from d.X. With the
    // half turn added, a way along m_FaceDir yields PI, and the opposite way yields 2 PI, which is
    // no turn.
    float a = std::acos(cosine);
    if (d.X < 0.0f)
        a = -a;
    if (m_pMenuBoy->m_pNode)
        m_pMenuBoy->m_pNode->setRotation(MenuYawRotation(a + PI));
}

// Runs on m_boyState: -1 does nothing, 0 starts the landing, 1 is the flight down and 2 is the
// menu, where he walks to whatever target is set. State 0 goes straight on into the first movement
// of state 1 in the same call.
void MenuManager::UpdateMenuBoy(unsigned int dt)
{
    CDynamicObject* boy = m_pMenuBoy;
    if (!boy || m_boyState == -1)
        return;
    if (m_boyState == 0)
    {
        boy->StartAnim("menu_landing", false);
        PlaceBoy(MenuScreenToWorld(BOY_POS_IN_2D_MENU_AIR));
        SetMenuBoyTargetPos(MenuScreenToWorld(BOY_POS_IN_2D_MENU_LAND));
        // Must follow SetMenuBoyTargetPos, which has just turned him along the flight path; the
        // fixed 30 degrees replace that.
        if (boy->m_pNode)
            boy->m_pNode->setRotation(MenuYawRotation(TURN_30));
        m_boyState = 1;
    }
    const vector3df pos = BoyPos();
    if (SamePoint(pos, m_boyTarget))
    {
        zqMenu* top = TopPage();
        if (m_boyState == 1)
        {
            // A boy without a model has no landing clip to wait for.
            if (!boy->IsCurAnimFinished() && boy->m_pTimeline)
                return;
            m_bgScroll = 0.0f;
            // State 2 keeps this branch from running again, so the pages are exchanged once per
            // landing.
            m_boyState = 2;
            boy->StartAnim("wait", true);
            PopPage();
            PushPage(m_pages[MENU_PAGE_MAIN_MENU]);
        }
        else if (!top || top->m_id == MENU_PAGE_LOAD)
        {
        }
        else if (m_boyRunning)
        {
            // Runs once at the end of a walk. With no page or the loading page on top, the empty
            // branch above leaves his clip and this flag untouched.
            m_boyRunning = false;
            boy->StartAnim("wait", true);
            UpdateBoyPosIndex(false);
        }
        else if (std::strcmp(boy->GetCurAnimName(), "toss_main") == 0 && boy->IsCurAnimFinished())
        {
            // Ends the throw as well as the clip: ThrowFireBall refuses a new ball while toss_main
            // is still the current animation.
            boy->StartAnim("wait", true);
        }
        return;
    }
    float step;
    if (m_boyState == 1)
    {
        // An update of 28 ms is a hundredth of the landing and moves him 0.31 units.
        step = static_cast<float>(dt) / LANDING_MS * LANDING_UNITS;
    }
    else
    {
        step = static_cast<float>(dt) / 1000.0f * WALK_SPEED;
        if (!m_boyRunning)
        {
            // The flag keeps the clip from being started afresh on every update of the walk.
            boy->StartAnim("run", true);
            m_boyRunning = true;
        }
    }
    const vector3df way = m_boyTarget - pos;
    const float remaining = way.getLength();
    // The last step is cut to the target: with 0.05 units left and a step of 0.1 he would
    // otherwise overshoot and never match it. The division is sound because SamePoint has already
    // ruled out a zero way.
    if (step >= remaining)
        PlaceBoy(m_boyTarget);
    else
        PlaceBoy(pos + way * (step / remaining));
}

// Finds the spot the boy stands on, or is heading for with useTarget, in the table of the page on
// top. That page matters: (0, -4, 0) is entry 6 of the world table but entry 4 of the level table.
// Between spots nothing matches and the old index stays.
void MenuManager::UpdateBoyPosIndex(bool useTarget)
{
    const zqMenu* top = TopPage();
    if (!top)
        return;
    const vector3df p = useTarget ? m_boyTarget : BoyPos();
    const bool world = top->m_id == MENU_PAGE_SELECT_WORLD || top->m_id == MENU_PAGE_SELECT_LEVEL + 5;
    const vector3df* table = world ? MENU_BOY_WORLD_POS : MENU_BOY_LEVEL_POS;
    const int count = world ? 7 : 5;
    for (int i = 0; i < count; ++i)
    {
        if (SamePoint(p, table[i]))
        {
            m_boyPosIndex = i;
            return;
        }
    }
}

// Placed first, because the target call works out his facing from where he stands. The way from y
// -9 to -4 is 5 units, one second at WALK_SPEED.
void MenuManager::ResetBoyPosIn3DMenu()
{
    PlaceBoy(MENU_BOY_WORLD_OUTSIDE_POS[6]);
    SetMenuBoyTargetPos(MENU_BOY_WORLD_POS[6]);
}

void MenuManager::SetBoyPosIn2DMenu()
{
    if (CLevel* level = getGame()->m_pLevel)
        level->m_Camera.SwitchToTargetCam();
    const vector3df land = MenuScreenToWorld(BOY_POS_IN_2D_MENU_LAND);
    PlaceBoy(land);
    // Position and target are now equal, so this call does not turn him and the yaw has to be set
    // by hand below.
    SetMenuBoyTargetPos(land);
    if (m_pMenuBoy && m_pMenuBoy->m_pNode)
        m_pMenuBoy->m_pNode->setRotation(MenuYawRotation(TURN_30));
}

// ---- The fire ball -----------------------------------------------------------------

void MenuManager::UpdateFireBall(unsigned int dt)
{
    SFX_PARTICLE* ball = getGame()->getParticle(PARTICLE_MENU_FIRE_BALL);
    // Equal points mean no ball is in flight. Both then follow the boy's target, and the
    // particle's timer is set to SFX_TIMER_START_B on each update.
    if (SamePoint(m_fireBallPos, m_fireBallTarget))
    {
        m_fireBallPos = m_fireBallTarget = m_boyTarget;
        if (ball)
            ball->timer = SFX_TIMER_START_B;
        return;
    }
    // A throw with id 0 covers the root of 8 * 8 + 8 * 8, about 11.3 units, and so takes about
    // 0.63 seconds.
    const float step = static_cast<float>(dt) / 1000.0f * FIRE_BALL_SPEED;
    const vector3df way = m_fireBallTarget - m_fireBallPos;
    const float remaining = way.getLength();
    if (remaining < step)
    {
        // Making both points equal ends the flight, so the next update takes the resting branch.
        // The particle, if there is one, is moved to the boy's target below.
        m_fireBallPos = m_fireBallTarget = m_boyTarget;
        if (ball)
            ball->timer = SFX_TIMER_START_B;
    }
    else
    {
        m_fireBallPos += way * (step / remaining);
    }
    if (ball)
        ball->setPosition(m_fireBallPos, 0.0f);
}

// Refused while a toss is still the current clip, and for id 0 on the play page while the first
// world's state is LEVEL_STATE_OPEN.
void MenuManager::ThrowFireBall(int id)
{
    CMainGame* game = getGame();
    CDynamicObject* boy = m_pMenuBoy;
    const zqMenu* top = TopPage();
    if (!boy || !top || std::strcmp(boy->GetCurAnimName(), "toss_main") == 0)
        return;
    if (top->m_id == MENU_PAGE_PLAY && game->m_userData.worldStates[0] == LEVEL_STATE_OPEN && id == 0)
        return;
    // The clip starts before the id is checked: an id other than 0, 1, 2 or 6 makes him toss
    // without a ball.
    boy->StartAnim("toss_main", false);
    int offset;
    if (id >= 0 && id <= 2)
        offset = id;
    else if (id == 6)
        offset = 3;
    else
        return;
    const vector3df at = BoyPos();
    // The flight starts 0.8 above the boy's position and its end is relative to that start. The
    // particle is first put at his position itself; UpdateFireBall lifts it onto the path.
    m_fireBallPos = at + vector3df(0.0f, 0.0f, FIRE_BALL_HEIGHT);
    m_fireBallTarget = m_fireBallPos + FIRE_BALL_OFFSET[offset];
    if (SFX_PARTICLE* ball = game->getParticle(PARTICLE_MENU_FIRE_BALL))
    {
        ball->setPosition(at, 0.0f);
        ball->timer = SFX_TIMER_START;
    }
}

// ---- The 2D background -------------------------------------------------------------

void MenuManager::PaintMainMenuBG()
{
    // Paints from back to front, so the order of the calls is the order of the layers: background,
    // clouds, light ray, ship, the element before the boy, then the boy.
    CMainGame* game = getGame();
    irr::video::IVideoDriver* driver = game->m_pDriver;
    // Stamped at least 1: the shell takes a stamp above 0 as "the logo started".
    if (m_logoStartTime == -1)
        m_logoStartTime = std::max<int32_t>(static_cast<int32_t>(GetCurrentTimeMiliseconds()), 1);
    // Comes after the stamp, so the logo's time starts even when there is no driver to draw with.
    if (!driver)
        return;
    ASprite* elements = game->m_pSprites ? game->m_pSprites[MENU_ELEMENTS_SPRITE] : nullptr;
    const zqMenu* top = TopPage();
    if (m_boyState == -1)
    {
        if (top && top->m_id == MENU_PAGE_LANGUAGE)
            return;
        if (m_logoStartTime >= 0)
        {
            // The box reaches 3 beyond a 480 by 320 area on every side, which keeps its frame off
            // the edges of the picture; the logo sits at the centre.
            DrawGrayRect(irr::core::rect<int>(-3, -3, 483, 323), irr::video::SColor(0xFFFFFFFF), 0, nullptr, false);
            PaintFrame(game->m_pSprites ? game->m_pSprites[LOGO_SPRITE] : nullptr, 0, 240, 160);
            return;
        }
    }
    // The scroll is cut to a whole number once and shared by the layers, so they move together.
    const int y0 = static_cast<int>(m_bgScroll);
    if (m_boyState != 2)
    {
        // The upper part of the picture, needed until the boy has landed. From then on the scroll
        // is 0, as UpdateMenuBoy sets it together with state 2.
        DrawImage(driver, "MainMenuBG3.tga", 0, y0 - 295);
        DrawImage(driver, "MainMenuBG4.tga", 0, y0 - 39);
        if (m_boyState == -1)
            m_bgScroll = 0.0f;
    }
    DrawImage(driver, "MainMenuBG1.tga", 0, y0);
    DrawImage(driver, "MainMenuBG2.tga", 0, static_cast<int>((y0 + 256) * g_fScreenScale));
    PaintFrame(elements, 3, static_cast<int>(m_cloudX), y0 + 5);
    PaintFrame(elements, 2, static_cast<int>(m_cloudX) + 100, y0 + 50);

    // The light ray turns about its texture's centre.
    if (irr::video::ITexture* ray = driver->getTexture("menuRotationRay.tga"))
    {
        // The matrix is kept and put back after the ray; otherwise the images drawn later would
        // have their textures turned too.
        const irr::core::matrix4 kept = driver->getTransform(irr::video::ETS_TEXTURE_0);
        driver->setTransform(irr::video::ETS_TEXTURE_0,
                             TextureRotationAboutCentre(kept, m_rayAngle / 180.0f * PI));
        // The 256 by 256 image ends at x 556 and y0 + 228, just where the clip does, so 15 pixels
        // are cut at the left and the top alone.
        const irr::core::rect<irr::s32> clip(315, y0 - 13, 556, y0 + 228);
        driver->draw2DImage(ray, irr::core::position2d<irr::s32>(300, y0 - 28),
                            irr::core::rect<irr::s32>(0, 0, 256, 256), &clip, irr::video::SColor(0xFFFFFFFF), true);
        driver->setTransform(irr::video::ETS_TEXTURE_0, kept);
    }

    if (top && top->m_id != MENU_PAGE_LOAD)
    {
        if (irr::video::ITexture* ship = game->m_pShipTexture)
        {
            const int y = y0 + static_cast<int>(m_shipY) + 120;
            const irr::core::rect<irr::s32> clip(120, y, 184, y + 128);
            driver->draw2DImage(ship, irr::core::position2d<irr::s32>(120, y),
                                irr::core::rect<irr::s32>(0, 0, 64, 128), &clip, irr::video::SColor(0xFFFFFFFF),
                                true);
        }
    }
    PaintFrame(elements, 1, 360, y0 + 100);
    // Drawn last so that the boy stands in front of the flat images.
    if (m_pMenuBoy && m_pMenuBoy->m_pNode && game->m_pScene)
        game->m_pScene->DrawSingleMesh(m_pMenuBoy->m_pNode, 1);
}

// ---- The grey box ------------------------------------------------------------------

void MenuManager::DrawGrayRect(irr::core::rect<int> rect, irr::video::SColor color, int ornaments,
                               irr::core::dimension2d<int>* ornamentOffset, bool altOrnaments)
{
    CMainGame* game = getGame();
    const int x0 = rect.UpperLeftCorner.X;
    const int y0 = rect.UpperLeftCorner.Y;
    const int x1 = rect.LowerRightCorner.X;
    const int y1 = rect.LowerRightCorner.Y;
    // The box's screen rectangle also serves as the source rectangle, so the pattern stays fixed
    // to the screen when a box moves or grows. Without the texture the frame is still painted.
    if (m_pGrayTexture && game->m_pDriver)
        game->m_pDriver->draw2DImage(m_pGrayTexture, irr::core::position2d<irr::s32>(x0, y0), rect, &rect, color,
                                     false);
    ASprite* frame = game->m_pSprites ? game->m_pSprites[GRAY_BOX_FRAME_SPRITE] : nullptr;
    if (!frame)
        return;
    // The edges are one piece stretched by length times 10, where 100 is the unstretched scale: an
    // edge of 200 gets 2000, twenty times. The lower and right edges start 2 inside the rectangle,
    // and the corners come afterwards to cover the joins.
    PaintFrame(frame, 2, x0, y0, (x1 - x0) * 10, 100);
    PaintFrame(frame, 2, x0, y1 - 2, (x1 - x0) * 10, 100);
    PaintFrame(frame, 3, x0, y0, 100, (y1 - y0) * 10);
    PaintFrame(frame, 16, x1 - 2, y0, 100, (y1 - y0) * 10);
    PaintFrame(frame, 4, x0, y0);
    PaintFrame(frame, 5, x1, y0);
    PaintFrame(frame, 6, x0, y1);
    PaintFrame(frame, 7, x1, y1);
    // Below 1, or without an offset, the box stays plain. Counts of 1 to 3 give the two upper
    // ornaments, and exactly 4 adds the lower pair. The offset pushes them outwards: with 30 by
    // 20, a box at (100, 80) has its first ornament at (70, 60).
    if (ornaments < 1 || !ornamentOffset)
        return;
    const int w = ornamentOffset->Width;
    const int h = ornamentOffset->Height;
    PaintFrame(frame, altOrnaments ? 0 : 1, x0 - w, y0 - h);
    PaintFrame(frame, altOrnaments ? 12 : 13, x1 + w, y0 - h);
    if (ornaments == 4)
    {
        PaintFrame(frame, altOrnaments ? 19 : 20, x0 - w, y1 + h);
        PaintFrame(frame, altOrnaments ? 17 : 18, x1 + w, y1 + h);
    }
}
