// The door rooms over the real menus, the real camera controller and the
// iris, with writer-made door scenes and models: where each door leads,
// turning by drags and arrows, commands dropped while the camera turns,
// leaving by back, the captions, the hint line, the lives, the rectangles
// given back on exit, and the bands on the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CSpriteSceneNode.h"
#include "SelectLevelFixture.h"

using irr::core::vector3df;
using velmora::testing::currentRect;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;
using velmora::testing::RectView;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;
namespace formats = velmora::formats;

namespace
{

using velmora::testing::SelectLevelPageTest;
using velmora::testing::same;

// Each door and centre spot of each room: the first tap walks the boy to its
// spot; the second closes the iris, and once it has closed the next room is
// pushed or the level starts through the loading page. A locked destination
// lets the boy walk there and nothing more.
TEST_F(SelectLevelPageTest, DestinationTable)
{
    struct Case
    {
        int page;
        int world; //!< page 7's selection
        int index; //!< -1: the centre spot
        bool open;
        int pushed; //!< page on top afterwards
        int level;  //!< level started; -1 none
    } cases[] = {
        {7, 0, 0, true, 8, -1},   {7, 0, 1, true, 9, -1},    {7, 0, 4, true, 12, -1},   {7, 0, -1, true, 13, -1},
        {7, 0, 3, false, 7, -1},  {7, 0, -1, false, 7, -1},  {9, 1, 1, true, 18, 5},    {9, 1, 2, true, 18, 6},
        {9, 1, -1, true, 18, 7},  {9, 1, 0, false, 9, -1},   {13, 5, 2, true, 18, 22},  {13, 5, -1, true, 18, 25},
        {13, 5, 4, false, 13, -1}, {12, 4, 0, true, 18, 16}, {12, 4, -1, false, 12, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("page " + std::to_string(c.page) + " index " + std::to_string(c.index));
        USER_DATA& save = Game->m_userData;
        for (int& s : save.worldStates)
            s = LEVEL_STATE_PLAYED;
        for (int& s : save.levelStates)
            s = LEVEL_STATE_DONE;
        // An unknown saved value reads as locked.
        const int closed = c.index == 0 ? 7 : LEVEL_STATE_LOCKED;
        if (c.page == 7)
            save.worldStates[c.index < 0 ? 5 : c.index] = c.open ? LEVEL_STATE_PLAYED : closed;
        else if (c.page == 13)
            save.levelStates[c.index < 0 ? 25 : 20 + c.index] = c.open ? LEVEL_STATE_PLAYED : closed;
        else
            save.levelStates[4 * c.world + (c.index < 0 ? 3 : c.index)] = c.open ? LEVEL_STATE_PLAYED : closed;
        Level.m_nLevel = -1;
        save.continueLevel = -1;
        Game->m_nNextGameState = -1;

        MenuPage_SelectLevel* r = c.page == 7 ? enterWorldRoom() : enterLevelRoom(c.page, c.world);
        ASSERT_FALSE(r->m_isCutScene);
        const bool six = c.page == 7 || c.page == 13;
        vector3df spot;
        if (c.index < 0)
            spot = six ? MENU_BOY_WORLD_POS[5] : MENU_BOY_LEVEL_POS[3];
        else
            spot = six ? MENU_BOY_WORLD_POS[c.index] : MENU_BOY_LEVEL_POS[c.index];
        face(c.page, c.index < 0 ? 0 : c.index);
        r->SetLevelIndex(c.index < 0 ? 0 : c.index);
        // He waits at the exit door.
        const vector3df exit = six ? MENU_BOY_WORLD_POS[6] : MENU_BOY_LEVEL_POS[4];
        boyNode()->setPosition(exit);
        Menus->m_boyTarget = exit;
        step();
        ASSERT_TRUE(same(Menus->m_boyTarget, exit));
        const int x = 240;
        const int y = c.index < 0 ? 260 : 100;

        tap(x, y);
        EXPECT_TRUE(same(Menus->m_boyTarget, spot));
        EXPECT_EQ(Effects.m_circleState, 0);
        ASSERT_TRUE(settle(r));
        tap(x, y);
        if (!c.open)
        {
            steps(40);
            EXPECT_EQ(Effects.m_circleState, 0);
            EXPECT_FALSE(r->m_isLeaving);
            EXPECT_EQ(Menus->TopPage(), r);
            EXPECT_EQ(Level.m_nLevel, -1);
            continue;
        }
        EXPECT_EQ(Effects.m_circleState, -30);
        EXPECT_TRUE(r->m_isLeaving);
        for (int i = 0; i < 60 && Menus->TopPage() == r; ++i)
            step();
        ASSERT_NE(Menus->TopPage(), nullptr);
        EXPECT_EQ(Menus->TopPage()->m_id, c.pushed);
        EXPECT_EQ(Level.m_nLevel, c.level);
        EXPECT_EQ(save.continueLevel, c.level);
        EXPECT_EQ(Game->m_nNextGameState, c.level >= 0 ? GAME_STATE_START_LEVEL : -1);
        if (c.pushed == 13)
        {
            EXPECT_EQ(room(7)->m_selected, 5);
        }
    }
}

// A drag of the screen's width to the right turns the camera 200 degrees to
// the left; with more than 90 degrees pending a drag is ignored. The right
// arrow turns one door step and the camera settles on the neighbouring door,
// which becomes the selection and the lit door.
TEST_F(SelectLevelPageTest, DragsAndArrowsTurnTheCamera)
{
    Game->m_userData.worldStates[1] = LEVEL_STATE_PLAYED;
    MenuPage_SelectLevel* r = enterLevelRoom(MENU_PAGE_SELECT_LEVEL + 1, 1);
    r->OnMouseDrag(300, 200, 480, 0, 21, true);
    EXPECT_FLOAT_EQ(pending(), -200.0f);
    Level.m_Camera.m_fTurnAngle = 100.0f;
    r->OnMouseDrag(300, 200, 48, 0, 21, true);
    EXPECT_FLOAT_EQ(pending(), 100.0f);
    Level.m_Camera.m_fTurnAngle = 0.0f;
    face(r->m_id, 0);
    r->SetLevelIndex(0);
    ASSERT_TRUE(settle(r));
    ASSERT_EQ(r->m_selected, 0);

    Touch->tap(435, 165);
    r->Update(33);
    EXPECT_TRUE(r->m_isArrowTurn);
    EXPECT_FLOAT_EQ(pending(), 90.0f);
    ASSERT_TRUE(settle(r));
    // Turned clockwise a quarter: from (0, 1) to (1, 0), door 2.
    EXPECT_EQ(r->m_selected, 2);
    EXPECT_TRUE(r->m_items[2].m_isSelected);
    EXPECT_FALSE(r->m_isArrowTurn);
    vector3df dir = Level.m_Camera.m_vDir;
    dir.Z = 0;
    dir.normalize();
    EXPECT_NEAR(dir.X, 1.0f, 1e-3f);
    EXPECT_NEAR(dir.Y, 0.0f, 1e-3f);
    irr::scene::ISceneNode* scene = Menus->m_menuSceneNodes[2];
    EXPECT_TRUE(scene->getSceneNodeFromName("L_03")->isVisible());
    EXPECT_FALSE(scene->getSceneNodeFromName("L_01")->isVisible());
    EXPECT_TRUE(same(Menus->m_boyTarget, MENU_BOY_LEVEL_POS[2]));

    // Left on the six-door room: 60 degrees back.
    MenuPage_SelectLevel* world = enterWorldRoom();
    Touch->tap(46, 165);
    world->Update(33);
    EXPECT_FLOAT_EQ(pending(), -60.0f);
    EXPECT_TRUE(world->m_isArrowTurn);
}

// A door command that falls due while the camera turns is dropped; back
// closes the iris, and on the update that reads it closed the room pops and
// the boy comes out of world 1's door in the world room.
TEST_F(SelectLevelPageTest, DroppedWhileTurningAndBackThroughTheIris)
{
    MenuPage_SelectLevel* r = enterLevelRoom(MENU_PAGE_SELECT_LEVEL + 1, 1);
    const vector3df before = Menus->m_boyTarget;
    face(r->m_id, 1);
    r->SetLevelIndex(1);
    Touch->tap(240, 100);
    EXPECT_NE(r->m_actionTime, -1);
    Level.m_Camera.m_fTurnAngle = 20.0f;
    step();
    EXPECT_EQ(r->m_actionTime, -1);
    EXPECT_TRUE(same(Menus->m_boyTarget, before));
    ASSERT_TRUE(settle(r));

    tap(450, 267);
    EXPECT_TRUE(r->m_isBackRequested);
    EXPECT_EQ(Effects.m_circleState, -30);
    EXPECT_TRUE(r->m_isLeaving);
    EXPECT_FALSE(currentRect(6)->enabled);
    int frames = 0;
    while (Effects.m_circleState != 2 && frames++ < 60)
    {
        EXPECT_EQ(Menus->TopPage(), r);
        step();
    }
    ASSERT_EQ(Effects.m_circleState, 2);
    EXPECT_EQ(Menus->TopPage(), r);
    step();
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_SELECT_WORLD));
    EXPECT_FALSE(r->m_isBackRequested);
    EXPECT_EQ(r->GetCommandItem(), nullptr);
    EXPECT_TRUE(same(Menus->m_boyTarget, MENU_BOY_WORLD_POS[1]));
    EXPECT_LT((boyNode()->getPosition() - MENU_BOY_WORLD_OUTSIDE_POS[1]).getLength(), 0.2f);
}

// The captions follow the boy's door index.
TEST_F(SelectLevelPageTest, CaptionsByTheBoysDoor)
{
    Game->m_userData.worldStates[1] = LEVEL_STATE_OPEN;
    Game->m_userData.levelStates[4] = LEVEL_STATE_PLAYED;
    struct Case
    {
        int page;
        int boyIndex;
        int title;
        int second; //!< -1: not looked at
    } cases[] = {{7, 6, 61, -1}, {7, 1, 56, -1}, {7, 2, 62, -1}, {7, 0, 55, -1},
                 {9, 4, 56, 89}, {9, 0, 56, 67}, {9, 1, 56, 62}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.boyIndex));
        MenuPage_SelectLevel* r = c.page == 7 ? enterWorldRoom() : enterLevelRoom(c.page, 1);
        Menus->m_boyPosIndex = c.boyIndex;
        r->Update(33);
        EXPECT_EQ(r->m_pTitleItem->m_textId, c.title);
        if (c.second >= 0)
        {
            EXPECT_EQ(r->m_pDefaultItem->m_textId, c.second);
        }
    }
}

// The hint line moves one pixel an update; once the first copy has left on
// the left it takes the second copy's place, W + 60 further right.
TEST_F(SelectLevelPageTest, HintLineWraps)
{
    MenuPage_SelectLevel* r = enterWorldRoom();
    Text.UpdateStringSize(3, 54);
    const int w = ASprite::_text_w;
    ASSERT_GT(w, 0);
    r->m_tickerX = 480;
    int updates = 0;
    while (r->m_tickerX > -w && updates < 2000)
    {
        r->Update(33);
        ++updates;
    }
    EXPECT_EQ(updates, 480 + w);
    EXPECT_FLOAT_EQ(r->m_tickerX, static_cast<float>(-w));
    r->Update(33);
    EXPECT_FLOAT_EQ(r->m_tickerX, static_cast<float>(-w - 1 + w + 60));

    PaintRecorder paints;
    r->Render();
    std::vector<int> xs;
    for (const PaintRecord& p : paints.of(PAINT_CALL_STRING))
        if (p.textId == 54)
        {
            EXPECT_EQ(p.y, 298);
            xs.push_back(p.x);
        }
    EXPECT_EQ(xs, (std::vector<int>{59, 59 + w + 60}));
}

// Lives as digit frames d + 1 of the interface bank: one digit up to 9, two
// from 10; a count past 99 shows 99 and a negative one 0.
TEST_F(SelectLevelPageTest, LivesDigits)
{
    MenuPage_SelectLevel* r = enterWorldRoom();
    struct Case
    {
        int lives;
        std::vector<std::array<int, 3>> digits; //!< frame, x, y
    } cases[] = {{7, {{8, 98, 248}}},
                 {10, {{2, 98, 248}, {1, 113, 248}}},
                 {99, {{10, 98, 248}, {10, 113, 248}}},
                 {123, {{10, 98, 248}, {10, 113, 248}}},
                 {-4, {{1, 98, 248}}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lives);
        Game->m_userData.lives = c.lives;
        PaintRecorder paints;
        r->Render();
        std::vector<std::array<int, 3>> frames;
        for (const PaintRecord& p : paints.of(PAINT_CALL_FRAME))
            if (p.sprite == 9)
                frames.push_back({p.index, p.x, p.y});
        std::vector<std::array<int, 3>> want = {{11, 25, 235}, {0, 70, 248}};
        want.insert(want.end(), c.digits.begin(), c.digits.end());
        EXPECT_EQ(frames, want);
    }
}

// Entering sets the room's rectangles and plays the room music; leaving
// gives the flat pages their rectangles back, all six switched off.
TEST_F(SelectLevelPageTest, RectanglesOnEnterAndExit)
{
    SoundRecorder::clear();
    MenuPage_SelectLevel* r = enterWorldRoom();
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 100), 1);
    EXPECT_EQ(*currentRect(0), (RectView{true, 190, 40, 289, 184}));
    EXPECT_EQ(*currentRect(1), (RectView{true, 190, 230, 289, 289}));
    EXPECT_EQ(*currentRect(2), (RectView{true, 11, 105, 80, 224}));
    EXPECT_EQ(*currentRect(3), (RectView{true, 400, 105, 469, 224}));
    EXPECT_EQ(*currentRect(6), (RectView{true, 423, 245, 472, 284}));
    EXPECT_TRUE(currentRect(21)->enabled);
    EXPECT_TRUE(Menus->m_menuSceneNodes[0]->isVisible());
    EXPECT_EQ(boyNode()->getParent(), Device->scene().m_pLevelRoot);

    r->OnPageExit();
    EXPECT_EQ(*currentRect(0), (RectView{false, 100, 33, 379, 107}));
    EXPECT_EQ(*currentRect(1), (RectView{false, 140, 123, 419, 197}));
    EXPECT_EQ(*currentRect(2), (RectView{false, 140, 213, 419, 287}));
    EXPECT_EQ(*currentRect(3), (RectView{false, 100, 513, 379, 587}));
    EXPECT_EQ(*currentRect(6), (RectView{false, 423, 277, 472, 316}));
    EXPECT_FALSE(currentRect(21)->enabled);
    EXPECT_FALSE(Menus->m_menuSceneNodes[0]->isVisible());
    EXPECT_EQ(boyNode()->getParent(), nullptr);
    for (CSpriteSceneNode* marker : Menus->m_spriteNodes)
        EXPECT_FALSE(marker->isVisible());
    Menus->ClearMenuStack();
}

// Without a menu boy the room does not wait for him: door commands act at
// once (the first tap is taken as having walked him there).
TEST_F(SelectLevelPageTest, WithoutTheBoyCommandsAreNotStuck)
{
    CDynamicObject* boy = Menus->m_pMenuBoy;
    boy->m_pNode->remove();
    Menus->m_pMenuBoy = nullptr;
    Menus->ClearMenuStack();
    Menus->m_boyTarget = MENU_BOY_WORLD_POS[6];
    Menus->PushPage(page(MENU_PAGE_SELECT_WORLD));
    MenuPage_SelectLevel* r = room(MENU_PAGE_SELECT_WORLD);
    EXPECT_TRUE(r->m_isBoyInPlace);
    steps(40);
    face(r->m_id, 0);
    r->SetLevelIndex(0);
    tap(240, 100);
    tap(240, 100);
    EXPECT_TRUE(r->m_isLeaving);
    for (int i = 0; i < 60 && Menus->TopPage() == r; ++i)
        step();
    EXPECT_EQ(Menus->TopPage(), page(MENU_PAGE_SELECT_LEVEL));
    Menus->ClearMenuStack();
    Menus->m_pMenuBoy = boy;
}

// The world room's markers: the exit's always, the others over completed
// doors, the selected one and the centre's lit.
TEST_F(SelectLevelPageTest, MarkersOverCompletedDoors)
{
    Game->m_userData.worldStates[1] = LEVEL_STATE_DONE;
    MenuPage_SelectLevel* r = enterWorldRoom();
    r->SetLevelIndex(1);
    CSpriteSceneNode* const* m = Menus->m_spriteNodes;
    EXPECT_TRUE(m[1]->isVisible());
    EXPECT_TRUE(same(m[1]->getPosition(), vector3df(MENU_SPRITE_SCENE_NODE_WORLD_V_POS[1].X,
                                                     MENU_SPRITE_SCENE_NODE_WORLD_V_POS[1].Y, 0.2f)));
    EXPECT_FALSE(m[0]->isVisible());
    EXPECT_FALSE(m[5]->isVisible());
    EXPECT_TRUE(m[6]->isVisible());
    EXPECT_TRUE(same(m[6]->getPosition(), vector3df(0, -5, 0.2f)));
}

// The real frame on the headless GL ES device: after the boy has walked into
// world 1's room, the caption band darkens rows 9-62 and the hint band rows
// 294-319; the middle of the screen keeps the background.
TEST_F(SelectLevelPageTest, BandsOnTheScreen)
{
    enterLevelRoom(MENU_PAGE_SELECT_LEVEL, 0);
    const irr::video::SColor background(0xFFE0A040);
    beginFrame(background);
    Menus->Render();
    const velmora::testing::RGBAPixels px = endFrame();
    for (int x : {120, 240, 470})
        for (int y : {30, 45, 310, 318})
        {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const auto p = at(px, x, y);
            // 0xD0 black over the background leaves about 19 %.
            EXPECT_NEAR(p[0], 0xE0 * 47 / 255, 6);
            EXPECT_NEAR(p[1], 0xA0 * 47 / 255, 6);
            EXPECT_NEAR(p[2], 0x40 * 47 / 255, 6);
        }
    const auto middle = at(px, 400, 200);
    EXPECT_EQ(middle[0], 0xE0);
    EXPECT_EQ(middle[2], 0x40);
}

} // namespace

namespace
{

// Once the boy has walked in through the exit door the room turns to its
// first entered door; the exit door's turn is half a turn with the boy sent
// to the centre spot; with none entered, half a turn to door 0.
TEST_F(SelectLevelPageTest, TurnsToTheFirstEnteredDoorOnArrival)
{
    struct Case
    {
        int page;
        std::vector<int> played; //!< world states (page 7) or level states set played
        float turn;
        int selected;
        bool toCentre;
    } cases[] = {{7, {1, 3}, 120.0f, 1, false},
                 {7, {5}, 180.0f, 5, true},
                 {7, {}, 180.0f, 0, false},
                 {9, {6}, 270.0f, 2, false},
                 {9, {7}, 180.0f, 3, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.turn));
        USER_DATA& save = Game->m_userData;
        for (int& s : save.worldStates)
            s = LEVEL_STATE_DONE;
        for (int& s : save.levelStates)
            s = LEVEL_STATE_DONE;
        for (int i : c.played)
            (c.page == 7 ? save.worldStates : save.levelStates)[i] = LEVEL_STATE_PLAYED;
        Menus->ClearMenuStack();
        if (c.page == 7)
        {
            Menus->ResetBoyPosIn3DMenu();
        }
        else
        {
            Menus->PushPageWithoutEffect(page(MENU_PAGE_SELECT_WORLD));
            room(MENU_PAGE_SELECT_WORLD)->m_selected = 1;
            boyNode()->setPosition(MENU_BOY_LEVEL_OUTSIDE_POS[4]);
            Menus->SetMenuBoyTargetPos(MENU_BOY_LEVEL_POS[4]);
        }
        Menus->PushPage(page(c.page));
        MenuPage_SelectLevel* r = room(c.page);
        ASSERT_FALSE(r->m_isBoyInPlace);
        int frames = 0;
        while (!r->m_isBoyInPlace && frames++ < 100)
        {
            EXPECT_EQ(pending(), 0.0f);
            Clock.advance(33);
            Menus->Update(33);
        }
        ASSERT_TRUE(r->m_isBoyInPlace);
        EXPECT_FLOAT_EQ(pending(), c.turn);
        EXPECT_EQ(r->m_selected, c.selected);
        const bool six = c.page == 7;
        EXPECT_EQ(same(Menus->m_boyTarget, six ? MENU_BOY_WORLD_POS[5] : MENU_BOY_LEVEL_POS[3]), c.toCentre);
        Level.m_Camera.m_fTurnAngle = 0.0f;
    }
}

// Entering arms a scene when a world or level has just been opened: the
// first visit (with the portal music instead of the room's), the next world
// after its boss, the final level, the next level of a world.
TEST_F(SelectLevelPageTest, EnteringArmsTheScenes)
{
    struct Case
    {
        int page;
        int current;      //!< the level object's level index
        int worldOpen;    //!< world set open (-1 none)
        int levelDone;    //!< level set completed (-1 none)
        int levelOpen;    //!< level set open (-1 none)
        int worldDone;    //!< world set completed (-1 none)
        int step;         //!< -1: no scene
    } cases[] = {
        {7, -1, 0, -1, -1, -1, 0},      {7, 7, 2, -1, -1, -1, 100},  {7, 6, 2, -1, -1, -1, -1},
        {13, 20, -1, -1, 25, -1, 300},  {9, 4, -1, 4, 5, -1, 200},   {9, 4, -1, 4, 5, 1, -1},
        {9, 4, -1, 4, -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.current));
        USER_DATA& save = Game->m_userData;
        for (int& s : save.worldStates)
            s = LEVEL_STATE_PLAYED;
        for (int& s : save.levelStates)
            s = LEVEL_STATE_PLAYED;
        if (c.worldOpen >= 0)
            save.worldStates[c.worldOpen] = LEVEL_STATE_OPEN;
        if (c.worldDone >= 0)
            save.worldStates[c.worldDone] = LEVEL_STATE_DONE;
        if (c.levelDone >= 0)
            save.levelStates[c.levelDone] = LEVEL_STATE_DONE;
        if (c.levelOpen >= 0)
            save.levelStates[c.levelOpen] = LEVEL_STATE_OPEN;
        Level.m_nLevel = c.current;
        Menus->ClearMenuStack();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_SELECT_WORLD));
        room(MENU_PAGE_SELECT_WORLD)->m_selected = 1;
        if (c.page == 7)
            Menus->ClearMenuStack();
        MenuPage_SelectLevel* r = room(c.page);
        r->m_isCutScene = false;
        SoundRecorder::clear();
        Menus->PushPage(r);
        EXPECT_EQ(r->m_isCutScene, c.step >= 0);
        if (c.step >= 0)
        {
            EXPECT_EQ(r->m_cutSceneStep, c.step);
            EXPECT_EQ(r->m_skipTimer, -10000);
        }
        EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 100), c.step >= 0 ? 0 : 1);
        EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 92), c.step == 0 ? 1 : 0);
        r->m_isCutScene = false;
    }
    Menus->ClearMenuStack();
}

} // namespace
