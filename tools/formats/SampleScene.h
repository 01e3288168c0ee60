#ifndef VELMORA_FORMATS_SAMPLE_SCENE_H
#define VELMORA_FORMATS_SAMPLE_SCENE_H

// A small but complete scene database file and its texture, as the game's
// data archive would hold them:
//
//   "character": a skinned figure of 241 vertices over 12 joints, textured
//     with "sample_skin.tga" (left half of the texture colour Body, right
//     half colour Limb); torso, pelvis and head show Body, arms and legs Limb
//   clips "walk" (0-1000 ms: the arms rise to the horizontal at 500 ms and
//     fall back, the legs swing) and "idle" (1100-2000 ms: the arms held
//     half raised)
//   triggered events: footsteps at 250 and 750 ms, a breath at 1500 ms
//   "bot": a modular character of two skins, merged into one mesh: its left
//     module (x -4..-0.5, y -3..3 in the bind pose, colour Body) on joint
//     "bot_l" at (0, 20, 0), its right module (x 0.5..4, y -3..3, colour
//     Limb) on joint "bot_r" at (0, 18, 0)
//   "eye": a perspective camera at (0, 0, -40) whose target is the character
//   "lamp": a point light at (0, 30, -30)
//   "sparks": an emitter (transparent material over "sample_spark.tga")
//     acted on by the gravity force "gravity"
//
// The figure stands in the z = 0 plane facing the camera. Bind pose, world
// units: pelvis x -3..3, y -1..0; torso x -3..3, y 0..9; head x -2..2,
// y 10..14; arms x +-(4..6), y 1..9 hanging from shoulders at (+-5, 9);
// legs x +-(1..3), y -11..-1 hanging from hips at (+-2, -1).
//
//   formats::ZipWriter zip;
//   formats::addSampleScene(zip);
//   zip.writeFile(folder + "/data.bar");

#include <cstdint>
#include <vector>

#include "BdaeAnimation.h"
#include "BdaeWriter.h"
#include "ByteOutput.h"

namespace velmora
{
namespace formats
{
class ZipWriter;

namespace sample
{
//! Names inside the archive.
constexpr const char* SceneFile = "sample.bdae";
constexpr const char* SkinTexture = "sample_skin.tga";
constexpr const char* SparkTexture = "sample_spark.tga";
constexpr const char* Archive = "data.bar";

//! Texture colours (red, green, blue): they differ in red and blue.
struct Colour
{
    uint8_t r, g, b;
};
constexpr Colour Body = {230, 60, 20};
constexpr Colour Limb = {30, 90, 220};
constexpr Colour Spark = {250, 250, 120};

//! Node UIDs (joints use their UID as scope id).
constexpr const char* Character = "character";
constexpr const char* CameraNode = "camera_node";
constexpr const char* LightNode = "lamp_node";
constexpr const char* EmitterNode = "sparks_node";
constexpr const char* ForceNode = "gravity_node";
constexpr const char* ModularNode = "bot";
constexpr const char* ModuleJoints[2] = {"bot_l", "bot_r"};
constexpr float ModuleJointY[2] = {20, 18};

//! Shoulder joints in the bind pose; the arm hangs 8 units below each.
constexpr float ShoulderX = 5;
constexpr float ShoulderY = 9;
constexpr float ArmLength = 8;

//! The left arm's turn about z in degrees (counter-clockwise as seen with
//! +x to the right and +y up; the right arm turns the other way): 0 at 0 ms,
//! 90 at 500 ms, 0 at 1000 ms, 45 from 1100 ms on.
float leftArmTurn(int32_t ms);

//! Clips {name, start, end}, in the library's order.
struct ClipSpan
{
    const char* name;
    int32_t start;
    int32_t end;
};
constexpr ClipSpan Walk = {"walk", 0, 1000};
constexpr ClipSpan Idle = {"idle", 1100, 2000};

//! A pose of the figure at a time: the left arm's and the left leg's turns
//! about z in degrees (the right ones turn the other way).
struct Pose
{
    int32_t ms;
    float arm;
    float leg;
};
//! The sample scene's poses: "walk" swings arms and legs, "idle" holds the
//! arms half raised.
constexpr Pose Poses[5] = {{0, 0, 0}, {500, 90, 30}, {1000, 0, 0}, {1100, 45, 0}, {2000, 45, 0}};

//! The figure's height (feet to the top of the head) and its feet's y.
constexpr float FigureHeight = 25;
constexpr float FeetY = -11;
//! How far the figure's backs lie behind its faces (along +z).
constexpr float FigureDepth = 1;

//! Triggered events: times (ms) and values.
constexpr int32_t EventTimes[3] = {250, 750, 1500};
constexpr uint32_t EventValues[3] = {1, 2, 3};

//! The light: colour bytes, intensity and attenuation (constant, linear,
//! quadratic); its node's position.
constexpr uint8_t LightColour[4] = {255, 240, 200, 255};
constexpr float LightIntensity = 1.0f;
constexpr float LightAttenuation[3] = {1.0f, 0.01f, 0.0f};
constexpr float LightPosition[3] = {0, 30, -30};

//! The camera node's position; the emitter node's position.
constexpr float CameraPosition[3] = {0, 0, -40};
constexpr float EmitterPosition[3] = {0, -15, 0};

//! The (first) character's vertex count and joint count.
constexpr uint32_t VertexCount = 241;
constexpr uint32_t JointCount = 12;
} // namespace sample

//! The scene file and where a few of its words lie, so that tests can
//! damage a copy.
struct SampleSceneFile
{
    std::vector<uint8_t> bytes;
    //! File offset of the character's first 16-bit vertex index.
    uint32_t firstIndex = 0;
    //! File offset of the count word of the skin's joint-name vector.
    uint32_t jointCount = 0;
};

SampleSceneFile writeSampleScene();

//! The character's texture (8 x 8, 24-bit TGA) and the sparks' (2 x 2).
Bytes writeSampleSkinTexture();
Bytes writeSampleSparkTexture();

//! A texture like the character's, its halves in other colours.
Bytes writeSkinTexture(const sample::Colour& body, const sample::Colour& limb);

//! The character's parts, for other scene files that show it. Its geometry
//! into geometry and its skin into controller (the skin's joints are the
//! figure's, by scope id); returns the skin record and, when asked, the
//! index data.
BdaeWriter::Record writeFigureSkin(BdaeWriter& w, const BdaeWriter::Record& geometry,
                                   const BdaeWriter::Record& controller, const char* geometryId, const char* skinId,
                                   BdaeWriter::Record* indexData);
//! The figure's joint tree (in the bind pose) as the nodes of owner's field.
void writeFigureJoints(BdaeWriter& w, const BdaeWriter::Record& owner, uint32_t field);
//! The rotation tracks of the arms and legs through the poses.
std::vector<bdae::AnimationSpec> figureSwings(const std::vector<sample::Pose>& poses);

//! Adds the scene file and its textures to an archive, stored.
void addSampleScene(ZipWriter& zip);

} // namespace formats
} // namespace velmora

#endif
