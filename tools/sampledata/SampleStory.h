#ifndef VELMORA_SAMPLEDATA_SAMPLE_STORY_H
#define VELMORA_SAMPLEDATA_SAMPLE_STORY_H

// The two cut-scene levels of the sample data: the opening (level 27,
// "level_1_0.bdae", entry 0 of "scripts.bar"), in which the wizard carries
// the girl off and the boy sets out after them, and the ending (level 26,
// "level_6_7.bdae", entry 27), in which the boy and the girl walk home. Each
// is a short lane with the hidden player, whose way point runs the script,
// and three cut-scene puppets (way-point kind 56) that walk to marker way
// points and speak in bubbles. Tests read the layout from here.

#include <cstdint>
#include <string>
#include <vector>

#include "LevelBuilder.h"

namespace velmora
{
namespace sampledata
{
namespace story
{
//! The level indices.
const int OpeningLevel = 27;
const int EndingLevel = 26;
//! The puppets' way-point parameter 0: which model plays them.
const int16_t Wizard = 0, Boy = 10, Girl = 11;
//! The way points of both levels: the player (running script row 0) and
//! his path point, the three puppets, then the markers they walk to.
const int PlayerWaypoint = 0;
const int BoyWaypoint = 2, GirlWaypoint = 3, WizardWaypoint = 4;
//! Where each puppet stands at the start (x, y, z) of the opening and of
//! the ending.
const float OpeningStart[3][3] = {{0.0f, 2.0f, 0.0f}, {-1.5f, 6.0f, 0.0f}, {2.5f, 9.0f, 2.0f}};
const float EndingStart[3][3] = {{-1.0f, 4.0f, 0.0f}, {1.0f, 4.0f, 0.0f}, {6.0f, 12.0f, 0.0f}};
//! The script row both levels run.
const int ScriptRow = 0;
//! The dialogue lines (string ids of the second text pack), in order.
const int OpeningLines[3] = {1043, 1044, 1045};
const int EndingLines[2] = {1080, 1081};
//! Level 2's line at its start: the path moves on, keep up.
const int KeepUpLine = 1046;
//! A dialogue action's parameters for a line: the box in the sky over the
//! puppets' heads, its tail down toward them (style 0), the text where the
//! style puts it, inside the box.
std::vector<int16_t> bubble(int line);
//! Colours (ARGB) of the lane and of the backdrop wall.
const uint32_t OpeningGround = 0xFF46A050, OpeningWall = 0xFF5A8CDC;
const uint32_t EndingGround = 0xFFC8A03C, EndingWall = 0xFF8C3CB4;
} // namespace story

//! The opening cut-scene level (27).
formats::LevelFiles openingLevel();
//! The ending cut-scene level (26).
formats::LevelFiles endingLevel();

} // namespace sampledata
} // namespace velmora

#endif
