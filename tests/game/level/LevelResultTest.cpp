// The level's results: the score, check points and a won level in the save
// record and its file, the restart of a loaded level, the start camera.

#include "ActorFlags.h"
#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "CameraCallLog.h"
#include "CMainGame.h"
#include "HUD.h"
#include "LevelContext.h"
#include "SaveFile.h"
#include "SoundRecorder.h"
#include "UserData.h"
#include "WaypointKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace formats = velmora::formats;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::RecordingActor;
using velmora::testing::SoundCall;
using velmora::testing::SoundRecorder;

//! Counts the frame updates it gets.
class CountingActor : public RecordingActor
{
public:
    explicit CountingActor(int typeId) : RecordingActor(typeId) {}
    void Update(long dt) override
    {
        updates.push_back(dt);
        // A copy of m_Step as it stands during the call; the member may be changed again before
        // the test can look at it.
        stepAtUpdate = m_Step;
    }
    std::vector<long> updates;
    float stepAtUpdate = -1.0f;
};

//! A level with a player on a two-point path whose way point names script
//! row 0 (the boss's introduction in a boss level).
formats::LevelFiles PlayerLevel(int index)
{
    formats::LevelFiles files(index);
    auto& e = files.level.entry;
    // Way point 0 is the player's start and links to way point 1, 30 away, so that the two form
    // his path. Script row 0 hangs on the start, where a boss level picks it up as the
    // introduction.
    e.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).link(1).scriptRow(0);
    e.waypoint(1, {0, 30, 0}).kindIs(WP_PATH_POINT);
    e.script(5).action(SCRIPT_ACT_SET_BITS, {1});
    return files;
}

//! The player level of the index, loaded, with its player.
struct LoadedLevel
{
    // The level is loaded only if the bench came up, and the player is looked for only after a
    // good load. boy is null if either step failed or the player is no CBoy, so a test that checks
    // boy has checked ok as well.
    explicit LoadedLevel(int index) : bench(PlayerLevel(index))
    {
        ok = bench.ok() && bench.loadLevel();
        boy = ok ? dynamic_cast<CBoy*>(bench.level().m_pPlayer) : nullptr;
    }
    CLevel& level() { return bench.level(); }

    LevelContext bench;
    bool ok = false;
    CBoy* boy = nullptr;
};

TEST(LevelResult, ScoreIsLivesDiamondsAndTheItemBonus)
{
    // A life counts 100, a diamond 1, and the mask adds 200 for one item, 400 for two and 600 for
    // all three: 3 lives, 42 diamonds and mask 5 (two bits) give 300 + 42 + 400 = 742. The masks 8
    // and -1 are outside 0 to 7 and add 400 as well, so 99 diamonds with mask 8 give 499.
    const struct
    {
        int lives, diamonds, mask, score;
    } cases[] = {
        {3, 42, 5, 742}, {0, 0, 0, 0},    {1, 7, 1, 307},   {1, 7, 2, 307},  {1, 7, 4, 307},
        {2, 0, 3, 600},  {2, 0, 6, 600},  {2, 0, 7, 800},   {0, 99, 8, 499}, {0, 0, -1, 400},
    };
    CLevel level;
    for (const auto& c : cases)
    {
        level.m_nLives = c.lives;
        level.m_nDiamonds = c.diamonds;
        level.m_nLevelMask = c.mask;
        EXPECT_EQ(c.score, level.CalcLevelScore()) << c.lives << " " << c.diamonds << " " << c.mask;
    }
}

// The check point goes into the record and the file; the best score only rises.
TEST(LevelResult, CheckPointIsStoredAndSaved)
{
    LoadedLevel loaded(5);
    ASSERT_NE(loaded.boy, nullptr);
    LevelContext& bench = loaded.bench;
    CLevel& level = loaded.level();
    CBoy* boy = loaded.boy;
    USER_DATA& record = bench.game().m_userData;

    // The score to be saved is 742 in both rounds. The first round starts from an equal best score
    // and leaves it; the second starts from 700 and has it raised.
    for (int best : {742, 700})
    {
        record.bestScores[5] = best;
        level.m_nLives = 3;
        level.m_nDiamonds = 42;
        level.m_nLevelMask = 5;
        boy->m_CheckPointPos = vector3df(1.5f, -2.0f, 3.25f);
        _is_saved_magnetic = true;
        level.m_Camera.m_nMode = CAM_PATH;
        level.SaveCheckPoint();
        EXPECT_EQ(record.bestScores[5], 742) << best;
        const auto file = formats::readSaveFile(bench.folder() + "/velmora.sav");
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->lives, 3);
        EXPECT_EQ(file->diamonds, 42);
        EXPECT_EQ(file->specialItems[5], 5);
        EXPECT_EQ(file->bestScores[5], 742);
        EXPECT_EQ(file->checkPointLevel, 5);
        EXPECT_EQ(file->checkPointPos[0], 1.5f);
        EXPECT_EQ(file->checkPointPos[1], -2.0f);
        EXPECT_EQ(file->checkPointPos[2], 3.25f);
        EXPECT_EQ(file->magnetic, 1);
        EXPECT_EQ(file->cameraMode, CAM_PATH);
    }
}

struct UnlockCase
{
    const char* name;
    int level;
    std::vector<int> doneBefore;        //!< level states set to done first
    std::vector<std::pair<int, int>> levelStates; //!< (level, state) afterwards
    std::vector<std::pair<int, int>> worldStates; //!< (world, state) afterwards
    int gameCompleted;
};

// Levels done, worlds and levels opened; what is not named stays.
TEST(LevelResult, AWonLevelOpensTheNextLevelAndWorld)
{
    const int D = LEVEL_STATE_DONE, O = LEVEL_STATE_OPEN, L = LEVEL_STATE_LOCKED;
    // Winning 3 or 19 ends a world and opens the next. World 5 differs: level 25 opens when the
    // levels 20 to 24 are all done. Winning 23 after 20 and 21 leaves 22 and 24, so 25 stays
    // locked; winning 24 after 20 to 23 opens it. World 5 itself is done with level 25, which also
    // completes the game.
    const UnlockCase cases[] = {
        {"stage", 1, {}, {{1, D}, {2, O}, {3, L}}, {{0, O}, {1, L}}, 0},
        {"boss of world 0", 3, {}, {{3, D}, {4, O}, {5, L}}, {{0, D}, {1, O}}, 0},
        {"boss of world 4", 19, {}, {{19, D}, {20, O}}, {{4, D}, {5, O}}, 0},
        {"world 5, not all done", 23, {20, 21}, {{23, D}, {25, L}}, {{5, L}}, 0},
        {"world 5 all done", 24, {20, 21, 22, 23}, {{24, D}, {25, O}}, {{5, L}}, 0},
        {"final boss", 25, {}, {{25, D}}, {{5, D}, {4, L}}, 1},
    };
    for (const UnlockCase& c : cases)
    {
        CMainGame* game = getGame();
        USER_DATA& record = game->m_userData;
        // The record belongs to the global game object and still holds the previous case. It is
        // reset first, then all levels and all worlds but 0 are locked, so that a state opened by
        // mistake shows up in the checks.
        SetNewUserData(record);
        for (int l = 0; l < USER_DATA_LEVEL_COUNT; ++l)
            record.levelStates[l] = L;
        for (int w = 0; w < USER_DATA_WORLD_COUNT; ++w)
            record.worldStates[w] = L;
        record.worldStates[0] = O;
        for (int l : c.doneBefore)
            record.levelStates[l] = D;
        record.checkPointLevel = c.level;
        record.checkPointPos[0] = 4.0f;
        _is_boss_dead = true;
        CLevel level;
        level.m_nLevel = c.level;
        level.m_nLives = 2;
        level.m_nDiamonds = 3;
        level.m_nLevelMask = 1;
        level.SaveShowResult(false);
        for (auto [l, s] : c.levelStates)
            EXPECT_EQ(record.levelStates[l], s) << c.name << ": level " << l;
        for (auto [w, s] : c.worldStates)
            EXPECT_EQ(record.worldStates[w], s) << c.name << ": world " << w;
        EXPECT_EQ(record.gameCompleted, c.gameCompleted) << c.name;
        EXPECT_EQ(record.bestScores[c.level], 403) << c.name;
        EXPECT_EQ(record.specialItems[c.level], 1) << c.name;
        EXPECT_EQ(record.lives, 2) << c.name;
        EXPECT_EQ(record.diamonds, 3) << c.name;
        // The check point is gone.
        EXPECT_EQ(record.checkPointLevel, -1) << c.name;
        EXPECT_EQ(record.checkPointPos[0], 0.0f) << c.name;
        EXPECT_FALSE(_is_boss_dead) << c.name;
    }
}

// The ending, the opening and the index after the ending have no entries in
// the level tables: only lives, diamonds and the check point change.
TEST(LevelResult, LevelsWithoutTableEntriesWriteNoLevelTable)
{
    // 26, 27 and 100 lie past the last table entry, 25, and -1 before the first, so both ends of
    // the range need a check; without it the writes would land in other fields of the record or
    // outside it.
    for (int index : {26, 27, 100, -1})
    {
        USER_DATA& record = getGame()->m_userData;
        SetNewUserData(record);
        for (int l = 0; l < USER_DATA_LEVEL_COUNT; ++l)
        {
            record.levelStates[l] = l % 4;
            record.specialItems[l] = l % 8;
            record.bestScores[l] = 1000 + l;
        }
        // The level below gets the same lives and diamonds, so storing them leaves the bytes of
        // the record as they were.
        record.lives = 7;
        record.diamonds = 8;
        _is_saved_magnetic = false;
        const USER_DATA before = record;
        CLevel level;
        level.m_nLevel = index;
        level.m_nLives = 7;
        level.m_nDiamonds = 8;
        level.m_nLevelMask = 7;
        level.SaveShowResult(false);
        EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record)) << "level " << index;
        level.SaveCheckPoint();
        EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record)) << "level " << index;
    }
}

TEST(LevelResult, ShowResultOpensTheResultScreenAndSaves)
{
    formats::LevelFiles files = PlayerLevel(2);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    CLevel& level = bench.level();
    level.m_nLevel = 2;
    level.m_nLives = 4;
    level.m_nDiamonds = 12;
    level.m_nLevelMask = 0;
    bench.hud().m_showResult = false;
    // Called first with false, which must leave the screen closed; the second call then has to
    // open it. Both win the same level with the same counters, so the repeat leaves the best score
    // at 4 * 100 + 12 = 412.
    level.SaveShowResult(false);
    EXPECT_FALSE(bench.hud().m_showResult);
    level.SaveShowResult(true);
    EXPECT_TRUE(bench.hud().m_showResult);
    const auto file = formats::readSaveFile(bench.folder() + "/velmora.sav");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->levelStates[2], LEVEL_STATE_DONE);
    EXPECT_EQ(file->levelStates[3], LEVEL_STATE_OPEN);
    EXPECT_EQ(file->bestScores[2], 412);
    EXPECT_EQ(file->lives, 4);
}

struct IntroCase
{
    int level;
    bool storedCheckPoint;
    bool intro;
};

// A boss level started afresh runs the player's script row (the boss's
// introduction); right after loading without the settling update, later
// with one.
TEST(LevelResult, RestartRunsTheBossIntroductionAndSettlesLater)
{
    // Levels 3 and 25 are boss levels and start script row 0. With a stored check point level 3
    // skips it, and level 2 is no boss level, so its script index stays at -1 although its way
    // point names the same row.
    const IntroCase cases[] = {{3, false, true}, {25, false, true}, {3, true, false}, {2, false, false}};
    for (const IntroCase& c : cases)
    {
        LoadedLevel loaded(c.level);
        ASSERT_TRUE(loaded.ok) << c.level;
        LevelContext& bench = loaded.bench;
        CLevel& level = loaded.level();
        CountingActor* actor = velmora::testing::makeActor<CountingActor>(bench, 20, WP_STATIC_OBJECT, {0, 5, 0});
        ASSERT_NE(actor, nullptr);
        // One nonzero coordinate is enough to count as a stored check point; checkPointLevel is
        // left alone here.
        if (c.storedCheckPoint)
            bench.game().m_userData.checkPointPos[2] = 1.0f;
        // Loading sets the flag and the first restart clears it. That is why the same call behaves
        // differently the second time, and why the order of the two blocks matters.
        ASSERT_TRUE(level.m_bJustLoaded);
        level.Restart(false);
        EXPECT_EQ(level.m_nCurScript, c.intro ? 0 : -1) << c.level;
        EXPECT_TRUE(actor->updates.empty()) << c.level;
        EXPECT_FALSE(level.m_bJustLoaded);

        velmora::testing::CameraCallLog camera;
        level.Restart(false);
        EXPECT_EQ(level.m_nCurScript, c.intro ? 0 : -1) << c.level;
        if (c.intro)
        {
            // The settling update is a single one with a time of 1 and a step of 0.001. The step
            // is already in force during the update and still stands after it.
            EXPECT_EQ(actor->updates, std::vector<long>{1}) << c.level;
            EXPECT_EQ(actor->stepAtUpdate, 0.001f);
            EXPECT_EQ(actor->m_Step, 0.001f);
        }
        else
            EXPECT_TRUE(actor->updates.empty()) << c.level;
        EXPECT_FALSE(camera.calls.empty());
    }
}

// Lives, diamonds and items by the kind of restart; no restart starts dead.
TEST(LevelResult, RestartTakesLivesFromTheRecordOrKeepsThem)
{
    // A restart from the check point keeps the level's own lives, diamonds and items; the other
    // kind takes all three from the record. In either case zero lives become 3.
    const struct
    {
        bool checkPoint;
        int lives, recordLives;
        int wantLives, wantDiamonds, wantMask;
    } cases[] = {
        {true, 5, 2, 5, 33, 6},  // kept
        {true, 0, 2, 3, 33, 6},  // refilled
        {false, 5, 2, 2, 57, 4}, // from the record
        {false, 5, 0, 3, 57, 4}, // a record with no lives
        {false, 0, 0, 3, 57, 4},
    };
    LoadedLevel loaded(1);
    ASSERT_TRUE(loaded.ok);
    CLevel& level = loaded.level();
    USER_DATA& record = loaded.bench.game().m_userData;
    for (const auto& c : cases)
    {
        record.lives = c.recordLives;
        record.diamonds = 57;
        record.specialItems[1] = 4;
        level.m_nLives = c.lives;
        level.m_nDiamonds = 33;
        level.m_nLevelMask = 6;
        level.Restart(c.checkPoint);
        EXPECT_EQ(level.m_nLives, c.wantLives) << c.checkPoint << " " << c.lives << " " << c.recordLives;
        EXPECT_EQ(level.m_nDiamonds, c.wantDiamonds) << c.checkPoint;
        EXPECT_EQ(level.m_nLevelMask, c.wantMask) << c.checkPoint;
    }
}

// Everything else a restart puts back, and the music by the kind of restart.
TEST(LevelResult, RestartResetsTheLevelState)
{
    LoadedLevel loaded(3);
    ASSERT_NE(loaded.boy, nullptr);
    LevelContext& bench = loaded.bench;
    CLevel& level = loaded.level();
    CBoy* boy = loaded.boy;
    CMainGame& game = bench.game();
    for (bool checkPoint : {true, false})
    {
        boy->m_CheckPointPos = vector3df(1, 2, 3);
        // Differs from the player's own (1, 2, 3), so it shows which one he ends with. Being
        // nonzero, it also keeps level 3 from starting its boss introduction, which would put
        // m_nCurScript at 0 instead of -1.
        game.m_userData.checkPointPos[0] = 1.0f;
        level.m_bPlayMusic = false;
        // The fields from here on get values that a restart has to change, so a forgotten reset
        // fails.
        level.m_bInCutScene = level.m_bDialogue = level.m_bFocus = level.m_bStars = true;
        level.m_bActionDone = level.m_bAdvance = level.m_bDialogueTouch = true;
        level.m_bSkipRequest = level.m_bSkipped = true;
        level.m_nCurScript = level.m_nCurAction = level.m_nCurActionType = 4;
        level.m_nWaitTime = level.m_nFocusTime = level.m_nStarsTime = 9;
        level.m_nDialogueLine = level.m_nDialogueLines = level.m_nSavedCamMode = 2;
        level.m_fSavedCamDistance = 3.0f;
        level.m_pFocusActor = level.m_pPlayer;
        level.m_fBgScroll = level.m_fBgScroll2 = 40.0f;
        level.m_nCloudTime = 77;
        level.m_vPrevCamDir = vector3df(1, 0, 0);
        level.m_nBgFrames = 4;
        boss_second_stage = true;
        bench.hud().m_blackout = 1;
        bench.hud().m_curtainY = 0;
        game.m_nGameClock = 900;
        MsgObject msg;
        msg.m_ReceiverUid = 0;
        msg.m_Time = game.m_nFrameTimeStamp + 100000;
        level.StoreDelayedMessage(&msg);
        game.m_nFrameTimeStamp = 7;
        setRand(99);
        // The restart draws the clouds' heights from the same generator. Drawing three numbers
        // from seed 99 and then seeding with 99 again foretells them, which works as long as
        // nothing in Restart draws a random number before the clouds do.
        const int y0 = getRand(1, 25), y1 = getRand(1, 25), y2 = getRand(1, 25);
        setRand(99);
        SoundRecorder::clear();

        level.Restart(checkPoint);

        EXPECT_EQ(game.m_nFrameTimeStamp, static_cast<int>(bench.now()));
        EXPECT_EQ(game.m_nGameClock, 0);
        EXPECT_TRUE(level.m_DelayedMsgs.empty());
        EXPECT_FALSE(boss_second_stage);
        // Without the check point the player's own is dropped and he takes
        // the record's.
        EXPECT_EQ(boy->m_CheckPointPos, checkPoint ? vector3df(1, 2, 3) : vector3df(1, 0, 0));
        for (bool flag : {level.m_bInCutScene, level.m_bDialogue, level.m_bFocus, level.m_bStars, level.m_bActionDone,
                          level.m_bAdvance, level.m_bDialogueTouch, level.m_bSkipRequest, level.m_bSkipped})
            EXPECT_FALSE(flag);
        EXPECT_EQ(level.m_nCurScript, -1);
        EXPECT_EQ(level.m_nCurAction, -1);
        EXPECT_EQ(level.m_nCurActionType, -1);
        EXPECT_EQ(level.m_nWaitTime + level.m_nFocusTime + level.m_nStarsTime, 0);
        EXPECT_EQ(level.m_nDialogueLine + level.m_nDialogueLines + level.m_nSavedCamMode, 0);
        EXPECT_EQ(level.m_fSavedCamDistance, 0.0f);
        EXPECT_EQ(level.m_pFocusActor, nullptr);
        EXPECT_EQ(level.m_pBgSprite, game.m_pSprites ? game.m_pSprites[12] : nullptr);
        EXPECT_EQ(level.m_fBgScroll, 0.0f);
        EXPECT_EQ(level.m_fBgScroll2, 0.0f);
        EXPECT_EQ(level.m_nCloudTime, 0);
        EXPECT_EQ(level.m_vPrevCamDir, vector3df(100, 0, 0));
        EXPECT_EQ(level.m_nBgFrames, 0);
        const int ys[3] = {y0, y1, y2};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(level.m_Clouds[i].x, CLevel::BG_CLOUD_NOT_PLACED);
            EXPECT_EQ(level.m_Clouds[i].y, ys[i]);
        }
        EXPECT_EQ(bench.hud().m_blackout, 0);
        EXPECT_EQ(bench.hud().m_curtainY, -320);
        // From a check point the music starts at once, else at the next drawing.
        EXPECT_EQ(SoundRecorder::count(SoundCall::PlayMusic, 81), checkPoint ? 1 : 0);
        // m_bPlayMusic is the request for that later start: it was cleared above and has to be set
        // just when no music was started here.
        EXPECT_EQ(level.m_bPlayMusic, !checkPoint);
    }
}

TEST(LevelResult, StartCameraByLevel)
{
    // Levels 0, 26 and 100 show the defaults: target camera, distance 15.5 and no height
    // following. Level 2 alone in this table follows the height; 4 and 6 have a pitch of their
    // own, and 7, 11, 15, 19 and 25 a greater distance.
    const struct
    {
        int level, mode;
        float pitch, distance;
        bool followHeight;
    } cases[] = {
        {2, CAM_PATH, -0.0072256629f, 15.5f, true},    {3, CAM_FIXED, -0.0072256629f, 15.5f, false},
        {4, CAM_TARGET, -0.0595855452f, 15.5f, false}, {6, CAM_TARGET, -0.0595855452f, 15.5f, false},
        {7, CAM_FIXED, -0.0072256629f, 18.0f, false},  {11, CAM_TARGET, -0.0072256629f, 19.0f, false},
        {15, CAM_TARGET, -0.0072256629f, 17.5f, false}, {19, CAM_TARGET, -0.0072256629f, 19.0f, false},
        {25, CAM_FIXED, -0.0072256629f, 19.0f, false}, {0, CAM_TARGET, -0.0072256629f, 15.5f, false},
        {26, CAM_TARGET, -0.0072256629f, 15.5f, false}, {100, CAM_TARGET, -0.0072256629f, 15.5f, false},
    };
    USER_DATA& record = getGame()->m_userData;
    SetNewUserData(record);
    for (const auto& c : cases)
    {
        velmora::testing::CameraCallLog camera;
        CLevel level;
        level.m_nLevel = c.level;
        // Pitch and distance start at 1 and the following flag at the opposite of what is wanted,
        // so a field that InitLevelStartCam leaves unset fails the check.
        level.m_Camera.m_fPitch = 1.0f;
        level.m_Camera.m_fDistance = 1.0f;
        level.m_Camera.m_bFollowHeight = !c.followHeight;
        level.InitLevelStartCam(false);
        EXPECT_EQ(level.m_Camera.m_nMode, c.mode) << c.level;
        EXPECT_EQ(level.m_Camera.m_fPitch, c.pitch) << c.level;
        EXPECT_EQ(level.m_Camera.m_fDistance, c.distance) << c.level;
        EXPECT_EQ(level.m_Camera.m_bFollowHeight, c.followHeight) << c.level;
        ASSERT_EQ(camera.calls.size(), 1u);
        EXPECT_EQ(camera.calls[0].args, (std::vector<float>{static_cast<float>(c.mode), 1.0f}));
    }
}

// A stored path camera is taken up again; from a check point a running path
// camera just goes on.
TEST(LevelResult, StartCameraFromACheckPoint)
{
    // The stored camera is taken up if its level is the current one, 5, and its mode is CAM_PATH;
    // if either differs, the level's usual target camera is set. With CAM_PATH already running, a
    // start from the check point leaves the mode and the height following alone.
    const struct
    {
        const char* name;
        bool fromCheckPoint;
        int modeBefore, storedLevel, storedMode;
        int mode;
        bool followHeight; //!< true when untouched
    } cases[] = {
        {"path camera running", true, CAM_PATH, -1, 0, CAM_PATH, true},
        {"path camera stored", false, CAM_TARGET, 5, CAM_PATH, CAM_PATH, false},
        {"path camera stored, from the check point", true, CAM_TARGET, 5, CAM_PATH, CAM_PATH, false},
        {"other camera stored", false, CAM_TARGET, 5, CAM_FIXED, CAM_TARGET, false},
        {"stored for level 0", false, CAM_TARGET, 0, CAM_PATH, CAM_TARGET, false},
    };
    for (const auto& c : cases)
    {
        USER_DATA& record = getGame()->m_userData;
        SetNewUserData(record);
        record.checkPointLevel = c.storedLevel;
        record.cameraMode = c.storedMode;
        CLevel level;
        level.m_nLevel = 5;
        level.m_Camera.m_nMode = c.modeBefore;
        // Starts as true, since the set-up for level 5 makes it false; a true afterwards shows
        // that this part was skipped.
        level.m_Camera.m_bFollowHeight = true;
        level.InitLevelStartCam(c.fromCheckPoint);
        EXPECT_EQ(level.m_Camera.m_nMode, c.mode) << c.name;
        EXPECT_EQ(level.m_Camera.m_bFollowHeight, c.followHeight) << c.name;
        EXPECT_EQ(level.m_Camera.m_fPitch, -0.0595855452f) << c.name;
    }
}

// The path camera's set-up already sees the level's height following: away
// from level 2 it keeps the distance of 19.
TEST(LevelResult, StoredPathCameraOfALoadedLevelTakesItsDistance)
{
    LoadedLevel loaded(5);
    ASSERT_NE(loaded.boy, nullptr);
    CLevel& level = loaded.level();
    level.Restart(false);
    ASSERT_NE(loaded.boy->m_PathGraph.m_pCurPathList, nullptr);
    // Stored after the first restart, which therefore leaves the usual target camera of level 5.
    // The second restart then goes by the stored record and not by the case of a path camera
    // already running.
    loaded.bench.game().m_userData.checkPointLevel = 5;
    loaded.bench.game().m_userData.cameraMode = CAM_PATH;
    // Set by hand to the wrong value for level 5: the restart has to clear it before the path
    // camera picks its distance, or the distance could differ from 19.
    level.m_Camera.m_bFollowHeight = true;
    level.Restart(true);
    EXPECT_EQ(level.m_Camera.m_nMode, CAM_PATH);
    EXPECT_FALSE(level.m_Camera.m_bFollowHeight);
    EXPECT_EQ(level.m_Camera.m_fDistance, 19.0f);
}

} // namespace
