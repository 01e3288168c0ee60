// The level's world and stage of a level index.

#include "CLevel.h"
#include "CMainGame.h"
#include "GamePad.h"
#include "GameUtils.h"

#include <gtest/gtest.h>

namespace
{

// Level indices 0 to 19 hold four stages a world, so 19 = 4 * 4 + 3 is world 4, stage 3. From 20
// to 25 the world is 5 and the stage is the index less 20. The rows from 26 up keep that
// subtraction but report world 0, so 100 gives stage 80.
TEST(Level, WorldAndStageOfEveryKindOfLevelIndex)
{
    struct Case
    {
        int level, world, stage;
    };
    const Case cases[] = {
        {0, 0, 0},   {3, 0, 3},  {19, 4, 3}, {20, 5, 0},
        {25, 5, 5},  {26, 0, 6}, {27, 0, 7}, {100, 0, 80},
    };
    CLevel level;
    for (const Case& c : cases)
    {
        level.m_nLevel = c.level;
        EXPECT_EQ(c.world, level.GetCurWorld()) << "level " << c.level;
        EXPECT_EQ(c.stage, level.GetCurLevel()) << "level " << c.level;
    }
}

TEST(Level, BossLevelsAreStageThreeOfTheFirstFiveWorldsAndTheFinalOne)
{
    // 23 is stage 3 of world 5, yet it is no boss level: that world has its boss at 25. The row
    // for -1 checks that an index below the first level is accepted and is no boss.
    const struct
    {
        int level;
        bool boss;
    } cases[] = {{-1, false}, {0, false}, {3, true}, {7, true}, {18, false}, {19, true},
                 {22, false}, {23, false}, {25, true}, {26, false}, {27, false}};
    CLevel level;
    for (const auto& c : cases)
    {
        level.m_nLevel = c.level;
        EXPECT_EQ(c.boss, level.IsBossLevel()) << "level " << c.level;
    }
}

TEST(Level, AdjustHpWrapsOnceAndCapsLives)
{
    // Each row is one call. 1 - 3 = -2 becomes 98 and costs a life, while 10 + 250 = 260 gives up
    // a single hundred and stays at 160. At 99 lives the wrap to 0 diamonds still happens but adds
    // no life.
    const struct
    {
        int diamonds, lives, n;
        int wantDiamonds, wantLives;
    } cases[] = {
        {97, 2, 5, 2, 3},     // a hundred make a life
        {1, 4, -3, 98, 3},    // below 0 costs one
        {50, 2, 10, 60, 2},   // no wrap
        {99, 99, 1, 0, 99},   // lives capped
        {10, 5, 250, 160, 6}, // one wrap per call at most
        {0, 5, -150, -50, 4},
        {0, 0, 0, 0, 0},
    };
    CLevel level;
    for (const auto& c : cases)
    {
        level.m_nDiamonds = c.diamonds;
        level.m_nLives = c.lives;
        level.AdjustHp(c.n);
        EXPECT_EQ(c.wantDiamonds, level.m_nDiamonds) << c.diamonds << " + " << c.n;
        EXPECT_EQ(c.wantLives, level.m_nLives) << c.diamonds << " + " << c.n;
    }
}

TEST(Level, PausingIsAllowedAtProgramStart)
{
    // The flag is a global read without any setup, so a test that changes it must put it back.
    EXPECT_TRUE(_is_can_pause);
}

TEST(Level, LoadTakesTheRecordAndKeepsOnlyThisLevelsCheckPoint)
{
    // A reference to the game's own record, so what DoLoad writes there shows up in the checks
    // below.
    USER_DATA& record = getGame()->m_userData;
    struct Case
    {
        int stored, loaded;
        bool kept;
    };
    const Case cases[] = {{5, 6, false}, {5, 5, true}, {-1, 0, false}, {27, 27, true}};
    for (const Case& c : cases)
    {
        // The record outlives each pass, so it is renewed before the case fills it. The values set
        // below all differ from the cleared ones (0, or -1 for pathIndex), which lets the checks
        // tell kept from cleared.
        SetNewUserData(record);
        record.lives = 4;
        record.diamonds = 57;
        record.checkPointLevel = c.stored;
        record.checkPointPos[1] = -2.5f;
        record.magnetic = 1;
        record.pathIndex = 3;
        record.cameraMode = 2;
        record.bossStage = 1;
        CLevel level;
        level.m_nLevel = c.loaded;
        // No "scripts.bar" here: the first step refuses the level, after the
        // record's part of it.
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(level.DoLoad(), -1) << c.stored << " -> " << c.loaded;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(1, level.m_nLoadStep);
        EXPECT_EQ(4, level.m_nLives);
        EXPECT_EQ(57, level.m_nDiamonds);
        // The record takes the loaded level's index in both outcomes, even when the old check
        // point is dropped.
        EXPECT_EQ(c.loaded, record.checkPointLevel);
        EXPECT_EQ(c.kept ? -2.5f : 0.0f, record.checkPointPos[1]) << c.stored << " -> " << c.loaded;
        EXPECT_EQ(c.kept ? 1 : 0, record.magnetic);
        EXPECT_EQ(c.kept ? 3 : -1, record.pathIndex);
        EXPECT_EQ(c.kept ? 2 : 0, record.cameraMode);
        EXPECT_EQ(c.kept ? 1 : 0, record.bossStage);
        // Lives and diamonds stay with the record, not elsewhere.
        EXPECT_EQ(4, record.lives);
    }
}

unsigned int fixedNow()
{
    // A constant time lets the stamp be compared exactly.
    return 123456;
}

TEST(Level, RestartResetsTheClockThePadAndStampsNow)
{
    CMainGame* game = getGame();
    game->m_nGameClock = 5000;
    game->m_nFrameTimeStamp = 7;
    GamePad* pad = CSingleton<GamePadManager>::GetInstance()->GetGamePad(0);
    ASSERT_NE(nullptr, pad);
    pad->KeyboardKeyPressed(GAMEPAD_KEY_JUMP);
    pad->KeyboardUpdateKeys();
    // This second press comes after the key update, so the pad holds both processed keys and a
    // press still waiting when Restart runs.
    pad->KeyboardKeyPressed(GAMEPAD_KEY_ATTACK);
    ASSERT_NE(0u, pad->m_nKeys);
    SetGameClockSource(fixedNow);
    CLevel level;
    level.Restart(false);
    // The clock source is global, so it is put back before the checks; later tests would otherwise
    // run at a frozen time.
    SetGameClockSource(nullptr);
    EXPECT_EQ(0, game->m_nGameClock);
    EXPECT_EQ(123456, game->m_nFrameTimeStamp);
    EXPECT_EQ(0u, pad->m_nKeys);
    EXPECT_EQ(0u, pad->m_nKeysPressed);
    EXPECT_EQ(0u, pad->m_nPendingPress);
}

} // namespace
