/*
 * Builds a door room's scene, and one small animated scene per animator file, as SceneSpec values
 * that addMenuRoom serialises into a zip. Room and animator scenes take positions from doorPlace
 * and names from menuRoomNode, so a track targets a node the room also has and starts where that
 * node stands.
 */
#include "MenuScenes.h"

#include <cmath>
#include <cstdio>

#include "Shapes.h"
#include "ZipWriter.h"

namespace velmora
{
namespace formats
{
namespace
{
using namespace menuroom;

MeshSpec colouredBox(const Vec3& lo, const Vec3& hi, uint32_t argb)
{
    // The casts keep the low eight bits of each shift, so 0xFF5A8C3C gives 0x5A, 0x8C, 0x3C and
    // the alpha byte is dropped.
    return MeshSpec::of(shape::box(lo, hi))
        .coloured(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
}

//! Where door i (from 1) stands; the exit (past the doors) at the centre.
std::array<float, 3> doorPlace(const MenuRoom& room, int i)
{
    if (i < 1 || i > static_cast<int>(room.doorAngles.size()))
        return {0, 0, 0};
    // Door numbers start at 1 but angles at index 0; an angle of 90 puts the door at about (0, 6,
    // 0).
    const double a = room.doorAngles[static_cast<size_t>(i - 1)] * 3.14159265358979 / 180.0;
    return {static_cast<float>(DoorRadius * std::cos(a)), static_cast<float>(DoorRadius * std::sin(a)), 0.0f};
}

std::string movedNode(const MenuRoom& room, int i)
{
    return i <= static_cast<int>(room.doorAngles.size()) ? menuRoomNode("Door%.2d", i) : "Exit";
}
} // namespace

std::string menuRoomNode(const char* format, int number)
{
    // Longer names are cut to 31 characters, as snprintf stays within the buffer and terminates
    // it.
    char name[32];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

SceneSpec menuRoomScene(const MenuRoom& room)
{
    SceneSpec s;
    s.meshes.push_back(colouredBox({-FloorHalfWidth, -FloorHalfWidth, -0.2f}, {FloorHalfWidth, FloorHalfWidth, 0},
                                   room.floorColour));
    s.nodes.push_back(NodeSpec("floor").withMesh(0));
    s.meshes.push_back(colouredBox({-DoorHalfWidth, -DoorHalfWidth, DoorHeight},
                                   {DoorHalfWidth, DoorHalfWidth, DoorHeight + LightHeight}, room.lightColour));
    // Holds only while the floor is pushed first and the light plate second; all lights share this
    // mesh.
    const int lightMesh = 1;
    for (size_t d = 0; d < room.doorAngles.size(); ++d)
    {
        const int i = static_cast<int>(d) + 1;
        // Doors without a colour of their own are white.
        const uint32_t colour = d < room.doorColours.size() ? room.doorColours[d] : 0xFFFFFFFF;
        s.meshes.push_back(colouredBox({-DoorHalfWidth, -DoorHalfWidth, 0},
                                       {DoorHalfWidth, DoorHalfWidth, DoorHeight}, colour));
        const std::array<float, 3> p = doorPlace(room, i);
        // The mesh just pushed is the last one, so door 1 uses mesh 2, after floor and light.
        s.nodes.push_back(
            NodeSpec(menuRoomNode("Door%.2d", i)).withMesh(static_cast<int>(s.meshes.size()) - 1).at(p[0], p[1], p[2]));
        s.nodes.push_back(NodeSpec(menuRoomNode("L_%.2d", i)).withMesh(lightMesh).at(p[0], p[1], p[2]));
        for (const char* format : {"LT_%.2d", "Group%.2d", "FX_%.2d"})
            s.nodes.push_back(NodeSpec(menuRoomNode(format, i)).at(p[0], p[1], p[2]));
    }
    s.nodes.push_back(NodeSpec("Exit"));
    return s;
}

SceneSpec menuRoomAnimator(const MenuRoom& room, int i)
{
    SceneSpec s;
    const std::array<float, 3> p = doorPlace(room, i);
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 0}));
    s.nodes.push_back(NodeSpec(movedNode(room, i)).withMesh(0).at(p[0], p[1], p[2]));
    // Sinking by the full DoorHeight brings the door's top from z 4 to 0, level with the floor's
    // upper face.
    s.animations.push_back({movedNode(room, i), DoorTimeMs, p, {p[0], p[1], p[2] - DoorHeight}});
    const int third = DoorTimeMs / 3;
    // With 3000 ms the clips meet at 1000 and 2000; ending the last at DoorTimeMs keeps any
    // division remainder inside it.
    s.clips = {{"shut", 0, third}, {"opening", third, 2 * third}, {"open", 2 * third, DoorTimeMs}};
    return s;
}

void addMenuRoom(ZipWriter& zip, int n, const MenuRoom& room)
{
    const std::string stem = "level_0_" + std::to_string(n);
    zip.add(stem + ".bdae", sceneBytes(menuRoomScene(room)), ZipEntry::Deflated);
    // With three doors and animatorFiles 4, the fourth file moves "Exit"; with 0 only the room is
    // added.
    for (int i = 1; i <= room.animatorFiles; ++i)
        zip.add(stem + "_ani" + std::to_string(i) + ".bdae", sceneBytes(menuRoomAnimator(room, i)),
                ZipEntry::Deflated);
}

} // namespace formats
} // namespace velmora
