/*
 * Holds plain global flags that any code including the header can change directly; a flag added
 * here needs its own line in ResetActorFlags, which clears each by name.
 */
#include "ActorFlags.h"

bool _is_gameover = false;
bool _is_hang = false;
bool _is_in_air = false;
bool _is_magnetic = false;
bool _is_G_reverse = false;
bool _is_muteki = false;
bool _is_super_muteki = false;
bool _is_boss_dead = false;
bool boss_first_stage = false;
bool boss_second_stage = false;

void ResetActorFlags()
{
    _is_gameover = false;
    _is_hang = false;
    _is_in_air = false;
    _is_magnetic = false;
    _is_G_reverse = false;
    _is_muteki = false;
    _is_super_muteki = false;
    _is_boss_dead = false;
    boss_first_stage = false;
    boss_second_stage = false;
}
