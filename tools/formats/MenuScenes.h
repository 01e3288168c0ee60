#ifndef VELMORA_FORMATS_MENU_SCENES_H
#define VELMORA_FORMATS_MENU_SCENES_H

// The front end's door rooms ("level_0_<n>.bdae" and their animator files
// "level_0_<n>_ani<i>.bdae"): a floor round the room's centre and a coloured
// door at each of the given angles (degrees, counter-clockwise from +x)
// DoorRadius away. Door i (from 1) is the node "Door<ii>" with, beside it,
// the nodes the front end shows or hides per door: its light "L_<ii>" (a
// plate on top of the door), "LT_<ii>", "Group<ii>" and its effect "FX_<ii>".
// Animator file i moves door i down into the floor: clip 0 shut, 1 opening,
// 2 open. A file past the doors moves the room's exit node "Exit".

#include <cstdint>
#include <string>
#include <vector>

#include "SceneSpec.h"

namespace velmora
{
namespace formats
{
class ZipWriter;

struct MenuRoom
{
    std::vector<float> doorAngles;     //!< degrees
    std::vector<uint32_t> doorColours; //!< ARGB, one a door
    uint32_t floorColour = 0xFF5A8C3C;
    uint32_t lightColour = 0xFFF0E628;
    int animatorFiles = 0;             //!< written 1..animatorFiles
};

namespace menuroom
{
//! Distance of the doors' centres from the room's centre, their size and
//! the floor's half width.
const float DoorRadius = 6.0f;
const float DoorHalfWidth = 0.8f, DoorHeight = 4.0f;
const float LightHeight = 0.3f;
const float FloorHalfWidth = 10.0f;
//! The animator files' timeline: clips 0-2 over DoorTimeMs.
const int DoorTimeMs = 3000;
} // namespace menuroom

//! The name of a numbered door node ("L_%.2d" and number 3 give "L_03").
std::string menuRoomNode(const char* format, int number);
//! The room's scene.
SceneSpec menuRoomScene(const MenuRoom& room);
//! Animator file i (from 1).
SceneSpec menuRoomAnimator(const MenuRoom& room, int i);
//! Adds the room n's scene and animator files to zip.
void addMenuRoom(ZipWriter& zip, int n, const MenuRoom& room);

} // namespace formats
} // namespace velmora

#endif
