// The 3D menu on a headless device over writer-made models and menu scenes:
// the loading spread over frames, the doors, the menu boy's landing and
// walking, his fire ball, the 2D background and the grey box, and the
// loading page's running boy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ByteOutput.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CameraCallLog.h"
#include "CSpriteSceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "ImageFiles.h"
#include "LevelBuilder.h"
#include "MenuFixture.h"
#include "MenuSceneFiles.h"
#include "MenuPage_Load.h"
#include "PaintRecorder.h"
#include "SceneSpec.h"
#include "SpecialFXManager.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;
namespace formats = velmora::formats;

namespace
{

const float PI = 3.14159265358979f;

void expectVec(const vector3df& v, const vector3df& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.X, want.X, tolerance);
    EXPECT_NEAR(v.Y, want.Y, tolerance);
    EXPECT_NEAR(v.Z, want.Z, tolerance);
}

void expectYaw(const ISceneNode* node, float radians)
{
    const irr::core::quaternion& q = node->getRotation();
    EXPECT_NEAR(q.X, 0.0f, 1e-5f);
    EXPECT_NEAR(q.Y, 0.0f, 1e-5f);
    EXPECT_NEAR(q.Z, std::sin(radians / 2), 1e-5f);
    EXPECT_NEAR(q.W, std::cos(radians / 2), 1e-5f);
}

//! The front end on the fixture's device with the menu scene's files: the
//! five models and the door scenes 0-6 (scene 0 with `animators` animator
//! files), each written unless listed as missing.
class MenuScene : public velmora::testing::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Level.m_pScene = &Device->scene();
        Game->m_pLevel = &Level;
        Game->m_pSpecialFX = &Effects;
        Game->m_nGameState = GAME_STATE_MAIN_MENU;
    }
    void TearDown() override
    {
        if (Game)
        {
            Game->m_pSpecialFX = nullptr;
            Game->m_pLevel = nullptr;
        }
        MenuTest::TearDown();
    }

    void save(const std::string& name, const formats::SceneSpec& spec)
    {
        ASSERT_TRUE(velmora::testing::saveScene(Dir, name, spec));
    }
    void writeModels() { ASSERT_TRUE(velmora::testing::writeMenuModels(Dir)); }
    void writeScenes(int missing, int animators)
    {
        ASSERT_TRUE(velmora::testing::writeDoorScenes(Dir, missing, animators));
    }
    //! CreateMenu, then Load3dMenu until it reports the scene complete.
    void loadMenus()
    {
        Menus->CreateMenu(MENU_CATEGORY_MAIN);
        for (int frame = 0; frame < 12 && Menus->Load3dMenu() == 0; ++frame)
        {
        }
    }
    CDynamicObject* boy() const { return Menus->m_pMenuBoy; }
    ISceneNode* boyNode() const { return Menus->m_pMenuBoy->m_pNode; }
    MenuPage_Load* loadingPage() const { return static_cast<MenuPage_Load*>(Menus->m_pages[MENU_PAGE_LOAD]); }
    static vector3df point(const int p[3])
    {
        return getGame()->m_pScene->ConvertScreen2World(p[0], p[1], static_cast<float>(p[2]));
    }

    //! Made before the level: it sees every camera call.
    velmora::testing::CameraCallLog Camera;
    CLevel Level;
    SpecialFXManager Effects{nullptr};
};

// Steps 1 and 2 make the actors and models, 3-9 one menu scene each (scene 2
// is missing: its slot stays empty and scene 3 keeps slot 3), 10 the seven
// hidden markers; the loading boy moves at steps 1 and 3-9 only.
TEST_F(MenuScene, LoadsOnePieceAFrame)
{
    writeModels();
    writeScenes(2, 0);
    Menus->CreateMenu(MENU_CATEGORY_MAIN);
    EXPECT_EQ(Menus->m_loadStep, 1);
    std::vector<int> results, steps;
    for (int frame = 0; frame < 10; ++frame)
    {
        results.push_back(Menus->Load3dMenu());
        steps.push_back(loadingPage()->m_boyStep);
    }
    EXPECT_EQ(results, std::vector<int>({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(steps, std::vector<int>({1, 1, 2, 3, 4, 5, 6, 7, 8, 8}));
    EXPECT_EQ(Menus->m_loadStep, 10);

    ASSERT_NE(boy(), nullptr);
    ASSERT_NE(boyNode(), nullptr);
    EXPECT_FALSE(boyNode()->isVisible());
    EXPECT_STREQ(boy()->GetCurAnimName(), "run");
    EXPECT_TRUE(boy()->GetCurAnimLoop());
    EXPECT_FALSE(Menus->m_boyRunning);
    for (CDynamicObject* actor : {boy(), Menus->m_pBoyActor, Menus->m_pBossActor})
    {
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(actor->m_pTimeline, nullptr);
        EXPECT_EQ(actor->m_pTimeline->Callback, &CDynamicObject::AnimCtrlCallback);
        EXPECT_EQ(actor->m_pTimeline->CallbackUserData, actor);
    }
    ASSERT_NE(Menus->m_pGirlNode, nullptr);
    ASSERT_NE(Menus->m_pWhirlNode, nullptr);
    expectYaw(Menus->m_pGirlNode, 0.34906587f);
    expectYaw(Menus->m_pBossActor->m_pNode, 0.34906587f);
    ASSERT_FALSE(Camera.calls.empty());
    EXPECT_EQ(Camera.calls.back().name, "SetControl");
    EXPECT_EQ(Camera.calls.back().args, std::vector<float>({CAM_MAIN_MENU, 1}));

    EXPECT_EQ(Menus->m_menuSceneNodeCount, 6);
    EXPECT_EQ(Menus->m_menuSceneNodes[2], nullptr);
    for (int n : {0, 1, 3, 4, 5, 6})
    {
        ISceneNode* room = Menus->m_menuSceneNodes[n];
        ASSERT_NE(room, nullptr) << n;
        EXPECT_NE(room->getSceneNodeFromName(("room" + std::to_string(n)).c_str()), nullptr) << n;
        EXPECT_FALSE(room->isVisible());
    }
    ISceneNode* overlay = Device->scene().m_pOverlayRoot;
    for (CSpriteSceneNode* marker : Menus->m_spriteNodes)
    {
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getParent(), overlay);
        EXPECT_FALSE(marker->isVisible());
    }
    // Complete: more calls change nothing.
    CSpriteSceneNode* first = Menus->m_spriteNodes[0];
    EXPECT_EQ(Menus->Load3dMenu(), 1);
    EXPECT_EQ(Menus->m_spriteNodes[0], first);

    // Leaving the front end deletes the scene's objects but the menu boy;
    // the next pass loads them again and the boy runs back on the path.
    CDynamicObject* menuBoy = boy();
    Menus->m_boyState = 2;
    Menus->DeleteMenu();
    EXPECT_EQ(Menus->m_menuSceneNodeCount, 0);
    for (int n = 0; n < 7; ++n)
    {
        EXPECT_EQ(Menus->m_menuSceneNodes[n], nullptr);
        EXPECT_EQ(Menus->m_spriteNodes[n], nullptr);
    }
    EXPECT_EQ(Menus->m_pBoyActor, nullptr);
    EXPECT_EQ(Menus->m_pBossActor, nullptr);
    EXPECT_EQ(Menus->m_pGirlNode, nullptr);
    EXPECT_EQ(Menus->m_pWhirlNode, nullptr);
    EXPECT_EQ(boy(), menuBoy);
    Game->m_nGameState = GAME_STATE_MENU_LOADING;
    Menus->m_loadStep = 0;
    loadingPage()->m_boyStep = 9;
    loadMenus();
    EXPECT_EQ(boy(), menuBoy);
    EXPECT_NE(Menus->m_pBossActor, nullptr);
    EXPECT_EQ(Menus->m_menuSceneNodeCount, 6);
    EXPECT_EQ(loadingPage()->m_boyStep, 0) << "CreateMenu, step 1 and steps 3-9";
    // The manager goes with everything made (the sanitizer build checks).
    Game->m_pMenuManager = nullptr;
    Menus.reset();
}

// Doors of a room with four animators: door d uses animator d while d + 1 is
// below the count; door 7 is the first animator with effect node 06.
TEST_F(MenuScene, DoorClipsLightsAndEffects)
{
    writeScenes(-1, 4);
    ISceneNode* room = Device->scene().LoadMenuScene(0);
    ASSERT_NE(room, nullptr);
    std::vector<irr::scene::ITimelineController*> clocks;
    for (auto it = room->getAnimators().begin(); it != room->getAnimators().end(); ++it)
        clocks.push_back((*it)->getTimelineCtrl());
    ASSERT_EQ(clocks.size(), 4u);
    for (irr::scene::ITimelineController* clock : clocks)
    {
        ASSERT_NE(clock, nullptr);
        ASSERT_EQ(clock->getClipCount(), 3);
        clock->setClip(1);
        clock->setLoop(false);
    }
    auto node = [&](const char* name) { return room->getSceneNodeFromName(name); };
    struct Case
    {
        int door;
        int kind;
        int animator; // -1: none touched
        int clip;
        bool loop;
        const char* effect;
        bool shown;
    } cases[] = {{2, 3, 2, 2, true, "FX_03", true},  {2, 0, 2, 0, true, "FX_03", false},
                 {1, 1, 1, 1, false, "FX_02", true}, {0, 2, 0, 2, true, "FX_01", true},
                 {7, 2, 0, 2, true, "FX_06", true},  {3, 2, -1, 0, false, "FX_04", false},
                 {-1, 2, -1, 0, false, "FX_00", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.door * 10 + c.kind);
        for (irr::scene::ITimelineController* clock : clocks)
        {
            clock->setClip(1);
            clock->setLoop(false);
        }
        for (const char* fx : {"FX_01", "FX_02", "FX_03", "FX_04", "FX_06"})
            node(fx)->setVisible(!c.shown);
        Menus->StartDoorAnim(room, c.door, c.kind);
        for (int i = 0; i < 4; ++i)
        {
            const bool touched = i == c.animator;
            EXPECT_EQ(clocks[i]->getCurrentClipIndex(), touched ? c.clip : 1) << i;
            EXPECT_EQ(clocks[i]->getLoop(), touched ? c.loop : false) << i;
        }
        if (ISceneNode* fx = node(c.effect))
        {
            EXPECT_EQ(fx->isVisible(), c.animator >= 0 ? c.shown : !c.shown);
        }
    }

    // Lights: door 2 is number 03; door 3 is past the animators.
    for (const char* name : {"L_03", "LT_03", "Group03", "L_04"})
        node(name)->setVisible(false);
    Menus->LightDoor(room, 2, true);
    EXPECT_TRUE(node("L_03")->isVisible());
    EXPECT_TRUE(node("LT_03")->isVisible());
    EXPECT_TRUE(node("Group03")->isVisible());
    Menus->LightDoor(room, 3, true);
    EXPECT_FALSE(node("L_04")->isVisible());
    Menus->LightDoor(room, 2, false);
    EXPECT_FALSE(node("Group03")->isVisible());

    // A room without animators: nothing at all, even door 7.
    ISceneNode* bare = Device->scene().LoadMenuScene(1);
    ASSERT_NE(bare, nullptr);
    bare->getSceneNodeFromName("FX_06")->setVisible(true);
    bare->getSceneNodeFromName("L_01")->setVisible(false);
    Menus->StartDoorAnim(bare, 7, 0);
    Menus->StartDoorAnim(bare, 0, 0);
    Menus->LightDoor(bare, 0, true);
    EXPECT_TRUE(bare->getSceneNodeFromName("FX_06")->isVisible());
    EXPECT_FALSE(bare->getSceneNodeFromName("L_01")->isVisible());
    Menus->StartDoorAnim(nullptr, 0, 1);
    Menus->LightDoor(nullptr, 0, true);
}

// The landing: the boy starts in the air beside the pages and falls at 31
// units per 2800 ms; once his landing clip ends the blank page gives way to
// the main page and the background stops.
TEST_F(MenuScene, LandingThenTheMainPage)
{
    writeModels();
    loadMenus();
    Menus->PushPage(Menus->m_pBlankPage);
    Menus->m_boyState = 0;
    Menus->m_bgScroll = 295;
    Menus->Update(33);
    EXPECT_EQ(Menus->m_boyState, 1);
    EXPECT_STREQ(boy()->GetCurAnimName(), "menu_landing");
    EXPECT_FALSE(boy()->GetCurAnimLoop());
    const vector3df land = point(BOY_POS_IN_2D_MENU_LAND);
    expectVec(Menus->m_boyTarget, land);

    // From 31 units away the fall takes 2800 ms, within one frame.
    boyNode()->setPosition(land + vector3df(0, 31, 0));
    int ms = 0;
    while (ms < 10000)
    {
        Menus->Update(33);
        ms += 33;
        if ((boyNode()->getPosition() - land).getLength() < 1e-6f)
            break;
    }
    EXPECT_NEAR(ms, 2800, 33);
    expectVec(boyNode()->getPosition(), land, 1e-6f);
    // Landed, but the clip still plays: he waits.
    Menus->Update(33);
    EXPECT_EQ(Menus->m_boyState, 1);
    EXPECT_EQ(Menus->TopPage(), Menus->m_pBlankPage);
    // The clip's end reaches the actor through the clock's callback.
    irr::scene::ITimelineController* clock = boy()->m_pTimeline;
    clock->Callback(clock, clock->CallbackUserData);
    Menus->m_bgScroll = 100;
    Menus->Update(33);
    EXPECT_EQ(Menus->m_boyState, 2);
    EXPECT_EQ(Menus->m_bgScroll, 0.0f);
    EXPECT_STREQ(boy()->GetCurAnimName(), "wait");
    EXPECT_EQ(Menus->m_stackTop, 0);
    EXPECT_EQ(Menus->TopPage(), Menus->m_pages[MENU_PAGE_MAIN_MENU]);
}

// Walking 5 units takes a second, with the run clip; arriving he waits and
// his door index follows his place.
TEST_F(MenuScene, WalkingAndTheDoorIndex)
{
    writeModels();
    loadMenus();
    zqMenu world(MENU_PAGE_SELECT_WORLD, false);
    Menus->PushPageWithoutEffect(&world);
    Menus->m_boyState = 2;
    boyNode()->setPosition(MENU_BOY_WORLD_POS[6] + vector3df(-5, 0, 0));
    Menus->SetMenuBoyTargetPos(MENU_BOY_WORLD_POS[6]);
    int ms = 0;
    while (ms < 5000)
    {
        Menus->Update(33);
        ms += 33;
        if (ms == 33)
        {
            EXPECT_TRUE(Menus->m_boyRunning);
            EXPECT_STREQ(boy()->GetCurAnimName(), "run");
        }
        if ((boyNode()->getPosition() - MENU_BOY_WORLD_POS[6]).getLength() < 1e-6f)
            break;
    }
    EXPECT_NEAR(ms, 1000, 33);
    Menus->Update(33);
    EXPECT_FALSE(Menus->m_boyRunning);
    EXPECT_STREQ(boy()->GetCurAnimName(), "wait");
    EXPECT_EQ(Menus->m_boyPosIndex, 6);

    struct Case
    {
        int page;
        vector3df at;
        int index;
    } cases[] = {{7, {0, 0.8f, 0}, 5},  {7, {0, -4, 0}, 6},  {13, {0, 0.8f, 0}, 5}, {9, {0, 0.8f, 0}, 3},
                 {9, {0, -4, 0}, 4},     {12, {-4, 0, 0}, 1}, {7, MENU_BOY_WORLD_POS[1], 1}, {9, {1, 1, 1}, 42}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        zqMenu page(c.page, false);
        Menus->ClearMenuStack();
        Menus->PushPageWithoutEffect(&page);
        Menus->m_boyPosIndex = 42;
        Menus->m_boyTarget = c.at;
        Menus->UpdateBoyPosIndex(true);
        EXPECT_EQ(Menus->m_boyPosIndex, c.index);
        Menus->m_boyPosIndex = 42;
        boyNode()->setPosition(c.at);
        Menus->m_boyTarget = vector3df(50, 50, 50);
        Menus->UpdateBoyPosIndex(false);
        EXPECT_EQ(Menus->m_boyPosIndex, c.index);
    }
    Menus->ClearMenuStack();
}

// He turns to face his target from the facing reference (0, 1, 0), half a
// turn further (the model looks the other way); a reference a little over
// unit length turns him straight ahead or behind, never by a NaN.
TEST_F(MenuScene, TurningToTheTarget)
{
    writeModels();
    loadMenus();
    Menus->m_boyState = 2;
    struct Case
    {
        vector3df face;
        vector3df target;
        float yaw;
    } cases[] = {{{0, 1, 0}, {3, 0, 0}, PI / 2 + PI},
                 {{0, 1, 0}, {-3, 0, 0}, -PI / 2 + PI},
                 {{0, 1.000001f, 0}, {0, 4, 0}, PI},
                 {{0, 1.000001f, 0}, {0, -4, 0}, 2 * PI}};
    for (const Case& c : cases)
    {
        boyNode()->setPosition(vector3df(0, 0, 0));
        boyNode()->setRotation(irr::core::quaternion(0, 0, 0, 1));
        boy()->m_FaceDir = c.face;
        Menus->SetMenuBoyTargetPos(c.target);
        EXPECT_FALSE(std::isnan(boyNode()->getRotation().W));
        expectYaw(boyNode(), c.yaw);
    }
    // Standing on the target, or before the 3D menu: no turn.
    boyNode()->setRotation(irr::core::quaternion(0, 0, 0, 1));
    boy()->m_FaceDir = vector3df(0, 1, 0);
    Menus->SetMenuBoyTargetPos(vector3df(0, 0, 0));
    Menus->m_boyState = -1;
    Menus->SetMenuBoyTargetPos(vector3df(3, 0, 0));
    expectYaw(boyNode(), 0);
    expectVec(Menus->m_boyTarget, vector3df(3, 0, 0));
}

// A release over buttons 0, 1, 2 and 6 of a front-end page makes the boy
// throw at offsets 0-3; the ball flies 18 units a second and parks at the
// boy's target, stopping the effect.
TEST_F(MenuScene, FireBallAtTheTouchedButton)
{
    writeModels();
    loadMenus();
    zqMenu main(MENU_PAGE_MAIN_MENU, false);
    zqMenu play(MENU_PAGE_PLAY, false);
    zqMenu world(MENU_PAGE_SELECT_WORLD, false);
    Menus->m_boyState = 2;
    const vector3df at(1, 2, 3);
    struct Case
    {
        zqMenu* top;
        int id;
        int state;
        int worldZero;
        int offset; // -1: no ball; -2: no throw at all
    } cases[] = {{&main, 0, GAME_STATE_MAIN_MENU, 2, 0},  {&main, 1, GAME_STATE_MAIN_MENU, 2, 1},
                 {&main, 2, GAME_STATE_MAIN_MENU, 2, 2},  {&main, 6, GAME_STATE_MAIN_MENU, 2, 3},
                 {&main, 3, GAME_STATE_MAIN_MENU, 2, -1}, {&main, 21, GAME_STATE_MAIN_MENU, 2, -2},
                 {&main, -1, GAME_STATE_MAIN_MENU, 2, -2}, {&main, 18, GAME_STATE_MAIN_MENU, 2, -2},
                 {&main, 17, GAME_STATE_MAIN_MENU, 2, -2}, {&world, 0, GAME_STATE_MAIN_MENU, 2, -2},
                 {&main, 0, 6, 2, -2},                     {&play, 0, GAME_STATE_MAIN_MENU, 1, -2},
                 {&play, 0, GAME_STATE_MAIN_MENU, 2, 0},   {&play, 1, GAME_STATE_MAIN_MENU, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.top->m_id) + " " + std::to_string(c.id));
        Menus->ClearMenuStack();
        Menus->PushPageWithoutEffect(c.top);
        Game->m_nGameState = c.state;
        Game->m_userData.worldStates[0] = c.worldZero;
        boy()->StartAnim("wait", true);
        boyNode()->setPosition(at);
        Menus->m_fireBallPos = Menus->m_fireBallTarget = vector3df();
        Effects.m_particles[PARTICLE_MENU_FIRE_BALL].timer = SFX_TIMER_IDLE;
        Menus->OnMouseAction(10, 10, c.id, true);
        EXPECT_STREQ(boy()->GetCurAnimName(), c.offset == -2 ? "wait" : "toss_main");
        if (c.offset < 0)
        {
            EXPECT_EQ(Effects.m_particles[PARTICLE_MENU_FIRE_BALL].timer, SFX_TIMER_IDLE);
            expectVec(Menus->m_fireBallTarget, vector3df());
            continue;
        }
        EXPECT_EQ(Effects.m_particles[PARTICLE_MENU_FIRE_BALL].timer, SFX_TIMER_START);
        expectVec(Menus->m_fireBallPos, at + vector3df(0, 0, 0.8f));
        expectVec(Menus->m_fireBallTarget, at + vector3df(0, 0, 0.8f) + FIRE_BALL_OFFSET[c.offset]);
    }
    // Already throwing: a second release changes nothing.
    Menus->m_fireBallTarget = vector3df(9, 9, 9);
    Menus->OnMouseAction(10, 10, 2, true);
    expectVec(Menus->m_fireBallTarget, vector3df(9, 9, 9));

    // The flight: 0.594 units a frame at 33 ms.
    Menus->m_boyTarget = vector3df(-1, -1, -1);
    Menus->m_fireBallPos = vector3df(0, 0, 0);
    Menus->m_fireBallTarget = vector3df(0, -3, 0);
    SFX_PARTICLE& ball = Effects.m_particles[PARTICLE_MENU_FIRE_BALL];
    ball.timer = SFX_TIMER_START;
    Menus->UpdateFireBall(33);
    expectVec(Menus->m_fireBallPos, vector3df(0, -0.594f, 0));
    EXPECT_EQ(ball.timer, SFX_TIMER_START);
    int frames = 1;
    while (ball.timer != SFX_TIMER_START_B && frames < 100)
    {
        Menus->UpdateFireBall(33);
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "3 units at 0.594 a frame";
    expectVec(Menus->m_fireBallPos, Menus->m_boyTarget);
    expectVec(Menus->m_fireBallTarget, Menus->m_boyTarget);
    // At rest it stays parked with the boy's target and the stop request.
    ball.timer = SFX_TIMER_IDLE;
    Menus->m_boyTarget = vector3df(4, 4, 4);
    Menus->UpdateFireBall(33);
    expectVec(Menus->m_fireBallPos, vector3df(4, 4, 4));
    EXPECT_EQ(ball.timer, SFX_TIMER_START_B);
    Menus->ClearMenuStack();
}

// The grey box's frame: edges stretched by the box's size, corners, and the
// ornaments only when asked (the offset is not read for none).
TEST_F(MenuScene, GreyBoxFrameAndOrnaments)
{
    PaintRecorder paints;
    struct Case
    {
        int ornaments;
        bool alt;
        std::vector<int> extra; // frames after the eight of the frame
    } cases[] = {{0, false, {}}, {2, false, {1, 13}}, {1, true, {0, 12}}, {4, false, {1, 13, 20, 18}},
                 {4, true, {0, 12, 19, 17}}};
    irr::core::dimension2d<int> offset(5, 6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ornaments);
        paints.clear();
        Menus->DrawGrayRect(irr::core::rect<int>(100, 50, 300, 150), irr::video::SColor(0xA0000000), c.ornaments,
                            c.ornaments ? &offset : nullptr, c.alt);
        std::vector<PaintRecord> frames = paints.of(PAINT_CALL_FRAME);
        ASSERT_EQ(frames.size(), 8u + c.extra.size());
        const int want[8][5] = {{2, 100, 50, 2000, 100},  {2, 100, 148, 2000, 100}, {3, 100, 50, 100, 1000},
                                {16, 298, 50, 100, 1000}, {4, 100, 50, 100, 100},   {5, 300, 50, 100, 100},
                                {6, 100, 150, 100, 100},  {7, 300, 150, 100, 100}};
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(frames[i].sprite, 61);
            EXPECT_EQ(frames[i].index, want[i][0]) << i;
            EXPECT_EQ(frames[i].x, want[i][1]) << i;
            EXPECT_EQ(frames[i].y, want[i][2]) << i;
            EXPECT_EQ(frames[i].scaleX, want[i][3]) << i;
            EXPECT_EQ(frames[i].scaleY, want[i][4]) << i;
            EXPECT_EQ(frames[i].alpha, 255);
        }
        const int places[4][2] = {{95, 44}, {305, 44}, {95, 156}, {305, 156}};
        for (size_t k = 0; k < c.extra.size(); ++k)
        {
            EXPECT_EQ(frames[8 + k].index, c.extra[k]);
            EXPECT_EQ(frames[8 + k].x, places[k][0]);
            EXPECT_EQ(frames[8 + k].y, places[k][1]);
        }
    }
}

//! A w x h picture of one colour.
void saveTga(const std::string& path, int w, int h, uint32_t rgb)
{
    const std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF000000u | rgb);
    const formats::Bytes tga = formats::writeTga32(static_cast<uint16_t>(w), static_cast<uint16_t>(h), pixels);
    ASSERT_TRUE(formats::saveBytes(path, tga));
}

bool near(const std::array<unsigned char, 4>& px, int r, int g, int b, int tolerance = 1)
{
    return velmora::testing::nearColour(px, r, g, b, tolerance);
}

// Landed, scroll 0: the ground layer at the top left, the ship bobbing at
// (120, 120 + y), the sky layers not drawn at all.
TEST_F(MenuScene, BackgroundLayersOnTheScreen)
{
    saveTga(Dir.file("MainMenuBG1.tga"), 64, 64, 0xE03010);
    saveTga(Dir.file("MainMenuBG2.tga"), 32, 32, 0x309060);
    saveTga(Dir.file("MainMenuBG3.tga"), 256, 256, 0x10F090);
    saveTga(Dir.file("MainMenuBG4.tga"), 256, 256, 0x10F090);
    saveTga(Dir.file("ship.tga"), 64, 128, 0x2040D0);
    Menus->CreateMenu(MENU_CATEGORY_MAIN);
    ASSERT_NE(Game->m_pShipTexture, nullptr);
    zqMenu main(MENU_PAGE_MAIN_MENU, false);
    Menus->PushPageWithoutEffect(&main);
    Menus->m_boyState = 2;
    Menus->m_bgScroll = 0;
    Menus->m_shipY = 1.5f;

    beginFrame(irr::video::SColor(0xFFFFFFFF));
    Menus->PaintMainMenuBG();
    velmora::testing::RGBAPixels px = endFrame();
    EXPECT_TRUE(near(at(px, 10, 10), 0xE0, 0x30, 0x10));
    EXPECT_TRUE(near(at(px, 63, 63), 0xE0, 0x30, 0x10));
    EXPECT_TRUE(near(at(px, 10, 260), 0x30, 0x90, 0x60)) << "the lower ground layer at y 256";
    EXPECT_TRUE(near(at(px, 121, 120), 0xFF, 0xFF, 0xFF)) << "the ship starts at y 121";
    EXPECT_TRUE(near(at(px, 120, 121), 0x20, 0x40, 0xD0));
    EXPECT_TRUE(near(at(px, 183, 248), 0x20, 0x40, 0xD0));
    EXPECT_TRUE(near(at(px, 150, 249), 0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(near(at(px, 184, 200), 0xFF, 0xFF, 0xFF));
    int sky = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if (near(at(px, x, y), 0x10, 0xF0, 0x90, 8))
                ++sky;
    EXPECT_EQ(sky, 0);

    // While he lands the sky layers come first, 295 and 39 pixels up.
    Menus->m_boyState = 1;
    Menus->m_bgScroll = 100;
    beginFrame(irr::video::SColor(0xFFFFFFFF));
    Menus->PaintMainMenuBG();
    px = endFrame();
    EXPECT_TRUE(near(at(px, 200, 20), 0x10, 0xF0, 0x90)) << "the upper layer down to y 60";
    EXPECT_TRUE(near(at(px, 10, 110), 0xE0, 0x30, 0x10));
    Menus->ClearMenuStack();
}

// The light ray turns about its texture's centre by the ray angle, and the
// texture matrix is given back as it was.
TEST_F(MenuScene, RayTurnsAboutItsCentre)
{
    // The left half orange, the right half blue.
    std::vector<uint32_t> halves;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            halves.push_back(x < 128 ? 0xFFE04010u : 0xFF2040C0u);
    ASSERT_TRUE(formats::saveBytes(Dir.file("menuRotationRay.tga"), formats::writeTga32(256, 256, halves)));
    Menus->m_boyState = 2;
    irr::video::IVideoDriver* driver = Game->m_pDriver;
    struct Case
    {
        float angle;
        bool leftAt350;
    } cases[] = {{0, true}, {180, false}, {360, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        Menus->m_rayAngle = c.angle;
        beginFrame(irr::video::SColor(0xFFFFFFFF));
        const irr::core::matrix4 before = driver->getTransform(irr::video::ETS_TEXTURE_0);
        Menus->PaintMainMenuBG();
        const irr::core::matrix4 after = driver->getTransform(irr::video::ETS_TEXTURE_0);
        velmora::testing::RGBAPixels px = endFrame();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(after[i], before[i]) << i;
        const std::array<unsigned char, 4> ray = at(px, 350, 100);
        EXPECT_TRUE(c.leftAt350 ? near(ray, 0xE0, 0x40, 0x10, 2) : near(ray, 0x20, 0x40, 0xC0, 2));
        EXPECT_TRUE(near(at(px, 310, 100), 0xFF, 0xFF, 0xFF)) << "clipped left of x 315";
    }

    // A quarter turn: cosine 0, sine 1, the centre kept.
    irr::core::matrix4 identity;
    irr::core::matrix4 m = TextureRotationAboutCentre(identity, PI / 2);
    const float want[6][2] = {{0, 0}, {1, 1}, {4, -1}, {5, 0}, {8, 1}, {9, 0}};
    for (const auto& w : want)
        EXPECT_NEAR(m[static_cast<int>(w[0])], w[1], 1e-6f) << w[0];
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(TextureRotationAboutCentre(identity, 0).getDefinitelyIdentityMatrix());
}

// A grey fill of 0xA0 black over white keeps 0x5F of the white.
TEST_F(MenuScene, GreyFillDarkensByItsAlpha)
{
    beginFrame(irr::video::SColor(0xFFFFFFFF));
    Menus->DrawGrayRect(irr::core::rect<int>(100, 50, 300, 150), irr::video::SColor(0xA0000000), 0, nullptr, false);
    velmora::testing::RGBAPixels px = endFrame();
    EXPECT_TRUE(near(at(px, 200, 100), 0x5F, 0x5F, 0x5F));
    EXPECT_TRUE(near(at(px, 200, 160), 0xFF, 0xFF, 0xFF));
}

// Before the 3D menu: the logo on white for its first seconds (the stamp is
// never 0, which the shell would read as "not started"), nothing under the
// first-run language page, and the plain background once the loading page
// has replaced the logo.
TEST_F(MenuScene, LogoThenLoadingBackground)
{
    Clock.set(0);
    beginFrame(irr::video::SColor(0xFF203040));
    Menus->PaintMainMenuBG();
    velmora::testing::RGBAPixels px = endFrame();
    EXPECT_EQ(Menus->m_logoStartTime, 1);
    EXPECT_TRUE(near(at(px, 100, 100), 0xFF, 0xFF, 0xFF));
    Clock.set(5000);
    Menus->PaintMainMenuBG();
    EXPECT_EQ(Menus->m_logoStartTime, 1);

    zqMenu language(MENU_PAGE_LANGUAGE, false);
    Menus->PushPageWithoutEffect(&language);
    beginFrame(irr::video::SColor(0xFF203040));
    Menus->PaintMainMenuBG();
    px = endFrame();
    EXPECT_TRUE(near(at(px, 100, 100), 0x20, 0x30, 0x40));
    Menus->ClearMenuStack();

    saveTga(Dir.file("MainMenuBG1.tga"), 64, 64, 0xE03010);
    Menus->m_logoStartTime = -2;
    Menus->m_bgScroll = 40;
    beginFrame(irr::video::SColor(0xFF203040));
    Menus->PaintMainMenuBG();
    px = endFrame();
    EXPECT_TRUE(near(at(px, 10, 50), 0xE0, 0x30, 0x10));
    EXPECT_EQ(Menus->m_bgScroll, 0.0f) << "held at 0 under the loading page";
}

// Beside the 2D pages the boy is shown larger over the background; in the
// rooms he is his own size and no background is drawn.
TEST_F(MenuScene, RenderScalesTheBoyByPage)
{
    writeModels();
    loadMenus();
    zqMenu main(MENU_PAGE_MAIN_MENU, false);
    zqMenu room(MENU_PAGE_SELECT_LEVEL + 2, false);
    Menus->PushPageWithoutEffect(&room);
    Menus->m_boyState = 2;
    beginFrame(irr::video::SColor(0xFFFFFFFF));
    Menus->Render();
    expectVec(boyNode()->getScale(), vector3df(1, 1, 1));
    EXPECT_FALSE(boyNode()->isVisible());
    EXPECT_EQ(Menus->m_logoStartTime, -1);
    Menus->PushPageWithoutEffect(&main);
    Menus->Render();
    endFrame();
    expectVec(boyNode()->getScale(), vector3df(1.6f, 1.6f, 1.8f));
    EXPECT_TRUE(boyNode()->isVisible());
    EXPECT_NE(Menus->m_logoStartTime, -1);
    std::vector<ISceneNode*> queued = velmora::testing::queuedUIMeshes(Device->scene());
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], boyNode());
    Menus->ClearMenuStack();
}

// The loading page's boy: forwards while a level loads (eight points, then
// he keeps running to the last), backwards after a level (nine points to the
// first, then turned to face the pages).
TEST_F(MenuScene, LoadingBoyRunsThePath)
{
    writeModels();
    loadMenus();
    MenuPage_Load* page = loadingPage();
    Game->m_nGameState = GAME_STATE_START_LEVEL;
    Menus->m_boyState = 2;
    Menus->PushPage(page);
    EXPECT_EQ(page->m_boyStep, 0);
    expectVec(boyNode()->getPosition(), point(BOY_POS_IN_LOADING_MENU[0]));
    expectVec(Menus->m_boyTarget, point(BOY_POS_IN_LOADING_MENU[1]));
    expectYaw(boyNode(), -30.0f / 180.0f * PI);
    EXPECT_STREQ(boy()->GetCurAnimName(), "run");
    Game->m_nGameState = GAME_STATE_LEVEL_LOADING;
    for (int step = 0; step < 12; ++step)
        page->SetBoyNextPos();
    EXPECT_EQ(page->m_boyStep, 8);
    expectVec(boyNode()->getPosition(), point(BOY_POS_IN_LOADING_MENU[8]));
    expectVec(Menus->m_boyTarget, point(BOY_POS_IN_LOADING_MENU[9]));
    // Leaving while the level loads: he keeps running.
    Level.m_bIntroDone = true;
    Menus->PopPage();
    EXPECT_FALSE(Level.m_bIntroDone);
    EXPECT_STREQ(boy()->GetCurAnimName(), "run");

    Game->m_nGameState = GAME_STATE_IN_LEVEL;
    Camera.calls.clear();
    Menus->PushPage(page);
    EXPECT_EQ(page->m_boyStep, 9);
    ASSERT_EQ(Camera.calls.size(), 1u);
    EXPECT_EQ(Camera.calls[0].name, "SetControl");
    expectVec(Menus->m_boyTarget, point(BOY_POS_IN_LOADING_MENU[8]));
    Game->m_nGameState = GAME_STATE_MENU_LOADING;
    for (int step = 0; step < 9; ++step)
        page->SetBoyNextPos();
    EXPECT_EQ(page->m_boyStep, 0);
    expectVec(boyNode()->getPosition(), point(BOY_POS_IN_LOADING_MENU[1]));
    expectVec(Menus->m_boyTarget, point(BOY_POS_IN_LOADING_MENU[0]));
    expectYaw(boyNode(), 150.0f / 180.0f * PI);
    page->SetBoyNextPos();
    EXPECT_EQ(page->m_boyStep, 0);
    Menus->PopPage();
    EXPECT_STREQ(boy()->GetCurAnimName(), "wait");
}

// The level's name and star coins: only for levels 0-25 once the menus are
// live, not right after the opening hands over, and only in the states of a
// level's way in or out of the menus.
TEST_F(MenuScene, LoadingPageNamesTheLevel)
{
    MenuPage_Load* page = loadingPage();
    Menus->m_boyState = 2;
    Game->LoadSprite(18);
    Game->m_userData.specialItems[5] = 5;
    Game->m_userData.specialItems[22] = 2;
    struct Case
    {
        int level;
        int state;
        int prev;
        bool introDone;
        int world; // -1: nothing drawn
        std::vector<int> coins;
    } cases[] = {
        {5, GAME_STATE_LEVEL_LOADING, 7, false, 1, {0, 2, 0}},
        {7, GAME_STATE_LEVEL_LOADING, 7, false, 1, {}},
        {22, GAME_STATE_MAIN_MENU, 4, false, 5, {2, 0, 2}},
        {24, GAME_STATE_START_LEVEL, 5, false, 5, {2, 2, 2}},
        {25, GAME_STATE_LEVEL_LOADING, 7, false, 5, {}},
        {26, GAME_STATE_LEVEL_LOADING, 7, false, -1, {}},
        {5, GAME_STATE_LEVEL_LOADING, 7, true, -1, {}},
        {5, GAME_STATE_MENU_LOADING, 6, false, -1, {}},
        {5, GAME_STATE_MENU_LOADING, -1, false, -1, {}},
        {5, GAME_STATE_IN_LEVEL, 8, false, 1, {0, 2, 0}},
        {5, GAME_STATE_SPLASH, 4, false, -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + " in " + std::to_string(c.state));
        Level.m_nLevel = c.level;
        Level.m_bIntroDone = c.introDone;
        Game->m_nGameState = c.state;
        Game->m_nPrevGameState = c.prev;
        PaintRecorder paints;
        page->Render();
        // The caption (text 53) is always there.
        std::vector<PaintRecord> texts;
        for (const PaintRecord& r : paints.of(PAINT_CALL_STRING))
            if (r.textId != 53)
                texts.push_back(r);
        std::vector<PaintRecord> coins = paints.of(PAINT_CALL_ANIMATION);
        if (c.world < 0)
        {
            EXPECT_TRUE(texts.empty());
            EXPECT_TRUE(coins.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].textId, 55 + c.world);
        EXPECT_EQ(texts[0].x, 10);
        EXPECT_EQ(texts[0].y, 10);
        EXPECT_EQ(texts[1].textId, 63 + c.level);
        EXPECT_EQ(texts[1].y, 32);
        for (const PaintRecord& t : texts)
        {
            EXPECT_EQ(t.font, 3);
            EXPECT_EQ(t.anchor, 0x14);
        }
        ASSERT_EQ(coins.size(), c.coins.size());
        for (size_t k = 0; k < coins.size(); ++k)
        {
            EXPECT_EQ(coins[k].sprite, 18);
            EXPECT_EQ(coins[k].index, c.coins[k]);
            EXPECT_EQ(coins[k].x, 25 + 35 * static_cast<int>(k));
            EXPECT_EQ(coins[k].y, 80);
            EXPECT_EQ(coins[k].scaleX, 50);
            EXPECT_EQ(coins[k].scaleY, 50);
        }
    }
    // Before the menus are live: nothing.
    Menus->m_boyState = -1;
    Level.m_nLevel = 5;
    Game->m_nGameState = GAME_STATE_LEVEL_LOADING;
    PaintRecorder paints;
    page->Render();
    EXPECT_EQ(paints.of(PAINT_CALL_STRING).size(), 1u) << "the caption only";
}

} // namespace
