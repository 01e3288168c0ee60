#ifndef VELMORA_SAMPLEDATA_SAMPLE_WORLDS_H
#define VELMORA_SAMPLEDATA_SAMPLE_WORLDS_H

// Levels 1-25 of the sample data: six worlds of four levels each (the
// sixth holds six), each level a short lane along +y with the player's way
// point and path, a check point and the world objects, enemies and bosses
// its world shows, met on the player's way. An ordinary level ends at its
// end cannon (a static object, the level adds the cannon the player
// enters), a boss level with the boss's death. The actors' models, one file per model name
// the levels ask for, carry the clips and named nodes their classes use;
// the sprite actors' pictures are sprite banks. Tests read the layout from
// here.

#include <cstdint>
#include <string>
#include <vector>

#include "LevelBuilder.h"
#include "SpriteBankWriter.h"

namespace velmora
{
namespace sampledata
{
namespace worlds
{
//! The levels made here (26 and 27, the ending and the opening, are not).
const int FirstLevel = 1, LastLevel = 25;
//! Every level index the game loads, 0-27.
const int LevelCount = 28;

//! The lane the player walks: x -3..3 along +y, the ground's top at z 0
//! from y GroundStart to the level's length.
const float LaneHalfWidth = 3.0f;
const float GroundStart = -5.0f;
//! A boss level's ground reaches past the lane on the camera's side to
//! GroundSide, past SideColumns columns SideStep apart from x SideStart
//! (rows RowStep apart from y FirstRow), where arena pieces may stand.
const float SideStart = 6.0f, SideStep = 3.0f;
const int SideColumns = 4;
const float FirstRow = 2.0f, RowStep = 3.0f;
const float GroundSide = SideStart + SideColumns * SideStep;
//! A boss level's length.
const float BossLength = 32.0f;
//! The final battle's ride: the stretch of y the scrolling view runs over
//! before it moves everything back, and where the dragon waits, ahead of the
//! middle of the first stage's arena.
const float RideLoop = 26.0f, DragonAhead = 5.5f;
//! The player's way point; his path goes along the lane (x 0) to the
//! level's path end.
const float PlayerStart[3] = {0.0f, 0.0f, 1.0f};
//! A boss level's check point on the lane.
const float CheckpointPos[3] = {0.0f, 10.0f, 0.0f};

//! An ordinary level is a course along the player's path (x 0): what he
//! meets stands on it from y CourseStart on; what cannot stand in his way
//! (the pieces that only show, or that belong to another actor) stands
//! beside it at x AsideX, on the far side from the camera (which looks from
//! +x), so that nothing comes between the camera and the boy. The course
//! ends with the check point, then the end cannon CannonAfterCheckpoint
//! further on, then ground for EndRunOut more.
const float CourseStart = 5.0f;
const float AsideX = -2.0f;
const float CannonAfterCheckpoint = 5.0f;
const float EndRunOut = 6.0f;
//! A gap the player crosses on a platform: the platform (a flat box
//! PlatformHalf long either way from its middle, its top at the ground's)
//! waits at the gap's near side until he stands on it, then carries him
//! once to the far side; a dead floor lies DeadDepth below the gap.
const float PlatformHalf = 1.5f;
const float DeadDepth = 3.0f;
//! A mob of the course starts MobReach ahead of its stretch and walks back
//! and forth over it toward the player.
const float MobReach = 2.0f;

//! The world of a level as the level counts it (0-5).
int worldOf(int level);
//! Whether the level ends with its boss's death (3, 7, 11, 15, 19, 25).
bool isBossLevel(int level);
//! The end of the player's path on the lane (y).
float pathEnd(int level);

//! Background banks 12-16: frame 0 the panorama, 1-3 clouds, 4 the
//! decoration (the second layer in world 2), each a flat colour.
const int FirstBackgroundBank = 12, LastBackgroundBank = 16;
//! The panorama's colour of a background bank (ARGB).
uint32_t panoramaColour(int bank);
formats::BuiltBank background(int bank);

//! The level music ids of levels 1-25 (their background music table).
std::vector<int> levelMusic();

//! The way-point kinds the level makes beside a way point's own (the
//! static object's cannon, the tongue, the flower's head, the pirate's
//! cannon, the satellite, the boomerang); empty for none.
std::vector<int> companionKinds(int kind);
//! The kind an actor of a way point of that kind is counted under in the
//! level's actors (bonus items count as items, the second biscuit kind as
//! biscuits); -1 for the kinds that make no actor (markers, path points,
//! triggers).
int countedKind(int kind);
//! The colour of an actor type's model: red and blue apart.
formats::sample::Colour modelColour(int type);
} // namespace worlds

//! Level L (1-25) as it is played.
formats::LevelFiles sampleLevel(int level);
//! Every level 0-27, by index: level 0 (grown by levelScale for
//! measuring), 1-25, the ending (26) and the opening (27).
std::vector<formats::LevelFiles> sampleLevels(int levelScale = 1);
//! The models of every actor type the levels' way points and projectile
//! pools make, one per model file, with the clips and nodes their classes
//! use, their colour in a texture of their own; the player's models (in
//! level 0's files) are not among them.
std::vector<formats::ModelSpec> actorModels(const std::vector<formats::LevelFiles>& levels);
//! The sprite banks of the sprite actors' type ids (4096 on) not made
//! elsewhere: bank index and its bank.
std::vector<std::pair<int, formats::BuiltBank>> actorSpriteBanks();
//! "scripts.bar"'s content: 28 entries, each level's at its index.
formats::Bytes sampleScripts(const std::vector<formats::LevelFiles>& levels);

} // namespace sampledata
} // namespace velmora

#endif
