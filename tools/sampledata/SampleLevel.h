#ifndef VELMORA_SAMPLEDATA_SAMPLE_LEVEL_H
#define VELMORA_SAMPLEDATA_SAMPLE_LEVEL_H

// Level 0 of the sample data (world 1, stage 1, "level_1_1.bdae"): a lane
// along +y with a textured ground, a pit, a raised platform and an end wall,
// the player's way point above the ground with his path, one scripted way
// point, a check point and the end cannon, and the models the level and
// the player load. The generator writes
// it; tests read its layout from here.

#include <cstdint>

#include "LevelBuilder.h"
#include "SpriteBankWriter.h"

namespace velmora
{
namespace sampledata
{
namespace level0
{
//! The level index and its entry of "scripts.bar" (the file holds 28).
const int Level = 0;
const int ScriptsEntries = 28;
//! The lane is x -3..3; the ground's top is z 0 over y -5..12 and 15..30,
//! the pit (col_dead at its bottom) between.
const float LaneHalfWidth = 3.0f;
const float GroundTop = 0.0f;
const float GroundStart = -5.0f, PitStart = 12.0f, PitEnd = 15.0f, GroundEnd = 30.0f;
const float PitBottom = -3.0f;
//! The platform: y 6..9, its top at 0.6.
const float PlatformStart = 6.0f, PlatformEnd = 9.0f, PlatformTop = 0.6f;
//! The end wall at y 28, 3 high.
const float WallY = 28.0f, WallTop = 3.0f;
//! The player's way point and his path points.
const float PlayerStart[3] = {0.0f, 0.0f, 1.0f};
const float PathPoints[2][3] = {{0.0f, 14.0f, 0.0f}, {0.0f, 27.0f, 0.0f}};
//! Way point 3 runs script row 0: one scene sound (index 0).
const int ScriptedWaypoint = 3;
const int ScriptRow = 0;
//! The check point on the lane between the platform and the cannon, and the
//! level's end: a static object (its base, model type 20) with its cannon
//! (model type 21) on it, between the platform and the pit (the player's
//! path does not carry him past its corner at y 14); walked into, the
//! cannon takes the player, and its shot flies him out of the level.
const float CheckpointPos[3] = {0.0f, 9.5f, 0.0f};
const float CannonPos[3] = {0.0f, 10.5f, 0.0f};
const int CannonBaseModel = 20, CannonModel = 21;
//! The way points of the level as played.
const int Waypoints = 6;

//! Colours (ARGB): the ground texture's two halves, platform, wall and the
//! animated decoration; they differ in red and blue.
const uint32_t GroundLeft = 0xFF3CA028, GroundRight = 0xFF2C8C50;
const uint32_t PlatformColour = 0xFFDC2828;
const uint32_t WallColour = 0xFF283CDC;
const uint32_t DecorColour = 0xFFE6D21E;
const char* const GroundTexture = "level_1_1_ground.tga";

//! Background bank 12: frame 0 the 512-pixel panorama, 1-3 clouds, 4 the
//! decoration, each a flat colour.
const int BackgroundBank = 12;
const int PanoramaWidth = 512, PanoramaHeight = 128;
const uint32_t PanoramaColour = 0xFF78B4F0;
const uint32_t CloudColours[3] = {0xFFF0F0FA, 0xFFE6E6F0, 0xFFDCDCE6};
const uint32_t BackgroundDecorColour = 0xFFB45A3C;

//! The level music and its file.
const int Music = 73;
} // namespace level0

//! The level's scene, animator file, way points and models; a scale above 1
//! adds, for measuring, (scale - 1) times 8 way points beside the lane, 64
//! collision triangles under it and 8 shown boxes.
formats::LevelFiles levelZero(int scale = 1);
//! "scripts.bar"'s content: 28 entries, entry 1 level 0, the others empty.
formats::Bytes levelZeroScripts(int scale = 1);
//! The same with another entry for level 0 (a damaged copy, for tests).
formats::Bytes levelZeroScripts(const formats::LevelEntry& entry);
//! Background bank 12 and its picture.
formats::BuiltBank levelZeroBackground();
//! The ground texture: left and right halves in the two ground colours.
formats::Bytes levelZeroGroundTexture();

} // namespace sampledata
} // namespace velmora

#endif
