// The game-wide one-byte flags: their values at program start, and the
// reset that brings every one of them back.
#include <gtest/gtest.h>

#include "ActorFlags.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "GameFlags.h"

namespace
{
struct Flag
{
    const char* name;
    bool* flag;
    bool initial;
};

const Flag k_flags[] = {
    {"_is_gameover", &_is_gameover, false},       {"_is_hang", &_is_hang, false},
    {"_is_in_air", &_is_in_air, false},           {"_is_magnetic", &_is_magnetic, false},
    {"boss_second_stage", &boss_second_stage, false}, {"_is_boss_dead", &_is_boss_dead, false},
    {"_is_G_reverse", &_is_G_reverse, false},     {"_is_muteki", &_is_muteki, false},
    {"_is_super_muteki", &_is_super_muteki, false}, {"_is_can_pause", &_is_can_pause, true},
    {"boss_first_stage", &boss_first_stage, false},
    {"_is_fall", &_is_fall, false},               {"_is_on_ground", &_is_on_ground, false},
    {"_is_forward", &_is_forward, true},          {"_is_in_water", &_is_in_water, false},
    {"_is_ext_speed", &_is_ext_speed, false},     {"_is_move", &_is_move, false},
    {"_is_jump", &_is_jump, false},               {"_is_attack", &_is_attack, false},
    {"_is_cant_move", &_is_cant_move, false},     {"_is_cant_attack", &_is_cant_attack, false},
    {"_is_invalid_process", &_is_invalid_process, false}, {"_is_edge_forward", &_is_edge_forward, false},
    {"_is_saved_magnetic", &_is_saved_magnetic, false},
};

TEST(GameFlags, StartAtTheirDefaultsAndTheResetBringsEveryOneBack)
{
    for (const Flag& f : k_flags)
    {
        EXPECT_EQ(sizeof(*f.flag), 1u) << f.name;
        EXPECT_EQ(*f.flag, f.initial) << f.name << " at program start";
    }
    for (const Flag& f : k_flags)
        *f.flag = !f.initial;
    velmora::testing::resetGameFlags();
    for (const Flag& f : k_flags)
        EXPECT_EQ(*f.flag, f.initial) << f.name << " after the reset";
}
} // namespace
