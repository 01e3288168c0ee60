/*
 * Turns the numbers the loaders work with into what they load: model types into scene files,
 * sprite types into banks, levels and menu scenes into animator counts, and a level into the two
 * numbers of its file name. A table entry is found by its position alone and nothing here checks a
 * range, so an index must be tested before use and entries must keep their order.
 */
#include "Scene3dInternal.h"

// Types may share a file and still differ elsewhere: 77 and 78 both load "rock", but ModelScale
// gives them 1.2 and 1.08.
const char names[104][30] = {
    "hero", "diamond", "box", "hero_ice", "leaf", "wenhao", "status", "jelly", "mob1", "board_meduim",
    "board_small", "board_big", "board_huge", "honey_board_meduim", "honey_board_small", "honey_board_big",
    "honey_board_huge", "mob_white", "mob_armet", "mob_shield", "cannon2", "cannon", "mob_bee", "stone",
    "dandelion", "seed", "gate", "gate_2", "move_board", "dizuo", "checkpoint", "hero_fly", "cloud", "wood_box",
    "wood_box_1", "wood_box_2", "wood_box_3", "tree", "fall_stone", "lupai", "bird", "mob_touge", "touge",
    "hero_robin", "magicbox", "arrow", "boss_1", "mob_stingbee", "hero_fat", "biscuit", "candle", "mob_box",
    "rotate_platform_1", "rotate_platform_2", "mob_fish", "mob_private", "starfish", "xuanwo", "hurt_lighting",
    "seagull", "mob_acaleph", "swordfish", "bonus_fish", "bonus_fish", "mutong", "mob_shell", "mob_shell_1",
    "boss_2", "knife", "fork", "boss_3", "chuxu", "ball", "cannon_metal", "book", "mozhi", "xuanwo_blue", "rock",
    "rock", "shadow", "board_yuan", "board_flex", "mobs_penguin", "mob_yeti", "ice_1", "mob_snow_man",
    "mob_space", "device", "mob_ufo", "mob_ufo_2", "ball_1", "boss_4", "trace_cannon", "board_snow", "bottom",
    "boss_ufo", "boss_final", "board_meduim", "boss_final_1", "mob_connon", "mob_stingbee_1", "mob_bee_1", "boy",
    "girl"};

const int k_spr_idx[36] = {17, 17, 29, 19, 21, 18, 24, 20, 22, 26, 28, 30, 23, 32, 31, 27, 33, 34,
                           35, 36, 38, 37, 39, 40, 42, 43, 45, 46, 47, 48, 49, 51, 52, 50, 53, 56};

// A count of 0, as for level 7, means that no animator file is tried.
const int k_levelAnimCount[28] = {5, 5, 5, 2, 6, 7, 7, 0, 2, 2, 2, 2, 2, 2, 2, 3, 5, 5, 4, 3, 1, 4, 2, 2, 4, 5, 3, 3};

const int k_menuAnimCount[7] = {8, 6, 7, 6, 7, 7, 3};

void Scene3dLevelFileNumbers(int level, int& w, int& s)
{
    // Tested first, because the last branch would turn 27 into 6 and 8.
    if (level == 27)
    {
        w = 1;
        s = 0;
    }
    else if (level <= 19)
    {
        // Four levels to a group: level 5 gives 2 and 2, level 19 gives 5 and 4.
        w = level / 4 + 1;
        s = level % 4 + 1;
    }
    else
    {
        w = 6;
        s = level - 19;
    }
}
