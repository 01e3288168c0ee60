/*
 * Puts the game singleton into a chosen state, drives it for a step or a frame and compares the
 * calls noted by the recording fakes with an expected list, order included. A test writes the
 * state fields by hand, clears the log, calls a driver such as Loop, Update, DoChangeGameState or
 * Suspend, then takes the log and looks at the fields left behind. Time stands still unless a test
 * moves the fixture's Now or brings its own clock. The tests that run whole frames through Loop
 * first need a working HeadlessGL and stop if it reports an error. Calls made while preparing are
 * logged too, so where the log is cleared decides what a list must contain.
 */
#include "StateMachineFixture.h"

#include <algorithm>
#include <functional>

#include "CDynamicObject.h"
#include "CParticleSystemSceneNode.h"
#include "CRecordingVideoDriver.h"
#include "CTouchScreen.h"
#include "GamePad.h"
#include "HeadlessGL.h"
#include "MenuPage_About.h"
#include "MenuPage_SelectLevel.h"
#include "MenuPage_Sound.h"
#include "RecordingSceneManager.h"

using velmora::testing::Calls;
using velmora::testing::HeadlessGL;
using velmora::testing::RecordingSceneManager;
using velmora::testing::StateMachineTest;


namespace
{
// A game state that notes its touches, entry and updates.
class NotingState : public zqGameState
{
public:
    // Notes go into the same log as those of the fakes, so the place of an entry can be compared
    // with that of a fake's call such as Scene3d::PauseScene.
    void Init() override { fakes::record("NotingState::Init"); }
    // The frame time is part of the text: a lookup of "Update(16)" fails both when the update did
    // not run and when it ran with another time.
    void Update(unsigned int dt) override { fakes::record("NotingState::Update(" + std::to_string(dt) + ")"); }
    // The coordinates are left out, since the test asks only when the touch arrives.
    void ProcessOnMouseButtonDown(int, int, int) override { fakes::record("NotingState::touch"); }
};

// Gives the position of the first match, or calls.size() when there is none. Callers therefore
// write "< calls.size()" for "was called" and "== calls.size()" for "was not called", and a
// missing call ranks behind every call that was made.
size_t indexOf(const Calls& calls, const std::string& call)
{
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}
} // namespace

// Loop takes the time since m_nFrameTimeStamp, keeps it between 1 and 100 ms and adds it to
// m_nGameClock. Traced here: 40 + 100 + 1 + 37 = 178.
TEST_F(StateMachineTest, FrameTimeIsClampedAndSummedIntoTheGameClock)
{
    HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok()) << gl.error();
    Game->m_nGameState = GAME_STATE_SPLASH;
    // A start other than 0 shows that the frame time is added to the clock and not just stored in
    // it.
    Game->m_nGameClock = 40;
    // A stall of 250 ms counts as 100.
    Game->m_nFrameTimeStamp = static_cast<int>(Now) - 250;
    Game->Loop();
    EXPECT_EQ(Game->m_nFrameTime, 100u);
    EXPECT_EQ(Game->m_nGameClock, 140);
    // The stamp moves to the real time and not by the clamped 100, so the other 150 ms of the
    // stall are dropped. Otherwise the next frame would still have them to catch up and could not
    // count 1.
    EXPECT_EQ(Game->m_nFrameTimeStamp, static_cast<int>(Now));
    // Two frames in the same millisecond: the second counts 1.
    Game->Loop();
    EXPECT_EQ(Game->m_nFrameTime, 1u);
    EXPECT_EQ(Game->m_nGameClock, 141);
    Now += 37;
    Game->Loop();
    EXPECT_EQ(Game->m_nFrameTime, 37u);
    EXPECT_EQ(Game->m_nGameClock, 178);

    // Suspended, nothing moves.
    Game->m_bSuspended = true;
    // Time does pass while suspended; a counted frame would bring the clock to 228.
    Now += 50;
    Game->Loop();
    EXPECT_EQ(Game->m_nGameClock, 178);
}

TEST_F(StateMachineTest, PendingStateIsAppliedAfterTheTouchesAndBeforeTheLogic)
{
    HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok()) << gl.error();
    // The state lives on the test's stack while the game keeps a pointer to it, so it has to be
    // popped before the test body ends.
    NotingState state;
    Game->m_pGamePads = CSingleton<GamePadManager>::GetInstance();
    Game->m_nGameState = GAME_STATE_LEVEL_LOADING;
    Game->PushState(&state);
    // Entering a level calls HUD::UpdateTouchRect, as the transition table below lists, so there
    // has to be a HUD by the time the pending state is applied.
    Game->m_pHUD = new HUD();
    Game->m_nNextGameState = GAME_STATE_IN_LEVEL;
    // A stamp 16 ms back yields the frame time that the lookup of "NotingState::Update(16)" relies
    // on.
    Game->m_nFrameTimeStamp = static_cast<int>(Now) - 16;
    // Queued ahead of the frame, so that one Loop call finds both a waiting touch and a pending
    // state and has to order them.
    CTouchScreen::PadTouchEvent(10, 20, 0);
    fakes::reset();

    Game->Loop();
    const Calls calls = fakes::take();
    const size_t touch = indexOf(calls, "NotingState::touch");
    const size_t entry = indexOf(calls, "NotingState::Init");
    const size_t logic = indexOf(calls, "NotingState::Update(16)");
    // Checking the last of the three is enough. A missing call has the index calls.size(), so once
    // the update is known to be in the log, touch < entry < logic can hold only if the other two
    // are there as well.
    ASSERT_LT(logic, calls.size());
    EXPECT_LT(touch, entry);
    EXPECT_LT(entry, logic);
    // The scene pause is lifted before the state's Init runs.
    EXPECT_LT(indexOf(calls, "Scene3d::PauseScene(0)"), entry);
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_IN_LEVEL);
    EXPECT_EQ(Game->m_nPrevGameState, GAME_STATE_LEVEL_LOADING);
    // The request is used up by the change; -1 stands for nothing pending.
    EXPECT_EQ(Game->m_nNextGameState, -1);
    // Takes the local state off the stack while it still exists; the fixture releases the game
    // only after this body has returned.
    Game->PopState();
}

// Each transition of the game-state machine with the actions it runs, in order.
TEST_F(StateMachineTest, TransitionsRunTheirExitAndEntryActionsInOrder)
{
    // The two ways a transition can start. Applying a pending state skips the state's update,
    // while an update may change the state itself or merely ask for a change, so the rows have to
    // say which one they test.
    enum Drive
    {
        BY_CHANGE, // the pending state applied (the next frame's change)
        BY_UPDATE  // the state's own update
    };
    // Which state object must be on top of the state stack afterwards. TOP_ANY leaves that
    // unchecked.
    enum Top
    {
        TOP_ANY,
        TOP_GAME,
        TOP_MAIN_MENU,
        TOP_SPLASH
    };
    // One row of the table. "pending" goes into m_nNextGameState before the step, "current" and
    // "next" are expected in m_nGameState and m_nNextGameState after it, and -1 means no request.
    struct Case
    {
        const char* name;
        int from;
        int pending;
        Drive drive;
        // May be null, which gives an empty std::function; the loop tests for that, as calling an
        // empty one would throw.
        std::function<void(CMainGame*, MenuManager*)> setup;
        // Holds the calls made by setup as well, since the log is cleared before setup runs. That
        // is why rows whose setup makes a HUD begin with "HUD::HUD".
        Calls expected;
        int current;
        int next;
        Top top;
    };
    // The number in a logged page call is the page's id: pushing m_pages[MENU_PAGE_LOAD] is noted
    // as PushPage(18). An update that only asks for a state keeps "current" equal to "from" and
    // puts the wish in "next", as in the row that asks for the title. The row after it starts from
    // that very request and lists what applying it does.
    const Case cases[] = {
        {"boot to menu loading", GAME_STATE_BOOT, GAME_STATE_MENU_LOADING, BY_CHANGE,
         [](CMainGame*, MenuManager* m) { m->m_loadStep = 3; }, {}, GAME_STATE_MENU_LOADING, -1, TOP_ANY},
        {"menu loading to main menu, first run without language", GAME_STATE_MENU_LOADING, -1, BY_UPDATE,
         [](CMainGame* g, MenuManager* m) {
             m->m_loadStep = 1;
             g->m_userData.firstRun = 1;
         },
         {"MenuManager::Load3dMenu", "SpecialFXManager::Create", "MenuManager::PopPage", "MenuManager::PushPage(4)"},
         GAME_STATE_MAIN_MENU, -1, TOP_MAIN_MENU},
        {"menu loading to main menu, back from a level", GAME_STATE_MENU_LOADING, -1, BY_UPDATE,
         [](CMainGame* g, MenuManager* m) {
             m->m_loadStep = 1;
             m->m_boyState = 2;
             g->m_bLevelSelectReturn = true;
             g->m_pLevel->m_nLevel = 5;
             g->PushState(g->m_pMainMenuState);
         },
         {"MenuManager::Load3dMenu", "SpecialFXManager::Create", "MenuManager::PopPage", "CSfxPlayer::PlayMusic(99,-1)",
          "MenuManager::PushPageWithoutEffect(0)", "MenuManager::PushPageWithoutEffect(1)", "zqMenu::SelectItem(7,1)",
          "MenuManager::PushPageWithoutEffect(7)", "MenuManager::PushPage(9)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(21)"},
         GAME_STATE_MAIN_MENU, -1, TOP_MAIN_MENU},
        {"menu loading asks for the title", GAME_STATE_MENU_LOADING, -1, BY_UPDATE,
         [](CMainGame*, MenuManager* m) { m->m_loadStep = 1; },
         {"MenuManager::Load3dMenu", "SpecialFXManager::Create"}, GAME_STATE_MENU_LOADING, GAME_STATE_SPLASH,
         TOP_ANY},
        {"menu loading to title", GAME_STATE_MENU_LOADING, GAME_STATE_SPLASH, BY_CHANGE, nullptr,
         {"MenuManager::PopPage", "MenuManager::PopPage", "MenuEffect::MenuEffect", "CSfxPlayer::PlayMusic(99,-1)"},
         GAME_STATE_SPLASH, -1, TOP_SPLASH},
        {"title to main menu", GAME_STATE_SPLASH, GAME_STATE_MAIN_MENU, BY_CHANGE,
         [](CMainGame* g, MenuManager*) {
             g->PushState(g->m_pSplashState);
             g->m_pMenuEffect = new MenuEffect();
         },
         {"MenuEffect::MenuEffect", "MenuEffect::SetType(1)", "CSfxPlayer::PlayMusic(99,-1)",
          "MenuManager::PushPage(-1)"},
         GAME_STATE_MAIN_MENU, -1, TOP_MAIN_MENU},
        {"main menu to title after the first language choice", GAME_STATE_MAIN_MENU, GAME_STATE_SPLASH, BY_CHANGE,
         [](CMainGame* g, MenuManager*) {
             g->m_userData.firstRun = 1;
             g->PushState(g->m_pMainMenuState);
         },
         {"CSfxPlayer::StopAll", "MenuManager::PopPage", "MenuEffect::MenuEffect", "CSfxPlayer::PlayMusic(99,-1)"},
         GAME_STATE_SPLASH, -1, TOP_SPLASH},
        {"main menu to start level", GAME_STATE_MAIN_MENU, GAME_STATE_START_LEVEL, BY_CHANGE,
         [](CMainGame* g, MenuManager* m) {
             m->m_boyState = 2;
             m->PushPage(m->m_pages[9]);
             g->m_pMenuEffect = new MenuEffect();
             g->PushState(g->m_pMainMenuState);
         },
         {"MenuManager::PushPage(9)", "MenuEffect::MenuEffect", "CSfxPlayer::StopAll", "SpecialFXManager::Clear",
          "MenuManager::DeleteMenu",
          "MenuManager::ClearMenuStack", "MenuManager::PushPage(18)", "MenuEffect::~MenuEffect",
          "CSfxPlayer::EmptyBuffer"},
         GAME_STATE_START_LEVEL, -1, TOP_GAME},
        {"start level to level loading, from the menus", GAME_STATE_START_LEVEL, -1, BY_UPDATE,
         [](CMainGame* g, MenuManager* m) {
             g->m_nPrevGameState = GAME_STATE_MAIN_MENU;
             g->m_pLevel->m_nMobCount = 7;
             m->PushPage(m->m_pages[MENU_PAGE_LOAD]);
         },
         {"MenuManager::PushPage(18)", "MenuManager::DeleteMenu", "MenuManager::ClearMenuStack",
          "MenuManager::PushPageWithoutEffect(18)", "MenuManager::CreateMenu(1)"},
         GAME_STATE_LEVEL_LOADING, -1, TOP_ANY},
        {"start level to level loading, the ending after a level", GAME_STATE_START_LEVEL, -1, BY_UPDATE,
         [](CMainGame* g, MenuManager*) { g->m_nPrevGameState = GAME_STATE_IN_LEVEL; },
         {"Scene3d::Init", "MenuManager::CreateMenu(1)"}, GAME_STATE_LEVEL_LOADING, -1, TOP_ANY},
        {"level loading asks for the level", GAME_STATE_LEVEL_LOADING, -1, BY_UPDATE, nullptr,
         {"MenuManager::Update", "HUD::HUD", "HUD::Init", "CLevel::DoLoad", "SpecialFXManager::Create",
          "CLevel::Restart(0)", "MenuManager::PopPage", "CCameraControl::Update", "CCameraControl::Apply"},
         GAME_STATE_LEVEL_LOADING, GAME_STATE_IN_LEVEL, TOP_ANY},
        {"level loading goes on while the level loads", GAME_STATE_LEVEL_LOADING, -1, BY_UPDATE,
         [](CMainGame* g, MenuManager*) {
             g->m_pHUD = new HUD();
             fakes::control().doLoadResult = 0;
         },
         {"HUD::HUD", "MenuManager::Update", "CLevel::DoLoad", "CCameraControl::Update", "CCameraControl::Apply"},
         GAME_STATE_LEVEL_LOADING, -1, TOP_ANY},
        {"a refused level goes back to the menus", GAME_STATE_LEVEL_LOADING, -1, BY_UPDATE,
         [](CMainGame* g, MenuManager*) {
             g->m_pHUD = new HUD();
             fakes::control().doLoadResult = -1;
         },
         {"HUD::HUD", "MenuManager::Update", "CLevel::DoLoad", "CLevel::ClearLevel", "CCameraControl::Update",
          "CCameraControl::Apply"},
         GAME_STATE_LEVEL_LOADING, GAME_STATE_MENU_LOADING, TOP_ANY},
        {"level loading to level", GAME_STATE_LEVEL_LOADING, GAME_STATE_IN_LEVEL, BY_CHANGE,
         [](CMainGame* g, MenuManager*) {
             g->PushState(g->m_pGameState);
             g->m_pHUD = new HUD();
             g->m_pLevel->m_nLevel = 27;
         },
         {"HUD::HUD", "SGS_Game::Init", "HUD::UpdateTouchRect", "MenuManager::PopPage"}, GAME_STATE_IN_LEVEL, -1,
         TOP_GAME},
        {"level to menu loading", GAME_STATE_IN_LEVEL, GAME_STATE_MENU_LOADING, BY_CHANGE,
         [](CMainGame* g, MenuManager* m) {
             m->m_boyState = 2;
             g->PushState(g->m_pGameState);
             g->m_pHUD = new HUD();
         },
         {"HUD::HUD", "CSfxPlayer::StopAll", "SpecialFXManager::Clear", "MenuManager::PushPage(18)",
          "CLevel::ClearLevel", "CSfxPlayer::EmptyBuffer", "MenuManager::DeleteMenu", "MenuManager::ClearMenuStack",
          "MenuManager::PushPageWithoutEffect(18)", "HUD::~HUD"},
         GAME_STATE_MENU_LOADING, -1, TOP_MAIN_MENU},
        {"level to start level (the ending)", GAME_STATE_IN_LEVEL, GAME_STATE_START_LEVEL, BY_CHANGE,
         [](CMainGame* g, MenuManager*) {
             g->PushState(g->m_pGameState);
             g->m_pHUD = new HUD();
         },
         {"HUD::HUD", "CSfxPlayer::StopAll", "SpecialFXManager::Clear", "MenuManager::PushPage(18)",
          "CLevel::ClearLevel", "CSfxPlayer::EmptyBuffer", "HUD::~HUD"},
         GAME_STATE_START_LEVEL, -1, TOP_GAME},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh machine for each case.
        Game->ClearStateStack();
        // A new manager brings back the starting m_loadStep, m_boyState and page stack; values
        // that setups write into the old one would otherwise carry over into later rows.
        delete Game->m_pMenuManager;
        Game->m_pMenuManager = new MenuManager();
        // The pointer must be cleared along with the delete, because the check of m_isRunning
        // further down reads through it whenever it is not null.
        delete Game->m_pMenuEffect;
        Game->m_pMenuEffect = nullptr;
        // Several setups assign a new HUD without deleting an old one, so the slot has to be empty
        // before setup runs.
        delete Game->m_pHUD;
        Game->m_pHUD = nullptr;
        Game->m_userData.firstRun = 0;
        Game->m_bLevelSelectReturn = false;
        // The level object is kept for the whole table, so the number written by a setup is put
        // back by hand. m_nMobCount is deliberately not, as it is checked after the loop.
        Game->m_pLevel->m_nLevel = 0;
        Game->m_nGameState = c.from;
        // With -1 here, the later check against c.from cannot pass on a value left by the row
        // before.
        Game->m_nPrevGameState = -1;
        Game->m_nNextGameState = c.pending;
        // Comes before setup, not after it: the expected lists count on the calls made by setup
        // being in the log.
        fakes::reset();
        if (c.setup)
            c.setup(Game, Game->m_pMenuManager);

        // DoChangeGameState applies c.pending without running a state update. Update(16) runs the
        // logic of the current state and leaves a request it makes there in m_nNextGameState.
        if (c.drive == BY_CHANGE)
            Game->DoChangeGameState();
        else
            Game->Update(16);

        EXPECT_EQ(fakes::take(), c.expected);
        EXPECT_EQ(Game->m_nGameState, c.current);
        EXPECT_EQ(Game->m_nNextGameState, c.next);
        // A row that stays in its state has made no change, so there is no previous state to
        // compare.
        if (c.current != c.from)
        {
            EXPECT_EQ(Game->m_nPrevGameState, c.from);
        }
        // Leaving the title starts the swirl of the captured frame, and
        // entering it starts the logo.
        if (Game->m_pMenuEffect && (c.from == GAME_STATE_SPLASH || c.current == GAME_STATE_SPLASH))
        {
            EXPECT_TRUE(Game->m_pMenuEffect->m_isRunning);
        }
        switch (c.top)
        {
        case TOP_GAME:
            EXPECT_EQ(Game->CurrentState(), Game->m_pGameState);
            break;
        case TOP_MAIN_MENU:
            EXPECT_EQ(Game->CurrentState(), Game->m_pMainMenuState);
            break;
        case TOP_SPLASH:
            // Without this, a title that was never made and an empty state stack would compare
            // equal as two null pointers.
            EXPECT_NE(Game->m_pSplashState, nullptr);
            EXPECT_EQ(Game->CurrentState(), Game->m_pSplashState);
            break;
        case TOP_ANY:
            break;
        }
    }
    // The row "start level to level loading, from the menus" sets the count to 7, and nothing in
    // the loop puts it back, so a 0 here comes from the transitions themselves.
    EXPECT_EQ(Game->m_pLevel->m_nMobCount, 0);
}

TEST_F(StateMachineTest, ImmediateChangeRunsAtOnceAndDeferredWaits)
{
    // With false, SetNextGameState only notes the request and the state stays BOOT. With true, the
    // same request is applied within the call and leaves nothing pending.
    Game->m_nGameState = GAME_STATE_BOOT;
    Game->SetNextGameState(GAME_STATE_MENU_LOADING, false);
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_BOOT);
    Game->SetNextGameState(GAME_STATE_MENU_LOADING, true);
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_MENU_LOADING);
    EXPECT_EQ(Game->m_nPrevGameState, GAME_STATE_BOOT);
    EXPECT_EQ(Game->m_nNextGameState, -1);
    // Nothing pending: nothing changes.
    Game->DoChangeGameState();
    EXPECT_EQ(Game->m_nGameState, GAME_STATE_MENU_LOADING);
    // Still BOOT: a change without a request must not copy the current state over the previous
    // one.
    EXPECT_EQ(Game->m_nPrevGameState, GAME_STATE_BOOT);
}

// Entering a level marks an open world and level as played; the ending (26)
// has no record entries and the opening (27) is not counted.
TEST_F(StateMachineTest, EnteringALevelMarksOnlyPlayableLevelsPlayed)
{
    // The states of world and level before and after entry. They are listed apart because either
    // may change while the other stays.
    struct Case
    {
        int level;
        int world;
        int worldBefore;
        int levelBefore;
        int worldAfter;
        int levelAfter;
    };
    // Only OPEN turns into PLAYED; DONE is kept, so replaying a finished level does not lower its
    // record. In the row for level 23 the open world becomes played while the finished level stays
    // done.
    const Case cases[] = {
        {5, 1, LEVEL_STATE_OPEN, LEVEL_STATE_OPEN, LEVEL_STATE_PLAYED, LEVEL_STATE_PLAYED},
        {5, 1, LEVEL_STATE_DONE, LEVEL_STATE_OPEN, LEVEL_STATE_DONE, LEVEL_STATE_PLAYED},
        {23, 5, LEVEL_STATE_OPEN, LEVEL_STATE_DONE, LEVEL_STATE_PLAYED, LEVEL_STATE_DONE},
        {25, 5, LEVEL_STATE_OPEN, LEVEL_STATE_OPEN, LEVEL_STATE_PLAYED, LEVEL_STATE_PLAYED},
        {27, 0, LEVEL_STATE_OPEN, LEVEL_STATE_OPEN, LEVEL_STATE_OPEN, LEVEL_STATE_OPEN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        USER_DATA& record = Game->m_userData;
        record.worldStates[c.world] = c.worldBefore;
        // The modulo keeps the index inside the table for level 27, which lies past its end. That
        // row then watches some slot within the table, which has to stay OPEN.
        record.levelStates[c.level % USER_DATA_LEVEL_COUNT] = c.levelBefore;
        Game->m_pLevel->m_nLevel = c.level;
        // Calls the entry action directly, so no exit action runs and no request is needed.
        Game->OnEnterGameState(GAME_STATE_IN_LEVEL);
        EXPECT_EQ(record.worldStates[c.world], c.worldAfter);
        EXPECT_EQ(record.levelStates[c.level % USER_DATA_LEVEL_COUNT], c.levelAfter);
    }

    // The ending (world 0): special items[0] lies right after the level
    // states and stays; the world rule still applies.
    USER_DATA& record = Game->m_userData;
    // OPEN is the one value the rule would turn into PLAYED, so a write to level state 26, one
    // past the table, would show up here.
    record.specialItems[0] = LEVEL_STATE_OPEN;
    record.worldStates[0] = LEVEL_STATE_OPEN;
    Game->m_pLevel->m_nLevel = 26;
    Game->OnEnterGameState(GAME_STATE_IN_LEVEL);
    EXPECT_EQ(record.specialItems[0], LEVEL_STATE_OPEN);
    // The opening shares world 0 with the ending but leaves it OPEN in the table above; the ending
    // marks it.
    EXPECT_EQ(record.worldStates[0], LEVEL_STATE_PLAYED);
}

// The level selection on return from a level; the cut-scene levels have
// stages past the door tables and take entry 0.
TEST_F(StateMachineTest, EnterSelectLevelOpensTheDoorOfTheCurrentLevel)
{
    // Stands in for the menu boy, so that the walking and waiting animations of the expected lists
    // have an object to run on.
    CDynamicObject boy(0);
    struct Case
    {
        int level;
        Calls expected;
    };
    // In the rows that select an item, its second number is the world, and the page pushed last is
    // 8 plus that world: level 6 in world 1 gives page 9, level 24 in world 5 gives page 13. The
    // target positions end in the stage, as in 202 for stage 2 and 104 for stage 4, or in 0 where
    // entry 0 is taken.
    const Case cases[] = {
        // World 1, stage 2: walks in from outside level door 2.
        {6,
         {"zqMenu::SelectItem(7,1)", "MenuManager::PushPageWithoutEffect(7)", "MenuManager::SetMenuBoyTargetPos(202)",
          "CDynamicObject::StartAnim(run,loop)", "MenuManager::PushPage(9)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(22)"}},
        // World 5, stage 4: the world doors' tables.
        {24,
         {"zqMenu::SelectItem(7,5)", "MenuManager::PushPageWithoutEffect(7)", "MenuManager::SetMenuBoyTargetPos(104)",
          "CDynamicObject::StartAnim(run,loop)", "MenuManager::PushPage(13)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(14)"}},
        // World 5, stage 5: straight into the last room.
        {25,
         {"zqMenu::SelectItem(7,5)", "MenuManager::PushPageWithoutEffect(7)", "MenuManager::SetMenuBoyTargetPos(105)",
          "MenuManager::PushPage(13)", "CDynamicObject::StartAnim(wait,loop)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(270)"}},
        // The ending (stage 6), the opening (7) and after the ending (80): entry 0.
        {26,
         {"zqMenu::SelectItem(7,0)", "MenuManager::PushPageWithoutEffect(7)", "MenuManager::SetMenuBoyTargetPos(200)",
          "CDynamicObject::StartAnim(run,loop)", "MenuManager::PushPage(8)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(20)"}},
        {27,
         {"zqMenu::SelectItem(7,0)", "MenuManager::PushPageWithoutEffect(7)", "MenuManager::SetMenuBoyTargetPos(200)",
          "CDynamicObject::StartAnim(run,loop)", "MenuManager::PushPage(8)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(20)"}},
        {100,
         {"zqMenu::SelectItem(7,0)", "MenuManager::PushPageWithoutEffect(7)", "MenuManager::SetMenuBoyTargetPos(200)",
          "CDynamicObject::StartAnim(run,loop)", "MenuManager::PushPage(8)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(20)"}},
        // Stage 3 of world 2 with world 3 just opened: out in the world room.
        {11,
         {"MenuManager::SetMenuBoyTargetPos(306)", "CCameraControl::SwitchToTargetCam",
          "CCameraControl::RotationXYBy(270)", "MenuManager::PushPage(7)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Pages pushed by the row before would otherwise still lie on the stack.
        menus()->ClearMenuStack();
        menus()->m_pMenuBoy = &boy;
        for (int& w : Game->m_userData.worldStates)
            w = LEVEL_STATE_PLAYED;
        // Has to follow the loop, which would overwrite it. World 3 is the only open one, so of
        // these rows only level 11, in the world before it, takes the way out into the world room;
        // level 6 has the played world 2 next and walks in as usual.
        Game->m_userData.worldStates[3] = LEVEL_STATE_OPEN;
        Game->m_pLevel->m_nLevel = c.level;
        fakes::reset();
        Game->EnterSelectLevel();
        EXPECT_EQ(fakes::take(), c.expected);
    }
    // Read once after the loop, so the two flags show that the rows together set them, not that
    // each row does.
    EXPECT_TRUE(static_cast<MenuPage_SelectLevel*>(page(MENU_PAGE_SELECT_WORLD))->m_isOpenedFromLevel);
    EXPECT_TRUE(static_cast<MenuPage_SelectLevel*>(page(MENU_PAGE_SELECT_LEVEL))->m_isOpenedFromLevel);
}

// Leaving the menus for a level before the intro ended deletes the title
// state; a later title entry makes a new one.
TEST_F(StateMachineTest, TitleIsMadeAgainAfterItWasDeleted)
{
    // The main menu is left for a level without the title having been shown, while the title state
    // made by the fixture still exists.
    Game->m_nGameState = GAME_STATE_MAIN_MENU;
    Game->PushState(Game->m_pMainMenuState);
    Game->m_nNextGameState = GAME_STATE_START_LEVEL;
    Game->DoChangeGameState();
    // The pointer is cleared with the state; the next title entry depends on that to know it must
    // make a new one.
    EXPECT_EQ(Game->m_pSplashState, nullptr);
    EXPECT_EQ(Game->CurrentState(), Game->m_pGameState);

    Game->m_nNextGameState = GAME_STATE_SPLASH;
    Game->DoChangeGameState();
    ASSERT_NE(Game->m_pSplashState, nullptr);
    EXPECT_EQ(Game->CurrentState(), Game->m_pSplashState);
    // The title takes the place of the game state and does not lie on top of it: one entry, at
    // index 0.
    EXPECT_EQ(Game->m_nStateTop, 0);
}

TEST_F(StateMachineTest, SuspendInALevelOpensTheInGameMenuAndResumeKeepsSoundsPaused)
{
    // inLevel clears the log at its end, so the first list holds only what Suspend does.
    inLevel();
    Game->Suspend();
    EXPECT_TRUE(Game->m_bSuspended);
    // The sounds stop first, then the menu opens, and only then are selections and HUD buttons
    // reset, so the freshly pushed page 16 is covered too.
    EXPECT_EQ(fakes::take(), (Calls{"CSfxPlayer::PauseAll", "MenuManager::PushPage(16)", "zqMenu::UnSelectAllItem(16)",
                                    "HUD::ResetAllButton"}));
    EXPECT_TRUE(Game->IsIngamePause());

    // Back while the menu is open: the sounds stay paused.
    Game->Resume();
    EXPECT_FALSE(Game->m_bSuspended);
    // No UnpauseAll, although the game itself is no longer suspended.
    EXPECT_EQ(fakes::take(), Calls{});

    // The menu closed: they play on.
    menus()->PopPage();
    // PopPage is noted in the log too and would otherwise stand in front of the UnpauseAll.
    fakes::reset();
    // No Suspend came in between and m_bSuspended is already false. Resume thus goes by whether
    // the in-game menu is open, not by the flag.
    Game->Resume();
    EXPECT_EQ(fakes::take(), Calls{"CSfxPlayer::UnpauseAll"});
}

TEST_F(StateMachineTest, SuspendLeavesTheReadyInGameMenuAndReopensItOverASubPage)
{
    inLevel();
    menus()->PushPage(inGameMenu());
    // Set by hand, as no page update runs in this test that could finish the slide-in.
    inGameMenu()->m_isReady = true;
    fakes::reset();
    Game->Suspend();
    // No PushPage: a ready menu on top is kept, and only its selection and the HUD buttons are
    // reset.
    EXPECT_EQ(fakes::take(), (Calls{"CSfxPlayer::PauseAll", "zqMenu::UnSelectAllItem(16)", "HUD::ResetAllButton"}));
    EXPECT_EQ(pageStack(), std::vector<int>{16});

    // The options page over it: the stack is cleared and the menu shown again.
    menus()->PushPage(page(MENU_PAGE_OPTIONS));
    fakes::reset();
    Game->Suspend();
    // The menu lies on the stack but not on top. Clearing first keeps it from being there twice,
    // so the stack ends as {16} and not {16, options, 16}.
    EXPECT_EQ(fakes::take(), (Calls{"CSfxPlayer::PauseAll", "MenuManager::ClearMenuStack",
                                    "MenuManager::PushPage(16)", "zqMenu::UnSelectAllItem(16)",
                                    "HUD::ResetAllButton"}));
    EXPECT_EQ(pageStack(), std::vector<int>{16});

    // Not ready yet (still sliding in): the top's exit runs and it is pushed again.
    inGameMenu()->m_isReady = false;
    fakes::reset();
    Game->Suspend();
    // The exit has to come before the stack is cleared, while the page is still on top. The
    // sub-page case above lists no such exit call.
    EXPECT_EQ(fakes::take(), (Calls{"CSfxPlayer::PauseAll", "MenuPage_InGameMenu::OnPageExit",
                                    "MenuManager::ClearMenuStack", "MenuManager::PushPage(16)",
                                    "zqMenu::UnSelectAllItem(16)", "HUD::ResetAllButton"}));
}

TEST_F(StateMachineTest, SuspendOpensNothingWhenPausingIsNotAllowed)
{
    struct Case
    {
        const char* name;
        std::function<void(CMainGame*, MenuPage_InGameMenu*)> setup;
    };
    // Each row breaks a single condition for pausing, with the others met, so a refusal can be put
    // down to that one.
    const Case cases[] = {
        {"pause not allowed", [](CMainGame*, MenuPage_InGameMenu*) { _is_can_pause = false; }},
        {"HUD hidden", [](CMainGame* g, MenuPage_InGameMenu*) { g->m_pHUD->m_isShown = false; }},
        {"in-game menu closing", [](CMainGame*, MenuPage_InGameMenu* p) { p->m_leaveConfirmed = true; }},
        {"not in a level", [](CMainGame* g, MenuPage_InGameMenu*) { g->m_nGameState = GAME_STATE_MAIN_MENU; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Brings back the level state and a new, visible HUD, which undoes the rows that hide the
        // HUD or leave the level. The other two conditions are not covered by it and are set right
        // after.
        inLevel();
        _is_can_pause = true;
        inGameMenu()->m_leaveConfirmed = false;
        c.setup(Game, inGameMenu());
        Game->Suspend();
        // Even when no menu may open, the sounds are paused and held HUD buttons are let go.
        EXPECT_EQ(fakes::take(), (Calls{"CSfxPlayer::PauseAll", "HUD::ResetAllButton"}));
        // inLevel pushes the game state in each round, so the stack is emptied to keep entries
        // from piling up.
        Game->ClearStateStack();
    }
    // This is a global and outlives the fixture; left at false, it would keep later tests from
    // pausing.
    _is_can_pause = true;
}

TEST_F(StateMachineTest, SuspendDropsDragsAndSelectionsOfTheTopPage)
{
    // Outside a level no in-game menu is pushed, so the page under test stays on top.
    Game->m_nGameState = GAME_STATE_MAIN_MENU;
    MenuPage_Sound* sound = static_cast<MenuPage_Sound*>(page(MENU_PAGE_SOUND));
    MenuPage_About* about = static_cast<MenuPage_About*>(page(MENU_PAGE_ABOUT));
    // The grabs are set directly; no touch is played, so a false afterwards is the work of
    // Suspend.
    sound->m_sfxGrabbed = sound->m_bgmGrabbed = true;
    about->m_isTouching = true;

    menus()->PushPage(sound);
    fakes::reset();
    Game->Suspend();
    // The sound page only loses its grabs, while the about page below also gets UnSelectAllItem.
    // No HUD exists in this test, hence no ResetAllButton in either list.
    EXPECT_EQ(fakes::take(), Calls{"CSfxPlayer::PauseAll"});
    EXPECT_FALSE(sound->m_sfxGrabbed);
    EXPECT_FALSE(sound->m_bgmGrabbed);

    // Goes on top of the sound page, which shows that Suspend looks at the top and not at the
    // bottom of the stack.
    menus()->PushPage(about);
    fakes::reset();
    Game->Suspend();
    EXPECT_EQ(fakes::take(), (Calls{"CSfxPlayer::PauseAll", "zqMenu::UnSelectAllItem(15)"}));
    EXPECT_FALSE(about->m_isTouching);
}

TEST_F(StateMachineTest, PauseQueriesAndEffectSlots)
{
    EXPECT_FALSE(Game->CanIngamePause()); // no HUD
    inLevel();
    EXPECT_TRUE(Game->CanIngamePause());
    EXPECT_FALSE(Game->IsIngamePause());
    menus()->PushPage(inGameMenu());
    EXPECT_TRUE(Game->IsIngamePause());
    inGameMenu()->m_leaveConfirmed = true;
    // The menu is still on the stack, but once leaving is confirmed, pausing is refused.
    EXPECT_FALSE(Game->CanIngamePause());

    EXPECT_EQ(Game->getParticle(102), &fakes::control().particles[102]);
    EXPECT_EQ(Game->getBillboard(3), &fakes::control().billboards[3]);
    EXPECT_EQ(Game->getSprite3d(15), &fakes::control().sprites[15]);
    // 15 is the last index accepted; one past it gives null and not a pointer beyond the slots.
    EXPECT_EQ(Game->getSprite3d(16), nullptr);
    delete Game->m_pSpecialFX;
    // Clearing the pointer after the delete is what lets getParticle see that the effects are
    // gone. The id 102, found a moment ago, now gives null.
    Game->m_pSpecialFX = nullptr;
    EXPECT_EQ(Game->getParticle(102), nullptr);
}

TEST_F(StateMachineTest, RestartRequestRestartsTheLevelOnce)
{
    inLevel();
    Game->m_nRestartRequest = 1;
    Game->Update(16);
    Calls calls = fakes::take();
    // Stops the test before the two index accesses below if the log is too short. It asks for at
    // least two calls, since the rest of the update may add more.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "CLevel::Restart(1)");
    EXPECT_EQ(calls[1], "HUD::Reset");
    // Back to -1 within the same update; this is what keeps the next one from restarting again.
    EXPECT_EQ(Game->m_nRestartRequest, -1);
    Game->Update(16);
    calls = fakes::take();
    // An index equal to the size means that the call is not in the log.
    EXPECT_EQ(indexOf(calls, "CLevel::Restart(1)"), calls.size());
}

// The title's two particle effects burn in front of the title and are taken
// out of the scene when it is left.
TEST_F(StateMachineTest, TitleParticlesBurnWhileTheTitleShows)
{
    // Driver, scene manager and nodes are reference counted: each new here is matched by one drop
    // at the end of the test.
    irr::video::CRecordingVideoDriver* driver = new (irr::MEMHINT_NONE) irr::video::CRecordingVideoDriver();
    RecordingSceneManager* smgr = new (irr::MEMHINT_NONE) RecordingSceneManager(driver);
    irr::scene::CParticleSystemSceneNode* nodes[2];
    for (int i = 0; i < 2; ++i)
    {
        nodes[i] = new (irr::MEMHINT_NONE) irr::scene::CParticleSystemSceneNode(true, -1);
        // The scene takes its own reference to the node, and the test keeps the one from new. That
        // second reference keeps the nodes alive for the checks after the title has taken them out
        // of the scene.
        smgr->addChild(nodes[i]);
        // The title looks for its effects in slots 102 and 103, so the real nodes are placed there
        // before it is entered.
        fakes::control().particles[102 + i].node = nodes[i];
    }
    Game->m_nGameState = GAME_STATE_MENU_LOADING;
    Game->SetNextGameState(GAME_STATE_SPLASH, true);
    for (irr::scene::CParticleSystemSceneNode* node : nodes)
    {
        const irr::core::vector3df at = node->getPosition();
        EXPECT_FLOAT_EQ(at.X, 240);
        EXPECT_FLOAT_EQ(at.Y, 195);
        EXPECT_FLOAT_EQ(at.Z, 11);
        ASSERT_NE(node->getEmitter(), nullptr);
        // Equal minimum and maximum give a steady rate of 30 particles a second.
        EXPECT_EQ(node->getEmitter()->getMinParticlesPerSecond(), 30u);
        EXPECT_EQ(node->getEmitter()->getMaxParticlesPerSecond(), 30u);
    }

    // Applied at once, so the exit actions of the title have run when the checks below start.
    Game->SetNextGameState(GAME_STATE_MAIN_MENU, true);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(nodes[i]->getEmitter()->getMinParticlesPerSecond(), 0u);
        EXPECT_EQ(nodes[i]->getEmitter()->getMaxParticlesPerSecond(), 0u);
        EXPECT_EQ(nodes[i]->getParent(), nullptr);
        // The slot forgets the node as well, so no effect still points to one that is about to be
        // dropped.
        EXPECT_EQ(fakes::control().particles[102 + i].node, nullptr);
        // Comes last in the loop because the checks above still read from the node; the scene has
        // already given up its reference.
        nodes[i]->drop();
    }
    smgr->drop();
    driver->drop();
}

// The step-mode key stops the logic; then only the step key runs one step,
// while every frame is still drawn.
TEST_F(StateMachineTest, SingleStepModeRunsLogicOnlyOnTheStepKey)
{
    HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok()) << gl.error();
    inLevel();
    Game->m_pGamePads = CSingleton<GamePadManager>::GetInstance();
    GamePad* pad = Game->m_pGamePads->GetGamePad(0);
    // Runs one frame with the given keys held and returns whether the logic ran and whether the
    // frame was drawn. The keys are released again afterwards, so the next frame can see a new
    // press, and taking the log leaves it empty for that frame.
    auto frame = [&](unsigned int keys) {
        pad->KeyboardKeyPressed(keys);
        Game->Loop();
        pad->KeyboardKeyReleased(keys);
        const Calls calls = fakes::take();
        return std::make_pair(indexOf(calls, "SGS_Game::Update") < calls.size(),
                              indexOf(calls, "SGS_Game::Render") < calls.size());
    };
    // The key works in the very frame it is pressed: the logic is already skipped here, and the
    // second press below already lets it run again.
    EXPECT_EQ(frame(GAMEPAD_KEY_STEP_MODE), std::make_pair(false, true));
    EXPECT_TRUE(Game->m_bSingleStep);
    // Without a key the logic stays stopped, so the mode lasts beyond the frame that switched it
    // on.
    EXPECT_EQ(frame(0), std::make_pair(false, true));
    EXPECT_EQ(frame(GAMEPAD_KEY_STEP), std::make_pair(true, true));
    EXPECT_EQ(frame(GAMEPAD_KEY_STEP_MODE), std::make_pair(true, true));
    EXPECT_FALSE(Game->m_bSingleStep);
}

TEST_F(StateMachineTest, FramesPerSecondOverWindowsOfMoreThanASecond)
{
    HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok()) << gl.error();
    Game->m_nGameState = GAME_STATE_SPLASH;
    // Starts the measuring window at the present time, so the frames below add up from zero.
    Game->m_nFpsLastTime = static_cast<int>(Now);
    for (int i = 0; i < 25; ++i)
    {
        Now += 40;
        Game->Loop();
    }
    // 1000 ms is not yet more than a second.
    EXPECT_EQ(Game->m_nFps, 0);
    // The window is still open after 25 x 40 = 1000 ms, so the frames are kept and no rate is
    // given yet.
    EXPECT_EQ(Game->m_nFpsFrames, 25);
    Now += 40;
    Game->Loop();
    EXPECT_EQ(Game->m_nFps, 25); // 26 x 1000 / 1040
    // Count and time are both cleared, so the next rate is measured over a window of its own.
    EXPECT_EQ(Game->m_nFpsFrames, 0);
    EXPECT_EQ(Game->m_nFpsTime, 0);
}

namespace
{
// Kept outside the test because the clock source is a plain function, which cannot capture a
// local.
unsigned int s_logoClock = 0;
unsigned int logoClock()
{
    return s_logoClock;
}
} // namespace

// The logo shows for 3000 ms while the menus load; then the loading page
// replaces it, once.
TEST_F(StateMachineTest, TheLoadingPageReplacesTheLogoAfterThreeSeconds)
{
    // Takes the place of the fixture's clock, so changes to Now have no effect on the steps below.
    SetGameClockSource(logoClock);
    MenuManager* menus = Game->m_pMenuManager;
    Game->m_nGameState = GAME_STATE_MENU_LOADING;
    menus->m_loadStep = 3;
    menus->m_logoStartTime = 1000;
    // "now" is the clock for the update, "stamp" the value expected in m_logoStartTime after it,
    // and "pushed" whether this update shows the loading page.
    struct Step
    {
        unsigned int now;
        int32_t stamp;
        bool pushed;
    };
    // With the logo begun at 1000, the clock at 3999 gives 2999 ms and the logo stays; 4000 gives
    // exactly 3000 and the page comes. The stamp then turns to -2, which marks the change as done,
    // so 9000 pushes nothing although far more time has passed.
    const Step steps[] = {{3999, 1000, false}, {4000, -2, true}, {9000, -2, false}};
    for (const Step& step : steps)
    {
        // Cleared per step, so that the push of the second step is not counted again in the third.
        fakes::reset();
        s_logoClock = step.now;
        Game->Update(33);
        const Calls calls = fakes::take();
        EXPECT_EQ(menus->m_logoStartTime, step.stamp) << step.now;
        EXPECT_EQ(indexOf(calls, "MenuManager::PushPage(18)") < calls.size(), step.pushed)
            << step.now << ::testing::PrintToString(calls);
    }
    SetGameClockSource(nullptr);
}
