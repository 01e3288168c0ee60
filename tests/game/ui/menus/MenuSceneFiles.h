#ifndef VELMORA_TESTS_MENU_SCENE_FILES_H
#define VELMORA_TESTS_MENU_SCENE_FILES_H

// Writer-made files of the 3D menu: the door rooms with their lights and
// effect nodes, the doors' animator files and the five menu models.

#include <cstdio>
#include <string>

#include "ByteOutput.h"
#include "Folders.h"
#include "LevelBuilder.h"
#include "SceneSpec.h"

namespace velmora
{
namespace testing
{

//! An animator file's content: a track on the node "door" and three clips.
inline formats::SceneSpec doorAnimator()
{
    formats::SceneSpec s;
    s.meshes.push_back(formats::MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
    s.nodes.push_back(formats::NodeSpec("door").withMesh(0));
    s.animations.push_back({"door", 3000});
    s.clips = {{"shut", 0, 1000}, {"opening", 1000, 2000}, {"open", 2000, 3000}};
    return s;
}

//! A door room: a mesh "door", "room<n>", and per door number 1-7 the
//! lights, their group and the effect node, all hidden or shown by the doors.
inline formats::SceneSpec doorScene(int n)
{
    formats::SceneSpec s;
    s.meshes.push_back(formats::MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
    s.nodes.push_back(formats::NodeSpec("door").withMesh(0));
    s.nodes.push_back(formats::NodeSpec("room" + std::to_string(n)));
    char name[16];
    for (int k = 1; k <= 7; ++k)
        for (const char* format : {"L_%.2d", "LT_%.2d", "Group%.2d", "FX_%.2d"})
        {
            std::snprintf(name, sizeof(name), format, k);
            s.nodes.push_back(formats::NodeSpec(name));
        }
    return s;
}

inline bool saveScene(const TempFolder& dir, const std::string& name, const formats::SceneSpec& spec)
{
    return formats::saveBytes(dir.file(name), formats::sceneBytes(spec));
}

//! The menu boy, the boy of the scenes, the villain, the girl and the whirl,
//! each with the menu boy's four clips.
inline bool writeMenuModels(const TempFolder& dir)
{
    for (const char* stem : {"hero", "boy", "boss_final", "girl", "xuanwo"})
    {
        formats::ModelSpec m(stem);
        m.clip("run", 600).clip("wait", 600).clip("menu_landing", 900).clip("toss_main", 300);
        if (!saveScene(dir, m.file(), m.scene()))
            return false;
    }
    return true;
}

//! Door scenes 0-6 (but `missing`), `animators` animator files of scene 0
//! and `otherAnimators` of each other scene.
inline bool writeDoorScenes(const TempFolder& dir, int missing, int animators, int otherAnimators = 0)
{
    for (int n = 0; n < 7; ++n)
    {
        if (n == missing)
            continue;
        const std::string stem = "level_0_" + std::to_string(n);
        if (!saveScene(dir, stem + ".bdae", doorScene(n)))
            return false;
        const int count = n == 0 ? animators : otherAnimators;
        for (int i = 1; i <= count; ++i)
            if (!saveScene(dir, stem + "_ani" + std::to_string(i) + ".bdae", doorAnimator()))
                return false;
    }
    return true;
}

} // namespace testing
} // namespace velmora

#endif
