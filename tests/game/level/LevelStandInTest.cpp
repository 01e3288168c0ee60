// The level's world and stage of a level index.

#include "CLevel.h"

#include <gtest/gtest.h>

namespace
{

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

TEST(Level, PausingIsAllowedAtProgramStart)
{
    EXPECT_TRUE(_is_can_pause);
}

} // namespace
