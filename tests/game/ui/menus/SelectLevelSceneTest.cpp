// The door rooms' scenes over the real rooms, camera and iris with frames of
// 33 ms: the first visit of a new game, the new world after a boss, the next
// level, the text pages, the skip, the balloon's layout, scenes that cannot
// be played and actors that are missing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ITimelineController.h"
#include "SelectLevelFixture.h"

using irr::core::vector3df;
using velmora::testing::same;
using velmora::testing::SelectLevelPageTest;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

namespace
{

class SelectLevelSceneTest : public SelectLevelPageTest
{
protected:
    //! One frame with the page looked at between the menus' update and the
    //! camera's: first steps reached are noted with their frame.
    void sceneFrame()
    {
        Clock.advance(33);
        const bool playing = Room && Room->m_isCutScene;
        Menus->Update(33);
        ++Frame;
        if (playing && !Room->m_isCutScene)
            SelectedAtEnd = Room->m_selected;
        if (Room && Room->m_isCutScene && !Reached.count(Room->m_cutSceneStep))
        {
            Reached[Room->m_cutSceneStep] = Frame;
            Order.push_back(Room->m_cutSceneStep);
            if (Room->m_cutSceneStep == 120)
                TurnAt120 = Level.m_Camera.m_fTurnAngle;
            if (Room->m_cutSceneStep == 160)
                TurnAt160 = Level.m_Camera.m_fTurnAngle;
        }
        Level.m_Camera.Update(33);
        Level.m_Camera.Apply();
        Effects.Update(33);
    }
    //! The clip's end reaches the actor through its clock.
    static void endClip(CDynamicObject* actor)
    {
        if (actor && actor->m_pTimeline)
            actor->m_pTimeline->Callback(actor->m_pTimeline, actor->m_pTimeline->CallbackUserData);
    }
    //! Frames until the scene ends (at most `limit`), ending the thrower's and
    //! the villain's clips when a step waits for them and tapping the text
    //! pages; the taps made are counted by step.
    bool playScene(int limit = 3000)
    {
        for (int i = 0; i < limit && Room->m_isCutScene; ++i)
        {
            const int s = Room->m_cutSceneStep;
            if (s == 5)
                endClip(Menus->m_pBoyActor);
            if (s == 35 || s == 135)
                endClip(Menus->m_pBossActor);
            if ((s == 10 || s == 40 || s == 140) && !Room->m_isTextTapped)
            {
                Touch->tap(240, 160);
                ++Taps[s];
            }
            sceneFrame();
        }
        return !Room->m_isCutScene;
    }
    void enter(int id)
    {
        Room = room(id);
        Menus->PushPage(Room);
        if (Room->m_isCutScene)
        {
            Reached[Room->m_cutSceneStep] = Frame;
            Order.push_back(Room->m_cutSceneStep);
        }
    }

    MenuPage_SelectLevel* Room = nullptr;
    int Frame = 0;
    std::map<int, int> Reached;
    std::vector<int> Order;
    std::map<int, int> Taps;
    float TurnAt120 = 0.0f;
    float TurnAt160 = 0.0f;
    //! The selection as the scene ended (the camera may settle afterwards).
    int SelectedAtEnd = -1;
};

// A new game: the portal music, then the steps of the first visit, the text
// of seven lines in three taps and the villain's two lines in one; at the end
// world 0 and level 0 are entered, door 0 is selected and the room music
// plays.
TEST_F(SelectLevelSceneTest, FirstVisitOfANewGame)
{
    Game->m_userData.worldStates[0] = LEVEL_STATE_OPEN;
    Game->m_userData.levelStates[0] = LEVEL_STATE_OPEN;
    Level.m_nLevel = LEVEL_INDEX_INTRO;
    SoundRecorder::clear();
    // As the play page leaves it: the camera faces the exit door.
    Level.m_Camera.SwitchToTargetCam();
    Level.m_Camera.RotationXYBy(270.0f);
    Menus->ResetBoyPosIn3DMenu();
    enter(MENU_PAGE_SELECT_WORLD);
    ASSERT_TRUE(Room->m_isCutScene);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 92), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 100), 0);
    ASSERT_TRUE(playScene());
    EXPECT_EQ(Order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 20, 25, 30, 35, 40, 50, 70, 80}));
    // The boy is not yet walking at the first update, the camera moves
    // 1500 ms, the waits last more than a second, the villain grows by 0.1
    // an update.
    EXPECT_EQ(Reached[1] - Reached[0], 1);
    EXPECT_EQ(Reached[2] - Reached[1], 46);
    EXPECT_EQ(Reached[4] - Reached[3], 31);
    EXPECT_EQ(Reached[10] - Reached[6], 31);
    EXPECT_EQ(Reached[25] - Reached[20], 1);
    EXPECT_EQ(Reached[30] - Reached[25], 61);
    EXPECT_LE(Reached[35] - Reached[30], 11);
    EXPECT_EQ(Taps[10], 3);
    EXPECT_EQ(Taps[40], 1);
    EXPECT_EQ(Room->m_cutSceneStep, 90);
    EXPECT_EQ(Game->m_userData.worldStates[0], LEVEL_STATE_PLAYED);
    EXPECT_EQ(Game->m_userData.levelStates[0], LEVEL_STATE_PLAYED);
    EXPECT_EQ(SelectedAtEnd, 0);
    EXPECT_EQ(Room->m_selected, 0);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 95), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 100), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 0), 1);
    EXPECT_EQ(SoundRecorder::count(SoundCall::Play, 43), 4);
    EXPECT_STREQ(Menus->m_pBossActor->GetCurAnimName(), "idle_air_l");
    EXPECT_EQ(Room->m_tickerX, 480.0f);
}

// After the boss of world index 1 with world 2 open: the camera turns by
// 150 - 30 + 20 degrees toward the new door and back by 20, the boy walks to
// world 2's door, which becomes the selection, and world 2 and its first
// level are entered. Without the villain the scene still ends.
TEST_F(SelectLevelSceneTest, NewWorldAfterABoss)
{
    for (bool villain : {true, false})
    {
        SCOPED_TRACE(villain);
        CDynamicObject* boss = Menus->m_pBossActor;
        if (!villain)
            Menus->m_pBossActor = nullptr;
        Game->m_userData.worldStates[2] = LEVEL_STATE_OPEN;
        Game->m_userData.levelStates[8] = LEVEL_STATE_OPEN;
        Level.m_nLevel = 7;
        Reached.clear();
        Order.clear();
        Menus->ClearMenuStack();
        enter(MENU_PAGE_SELECT_WORLD);
        ASSERT_TRUE(Room->m_isCutScene);
        EXPECT_EQ(Room->m_cutSceneStep, 100);
        ASSERT_TRUE(playScene());
        EXPECT_EQ(Order, (std::vector<int>{100, 110, 120, 130, 135, 140, 145, 160, 170}));
        EXPECT_NEAR(TurnAt120, 140.0f, 1e-3f);
        EXPECT_NEAR(TurnAt160, -20.0f, 1e-3f);
        EXPECT_EQ(SelectedAtEnd, 2);
        EXPECT_EQ(Room->m_selected, 2);
        EXPECT_EQ(Game->m_userData.worldStates[2], LEVEL_STATE_PLAYED);
        EXPECT_EQ(Game->m_userData.levelStates[8], LEVEL_STATE_PLAYED);
        EXPECT_TRUE(same(Menus->m_boyTarget, MENU_BOY_WORLD_POS[2]));
        Menus->m_pBossActor = boss;
    }
}

// After level 2 of world 1 the centre door (the boss level) opens without a
// camera move, and the boy walks to it.
TEST_F(SelectLevelSceneTest, NextLevelOpensTheCentreDoor)
{
    Game->m_userData.worldStates[1] = LEVEL_STATE_PLAYED;
    Game->m_userData.levelStates[6] = LEVEL_STATE_DONE;
    Game->m_userData.levelStates[7] = LEVEL_STATE_OPEN;
    Level.m_nLevel = 6;
    Menus->PushPageWithoutEffect(page(MENU_PAGE_SELECT_WORLD));
    room(MENU_PAGE_SELECT_WORLD)->m_selected = 1;
    enter(MENU_PAGE_SELECT_LEVEL + 1);
    ASSERT_TRUE(Room->m_isCutScene);
    EXPECT_EQ(Room->m_cutSceneStep, 200);
    irr::scene::ISceneNode* scene = Menus->m_menuSceneNodes[2];
    EXPECT_FALSE(scene->getSceneNodeFromName("FX_04")->isVisible());
    ASSERT_TRUE(playScene());
    EXPECT_EQ(Order, (std::vector<int>{200, 210, 220, 230, 240}));
    EXPECT_EQ(Reached[230] - Reached[220], 1);
    EXPECT_TRUE(scene->getSceneNodeFromName("FX_04")->isVisible());
    EXPECT_EQ(SelectedAtEnd, 3);
    EXPECT_EQ(Game->m_userData.levelStates[7], LEVEL_STATE_PLAYED);
    EXPECT_TRUE(same(Menus->m_boyTarget, MENU_BOY_LEVEL_POS[3]));
}

// Taps outside the text steps and the skip corner do nothing.
TEST_F(SelectLevelSceneTest, TapsOutsideTheTextStepsDoNothing)
{
    Game->m_userData.worldStates[0] = LEVEL_STATE_OPEN;
    Menus->ResetBoyPosIn3DMenu();
    enter(MENU_PAGE_SELECT_WORLD);
    for (int i = 0; i < 40; ++i)
    {
        Touch->tap(240, 160);
        sceneFrame();
        EXPECT_FALSE(Room->m_isTextTapped);
        EXPECT_EQ(Room->m_skipTimer, -10000);
    }
    EXPECT_LT(Room->m_cutSceneStep, 10);
}

// The skip in the new-world scene: the 19th update after the press ends it,
// world 2 is entered and the boy stands at its door; a skip between the
// scenes' ranges marks nothing.
TEST_F(SelectLevelSceneTest, Skip)
{
    Game->m_userData.worldStates[2] = LEVEL_STATE_OPEN;
    Game->m_userData.levelStates[8] = LEVEL_STATE_OPEN;
    Level.m_nLevel = 7;
    enter(MENU_PAGE_SELECT_WORLD);
    for (int i = 0; i < 3000 && Room->m_cutSceneStep != 145; ++i)
    {
        if (Room->m_cutSceneStep == 135)
            endClip(Menus->m_pBossActor);
        if (Room->m_cutSceneStep == 140 && !Room->m_isTextTapped)
            Touch->tap(240, 160);
        sceneFrame();
    }
    ASSERT_EQ(Room->m_cutSceneStep, 145);
    Touch->tap(20, 20);
    EXPECT_EQ(Room->m_skipTimer, 600);
    int updates = 0;
    while (Room->m_isCutScene && updates < 40)
    {
        sceneFrame();
        ++updates;
    }
    EXPECT_EQ(updates, 19);
    EXPECT_EQ(Room->m_skipTimer, -10000);
    EXPECT_EQ(Game->m_userData.worldStates[2], LEVEL_STATE_PLAYED);
    EXPECT_EQ(Game->m_userData.levelStates[8], LEVEL_STATE_PLAYED);
    EXPECT_EQ(Room->m_selected, 2);
    EXPECT_TRUE(same(Menus->m_pMenuBoy->m_pNode->getPosition(), MENU_BOY_WORLD_POS[2]));
    EXPECT_TRUE(same(Menus->m_boyTarget, MENU_BOY_WORLD_POS[2]));
    EXPECT_TRUE(Level.m_Camera.MenuCamMoveFinished());

    // Between the ranges.
    Game->m_userData.worldStates[3] = LEVEL_STATE_OPEN;
    Room->m_isCutScene = true;
    Room->m_cutSceneStep = 260;
    Touch->tap(20, 20);
    steps(19);
    EXPECT_FALSE(Room->m_isCutScene);
    EXPECT_EQ(Game->m_userData.worldStates[3], LEVEL_STATE_OPEN);
    EXPECT_EQ(Room->m_selected, 2);
}

// The villain's balloon: W 150 and H 20 per line.
TEST(SelectLevelBalloonTest, ScalesAndTextPoint)
{
    struct Case
    {
        int lines, sx, sy, x, y;
    } cases[] = {{1, 75, 50, 164, 142}, {2, 75, 66, 164, 137}, {3, 75, 100, 164, 118}};
    for (const Case& c : cases)
    {
        const MenuPage_SelectLevel::Balloon b = MenuPage_SelectLevel::BalloonLayout(150, 20 * c.lines, c.lines);
        EXPECT_EQ(b.scaleX, c.sx) << c.lines;
        EXPECT_EQ(b.scaleY, c.sy) << c.lines;
        EXPECT_EQ(b.textX, c.x) << c.lines;
        EXPECT_EQ(b.textY, c.y) << c.lines;
    }
}

// The ending (level 26) or a boss level as the current level arms no
// next-level scene; a next-level scene whose tables do not reach the current
// level ends at once without marking anything.
TEST_F(SelectLevelSceneTest, ScenesThatCannotBePlayed)
{
    Game->m_userData.worldStates[0] = LEVEL_STATE_PLAYED;
    Game->m_userData.levelStates[6] = LEVEL_STATE_DONE;
    Game->m_userData.levelStates[7] = LEVEL_STATE_OPEN;
    Game->m_userData.levelStates[3] = LEVEL_STATE_DONE;
    Game->m_userData.levelStates[4] = LEVEL_STATE_OPEN;
    for (int current : {static_cast<int>(LEVEL_INDEX_ENDING), 3})
    {
        SCOPED_TRACE(current);
        Level.m_nLevel = current;
        Menus->ClearMenuStack();
        Menus->PushPageWithoutEffect(page(MENU_PAGE_SELECT_WORLD));
        room(MENU_PAGE_SELECT_WORLD)->m_selected = 0;
        enter(MENU_PAGE_SELECT_LEVEL);
        EXPECT_FALSE(Room->m_isCutScene);
    }
    Level.m_nLevel = LEVEL_INDEX_ENDING;
    Room->m_isCutScene = true;
    Room->m_cutSceneStep = 210;
    sceneFrame();
    EXPECT_FALSE(Room->m_isCutScene);
    EXPECT_EQ(Game->m_userData.levelStates[7], LEVEL_STATE_OPEN);
    EXPECT_EQ(Game->m_userData.levelStates[4], LEVEL_STATE_OPEN);
}

} // namespace
