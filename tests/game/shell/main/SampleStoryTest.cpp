// The story of the sample data played through the whole game: a new game
// from the play page plays the opening cut-scene (its puppets walk, a bubble
// speaks a line of the text pack, the skip button ends it) and loads level
// 0; level 0 played with the keys to its end cannon flies the player out
// into the result screen, and the level room then has level 1's door open,
// in the game's record and in the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CBossBee.h"
#include "CBossFlower.h"
#include "CBossOctopus.h"
#include "CBossUFO.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CReadFile.h"
#include "CZipReader.h"
#include "CMainGame.h"
#include "CTrailerActor.h"
#include "FixedFrames.h"
#include "Folders.h"
#include "GS_Splash.h"
#include "GameText.h"
#include "GameShell.h"
#include "HUD.h"
#include "LevelPlayer.h"
#include "MenuManager.h"
#include "PaintRecorder.h"
#include "SampleStory.h"
#include "SampleTexts.h"
#include "SampleWorlds.h"
#include "ShellRunGuard.h"
#include "StoryRun.h"
#include "WaypointKinds.h"
#include "zqMenu.h"

namespace sd = velmora::sampledata;
namespace st = velmora::sampledata::story;
namespace worlds = velmora::sampledata::worlds;
using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;

namespace
{
//! Whether p is (x, y, z) within a hundredth.
bool at(const irr::core::vector3df& p, const float (&xyz)[3])
{
    return std::fabs(p.X - xyz[0]) < 0.01f && std::fabs(p.Y - xyz[1]) < 0.01f && std::fabs(p.Z - xyz[2]) < 0.01f;
}

std::string str(const irr::core::vector3df& p)
{
    return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ", " + std::to_string(p.Z) + ")";
}

//! What a frame's checks read first; the game state goes into states when it
//! changed.
struct StoryFrame
{
    CMainGame* game;
    CLevel* level;
    const zqMenu* top;
    int topId;
    bool inLevel;
};

StoryFrame storyFrame(std::vector<int>& states)
{
    CMainGame* game = getGame();
    MenuManager* menus = game->m_pMenuManager;
    const zqMenu* top = menus ? menus->TopPage() : nullptr;
    if (states.empty() || states.back() != game->m_nGameState)
        states.push_back(game->m_nGameState);
    return {game, game->m_pLevel, top, top ? top->m_id : -1,
            game->m_nGameState == GAME_STATE_IN_LEVEL && game->m_pLevel != nullptr};
}

//! Whether the title is up; it is touched on its first frame.
bool passTitle(CMainGame* game)
{
    GS_Splash* title = dynamic_cast<GS_Splash*>(game->CurrentState());
    if (title && title->m_nFrameCounter == 1)
        velmora::testing::storyTap(240, 160);
    return title != nullptr;
}

//! The sample data with the story's record in a folder of its own, the
//! working folder put back after.
struct StoryFolder
{
    velmora::testing::WorkingFolderGuard guard;
    velmora::testing::TempFolder dir;
};

enum Phase
{
    MENUS,
    OPENING,
    SKIPPED,
    ROOMS,
    LEVEL_ZERO,
    RESULT,
    LEVEL_ROOM,
    DONE
};

struct Seen
{
    Phase phase = MENUS;
    bool mainTapped = false, newGameTapped = false;
    // The opening: its puppets as it began, the girl where the first
    // bubble showed, the bubble's texts, the skip.
    int openingFrames = 0;
    std::vector<int> puppetKinds;
    std::vector<irr::core::vector3df> puppetStarts;
    irr::core::vector3df girlAtBubble, wizardAtBubble;
    std::vector<int> linesDrawn;
    std::wstring firstLine;
    bool letterbox = false;
    int skipFrame = -1, levelAfterSkip = -1;
    bool skipRequested = false;
    bool introDone = false;
    // The rooms after it: the page they began with, the level loaded.
    int firstRoom = -1, levelLoaded = -1;
    // Level 0: the motions he passed, the result, the room after it.
    int levelZeroFrames = 0;
    bool inCannon = false, levelClear = false, result = false;
    int resultFrames = 0;
    int roomPage = -1;
    int levelOneState = -1, levelZeroState = -1;
    std::vector<int> states;
};
} // namespace

class SampleStory : public ::testing::Test, protected StoryFolder
{
};

TEST_F(SampleStory, NewGamePlaysTheOpeningSkipsToLevelZeroWhoseCannonOpensLevelOne)
{
    velmora::testing::installStory(dir, velmora::testing::englishRecord());
    if (HasFatalFailure())
        return;

    Seen seen;
    velmora::testing::LevelZeroDriver driver;
    velmora::testing::DoorWalker rooms(0);
    PaintRecorder paints;
    int frame = 0;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        ++frame;
        const auto [game, level, top, topId, inLevel] = storyFrame(seen.states);

        switch (seen.phase)
        {
        case MENUS:
            if (passTitle(game))
                break;
            if (!seen.mainTapped && topId == MENU_PAGE_MAIN_MENU && top->m_isReady)
            {
                seen.mainTapped = true;
                velmora::testing::storyTap(240, 70);
            }
            else if (!seen.newGameTapped && topId == MENU_PAGE_PLAY && top->m_isReady)
            {
                seen.newGameTapped = true;
                velmora::testing::storyTap(280, 160);
            }
            if (inLevel && level->m_nLevel == st::OpeningLevel)
                seen.phase = OPENING;
            break;
        case OPENING:
        {
            ++seen.openingFrames;
            const std::vector<CDynamicObject*> actors = velmora::testing::puppets(level);
            if (seen.openingFrames == 1)
                for (CDynamicObject* a : actors)
                {
                    seen.puppetKinds.push_back(static_cast<CTrailerActor*>(a)->m_ActorKind);
                    seen.puppetStarts.push_back(a->m_SpawnPos);
                }
            seen.letterbox |= level->m_bInCutScene && !level->m_bFocus;
            for (const PaintRecord& r : paints.Records)
                if (r.kind >= PAINT_CALL_STRING && r.textId >= 1024 && level->m_bDialogue)
                {
                    if (seen.linesDrawn.empty() || seen.linesDrawn.back() != r.textId)
                        seen.linesDrawn.push_back(r.textId);
                    if (r.textId == st::OpeningLines[0] && seen.firstLine.empty())
                    {
                        seen.firstLine = r.text;
                        if (actors.size() == 3)
                        {
                            seen.girlAtBubble = actors[1]->m_Pos;
                            seen.wizardAtBubble = actors[2]->m_Pos;
                        }
                        // The skip button, in the top left corner.
                        velmora::testing::storyTap(20, 20);
                        seen.skipFrame = frame;
                        seen.phase = SKIPPED;
                    }
                }
            if (seen.openingFrames == 900)
                velmora::testing::storyQuit();
            break;
        }
        case SKIPPED:
            // Another bubble would mean the script went on.
            for (const PaintRecord& r : paints.Records)
                if (r.kind >= PAINT_CALL_STRING && r.textId >= 1024 && level && level->m_bDialogue &&
                    r.textId != st::OpeningLines[0])
                    seen.linesDrawn.push_back(r.textId);
            seen.skipRequested |= level && level->m_bSkipRequest;
            if (level && level->m_nLevel != st::OpeningLevel && seen.levelAfterSkip == -1)
            {
                seen.levelAfterSkip = level->m_nLevel;
                seen.introDone = level->m_bIntroDone;
            }
            if (game->m_nGameState == GAME_STATE_MAIN_MENU && topId >= MENU_PAGE_SELECT_WORLD)
            {
                seen.firstRoom = topId;
                seen.phase = ROOMS;
            }
            if (frame - seen.skipFrame == 600)
                velmora::testing::storyQuit();
            break;
        case ROOMS:
            // The world room, its door 0, the level room, its door 0.
            rooms.frame();
            if (game->m_nGameState == GAME_STATE_LEVEL_LOADING && level)
                seen.levelLoaded = level->m_nLevel;
            if (inLevel && seen.levelLoaded == 0)
                seen.phase = LEVEL_ZERO;
            if (rooms.Frames == 1500)
                velmora::testing::storyQuit();
            break;
        case LEVEL_ZERO:
        {
            CBoy* boy = dynamic_cast<CBoy*>(level ? level->m_pPlayer : nullptr);
            driver.frame(++seen.levelZeroFrames, boy);
            if (boy)
            {
                seen.inCannon |= boy->m_Motion == MOTION_FLY_OUT;
                seen.levelClear |= boy->m_Motion == MOTION_LEVEL_CLEAR;
            }
            if (game->m_pHUD && game->m_pHUD->m_showResult)
                seen.phase = RESULT;
            if (seen.levelZeroFrames == 1500)
                velmora::testing::storyQuit();
            break;
        }
        case RESULT:
            seen.result = true;
            // The result screen shows a while, then a touch ends it.
            if (++seen.resultFrames == 60)
                velmora::testing::storyTap(240, 160);
            if (game->m_nGameState == GAME_STATE_MAIN_MENU && topId >= MENU_PAGE_SELECT_LEVEL &&
                topId < MENU_PAGE_SELECT_LEVEL + 6)
            {
                seen.roomPage = topId;
                seen.levelZeroState = game->m_userData.levelStates[0];
                seen.levelOneState = game->m_userData.levelStates[1];
                seen.phase = LEVEL_ROOM;
            }
            if (seen.resultFrames == 900)
                velmora::testing::storyQuit();
            break;
        case LEVEL_ROOM:
            seen.phase = DONE;
            velmora::testing::storyQuit();
            break;
        case DONE:
            break;
        }
        if (frame == 6000)
            velmora::testing::storyQuit();
        paints.clear();
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    const std::string states = ::testing::PrintToString(seen.states);
    EXPECT_EQ(velmora::testing::missingLines(err), "");

    // The opening: the boy, the girl and the wizard at their way points.
    ASSERT_TRUE(seen.newGameTapped) << states;
    ASSERT_GT(seen.openingFrames, 0) << states << err;
    ASSERT_EQ(seen.puppetKinds, (std::vector<int>{st::Boy, st::Girl, st::Wizard}));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(at(seen.puppetStarts[static_cast<size_t>(k)], st::OpeningStart[k]))
            << k << ": " << str(seen.puppetStarts[static_cast<size_t>(k)]);
    EXPECT_TRUE(seen.letterbox);
    // The girl walked to her marker before she spoke; the wizard had not
    // moved yet. Her line is the pack's English words.
    ASSERT_FALSE(seen.firstLine.empty()) << "no bubble of the opening drew its line";
    EXPECT_EQ(seen.firstLine, velmora::testing::gameText(sd::packText(st::OpeningLines[0], 0, true)));
    const float girlStops[3] = {-0.5f, 5.0f, 0.0f};
    EXPECT_TRUE(at(seen.girlAtBubble, girlStops)) << str(seen.girlAtBubble);
    EXPECT_TRUE(at(seen.wizardAtBubble, st::OpeningStart[2])) << str(seen.wizardAtBubble);
    // The skip ended it at its first line and handed over to level 0.
    EXPECT_EQ(seen.linesDrawn, std::vector<int>{st::OpeningLines[0]});
    EXPECT_TRUE(seen.skipRequested);
    EXPECT_EQ(seen.levelAfterSkip, 0);
    EXPECT_TRUE(seen.introDone);
    // The menus load again and open in the world room; its doors lead to
    // level 0.
    EXPECT_EQ(seen.firstRoom, MENU_PAGE_SELECT_WORLD) << states;
    EXPECT_EQ(seen.levelLoaded, 0) << states;

    // Level 0: into the cannon, out by its shot, the level-clear flight,
    // the result screen.
    ASSERT_GT(seen.levelZeroFrames, 0) << states;
    EXPECT_TRUE(seen.inCannon);
    EXPECT_TRUE(driver.Fired);
    EXPECT_TRUE(seen.levelClear);
    ASSERT_TRUE(seen.result) << states;
    // The room of world 0 with level 0 done and level 1's door open.
    EXPECT_EQ(seen.roomPage, MENU_PAGE_SELECT_LEVEL) << states;
    EXPECT_EQ(seen.levelZeroState, LEVEL_STATE_DONE);
    EXPECT_EQ(seen.levelOneState, LEVEL_STATE_OPEN);
    const std::optional<formats::SaveFile> save = formats::readSaveFile(dir.file("velmora.sav"));
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->levelStates[0], LEVEL_STATE_DONE);
    EXPECT_EQ(save->levelStates[1], LEVEL_STATE_OPEN);
}

namespace
{
struct Ending
{
    bool started = false;
    int frames = 0;
    std::vector<int> puppetKinds;
    std::vector<int> linesDrawn;
    std::vector<std::wstring> texts;
    int taps = 0;
    irr::core::vector3df boyAtEnd, girlAtEnd, wizardAtEnd;
    int levelAfter = -1;
    bool menusReached = false;
    int topAtMenus = -1, belowTop = -1;
    int levelAtMenus = -1, continueLevel = -1, gameCompleted = -1;
    std::vector<int> states;
};
} // namespace

// The ending (level 26) as the final level's result starts it, played to its
// own end: the puppets meet, two bubbles speak (each turned by a touch), the
// boy walks home, and the menus come back with the credits over the main
// page, the game still completed and the ending as the level to continue.
TEST_F(SampleStory, EndingPlaysItsScriptAndReturnsToTheMenusWithTheCredits)
{
    formats::SaveFile record = velmora::testing::englishRecord();
    record.gameCompleted = 1;
    for (int32_t& s : record.levelStates)
        s = LEVEL_STATE_DONE;
    for (int32_t& s : record.worldStates)
        s = LEVEL_STATE_DONE;
    velmora::testing::installStory(dir, record);
    if (HasFatalFailure())
        return;

    Ending seen;
    PaintRecorder paints;
    bool asked = false;
    int frame = 0;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        ++frame;
        const auto [game, level, top, topId, inLevel] = storyFrame(seen.states);
        if (!passTitle(game) && !asked && top && top->m_id == MENU_PAGE_MAIN_MENU && top->m_isReady)
        {
            // As the final level's closed result does.
            asked = true;
            level->m_nLevel = st::EndingLevel;
            game->SetNextGameState(GAME_STATE_START_LEVEL, false);
        }
        if (game->m_nGameState == GAME_STATE_IN_LEVEL && level && level->m_nLevel == st::EndingLevel)
        {
            const std::vector<CDynamicObject*> actors = velmora::testing::puppets(level);
            if (!seen.started)
                for (CDynamicObject* a : actors)
                    seen.puppetKinds.push_back(static_cast<CTrailerActor*>(a)->m_ActorKind);
            seen.started = true;
            ++seen.frames;
            for (const PaintRecord& r : paints.Records)
                if (r.kind >= PAINT_CALL_STRING && r.textId >= 1024 && level->m_bDialogue &&
                    (seen.linesDrawn.empty() || seen.linesDrawn.back() != r.textId))
                {
                    seen.linesDrawn.push_back(r.textId);
                    seen.texts.push_back(r.text);
                }
            // A bubble read, a touch turns it.
            if (level->m_bDialogue && seen.frames % 20 == 0)
            {
                velmora::testing::storyTap(300, 200);
                ++seen.taps;
            }
            if (actors.size() == 3)
            {
                seen.boyAtEnd = actors[0]->m_Pos;
                seen.girlAtEnd = actors[1]->m_Pos;
                seen.wizardAtEnd = actors[2]->m_Pos;
            }
        }
        if (seen.started && level && level->m_nLevel != st::EndingLevel && seen.levelAfter == -1)
            seen.levelAfter = level->m_nLevel;
        if (seen.started && !seen.menusReached && game->m_nGameState == GAME_STATE_MAIN_MENU && top &&
            top->m_id != MENU_PAGE_LOAD)
        {
            seen.menusReached = true;
            seen.topAtMenus = top->m_id;
            const MenuManager* menus = game->m_pMenuManager;
            const int below = menus->m_stackTop - 1;
            seen.belowTop = below >= 0 && menus->m_pageStack[below] ? menus->m_pageStack[below]->m_id : -1;
            seen.levelAtMenus = level ? level->m_nLevel : -2;
            seen.continueLevel = game->m_userData.continueLevel;
            seen.gameCompleted = game->m_userData.gameCompleted;
            velmora::testing::storyQuit();
        }
        if (frame == 3000)
            velmora::testing::storyQuit();
        paints.clear();
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    const std::string states = ::testing::PrintToString(seen.states);
    EXPECT_EQ(velmora::testing::missingLines(err), "");

    ASSERT_TRUE(seen.started) << states << err;
    EXPECT_EQ(seen.puppetKinds, (std::vector<int>{st::Boy, st::Girl, st::Wizard}));
    // Both lines in order, in the pack's English words, each turned by one
    // touch (one page each).
    ASSERT_EQ(seen.linesDrawn, (std::vector<int>{st::EndingLines[0], st::EndingLines[1]}));
    EXPECT_EQ(seen.texts[0], velmora::testing::gameText(sd::packText(st::EndingLines[0], 0, true)));
    EXPECT_EQ(seen.texts[1], velmora::testing::gameText(sd::packText(st::EndingLines[1], 0, true)));
    EXPECT_EQ(seen.taps, 2);
    // Where the script left them: the girl where she met him, the wizard
    // fled, the boy on his way home.
    const float girlMeets[3] = {0.4f, 7.0f, 0.0f}, wizardFlees[3] = {8.0f, 22.0f, 4.0f},
                homeward[3] = {-0.4f, 16.0f, 0.0f};
    EXPECT_TRUE(at(seen.girlAtEnd, girlMeets)) << str(seen.girlAtEnd);
    EXPECT_TRUE(at(seen.wizardAtEnd, wizardFlees)) << str(seen.wizardAtEnd);
    EXPECT_TRUE(at(seen.boyAtEnd, homeward)) << str(seen.boyAtEnd);
    // Its end: level 100, then the main page with the credits over it.
    EXPECT_EQ(seen.levelAfter, 100);
    ASSERT_TRUE(seen.menusReached) << states;
    EXPECT_EQ(seen.topAtMenus, MENU_PAGE_ABOUT);
    EXPECT_EQ(seen.belowTop, MENU_PAGE_MAIN_MENU);
    EXPECT_EQ(seen.levelAtMenus, st::EndingLevel);
    EXPECT_EQ(seen.continueLevel, st::EndingLevel);
    EXPECT_EQ(seen.gameCompleted, 1);
}

namespace
{
//! Whether the sample data's archive holds the scene of a level.
bool holdsLevel(const std::string& folder, int level)
{
    irr::io::CReadFile* file = new irr::io::CReadFile((folder + "/data.bar").c_str());
    irr::io::CZipReader zip(file, false, false);
    file->drop();
    return zip.findFile(formats::levelSceneFile(level).c_str()) >= 0;
}

enum class Step
{
    TITLE,
    OPENING,
    ROOMS,
    PLAY,
    RESULT,
    ENDING,
    DONE
};

//! A boss level's boss: its way-point kind and the first state of its
//! death.
struct BossDeath
{
    int level, kind, dying;
};
const BossDeath k_bossDeaths[] = {
    {3, WP_BOSS_FLOWER, CBossFlower::STATE_DYING},   {7, WP_BOSS_OCTOPUS, CBossOctopus::STATE_DYING},
    {11, WP_BOSS_BEE, CBossBee::STATE_DYING},        {15, WP_BOSS_SNOWMAN, 16},
    {19, WP_BOSS_UFO, CBossUFO::STATE_DYING},        {25, WP_BOSS_WIZARD, 15},
};
//! The boss of a boss level, or null for another level.
const BossDeath* bossDeathOf(int level)
{
    for (const BossDeath& b : k_bossDeaths)
        if (b.level == level)
            return &b;
    return nullptr;
}

//! The player of a level: an ordinary level's, or its boss's.
std::unique_ptr<velmora::testing::LevelPlayer> playerOf(int level)
{
    if (!worlds::isBossLevel(level))
        return velmora::testing::ordinaryLevelPlayer(level);
    std::unique_ptr<velmora::testing::LevelPlayer> boss = velmora::testing::earlyBossPlayer(level);
    return boss ? std::move(boss) : velmora::testing::lateBossPlayer(level);
}

struct PlayThrough
{
    Step step = Step::TITLE;
    int level = 0;     //!< the level being reached or played
    int lastLevel = 0; //!< the last level the data holds in a row from 0
    int stepFrames = 0;
    std::vector<int> finished;
    //! Per finished level: the state of the next level's door in the save.
    std::vector<int> nextDoor;
    std::vector<int> entered; //!< levels loaded, in order
    //! Boss levels whose boss died before their result screen; levels where
    //! the player died or lost a life.
    std::vector<int> bossesBeaten, playerDied;
    //! In the level being played: the lives of the last frame, whether its
    //! boss is dying.
    int lives = -1;
    bool bossDying = false;
    bool endingPlayed = false, menusAfterEnding = false;
    int gameCompleted = -1;
    std::vector<int> states;
    std::string stuck; //!< where the run stopped waiting, if it did

    void next(Step s)
    {
        step = s;
        stepFrames = 0;
    }

    //! One frame of the level being played: the player's deaths and lives,
    //! the boss's state.
    void watch(CLevel* played)
    {
        const CBoy* boy = dynamic_cast<const CBoy*>(played ? played->m_pPlayer : nullptr);
        if (!boy)
            return;
        const bool died = boy->m_Motion == MOTION_FAIL || (lives >= 0 && played->m_nLives < lives);
        if (died && (playerDied.empty() || playerDied.back() != level))
            playerDied.push_back(level);
        lives = played->m_nLives;
        const BossDeath* death = bossDeathOf(level);
        if (const CDynamicObject* boss = death ? velmora::testing::firstOfKind(played, death->kind) : nullptr)
            bossDying = bossDying || boss->m_State >= death->dying;
    }
};
} // namespace

// From a new record, level after level through the rooms' doors: each
// level played to its end by its player, an ordinary level to its result, a
// boss level until its boss dies and its result screen follows; the player
// never dies nor loses a life. After each level the save has the next door
// open. After the final boss the ending plays and the main menu comes back
// with the game completed. Every frame of the run is 33 ms of game time, so
// the run plays the same whatever the machine's load, and as fast as its
// frames are drawn.
TEST_F(SampleStory, PlayThroughFromANewRecordOpensEachNextLevel)
{
    velmora::testing::installStory(dir, velmora::testing::englishRecord());
    if (HasFatalFailure())
        return;
    PlayThrough run;
    while (run.lastLevel < LEVEL_INDEX_FINAL_BOSS && holdsLevel(dir.path(), run.lastLevel + 1))
        ++run.lastLevel;
    ASSERT_EQ(run.lastLevel, LEVEL_INDEX_FINAL_BOSS) << "the sample data lacks level " << run.lastLevel + 1;

    std::unique_ptr<velmora::testing::LevelPlayer> player;
    std::unique_ptr<velmora::testing::DoorWalker> rooms(new velmora::testing::DoorWalker(0));
    int frame = 0;
    velmora::testing::FixedFrames clock;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        clock.frame();
        ++frame;
        ++run.stepFrames;
        const auto [game, level, top, topId, inLevel] = storyFrame(run.states);
        switch (run.step)
        {
        case Step::TITLE:
            if (passTitle(game))
                break;
            if (top && (top->m_id == MENU_PAGE_MAIN_MENU || top->m_id == MENU_PAGE_PLAY) && top->m_isReady &&
                run.stepFrames % 20 == 0)
                velmora::testing::storyTap(top->m_id == MENU_PAGE_MAIN_MENU ? 240 : 280,
                                           top->m_id == MENU_PAGE_MAIN_MENU ? 70 : 160);
            if (inLevel && level->m_nLevel == st::OpeningLevel)
                run.next(Step::OPENING);
            break;
        case Step::OPENING:
            // Skipped at once: the story test watches it.
            if (run.stepFrames == 10)
                velmora::testing::storyTap(20, 20);
            if (game->m_nGameState == GAME_STATE_MAIN_MENU && top && top->m_id >= MENU_PAGE_SELECT_WORLD)
                run.next(Step::ROOMS);
            break;
        case Step::ROOMS:
            rooms->frame();
            // Each level loaded is noted once.
            if (game->m_nGameState == GAME_STATE_LEVEL_LOADING && level && run.entered.size() == run.finished.size())
                run.entered.push_back(level->m_nLevel);
            if (inLevel && !run.entered.empty() && run.entered.back() == run.level)
                run.next(Step::PLAY);
            if (run.stepFrames == 2000)
            {
                run.stuck = "level " + std::to_string(run.level) + " not reached through the rooms";
                velmora::testing::storyQuit();
            }
            break;
        case Step::PLAY:
            if (run.stepFrames == 1)
            {
                player = playerOf(run.level);
                run.lives = -1;
                run.bossDying = false;
            }
            run.watch(level);
            player->frame(run.stepFrames, game);
            if (game->m_pHUD && game->m_pHUD->m_showResult)
            {
                if (run.bossDying)
                    run.bossesBeaten.push_back(run.level);
                run.next(Step::RESULT);
            }
            // A boss fight takes longer than a course.
            if (run.stepFrames == (worlds::isBossLevel(run.level) ? 16000 : 3000))
            {
                run.stuck = "no result screen in level " + std::to_string(run.level);
                velmora::testing::storyQuit();
            }
            break;
        case Step::RESULT:
            // Touched again until the screen leaves (a touch may come
            // before it takes touches).
            if (run.stepFrames % 30 == 0)
                velmora::testing::storyTap(240, 160);
            if (game->m_nGameState != GAME_STATE_IN_LEVEL)
            {
                run.finished.push_back(run.level);
                const std::optional<formats::SaveFile> save = formats::readSaveFile(dir.file("velmora.sav"));
                const int next = run.level + 1;
                run.nextDoor.push_back(save && next <= LEVEL_INDEX_FINAL_BOSS ? save->levelStates[next] : -1);
                if (run.level == LEVEL_INDEX_FINAL_BOSS)
                    run.next(Step::ENDING);
                else if (run.level == run.lastLevel)
                {
                    run.next(Step::DONE);
                    velmora::testing::storyQuit();
                }
                else
                {
                    ++run.level;
                    rooms.reset(new velmora::testing::DoorWalker(run.level));
                    run.next(Step::ROOMS);
                }
            }
            if (run.stepFrames == 900)
            {
                run.stuck = "the result screen of level " + std::to_string(run.level) + " stays";
                velmora::testing::storyQuit();
            }
            break;
        case Step::ENDING:
            run.endingPlayed |= inLevel && level->m_nLevel == st::EndingLevel;
            if (inLevel && level->m_bDialogue && run.stepFrames % 20 == 0)
                velmora::testing::storyTap(300, 200);
            if (run.endingPlayed && game->m_nGameState == GAME_STATE_MAIN_MENU && top && top->m_id == MENU_PAGE_ABOUT)
            {
                run.menusAfterEnding = true;
                run.gameCompleted = game->m_userData.gameCompleted;
                run.next(Step::DONE);
                velmora::testing::storyQuit();
            }
            if (run.stepFrames == 3000)
                velmora::testing::storyQuit();
            break;
        case Step::DONE:
            break;
        }
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    const std::string states = ::testing::PrintToString(run.states) + " " + run.stuck;
    EXPECT_EQ(run.stuck, "");
    EXPECT_EQ(velmora::testing::missingLines(err), "");

    std::vector<int> levels, open;
    for (int l = 0; l <= run.lastLevel; ++l)
    {
        levels.push_back(l);
        // The next door open (21-24 are open from the start; the final
        // boss's opens once 20-24 are done); none after the final boss.
        open.push_back(l == LEVEL_INDEX_FINAL_BOSS ? -1 : LEVEL_STATE_OPEN);
    }
    EXPECT_EQ(run.entered, levels) << states;
    EXPECT_EQ(run.finished, levels) << states;
    // Every boss beaten by play, the player alive all the way.
    std::vector<int> bosses;
    for (const BossDeath& b : k_bossDeaths)
        bosses.push_back(b.level);
    EXPECT_EQ(run.bossesBeaten, bosses) << states;
    EXPECT_EQ(run.playerDied, std::vector<int>{}) << states;
    EXPECT_EQ(run.nextDoor, open) << states;
    EXPECT_TRUE(run.endingPlayed) << states;
    EXPECT_TRUE(run.menusAfterEnding) << states;
    EXPECT_EQ(run.gameCompleted, 1);
}

class SampleStoryDoors : public ::testing::TestWithParam<int>, protected StoryFolder
{
};

// Ordinary levels (0, 1) and a boss level (3) entered as a player enters
// them: continue, the world room's door of world 0, the level room's door
// (the centre for the boss), the loading page, the level; then a second in
// it.
TEST_P(SampleStoryDoors, LevelEnteredThroughTheWorldAndLevelRooms)
{
    const int target = GetParam();
    formats::SaveFile record = velmora::testing::englishRecord();
    record.worldStates[0] = LEVEL_STATE_PLAYED;
    // Played before: continue leads to the world room first.
    for (int l = 0; l <= target; ++l)
        record.levelStates[l] = l < target ? LEVEL_STATE_DONE : LEVEL_STATE_PLAYED;
    velmora::testing::installStory(dir, record);
    if (HasFatalFailure())
        return;
    if (!holdsLevel(dir.path(), target))
        GTEST_SKIP() << "the sample data has no level " << target;

    velmora::testing::DoorWalker rooms(target);
    std::vector<int> pages, states;
    bool loadingPage = false;
    int loaded = -1, inLevelFrames = 0, frame = 0;
    velmora::testing::ShellRunGuard shell;
    ::testing::internal::CaptureStderr();
    const int rc = RunGameShell(dir.path().c_str(), [&] {
        const auto [game, level, top, topId, inLevel] = storyFrame(states);
        if (!passTitle(game))
            rooms.frame();
        if (game->m_nGameState == GAME_STATE_MAIN_MENU && top && (pages.empty() || pages.back() != top->m_id))
            pages.push_back(top->m_id);
        if (game->m_nGameState == GAME_STATE_LEVEL_LOADING && game->m_pLevel)
        {
            loaded = game->m_pLevel->m_nLevel;
            loadingPage |= top && top->m_id == MENU_PAGE_LOAD;
        }
        if (game->m_nGameState == GAME_STATE_IN_LEVEL && ++inLevelFrames == 30)
            velmora::testing::storyQuit();
        if (++frame == 3000)
            velmora::testing::storyQuit();
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(velmora::testing::missingLines(err), "");
    // The main page, the play page, the world room, world 0's level room.
    const std::vector<int> rooms0 = {MENU_PAGE_SELECT_WORLD, MENU_PAGE_SELECT_LEVEL};
    EXPECT_TRUE(std::search(pages.begin(), pages.end(), rooms0.begin(), rooms0.end()) != pages.end())
        << ::testing::PrintToString(pages);
    EXPECT_EQ(loaded, target) << ::testing::PrintToString(states);
    EXPECT_TRUE(loadingPage);
    EXPECT_EQ(inLevelFrames, 30) << ::testing::PrintToString(states);
}

INSTANTIATE_TEST_SUITE_P(OrdinaryAndBoss, SampleStoryDoors, ::testing::Values(0, 1, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
