#include "ActorFlags.h"

#include "CDynamicObject.h"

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
bool _is_fall = false;
bool _is_on_ground = false;
bool _is_in_water = false;
bool _is_ext_speed = false;
bool _is_move = false;
bool _is_jump = false;
bool _is_attack = false;
bool _is_cant_move = false;
bool _is_cant_attack = false;
bool _is_invalid_process = false;
bool _is_edge_forward = false;
bool _is_saved_magnetic = false;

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
    _is_fall = false;
    _is_on_ground = false;
    _is_in_water = false;
    _is_ext_speed = false;
    _is_move = false;
    _is_jump = false;
    _is_attack = false;
    _is_cant_move = false;
    _is_cant_attack = false;
    _is_invalid_process = false;
    _is_edge_forward = false;
    _is_saved_magnetic = false;
    _is_forward = true;
}
