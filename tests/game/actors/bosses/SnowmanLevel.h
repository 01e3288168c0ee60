#ifndef VELMORA_TESTS_SNOWMAN_LEVEL_H
#define VELMORA_TESTS_SNOWMAN_LEVEL_H

// Level 15 written for the snowman boss: three floors that step down, one a
// stage, each 6 below the one before (the top one a ledge at z 3 where the
// player starts); on each floor a snow-board switch, the snowman's stand
// point of that stage, linked to its board 3.6 behind it. The snowman's way
// point is at switch 0, with its facing point toward the player (-y) and
// three floor points under the boards: the first two level with the next
// stage's floor (where the player lands and the next switch lies), the last
// in a pit below the bottom floor.

#include <string>
#include <vector>

#include "ActorFlags.h"
#include "CBossSnowMan.h"
#include "CLevel.h"
#include "CSnowBoard.h"
#include "CSnowBoardSwitch.h"
#include "ObjectLevel.h"
#include "SoundRecorder.h"

namespace velmora
{
namespace testing
{

const int k_snowmanWp = 2;
const int k_snowClipMs = 300;
//! The tops of the stages' floors.
const float k_floorZ[3] = {3, -3, -9};
const irr::core::vector3df k_switchPos[3] = {{0, 10, k_floorZ[0]}, {6, 10, k_floorZ[1]}, {12, 10, k_floorZ[2]}};
const irr::core::vector3df k_floorPos[3] = {{0, 13.6f, k_floorZ[1]}, {6, 13.6f, k_floorZ[2]}, {12, 13.6f, -13}};
//! Way-point ids of the first switch and the first board.
const int k_switchWp = 7;
const int k_boardWp = 10;

//! The level's files with `switches` switches (and boards) and `floors`
//! floor points.
inline formats::LevelFiles snowmanFiles(int switches = 3, int floors = 3)
{
    formats::LevelFiles files = objectFiles(15);
    formats::ModelSpec man(gameModelNames()(91));
    man.boxLo = {-0.5f, -0.5f, 0.0f};
    man.boxHi = {0.5f, 0.5f, 2.0f};
    man.child("left", -0.5f, 0, 1.5f).child("right", 0.5f, 0, 1.5f);
    for (const char* c : {"idle", "attack_snow_mid", "attack_snow_hig", "attack_bomb_bot", "be_attack_back", "laugh",
                          "jump_ready", "jump_inair", "jump_land", "hurt_fall", "fall_attack", "jump_fall",
                          "laugh_air", "attack_in_sky", "jump_on_fire"})
        for (const char* side : {"_l", "_r"})
            man.clip(std::string(c) + side, k_snowClipMs);
    man.clip("die", k_snowClipMs);
    files.models.push_back(man);
    for (int type : {93, 94})
    {
        formats::ModelSpec m(gameModelNames()(type));
        m.boxLo = {-0.5f, -0.5f, -0.1f};
        m.boxHi = {0.5f, 0.5f, 0.1f};
        for (const char* c : {"idle", "idle2", "crash", "close", "push", "lift", "pushed"})
            m.clip(c, k_snowClipMs);
        files.models.push_back(m);
    }
    auto& lv = files.level;
    // The floors, each under the whole arena this side of the boards.
    for (float top : k_floorZ)
        lv.collide(formats::ColKind::Solid, formats::shape::box({-20, -5, top - 1}, {20, 12, top}));
    // 2: the snowman; 3 its facing point; 4-6 floor points (markers past
    // `floors`); 7-9 switches (markers past `switches`); 10-12 boards.
    auto& wp = lv.waypoint(WP_BOSS_SNOWMAN, v3(k_switchPos[0]));
    wp.link(3);
    for (int i = 0; i < floors; ++i)
        wp.link(static_cast<int16_t>(4 + i));
    lv.waypoint(WP_PATH_POINT, {0, 5, 3}).flagsAre(1);
    for (int i = 0; i < 3; ++i)
        lv.waypoint(i < floors ? WP_PATH_POINT : WP_MARKER, v3(k_floorPos[i])).flagsAre(2);
    for (int i = 0; i < 3; ++i)
        if (i < switches)
            lv.waypoint(WP_SNOW_BOARD_SWITCH, v3(k_switchPos[i])).link(static_cast<int16_t>(k_boardWp + i));
        else
            lv.waypoint(WP_MARKER, {0, 0, -50});
    for (int i = 0; i < 3; ++i)
        lv.waypoint(WP_SNOW_BOARD, v3(k_switchPos[i] + irr::core::vector3df(0, 3.6f, 0)));
    return files;
}

} // namespace testing
} // namespace velmora

#endif
