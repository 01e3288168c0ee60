// The game-wide one-byte flags: their values at program start, and the
// reset that brings every one of them back.
#include <gtest/gtest.h>

#include "ActorFlags.h"
#include "CLevel.h"
#include "GameFlags.h"

namespace
{
struct Flag
{
    const char* name;
    // Points at the game's own variable, so the test can overwrite the flag through the table.
    bool* flag;
    bool initial;
};

// _is_can_pause is the one flag that starts true, so a reset that merely cleared everything would
// fail.
const Flag k_flags[] = {
    {"_is_gameover", &_is_gameover, false},       {"_is_hang", &_is_hang, false},
    {"_is_in_air", &_is_in_air, false},           {"_is_magnetic", &_is_magnetic, false},
    {"boss_second_stage", &boss_second_stage, false}, {"_is_boss_dead", &_is_boss_dead, false},
    {"_is_G_reverse", &_is_G_reverse, false},     {"_is_muteki", &_is_muteki, false},
    {"_is_super_muteki", &_is_super_muteki, false}, {"_is_can_pause", &_is_can_pause, true},
    {"boss_first_stage", &boss_first_stage, false},
};

TEST(GameFlags, StartAtTheirDefaultsAndTheResetBringsEveryOneBack)
{
    for (const Flag& f : k_flags)
    {
        EXPECT_EQ(sizeof(*f.flag), 1u) << f.name;
        // Needs the flags untouched so far: a test run earlier in the same process that left one
        // changed would fail this.
        EXPECT_EQ(*f.flag, f.initial) << f.name << " at program start";
    }
    // Inverts each flag first, so one that the reset skips shows up.
    for (const Flag& f : k_flags)
        *f.flag = !f.initial;
    velmora::testing::resetGameFlags();
    for (const Flag& f : k_flags)
        EXPECT_EQ(*f.flag, f.initial) << f.name << " after the reset";
}
} // namespace
