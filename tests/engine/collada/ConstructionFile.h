#ifndef VELMORA_TEST_CONSTRUCTION_FILE_H
#define VELMORA_TEST_CONSTRUCTION_FILE_H

// A writer-made scene for the construction tests:
//
//   cameras:  "cam" perspective, xfov 90, aspect 1.5, looking at "#target";
//             "ortho" orthographic, magnification 10, aspect 2, no target
//   lights:   "amb" ambient (255, 128, 0, 255) x 1; "point" white x 0.5,
//             attenuation 1, 2, 3; "spot" (0, 255, 0, 255) x 1, attenuation
//             0.5, 0.25, 0.125, cone 30, falloff 4; "dir" (10, 20, 30, 40) x 2
//   forces:   "grav" 0, "wind" 1, "defl" 2, "odd" 7
//   scene "vs" named "World", top nodes:
//     grp (at 1, 2, 3, scale 2; scope "scopeA"; user property "prop=1")
//       cam_node (at 7, 8, 9)   camera "#cam"
//       light_node              light "#amb"
//       force_node              forces "#grav", "#wind", "#odd"
//       missing_cam             camera "#nope", child "orphan"
//     empty (at 4, 5, 6)
//     target (at 0, 0, 50)

#include "BdaeWriter.h"

namespace scenetest
{

inline void writeConstructionFile(formats::BdaeWriter& w)
{
    namespace bdae = formats::bdae;
    typedef formats::BdaeWriter::Record Rec;
    namespace Instance = formats::bdae::Instance;

    Rec cameras = w.library(bdae::Root::Cameras, 2);
    w.camera(cameras[0], "cam", false, 90, 1.5f, "#target");
    w.camera(cameras[1], "ortho", true, 10, 2, "");
    Rec lights = w.library(bdae::Root::Lights, 4);
    w.light(lights[0], "amb", 0, {255, 128, 0, 255}, 1, {});
    w.light(lights[1], "point", 1, {255, 255, 255, 255}, 0.5f, {1, 2, 3});
    w.light(lights[2], "spot", 2, {0, 255, 0, 255}, 1, {0.5f, 0.25f, 0.125f, 30, 4});
    w.light(lights[3], "dir", 3, {10, 20, 30, 40}, 2, {});
    Rec forces = w.library(bdae::Root::Forces, 4);
    w.force(forces[0], "grav", 0);
    w.force(forces[1], "wind", 1);
    w.force(forces[2], "defl", 2);
    w.force(forces[3], "odd", 7);

    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "World", {"grp", "empty", "target"});
    Rec property = w.add(4);
    property.str(0, "prop=1");
    top[0]
        .f32s(bdae::Node::Position, {1, 2, 3})
        .f32s(bdae::Node::Scale, {2, 2, 2})
        .str(bdae::Node::ScopeId, "scopeA")
        .ptr(bdae::Node::UserProperty, property);
    top[1].f32s(bdae::Node::Position, {4, 5, 6});
    top[2].f32s(bdae::Node::Position, {0, 0, 50});
    Rec group = w.nodes(top[0], bdae::Node::Children, {"cam_node", "light_node", "force_node", "missing_cam"});
    group[0].f32s(bdae::Node::Position, {7, 8, 9});
    w.instance(w.instances(group[0], 1), Instance::Camera, "#cam");
    w.instance(w.instances(group[1], 1), Instance::Light, "#amb");
    Rec f = w.instances(group[2], 3);
    w.instance(f[0], Instance::Force, "#grav");
    w.instance(f[1], Instance::Force, "#wind");
    w.instance(f[2], Instance::Force, "#odd");
    w.instance(w.instances(group[3], 1), Instance::Camera, "#nope");
    w.nodes(group[3], bdae::Node::Children, {"orphan"});

    w.instance(w.library(bdae::Root::Scene, 1), Instance::VisualScene, "#vs");
}

} // namespace scenetest

#endif
